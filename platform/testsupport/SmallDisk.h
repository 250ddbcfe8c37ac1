#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace testsupport {

// A small file system of its own for a test of what a full or read-only disk does: a tmpfs
// mounted on a new folder, which needs the right to mount (root, as in CI's container). Where
// mounting is refused, mounted() is false and the test goes through the writer's fault hook
// instead (FailingWrites). how() says which one a test used.
class SmallDisk {
public:
    explicit SmallDisk(int kibibytes = 256);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    // Takes all free room but about `leaveBytes` (rounded to the page size) with a filler file.
    bool fill(qint64 leaveBytes = 0);
    // Gives the filler's room back.
    void empty();
    bool remountReadOnly();
    QString how() const;
    // The names in the disk's top folder, hidden ones included, without the filler.
    QStringList files() const;

private:
    QString m_path;
    bool m_mounted = false;
};

// While alive, every write of the platform's file replacer past `failAtByte` bytes of one
// file fails with `code` (no room by default), for files whose path contains `pathPart`.
class FailingWrites {
public:
    explicit FailingWrites(qint64 failAtByte = 0, int code = 28 /* ENOSPC */, const QString& pathPart = QString());
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

// While alive, the replacer's renames onto a path containing `pathPart` fail with `code`, as
// a file another user owns in a shared folder, or an append-only file, refuses it.
class FailingRenames {
public:
    explicit FailingRenames(const QString& pathPart, int code = 1 /* EPERM */);
    ~FailingRenames();
    FailingRenames(const FailingRenames&) = delete;
    FailingRenames& operator=(const FailingRenames&) = delete;
};

// Whether the file replacer writes the existing `device` in place, making no working file
// beside it. Tests that write a device of the host (/dev/full) ask it first, so that no fault
// of the replacer can rename a file over the device.
bool writtenInPlace(const QString& device);

// A pipe nobody reads, made at `path`. Should a writer wait for a reader, one comes after
// five seconds and drains it until the pipe is destroyed: the test then fails on the time a
// write took rather than hanging.
class UnreadPipe {
public:
    explicit UnreadPipe(const QString& path);
    ~UnreadPipe();
    UnreadPipe(const UnreadPipe&) = delete;
    UnreadPipe& operator=(const UnreadPipe&) = delete;
    bool made() const { return m_made; }

private:
    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_done = false;
    std::thread m_rescue;
};

// Sets or clears the append-only flag of `path` (needs root and a file system that has the
// flag); false when it cannot be set.
bool setAppendOnly(const QString& path, bool on);

// The names in `dir`, hidden ones and links included, without a SmallDisk's filler: a
// working file a failed write left would show here.
QStringList folderFiles(const QString& dir);

// How a test's disk refuses a write: it has no room left, or it is mounted read-only.
enum class Refusal { noRoom, readOnly };
inline constexpr Refusal kRefusals[] = {Refusal::noRoom, Refusal::readOnly};

// While alive, `disk` refuses writes as `refusal` says: filled up, or emptied and remounted
// read-only (which lasts: make it the last case on a disk); where the disk could not be
// mounted, through the replacer's fault hook with the same error number.
class RefusedWrites {
public:
    RefusedWrites(SmallDisk& disk, Refusal refusal);
    const char* what() const;
    int code() const;
    // The reason a message gives: 磁盘空间不足 or 没有写入权限.
    QString reason() const;
    // The MFC file-exception cause that names it: disk full or access denied.
    int fileExceptionCause() const;

private:
    Refusal m_refusal;
    std::optional<FailingWrites> m_fault;
};

} // namespace testsupport
