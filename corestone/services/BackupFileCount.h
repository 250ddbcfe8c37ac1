#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <functional>

namespace misc {

// Numbered backups of a document across saves: "<path>.bak0" (oldest) to
// "<path>.bak<count-1>" (the state before the latest save). The save writes the new document
// into a temporary file, calls Rotate, then puts the new file in place with a rename. Every
// step is a rename or an atomic copy, so a save killed at any moment leaves the previous
// version under the document's name or the newest backup name; the oldest backup is the only
// one a rotation drops.
class CORESTONE_EXPORT CBackupFileCount {
public:
    // Removes a "<path>.part" left by a save that was killed while copying.
    CBackupFileCount(const QString& path, unsigned count);

    // Shifts the backups down by one and copies the document to the newest backup name.
    // False when the copy could not be made (the document is left as it is).
    bool Rotate();

    // Called before each step of Rotate with the step's number (0 to count): a test stops
    // the process there, as a kill would.
    using StepHook = std::function<void(int step)>;
    static void SetStepHook(StepHook hook);

    static QString GetPartName(const QString& path);
    static QString GetFileNameAt(const QString& path, unsigned i);

private:
    static QString GetExt();
    static bool IsExist(const QString& path);
    static void RenameBakFile(const QString& from, const QString& to);

    unsigned m_count;
    QString m_path;
};

} // namespace misc
