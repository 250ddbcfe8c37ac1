#pragma once

#include "platform/PlatformExport.h"

#include <cstddef>

namespace platform {

// Asks the system to back the whole 2 MiB blocks of a large buffer, written soon after, with
// huge pages: filling a result table of tens of megabytes then faults a page in every 2 MiB
// instead of every 4 KiB. Only a hint; where huge pages are off it changes nothing.
PLATFORM_EXPORT void adviseHugePages(const void* data, std::size_t bytes) noexcept;

} // namespace platform
