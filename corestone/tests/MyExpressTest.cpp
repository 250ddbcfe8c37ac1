/*
 * Tests a formula evaluator that turns texts such as "2*L+4*B" into numbers, with variables bound
 * by name. The tests go from operators and functions to the two kinds of arithmetic failure, then
 * to parse errors, nesting depth, listing of names and compiled formulas. Calculate answers 0 for
 * a text that does not parse, and also for a division by zero, so validity is checked separately
 * through IsValid or IsValidNoMsg. Bindings belong to one evaluator and last from call to call, so
 * the order of AddVarVal and Calculate within a test matters.
 */
#include "corestone/services/MyExpress.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QStringList>
#include <cmath>
#include <iomanip>
#include <gtest/gtest.h>
#include <limits>

using express::F_MyExpress;

namespace {

// One formula with the value it must give.
struct ValueCase {
    const char16_t* formula;
    double expected;
};

// Results are compared exactly: an estimate must not carry last-bit noise that a later
// ROUND or comparison could turn into a visible difference.
void expectValues(F_MyExpress& e, std::initializer_list<ValueCase> cases)
{
    for (const auto& c : cases) {
        const QString formula = QString::fromUtf16(c.formula);
        const double value = e.Calculate(formula);
        // Prints 17 significant digits, enough to tell any two different doubles apart when a
        // comparison fails by the last bit.
        EXPECT_EQ(value, c.expected) << formula.toStdString() << " gives " << std::setprecision(17) << value;
    }
}

QString repeated(const QString& piece, int count)
{
    return piece.repeated(count);
}

QString positionMessage(int position)
{
    // The exact text IsValid shows for a formula it rejects; the position is counted from 0.
    return QStringLiteral("公式格式错误，位置在: %1 处！").arg(position);
}

} // namespace

TEST(MyExpress, OperatorsPrecedenceAndAssociativity)
{
    F_MyExpress e;
    // Where the expected value is written as a C++ expression, such as 0.1 + 0.2, the rounding
    // error of double arithmetic is part of the result. Bars nest without brackets: in ||-3|-5|
    // the inner pair gives 3, then 3-5 is -2, and the outer pair makes it 2. A second decimal
    // point ends the number and the rest is ignored, so 1.2.3 reads as 1.2.
    expectValues(e, {
        {u"1+2*3", 7},
        {u" 1 + 2 * 3 ", 7},
        {u"3-2", 1},
        {u"10-4-3", 3},
        {u"8/4/2", 1},
        {u"(1+2)*3", 9},
        {u"2^3", 8},
        {u"2^3^2", 64},     // left-associative
        {u"2*3^2", 18},
        {u"2^1<3", 2},      // < binds tighter than ^: 2^(1<3)
        {u"1+2<3", 2},      // 1+(2<3)
        {u"3>2", 1},
        {u"2<1", 0},
        {u"2>2", 0},
        {u"1<2>0", 1},
        {u"!0", 1},
        {u"!5", 0},
        {u"!!5", 1},
        {u"!2<1", 1},       // (!2)<1
        {u"|2-5|", 3},
        {u"||-3|-5|", 2},
        {u"|3|*|-4|", 12},
        {u"0.1+0.2", 0.1 + 0.2},
        {u"0.1*3", 0.1 * 3},
        {u"123456789.123456789", 123456789.123456789},
        {u"007", 7},
        {u"1.2.3", 1.2},
        {u"1.+1", 2},
    });
}

