#pragma once

#include "renewer/RenewerExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one read of the update page says, against the installed main program.
class RENEWER_EXPORT CUpdateInfo {
public:
    explicit CUpdateInfo(const QString& installedVersion);

    // Takes the page's groups in order: 3 the newest version, 5 the address block, 6 the MD5.
    void SetPageVersion(const QByteArray& version);
    void SetAddressBlock(const QByteArray& block);
    void SetPageDigest(const QByteArray& digest) { m_pageDigest = QString::fromLatin1(digest); }

    // Matches the page against the update pattern; false when it does not match.
    bool ParsePage(const QByteArray& page);

    bool IsUpdateNeeded() const { return m_updateNeeded; }
    QString GetInstalledVersion() const { return m_installedVersion; }
    QString GetPageVersion() const { return m_pageVersion; }
    QStringList GetAddresses() const { return m_addresses; }
    QString GetPageDigest() const { return m_pageDigest; }

    // The update is due only when both versions have four dotted parts and the installed
    // third part is the smaller; the other parts play no role.
    static bool IsNewer(const QString& installed, const QString& page);

    // The page version followed by a hash of what the page says about it (digest, addresses):
    // changes whenever the page offers the version differently.
    QString PageFingerprint() const;

    // Downloads a due update (or installs one downloaded before); logs when none is due.
    void StartDownload();

    // Whether the file's MD5 equals the page digest (hex digits in either case).
    bool CheckDigest(const QString& path) const;
    bool MatchesDigest(const QString& md5) const;
    // The file's MD5 as 32 lowercase hex digits; empty when it cannot be read.
    static QString FileMd5(const QString& path);

private:
    bool m_updateNeeded = false;
    QString m_installedVersion;
    QString m_pageVersion;
    QStringList m_addresses;
    QString m_pageDigest;
};
