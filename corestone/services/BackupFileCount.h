#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/file/WriteError.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class FileReplacer;
}

namespace misc {

// Numbered backups of a document across saves: "<path>.bak0" (oldest) to
// "<path>.bak<count-1>" (the state before the latest save).
//
// A save is one transaction with the new document, which the caller has written whole and
// finished (not renamed) in a platform::FileReplacer:
//   Prepare copies the current document whole beside the newest backup name; Commit then
//   moves the backups down by one name, puts the copy under the newest name and the new
//   document under its own name.
// Nothing is replaced until both new files are whole on disk, so a save that fails before
// Commit's renames changes nothing. Each rename goes onto a free name, or onto the oldest
// backup's name once that file is held under a second name, so when one is refused every
// file can be given its name back and the backups are as they were. A save killed at any
// moment leaves the previous version under the document's name or the newest backup name;
// the next save removes the working files the killed one left and fills the gap in the
// numbers. Working files carry the platform writer's mark and are locked while in use: only
// those no save holds any more are removed, and no other file is removed for its name.
class CORESTONE_EXPORT CBackupFileCount {
public:
    // Removes the working files a killed save left beside the document.
    CBackupFileCount(const QString& path, unsigned count);
    // A prepared copy that was not committed is removed.
    ~CBackupFileCount();
    CBackupFileCount(const CBackupFileCount&) = delete;
    CBackupFileCount& operator=(const CBackupFileCount&) = delete;

    // False when a backup name is longer than a file system takes (the document's own name
    // is close to the longest): no backup can be kept under these names.
    bool NamesFit() const;

    // Copies the document whole to a new file beside the newest backup name. True when there
    // is nothing to copy (no document file yet, no path or a count of 0); false, with
    // GetError naming the backup, when the copy cannot be made.
    bool Prepare();

    // Puts the finished `document` in the document's place with the backups moved down and
    // the prepared copy as the newest. False when a rename is refused: what was renamed is
    // renamed back, and the document's own failure is in document.error(), a backup's in
    // GetError().
    bool Commit(platform::FileReplacer& document);

    const platform::WriteError& GetError() const { return m_error; }

    // Called before each change of a file of the save with the step's number, counted from 0
    // over Prepare and Commit: a test stops the process there, as a kill would.
    using StepHook = std::function<void(int step)>;
    static void SetStepHook(StepHook hook);

    static QString GetPartName(const QString& path);
    static QString GetFileNameAt(const QString& path, unsigned i);

private:
    struct Move {
        QString from;
        QString to;
    };

    static QString GetExt();
    // Whether a directory entry has this name; a link counts, whatever it points to.
    static bool IsExist(const QString& path);
    void RemoveLeftovers() const;
    void Step();
    bool Fail(int code, const QString& path);
    bool HoldOldest();
    void ReleaseOldest();
    bool MoveTo(const QString& from, const QString& to, bool replace);
    void Undo();

    unsigned m_count;
    QString m_path;
    std::unique_ptr<platform::FileReplacer> m_copy;
    // The oldest backup under a second, working name while the rotation may still be undone;
    // by a link, its own name stays until the next backup takes it.
    QString m_held;
    bool m_heldByLink = false;
    int m_heldLock = -1;
    std::vector<Move> m_moves;
    int m_step = 0;
    platform::WriteError m_error;
};

} // namespace misc
