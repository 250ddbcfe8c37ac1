#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>
#include <memory>
#include <string>
#include <utility>

namespace VL_MAT {
class IStlMatShpType;
}
namespace VL_MAT2 {
class CMatLibBase;
}

// Names one library file: its folder under the program folder and its file name.
struct IRONCAT_EXPORT kxMatLibInfo {
    QString folder;
    QString fileName;
};

// A folder directly under the program folder.
class IRONCAT_EXPORT CAppDirName {
public:
    explicit CAppDirName(const QString& name);

    // Without a trailing separator.
    QString GetPath() const;
    QString GetPathName(const QString& fileName) const;
    void Explorer() const;
    std::unique_ptr<kxMatLibInfo> CreateMatLibInfo(const QString& fileName) const;

protected:
    void VerifiedPathExist() const;

private:
    std::wstring m_name;
};

// "Merovast Sys", delivered with the program; never created here.
class IRONCAT_EXPORT CSysDirName : public CAppDirName {
public:
    static CSysDirName& Singleton();

private:
    CSysDirName();
};

// "MyData", the user's own; created when missing.
class IRONCAT_EXPORT CUserDirName : public CAppDirName {
public:
    static CUserDirName& Singleton();
    // The folder exists after this (unless it cannot be made).
    void VerifyExists() const { VerifiedPathExist(); }

private:
    CUserDirName();
};

// The two library files "ssMatSys.ssM" and "ssMatUser.ssM".
class IRONCAT_EXPORT CMatLibFiles {
public:
    static CMatLibFiles& Singleton();

    QString FullPath(const kxMatLibInfo& info) const;
    // With a trailing separator.
    QString FolderPath(const kxMatLibInfo& info) const;

    // Never null: a missing or empty file gives an empty library, a damaged one is kept
    // aside under a new name and the user is told.
    std::unique_ptr<VL_MAT2::CMatLibBase> LoadUserLib() const;
    std::unique_ptr<VL_MAT2::CMatLibBase> LoadSystemLib() const;
    // False, logged and shown, when the file cannot be written; the old file then stays.
    bool SaveUserLib(VL_MAT2::CMatLibBase& library) const;
    bool SaveSystemLib(VL_MAT2::CMatLibBase& library) const;
    void OpenUserDir() const;
    std::pair<bool, double> Calculator(int kind, VL_MAT::IStlMatShpType* type, bool systemType) const;

    const kxMatLibInfo& SystemInfo() const { return *m_system; }
    const kxMatLibInfo& UserInfo() const { return *m_user; }

private:
    CMatLibFiles();

    std::unique_ptr<kxMatLibInfo> m_system;
    std::unique_ptr<kxMatLibInfo> m_user;
};

namespace VL_MAT {

// Reads a library file. A missing file gives an empty library with a log line, an empty
// file an empty library; a damaged one is renamed aside (its new path in `keptAs`) and
// gives an empty library.
IRONCAT_EXPORT std::unique_ptr<VL_MAT2::CMatLibBase> LoadMatLibFile(const QString& path, QString* keptAs = nullptr);
// Writes a library file through a temporary file; on failure the old file stays and
// `error` gives the reason in the user's words (磁盘空间不足, 没有写入权限, ...).
IRONCAT_EXPORT bool SaveMatLibFile(const QString& path, VL_MAT2::CMatLibBase& library, QString* error = nullptr);

} // namespace VL_MAT
