// Drawings of many objects: loading and saving the .pld bytes, and the hit search under
// the pointer, which runs over every object.
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDoc.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/archive/StoredBytes.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Shared by the three benchmarks through fill(), so their times refer to drawings of the same
// size.
constexpr int kObjects = 10000;

void fill(CGraphDoc& doc)
{
    for (int i = 0; i < kObjects; ++i) {
        // Scatters the objects over 1000 by 800: object 10 lies at (370, 530). The positions
        // repeat after 4000 objects, so some lie exactly on top of others.
        const int x = (i * 37) % 1000, y = (i * 53) % 800;
        if (i % 2)
            doc.AddObject(std::make_unique<CLineObj>(QPoint(x, y), QPoint(x + 40, y + 15)));
        else
            doc.AddObject(std::make_unique<CRectObj>(QPoint(x, y), QPoint(x + 30, y + 20)));
    }
}

QByteArray save(CGraphDoc& doc)
{
    return platform::storedBytes(doc);
}

void BM_SaveDrawing(benchmark::State& state)
{
    CGraphDoc doc;
    fill(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(save(doc));
}
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);

void BM_LoadDrawing(benchmark::State& state)
{
    CGraphDoc source;
    fill(source);
    const QByteArray bytes = save(source);
    for (auto _ : state) {
        // A new document for each iteration, so that loading does not add to objects already
        // there; making and destroying it is timed as well.
        CGraphDoc doc;
        platform::CMemFile file(bytes);
        platform::CArchive ar(&file, platform::CArchive::load);
        doc.Serialize(ar);
        benchmark::DoNotOptimize(doc.store().m_unselected.GetSize());
    }
}
BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond);

void BM_ObjectAt(benchmark::State& state)
{
    CGraphDoc doc;
    fill(doc);
    int i = 0;
    for (auto _ : state) {
        // The objects end before 1040 across and 820 down, so this point hits none of them and the
        // search cannot stop early at a match.
        benchmark::DoNotOptimize(doc.ObjectAt(QPoint(2000 + i % 7, 2000)));
        ++i;
    }
}
BENCHMARK(BM_ObjectAt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
