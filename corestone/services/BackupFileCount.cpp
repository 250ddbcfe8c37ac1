#include "corestone/services/BackupFileCount.h"

#include "platform/file/FileReplacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace misc {
namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

CBackupFileCount::StepHook& stepHook()
{
    static CBackupFileCount::StepHook hook;
    return hook;
}

// Whether `entry` is a working file made for one of `names`.
bool isWorkingFileOf(const QString& entry, const QStringList& names)
{
    const QString name = platform::nameBehindTemporary(entry);
    if (name.isEmpty())
        return false;
    // A name cut to fit leaves the whole entry at most a character short of the longest.
    const bool shortened = encoded(entry).size() > NAME_MAX - 4;
    for (const QString& candidate : names)
        if (name == candidate || (shortened && candidate.startsWith(name)))
            return true;
    return false;
}

} // namespace

CBackupFileCount::CBackupFileCount(const QString& path, unsigned count)
    : m_count(count)
    , m_path(path)
{
    if (!m_path.isEmpty() && m_count > 0)
        RemoveLeftovers();
}

CBackupFileCount::~CBackupFileCount()
{
    ReleaseOldest();
}

void CBackupFileCount::SetStepHook(StepHook hook)
{
    stepHook() = std::move(hook);
}

void CBackupFileCount::Step()
{
    if (stepHook())
        stepHook()(m_step);
    ++m_step;
}

bool CBackupFileCount::Fail(int code, const QString& path)
{
    m_error.code = code ? code : EIO;
    m_error.path = path;
    return false;
}

void CBackupFileCount::RemoveLeftovers() const
{
    const QFileInfo document(m_path);
    const QString dir = document.absolutePath();
    QStringList names{document.fileName()};
    for (unsigned i = 0; i < m_count; ++i)
        names << QFileInfo(GetFileNameAt(m_path, i)).fileName();
    const QStringList candidates = QDir(dir).entryList({QStringLiteral(".*~merovast-*")}, QDir::Files | QDir::Hidden);
    for (const QString& entry : candidates) {
        if (isWorkingFileOf(entry, names))
            platform::removeAbandonedWorkingFile(dir + u'/' + entry);
    }
}

bool CBackupFileCount::NamesFit() const
{
    if (m_path.isEmpty() || m_count == 0)
        return true;
    return encoded(QFileInfo(GetFileNameAt(m_path, m_count - 1)).fileName()).size() <= NAME_MAX;
}

