#include "corestone/grid/GridCellPool.h"

#include "corestone/grid/GridCell.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define MEROVAST_CELL_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEROVAST_CELL_POOL_ASAN 1
#endif
#endif
#ifdef MEROVAST_CELL_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace UI::grid::cellPool {

namespace {

// A slab is aligned to its size, so a cell finds its slab by masking its address. Its size is
// that of a large page: a million cells touched page by page cost more in page faults than
// everything else of filling them.
constexpr std::size_t SlabBytes = std::size_t(1) << 21;
constexpr std::size_t CellBytes = (sizeof(CGridCell) + alignof(CGridCell) - 1) / alignof(CGridCell) * alignof(CGridCell);

// A freed cell's first word, where a live cell keeps its vtable pointer, holds an address no
// process can have: a virtual call on a freed cell faults at once, and release() tells a freed
// cell from a live one.
struct FreeCell {
    std::uintptr_t mark;
    FreeCell* next;
};
static_assert(sizeof(FreeCell) <= CellBytes);

std::uintptr_t freedMark(const void* cell) { return reinterpret_cast<std::uintptr_t>(cell) ^ 0xDEAD'0000'0000'0000u; }

// Under AddressSanitizer, cells not handed out are unaddressable, so touching a freed or never
// used cell is reported as it would be for the heap.
void hide(void* memory, std::size_t bytes)
{
#ifdef MEROVAST_CELL_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
}

void expose(void* memory, std::size_t bytes)
{
#ifdef MEROVAST_CELL_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#endif
}

struct Slab {
    Slab* prev = nullptr;
    Slab* next = nullptr;
    FreeCell* freed = nullptr; // cells given back, reused first
    std::size_t used = 0;      // cells handed out and not given back
    std::size_t fresh = 0;     // cells never handed out start here
    bool listed = false;       // in the list of slabs with room
};

constexpr std::size_t HeaderBytes = (sizeof(Slab) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
constexpr std::size_t CellsPerSlab = (SlabBytes - HeaderBytes) / CellBytes;
static_assert(CellsPerSlab >= 64);

char* cellAt(Slab* slab, std::size_t index) { return reinterpret_cast<char*>(slab) + HeaderBytes + index * CellBytes; }

Slab* slabOf(void* cell)
{
    return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(cell) & ~(std::uintptr_t(SlabBytes) - 1));
}

// Maps twice the size and trims it to an aligned slab, asking for large pages where the system
// gives them on request; untouched pages cost nothing.
Slab* mapSlab()
{
    void* raw = mmap(nullptr, 2 * SlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + SlabBytes - 1) & ~(std::uintptr_t(SlabBytes) - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t end = start + 2 * SlabBytes;
    if (end > aligned + SlabBytes)
        munmap(reinterpret_cast<void*>(aligned + SlabBytes), end - (aligned + SlabBytes));
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void*>(aligned), SlabBytes, MADV_HUGEPAGE);
#endif
    hide(reinterpret_cast<void*>(aligned + HeaderBytes), SlabBytes - HeaderBytes);
    return new (reinterpret_cast<void*>(aligned)) Slab;
}

void unmapSlab(Slab* slab)
{
    // The next mapping at these addresses must not inherit the cells' unaddressable state.
    expose(slab, SlabBytes);
    munmap(slab, SlabBytes);
}

class Pool {
public:
    void* allocate()
    {
        Lock lock(m_busy);
        Slab* slab = m_withRoom;
        if (!slab) {
            slab = m_spare ? std::exchange(m_spare, nullptr) : mapSlab();
            ++m_slabs;
            link(slab);
        }
        void* cell;
        if (slab->freed) {
            cell = slab->freed;
            expose(cell, CellBytes);
            slab->freed = slab->freed->next;
        } else {
            cell = cellAt(slab, slab->fresh++);
            expose(cell, CellBytes);
        }
        if (++slab->used == CellsPerSlab)
            unlink(slab);
        return cell;
    }

    void release(void* cell) noexcept
    {
        Lock lock(m_busy);
        Slab* slab = slabOf(cell);
        auto* freed = static_cast<FreeCell*>(cell);
        // Under AddressSanitizer, this read of a freed cell is itself reported.
        if (freed->mark == freedMark(cell)) {
            // Going on would hand the cell to two owners and give its slab back while in use.
            std::fprintf(stderr, "grid cell pool: cell %p released twice\n", cell);
            std::abort();
        }
        freed->mark = freedMark(cell);
        freed->next = slab->freed;
        slab->freed = freed;
        hide(cell, CellBytes);
        if (--slab->used == 0) {
            // The last cell gone: the slab goes back to the system, except one kept so a grid
            // that makes and frees a few cells does not map a slab each time.
            unlink(slab);
            --m_slabs;
            if (m_spare) {
                unmapSlab(slab);
            } else {
                slab->~Slab();
                m_spare = new (slab) Slab;
            }
        } else if (!slab->listed) {
            link(slab);
        }
    }

    std::size_t slabCount()
    {
        Lock lock(m_busy);
        return m_slabs + (m_spare ? 1 : 0);
    }

private:
    struct Lock {
        explicit Lock(std::atomic_flag& flag)
            : busy(flag)
        {
            while (busy.test_and_set(std::memory_order_acquire))
                std::this_thread::yield();
        }
        ~Lock() { busy.clear(std::memory_order_release); }
        std::atomic_flag& busy;
    };

    void link(Slab* slab)
    {
        slab->prev = nullptr;
        slab->next = m_withRoom;
        if (m_withRoom)
            m_withRoom->prev = slab;
        m_withRoom = slab;
        slab->listed = true;
    }

    void unlink(Slab* slab)
    {
        if (!slab->listed)
            return;
        if (slab->prev)
            slab->prev->next = slab->next;
        else
            m_withRoom = slab->next;
        if (slab->next)
            slab->next->prev = slab->prev;
        slab->prev = slab->next = nullptr;
        slab->listed = false;
    }

    std::atomic_flag m_busy;
    Slab* m_withRoom = nullptr;
    Slab* m_spare = nullptr;
    std::size_t m_slabs = 0;
};

// Never destroyed: cells of grids that outlive static destruction still give their room back.
Pool& pool()
{
    static Pool* const instance = new Pool;
    return *instance;
}

} // namespace

void* allocate() { return pool().allocate(); }

void release(void* cell) noexcept { pool().release(cell); }

std::size_t slabCount() noexcept { return pool().slabCount(); }

} // namespace UI::grid::cellPool