TEST(MyExpress, Functions)
{
    F_MyExpress e;
    // Angles are in degrees both ways, LOG is the natural logarithm and function names ignore
    // case. ROUND sends ties upwards, so 2.5 gives 3 but -2.5 gives -2. The case
    // 0.49999999999999994 rules out a plain floor(x + 0.5), because that sum already rounds to 1
    // in double arithmetic.
    expectValues(e, {
        {u"sin(30)", 0.5},
        {u"SIN(30)", 0.5},
        {u"Sin(-30)", -0.5},
        {u"SIN(90)", 1},
        {u"SIN(180)", 0},
        {u"SIN(390)", 0.5},
        {u"SIN(-210)", 0.5},
        {u"COS(60)", 0.5},
        {u"COS(90)", 0},
        {u"COS(180)", -1},
        {u"COS(-120)", -0.5},
        {u"TAN(45)", 1},
        {u"TAN(-45)", -1},
        {u"TAN(135)", -1},
        {u"TAN(0)", 0},
        {u"CTN(45)", 1},
        {u"CTN(135)", -1},
        {u"CTN(90)", 0},
        {u"ASIN(0.5)", 30},
        {u"ASIN(1)", 90},
        {u"ACOS(0.5)", 60},
        {u"ACOS(-1)", 180},
        {u"ACOS(0)", 90},
        {u"ATAN(1)", 45},
        {u"atan(-1)", -45},
        {u"EXP(0)", 1},
        {u"EXP(1)", std::exp(1.0)},
        {u"SQRT(16)", 4},
        {u"SQRT(2)", std::sqrt(2.0)},
        {u"LOG(1)", 0},
        {u"LOG(10)", std::log(10.0)},
        {u"ROUND(2.5)", 3},
        {u"ROUND(-2.5)", -2},
        {u"ROUND(2.4999)", 2},
        {u"ROUND(-2.6)", -3},
        {u"ROUND(0.49999999999999994)", 0},
        {u"ROUND(SIN(30)*5)", 3},   // would be 2 if SIN(30) fell a bit short of 0.5
        {u"SIN|-30|", 0.5},         // a function takes any primary as argument
        {u"ROUND2.5", 0},           // "ROUND2" is a name, not a function: no parse
    });
}

TEST(MyExpress, DegreeFunctionsAgreeWithRadiansEverywhere)
{
    // Quadrant bookkeeping is easy to get wrong at some angles only: sweep all of them.
    F_MyExpress e;
    constexpr double radiansPerDegree = 3.14159265358979323846 / 180;
    // Covers -720 to 720 degrees in steps of 7.5. Counting in whole tenths keeps rounding errors
    // from building up and lets one decimal write the angle exactly.
    for (int tenths = -7200; tenths <= 7200; tenths += 75) {
        const double degrees = tenths / 10.0;
        const QString arg = QString::number(degrees, 'f', 1);
        const double rad = degrees * radiansPerDegree;
        SCOPED_TRACE(arg.toStdString());
        EXPECT_NEAR(e.Calculate(QStringLiteral("SIN(%1)").arg(arg)), std::sin(rad), 1e-15);
        EXPECT_NEAR(e.Calculate(QStringLiteral("COS(%1)").arg(arg)), std::cos(rad), 1e-15);
        // At multiples of 90 degrees either the tangent or the cotangent has a pole, where the C++
        // value is merely huge; the exact angles are covered by other tests.
        if (tenths % 900 != 0) {
            const double tan = std::tan(rad);
            // The tolerance grows with the result, as the tangent gets steep near its poles, but
            // it does not drop below 1e-14.
            EXPECT_NEAR(e.Calculate(QStringLiteral("TAN(%1)").arg(arg)), tan, 1e-14 * std::max(1.0, std::fabs(tan)));
            EXPECT_NEAR(e.Calculate(QStringLiteral("CTN(%1)").arg(arg)), 1 / tan, 1e-14 * std::max(1.0, std::fabs(1 / tan)));
        }
    }
    // Steps of 0.05 from -1 to 1, the full domain of ASIN and ACOS with both ends included.
    for (int hundredths = -100; hundredths <= 100; hundredths += 5) {
        const double x = hundredths / 100.0;
        const QString arg = QString::number(x, 'f', 2);
        SCOPED_TRACE(arg.toStdString());
        EXPECT_NEAR(e.Calculate(QStringLiteral("ASIN(%1)").arg(arg)), std::asin(x) / radiansPerDegree, 1e-13);
        EXPECT_NEAR(e.Calculate(QStringLiteral("ACOS(%1)").arg(arg)), std::acos(x) / radiansPerDegree, 1e-13);
        EXPECT_NEAR(e.Calculate(QStringLiteral("ATAN(%1)").arg(arg)), std::atan(x) / radiansPerDegree, 1e-13);
    }
}

TEST(MyExpress, DomainErrorsCountZeroInPlaceOfTheFunction)
{
    F_MyExpress e;
    // The failing function counts as 0 and the rest is still worked out: 5+SQRT(-4) is 5+0. A
    // division by zero, by contrast, voids the whole formula.
    expectValues(e, {
        {u"5+SQRT(-4)", 5},
        {u"LOG(0)+1", 1},
        {u"LOG(-1)+1", 1},
        {u"TAN(90)+1", 1},
        {u"TAN(-270)+1", 1},
        {u"CTN(0)+2", 2},
        {u"CTN(180)+2", 2},
    });
    // Outside their domain ASIN and ACOS give no number at all.
    EXPECT_TRUE(std::isnan(e.Calculate(QStringLiteral("ASIN(2)"))));
    EXPECT_TRUE(std::isnan(e.Calculate(QStringLiteral("ACOS(-1.5)"))));
}

