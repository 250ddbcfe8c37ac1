/*
 * Decides at program start, or on request, whether the updater has to run, and starts it as a
 * detached process. Run goes through its checks in order and each can end the call: first a
 * waiting copy, then the day stamp. The stamp lives in the program's own ini and survives between
 * runs, while Renewer.ini beside the program can override it.
 */
#include "merovast/launcher/RenewerLauncher.h"

#include "corestone/mylog/WriteLog.h"
#include "formwell/model/MerovastIni.h"
#include "formwell/model/vlSingleton.h"
#include "platform/folders/AppFolders.h"
#include "platform/profile/PrivateProfile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <stdexcept>

namespace {

const QString kMain = QStringLiteral("main");
const QString kRunTime = QStringLiteral("RenewerRunTime");

bool installPending()
{
    const QString ini = platform::resolveFileName(platform::programDir() + QStringLiteral("/Renewer.ini"));
    if (!QFileInfo::exists(ini))
        return false;
    const QString value = platform::profile::getString(ini, QStringLiteral("setting"), QStringLiteral("install")).left(6);
    bool ok = false;
    // "1" and "000001" count as pending; "2" does not, and "1x" fails the conversion. A missing
    // value does not count either.
    return value.toInt(&ok) == 1 && ok;
}

} // namespace

CRenewerLauncher& CRenewerLauncher::Singleton()
{
    static CRenewerLauncher launcher;
    return launcher;
}

QString CRenewerLauncher::GetUpdaterPath() const
{
    return platform::programDir() + QStringLiteral("/renewer");
}

QString CRenewerLauncher::GetWaitingCopyPath() const
{
    return platform::programDir() + QStringLiteral("/renewe_");
}

QString CRenewerLauncher::GetUpgradeNotesPath()
{
    return platform::programDir() + QStringLiteral("/最新版本说明.txt");
}

bool CRenewerLauncher::Run(bool forced)
{
    const QString waiting = GetWaitingCopyPath();
    if (QFileInfo(waiting).isFile()) {
        // A rename replaces even a running updater at once; a failure leaves the copy for the
        // next start.
        if (std::rename(QFile::encodeName(waiting).constData(), QFile::encodeName(GetUpdaterPath()).constData()) == 0)
            singleton::LogLine(QStringLiteral("成功重命名 renewer"));
        // Ends the call whether or not the rename worked, even for a forced run. The day stamp is
        // untouched, so the next start on the same day can still run the updater.
        return false;
    }
    const QString today = (m_today ? m_today() : QDate::currentDate()).toString(QStringLiteral("yyMMdd"));
    singleton::CMerovastIni& ini = singleton::CMerovastIni::Singleton();
    // The stamp is compared as text in the same yyMMdd form it was written in, so any difference,
    // including an empty value, makes the updater due.
    if (!forced && !installPending() && ini.GetPrivateProfileStringW(kMain, kRunTime, QString()) == today)
        return false;
    const bool started = m_starter ? m_starter(GetUpdaterPath())
                                   : QProcess::startDetached(GetUpdaterPath(), {}, platform::programDir());
    // Written even when the start failed: a later unforced start that day tries again only while
    // an installation is pending.
    ini.WritePrivateProfileStringW(kMain, kRunTime, today);
    return started;
}
