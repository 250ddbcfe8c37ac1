/*
 * Reads and writes material library files and works out where the system and user ones lie under
 * the program folder. The folder singletons supply a folder and file name, CMatLibFiles keeps one
 * such pair per library, and its load and save methods turn a pair into a full path for
 * LoadMatLibFile or SaveMatLibFile. Loading answers a missing, empty or damaged file with an empty
 * library, so callers can go on working. Saving writes through an atomic file and commits it as
 * the last step.
 */
#include "ironcat/library/MatLibFiles.h"

#include "formwell/model/vlSingleton.h"
#include "ironcat/library/MatLib.h"
#include "ironcat/types/IStlMatShpType.h"
#include "ironcat/types/IroncatUI.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/file/WriteError.h"
#include "platform/folders/AppFolders.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

CAppDirName::CAppDirName(const QString& name) : m_name(name.toStdWString()) {}

QString CAppDirName::GetPath() const
{
    return platform::programDir() + u'/' + QString::fromStdWString(m_name);
}

QString CAppDirName::GetPathName(const QString& fileName) const
{
    return GetPath() + u'/' + fileName;
}

void CAppDirName::Explorer() const
{
    VL_MAT::IroncatUI().OpenFolder(GetPath());
}

std::unique_ptr<kxMatLibInfo> CAppDirName::CreateMatLibInfo(const QString& fileName) const
{
    return std::make_unique<kxMatLibInfo>(kxMatLibInfo {QString::fromStdWString(m_name), fileName});
}

void CAppDirName::VerifiedPathExist() const
{
    // GetPath only joins text, so the result is resolved before the disk is asked. LoadMatLibFile
    // resolves its path the same way, and both must arrive at the same folder.
    const QString path = platform::resolveFileName(GetPath());
    if (!QFileInfo::exists(path))
        QDir().mkpath(path); // a failure shows later, when a file of the folder does not open
}

CSysDirName::CSysDirName() : CAppDirName(u"Merovast Sys"_s) {}

CSysDirName& CSysDirName::Singleton()
{
    static CSysDirName dir;
    return dir;
}

CUserDirName::CUserDirName() : CAppDirName(u"MyData"_s)
{
    // The first call of Singleton therefore creates the folder, and the CMatLibFiles constructor
    // already makes that call.
    VerifiedPathExist();
}

CUserDirName& CUserDirName::Singleton()
{
    static CUserDirName dir;
    return dir;
}

// ---------------------------------------------------------------------------------------

namespace VL_MAT {
namespace {

// A free name beside `path` for a damaged file: "<name>.damaged", then ".damaged1", ...
QString asideName(const QString& path)
{
    QString candidate = path + u".damaged"_s;
    // With ".damaged" and ".damaged1" both taken, the loop tries ".damaged2", finds it free and
    // returns it, so files set aside earlier are kept.
    for (int i = 1; QFileInfo::exists(candidate); ++i)
        candidate = path + u".damaged"_s + QString::number(i);
    return candidate;
}

} // namespace

std::unique_ptr<VL_MAT2::CMatLibBase> LoadMatLibFile(const QString& path, QString* keptAs)
{
    const QString resolved = platform::resolveFileName(path);
    platform::CFile file;
    platform::CFileException error;
    if (!file.Open(resolved, platform::CFile::modeRead, &error)) {
        singleton::LogLine(platform::formatText(u"打开 %s 出错(CFileException错误号= %i)", path, error.m_cause));
        return VL_MAT2::CMatLibFcty::GetObj().CreateMatLib1();
    }
    // A file of length zero holds nothing to keep, so it is neither parsed, logged nor renamed.
    if (file.GetLength() == 0)
        return VL_MAT2::CMatLibFcty::GetObj().CreateMatLib1();
    bool damaged = false;
    std::unique_ptr<VL_MAT2::CMatLibBase> library;
    {
        // The inner scope destroys the archive while the file it refers to is still open.
        platform::CArchive ar(&file, platform::CArchive::load);
        library = VL_MAT2::CMatLibFcty::GetObj().CreateMatLib1(ar, &damaged);
    }
    // Closed before the rename below, because Windows normally refuses to rename a file that is
    // still open.
    file.Close();
    if (!damaged)
        return library;
    // The next save would write the empty library over the user's types: keep the file.
    const QString aside = asideName(resolved);
    const bool moved = QFile::rename(resolved, aside);
    // Set only after a successful rename; otherwise the caller's string is left as it was, so a
    // caller that tests it must pass in an empty one.
    if (moved && keptAs)
        *keptAs = aside;
    const QString message =
        moved ? platform::formatText(u"材料库文件 %s 已损坏，无法读取。\n原文件已保存为 %s，本次使用空的材料库。", path, aside)
              : platform::formatText(u"材料库文件 %s 已损坏，无法读取，也无法改名保存。\n本次使用空的材料库，请先备份该文件。", path);
    singleton::LogLine(message);
    platform::messageBox(message, QString(), platform::MB_OK | platform::MB_ICONWARNING);
    return VL_MAT2::CMatLibFcty::GetObj().CreateMatLib1();
}

// Success is the one early return after Commit. A failed open, a platform exception and a refused
// commit all reach the log line with their cause in `failure`. The path is used as given, so
// callers resolve it first.
bool SaveMatLibFile(const QString& path, VL_MAT2::CMatLibBase& library, QString* error)
{
    platform::CAtomicFile file;
    platform::CFileException failure;
    if (file.Open(path, platform::CFile::modeCreate | platform::CFile::modeWrite, &failure)) {
        try {
            platform::CArchive ar(&file, platform::CArchive::store);
            library.Serialize(ar);
            // Closed inside the try and ahead of Commit, so an error while finishing the archive
            // is caught below and nothing is committed.
            ar.Close();
            if (file.Commit(&failure))
                return true;
        } catch (const platform::CFileException& e) {
            failure = e;
        } catch (const platform::CException&) {
            // Other archive errors carry no file cause; a generic one is put in so that the log
            // line and `error` still have something to report.
            failure = platform::CFileException(platform::CFileException::genericException, path);
        }
        file.Close();
    }
    singleton::LogLine(platform::formatText(u"保存 %s 出错(CFileException错误号= %i)", path, failure.m_cause));
    if (error)
        *error = platform::writeFailureReason(failure);
    return false;
}

} // namespace VL_MAT

