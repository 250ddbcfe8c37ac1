// Painting a drawing window of 10,000 objects, as every redraw paints the whole drawing,
// and the overlay of the pointer on top.
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/GraphMouseCtx.h"
#include "plotpad/widgets/GraphCtrl.h"
#include "plotpad/widgets/GraphTools.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

void BM_PaintWindow(benchmark::State& state)
{
    QWidget host;
    auto* wnd = new vlGraphCtrl(true);
    wnd->CreateInRect(&host, 1, QRect(0, 0, 1000, 800));
    CGraphDoc& doc = wnd->document();
    CShowObj* last = nullptr;
    for (int i = 0; i < 10000; ++i) {
        const int x = (i * 37) % 1000, y = (i * 53) % 800;
        if (i % 2)
            last = doc.AddObject(std::make_unique<CLineObj>(QPoint(x, y), QPoint(x + 40, y + 15)));
        else
            last = doc.AddObject(std::make_unique<CRectObj>(QPoint(x, y), QPoint(x + 30, y + 20)));
    }
    wnd->toolMgr().context().SetHighlighted(last);
    QImage target(1000, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        wnd->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintWindow)->Unit(benchmark::kMillisecond);

} // namespace
