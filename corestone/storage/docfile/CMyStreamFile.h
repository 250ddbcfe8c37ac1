#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/storage/docfile/IDocFile.h"

#include <QString>

class I4StreamFile;

namespace db {

// The owner's one object in a plain file of its own.
class CORESTONE_EXPORT CMyStreamFile : public IDocFile {
public:
    CMyStreamFile(I4StreamFile* owner, const QString& path);
    ~CMyStreamFile() override;

    // False when the file cannot be opened, is damaged, or holds no object of the owner's class.
    bool Load() override;
    // Writes only when modified or when the path changed since the last load or save. The
    // new content goes to a temporary file renamed over the old one, so a failed save
    // (false) leaves the old file as it was.
    bool Save() override;
    void SetModifiedFlag(bool modified) override { m_modified = modified; }
    void SetPathName(const QString& path) override;

    bool IsModified() const { return m_modified; }
    QString GetPathName() const { return m_path; }
    // Why the file could not be written by the last Save ("磁盘空间不足", ...); empty after a
    // save that succeeded or failed for another reason than the file's.
    QString GetSaveFailure() const { return m_saveFailure; }

private:
    I4StreamFile* m_owner;
    QString m_path;
    bool m_modified = false;
    QString m_saveFailure;
};

} // namespace db
