#pragma once

#include "platform/PlatformExport.h"

#include <QString>

namespace platform {

// The version written into an executable's ELF section ".vlversion" (see
// merovast_embed_version in cmake/Merovast.cmake): the text up to the first zero byte,
// blanks trimmed. Empty when the file cannot be read, is no little-endian ELF file or has no
// such section.
PLATFORM_EXPORT QString readFileVersion(const QString& path);

} // namespace platform
