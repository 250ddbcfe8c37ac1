// Growing a grid one line at a time must stay linear in its size.
#include "corestone/grid/GridCtrl.h"

#include <QApplication>
#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        CGridCtrl grid(1, 1, 0, 0);
        for (int i = 0; i < state.range(0); ++i)
            grid.InsertRow(QString());
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InsertRowAtEnd)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

static void BM_SetColumnCount(benchmark::State& state)
{
    for (auto _ : state) {
        CGridCtrl grid(300, 0, 0, 0);
        benchmark::DoNotOptimize(grid.SetColumnCount(static_cast<int>(state.range(0))));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetColumnCount)->RangeMultiplier(4)->Range(100, 3200)->Complexity();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
