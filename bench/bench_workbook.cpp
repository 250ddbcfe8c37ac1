// A report table of 100,000 rows by 8 columns exported through CSpreadSheet, and read back.
#include "corestone/services/SpreadSheet.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

const QStringList& heads()
{
    static const QStringList names{QStringLiteral("构件名称"), QStringLiteral("规格"), QStringLiteral("材质"), QStringLiteral("数量"),
        QStringLiteral("长度(mm)"), QStringLiteral("单重(kg)"), QStringLiteral("总重(kg)"), QStringLiteral("备注")};
    return names;
}

// Rows as an estimator's export holds them: repeated names and grades, varied numbers.
QList<QStringList> reportRows()
{
    QList<QStringList> rows;
    rows.reserve(kRows);
    // Every value follows from i alone, so each run exports the same table. Row 7, for example,
    // holds GL-7, H300×200×8×13, Q355B, quantity 8, length 6007, weights 3.50 and 89.250, and an
    // empty remark, as only every tenth row has one.
    for (int i = 0; i < kRows; ++i) {
        rows << QStringList{QStringLiteral("钢梁 GL-%1").arg(i % 500), QStringLiteral("H%1×200×8×13").arg(300 + (i % 7) * 50),
            (i % 3) ? QStringLiteral("Q355B") : QStringLiteral("Q235B"), QString::number(1 + i % 12), QString::number(6000 + i % 997),
            QString::number(0.5 * (i % 4001), 'f', 2), QString::number(12.75 * i, 'f', 3), (i % 10) ? QString() : QStringLiteral("二层 %1 轴").arg(i % 40)};
    }
    return rows;
}

// Into a new file each time: an existing sheet would be read and appended to.
bool exportRows(const QString& path, const QList<QStringList>& rows)
{
    QFile::remove(path);
    misc::CSpreadSheet sheet(path, QStringLiteral("Sheet1"), false);
    sheet.BeginTransaction();
    // Any refused row or header ends the export before Commit, and the caller gets false.
    if (!sheet.AddHeaders(heads(), true))
        return false;
    for (const QStringList& row : rows) {
        if (!sheet.AddRow(row, 0, false))
            return false;
    }
    return sheet.Commit();
}

// Counts the rows until ReadRow gives false. The heading row is counted as well, so callers
// compare with kRows + 1.
long readRows(const QString& path)
{
    misc::CSpreadSheet sheet(path, QStringLiteral("Sheet1"), false);
    QStringList values;
    long read = 0;
    while (sheet.ReadRow(values))
        ++read;
    return read;
}

void BM_WorkbookWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    // The rows are built before the loop, which leaves only the export in the measured time.
    const QList<QStringList> rows = reportRows();
    for (auto _ : state) {
        if (!exportRows(dir.filePath(QStringLiteral("report.xlsx")), rows))
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WorkbookWrite)->Unit(benchmark::kMillisecond);

void BM_WorkbookRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    // The workbook is written once, outside the timed loop; a failure here ends the benchmark, as
    // there would be nothing to read.
    if (!exportRows(path, reportRows())) {
        state.SkipWithError("export failed");
        return;
    }
    for (auto _ : state) {
        // 100,000 data rows and the heading make 100,001; any other count means that the file was
        // not read back whole.
        if (readRows(path) != kRows + 1)
            state.SkipWithError("wrong number of rows read");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WorkbookRead)->Unit(benchmark::kMillisecond);

// The figure that matters to the user: an export and opening it again.
void BM_WorkbookWriteAndRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    const QList<QStringList> rows = reportRows();
    for (auto _ : state) {
        // The file is read only when the export succeeded, because || stops at the first true
        // operand.
        if (!exportRows(path, rows) || readRows(path) != kRows + 1)
            state.SkipWithError("export or read failed");
    }
    // A row written and read again counts as one item, and the heading row is left out.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WorkbookWriteAndRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
