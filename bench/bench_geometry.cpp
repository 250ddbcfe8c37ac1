// Area, perimeter and least enclosing rectangle of plate outlines, half of whose edges are
// arcs. The vertices lie near a circle, so nearly all of them and all outward arcs reach
// the hull: the hardest case for the rectangle.
#include "corestone/services/PolygonVude.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<double> plateOutline(int n)
{
    constexpr double kPi = 3.141592653589793;
    std::mt19937 rng(n);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::vector<double> o;
    o.reserve(3 * n);
    const double step = 2 * kPi / n;
    for (int k = 0; k < n; ++k) {
        const double a = step * (k + jitter(rng));
        const double r = 1000 * (1 + 0.01 * jitter(rng));
        // Every other edge an arc, bulging out or in by a fraction of its turn.
        const double theta = k % 2 ? step * (k % 4 == 1 ? 0.8 : -0.5) : 0;
        o.insert(o.end(), {r * std::cos(a), r * std::sin(a), theta});
    }
    return o;
}

void BM_Area(benchmark::State& state)
{
    const geometry::CPolygonVude outline(plateOutline(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(outline.CalArea());
    state.SetComplexityN(state.range(0));
}

void BM_Perimeter(benchmark::State& state)
{
    const geometry::CPolygonVude outline(plateOutline(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(outline.CalPerimeter());
    state.SetComplexityN(state.range(0));
}

void BM_MinRect(benchmark::State& state)
{
    const geometry::CPolygonVude outline(plateOutline(int(state.range(0))));
    double area = 0;
    geometry::CConvexHull::point corners[4];
    for (auto _ : state) {
        if (!outline.CalMinRect(area, corners))
            state.SkipWithError("no rectangle");
        benchmark::DoNotOptimize(area);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Area)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_Perimeter)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_MinRect)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);

} // namespace

BENCHMARK_MAIN();