TEST(MyExpress, LeadingMinusNegatesOnlyThePrimaryAfterIt)
{
    F_MyExpress e;
    e.AddVarVal(QStringLiteral("a"), 2);
    // The minus binds tighter than ^, unlike in common notation, so -2^2 is (-2)^2 = 4. With a =
    // 2, 3*-a-1 is 3*(-2)-1 = -7.
    expectValues(e, {
        {u"-2+3", 1},
        {u"2*-3+1", -5},
        {u"-(2+3)", -5},
        {u"-2^2", 4},
        {u"2^-1", 0.5},
        {u"SIN-30", -0.5},
        {u"-SIN(30)+1", 0.5},
        {u"5--3", 8},
        {u"--3", 3},
        {u"-|2-5|", -3},
        {u"3*-a-1", -7},
        {u"-a*-a", 4},
        {u"!-3", 0},
        {u"-0", 0},
    });
    // Zero and negative zero compare equal, so only the sign bit shows that no negative zero comes
    // out.
    EXPECT_FALSE(std::signbit(e.Calculate(QStringLiteral("-0*5"))));
}

TEST(MyExpress, DivisionByZeroAnywhereGivesZero)
{
    F_MyExpress e;
    e.AddVarVal(QStringLiteral("z"), 0);
    // The failure has to survive whatever follows: a product with 0, a comparison, an enclosing
    // function, or a domain error before or after it. 1/0+5 is therefore 0 and not 5.
    expectValues(e, {
        {u"1/0", 0},
        {u"1/0+5", 0},
        {u"5+1/0", 0},
        {u"1/0+SQRT(-1)", 0},
        {u"SQRT(-1)+1/0", 0},
        {u"SQRT(-1)+1/0+LOG(0)", 0},
        {u"0*(1/0)", 0},
        {u"(1/0>1)+7", 0},
        {u"SIN(1/0)+7", 0},
        {u"5/(2-2)", 0},
        {u"5/-0", 0},
        {u"7/z+1", 0},
    });
    // The failure must not stick to the next formula.
    EXPECT_EQ(e.Calculate(QStringLiteral("1/-0.5")), -2);
    // A failure between two good formulas shows that the mark is cleared at the start of the next
    // evaluation.
    EXPECT_EQ(e.Calculate(QStringLiteral("1/0")), 0);
    EXPECT_EQ(e.Calculate(QStringLiteral("6/3")), 2);
}

TEST(MyExpress, TakeOffFormulasWithVariables)
{
    F_MyExpress e;
    const double L = 312.5, B = 147.3, n = 4, t = 12, rho = 7.85;
    e.AddVarVal(QStringLiteral("L"), L);
    e.AddVarVal(QStringLiteral("B"), B);
    e.AddVarVal(QStringLiteral("n"), n);
    e.AddVarVal(QStringLiteral("t"), t);
    e.AddVarVal(QStringLiteral("rho"), rho);
    e.AddVarVal(QStringLiteral("H1"), 2.5);
    // Same operations in the same order as C++ evaluates them: bit-identical results.
    EXPECT_EQ(e.Calculate(QStringLiteral("(2*L+4*B)*0.001*n")), (2 * L + 4 * B) * 0.001 * n);
    // Regrouping the product, or dividing earlier, could change the last bit and break the exact
    // comparison.
    EXPECT_EQ(e.Calculate(QStringLiteral("L*B*t*rho/1000000")), L * B * t * rho / 1000000);
    // L/100 is 3.125, which rounds to 3 before it is multiplied by 2.5.
    EXPECT_EQ(e.Calculate(QStringLiteral("ROUND(L/100)*H1")), 3 * 2.5);
    EXPECT_EQ(e.Calculate(QStringLiteral("L*COS(60)")), L * 0.5);
    // Variables are case-sensitive; functions are not, and win over a variable of that name.
    EXPECT_FALSE(e.IsValidNoMsg(QStringLiteral("l+1")));
    e.AddVarVal(QStringLiteral("sin"), 100);
    EXPECT_EQ(e.Calculate(QStringLiteral("sin(30)")), 0.5);
    // Even with a variable bound as "sin", the bare word reads as the function, which lacks its
    // argument here.
    EXPECT_FALSE(e.IsValidNoMsg(QStringLiteral("sin")));
    // Binding again replaces the value.
    e.AddVarVal(QStringLiteral("L"), 1000);
    EXPECT_EQ(e.Calculate(QStringLiteral("L/n")), 250);
    // A digit-led name works only when bound under exactly that name.
    EXPECT_FALSE(e.IsValidNoMsg(QStringLiteral("2a")));
    // Once bound, the name 2a is read as a whole instead of as the number 2 followed by a stray
    // letter.
    e.AddVarVal(QStringLiteral("2a"), 4);
    EXPECT_EQ(e.Calculate(QStringLiteral("2a*2")), 8);
    // An empty name binds nothing.
    e.AddVarVal(QString(), 9);
    // Had the empty name been bound, an empty formula might have passed as a variable.
    EXPECT_FALSE(e.IsValidNoMsg(QString()));
}

