// Redrawing and computing an outline of many arc edges, as the sketch editor does.
#include "corestone/graph/opengl/IWorldGraphCtrl.h"
#include "corestone/graph/sketch/GraphInterfaces.h"
#include "outlinekit/model/OutlinekitFcty.h"
#include "outlinekit/model/SketchPLineDomain.h"
#include "outlinekit/model/SketchRecords.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// Takes the schematic's drawing calls and drops them, so that the benchmarks time the sketch's own
// work and not a widget's painting. The queries answer with zeros and empty values, as if nothing
// were selected or moved.
class NullGraph : public UI::IGraphCtrl {
public:
    void Clear() override {}
    void DelGraph(unsigned long) override {}
    unsigned long GetDimIndex() const override { return 0; }
    double GetDimVal() const override { return 0; }
    int GetMoveHandle() const override { return 0; }
    QPoint GetMovePoint() const override { return {}; }
    unsigned long GetSelectedGraphID() const override { return 0; }
    std::vector<unsigned long> GetSelectedGraphIDs() const override { return {}; }
    void InitMsgRev(UI::IChangeNotify*) override {}
    void InvalidateCtrl() override {}
    bool IsDimAxisX() const override { return true; }
    void ShowArc(unsigned long, const QPoint&, const QPoint&, double) override {}
    void ShowCircle(unsigned long, QPoint, unsigned int) override {}
    // The vectors arrive by value, so making them counts as part of a redraw; handing the data to
    // the benchmark library keeps the compiler from leaving that work out.
    void ShowHorDimLine(unsigned long, int, std::vector<unsigned int> xs, std::vector<QString>) override
    {
        benchmark::DoNotOptimize(xs.data());
    }
    void ShowLine(unsigned long, QPoint, QPoint) override {}
    void ShowDimText(unsigned long, QPoint, const QString& text) override { benchmark::DoNotOptimize(text.data()); }
    void ShowText(unsigned long, QPoint, const QString&) override {}
    void ShowVerDimLine(unsigned long, int, std::vector<unsigned int>, std::vector<QString>) override {}
};

// The same for the true-scale view: the geometry is computed by the caller and then dropped here.
class NullWorld : public UI::IWorldGraphCtrl {
public:
    void Clear() override {}
    void ShowArc(unsigned long, float, float, float, float, float, bool) override {}
    void ShowArc(unsigned long, float, float, float, float, float, float) override {}
    void ShowLine(unsigned long, float, float, float, float) override {}
    void ZoomE() override {}
};

// Stands in for the editor around the sketch. It owns both null views and hands out plain pointers
// to them, so these are valid as long as the host lives.
class Host : public ISketchEditHost {
public:
    NullGraph graph;
    NullWorld world;
    QString last;
    UI::IGraphCtrl* GetSchematic() override { return &graph; }
    UI::IWorldGraphCtrl* GetTrueScaleView() override { return &world; }
    QString GetPathName() const override { return {}; }
    void ClearResult() override {}
    // Replaces the text instead of appending to it, so the result does not grow from one iteration
    // to the next and slow the later ones.
    void AppendResult(const QString& text) override { last = text; }
    void ShowWaitCursor(bool) override {}
    // Runs the job at once on the calling thread and passes its result on, so the job's whole cost
    // falls inside the timed call.
    bool RunLongJob(const QString&, const QString&, const std::function<bool()>& job) override { return job(); }
};

// A polygon of `count` vertices on a circle, every edge bulging outwards a little.
std::vector<std::shared_ptr<CPLineSketchNode>> arcPolygon(int count)
{
    std::vector<std::shared_ptr<CPLineSketchNode>> nodes;
    const double radius = 5000;
    for (int i = 0; i < count; ++i) {
        // Vertices are spread evenly over the full turn, starting at angle 0. With count 0 the
        // loop does not run, so there is no division by zero and the result is empty.
        const double a = 2 * std::numbers::pi * i / count;
        const double x = radius * std::cos(a);
        const double y = radius * std::sin(a);
        // Screen positions lie on a circle of 300 around (400, 400), so they stay between 100 and
        // 700 and fit an unsigned value. Adding 0.5 makes the truncating cast round to the nearest
        // pixel.
        const auto sx = static_cast<unsigned>(400 + 300 * std::cos(a) + 0.5);
        // Screen y grows downwards while the true y grows upwards, hence the minus. With 4
        // vertices, vertex 1 has the true position (0, 5000) and the screen position (400, 100).
        const auto sy = static_cast<unsigned>(400 - 300 * std::sin(a) + 0.5);
        nodes.push_back(std::make_shared<CPLineSketchNode>(
            CEntityPoint::Coord{sx, misc::vlLenObj(x)}, CEntityPoint::Coord{sy, misc::vlLenObj(y)},
            CSketchRadAngleAndRadii(0.1, misc::vlLenObj(radius))));
    }
    return nodes;
}

void BM_OutlineRedraw(benchmark::State& state)
{
    CSketchPLineDomain sketch(arcPolygon(static_cast<int>(state.range(0))));
    Host host;
    // Set before the loop, so that the redraws have the null views to draw on.
    sketch.SetEditHost(&host);
    for (auto _ : state)
        sketch.Redraw();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OutlineRedraw)->Arg(100)->Arg(1000)->Complexity();

void BM_OutlineCalculate(benchmark::State& state)
{
    CSketchPLineDomain sketch(arcPolygon(static_cast<int>(state.range(0))));
    Host host;
    sketch.SetEditHost(&host);
    for (auto _ : state) {
        sketch.Calculate();
        // Reads the text the host kept from the calculation, so that producing it counts as used.
        benchmark::DoNotOptimize(host.last.data());
    }
    // The size for the fitted complexity is the number of vertices, which is also the number of
    // edges of the closed polygon.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OutlineCalculate)->Arg(100)->Arg(1000)->Complexity();

} // namespace

BENCHMARK_MAIN();
