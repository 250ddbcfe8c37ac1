#include "platform/file/FileReplacer.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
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

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder part of a path as the system reads it: nothing is tidied, so in "a/sub/../t" the
// ".." leaves the folder `sub` leads to, which is not `a` where `sub` is a link.
QString folderText(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// `path` with its folder put as the system reaches it (every link and ".." in it resolved by
// the system itself): 0, or why the folder cannot be reached.
int reachedPath(const QString& path, QString& reached)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const bool folderOnly = name.isEmpty() || name == u"." || name == u"..";
    char* real = ::realpath(encoded(folderOnly ? path : folderText(path)).constData(), nullptr);
    if (!real)
        return errno;
    const QString folder = QFile::decodeName(real);
    ::free(real);
    reached = folderOnly ? folder : folder == u"/" ? u'/' + name : folder + u'/' + name;
    return 0;
}

// The system's own limit of links followed in one name.
constexpr int kMaxLinks = 40;

// The file a reader of `target` opens: a link named as the target is followed to the end of
// its chain, each relative link read against the folder the system reaches, and the file
// there is the one replaced (made there when it does not exist yet). 0, or why the end cannot
// be worked out: a loop, too many links, a folder on the way missing or not searchable.
int resolveTarget(const QString& target, QString& resolved)
{
    QString path;
    if (const int code = reachedPath(target, path))
        return code;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        char buffer[PATH_MAX];
        const ssize_t size = ::readlink(encoded(path).constData(), buffer, sizeof buffer);
        if (size < 0) {
            // Not a link, or no file yet in a folder that is there: the end of the chain.
            if (errno != EINVAL && errno != ENOENT)
                return errno;
            resolved = path;
            return 0;
        }
        if (size == ssize_t(sizeof buffer))
            return ENAMETOOLONG;
        const QString next = QFile::decodeName(QByteArray(buffer, size));
        if (const int code = reachedPath(next.startsWith(u'/') ? next : folderText(path) + u'/' + next, path))
            return code;
    }
    return ELOOP;
}

// Whether the system lets the user write `path` (the end of a chain): 0, or the refusal.
int refusalOf(const QString& path)
{
    if (::access(encoded(path).constData(), W_OK) == 0)
        return 0;
    const int code = errno;
    // Only a refusal is the answer here; a missing file or folder is for the writer to meet.
    return code == EACCES || code == EPERM || code == EROFS || code == ETXTBSY ? code : 0;
}