bool CBackupFileCount::Prepare()
{
    m_error = {};
    m_copy.reset();
    if (m_path.isEmpty() || m_count == 0)
        return true;
    struct stat document {};
    // A new document has nothing to keep; a device or a pipe under the name is written in place
    // and has no earlier state to copy.
    if (::stat(encoded(m_path).constData(), &document) != 0)
        return errno == ENOENT ? true : Fail(errno, m_path);
    if (!S_ISREG(document.st_mode))
        return true;
    const QString newest = GetFileNameAt(m_path, m_count - 1);
    if (!NamesFit())
        return Fail(ENAMETOOLONG, newest);

    Step();
    // The copy is made beside the newest name whatever sits there: that file is moved down
    // with the others, never written, and a link under the name is never followed.
    auto copy = std::make_unique<platform::FileReplacer>(newest);
    const int source = ::open(encoded(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return Fail(errno, newest);
    bool ok = copy->openBeside();
    static constexpr size_t chunk = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[chunk]);
    int readError = 0;
    while (ok) {
        const ssize_t got = ::read(source, buffer.get(), chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readError = errno;
        if (got <= 0)
            break;
        ok = copy->write(buffer.get(), got);
    }
    ::close(source);
    if (ok && readError)
        return Fail(readError, newest);
    if (!ok || !copy->finish())
        return Fail(copy->error().code, newest);

    // A backup keeps the document's permissions, owner and time, as a copy by the system does.
    const QByteArray made = encoded(copy->temporaryPath());
    ::chmod(made.constData(), document.st_mode & 07777);
    if (::lchown(made.constData(), document.st_uid, document.st_gid) != 0) {
        // Another owner is kept only where the system lets us.
    }
    const struct timespec times[2] = {document.st_atim, document.st_mtim};
    ::utimensat(AT_FDCWD, made.constData(), times, AT_SYMLINK_NOFOLLOW);
    m_copy = std::move(copy);
    return true;
}

bool CBackupFileCount::HoldOldest()
{
    Step();
    const QString oldest = GetFileNameAt(m_path, 0);
    // Locked while it has a working name, so that the clean-up of another save leaves it.
    m_heldLock = ::open(encoded(oldest).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_heldLock >= 0)
        platform::lockFile(m_heldLock, oldest, false);
    // A second name keeps the oldest file while the next backup takes its name: nothing is
    // gone before the new document is in place.
    platform::WriteError error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString held = platform::temporaryNameFor(oldest);
        if (platform::linkFile(oldest, held, &error)) {
            m_held = held;
            m_heldByLink = true;
            return true;
        }
        if (error.code != EEXIST)
            break;
    }
    // Without a hard link (a file system that has none): the oldest moves aside to a free name.
    const QString held = platform::temporaryNameFor(oldest);
    if (!platform::renameFile(oldest, held, false, &error))
        return Fail(error.code, oldest);
    m_held = held;
    m_heldByLink = false;
    return true;
}

void CBackupFileCount::ReleaseOldest()
{
    m_held.clear();
    if (m_heldLock >= 0)
        ::close(m_heldLock);
    m_heldLock = -1;
}

bool CBackupFileCount::MoveTo(const QString& from, const QString& to, bool replace)
{
    Step();
    platform::WriteError error;
    if (!platform::renameFile(from, to, replace, &error))
        return Fail(error.code, error.path);
    m_moves.push_back({from, to});
    return true;
}

namespace {

// Gives a file its earlier name back, never replacing what has that name. A link, then the
// later name dropped: it does not depend on the rename that has just been refused.
void putBack(const QString& from, const QString& to)
{
    platform::WriteError error;
    if (platform::linkFile(from, to, &error))
        ::unlink(encoded(from).constData());
    else if (error.code != EEXIST)
        platform::renameFile(from, to, false);
}

} // namespace

void CBackupFileCount::Undo()
{
    for (auto move = m_moves.rbegin(); move != m_moves.rend(); ++move)
        putBack(move->to, move->from);
    m_moves.clear();
    if (m_held.isEmpty())
        return;
    const QString oldest = GetFileNameAt(m_path, 0);
    struct stat held {};
    struct stat current {};
    const bool stillThere = m_heldByLink && ::lstat(encoded(m_held).constData(), &held) == 0
        && ::lstat(encoded(oldest).constData(), &current) == 0 && held.st_ino == current.st_ino
        && held.st_dev == current.st_dev;
    if (stillThere)
        ::unlink(encoded(m_held).constData());
    else
        putBack(m_held, oldest);
    ReleaseOldest();
}

bool CBackupFileCount::Commit(platform::FileReplacer& document)
{
    m_error = {};
    m_moves.clear();
    if (m_copy) {
        const unsigned newest = m_count - 1;
        // The backups move down into the nearest free name below the newest; only when none
        // is free does the oldest go. A gap left by a killed save is filled, not carried on.
        unsigned first = m_count;
        bool dropOldest = false;
        if (IsExist(GetFileNameAt(m_path, newest))) {
            first = 1;
            dropOldest = true;
            for (unsigned i = newest; i-- > 0;) {
                if (!IsExist(GetFileNameAt(m_path, i))) {
                    first = i + 1;
                    dropOldest = false;
                    break;
                }
            }
        }
        bool moved = !dropOldest || HoldOldest();
        // Only the oldest name is taken while its file still has it (held by a link).
        for (unsigned i = first; moved && i < m_count; ++i)
            moved = MoveTo(GetFileNameAt(m_path, i), GetFileNameAt(m_path, i - 1), i == 1 && m_heldByLink);
        if (moved)
            moved = MoveTo(m_copy->temporaryPath(), GetFileNameAt(m_path, newest), newest == 0 && m_heldByLink);
        if (!moved) {
            Undo();
            m_copy.reset();
            return false;
        }
    }
    Step();
    if (!document.commit()) {
        Undo();
        m_copy.reset();
        return false;
    }
    Step();
    if (!m_held.isEmpty())
        ::unlink(encoded(m_held).constData());
    ReleaseOldest();
    m_moves.clear();
    m_copy.reset();
    return true;
}

QString CBackupFileCount::GetExt()
{
    return QStringLiteral("bak");
}

QString CBackupFileCount::GetPartName(const QString& path)
{
    return path + QStringLiteral(".part");
}

QString CBackupFileCount::GetFileNameAt(const QString& path, unsigned i)
{
    return path + u'.' + GetExt() + QString::number(i);
}

bool CBackupFileCount::IsExist(const QString& path)
{
    struct stat info {};
    return ::lstat(encoded(path).constData(), &info) == 0;
}

} // namespace misc
