#include "formwell/model/MerovastIni.h"

#include "corestone/mylog/WriteLog.h"
#include "corestone/services/ProdVersion.h"
#include "corestone/services/VorlinComAppDataDir.h"
#include "corestone/services/vlGetAppDir.h"
#include "formwell/model/vlSingleton.h"
#include "platform/file/WriteFailureNotice.h"
#include "platform/folders/AppFolders.h"
#include "platform/profile/PrivateProfile.h"

#include <QFileInfo>

#include <stdexcept>

namespace singleton {
namespace {

const QString kMain = QStringLiteral("main");
const QString kProdVersion = QStringLiteral("ProdVersion");

QString settingsFolder()
{
    try {
        return myfile::CVorlinComAppDataDir::Singleton().GetDir();
    } catch (const std::overflow_error&) {
        // A folder that cannot be made leaves reads at their defaults and writes failing.
        return QString(misc::vlGetComAppDataDir()) + QStringLiteral("/vorlin");
    }
}

} // namespace

CMerovastIni::CMerovastIni()
    : m_path(settingsFolder() + QStringLiteral("/merovast.ini"))
{
}

CMerovastIni& CMerovastIni::Singleton()
{
    static CMerovastIni ini;
    return ini;
}

unsigned CMerovastIni::GetPrivateProfileIntW(const QString& section, const QString& key, int defaultValue) const
{
    return static_cast<unsigned>(platform::profile::getInt(m_path, section, key, defaultValue));
}

QString CMerovastIni::GetPrivateProfileStringW(const QString& section, const QString& key,
                                               const QString& defaultValue) const
{
    return platform::profile::getString(m_path, section, key, defaultValue);
}

bool CMerovastIni::WritePrivateProfileStringW(const QString& section, const QString& key, const QString& value)
{
    // The folder may have been refused at start (a read-only disk) or removed since: it is made
    // where the disk now allows it, and its refusal is told as the file's, with the disk's reason.
    if (const int code = platform::makeFolders(m_path.left(m_path.lastIndexOf(u'/')))) {
        platform::tellSettingsWriteFailure(platform::WriteError{code, m_path});
        return false;
    }
    return platform::profile::writeString(m_path, section, key, value);
}

void CMerovastIni::WriteProdVersion(const QString& version)
{
    WritePrivateProfileStringW(kMain, kProdVersion, version);
}

QString CMerovastIni::GetProdVersion() const
{
    return GetPrivateProfileStringW(kMain, kProdVersion, QString());
}

bool CMerovastIni::IsFirstUse() const
{
    GetWriteLog()->Output(QStringLiteral("CMerovastIni::IsFirstUse"));
    return !QFileInfo::exists(platform::resolveFileName(m_path));
}

bool CMerovastIni::IsFirstUseCurVersion() const
{
    GetWriteLog()->Output(QStringLiteral("CMerovastIni::IsFirstUseCurVersion"));
    const misc::CProdVersion stored(GetProdVersion());
    return GetProdVersionObj()->IsNewest(stored);
}

} // namespace singleton
