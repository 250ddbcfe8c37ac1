// Number extraction from steel size texts, as the material library does for every row.
#include "corestone/services/SplitStr.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace {

// Built on the first call and kept for the whole run, so the benchmarks share one list and do not
// build strings while they are being timed.
const QStringList& sizeTexts()
{
    static const QStringList texts = {
        u"H400*200*8*13"_qs, u"L75*6"_qs, u"PL-12*300"_qs, u"φ20"_qs, u"□200*200*10"_qs,
        u"HN700*300*13*24"_qs, u"[20a"_qs, u"C160*60*20*2.5"_qs, u"φ89*4.5"_qs, u"-10*150"_qs,
    };
    return texts;
}

void BM_GetVal(benchmark::State& state, const QString& text)
{
    // DoNotOptimize keeps each result in use; without it the compiler could drop the call as
    // having no effect.
    for (auto _ : state)
        benchmark::DoNotOptimize(misc::CSplitStr::GetVal(text));
}

void BM_GetValTable(benchmark::State& state)
{
    const QStringList& texts = sizeTexts();
    for (auto _ : state) {
        for (const QString& text : texts)
            benchmark::DoNotOptimize(misc::CSplitStr::GetVal(text));
    }
    // One iteration goes through all ten texts, so the rate is given in texts and not in passes
    // over the table.
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void BM_GetValLongText(benchmark::State& state)
{
    QString text;
    // The ten samples repeat in order, each followed by a space: an argument of 10 takes each
    // once, 1000 takes the whole set a hundred times.
    for (int i = 0; i < state.range(0); ++i)
        text += sizeTexts()[i % sizeTexts().size()] + u' ';
    for (auto _ : state)
        benchmark::DoNotOptimize(misc::CSplitStr::GetVal(text));
    // size() counts UTF-16 units, hence the factor sizeof(QChar).
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}

} // namespace

BENCHMARK_CAPTURE(BM_GetVal, H_section, u"H400*200*8*13"_qs);
BENCHMARK_CAPTURE(BM_GetVal, angle, u"L75*6"_qs);
BENCHMARK_CAPTURE(BM_GetVal, plate, u"PL-12*300"_qs);
BENCHMARK_CAPTURE(BM_GetVal, round_bar, u"φ20"_qs);
BENCHMARK_CAPTURE(BM_GetVal, square_tube, u"□200*200*10"_qs);
BENCHMARK(BM_GetValTable);
BENCHMARK(BM_GetValLongText)->Arg(10)->Arg(1000);

BENCHMARK_MAIN();