TEST(MyExpress, AddVarValFromTextsReadsTheLeadingNumber)
{
    F_MyExpress e;
    // Each text is read up to the first character that does not belong to a number, with leading
    // blanks skipped: "  2.5e1mm" gives 25. A text without a number still binds its name, with the
    // value 0, and the entry with an empty name is ignored.
    e.AddVarVal(std::map<QString, QString>{
        {QStringLiteral("h"), QStringLiteral("abc")},
        {QStringLiteral("w"), QStringLiteral("  2.5e1mm")},
        {QStringLiteral("d"), QStringLiteral("-0.75")},
        {QString(), QStringLiteral("5")},
    });
    EXPECT_EQ(e.Calculate(QStringLiteral("h")), 0);
    EXPECT_TRUE(e.IsValidNoMsg(QStringLiteral("h")));
    // 25 * -0.75 = -18.75.
    EXPECT_EQ(e.Calculate(QStringLiteral("w*d")), -18.75);
}

TEST(MyExpress, FailedParsesReportWhereTheyStopped)
{
    F_MyExpress e;
    e.AddVarVal(QStringLiteral("a"), 1);
    // The position is where reading stopped, which need not be where the mistake began: for the
    // open bracket in "(1+2" it is 4, the end of the text. Blanks are taken out first, so "1 + *
    // 2" is read as "1+*2" and stops at 2.
    const struct {
        const char16_t* formula;
        int position;
    } cases[] = {
        {u"", 0},
        {u"   ", 0},
        {u"1+", 2},
        {u"a+", 2},
        {u"(1+2", 4},
        {u"2)", 1},
        {u"(1))", 3},
        {u"x+1", 1},      // unbound variable: just behind its name
        {u"a+xyz*2", 5},
        {u"A+1", 1},      // variables are case-sensitive
        {u"1 + * 2", 2},  // positions count the text without blanks
        {u".5", 0},
        {u"+5", 0},
        {u"2a", 2},
        {u"a_b", 1},
        {u"2(3)", 1},
        {u"1+2\t", 3},    // only blanks are removed
        {u"SIN", 3},
        {u"SIN()", 4},
        {u"|1", 2},
        {u"5-", 2},
        {u"-", 1},
        {u"1+二", 2},
        {u"-!0", 1},
    };
    for (const auto& c : cases) {
        const QString formula = QString::fromUtf16(c.formula);
        SCOPED_TRACE(formula.toStdString());
        // A new recorder for each formula, so the list compared below holds just the one message
        // of that formula.
        testsupport::MessageBoxRecorder recorder;
        EXPECT_FALSE(e.IsValid(formula));
        EXPECT_EQ(recorder.texts(), QStringList{positionMessage(c.position)});
        EXPECT_FALSE(e.IsValidNoMsg(formula));
        // 0 is also a legitimate result, so a caller that must tell the two apart has to ask for
        // validity first.
        EXPECT_EQ(e.Calculate(formula), 0);
    }
    // A valid formula shows nothing (any message box would fail this test).
    EXPECT_TRUE(e.IsValid(QStringLiteral("a + 1")));
    EXPECT_TRUE(e.IsValidNoMsg(QStringLiteral("a+1")));
}

