// The grid's cell pool built with AddressSanitizer: its cells must be as visible to the
// sanitizer as heap blocks, so that a grid fault shows in the fuzz and sanitizer builds.
#include "corestone/grid/GridCell.h"
#include "corestone/grid/GridCellPool.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <vector>

using namespace UI::grid;

namespace {

constexpr std::size_t CellSize = sizeof(CGridCell);

void touch(void* cell, std::size_t offset)
{
    static_cast<volatile char*>(cell)[offset] = 1;
}

char peek(const void* cell, std::size_t offset)
{
    return static_cast<const volatile char*>(cell)[offset];
}

void fill(void* cell)
{
    std::memset(cell, 0x5a, CellSize);
}

struct Misuse {
    const char* name;
    void (*run)();
};

const Misuse misuses[] = {
    {"reading a released cell",
     [] {
         void* cell = cellPool::allocate();
         cellPool::release(cell);
         (void)peek(cell, CellSize / 2);
     }},
    {"writing the last byte of a released cell",
     [] {
         void* cell = cellPool::allocate();
         cellPool::release(cell);
         touch(cell, CellSize - 1);
     }},
    {"releasing a cell twice",
     [] {
         void* cell = cellPool::allocate();
         cellPool::release(cell);
         cellPool::release(cell);
     }},
    {"writing past a cell into one not handed out",
     [] {
         void* cell = cellPool::allocate();
         touch(cell, CellSize);
     }},
};

} // namespace

TEST(GridCellPoolAsanDeathTest, TouchingACellNotHandedOutIsReported)
{
    for (const Misuse& misuse : misuses) {
        SCOPED_TRACE(misuse.name);
        EXPECT_DEATH(misuse.run(), "AddressSanitizer: use-after-poison");
    }
}

// Every way the pool hands out a cell gives all of it: fresh cells, cells given back, cells of
// the spare slab, and addresses of a slab that went back to the system reused by a new mapping.
TEST(GridCellPoolAsan, CellsHandedOutAreWhollyUsable)
{
    constexpr std::size_t count = 100000; // several slabs
    std::vector<void*> cells;
    for (std::size_t i = 0; i < count; ++i) {
        cells.push_back(cellPool::allocate());
        fill(cells.back());
    }
    for (std::size_t i = 0; i < count; i += 2)
        cellPool::release(cells[i]);
    for (std::size_t i = 0; i < count; i += 2) {
        cells[i] = cellPool::allocate();
        fill(cells[i]);
    }
    for (void* cell : cells)
        cellPool::release(cell);
    EXPECT_LE(cellPool::slabCount(), 1u);

    for (void*& cell : cells) {
        cell = cellPool::allocate();
        fill(cell);
    }
    for (void* cell : cells)
        cellPool::release(cell);

    constexpr std::size_t slabBytes = std::size_t(1) << 21;
    for (int i = 0; i < 16; ++i) {
        void* memory = mmap(nullptr, slabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        std::memset(memory, 1, slabBytes);
        munmap(memory, slabBytes);
    }
}
