#pragma once

#include <QString>

// The running program's own version, compiled in by merovast_embed_version (which also puts
// it into the ELF section that platform::readFileVersion reads). Only programs built with
// merovast_embed_version may include this header.
extern "C" const char merovast_program_version[];

namespace platform {

inline QString programVersion()
{
    return QString::fromLatin1(merovast_program_version);
}

} // namespace platform
