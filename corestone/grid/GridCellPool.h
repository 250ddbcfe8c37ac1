#pragma once

#include "corestone/CorestoneExport.h"

#include <cstddef>

namespace UI::grid {

// Storage for the standard cell objects. A grid holds a cell for every place, so a result table
// makes and frees cells by the million; one heap allocation each costs more than filling them,
// and the heap's own bookkeeping of that many small blocks grows the process. Cells come
// from slabs of many, each slab handed back to the system as its last cell goes.
// Thread-safe; cells are normally made and freed on the user-interface thread.
namespace cellPool {

// Room for one CGridCell; throws std::bad_alloc when the system has none.
void* allocate();
// A cell released twice stops the program: its slab's count would be wrong from then on.
void release(void* cell) noexcept;

// Slabs the pool holds from the system, the spare one kept for reuse included (tests).
CORESTONE_EXPORT std::size_t slabCount() noexcept;

} // namespace cellPool

} // namespace UI::grid
