// The result grid's texts and the sheets' amounts are written without the platform
// formatter's format parsing; these cases hold them to the texts that formatter gives.
#include "LedgerbookTestSupport.h"
#include "corestone/services/NumberToText.h"
#include "ledgerbook/model/CalcPart.h"
#include "ledgerbook/model/FixedText.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Qt::StringLiterals;
using namespace VL_RESULT;
using namespace ledgertest;

namespace {

// The inner call builds the format string and the outer one applies it: decimals 3 turns "%%.%ilf"
// into "%.3lf", the doubled percent sign leaving a single one for the second pass.
QString platformFixed(double value, int decimals)
{
    return platform::formatText(platform::formatText(u"%%.%ilf", decimals), value);
}

// Checks both writers at zero to six decimals: the fixed one against the platform formatter, the
// trimmed one against ToString.
void expectSameTexts(double value)
{
    for (int decimals = 0; decimals <= 6; ++decimals) {
        ASSERT_EQ(FixedText(value, decimals), platformFixed(value, decimals))
            << platform::formatText(u"%.17g", value).toStdString() << " with " << decimals << " decimals";
        ASSERT_EQ(TrimmedFixedText(value, decimals), ToString(value, decimals)) << value;
    }
}

} // namespace

TEST(FixedText, GivesThePlatformFormattersTextsForChosenValues)
{
    // Ties are the delicate part: 0.125 and 2.5 are exact in binary and lie truly halfway at two
    // and zero decimals, while 2.675 and 1.005 are stored slightly below their decimal texts, so
    // at two decimals they round down. The others reach from denormals to the largest double, with
    // signed zero, infinities and NaN.
    const double cases[] = {0.0, -0.0, 0.125, 2.675, 1.005, 0.0005, 0.00049999999999999, 9.995, 99.995, 999.9995,
                            0.5, 1.5, 2.5, -2.5, -0.001, -0.0049, 1e-7, 5e-7, 4.9999999e-7, 123456.789,
                            94.2, 7.2, 23.55, 1.8, 1e15, 9.999999999999999e15, 1e16, 12345678901234567.0,
                            1e20, 1e39, 9.9999999999999e40, 1e41, 1e300, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double value : cases)
        expectSameTexts(value);
    // Beyond the precisions this writes itself it hands over to the platform formatter.
    EXPECT_EQ(FixedText(0.1, 25), platformFixed(0.1, 25));
    EXPECT_EQ(FixedText(2.5, -1), platformFixed(2.5, -1));
}

TEST(FixedText, GivesThePlatformFormattersTextsOverManyValues)
{
    std::mt19937_64 random(43);
    // The exponent range runs from values that vanish at six decimals to ones past 2^53, where a
    // double has no fraction left.
    std::uniform_real_distribution<double> exponent(-9.0, 17.0);
    std::uniform_int_distribution<int> cents(-200000, 200000);
    for (int i = 0; i < 20000; ++i) {
        // Values of every size, and sums of typed decimals as the quantities give them (ties
        // of the last place included).
        const double wide = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
        // Draws of 6000 and 400, for example, give 6 * 7.85 + 2 = 49.1; the second part moves in
        // steps of 0.005, half a unit of the second decimal.
        const double typed = cents(random) / 1000.0 * 7.85 + cents(random) / 200.0;
        expectSameTexts(wide);
        expectSameTexts(typed);
        // A failed ASSERT inside expectSameTexts returns from that helper only, so without this
        // check the loop would run on through thousands of further values.
        if (HasFailure())
            return;
    }
}

