/*
 * Passes madvise only the aligned 2 MiB blocks wholly inside a buffer.
 */
#include "platform/memory/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

void adviseHugePages(const void* data, std::size_t bytes) noexcept
{
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    // 5 MiB starting at address 1 MiB is trimmed to 2 to 6 MiB.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace platform
