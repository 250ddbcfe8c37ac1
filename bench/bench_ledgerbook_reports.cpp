// The six report tables over a project of 100,000 (or 1,000,000) result rows: components of
// 100 rows in 10 folders, rows of 40 specifications, 4 grades and 4 counts.
#include "ironcat/model/CacheSpec.h"
#include "ironcat/library/MatGrade.h"
#include "ledgerbook/model/body/ProjectBody.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/StlStructEle.h"
#include "ledgerbook/reports/CalcSheets.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportTblOpt.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Fills the model with 10 folders of rows / 1000 components, 100 rows each: 100,000 rows make 100
// components a folder. A count that is not a multiple of 1000 is rounded down, and below 1000 no
// component is made. The model is emptied first because the benchmark library may call a benchmark
// function several times, and the rows would otherwise add up.
void buildProject(std::int64_t rows = 100000)
{
    ELEMENT::CProjectBody::EmptyModel();
    CRootFolder* root = ELEMENT::CTreeHolder::Singleton().GetRoot();
    std::vector<const flyweight::CCacheSpec*> specs;
    for (int s = 0; s < 40; ++s)
        specs.push_back(flyweight::CCacheSpecMng::GetObj().Find(
            s % 2 ? u"角钢"_s : u"钢板"_s, QString::number(s),
            {{{7.85, u"kg/m"_s}, {0.2, u"m2/m"_s}, {0, QString()}, {0, QString()}, {0, QString()}}}));
    const mat_grade::F_MatGrade* grades[] = {mat_grade::F_MatGrade::Find(u"Q235"_s), mat_grade::F_MatGrade::Find(u"Q345"_s),
                                             mat_grade::F_MatGrade::Find(u"Q390"_s), mat_grade::F_MatGrade::Find(u"空"_s)};
    int n = 0;
    for (int f = 0; f < 10; ++f) {
        auto* folder = new CElementFolder();
        folder->SetName(QString::number(f));
        folder->SetCoef(2);
        root->InsertChild(folder, -1);
        for (std::int64_t c = 0; c < rows / 1000; ++c) {
            auto* component = new CStlStructEle2(QString::number(c));
            component->SetCategory(QString::number(c % 7));
            folder->InsertChild(component, -1);
            for (int r = 0; r < 100; ++r, ++n) {
                auto* row = new CSSResult60();
                VL_RESULT::CCalcPart& part = row->GetItem().Part();
                // n counts through the whole project. As 4 divides 40, a specification meets the
                // same grade and the same count each time it comes round: n = 45 gives
                // specification 5, grade index 1 and count 2, just as n = 5 does.
                part.ResetSpec(specs[static_cast<std::size_t>(n % 40)]);
                part.SetGrade(grades[n % 4]);
                part.SetCount(VL_RESULT::CFormulateFcty::Singleton().Create(QString::number(1 + n % 4)));
                // The 97 different lengths share no factor with the 40 specifications, so rows of
                // one specification differ in quantity. For n = 45 the formula is 45*1.5+2.
                part.Quantities().At(0)->SetFormula(QString::number(n % 97) + u"*1.5+2"_s);
                // Comes after the specification, grade, count and formula are set, so that the
                // computing sees all of them.
                part.ComputeAll();
                component->InsertChild(row, -1);
            }
        }
    }
}

// Each table rebuilt and then written page by page, as the printer and the spreadsheet
// output ask for it.
void printPages(IStatObj& table)
{
    // The count is read once, so the table must not change while its pages are fetched.
    const int rows = table.GetRowCount();
    // The last page may ask beyond the end: 100 rows are fetched as 0 to 40, 40 to 80 and 80 to
    // 120.
    for (int first = 0; first < rows; first += 40) {
        std::vector<QString> cells, totals;
        table.GetRows(first, first + 40, &cells, &totals);
        benchmark::DoNotOptimize(cells.data());
    }
}

void AllSixTables(benchmark::State& state)
{
    buildProject(state.range(0));
    CReportTblOpt::Singleton().SetStatType({1, 1});
    CReportTblOpt::Singleton().SetSelectAll(true);
    for (auto _ : state) {
        // Without this, tables built in an earlier iteration could be reused, and the loop would
        // time little more than the paging.
        CReportCatalogue::Singleton().SetAllStale(true);
        for (IStatObj* table : CReportCatalogue::Singleton().GetTables())
            printPages(*table);
    }
    // An item is a row of the project, not of a report, so the rate is for taking one project row
    // through all the tables.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AllSixTables)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One table at a time (catalogue order), to see which pass costs what.
void OneTable(benchmark::State& state)
{
    buildProject();
    CReportTblOpt::Singleton().SetStatType({1, 1});
    CReportTblOpt::Singleton().SetSelectAll(true);
    // The argument is the index in the catalogue. The range registered below must stay within the
    // number of tables, as the access is not checked.
    IStatObj* table = CReportCatalogue::Singleton().GetTables()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        CReportCatalogue::Singleton().SetAllStale(true);
        printPages(*table);
    }
    // Must agree with the default row count of buildProject, which is used above.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(OneTable)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
