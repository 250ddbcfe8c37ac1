#pragma once

#include "platform/PlatformExport.h"

#include <QString>

namespace platform {

// An MFC application profile kept in the registry key store: values under
// HKEY_CURRENT_USER\Software\Vorlin Studio\<application>\<section> of the key store.
// The application name defaults to "Merovast".
PLATFORM_EXPORT void setProfileApplicationName(const QString& name);
PLATFORM_EXPORT QString profileKeyPath();

PLATFORM_EXPORT QString getProfileString(const QString& section, const QString& entry, const QString& fallback = {});
PLATFORM_EXPORT bool writeProfileString(const QString& section, const QString& entry, const QString& value);
PLATFORM_EXPORT int getProfileInt(const QString& section, const QString& entry, int fallback);
PLATFORM_EXPORT bool writeProfileInt(const QString& section, const QString& entry, int value);

} // namespace platform
