/*
 * Measures time-outs against a millisecond clock that can be swapped for the whole program. An
 * object keeps only its start tick; each query reads the clock again through GetTickCount, which
 * takes the replacement source when one is set and the system clock otherwise.
 */
#include "corestone/services/FuncFiniTime.h"

#include <atomic>
#include <time.h>

namespace misc {
namespace {

std::atomic<CFuncFiniTime::TickSource> tickSource{nullptr};

quint64 systemTicks()
{
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<quint64>(now.tv_sec) * 1000u + static_cast<quint64>(now.tv_nsec) / 1000000u;
}

constexpr quint64 earlyTimerSlack = 1000;

} // namespace

CFuncFiniTime::CFuncFiniTime(quint64 start)
    : m_start(start != 0 ? start : GetTickCount())
{
}

bool CFuncFiniTime::IsElapse(quint64 ms) const
{
    const quint64 now = GetTickCount();
    // The ticks are unsigned, so without this test a clock before the start would wrap to a huge
    // difference and count as elapsed.
    if (now < m_start)
        return false;
    // A time-out shorter than the slack counts as elapsed as soon as any time has gone by.
    const quint64 threshold = ms > earlyTimerSlack ? ms - earlyTimerSlack : 0;
    // For ms 5000 the threshold is 4000: 4000 gone by is still false, 4001 is true.
    return now - m_start > threshold;
}

quint64 CFuncFiniTime::GetTickCount()
{
    const TickSource source = tickSource.load();
    return source ? source() : systemTicks();
}

CFuncFiniTime::TickSource CFuncFiniTime::SetTickSourceForTesting(TickSource source)
{
    return tickSource.exchange(source);
}

} // namespace misc
