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
// temporary file in the target's folder (created exclusively, never through a link), every
// write is checked, the file is synced, then renamed over the target. Until commit the target
// stays as it was; on any failure, or when destroyed uncommitted, the temporary file is
// removed. QSaveFile is not used: Qt 6.4's commit() renames after a failed flush.
//
// A target that exists and is not a regular file (a device, a pipe) is written in place, each
// write checked, as it cannot be replaced by a rename.
class PLATFORM_EXPORT FileReplacer {
public:
    explicit FileReplacer(const QString& target);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    bool open();
    // Sets the new file's mode bits (e.g. 0600 for a secret), before anything is written.
    bool setPermissions(unsigned mode);
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // A write-only device over write(), for writers that stream into a QIODevice; made by
    // open() and kept while the replacer lives (writes fail once it is finished or discarded).
    QIODevice* device();
    // Syncs and closes the temporary file: after it, only the rename is left.
    bool finish();
    // Finishes, then puts the new file in the target's place.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    const WriteError& error() const { return m_error; }
    bool isOpen() const { return m_fd >= 0; }
    // The file the content finally goes to (a link named as target resolved).
    QString targetPath() const { return m_target; }
    QString temporaryPath() const { return m_temporary; }

    // The steps a test may make fail with an error number of its choice, to show what a
    // full disk or a refused write does where a real one cannot be made.
    enum class Step { create, write, sync, rename };
    // Called before each step with the file it concerns (for writes: the offset and size of
    // the write); a non-zero result fails the step with that error number.
    using FaultHook = std::function<int(Step step, const QString& path, qint64 offset, qint64 size)>;
    static void SetFaultHook(FaultHook hook);

private:
    bool fail(int code);
    class Device;

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    bool m_inPlace = false;
    bool m_finished = false;
    qint64 m_written = 0;
    WriteError m_error;
    std::unique_ptr<Device> m_device;
};

// Replaces `path` with `bytes` through a FileReplacer; false and `error` filled on failure.
PLATFORM_EXPORT bool replaceFileContents(const QString& path, const QByteArray& bytes, WriteError* error = nullptr);

// Renames `from` to `to` (same folder), through the replacer's fault hook. Without `replace`,
// an existing `to` is never overwritten.
PLATFORM_EXPORT bool renameFile(const QString& from, const QString& to, bool replace, WriteError* error = nullptr);

// A name for a new file beside `target` that no file has yet: "." + target's name + "~" + six
// random characters, the name shortened so the whole fits where the target's fits.
PLATFORM_EXPORT QString temporaryNameFor(const QString& target);
// The name a temporary file name of temporaryNameFor stands for (shortened as it was made),
// or an empty text when `fileName` is no such name.
PLATFORM_EXPORT QString nameBehindTemporary(const QString& fileName);

// `name` + `tail`, the name shortened by whole characters so that a file system takes the
// whole as one file name.
PLATFORM_EXPORT QString fittedFileName(QString name, const QString& tail);

} // namespace platform
