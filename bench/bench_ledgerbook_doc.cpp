// The document interface as the program drives it: selecting nodes by id, and building a
// project row by row (ten folders, a component per thousand rows, each row added and given
// a count).
#include "corestone/services/TreeNode.h"
#include "ledgerbook/model/CalcPart.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<CLedgerbookImpl> newDocument()
{
    std::unique_ptr<CLedgerbookImpl> doc = CLedgerbookImpl::CreateObj(u"CLedgerbookFormatVer2"_s);
    doc->DeleteContents();
    doc->OnNewProject();
    return doc;
}

// Ten folders below the root, components in them; component ids, in the order made.
std::vector<std::uint32_t> buildRows(CLedgerbookImpl& doc, int rows, int rowsPerComponent)
{
    std::vector<std::uint32_t> components;
    const std::uint32_t root = doc.GetCurID();
    std::vector<std::uint32_t> folders;
    for (int f = 0; f < 10; ++f) {
        doc.SetCurCps(root);
        folders.push_back(doc.NewFolder().id);
    }
    const int col = VL_RESULT::CSSResultData::colCount;
    const int perFolder = std::max(rows / 10, 1);
    for (int made = 0; made < rows; made += rowsPerComponent) {
        doc.SetCurCps(folders[static_cast<std::size_t>(std::min(made / perFolder, 9))]);
        const misc::TreeNode component = doc.NewElement(QString::number(made));
        components.push_back(component.id);
        doc.SetCurCps(component.id);
        for (int r = 0; r < rowsPerComponent && made + r < rows; ++r) {
            const int row = doc.InsResultToCurElement(-1);
            doc.SetResultVal(row, 0, col, QString::number(1 + r % 4));
        }
    }
    return components;
}

void BuildRowsThroughDocument(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<CLedgerbookImpl> doc = newDocument();
        benchmark::DoNotOptimize(buildRows(*doc, rows, 1000).size());
        state.PauseTiming();
        doc->DeleteContents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetComplexityN(rows);
}
BENCHMARK(BuildRowsThroughDocument)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Selecting components one after another, in projects of growing size.
void SetCurCpsById(benchmark::State& state)
{
    std::unique_ptr<CLedgerbookImpl> doc = newDocument();
    const std::vector<std::uint32_t> components = buildRows(*doc, static_cast<int>(state.range(0)), 100);
    std::size_t i = 0;
    for (auto _ : state) {
        doc->SetCurCps(components[i]);
        if (++i == components.size())
            i = 0;
    }
    benchmark::DoNotOptimize(doc->GetCurID());
    doc->DeleteContents();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SetCurCpsById)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
