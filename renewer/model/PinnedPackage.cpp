#include "renewer/model/PinnedPackage.h"

#include "renewer/model/PackageSignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBlockBytes = 1 << 16;
constexpr qsizetype kMaxSignatureBytes = 4096;

// Opens a regular file for reading without following a link; a FIFO does not block the open.
int openRegular(const QString& path, bool& notRegular)
{
    notRegular = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        notRegular = errno == ELOOP;
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        notRegular = true;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool readWhole(int fd, const std::function<void(const char*, qsizetype)>& take)
{
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, block.data(), size_t(block.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        take(block.constData(), qsizetype(n));
        at += n;
    }
}

bool writeWhole(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

QByteArray sha256Of(int fd, bool& ok)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    ok = readWhole(fd, [&](const char* data, qsizetype n) { hash.addData(QByteArrayView(data, n)); });
    return hash.result().toHex();
}

} // namespace

CPinnedPackage::~CPinnedPackage()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

CPinnedPackage::Result CPinnedPackage::Pin(const QString& packagePath)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_md5.clear();
    m_sha256.clear();
    bool notRegular = false;
    const int source = openRegular(packagePath, notRegular);
    if (source < 0) {
        m_error = QStringLiteral("无法读取安装包 %1").arg(packagePath);
        return notRegular ? Result::NotRegular : Result::Failed;
    }

    // A fresh folder only this process can enter, and a copy whose name is gone before any
    // byte is checked: nobody can swap or rewrite it by name while the user is asked.
    QByteArray folder = QFile::encodeName(QFileInfo(packagePath).absolutePath() + QStringLiteral("/pinned-XXXXXX"));
    int copy = -1;
    if (::mkdtemp(folder.data())) {
        const QByteArray name = folder + "/package";
        copy = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        ::unlink(name.constData());
        ::rmdir(folder.constData());
    }
    bool copied = copy >= 0;
    if (copied) {
        copied = readWhole(source, [&](const char* data, qsizetype n) {
            if (copied)
                copied = writeWhole(copy, data, n);
        });
    }
    ::close(source);
    if (!copied) {
        m_error = QStringLiteral("无法在 %1 中保存安装包的副本").arg(QFileInfo(packagePath).absolutePath());
        if (copy >= 0)
            ::close(copy);
        return Result::Failed;
    }

    QCryptographicHash md5(QCryptographicHash::Md5);
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    if (!readWhole(copy, [&](const char* data, qsizetype n) {
            md5.addData(QByteArrayView(data, n));
            sha256.addData(QByteArrayView(data, n));
        })) {
        m_error = QStringLiteral("无法读取安装包的副本");
        ::close(copy);
        return Result::Failed;
    }
    m_fd = copy;
    m_md5 = QString::fromLatin1(md5.result().toHex());
    m_sha256 = sha256.result().toHex();
    return Result::Pinned;
}

bool CPinnedPackage::SignedBy(const QString& signaturePath, const QByteArray& publicKeyBase64) const
{
    bool notRegular = false;
    const int fd = openRegular(signaturePath, notRegular);
    if (fd < 0 || m_fd < 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    QByteArray text(kMaxSignatureBytes, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, text.data(), size_t(text.size()), 0);
    ::close(fd);
    if (n <= 0)
        return false;
    text.truncate(n);
    return package_signature::VerifyDescriptor(m_fd, text, publicKeyBase64);
}

bool CPinnedPackage::StillAt(const QString& packagePath) const
{
    bool notRegular = false;
    const int fd = openRegular(packagePath, notRegular);
    if (fd < 0 || m_fd < 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    bool ok = false;
    const QByteArray sha256 = sha256Of(fd, ok);
    ::close(fd);
    return ok && sha256 == m_sha256;
}
