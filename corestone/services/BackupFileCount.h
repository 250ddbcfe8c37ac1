#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>

namespace misc {

// Numbered backups of a document across saves. Made before a save, it copies the document
// to "<path>.part"; Run after a successful save turns that copy into the newest of `count`
// backups "<path>.bak0" (oldest) to "<path>.bak<count-1>". When no Run follows (the save
// failed), the ".part" copy is put back over the document once the last copy of this object
// goes, so a half-written document never replaces the good one.
class CORESTONE_EXPORT CBackupFileCount {
public:
    CBackupFileCount(const QString& path, unsigned count);

    void Run(const QString& savedPath);

private:
    static QString GetExt();
    static QString GetPartName(const QString& path);
    static QString GetFileNameAt(const QString& path, unsigned i);
    static bool IsExist(const QString& path);
    static void RenameBakFile(const QString& from, const QString& to);

    struct PartCopy;

    unsigned m_count;
    QString m_path;
    std::shared_ptr<PartCopy> m_part;
};

} // namespace misc