TEST(MyExpress, DeepNestingFailsInsteadOfOverflowing)
{
    F_MyExpress e;
    const int deep = 100000;
    // The four texts nest through different constructs: brackets, bars, function arguments, and
    // brackets around a variable. Each has to be refused by a depth limit, as recursion 100000
    // levels deep could exhaust the stack.
    const QString brackets = repeated(QStringLiteral("("), deep) + u'1' + repeated(QStringLiteral(")"), deep);
    const QString bars = repeated(QStringLiteral("|"), deep) + u'1' + repeated(QStringLiteral("|"), deep);
    const QString functions = repeated(QStringLiteral("SIN-"), deep) + u'0';
    const QString listed = repeated(QStringLiteral("("), deep) + u'a' + repeated(QStringLiteral(")"), deep);
    for (const QString& formula : {brackets, bars, functions, listed}) {
        EXPECT_EQ(e.Calculate(formula), 0);
        EXPECT_FALSE(e.IsValidNoMsg(formula));
        testsupport::MessageBoxRecorder recorder;
        EXPECT_FALSE(e.IsValid(formula));
        ASSERT_EQ(recorder.texts().size(), 1);
    }
    // The list starts with a stale entry, so an empty list afterwards proves that it was cleared
    // even though the parse failed.
    QStringList names{QStringLiteral("stale")};
    e.GetExpList(listed, &names);
    EXPECT_TRUE(names.isEmpty());

    // Reasonable nesting still works.
    const int fine = 100;
    EXPECT_EQ(e.Calculate(repeated(QStringLiteral("("), fine) + u'7' + repeated(QStringLiteral(")"), fine)), 7);
    EXPECT_EQ(e.Calculate(repeated(QStringLiteral("SIN("), fine) + u'0' + repeated(QStringLiteral(")"), fine)), 0);

    // Long flat formulas and long chains of prefix operators have no depth to limit.
    EXPECT_EQ(e.Calculate(u'1' + repeated(QStringLiteral("+1"), deep)), deep + 1);
    // 100000 is even, so the minus signs cancel out.
    EXPECT_EQ(e.Calculate(repeated(QStringLiteral("-"), deep) + u'3'), 3);
    // An odd number of negations, 100001, turns 0 into 1.
    EXPECT_EQ(e.Calculate(repeated(QStringLiteral("!"), deep + 1) + u'0'), 1);
}

TEST(MyExpress, GetExpListOrdersByLastUseLastFirst)
{
    // A name moves to the front with each later use: in a+b+a+c, a is used again after b, and c
    // comes last, which gives c, a, b. Names differ by case, function names are left out, and a
    // text that does not parse gives an empty list.
    const struct {
        const char16_t* formula;
        QStringList names;
    } cases[] = {
        {u"a+b+a+c", {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}},
        {u"SIN(x)*y", {QStringLiteral("y"), QStringLiteral("x")}},
        {u"(a) +b", {QStringLiteral("b"), QStringLiteral("a")}},
        {u" L * B ", {QStringLiteral("B"), QStringLiteral("L")}},
        {u"x1+X1+x1", {QStringLiteral("x1"), QStringLiteral("X1")}},
        {u"sinx+cos(y)", {QStringLiteral("y"), QStringLiteral("sinx")}},
        {u"|-w|^2/(h-ROUND(w))", {QStringLiteral("w"), QStringLiteral("h")}},
        {u"1+2", {}},
        {u"a+", {}},
        {u"2a+b", {}},       // a digit-led name is never listed
        {u"", {}},
    };
    // Listing must not depend on bindings, as a caller may want the names in order to know what to
    // bind. Both evaluators therefore have to give the same list.
    F_MyExpress unbound;
    F_MyExpress bound;
    bound.AddVarVal(QStringLiteral("a"), 1);
    bound.AddVarVal(QStringLiteral("c"), 3);
    for (const auto& c : cases) {
        const QString formula = QString::fromUtf16(c.formula);
        SCOPED_TRACE(formula.toStdString());
        for (const F_MyExpress* e : {&unbound, &bound}) {
            // The list is refilled, not appended to; the stale entry would show up in the
            // comparison.
            QStringList names{QStringLiteral("stale")};
            e->GetExpList(formula, &names);
            EXPECT_EQ(names, c.names);
        }
    }
}

TEST(MyExpress, EvaluatorsAreIndependent)
{
    F_MyExpress first;
    F_MyExpress second;
    first.AddVarVal(QStringLiteral("k"), 2);
    second.AddVarVal(QStringLiteral("k"), 3);
    EXPECT_EQ(first.Calculate(QStringLiteral("k*10")), 20);
    EXPECT_EQ(second.Calculate(QStringLiteral("k*10")), 30);
    EXPECT_EQ(first.Calculate(QStringLiteral("1/0")), 0);
    // The division by zero in the first evaluator must leave no trace in the second.
    EXPECT_EQ(second.Calculate(QStringLiteral("k+1")), 4);
}

