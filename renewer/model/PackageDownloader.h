#pragma once

#include "renewer/RenewerExport.h"

#include <QString>

class CUpdateInfo;

// Downloads the package of a due update into the download folder, resuming a ".part" file
// left by earlier runs, or installs the package an earlier run completed.
class RENEWER_EXPORT CPackageDownloader {
public:
    // Makes the download folder.
    explicit CPackageDownloader(const CUpdateInfo& info);

    QString GetDownloadDir() const { return m_downloadDir; }
    static QString PackagePath(const QString& pageVersion);

    void Start(const QString& address, const QString& pageDigest, const QString& pageVersion);

    // True when this run has nothing more to do, false when the package must be downloaded.
    bool InstallStep(const QString& packagePath, const QString& pageDigest);

private:
    void Download(const QString& address);
    static void DeletePackage(const QString& packagePath);
    // Drops a package that is not genuine (or cannot be installed as it is): deletes `file`
    // and the signature, keeps the page from offering this version again, and tells the user once.
    void Refuse(const QString& file, const QString& logText, const QString& userText);
    bool SaveSignature(const QByteArray& signatureText);

    const CUpdateInfo& m_info;
    QString m_downloadDir;
    QString m_packagePath;
    bool m_refused = false;
};
