// Workbook output of a large report table, and loading and saving a large favourites store.
#include "corestone/report/ReportTblCols.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "include/IPrintTblContent.h"
#include "merovast/favorites/store/EleFavStore.h"
#include "merovast/reportout/model/WorkbookOutput.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A table of `rows` rows of six cells, texts as the report tables make them.
class LargeTable : public report::IPrintTblContent {
public:
    explicit LargeTable(int rows) : m_rows(rows) {}
    void Reserved(int) override {}
    void SelectTbl(int) override {}
    QString GetTitle() override { return QStringLiteral("汇总表"); }
    // The number of headings must agree with GetColCount and with the cells GetRows adds per row.
    // The six equal shares of 1.0 / 6 add up to one.
    void GetCols(report::CReportTblCols* cols) override
    {
        for (const char* head : {"序号", "名称", "规格", "材质", "质量(kg)", "面积(m2)"})
            cols->m_cols.push_back({QString::fromUtf8(head), 1.0 / 6, 0});
    }
    int GetTotalRowCount() override { return 0; }
    // Appends the cells row by row, six strings to a row in the order of the headings, and leaves
    // the second vector untouched. The end is exclusive and cut off at m_rows: of 25,000 rows, a
    // request for 24,990 to 25,050 yields ten rows, or 60 strings.
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>*) override
    {
        for (int i = first; i < std::min(last, m_rows); ++i) {
            rows->push_back(QString::number(i + 1));
            rows->push_back(QStringLiteral("角钢"));
            rows->push_back(QStringLiteral("L50×5"));
            rows->push_back(QStringLiteral("Q235"));
            // Both figures grow with the row and keep two decimals, so the third row (i = 2) reads
            // 7.54 and 0.14.
            rows->push_back(QString::number(i * 3.77, 'f', 2));
            rows->push_back(QString::number(i * 0.07, 'f', 2));
        }
    }
    int GetRowCount() override { return m_rows; }
    int GetColCount() override { return 6; }

private:
    int m_rows;
};

// All iterations write to the same path in a temporary folder, which is removed when the function
// returns.
void BM_WorkbookOutput(benchmark::State& state)
{
    QTemporaryDir dir;
    LargeTable table(static_cast<int>(state.range(0)));
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    for (auto _ : state) {
        merovast::WorkbookOutputFailure failure;
        // The UTF-8 copy of the message is a temporary that lives until the call ends, which is
        // long enough because the benchmark library keeps its own copy.
        if (!merovast::WriteTableToWorkbook(table, path, &failure))
            state.SkipWithError(failure.detail.toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorkbookOutput)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// `count` favourites of 200 bytes, in folders of 100.
void fill(CEleFavStore& store, int count)
{
    const QByteArray block(200, '\x42');
    std::uint32_t folder = 0;
    for (int i = 0; i < count; ++i) {
        // Index 0 is a multiple of 100, so a folder exists before the first item is added and the
        // initial 0 is never used as a parent. Item 250 goes into the folder numbered 2, and
        // 10,000 items make 100 folders.
        if (i % 100 == 0)
            folder = store.Tree().NewFolder(1, QStringLiteral("构件夹%1").arg(i / 100), 1, 0);
        store.AddItem(folder, QStringLiteral("构件%1").arg(i), block);
    }
}

void BM_FavStoreSave(benchmark::State& state)
{
    QTemporaryDir dir;
    CEleFavStore store;
    fill(store, static_cast<int>(state.range(0)));
    const QString path = dir.filePath(QStringLiteral("elementfav.efv"));
    for (auto _ : state) {
        // Marks the store as changed before each save, so every iteration starts from the same
        // state whatever the last Save did to that mark.
        store.SetModified();
        if (!store.Save(path, 0))
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FavStoreSave)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FavStoreLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("elementfav.efv"));
    {
        // The store that writes the file is gone before timing starts, so the loop works from the
        // file alone.
        CEleFavStore store;
        fill(store, static_cast<int>(state.range(0)));
        store.Save(path, 0);
    }
    for (auto _ : state) {
        // A new store for each iteration keeps loads from adding up in one tree. Its construction
        // and destruction are part of the measured time.
        CEleFavStore store;
        if (store.Load(path) != CEleFavStore::LoadResult::loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store.Tree().GetNextId());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FavStoreLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
