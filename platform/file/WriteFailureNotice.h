#pragma once

#include "platform/PlatformExport.h"
#include "platform/file/WriteError.h"

namespace platform {

// Tells the user that a file the program keeps for itself (settings, the registry store)
// could not be written: "<what>“<path>”：<reason>。" in a message box. Such files are written
// at every small change, so a file is told once, and again only after a write to it
// succeeded in between. Call it with no lock held: the box runs an event loop.
PLATFORM_EXPORT void tellWriteFailure(const QString& what, const WriteError& error);
// The same for a settings file (an ini file, the registry store): "无法保存设置文件“<path>”…".
PLATFORM_EXPORT void tellSettingsWriteFailure(const WriteError& error);
// A write to `path` succeeded: its next failure is told again.
PLATFORM_EXPORT void noteWriteSuccess(const QString& path);

} // namespace platform