// A text is parsed once; what it means may still change: a new value of a bound name is read
// at every evaluation, and binding a new name can make a failed text parse (or change the
// name a run of digits and letters reads as).
TEST(MyExpress, ParsedTextsSeeNewValuesAndNewNames)
{
    F_MyExpress e;
    e.AddVarVal(QStringLiteral("L"), 2);
    // The same text is tried again after w is bound, so a remembered failure must not outlive the
    // new binding.
    EXPECT_EQ(e.Calculate(QStringLiteral("L*3+w")), 0) << "w is not bound yet";
    EXPECT_FALSE(e.IsValidNoMsg(QStringLiteral("L*3+w")));
    EXPECT_EQ(e.Calculate(QStringLiteral("L * 3")), 6);
    e.AddVarVal(QStringLiteral("L"), 5);
    // The text is unchanged since the call that gave 6, so the new value of L has to be read now:
    // 5 * 3 = 15.
    EXPECT_EQ(e.Calculate(QStringLiteral("L * 3")), 15);
    e.AddVarVal(QStringLiteral("w"), 1);
    EXPECT_TRUE(e.IsValidNoMsg(QStringLiteral("L*3+w")));
    EXPECT_EQ(e.Calculate(QStringLiteral("L*3+w")), 16);
    e.AddVarVal(std::map<QString, QString>{{QStringLiteral("w"), QStringLiteral("4")}});
    // Binding through the map has to replace the value as well: 5 * 3 + 4 = 19.
    EXPECT_EQ(e.Calculate(QStringLiteral("L*3+w")), 19);
    EXPECT_EQ(e.Calculate(QStringLiteral("2a")), 0);
    e.AddVarVal(QStringLiteral("2a"), 7);
    // Binding 2a changes how the text itself is split, so a parse kept from the call before would
    // be wrong here.
    EXPECT_EQ(e.Calculate(QStringLiteral("2a")), 7);
    // Division by zero voids the value at the time of evaluation only.
    e.AddVarVal(QStringLiteral("d"), 0);
    EXPECT_EQ(e.Calculate(QStringLiteral("L/d+1")), 0);
    e.AddVarVal(QStringLiteral("d"), 5);
    // With d = 5 the same text gives 5/5 + 1 = 2.
    EXPECT_EQ(e.Calculate(QStringLiteral("L/d+1")), 2);
}

TEST(MyExpress, CompiledFormulasEvaluateAsCalculateDoes)
{
    F_MyExpress e;
    e.AddVarVal(QStringLiteral("a"), 3);
    e.AddVarVal(QStringLiteral("b"), 4);
    // The last term is multiplied by 0, so it adds nothing to the root unless its division fails.
    const auto code = e.Compile(QStringLiteral("SQRT(a^2+b^2) + 10/(a-3)*0"));
    ASSERT_TRUE(code);
    EXPECT_EQ(e.Evaluate(*code), 0) << "a-3 is 0: the division voids the value";
    e.AddVarVal(QStringLiteral("a"), 6);
    e.AddVarVal(QStringLiteral("b"), 8);
    // The code is not compiled again: it reads the new values, so the root of 36 + 64 is 10 and
    // the last term is 10/3*0 = 0.
    EXPECT_EQ(e.Evaluate(*code), 10);
    EXPECT_EQ(e.Evaluate(*code), e.Calculate(QStringLiteral("SQRT(a^2+b^2) + 10/(a-3)*0")));
    // A text that does not parse, or that uses an unbound name, yields no code, so the result has
    // to be tested before it is dereferenced.
    EXPECT_FALSE(e.Compile(QStringLiteral("a+")));
    EXPECT_FALSE(e.Compile(QStringLiteral("a+zz")));

    // Code belongs to the evaluator whose variables it reads.
    F_MyExpress other;
    other.AddVarVal(QStringLiteral("a"), 1);
    other.AddVarVal(QStringLiteral("b"), 1);
    // Both names are bound here too and would give the root of 2; the 0 shows that foreign code is
    // refused rather than run on these variables.
    EXPECT_EQ(other.Evaluate(*code), 0);
    // Many distinct texts: each keeps its own value, however many were parsed before.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(e.Calculate(QString::number(i) + QStringLiteral("+a")), i + 6) << i;
    // Compiled code has to stay usable after thousands of other texts have been parsed by the same
    // evaluator.
    EXPECT_EQ(e.Evaluate(*code), 10);
}
