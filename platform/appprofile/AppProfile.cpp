/*
 * Keeps settings as registry values under HKEY_CURRENT_USER, in a key built from the application
 * name and the section. Reads open an existing key and give the fallback on failure, while writes
 * create the key when needed and return false on failure. The application name is shared by all
 * threads under a mutex, and changing it sends later calls to another key.
 */
#include "platform/appprofile/AppProfile.h"

#include "platform/registry/RegistryKey.h"

#include <mutex>

namespace platform {
namespace {

std::mutex g_nameMutex;
QString g_applicationName = QStringLiteral("Merovast");

QString sectionPath(const QString& section)
{
    return profileKeyPath() + u'\\' + section;
}

} // namespace

void setProfileApplicationName(const QString& name)
{
    std::lock_guard lock(g_nameMutex);
    g_applicationName = name;
}

QString profileKeyPath()
{
    // Returns a copy made under the lock, so registry calls run without holding the mutex.
    std::lock_guard lock(g_nameMutex);
    return QStringLiteral("Software\\Vorlin Studio\\") + g_applicationName;
}

QString getProfileString(const QString& section, const QString& entry, const QString& fallback)
{
    RegistryKey key;
    if (RegistryKey(HKEY_CURRENT_USER).openKey(sectionPath(section), key) != ERROR_SUCCESS)
        return fallback;
    QString text;
    return key.string(entry, text) == ERROR_SUCCESS ? text : fallback;
}

bool writeProfileString(const QString& section, const QString& entry, const QString& value)
{
    RegistryKey key;
    if (RegistryKey(HKEY_CURRENT_USER).createKey(sectionPath(section), key) != ERROR_SUCCESS)
        return false;
    return key.setString(entry, value) == ERROR_SUCCESS;
}

int getProfileInt(const QString& section, const QString& entry, int fallback)
{
    RegistryKey key;
    if (RegistryKey(HKEY_CURRENT_USER).openKey(sectionPath(section), key) != ERROR_SUCCESS)
        return fallback;
    quint32 number = 0;
    return key.dword(entry, number) == ERROR_SUCCESS ? static_cast<int>(number) : fallback;
}

bool writeProfileInt(const QString& section, const QString& entry, int value)
{
    RegistryKey key;
    if (RegistryKey(HKEY_CURRENT_USER).createKey(sectionPath(section), key) != ERROR_SUCCESS)
        return false;
    // Negative values keep their 32 bits: -1 is stored as 0xFFFFFFFF and getProfileInt casts it
    // back.
    return key.setDword(entry, static_cast<quint32>(value)) == ERROR_SUCCESS;
}

} // namespace platform
