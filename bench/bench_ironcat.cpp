// Selecting a type in the library editor fills its specification list; it must stay
// linear in the number of specifications.
#include "corestone/UI/list/ListCtrlEx2.h"
#include "ironcat/dialogs/DlgIroncat.h"
#include "ironcat/library/MatLib.h"
#include "ironcat/types/CoefMaterial.h"
#include "ironcat/types/PricedCoefMaterial.h"
#include "ironcat/types/UnknownMaterial.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<CUnknownMaterial> materialOf(const QString& name, int specs)
{
    auto type = std::make_unique<CUnknownMaterial>(name, QStringLiteral("70"));
    auto* priced = dynamic_cast<CPricedCoefMaterial*>(type->Impl());
    // The unit positions 0 and 1 follow the order of the two Add calls, mass first and area
    // second, so the calls must stay in step.
    priced->Material().UnitDefCoef().Defaults().Add(ICoefStorage::mass, 0.0);
    priced->Material().UnitDefCoef().SetUnit(0, QStringLiteral("kg/m"));
    priced->Material().UnitDefCoef().Defaults().Add(ICoefStorage::area, 0.0);
    priced->Material().UnitDefCoef().SetUnit(1, QStringLiteral("m2/m"));
    // Names and numbers are distinct within a type: index 3 gives S3, 10003, 1.5 and 0.03.
    for (int i = 0; i < specs; ++i) {
        priced->Material().PutSpec(
            std::make_unique<CMatSpec>(QStringLiteral("S%1").arg(i), QString::number(10000 + i), 0.5 * i, 0.01 * i));
    }
    return type;
}

} // namespace

static void BM_SelectTypeFillsSpecList(benchmark::State& state)
{
    // The editor is given pointers to the library and the saver, so both are declared before it
    // and destroyed after it.
    CStlMatTypeLib library;
    library.Append(materialOf(QStringLiteral("小"), 1));
    library.Append(materialOf(QStringLiteral("大"), static_cast<int>(state.range(0))));
    IMatLibSaver saver;
    CDlgIroncat editor(&library, &saver);
    for (auto _ : state) {
        editor.typeList()->SetCurSel(1);
        benchmark::DoNotOptimize(editor.specList()->GetItemCount());
        // Going back to the type with one specification is not timed. It makes the next
        // SetCurSel(1) a real change of selection.
        state.PauseTiming();
        editor.typeList()->SetCurSel(0);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
// Runs 100, 1000 and 10,000 specifications and reports the curve that fits best; a result other
// than linear does not fail the run.
BENCHMARK(BM_SelectTypeFillsSpecList)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();