void syncFolderOf(const QString& path)
{
    const int dir = ::open(encoded(folderText(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Which of the two names a refused rename is about: a file that may not be moved away (an
// append-only or immutable file, another user's in a folder that only lets owners move
// their files) is `from`; anything else is the name it should have taken.
QString refusedName(const QString& from, const QString& to, int code)
{
    if (code != EPERM && code != EACCES)
        return to;
    const QByteArray source = encoded(from);
    const int fd = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
        int flags = 0;
        const bool fixed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL));
        ::close(fd);
        if (fixed)
            return from;
    }
    struct stat file {};
    struct stat folder {};
    const uid_t user = ::geteuid();
    if (user != 0 && ::lstat(source.constData(), &file) == 0
        && ::stat(encoded(folderText(from)).constData(), &folder) == 0 && (folder.st_mode & S_ISVTX)
        && file.st_uid != user && folder.st_uid != user)
        return from;
    return to;
}

// Hard links refused by what the file system is, not by a right: a file system without them.
bool linksUnsupported(int code)
{
    return code == EPERM || code == EOPNOTSUPP || code == ENOSYS;
}

int renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    int code = injectedFault(FileReplacer::Step::renameNoReplace, to);
    if (!code && ::syscall(SYS_renameat2, AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                           1u /* RENAME_NOREPLACE */) != 0)
        code = errno;
    if (code != EINVAL && code != ENOSYS)
        return code;
    // A file system without the flag: a hard link never replaces either.
    WriteError linkError;
    if (linkFile(from, to, &linkError)) {
        ::unlink(source.constData());
        return 0;
    }
    if (!linksUnsupported(linkError.code))
        return linkError.code;
    // Neither (an older FUSE mount): the name is checked to be free just before the rename;
    // only another writer of the very same name could come between.
    struct stat existing {};
    if (::lstat(target.constData(), &existing) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

const QString kMark = QStringLiteral("~merovast-");
constexpr qsizetype kRandomLetters = 8;
constexpr qsizetype kCheckLetters = 4;
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isLetterOrDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The letters that close a working file's name, computed from all before them.
QString checkLetters(const QString& stem)
{
    quint32 hash = 2166136261u; // FNV-1a
    for (const char byte : QByteArray("merovast working file:") + stem.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    QString letters;
    for (qsizetype i = 0; i < kCheckLetters; ++i) {
        letters += QChar::fromLatin1("0123456789abcdefghijklmnopqrstuvwxyz"[hash % 36]);
        hash /= 36;
    }
    return letters;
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

QString temporaryNameFor(const QString& target)
{
    QString random(kRandomLetters, u'x');
    for (QChar& c : random)
        c = QChar::fromLatin1(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    const QString fitted =
        fittedFileName(u'.' + target.mid(target.lastIndexOf(u'/') + 1), kMark + random + QString(kCheckLetters, u'x'));
    const QString stem = fitted.chopped(kCheckLetters);
    // In the folder the system reaches by the target's name, never by its text tidied.
    QString folder = folderText(target);
    if (!folder.startsWith(u'/'))
        folder = QDir::currentPath() + u'/' + folder;
    return (folder.endsWith(u'/') ? folder : folder + u'/') + stem + checkLetters(stem);
}

QString nameBehindTemporary(const QString& fileName)
{
    const qsizetype tail = kMark.size() + kRandomLetters + kCheckLetters;
    if (fileName.size() < tail + 2 || !fileName.startsWith(u'.')
        || QStringView(fileName).mid(fileName.size() - tail, kMark.size()) != kMark)
        return QString();
    for (qsizetype i = fileName.size() - kRandomLetters - kCheckLetters; i < fileName.size(); ++i)
        if (!isLetterOrDigit(fileName[i]))
            return QString();
    const QString stem = fileName.chopped(kCheckLetters);
    if (fileName.right(kCheckLetters) != checkLetters(stem))
        return QString();
    return fileName.mid(1, fileName.size() - tail - 1);
}

bool removeAbandonedWorkingFile(const QString& path)
{
    const QByteArray name = encoded(path);
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // A working file has its target's permissions: one that only lets its owner write is
    // still opened to be locked.
    int fd = ::open(name.constData(), O_RDONLY | flags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | flags);
    if (fd < 0)
        return false;
    // A writer holds its working file locked until it is renamed or removed: a file that can
    // be locked was left by a write that was killed.
    struct stat held {};
    struct stat named {};
    const bool abandoned = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lockFile(fd, path, false) == 0
        && ::lstat(name.constData(), &named) == 0 && sameFile(held, named);
    const bool removed = abandoned && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

bool locksUnsupported(int code)
{
    return code == ENOLCK || code == EOPNOTSUPP;
}

int lockFile(int fd, const QString& path, bool wait)
{
    if (const int fault = injectedFault(FileReplacer::Step::lock, path))
        return fault;
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

bool mayReplace(const QString& path, WriteError* error)
{
    // The file asked about is the one the writer would write.
    QString resolved;
    int code = resolveTarget(path, resolved);
    if (code == 0)
        code = refusalOf(resolved);
    else if (code != EACCES && code != EPERM)
        code = 0;
    if (code == 0)
        return true;
    if (error) {
        error->code = code;
        error->path = path;
    }
    return false;
}

FileReplacer::FileReplacer(const QString& target, unsigned newFileMode)
    : m_given(target)
    , m_target(target)
    , m_newFileMode(newFileMode & 07777)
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
    // Where the end of a link chain cannot be worked out, nothing is written anywhere else.
    if (const int code = resolveTarget(m_given, m_target))
        return fail(code);
    struct stat targetStat {};
    const bool exists = ::stat(encoded(m_target).constData(), &targetStat) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists && S_ISDIR(targetStat.st_mode))
        return fail(EISDIR);
    if (exists)
        if (const int refused = refusalOf(m_target))
            return fail(refused);
    if (const int fault = injectedFault(Step::create, m_target))
        return fail(fault);
    m_inPlace = exists && !S_ISREG(targetStat.st_mode);
    if (m_inPlace) {
        // Never waits for a reader of a pipe; once open, a reader that is there takes the
        // content at its own pace.
        m_fd = ::open(encoded(m_target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return fail(errno);
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    } else {
        // Never readable by more users than the file it replaces, not even for a moment.
        if (!makeWorkingFile(exists ? targetStat.st_mode & 0666 : m_newFileMode))
            return false;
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

bool FileReplacer::openBeside()
{
    discard();
    m_error.code = 0;
    m_written = 0;
    m_finished = false;
    m_inPlace = false;
    m_target = m_given;
    if (const int fault = injectedFault(Step::create, m_target))
        return fail(fault);
    if (!makeWorkingFile(m_newFileMode))
        return false;
    if (!m_device)
        m_device = std::make_unique<Device>(*this);
    return true;
}

bool FileReplacer::makeWorkingFile(unsigned mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryNameFor(m_target);
        const QByteArray encodedName = encoded(name);
        const int fd = ::open(encodedName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                              mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fail(errno);
        // Locked from the start, so that no clean-up takes it for a killed write's; a clean-up
        // that came between its making and the lock has removed it, and another name is taken.
        const int locked = lockFile(fd, name, false);
        struct stat made {};
        struct stat named {};
        if ((locked == EWOULDBLOCK || ::fstat(fd, &made) != 0 || ::lstat(encodedName.constData(), &named) != 0
             || !sameFile(made, named))) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_temporary = name;
        m_lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (m_lockFd < 0)
            return fail(errno);
        return true;
    }
    return fail(EEXIST);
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
    unlock();
    syncFolderOf(m_target);
    return true;
}

void FileReplacer::unlock()
{
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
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
    unlock();
    m_finished = false;
}

bool renameFile(const QString& from, const QString& to, bool replace, WriteError* error)
{
    int code = injectedFault(FileReplacer::Step::rename, to);
    if (!code) {
        if (replace)
            code = ::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
        else
            code = renameWithoutReplacing(from, to);
    }
    if (code && error) {
        error->code = code;
        error->path = refusedName(from, to, code);
    }
    return code == 0;
}

bool linkFile(const QString& from, const QString& to, WriteError* error)
{
    int code = injectedFault(FileReplacer::Step::link, to);
    if (!code && ::link(encoded(from).constData(), encoded(to).constData()) != 0)
        code = errno;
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
