// Recomputing calculation items: every quantity of 100,000 [mass, area] items.
#include "ironcat/model/CacheSpec.h"
#include "ironcat/model/StatType.h"
#include "ledgerbook/model/CalcPart.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// All items share one specification and the count formula 2, while the formula of quantity 0
// repeats every 97 items. Item 100 gets 3*1.5+2, which is 6.5.
std::vector<VL_RESULT::CSSResultData> makeItems(std::size_t n)
{
    const flyweight::CCacheSpec* spec = flyweight::CCacheSpecMng::GetObj().Find(
        u"角钢"_s, u"L50×5"_s, {{{7.85, u"kg/m"_s}, {0.2, u"m2/m"_s}, {0, QString()}, {0, QString()}, {0, QString()}}});
    std::vector<VL_RESULT::CSSResultData> items(n);
    for (std::size_t i = 0; i < n; ++i) {
        VL_RESULT::CCalcPart& part = items[i].Part();
        part.ResetSpec(spec);
        part.Quantities().At(0)->SetFormula(QString::number(i % 97) + u"*1.5+2"_s);
        part.SetCount(VL_RESULT::CFormulateFcty::Singleton().Create(u"2"_s));
    }
    return items;
}

// The items are built once, outside the timing, and their formulas do not change between
// iterations, so each pass repeats the same computation. The rate counts items, not single
// quantities.
void RecomputeItems(benchmark::State& state)
{
    std::vector<VL_RESULT::CSSResultData> items = makeItems(100000);
    for (auto _ : state) {
        for (VL_RESULT::CSSResultData& item : items)
            item.Part().ComputeAll();
        benchmark::DoNotOptimize(items.back().ValueOfKind(CStatType(0)));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}
BENCHMARK(RecomputeItems)->Unit(benchmark::kMillisecond);

// Typing a new count into every item: the formula is parsed and evaluated, then the
// quantities recomputed.
void TypeCountIntoItems(benchmark::State& state)
{
    std::vector<VL_RESULT::CSSResultData> items = makeItems(100000);
    // Kept outside the loop so that consecutive iterations never type the same text: the first
    // enters 2*2, the eighth 9*2, the ninth 1*2. Each SetCell therefore brings a count that
    // differs from the one before.
    int round = 0;
    for (auto _ : state) {
        const QString count = QString::number(++round % 9 + 1) + u"*2"_s;
        for (VL_RESULT::CSSResultData& item : items)
            item.SetCell(0, VL_RESULT::CSSResultData::colCount, count);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}
BENCHMARK(TypeCountIntoItems)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
