// Formulas per second of the take-off evaluator on formulas as estimators write them.
#include "corestone/services/MyExpress.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Every benchmark here shares this one evaluator. It is built and given its variables on the first
// call, and callers fetch it before their timed loop, so binding is not measured.
express::F_MyExpress& boundEvaluator()
{
    static express::F_MyExpress e;
    // The lambda runs only when this static is initialised, so later calls do not bind the
    // variables again.
    static const bool bound = [] {
        e.AddVarVal(QStringLiteral("L"), 6000);
        e.AddVarVal(QStringLiteral("B"), 250);
        e.AddVarVal(QStringLiteral("H"), 400);
        e.AddVarVal(QStringLiteral("t"), 12);
        e.AddVarVal(QStringLiteral("n"), 8);
        e.AddVarVal(QStringLiteral("rho"), 7.85);
        e.AddVarVal(QStringLiteral("A"), 35);
        e.AddVarVal(QStringLiteral("D1"), 22);
        return true;
    }();
    (void)bound;
    return e;
}

const std::vector<QString>& plainFormulas()
{
    static const std::vector<QString> formulas = {
        QStringLiteral("(2*L+4*B)*0.001*n"),
        QStringLiteral("L*B*t*rho/1000000"),
        QStringLiteral("(H-2*t)*t*L*rho*0.000001*n"),
        QStringLiteral("2*(B+H)*L*0.001"),
        QStringLiteral("L/1000*n+2"),
    };
    return formulas;
}

const std::vector<QString>& functionFormulas()
{
    static const std::vector<QString> formulas = {
        QStringLiteral("L/COS(A)*0.001*n"),
        QStringLiteral("ROUND(L/200)+1"),
        QStringLiteral("SQRT(B^2+H^2)*0.001*n"),
        QStringLiteral("3.14159*D1^2/4*L*rho*0.000001"),
        QStringLiteral("(L*TAN(A)+ 2*B) * t * rho / 1000000"),
    };
    return formulas;
}

// One iteration evaluates one formula, not the whole list, so items processed equals iterations.
// The list must not be empty, because formulas[i] is read before the index is checked. With five
// formulas the index runs 0 to 4 and then returns to 0.
void runFormulas(benchmark::State& state, const std::vector<QString>& formulas)
{
    express::F_MyExpress& e = boundEvaluator();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.Calculate(formulas[i]));
        if (++i == formulas.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CalculateArithmetic(benchmark::State& state)
{
    runFormulas(state, plainFormulas());
}

void BM_CalculateWithFunctions(benchmark::State& state)
{
    runFormulas(state, functionFormulas());
}

// One formula of two variables, as a calculation item evaluates it again and again.
const QString& twoVariableFormula()
{
    static const QString formula = QStringLiteral("(L+B)*2*0.001");
    return formula;
}

// Passes the formula as text on every iteration, as the counterpart of
// BM_EvaluateCompiledTwoVariables. The value is (6000+250)*2*0.001 = 12.5.
void BM_CalculateTwoVariables(benchmark::State& state)
{
    express::F_MyExpress& e = boundEvaluator();
    for (auto _ : state)
        benchmark::DoNotOptimize(e.Calculate(twoVariableFormula()));
    state.SetItemsProcessed(state.iterations());
}

#ifndef MEROVAST_BENCH_NO_COMPILE
// Compile runs once before the loop, so only Evaluate is timed. The gap to
// BM_CalculateTwoVariables is what starting from the text costs each time.
void BM_EvaluateCompiledTwoVariables(benchmark::State& state)
{
    express::F_MyExpress& e = boundEvaluator();
    const std::shared_ptr<const express::CFormulaCode> code = e.Compile(twoVariableFormula());
    for (auto _ : state)
        benchmark::DoNotOptimize(e.Evaluate(*code));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateCompiledTwoVariables);
#endif

} // namespace

BENCHMARK(BM_CalculateArithmetic);
BENCHMARK(BM_CalculateWithFunctions);
BENCHMARK(BM_CalculateTwoVariables);

BENCHMARK_MAIN();
