#pragma once

#include "platform/PlatformExport.h"
#include "platform/file/WriteError.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

namespace platform {

// Replaces a file only once its new content is whole on disk: the content goes into a new
// working file in the target's folder (created exclusively, never through a link, and locked
// while it is written), every write is checked, the file is synced, then renamed over the
// target. Until commit the target stays as it was; on any failure, or when destroyed
// uncommitted, the working file is removed. QSaveFile is not used: Qt 6.4's commit() renames
// after a failed flush.
//
// A file the user may not write is not replaced, as the system's own tools refuse it: open()
// asks the system first (root is left to the system) and makes nothing when refused. A link
// named as the target is followed to its end as the system follows it, each relative link
// read against the folder the system reaches, so the file replaced is the one a reader of the
// same name opens; the links stay links. Where the end cannot be worked out (a loop, too many
// links, a folder on the way missing or not searchable), open() fails with the system's
// reason and nothing is made anywhere. A target that exists and is not a regular file
// (a device, a pipe) is written in place, each write checked; a pipe nobody reads is refused
// at once rather than waited for.
class PLATFORM_EXPORT FileReplacer {
public:
    // `newFileMode`: the permissions a file that does not exist yet is created with (before
    // the umask), from the call that creates it on; an existing target's are kept.
    explicit FileReplacer(const QString& target, unsigned newFileMode = 0666);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    bool open();
    // Makes the working file for content that takes the target's name only once the file
    // there now has been moved away (a backup rotation): the name is not followed and what
    // it holds is not asked about, as it is not written. Such content goes in place by a
    // rename of temporaryPath(), never by commit().
    bool openBeside();
    // Sets the new file's mode bits (e.g. 0644 for a file to publish), before anything is written.
    bool setPermissions(unsigned mode);
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // A write-only device over write(), for writers that stream into a QIODevice; made by
    // open() and kept while the replacer lives (writes fail once it is finished or discarded).
    QIODevice* device();
    // Syncs and closes the working file: after it, only the rename is left. The file stays
    // locked until it is renamed or removed.
    bool finish();
    // Finishes, then puts the new file in the target's place.
    bool commit();
    // Removes the working file; the target stays as it was.
    void discard();

    const WriteError& error() const { return m_error; }
    bool isOpen() const { return m_fd >= 0; }
    // The file the content finally goes to (once open: a link named as target resolved, and
    // the folder as the system reaches it).
    QString targetPath() const { return m_target; }
    // The working file; empty when the target is written in place.
    QString temporaryPath() const { return m_temporary; }

    // The steps a test may make fail with an error number of its choice, to show what a
    // full disk, a refused write or a file system without some operation does where a real
    // one cannot be had: `renameNoReplace` is the rename that never replaces, `link` a hard
    // link, `lock` a lock of a file (the settings' and the working files').
    enum class Step { create, write, sync, rename, renameNoReplace, link, lock };
    // Called before each step with the file it concerns (for writes: the offset and size of
    // the write); a non-zero result fails the step with that error number.
    using FaultHook = std::function<int(Step step, const QString& path, qint64 offset, qint64 size)>;
    static void SetFaultHook(FaultHook hook);

private:
    bool makeWorkingFile(unsigned mode);
    bool fail(int code);
    void unlock();
    class Device;

    QString m_given;
    QString m_target;
    QString m_temporary;
    unsigned m_newFileMode;
    int m_fd = -1;
    int m_lockFd = -1;
    bool m_inPlace = false;
    bool m_finished = false;
    qint64 m_written = 0;
    WriteError m_error;
    std::unique_ptr<Device> m_device;
};

// Replaces `path` with `bytes` through a FileReplacer; false and `error` filled on failure.
PLATFORM_EXPORT bool replaceFileContents(const QString& path, const QByteArray& bytes, WriteError* error = nullptr);

// Whether the user may write the file at `path` (links followed as the replacer follows them),
// asked of the system as the replacer does before it makes anything; true when there is no
// file yet. False with `error` naming `path` and the system's reason otherwise.
PLATFORM_EXPORT bool mayReplace(const QString& path, WriteError* error = nullptr);

// Renames `from` to `to` (same folder), through the replacer's fault hook. Without `replace`,
// an existing `to` is never overwritten; where the file system has neither a rename that
// never replaces nor hard links, `to` is checked to be free just before the rename. A refused
// rename names the file that refused it: `from` when it may not be moved (append-only,
// another user's in a shared folder), else `to`.
PLATFORM_EXPORT bool renameFile(const QString& from, const QString& to, bool replace, WriteError* error = nullptr);

// A second name `to` for the file `from` (a hard link), through the replacer's fault hook.
PLATFORM_EXPORT bool linkFile(const QString& from, const QString& to, WriteError* error = nullptr);

// Whether an error number of a lock says the file system has no locks at all (a network
// mount without its lock service): work goes on without the lock then.
PLATFORM_EXPORT bool locksUnsupported(int code);
// Takes an exclusive lock (flock) on `fd`, the file `path`, waiting for it when `wait`;
// through the replacer's fault hook. 0 when held, else the error number.
PLATFORM_EXPORT int lockFile(int fd, const QString& path, bool wait);

// A name for a new working file beside `target` (in the folder the system reaches by the
// target's name, its text untidied) that no file has yet: "." + target's name,
// the program's mark "~merovast-" and twelve letters and digits that check themselves
// against the name, shortened so the whole fits where the target's fits. No user picks such
// a name by chance.
PLATFORM_EXPORT QString temporaryNameFor(const QString& target);
// The name a working file name of temporaryNameFor stands for (shortened as it was made),
// or an empty text when `fileName` is no such name.
PLATFORM_EXPORT QString nameBehindTemporary(const QString& fileName);
// Removes the working file `path` when no writer holds it (a write that was killed); false
// when it is in use, not a regular file, or where locks cannot tell.
PLATFORM_EXPORT bool removeAbandonedWorkingFile(const QString& path);

// `name` + `tail`, the name shortened by whole characters so that a file system takes the
// whole as one file name.
PLATFORM_EXPORT QString fittedFileName(QString name, const QString& tail);

} // namespace platform