// ---------------------------------------------------------------------------------------

CMatLibFiles::CMatLibFiles()
    : m_system(CSysDirName::Singleton().CreateMatLibInfo(u"ssMatSys.ssM"_s))
    , m_user(CUserDirName::Singleton().CreateMatLibInfo(u"ssMatUser.ssM"_s))
{
}

CMatLibFiles& CMatLibFiles::Singleton()
{
    static CMatLibFiles files;
    return files;
}

QString CMatLibFiles::FullPath(const kxMatLibInfo& info) const
{
    return platform::programDir() + u'/' + info.folder + u'/' + info.fileName;
}

QString CMatLibFiles::FolderPath(const kxMatLibInfo& info) const
{
    return platform::programDir() + u'/' + info.folder + u'/';
}

std::unique_ptr<VL_MAT2::CMatLibBase> CMatLibFiles::LoadUserLib() const
{
    // Repeated at each load, since the folder may have been deleted after the singleton made it.
    CUserDirName::Singleton().VerifyExists();
    return VL_MAT::LoadMatLibFile(FullPath(*m_user));
}

std::unique_ptr<VL_MAT2::CMatLibBase> CMatLibFiles::LoadSystemLib() const
{
    return VL_MAT::LoadMatLibFile(FullPath(*m_system));
}

namespace {

// Adds the message box to SaveMatLibFile, which itself only logs and returns the reason. A caller
// that gets false need not tell the user again.
bool saveShown(const QString& path, VL_MAT2::CMatLibBase& library)
{
    QString error;
    if (VL_MAT::SaveMatLibFile(path, library, &error))
        return true;
    platform::messageBox(platform::formatText(u"保存 %s 出错：%s。\n材料库的修改没有写入文件。", path, error), QString(),
                         platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

} // namespace

bool CMatLibFiles::SaveUserLib(VL_MAT2::CMatLibBase& library) const
{
    CUserDirName::Singleton().VerifyExists();
    return saveShown(platform::resolveFileName(FullPath(*m_user)), library);
}

bool CMatLibFiles::SaveSystemLib(VL_MAT2::CMatLibBase& library) const
{
    return saveShown(platform::resolveFileName(FullPath(*m_system)), library);
}

void CMatLibFiles::OpenUserDir() const
{
    // FolderPath ends in a separator, which is cut off here: ".../MyData/" becomes ".../MyData".
    VL_MAT::IroncatUI().OpenFolder(FolderPath(*m_user).chopped(1));
}

// `type` must not be null. The first folder follows the library the type belongs to and the second
// is the system folder in both cases, so a system type gets the same folder twice.
std::pair<bool, double> CMatLibFiles::Calculator(int kind, VL_MAT::IStlMatShpType* type, bool systemType) const
{
    const QString system = FolderPath(*m_system);
    return type->Calculator(kind, systemType ? system : FolderPath(*m_user), system);
}
