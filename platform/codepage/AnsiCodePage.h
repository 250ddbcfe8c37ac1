#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>

namespace platform {

// The Windows ANSI code page of GB2312 texts written under Windows (read and written as its
// superset CP936). Bytes that are not CP936 become U+FFFD; characters CP936 lacks become '?'.
PLATFORM_EXPORT QString fromAnsi(const QByteArray& bytes);
PLATFORM_EXPORT QString fromAnsi(const char* bytes, qsizetype length);
PLATFORM_EXPORT QByteArray toAnsi(const QString& text);
// True when the text goes through the code page and back unchanged.
PLATFORM_EXPORT bool fitsAnsi(const QString& text);

} // namespace platform
