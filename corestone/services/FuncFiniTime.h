#pragma once

#include "corestone/CorestoneExport.h"

#include <QtGlobal>

namespace misc {

// Measures a time-out from a start in milliseconds of a monotonic 64-bit clock, so neither a
// change of the wall clock nor a counter wrap fools it.
class CORESTONE_EXPORT CFuncFiniTime {
public:
    // `start` 0 means now.
    explicit CFuncFiniTime(quint64 start = 0);

    // True when more than `ms` minus one second has gone by since the start, so that a timer
    // of the same period firing slightly early still finds it elapsed. False while the clock
    // stands before the start.
    bool IsElapse(quint64 ms) const;

    quint64 GetStart() const { return m_start; }

    // Milliseconds since the system started, suspended time included.
    static quint64 GetTickCount();

    // Tests replace the clock; returns the previous one (nullptr for the system clock).
    using TickSource = quint64 (*)();
    static TickSource SetTickSourceForTesting(TickSource source);

private:
    quint64 m_start;
};

} // namespace misc
