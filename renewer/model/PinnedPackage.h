#pragma once

#include "renewer/RenewerExport.h"

#include <QByteArray>
#include <QString>
#include <functional>

// A private copy of a package, made so that the bytes checked are the bytes unpacked: the copy
// is written into a fresh 0700 folder and its name removed at once, so nothing but this
// object's descriptor reaches it. Neither the package nor its signature is opened through a
// symbolic link.
class RENEWER_EXPORT CPinnedPackage {
public:
    CPinnedPackage() = default;
    ~CPinnedPackage();
    CPinnedPackage(const CPinnedPackage&) = delete;
    CPinnedPackage& operator=(const CPinnedPackage&) = delete;

    enum class Result { Pinned, NotRegular, Failed };
    // Copies the regular file at `packagePath` (not a link) beside it into the private copy.
    // NotRegular: a link, folder or device stands there; Failed: it could not be read or copied.
    Result Pin(const QString& packagePath);

    int Descriptor() const { return m_fd; }
    // Lowercase hex digests of the copy.
    QString Md5() const { return m_md5; }
    QByteArray Sha256() const { return m_sha256; }
    // Whether the copy carries a valid signature, read from `signaturePath` (not a link).
    bool SignedBy(const QString& signaturePath, const QByteArray& publicKeyBase64) const;
    // Whether the file at `packagePath` (not a link) still holds exactly the copy's bytes.
    bool StillAt(const QString& packagePath) const;

    QString GetErrorMessage() const { return m_error; }

    // Hands the whole content of the open file `fd`, from its start, to `take` block by block.
    static bool ReadAll(int fd, const std::function<void(const char*, qsizetype)>& take);

private:
    int m_fd = -1;
    QString m_md5;
    QByteArray m_sha256;
    QString m_error;
};
