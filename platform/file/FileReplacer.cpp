#include "platform/file/FileReplacer.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

FileReplacer::FaultHook& faultHook()
{
    static FileReplacer::FaultHook hook;
    return hook;
}

int injectedFault(FileReplacer::Step step, const QString& path, qint64 offset = 0, qint64 size = 0)
{
    return faultHook() ? faultHook()(step, path, offset, size) : 0;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A link named as the target is kept: its file is the one replaced.
QString resolvedTarget(const QString& target)
{
    const QFileInfo info(target);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    return target;
}

void syncFolderOf(const QString& path)
{
    const int dir = ::open(encoded(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

class FileReplacer::Device : public QIODevice {
public:
    explicit Device(FileReplacer& owner) : m_owner(owner) { QIODevice::open(WriteOnly | Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_owner.write(data, size))
            return size;
        setErrorString(m_owner.error().reason());
        return -1;
    }

private:
    FileReplacer& m_owner;
};

void FileReplacer::SetFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

QString fittedFileName(QString name, const QString& tail)
{
    while (!name.isEmpty() && encoded(name + tail).size() > NAME_MAX) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name + tail;
}

namespace {

constexpr qsizetype kRandomLetters = 6;

bool isLetterOrDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

QString temporaryNameFor(const QString& target)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(kRandomLetters + 1, u'~');
    for (int i = 1; i < suffix.size(); ++i)
        suffix[i] = QChar::fromLatin1(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    const QFileInfo info(target);
    return info.absolutePath() + u'/' + fittedFileName(u'.' + info.fileName(), suffix);
}

QString nameBehindTemporary(const QString& fileName)
{
    const qsizetype tail = kRandomLetters + 1;
    if (fileName.size() < tail + 2 || !fileName.startsWith(u'.') || fileName[fileName.size() - tail] != u'~')
        return QString();
    for (qsizetype i = fileName.size() - kRandomLetters; i < fileName.size(); ++i)
        if (!isLetterOrDigit(fileName[i]))
            return QString();
    return fileName.mid(1, fileName.size() - tail - 1);
}

FileReplacer::FileReplacer(const QString& target)
    : m_target(resolvedTarget(target))
{
    m_error.path = target;
}

FileReplacer::~FileReplacer()
{
    discard();
}

bool FileReplacer::fail(int code)
{
    m_error.code = code ? code : EIO;
    discard();
    return false;
}

bool FileReplacer::open()
{
    discard();
    m_error.code = 0;
    m_written = 0;
    m_finished = false;
    struct stat targetStat {};
    const bool exists = ::stat(encoded(m_target).constData(), &targetStat) == 0;
    m_inPlace = exists && !S_ISREG(targetStat.st_mode);
    if (exists && S_ISDIR(targetStat.st_mode))
        return fail(EISDIR);
    if (const int fault = injectedFault(Step::create, m_target))
        return fail(fault);
    if (m_inPlace) {
        m_fd = ::open(encoded(m_target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            return fail(errno);
    } else {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_temporary = temporaryNameFor(m_target);
            m_fd = ::open(encoded(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                0666);
            if (m_fd < 0 && errno != EEXIST) {
                const int code = errno;
                m_temporary.clear();
                return fail(code);
            }
        }
        if (m_fd < 0) {
            m_temporary.clear();
            return fail(EEXIST);
        }
        // The new file keeps the old one's permissions (and owner, where allowed).
        if (exists) {
            ::fchmod(m_fd, targetStat.st_mode & 07777);
            if (::fchown(m_fd, targetStat.st_uid, targetStat.st_gid) != 0) {
                // Another owner is kept only where the system lets us; the content is ours.
            }
        }
    }
    if (!m_device)
        m_device = std::make_unique<Device>(*this);
    return true;
}

bool FileReplacer::setPermissions(unsigned mode)
{
    if (m_fd < 0 || m_inPlace)
        return false;
    if (::fchmod(m_fd, mode & 07777) != 0)
        return fail(errno);
    return true;
}

bool FileReplacer::write(const char* data, qint64 size)
{
    if (m_fd < 0 || m_finished) {
        if (!m_error.isSet())
            m_error.code = EBADF;
        return false;
    }
    if (const int fault = injectedFault(Step::write, m_target, m_written, size))
        return fail(fault);
    while (size > 0) {
        const ssize_t put = ::write(m_fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (put == 0)
            return fail(ENOSPC);
        data += put;
        size -= put;
        m_written += put;
    }
    return true;
}

QIODevice* FileReplacer::device()
{
    return m_device.get();
}

bool FileReplacer::finish()
{
    if (m_finished)
        return true;
    if (m_fd < 0) {
        if (!m_error.isSet())
            m_error.code = EBADF;
        return false;
    }
    if (const int fault = injectedFault(Step::sync, m_target, m_written))
        return fail(fault);
    // A device or a pipe need not support syncing; a file system that delays allocation tells
    // of a full disk here at the latest.
    if (::fsync(m_fd) != 0 && !(m_inPlace && (errno == EINVAL || errno == EROFS)))
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno);
    m_finished = true;
    return true;
}

bool FileReplacer::commit()
{
    if (!finish())
        return false;
    if (m_inPlace)
        return true;
    WriteError renameError;
    if (!renameFile(m_temporary, m_target, true, &renameError))
        return fail(renameError.code);
    m_temporary.clear();
    syncFolderOf(m_target);
    return true;
}

// The device stays: a failed write discards from inside the device's own writeData.
void FileReplacer::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(encoded(m_temporary).constData());
        m_temporary.clear();
    }
    m_finished = false;
}

bool renameFile(const QString& from, const QString& to, bool replace, WriteError* error)
{
    int code = injectedFault(FileReplacer::Step::rename, to);
    if (!code) {
        int result = 0;
        if (replace) {
            result = ::rename(encoded(from).constData(), encoded(to).constData());
        } else {
            result = static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, encoded(from).constData(), AT_FDCWD,
                encoded(to).constData(), 1u /* RENAME_NOREPLACE */));
            // A file system without the flag: link and unlink never replace either.
            if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
                result = ::link(encoded(from).constData(), encoded(to).constData());
                if (result == 0)
                    ::unlink(encoded(from).constData());
            }
        }
        if (result != 0)
            code = errno ? errno : EIO;
    }
    if (code && error) {
        error->code = code;
        error->path = to;
    }
    return code == 0;
}

bool replaceFileContents(const QString& path, const QByteArray& bytes, WriteError* error)
{
    FileReplacer file(path);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.error();
    return ok;
}

} // namespace platform
