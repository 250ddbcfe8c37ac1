// Selecting a component of 100,000 calculation items: the component's texts as the engine
// gives the main window's controllers them (two rows an item, its mass and its area), the real
// result view filled with them and painted. The memory the view keeps
// afterwards is reported as the counter "added_MB" (resident size from /proc/self/statm,
// freed heap handed back before each reading).
#include "ironcat/model/CacheSpec.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/tree/StlStructEle.h"
#include "merovast/views/MerovastView.h"
#include "merovast/views/StlStructGridCtrl.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

double residentMB()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A component of items as an estimator enters them: a name, a section with its specification,
// a grade, a length formula and a count, some with a note. Nodes belong to the node registry,
// which outlives the benchmark.
CStlStructEle2* makeComponent(int items)
{
    const flyweight::CCacheSpec* spec = flyweight::CCacheSpecMng::GetObj().Find(
        u"H"_s, u"HW300×300×10×15"_s, {{{94.5, u"kg/m"_s}, {1.76, u"m2/m"_s}, {0, QString()}, {0, QString()}, {0, QString()}}});
    auto* component = new CStlStructEle2(u"钢柱"_s);
    for (int i = 0; i < items; ++i) {
        auto* row = new CSSResult60;
        VL_RESULT::CSSResultData& item = row->GetItem();
        item.SetCell(0, VL_RESULT::CSSResultData::colName, u"GZ-"_s + QString::number(i % 500 + 1));
        item.Part().ResetSpec(spec);
        item.Part().Quantities().At(0)->SetFormula(QString::number(3 + i % 9) + u"*1000+250"_s);
        item.Part().SetCount(VL_RESULT::CFormulateFcty::Singleton().Create(QString::number(1 + i % 4)));
        item.Part().ComputeAll();
        if (i % 7 == 0)
            item.SetCell(0, VL_RESULT::CSSResultData::colMemo, u"二层"_s);
        component->InsertChild(row, -1);
    }
    return component;
}

// Settings and program folder of the benchmark's own.
struct Home {
    Home()
    {
        qputenv("XDG_CONFIG_HOME", QDir(folder.path()).filePath(u"config"_s).toLocal8Bit());
        qputenv("MEROVAST_PROGRAM_DIR", folder.path().toLocal8Bit());
    }
    QTemporaryDir folder;
};

// The main window's right-hand pane at a usual size, showing its grid.
struct Screen {
    Screen()
    {
        window.resize(1200, 900);
        view = new CMerovastView(&window);
        view->setGeometry(300, 0, 900, 900);
        window.show();
        view->ShowResultCtrl(true);
        QApplication::processEvents();
    }
    QWidget window;
    CMerovastView* view;
};

// Processor milliseconds of this thread spent in each step of the last click (the machine the
// benchmarks run on may be busy, which stretches the elapsed time).
struct Steps {
    double texts = 0, fill = 0, paint = 0;
};

double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void clickComponent(CCurNodeProxy& proxy, CMerovastView& view, Steps& steps)
{
    auto ms = [](double from) { return threadMs() - from; };
    double start = threadMs();
    {
        platform::CTextTable texts;
        proxy.GetAllResult(texts);
        steps.texts = ms(start);
        start = threadMs();
        view.FillText(texts);
    }
    steps.fill = ms(start);
    start = threadMs();
    view.GetShownGrid()->viewport()->repaint();
    // What the fill left queued (repaints, the scroll range) runs before the user sees it.
    QApplication::processEvents();
    steps.paint = ms(start);
}

// One click an iteration, after prepare() (not timed): the steps of the last click and the
// most memory one added, as counters.
template <typename Prepare>
void measureClicks(benchmark::State& state, CCurNodeProxy& proxy, CMerovastView& view, Prepare prepare)
{
    double added = 0;
    Steps steps;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        const double before = residentMB();
        state.ResumeTiming();

        clickComponent(proxy, view, steps);

        state.PauseTiming();
        added = std::max(added, residentMB() - before);
        state.ResumeTiming();
    }
    state.counters["added_MB"] = added;
    state.counters["texts_ms"] = steps.texts;
    state.counters["fill_ms"] = steps.fill;
    state.counters["paint_ms"] = steps.paint;
}

void BM_SelectComponent(benchmark::State& state)
{
    const Home home;

    const int items = static_cast<int>(state.range(0));
    CStlStructEle2* component = makeComponent(items);
    CCurNodeProxy& proxy = CNodeCmdMng::Singleton().GetCurNodeProxy();
    proxy.SetCurCps(component);
    Screen screen;
    const QStringList none;

    measureClicks(state, proxy, *screen.view, [&] { screen.view->FillText(none); });
    platform::CTextTable texts;
    proxy.GetAllResult(texts);
    if (screen.view->GetShownGrid()->GetRowCount() != texts.size() / CStlStructGridCtrl::columnCount + 1)
        state.SkipWithError("the grid does not show every row");
    state.counters["rows"] = screen.view->GetShownGrid()->GetRowCount() - 1;
    screen.view->FillText(none);
    proxy.SetCurCps(static_cast<ELEMENT::CEaRCps*>(nullptr));
}
BENCHMARK(BM_SelectComponent)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same click when the grid shows another component of as many items: its rows are
// rewritten in place.
void BM_SwitchComponent(benchmark::State& state)
{
    const Home home;

    const int items = static_cast<int>(state.range(0));
    CStlStructEle2* shown = makeComponent(items);
    CStlStructEle2* clicked = makeComponent(items);
    CCurNodeProxy& proxy = CNodeCmdMng::Singleton().GetCurNodeProxy();
    Screen screen;

    measureClicks(state, proxy, *screen.view, [&] {
        proxy.SetCurCps(shown);
        Steps unused;
        clickComponent(proxy, *screen.view, unused);
        proxy.SetCurCps(clicked);
    });
    screen.view->FillText(QStringList());
    proxy.SetCurCps(static_cast<ELEMENT::CEaRCps*>(nullptr));
}
BENCHMARK(BM_SwitchComponent)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
