// Growing a grid one line at a time must stay linear in its size.
#include "corestone/grid/GridCtrl.h"

#include <benchmark/benchmark.h>

#include <memory>

using UI::grid::CGridCtrl;

static void BM_SetRowCount(benchmark::State& state)
{
    for (auto _ : state) {
        CGridCtrl grid(0, 1, 0, 0);
        benchmark::DoNotOptimize(grid.SetRowCount(static_cast<int>(state.range(0))));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetRowCount)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

static void BM_InsertRowAtEnd(benchmark::State& state)
{
    // Each grid is destroyed after the next one is filled, as in a program that has been
    // running a while: destroying it first lets the allocator hand its pages back, and the
    // next fill would mostly measure the kernel giving them again.
    std::unique_ptr<CGridCtrl> previous;
    for (auto _ : state) {
        auto grid = std::make_unique<CGridCtrl>(1, 1, 0, 0);
        for (int i = 0; i < state.range(0); ++i)
            grid->InsertRow(QString());
        benchmark::DoNotOptimize(grid->GetRowCount());
        previous = std::move(grid);
    }
    state.SetComplexityN(state.range(0));
}
// Long enough that the first grids, made on fresh pages, weigh little in the mean.
BENCHMARK(BM_InsertRowAtEnd)->RangeMultiplier(10)->Range(1000, 100000)->MinTime(2)->Complexity();

static void BM_SetColumnCount(benchmark::State& state)
{
    for (auto _ : state) {
        CGridCtrl grid(300, 0, 0, 0);
        benchmark::DoNotOptimize(grid.SetColumnCount(static_cast<int>(state.range(0))));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetColumnCount)->RangeMultiplier(4)->Range(100, 3200)->Complexity();
