/*
 * Takes a package file by copying it into a nameless file, hashing that copy and keeping its
 * descriptor in m_fd. Pin comes first, as SignedBy and StillAt answer false while m_fd is
 * negative. SignedBy checks the held copy against a signature file, while StillAt hashes whatever
 * now stands at a path and compares it with the digest that Pin stored. Paths go through
 * openRegular and bulk reads through ReadAll.
 */
#include "renewer/model/PinnedPackage.h"

#include "renewer/model/PackageSignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBlockBytes = 1 << 16;
constexpr qsizetype kMaxSignatureBytes = 4096;

// A descriptor closed with its scope.
struct ScopedFd {
    // Negative means nothing is held, so a failed open can be stored here and the destructor then
    // closes nothing.
    int fd = -1;
    ~ScopedFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens a regular file for reading without following a link; a FIFO does not block the open.
int openRegular(const QString& path, bool& notRegular)
{
    notRegular = false;
    // The type is checked on the descriptor after the open, not on the path before it, so the file
    // that is tested is the file that is read.
    ScopedFd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        // With O_NOFOLLOW, a symbolic link as the last path component makes open fail with ELOOP,
        // which is how a link is told from a missing or unreadable file.
        notRegular = errno == ELOOP;
        return -1;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        notRegular = true;
        return -1;
    }
    // Ownership passes to the caller: leaving -1 behind keeps the destructor from closing the
    // descriptor being returned.
    return std::exchange(file.fd, -1);
}

bool writeWhole(int fd, const char* data, qsizetype size)
{
    // One write may take only part of the data: if 40000 of 65536 bytes go out, the next round
    // sends the remaining 25536.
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
    // The old copy and its digests go first, so a Pin that fails leaves no earlier package looking
    // pinned.
    m_fd = -1;
    m_md5.clear();
    m_sha256.clear();
    bool notRegular = false;
    const ScopedFd source{openRegular(packagePath, notRegular)};
    if (source.fd < 0) {
        m_error = QStringLiteral("无法读取安装包 %1").arg(packagePath);
        return notRegular ? Result::NotRegular : Result::Failed;
    }

    // A fresh folder only this process can enter, and a copy whose name is gone before any
    // byte is checked: nobody can swap or rewrite it by name while the user is asked.
    const QString downloadDir = QFileInfo(packagePath).absolutePath();
    // mkdtemp overwrites the six X characters in this buffer, so the file name must be built from
    // it afterwards.
    QByteArray folder = QFile::encodeName(downloadDir + QStringLiteral("/pinned-XXXXXX"));
    ScopedFd copy;
    if (::mkdtemp(folder.data())) {
        const QByteArray name = folder + "/package";
        copy.fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        ::unlink(name.constData());
        ::rmdir(folder.constData());
    }
    bool copied = copy.fd >= 0;
    if (copied) {
        copied = ReadAll(source.fd, [&](const char* data, qsizetype n) {
            if (copied)
                copied = writeWhole(copy.fd, data, n);
        });
    }
    if (!copied) {
        m_error = QStringLiteral("无法在 %1 中保存安装包的副本").arg(downloadDir);
        return Result::Failed;
    }

    QCryptographicHash md5(QCryptographicHash::Md5);
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    // The digests come from the copy read back, not from the source, so they describe the bytes
    // that Descriptor() gives out.
    if (!ReadAll(copy.fd, [&](const char* data, qsizetype n) {
            md5.addData(QByteArrayView(data, n));
            sha256.addData(QByteArrayView(data, n));
        })) {
        m_error = QStringLiteral("无法读取安装包的副本");
        return Result::Failed;
    }
    // Only now does the object take the copy over; on the earlier returns ScopedFd closes it, and
    // the nameless file disappears with its last descriptor.
    m_fd = std::exchange(copy.fd, -1);
    m_md5 = QString::fromLatin1(md5.result().toHex());
    m_sha256 = sha256.result().toHex();
    return Result::Pinned;
}

bool CPinnedPackage::ReadAll(int fd, const std::function<void(const char*, qsizetype)>& take)
{
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    for (off_t at = 0;;) {
        // The explicit offset neither uses nor moves the file position, so a descriptor just
        // written to its end is still read from byte 0. A 70000-byte file typically arrives as
        // 65536 and 4464 bytes, then 0 ends the loop.
        const ssize_t n = ::pread(fd, block.data(), size_t(block.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // The buffer is reused for the next block, so the callback must not keep the pointer.
        take(block.constData(), qsizetype(n));
        at += n;
    }
}

bool CPinnedPackage::SignedBy(const QString& signaturePath, const QByteArray& publicKeyBase64) const
{
    bool notRegular = false;
    const ScopedFd signature{openRegular(signaturePath, notRegular)};
    if (signature.fd < 0 || m_fd < 0)
        return false;
    QByteArray text(kMaxSignatureBytes, Qt::Uninitialized);
    // At most the first 4096 bytes count as the signature text; an empty file gives 0 and is
    // refused.
    const ssize_t n = ::pread(signature.fd, text.data(), size_t(text.size()), 0);
    if (n <= 0)
        return false;
    text.truncate(n);
    return package_signature::VerifyDescriptor(m_fd, text, publicKeyBase64);
}

bool CPinnedPackage::StillAt(const QString& packagePath) const
{
    bool notRegular = false;
    const ScopedFd package{openRegular(packagePath, notRegular)};
    if (package.fd < 0 || m_fd < 0)
        return false;
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    return ReadAll(package.fd, [&](const char* data, qsizetype n) { sha256.addData(QByteArrayView(data, n)); })
        && sha256.result().toHex() == m_sha256;
}
