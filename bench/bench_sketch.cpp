// Painting and hit testing of the sketch control grow linearly with its objects.
#include "corestone/graph/sketch/gdiGraphCtrl.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <numbers>

using UI::gdiGraphCtrl;

namespace {

// Lines, arcs, dimension texts and chains spread over an 800 x 600 area.
void fill(gdiGraphCtrl& ctrl, int count)
{
    for (int i = 0; i < count; ++i) {
        const unsigned long id = static_cast<unsigned long>(i + 1);
        const int x = (i * 37) % 760, y = (i * 53) % 560;
        switch (i % 4) {
        case 0: ctrl.ShowLine(id, QPoint(x, y), QPoint(x + 30, y + 20)); break;
        case 1: ctrl.ShowArc(id, QPoint(x, y), QPoint(x + 30, y), -std::numbers::pi / 2); break;
        case 2: ctrl.ShowDimText(id, QPoint(x + 10, y + 10), QStringLiteral("R%1").arg(i)); break;
        default:
            ctrl.ShowHorDimLine(id, y, {unsigned(x), unsigned(x + 15), unsigned(x + 35)}, {QStringLiteral("15"), QStringLiteral("20")});
            break;
        }
    }
}

// A control over an 800 x 600 parent holding `count` objects, painted once so texts are laid out.
struct Scene {
    QWidget parent;
    gdiGraphCtrl ctrl;
    QImage image{800, 600, QImage::Format_RGB32};
    explicit Scene(int count)
    {
        parent.resize(800, 600);
        ctrl.CreateCtrl(&parent, 1);
        fill(ctrl, count);
        QPainter painter(&image);
        ctrl.DrawGraph(&painter);
    }
};

} // namespace

static void BM_SketchPaint(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QPainter painter(&scene.image);
        scene.ctrl.DrawGraph(&painter);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SketchPaint)->RangeMultiplier(5)->Range(200, 5000)->Complexity();

static void BM_SketchHitTest(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    // A point nothing covers makes every object answer both tests.
    const QPoint away(2000, 2000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.ctrl.ObjectAt(away));
        benchmark::DoNotOptimize(scene.ctrl.HotPointAt(away));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SketchHitTest)->RangeMultiplier(5)->Range(200, 5000)->Complexity();
