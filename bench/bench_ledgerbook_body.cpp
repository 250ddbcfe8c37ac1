// Writing and reading the project body of 100,000 or 1,000,000 rows (100 to a component, in
// ten folders), with rows
// that carry a calculation item's stored data and with rows of one number (the cost of the
// tree's records alone).
#include "ironcat/model/CacheSpec.h"
#include "ledgerbook/model/CalcPart.h"
#include "ledgerbook/model/body/ProjectBody.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/ElementResult.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/StlStructEle.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <benchmark/benchmark.h>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

class ItemRow : public CElementResult {
    PLATFORM_DECLARE_SERIAL(ItemRow)
public:
    // Stores only the item data and does not call the base class. Store and Load must stay mirror
    // images, or the records that follow would be read from the wrong place.
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsStoring())
            data.Store(ar);
        else
            data.Load(ar);
    }
    VL_RESULT::CSSResultData data;
};
PLATFORM_IMPLEMENT_SERIAL(ItemRow, CElementResult, platform::VERSIONABLE_SCHEMA | 0)

// A row of one number: what the tree and its records cost without an item's content.
class BareRow : public CElementResult {
    PLATFORM_DECLARE_SERIAL(BareRow)
public:
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << mass;
        else
            ar >> mass;
    }
    double mass = 1.0;
};
PLATFORM_IMPLEMENT_SERIAL(BareRow, CElementResult, platform::VERSIONABLE_SCHEMA | 0)

template<class Row>
void buildProject(std::int64_t rows)
{
    // Both row classes are registered whichever one is being built. This runs on every call, so
    // EmptyModelOnly repeats it in each iteration.
    ELEMENT::CNodeClassRegistry::Singleton().Add(&ItemRow::class_record());
    ELEMENT::CNodeClassRegistry::Singleton().Add(&BareRow::class_record());
    // The tree is a single one for the whole process. Without emptying it, the rows of an earlier
    // benchmark would stay under the root and be counted in with the new ones.
    ELEMENT::CProjectBody::EmptyModel();
    const flyweight::CCacheSpec* spec = flyweight::CCacheSpecMng::GetObj().Find(
        u"角钢"_s, u"L50×5"_s, {{{7.85, u"kg/m"_s}, {0.2, u"m2/m"_s}, {0, QString()}, {0, QString()}, {0, QString()}}});
    CRootFolder* root = ELEMENT::CTreeHolder::Singleton().GetRoot();
    for (int f = 0; f < 10; ++f) {
        auto* folder = new CElementFolder;
        root->InsertChild(folder, -1);
        // Ten folders of rows / 1000 components with 100 rows each give back `rows`: 100,000 makes
        // 100 components per folder. The argument must be a multiple of 1000, since 1500 would
        // build only 1000 rows.
        for (std::int64_t c = 0; c < rows / 1000; ++c) {
            auto* component = new CStlStructEle2(QString::number(c));
            folder->InsertChild(component, -1);
            for (int r = 0; r < 100; ++r) {
                auto* row = new Row;
                // This has to be decided at compile time, because BareRow has no data member and
                // the branch would not compile for it. Row 5 gets the count 2 and the formula
                // 5*1.5.
                if constexpr (std::is_same_v<Row, ItemRow>) {
                    row->data.Part().ResetSpec(spec);
                    row->data.Part().SetCount(VL_RESULT::CFormulateFcty::Singleton().Create(QString::number(1 + r % 4)));
                    row->data.Part().Quantities().At(0)->SetFormula(QString::number(r) + u"*1.5"_s);
                }
                component->InsertChild(row, -1);
            }
        }
    }
}

// Works on the process-wide tree, so buildProject must have run first. The archive is closed
// before the bytes are taken, so that GetData sees a finished body.
QByteArray saveBody()
{
    platform::CMemFile file;
    platform::CArchive ar(&file, platform::CArchive::store);
    ELEMENT::CProjectBody::Serialize(ar);
    ar.Close();
    return file.GetData();
}

// The tree is built once, untimed, and saving leaves it in place for the next iteration. Each
// iteration also pays for a new memory file.
template<class Row>
void SaveBody(benchmark::State& state)
{
    buildProject<Row>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(saveBody().size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SaveBody<ItemRow>)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveBody<BareRow>)->Arg(100000)->Unit(benchmark::kMillisecond);

// The first iteration replaces the tree that buildProject made, later ones the tree of the load
// before. Both hold the same number of rows, so the emptying weighs equally each time.
template<class Row>
void LoadBody(benchmark::State& state)
{
    buildProject<Row>(state.range(0));
    const QByteArray bytes = saveBody();
    for (auto _ : state) {
        // Emptying the previous model is timed with the next load, as opening a file does.
        platform::CMemFile file(bytes);
        // The load mode makes the same Serialize call read instead of write. The archive uses the
        // file, so it is declared after it and destroyed first.
        platform::CArchive ar(&file, platform::CArchive::load);
        ELEMENT::CProjectBody::Serialize(ar);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadBody<ItemRow>)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Set against the ItemRow run of the same size, this shows how much of a load goes into the items'
// content.
BENCHMARK(LoadBody<BareRow>)->Arg(100000)->Unit(benchmark::kMillisecond);

// Emptying uses up the model, so it is rebuilt for every iteration with the clock stopped. From
// the second iteration on, the EmptyModel call inside buildProject finds a model that is already
// empty.
void EmptyModelOnly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        buildProject<ItemRow>(state.range(0));
        state.ResumeTiming();
        ELEMENT::CProjectBody::EmptyModel();
    }
}
BENCHMARK(EmptyModelOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
