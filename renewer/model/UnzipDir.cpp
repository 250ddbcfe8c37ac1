/*
 * Installs a verified package into the program folder. Run opens and checks the whole archive,
 * drops the entries that must not be installed and hands the rest to CAppDir::Update. Update
 * renames the updater's own entry, gets the main program closed, copies the files and offers to
 * start the new program. The early steps work on the package's list of files, so the program
 * folder is first written by the copy step.
 */
#include "renewer/model/UnzipDir.h"

#include "platform/msgbox/MessageBox.h"
#include "renewer/model/DiskObject.h"
#include "renewer/model/MainProgramWindow.h"
#include "renewer/model/PackageFiles.h"
#include "renewer/model/ProgressNotifier.h"
#include "renewer/model/UpdateLog.h"
#include "renewer/model/UpdaterIni.h"
#include "renewer/model/ZipExtractor.h"

#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace {

const QString kTitle = QStringLiteral("松岚升级管理");

void keepOwnCopy(CPackageFiles& package, const QString& programDir)
{
    // The origin is read before the rename, while the entry can still be looked up under its old
    // name.
    const QString own = package.Origin(CAppDir::OwnFileName());
    if (package.Rename(CAppDir::OwnFileName(), CAppDir::WaitingCopyName()))
        WriteUpdateLog(
            QStringLiteral("从 %1 重命名到 %2 成功。 ").arg(own, programDir + u'/' + CAppDir::WaitingCopyName()));
}

bool closeMainProgram(const QString& programDir)
{
    // Without a main program file in this folder there is nothing to close, so the window is not
    // even looked for.
    if (!QFileInfo::exists(programDir + u'/' + CAppDir::MainProgramName()) || !main_program_window::IsRunning())
        return true;
    main_program_window::RequestClose();
    PauseWithEvents(CRenewerPacing::Current().mainProgramCloseMs);
    // The user is asked at most twice: rounds 0 and 1 show the message, and if the program still
    // runs at round 2 the update is given up.
    for (int asked = 0; main_program_window::IsRunning(); ++asked) {
        if (asked == 2)
            return false;
        platform::messageBox(QStringLiteral("请确认当前没有“松岚工程量计算软件”正在运行，\n否则请先关闭后再按确定按钮"), kTitle,
                             platform::MB_OK);
    }
    return true;
}

} // namespace

QString CAppDir::WaitingCopyName()
{
    QString name = OwnFileName();
    // Turns "renewer" into "renewe_", a name of the same length that differs from the updater's
    // own file.
    name.back() = u'_';
    return name;
}

bool CAppDir::Update(CPackageFiles& package)
{
    const QString programDir = CUpdaterIni::GetProgramDir();
    // This must come before the permissions below, which look for the updater's entry under its
    // waiting name.
    keepOwnCopy(package, programDir);
    if (!closeMainProgram(programDir)) {
        WriteUpdateLog(QStringLiteral("CAppDir::Update error,需另外启动下载"));
        return false;
    }
    for (const QString& program : {MainProgramName(), WaitingCopyName()})
        package.AddPermissions(program, S_IRUSR | S_IXUSR | S_IXGRP | S_IXOTH);

    CDiskObject disk;
    const bool copied = disk.CopyDirectories(package, programDir);
    if (!copied) {
        const QString message = disk.GetErrorMessage();
        WriteUpdateLog(message);
        WriteUpdateLog(QStringLiteral("CAppDir::Update 复制失败，已恢复原有程序，需另外启动下载"));
        platform::messageBox(message + QStringLiteral("\n升级未完成，原有程序已恢复。"), kTitle, platform::MB_OK);
        return false;
    }
    const QString mainProgram = programDir + u'/' + MainProgramName();
    // Any answer except No starts the program, and it is started detached so that it outlives the
    // updater. Declining still counts as a successful update.
    if (QFileInfo::exists(mainProgram)
        && platform::messageBox(QStringLiteral("升级完成，需要启动 松岚工程量计算软件 吗？"), kTitle,
                                platform::MB_ICONQUESTION | platform::MB_YESNO)
            != platform::IDNO)
        QProcess::startDetached(mainProgram, {}, programDir);
    WriteUpdateLog(QStringLiteral("CAppDir::Update ok.无需另外启动下载"));
    return true;
}

bool CUnzipDir::Run(int packageFd, const QString& packagePath)
{
    WriteUpdateLog(QStringLiteral("CUnzipDir::Run..."));
    // Results of an earlier Run are cleared, so after a failure an empty unpack error means that
    // the archive passed its check and the installation step failed.
    m_unpackError.clear();
    m_packageFault = false;
    CZipExtractor zip;
    // Check reads the archive through before anything is installed, so a damaged entry is found
    // while the old program is still untouched.
    if (!zip.Open(packageFd) || !zip.Check()) {
        m_unpackError = zip.GetErrorMessage().isEmpty() ? QStringLiteral("安装包解压失败") : zip.GetErrorMessage();
        m_packageFault = zip.IsArchiveFault();
        WriteUpdateLog(m_unpackError);
        WriteUpdateLog(QStringLiteral("CUnzipDir::Run...error 1"));
        return false;
    }
    CPackageFiles package(zip, packagePath);
    // Windows runtime libraries that a package may carry are never installed.
    for (const char* name : {"ACE.DLL", "MFC71u.DLL", "MSVCP71.DLL", "MSVCR71.DLL"})
        package.Drop(QString::fromLatin1(name));
    if (!CAppDir::Update(package)) {
        WriteUpdateLog(QStringLiteral("CUnzipDir::Run...error 2"));
        return false;
    }
    WriteUpdateLog(QStringLiteral("CUnzipDir::Run...ok"));
    return true;
}
