/*
 * Gives tests a disk, a pipe or a file that refuses or delays writes. SmallDisk uses a real tmpfs
 * when mounting works; RefusedWrites first tries to fill or remount that disk and otherwise
 * installs a FailingWrites, so a caller sees the same error number by either route. FailingWrites
 * and FailingRenames both act through the one fault hook of FileReplacer and clear it when
 * destroyed, so only one of them should be alive at a time.
 */
#include "platform/testsupport/SmallDisk.h"

#include "platform/archive/CException.h"
#include "platform/file/FileReplacer.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {

QString fillerPath(const QString& root)
{
    return root + QStringLiteral("/.filler");
}

} // namespace

SmallDisk::SmallDisk(int kibibytes)
    : m_path(makeTempDir(QStringLiteral("small-disk")))
{
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH takes the mount away from the folder at once, even if a test still holds a file
    // on it open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

QString SmallDisk::how() const
{
    return m_mounted ? QStringLiteral("a tmpfs mounted by the test (root)")
                     : QStringLiteral("the replacer's fault hook (mounting refused)");
}

// Writes blocks until the kernel reports ENOSPC, then cuts the filler back by whole pages. If
// 262144 bytes went in and leaveBytes is 5000, two pages (8192) are given back and the filler
// keeps 253952. Any other reason for the loop to end gives false.
bool SmallDisk::fill(qint64 leaveBytes)
{
    if (!m_mounted)
        return false;
    const int fd = ::open(QFile::encodeName(fillerPath(m_path)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    static const QByteArray block(4096, 'x');
    qint64 written = 0;
    while (::write(fd, block.constData(), block.size()) == block.size())
        written += block.size();
    const bool full = errno == ENOSPC;
    // The lower bound of 0 covers a request for more room than the filler took.
    const qint64 keep = std::max<qint64>(0, written - ((leaveBytes + 4095) / 4096) * 4096);
    const bool ok = full && ::ftruncate(fd, keep) == 0;
    ::close(fd);
    return ok;
}

void SmallDisk::empty()
{
    QFile::remove(fillerPath(m_path));
}

// Opens a replacer on the device only to see whether it names a temporary file, then discards it
// before anything is written. The last test also demands that the path exists and is no regular
// file.
bool writtenInPlace(const QString& device)
{
    platform::FileReplacer probe(device);
    const bool inPlace = probe.open() && probe.temporaryPath().isEmpty();
    probe.discard();
    return inPlace && QFileInfo::exists(device) && !QFileInfo(device).isFile();
}

UnreadPipe::UnreadPipe(const QString& path)
    : m_path(path)
    , m_made(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
{
    if (!m_made)
        return;
    // The thread starts in the constructor's body, when all members it reads are set. It waits 50
    // times 100 ms in short sleeps, so that the destructor is not held up for the full five
    // seconds.
    m_rescue = std::thread([this] {
        for (int i = 0; i < 50 && !m_done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (m_done)
            return;
        // Opening the read end releases a writer blocked in its own open. O_NONBLOCK keeps this
        // open and the reads below from waiting, so the loop can notice m_done even when no writer
        // comes.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
        char buffer[65536];
        while (!m_done)
            if (::read(fd, buffer, sizeof buffer) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::close(fd);
    });
}

UnreadPipe::~UnreadPipe()
{
    // The flag must be set before the join, since the draining loop ends on nothing else. There is
    // no thread to join when the pipe could not be made.
    m_done = true;
    if (m_rescue.joinable())
        m_rescue.join();
}

bool setAppendOnly(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The present flags are read first and only the append bit is changed, so the file's other
    // attributes survive.
    int flags = 0;
    bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (set) {
        flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
        set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return set;
}

QStringList folderFiles(const QString& dir)
{
    // QDir::System is what brings in pipes, sockets, devices and broken links; the names come
    // sorted, so tests can compare lists directly.
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

QStringList SmallDisk::files() const
{
    return folderFiles(m_path);
}

bool SmallDisk::remountReadOnly()
{
    // The kernel refuses this while a file on the disk is open for writing, so close such files
    // first.
    return m_mounted
        && ::mount("tmpfs", QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

FailingWrites::FailingWrites(qint64 failAtByte, int code, const QString& pathPart)
{
    platform::FileReplacer::SetFaultHook(
        [=](platform::FileReplacer::Step step, const QString& path, qint64 offset, qint64 size) {
            const bool matches = pathPart.isEmpty() || path.contains(pathPart);
            // The end of the write counts, not its start: with failAtByte 100, a write of 50 bytes
            // at offset 50 passes and one of 51 fails.
            return step == platform::FileReplacer::Step::write && matches && offset + size > failAtByte ? code : 0;
        });
}

FailingWrites::~FailingWrites()
{
    platform::FileReplacer::SetFaultHook({});
}

FailingRenames::FailingRenames(const QString& pathPart, int code)
{
    platform::FileReplacer::SetFaultHook([=](platform::FileReplacer::Step step, const QString& path, qint64, qint64) {
        return step == platform::FileReplacer::Step::rename && path.contains(pathPart) ? code : 0;
    });
}

FailingRenames::~FailingRenames()
{
    platform::FileReplacer::SetFaultHook({});
}

RefusedWrites::RefusedWrites(SmallDisk& disk, Refusal refusal)
    : m_refusal(refusal)
{
    bool made = false;
    if (refusal == Refusal::readOnly) {
        // The filler has to go before the remount, because nothing can be removed from a read-only
        // disk.
        disk.empty();
        made = disk.remountReadOnly();
    } else {
        made = disk.fill();
    }
    if (!made) {
        if (disk.mounted())
            ADD_FAILURE() << "the mounted disk could not be " << what();
        // A limit of 0 fails every write of at least one byte. This also runs after a mounted disk
        // failed to refuse, so the test goes on with the failure already recorded.
        m_fault.emplace(0, code());
    }
}

const char* RefusedWrites::what() const
{
    return m_refusal == Refusal::noRoom ? "filled up" : "remounted read-only";
}

int RefusedWrites::code() const
{
    return m_refusal == Refusal::noRoom ? ENOSPC : EROFS;
}

int RefusedWrites::fileExceptionCause() const
{
    return m_refusal == Refusal::noRoom ? platform::CFileException::diskFull : platform::CFileException::accessDenied;
}

QString RefusedWrites::reason() const
{
    return m_refusal == Refusal::noRoom ? QStringLiteral("磁盘空间不足") : QStringLiteral("没有写入权限");
}

} // namespace testsupport
