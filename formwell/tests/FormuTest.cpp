/*
 * Follows a formula from construction to display: the constructor normalises the written
 * expression, and the tests then compare it, evaluate it against named values, write it out with
 * values filled in, and hand it to a combo box and a parameter grid. Both targets only record what
 * they are given, so no widgets are needed. The longer input lists sit in tables, where a failing
 * row prints its expression.
 */
#include "formwell/model/Formu.h"
#include "formwell/tests/FormwellTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using formu::CFormu;
using formu::ValueMap;
using formwelltest::RecordingComboBox;
using formwelltest::RecordingGrid;

namespace {

// Table rows hold plain pointers, which the _qs literal suffix cannot convert. The text is read up
// to its terminating zero.
QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(Formu, NormalisesBareStopsAndDigitsBeforeLetters)
{
    // A stop without a digit before it gets a 0: in "1..2" the first stop follows the 1 and stays,
    // the second follows a stop, giving "1.0.2". A sign goes between a digit and a following Latin
    // letter but not the other way round, so "2a3b" becomes "2*a3*b" with a3 still one name.
    const struct {
        const char16_t* written;
        const char16_t* normalised;
    } cases[] = {
        {u".5", u"0.5"},
        {u"a*.25", u"a*0.25"},
        {u"(.5)", u"(0.5)"},
        {u"1..2", u"1.0.2"},
        {u"2.5", u"2.5"},
        {u"2a", u"2*a"},
        {u"3.5L", u"3.5*L"},
        {u"b1t", u"b1*t"},
        {u"2ab", u"2*ab"},
        {u".5x", u"0.5*x"},
        {u"2a3b", u"2*a3*b"},
        {u"2(a+b)", u"2(a+b)"}, // no sign before brackets
        {u"2π", u"2π"},         // nor before π: the evaluation takes care of it
        {u"2长 + .5", u"2长 + 0.5"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const CFormu formula(u"名"_qs, q(c.written), QString());
        EXPECT_EQ(formula.GetExpression(), q(c.normalised)) << QString::fromUtf16(c.written).toStdString();
    }
}

TEST(Formu, EqualByNameAndNormalisedExpression)
{
    const CFormu formula(u"面积"_qs, u"2a"_qs, u"说明"_qs);
    EXPECT_TRUE(formula == CFormu(u"面积"_qs, u"2*a"_qs, u"另一说明"_qs));
    EXPECT_FALSE(formula == CFormu(u"面积"_qs, u"2*b"_qs, u"说明"_qs));
    EXPECT_FALSE(formula == CFormu(u"体积"_qs, u"2*a"_qs, u"说明"_qs));
    EXPECT_FALSE(formula == CFormu(u"面积"_qs, u"2*A"_qs, u"说明"_qs));
    // The description takes no part in ==, so the copy's text needs a check of its own.
    const CFormu copy = formula;
    EXPECT_EQ(copy.GetText(), u"说明"_qs);
    EXPECT_TRUE(copy == formula);
}

TEST(Formu, EvaluatesWithPiAndValues)
{
    const double pi = 3.1415926535897932;
    // An expected 0 covers failures as well as real zeros, so callers cannot tell them apart by
    // the result. 1/0 must give 0 too: an infinity would fail the comparison. "π/2+π" gives 1.5π,
    // which shows that the implied multiplication leaves the precedence alone.
    const struct {
        const char16_t* expression;
        ValueMap values;
        double expected;
    } cases[] = {
        {u"π*d*d/4", {{u"d"_qs, u"2"_qs}}, pi},
        {u"2π", {}, 2 * pi}, // a π after a number multiplies it
        {u"πd", {{u"d"_qs, u"3"_qs}}, 3 * pi},
        {u"dπ", {{u"d"_qs, u"3"_qs}}, 3 * pi},
        {u"2πd", {{u"d"_qs, u"0.5"_qs}}, pi},
        {u"(a+b)π", {{u"a"_qs, u"1"_qs}, {u"b"_qs, u"2"_qs}}, 3 * pi},
        {u"π(a+1)", {{u"a"_qs, u"1"_qs}}, 2 * pi},
        {u"ππ", {}, pi * pi},
        {u"π/2+π", {}, 1.5 * pi},
        {u".5a", {{u"a"_qs, u"4"_qs}}, 2},
        {u"L*b*t", {{u"L"_qs, u"2"_qs}, {u"b"_qs, u"3"_qs}, {u"t"_qs, u"厚"_qs}}, 0}, // a text value counts 0
        {u"L*b", {{u"L"_qs, u"2.5mm"_qs}, {u"b"_qs, u"2"_qs}}, 5},  // a value read up to its number's end
        {u"a+", {{u"a"_qs, u"1"_qs}}, 0},                         // does not parse
        {u"a/b", {{u"a"_qs, u"1"_qs}, {u"b"_qs, u"0"_qs}}, 0},      // fails to evaluate
        {u"x+1", {}, 0},                                         // unbound variable
        {u"", {}, 0},
    };
    for (const auto& c : cases) {
        const CFormu formula(QString(), q(c.expression), QString());
        EXPECT_NEAR(formula.GetCalResult(c.values), c.expected, 1e-12) << q(c.expression).toStdString();
    }
}

TEST(Formu, WritesValuesInWholeWordsAndLiterally)
{
    // The name a must be replaced in "a*b" but not inside "ab", which has its own value.
    const CFormu formula(u"名"_qs, u"a*b+ab"_qs, QString());
    EXPECT_EQ(formula.GetStringByParam({{u"a"_qs, u"2"_qs}, {u"b"_qs, u"3"_qs}, {u"ab"_qs, u"5"_qs}}), u"2*3+5"_qs);
    EXPECT_EQ(formula.GetStringByParam({}), u"a*b+ab"_qs);
    // The π is kept as written; names next to it are still whole words.
    EXPECT_EQ(CFormu(QString(), u"π*d*d/4"_qs, QString()).GetStringByParam({{u"d"_qs, u"20"_qs}}), u"π*20*20/4"_qs);
    // Names and values carry no pattern meaning.
    EXPECT_EQ(CFormu(QString(), u"ab+a|b+a"_qs, QString()).GetStringByParam({{u"a|b"_qs, u"9"_qs}}), u"ab+9+a"_qs);
    EXPECT_EQ(CFormu(QString(), u"a+b"_qs, QString()).GetStringByParam({{u"a"_qs, u"$1\\0&"_qs}}), u"$1\\0&+b"_qs);
    // One replacement's output is the next one's input, in name order.
    EXPECT_EQ(CFormu(QString(), u"a+b"_qs, QString()).GetStringByParam({{u"a"_qs, u"b"_qs}, {u"b"_qs, u"7"_qs}}), u"7+7"_qs);
}

TEST(Formu, SaveTextAndComboEntry)
{
    CFormu formula(u"圆面积"_qs, u"π*d*d/4"_qs, u"文"_qs);
    // The save text is group, name and expression, each followed by a comma; the description is
    // left out.
    EXPECT_EQ(formula.GetSaveFmt(u"圆钢"_qs), u"圆钢,圆面积,π*d*d/4,"_qs);
    EXPECT_EQ(CFormu(QString(), QString(), QString()).GetSaveFmt(QString()), u",,,"_qs);

    RecordingComboBox combo;
    formula.AddFomulaStr(combo);
    ASSERT_EQ(combo.entries.size(), 1u);
    EXPECT_EQ(combo.entries[0].text, u"圆面积:π*d*d/4"_qs);
    // The entry carries the formula's own address, so the formula must outlive the entry and stay
    // where it is.
    EXPECT_EQ(combo.entries[0].data, reinterpret_cast<quintptr>(&formula));
}

TEST(Formu, FillsAGridRowPerVariableFromTheLastName)
{
    RecordingGrid grid;
    // The evaluator lists c, a, b; the rows walk that list backwards.
    CFormu(QString(), u"a+b+a+c"_qs, QString()).FillGrid(&grid, {{u"a"_qs, u"1.5"_qs}, {u"z"_qs, u"9"_qs}});
    EXPECT_EQ(grid.calls, 1);
    // Each row is three cells: an empty one, the name and the value. The repeated a gets one row,
    // b and c without values show 0, and z, which the expression lacks, is ignored.
    EXPECT_EQ(grid.cells, (QStringList{QString(), u"b"_qs, u"0"_qs, QString(), u"a"_qs, u"1.5"_qs, QString(), u"c"_qs, u"0"_qs}));
    EXPECT_EQ(grid.selected, std::make_pair(1, 2));

    RecordingGrid piGrid;
    CFormu(QString(), u"πd"_qs, QString()).FillGrid(&piGrid, {});
    EXPECT_EQ(piGrid.cells, (QStringList{QString(), u"d"_qs, u"0"_qs}));
}

TEST(Formu, LeavesTheGridAloneWithoutVariables)
{
    RecordingGrid grid;
    // No variables, no expression, and one that does not parse.
    for (const QString& expression : {u"2*π"_qs, QString(), u"1+"_qs})
        CFormu(QString(), expression, QString()).FillGrid(&grid, {{u"a"_qs, u"1"_qs}});
    EXPECT_EQ(grid.calls, 0);
    // The expression has a variable, so only the null grid can stop the fill; returning without a
    // crash is the check.
    CFormu(QString(), u"a"_qs, QString()).FillGrid(nullptr, {});
}
