// Reading and saving price files of 100,000 lines: one sort, not an insertion per line.
#include "ledgerbook/model/prices/PriceFile.h"
#include "platform/codepage/AnsiCodePage.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Price lines in a scattered name order, a tenth of them repeating an earlier name.
QByteArray priceFileBytes(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i) {
        const int item = (i % 10 == 9) ? (i * 7919) % (i + 1) : i;
        text += u"钢板 δ%1 Q235,%2\r\n"_s.arg((item * 104729) % lines).arg(4000 + i % 1000);
    }
    return platform::toAnsi(text);
}

void BM_ReadPriceFile(benchmark::State& state)
{
    // The bytes are made before the loop, so the timing covers parsing and assigning, not building
    // the text.
    const QByteArray bytes = priceFileBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        prices::CInfoPriceTable table;
        table.Assign(prices::CPriceFile::Parse(bytes));
        benchmark::DoNotOptimize(table.Entries().data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadPriceFile)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_SavePriceFile(benchmark::State& state)
{
    prices::CInfoPriceTable table;
    // The table is filled once; the loop times the writing alone, to the same path each time, so
    // later iterations meet a file that is already there.
    table.Assign(prices::CPriceFile::Parse(priceFileBytes(static_cast<int>(state.range(0)))));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.csv"_s);
    for (auto _ : state) {
        QString error;
        if (!prices::CPriceFile::Write(path, table, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SavePriceFile)->Arg(10000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
