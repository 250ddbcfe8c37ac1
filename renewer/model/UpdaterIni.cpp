/*
 * Gives access to the updater's settings file in the program folder. Reads pass through ReadKey
 * and share its length limit, while each write sets a single key; paths are worked out anew on
 * each call.
 */
#include "renewer/model/UpdaterIni.h"

#include "platform/folders/AppFolders.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/version/FileVersion.h"

namespace {
const QString kSetting = QStringLiteral("setting");
constexpr qsizetype kMaxValueLength = 1022;
} // namespace

QString CUpdaterIni::GetProgramDir()
{
    return platform::programDir();
}

QString CUpdaterIni::GetPath()
{
    return GetProgramDir() + QStringLiteral("/Renewer.ini");
}

QString CUpdaterIni::ReadKey(const QString& key, const QString& defaultValue)
{
    // The cut also applies to the default value, and a longer setting is shortened without any
    // error.
    return platform::profile::getString(GetPath(), kSetting, key, defaultValue).left(kMaxValueLength);
}

QString CUpdaterIni::GetMainExePath()
{
    return GetProgramDir() + u'/' + ReadKey(QStringLiteral("mainexe"), QStringLiteral("merovast"));
}

QString CUpdaterIni::GetInstalledVersion()
{
    // The configured name is resolved to an actual file before its version is read.
    return platform::readFileVersion(platform::resolveFileName(GetMainExePath()));
}

void CUpdaterIni::WriteInstall(bool pending)
{
    platform::profile::writeString(GetPath(), kSetting, QStringLiteral("install"),
                                   pending ? QStringLiteral("1") : QStringLiteral("0"));
}

void CUpdaterIni::WriteRefused(const QString& pageFingerprint)
{
    platform::profile::writeString(GetPath(), kSetting, QStringLiteral("refused"), pageFingerprint);
}