namespace {

// The cells of an item as they were assembled before: nine empty cells a shown row, then
// each set, the quantity lines through the platform formatter.
QStringList formerTexts(const CSSResultData& data, bool locked, bool extraRows)
{
    const CCalcPart& part = data.Part();
    const CCalItemList& quantities = part.Quantities();
    const flyweight::CCacheSpec& spec = part.GetSpec().Get();
    const int rows = extraRows ? std::max(quantities.Count(), 1) : 1;
    QStringList cells;
    for (int i = 0; i < CSSResultData::ColumnCount * rows; ++i)
        cells.append(QString());
    // Lock, name, specification, grade, count and memo stand in the first row only; further rows
    // carry just a formula and a result.
    cells[CSSResultData::colLock] = locked ? u"1"_s : u"0"_s;
    cells[CSSResultData::colName] = data.GetName();
    cells[CSSResultData::colType] = spec.GetType();
    cells[CSSResultData::colSpec] = spec.GetSpec();
    cells[CSSResultData::colGrade] = part.GetGradeName();
    cells[CSSResultData::colCount] = part.GetCount()->GetText();
    cells[CSSResultData::colMemo] = data.GetMemo();
    if (quantities.Count() == 0)
        return cells;
    const int shown = extraRows ? quantities.Count() : 1;
    const QString countText =
        part.GetCount() == CFormulateFcty::Empty() ? u"0"_s : ToString(part.GetCountValue(), 3);
    const CCalItem& first = *quantities.At(0);
    for (int i = 0; i < shown; ++i) {
        const CCalItem& item = *quantities.At(i);
        const int at = CSSResultData::ColumnCount * i;
        cells[at + CSSResultData::colFormula] = item.GetFormulaText();
        // Without a type the formula is still shown but the result cell stays empty.
        if (spec.GetType().isEmpty())
            continue;
        // A line with no formula of its own is computed with the first line's, so its text has to
        // show that value.
        const CFormulate& formula = item.GetFormulate()->IsEmpty() ? *first.GetFormulate() : *item.GetFormulate();
        const QString formulaValue = ToString(formula.GetValue(), 3);
        // A coefficient of 1 is left out along with its unit: a formula of 6 with a count of 2
        // then reads "6*2=12.00", against "7.85kg/m*6*2=94.20" for an angle.
        const QString coefficient = spec.GetProportionAt(item.GetKind());
        cells[at + CSSResultData::colResult] =
            coefficient == u"1"_s
                ? platform::formatText(u"%s:%s*%s=%.2f %s", item.GetName(), formulaValue, countText, item.GetValue(),
                                       item.GetUnit())
                : platform::formatText(u"%s:%s%s*%s*%s=%.2f %s", item.GetName(), coefficient,
                                       spec.GetProportionUnitAt(item.GetKind()), formulaValue, countText,
                                       item.GetValue(), item.GetUnit());
    }
    return cells;
}

class ResultTexts : public LedgerFixture {};

} // namespace

TEST_F(ResultTexts, ItemCellsMatchTheFormerAssemblyForManyItems)
{
    flyweight::CCacheSpecMng& specs = flyweight::CCacheSpecMng::GetObj();
    // The kinds cover coefficients that are fractional, 1 or 0, and two specifications without a
    // type, which skip the result text.
    const flyweight::CCacheSpec* kinds[] = {
        specs.Find(u"角钢"_s, u"L50×5"_s, {{{7.85, u"kg/m"_s}, {0.6, u"m2/m"_s}, {0, QString()}, {0, QString()}, {0, QString()}}}),
        specs.Find(u"钢丝"_s, u"S1"_s, {{{0, QString()}, {0, QString()}, {0, QString()}, {0, QString()}, {1, u"m"_s}}}),
        specs.Find(u"T"_s, u"S"_s, {{{1, u"kg"_s}, {0.125, u"m2"_s}, {2.675, u"m3"_s}, {1, u"个"_s}, {1.005, u"m"_s}}}),
        specs.Find(QString(), QString()),
        specs.Find(QString(), u"无类型"_s, {{{7.85, u"kg/m"_s}, {0, QString()}, {0, QString()}, {0, QString()}, {0, QString()}}}),
    };
    const QString formulas[] = {u"6"_s, u"0.125"_s, u"2.675*1000+250"_s, u"1.0005"_s, u"-3.5"_s, QString(),
                                u"123456.789"_s, u"1e-7"_s, u"(3+4)*1.5"_s, u"abc"_s};
    const QString counts[] = {u"1"_s, u"2"_s, u"0.5"_s, QString(), u"2.5"_s, u"3*7"_s, u"0.0005"_s};
    int compared = 0;
    // The remainders used below (2, 3, 4, 5, 7, 10) repeat together after 420 items, so 700 pass
    // through each combination they can form.
    for (int n = 0; n < 700; ++n) {
        CSSResultData data;
        data.SetCell(0, CSSResultData::colName, u"GZ-"_s + QString::number(n));
        if (n % 3 == 0)
            data.SetCell(0, CSSResultData::colMemo, u"二层"_s);
        data.Part().ResetSpec(kinds[n % 5]);
        data.Part().SetCount(CFormulateFcty::Singleton().Create(counts[n % 7]));
        CCalItemList& quantities = data.Part().Quantities();
        // Even items type the first line only, leaving the others to borrow its formula; odd ones
        // give each line the next formula in the table.
        for (int q = 0; q < quantities.Count(); ++q)
            quantities.At(q)->SetFormula(q == 0 || n % 2 ? formulas[(n + q) % 10] : QString());
        data.Part().ComputeAll();
        for (bool extraRows : {true, false}) {
            const bool locked = n % 4 == 1;
            // A cell already in the list shows that GetTexts appends; the size check and mid(1)
            // below allow for it.
            QStringList cells {u"before"_s};
            data.GetTexts(cells, locked, extraRows);
            ASSERT_EQ(cells.size(), 1 + data.GetTextCount(extraRows));
            ASSERT_EQ(cells.mid(1), formerTexts(data, locked, extraRows)) << "item " << n;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 1400);
}
