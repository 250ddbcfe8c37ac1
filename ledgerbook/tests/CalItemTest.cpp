/*
 * Tests CCalItemList, the quantities calculated for one item, and the singleton that points at the
 * quantity being edited. A specification decides the kinds in the list; a value is the coefficient
 * times the formula times the count, and a quantity without its own formula uses the first one's.
 * The tests build specifications through the cache, set formulas, and compare values, text cells
 * and stored bytes with results worked out by hand.
 */
#include "LedgerbookTestSupport.h"
#include "ironcat/model/StatType.h"
#include "ledgerbook/model/CalItem.h"
#include "ledgerbook/model/CurCalcItem.h"
#include "platform/archive/CException.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace VL_RESULT;
using namespace ledgertest;

namespace {

const flyweight::CCacheSpec* spec(const QString& type, const QString& name, const SpecPairs& pairs)
{
    return flyweight::CCacheSpecMng::GetObj().Find(type, name, pairs);
}

// 7.85 kg/m and 0.6 m2/m; volume and count without a unit.
const flyweight::CCacheSpec* angleSpec()
{
    // The pairs stand in kind order, 0 to 4: mass, area, volume, count, length. A zero without a
    // unit yields no quantity, so this one gives kinds 0 and 1.
    return spec(u"角钢"_s, u"L50×5"_s,
                {{{7.85, u"kg/m"_s}, {0.6, u"m2/m"_s}, {0, QString()}, {0, QString()}, {0, QString()}}});
}

const flyweight::CCacheSpec* lengthOnlySpec()
{
    return spec(u"钢丝"_s, u"S1"_s, {{{0, QString()}, {0, QString()}, {0, QString()}, {0, QString()}, {1, u"m"_s}}});
}

std::vector<int> kinds(const CCalItemList& list)
{
    std::vector<int> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list.KindAt(i));
    return result;
}

class Quantities : public LedgerFixture {};

} // namespace

TEST_F(Quantities, TheSpecificationDecidesWhichKindsTheListHolds)
{
    CCalItemList list;
    // A new list already holds one nameless quantity, which keeps a formula typed before any
    // specification is known.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0)->GetName(), QString());
    list.At(0)->SetFormula(u"6"_s);

    list.ResetFromSpec(*angleSpec());
    EXPECT_EQ(kinds(list), (std::vector<int> {0, 1}));
    EXPECT_EQ(list.At(0)->GetFormulaText(), u"6"_s);

    list.At(1)->SetFormula(u"10"_s);
    list.ResetFromSpec(*lengthOnlySpec());
    EXPECT_EQ(kinds(list), (std::vector<int> {4}));
    EXPECT_EQ(list.At(0)->GetFormulaText(), u"6"_s); // the first formula stays, the area's goes

    // No kind at all: the former first quantity stays as it is.
    list.ResetFromSpec(flyweight::CCacheSpecMng::s_Empty);
    EXPECT_EQ(kinds(list), (std::vector<int> {4}));
    EXPECT_EQ(list.At(0)->GetFormulaText(), u"6"_s);

    // All five kinds with units.
    list.ResetFromSpec(*spec(u"T"_s, u"S"_s,
                             {{{1, u"kg"_s}, {1, u"m2"_s}, {1, u"m3"_s}, {1, u"个"_s}, {1, u"m"_s}}}));
    EXPECT_EQ(kinds(list), (std::vector<int> {0, 1, 2, 3, 4}));
    const char* names[] = {"质量", "面积", "体积", "计数", "长度"};
    const char* units[] = {"kg", "m2", "m3", "个", "m"};
    // These digits are not those of the result lines, which the tests below expect with two
    // decimals, such as 94.20 kg.
    const int decimals[] = {1, 3, 3, 1, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.At(i)->GetName(), QString::fromUtf8(names[i]));
        EXPECT_EQ(list.At(i)->GetUnit(), QString::fromUtf8(units[i]));
        EXPECT_EQ(list.At(i)->GetDecimals(), decimals[i]);
    }
    // Kinds run from 0 to 4, and a number outside gives a null result instead of an exception.
    EXPECT_EQ(CreateCalItem(5), nullptr);
    EXPECT_EQ(CreateCalItem(-1), nullptr);
}

TEST_F(Quantities, ValuesFollowTheFirstFormulaTheCountAndTheCoefficients)
{
    const flyweight::CCacheSpec& s = *angleSpec();
    CCalItemList list;
    list.ResetFromSpec(s);
    list.SetFormulaAt(0, u"6"_s, s, 2);
    // 7.85*6*2 is 94.2; the area has no formula of its own and takes the 6, so 0.6*6*2 is 7.2.
    EXPECT_NEAR(list.At(0)->GetValue(), 94.2, 1e-9);
    EXPECT_NEAR(list.At(1)->GetValue(), 7.2, 1e-9);

    QStringList cells(4);
    // Row i goes to cell 1 + 2*i here, so cells 0 and 2 stay empty.
    list.FillResultCells(cells, 2, 1, u"2"_s, &s, true);
    EXPECT_EQ(cells, (QStringList {QString(), u"质量:7.85kg/m*6*2=94.20 kg"_s, QString(), u"面积:0.6m2/m*6*2=7.20 m2"_s}));

    // The area's own formula changes the area only; a new first formula changes all.
    list.SetFormulaAt(1, u"10"_s, s, 2);
    EXPECT_NEAR(list.At(0)->GetValue(), 94.2, 1e-9);
    EXPECT_NEAR(list.At(1)->GetValue(), 12.0, 1e-9);
    // With its own formula gone the area follows the first again: 7.85*1*3 is 23.55 and 0.6*1*3 is
    // 1.8.
    list.At(1)->SetFormula(QString());
    list.SetFormulaAt(0, u"1"_s, s, 3);
    EXPECT_NEAR(list.At(0)->GetValue(), 23.55, 1e-9);
    EXPECT_NEAR(list.At(1)->GetValue(), 1.8, 1e-9);
    EXPECT_NEAR(list.ValueOfKind(CStatType(ICoefStorage::area)), 1.8, 1e-9);
    EXPECT_EQ(list.ValueOfKind(CStatType(ICoefStorage::length)), 0.0);

    // Outside the list nothing happens.
    list.SetFormulaAt(2, u"5"_s, s, 3);
    list.SetFormulaAt(-1, u"5"_s, s, 3);
    EXPECT_EQ(list.Count(), 2);

    // A coefficient of 1 leaves the coefficient out of the line.
    const flyweight::CCacheSpec& unit = *lengthOnlySpec();
    list.ResetFromSpec(unit);
    list.SetFormulaAt(0, u"6"_s, unit, 2);
    EXPECT_EQ(list.At(0)->GetResultLine(u"2"_s, unit, *list.At(0)), u"长度:6*2=12.00 m"_s);
}

TEST_F(Quantities, HiddenExtraRowsShowTheFirstQuantityOnly)
{
    const flyweight::CCacheSpec& s = *angleSpec();
    CCalItemList list;
    list.ResetFromSpec(s);
    list.SetFormulaAt(0, u"6"_s, s, 1);
    list.SetFormulaAt(1, u"2"_s, s, 1);
    QStringList cells(4);
    // Offset 0 puts the formulas in the cells before the results; with the flag off, cells 2 and 3
    // stay empty.
    list.FillFormulaCells(cells, 2, 0, false);
    list.FillResultCells(cells, 2, 1, u"1"_s, &s, false);
    EXPECT_EQ(cells, (QStringList {u"6"_s, u"质量:7.85kg/m*6*1=47.10 kg"_s, QString(), QString()}));
    list.FillFormulaCells(cells, 2, 0, true);
    EXPECT_EQ(cells[2], u"2"_s);

    // Without a type name no line is written.
    QStringList none(2);
    list.FillResultCells(none, 2, 1, u"1"_s, &flyweight::CCacheSpecMng::s_Empty, true);
    list.FillResultCells(none, 2, 1, u"1"_s, nullptr, true);
    EXPECT_EQ(none, QStringList(2));
}

TEST_F(Quantities, ACopyClonesTheQuantitiesAndSharesTheFormulas)
{
    const flyweight::CCacheSpec& s = *angleSpec();
    CCalItemList list;
    list.ResetFromSpec(s);
    list.SetFormulaAt(0, u"6"_s, s, 1);
    const CCalItemList copy(list);
    // The quantities are separate objects but hold the same formula object; giving the original a
    // new formula must leave the copy's value, 7.85*6, alone.
    EXPECT_NE(copy.At(0), list.At(0));
    EXPECT_EQ(copy.At(0)->GetFormulate(), list.At(0)->GetFormulate());
    list.SetFormulaAt(0, u"1"_s, s, 1);
    EXPECT_NEAR(copy.At(0)->GetValue(), 47.1, 1e-9);
}

TEST_F(Quantities, StoredBytesReadBackAsStored)
{
    const flyweight::CCacheSpec& s = *angleSpec();
    CCalItemList list;
    list.ResetFromSpec(s);
    list.SetFormulaAt(0, u"6"_s, s, 2);
    const double mass = list.At(0)->GetValue(), area = list.At(1)->GetValue();
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { list.Store(ar); });
    // The list is a count followed by kind, formula text and value for each quantity. The area's
    // text is empty because it follows the first formula.
    EXPECT_EQ(bytes, dword(2) + dword(0) + text(u"6"_s) + real(mass) + dword(1) + text(QString()) + real(area));

    CCalItemList loaded;
    EXPECT_EQ(loadBytes(bytes, [&](platform::CArchive& ar) { loaded.Load(ar); }), 0u);
    EXPECT_EQ(kinds(loaded), (std::vector<int> {0, 1}));
    EXPECT_EQ(loaded.At(0)->GetFormulaText(), u"6"_s);
    EXPECT_EQ(loaded.At(0)->GetValue(), mass);
    EXPECT_EQ(loaded.At(1)->GetValue(), area);
    EXPECT_EQ(loaded.At(1)->GetFormulate(), CFormulateFcty::Empty());

    // Values are read as stored, not recomputed.
    const QByteArray odd = dword(1) + dword(4) + text(u"2"_s) + real(99.5);
    EXPECT_EQ(loadBytes(odd, [&](platform::CArchive& ar) { loaded.Load(ar); }), 0u);
    EXPECT_EQ(loaded.At(0)->GetValue(), 99.5);
}

TEST_F(Quantities, ADamagedListFailsAndKeepsTheOldOne)
{
    CCalItemList list;
    list.At(0)->SetFormula(u"3"_s);
    // The first entry is valid and the second has kind 5, just past the last, so a load that
    // filled the list as it read would already have lost the old formula.
    const QByteArray badKind = dword(2) + dword(0) + text(u"6"_s) + real(1) + dword(5) + text(QString()) + real(0);
    EXPECT_THROW(loadBytes(badKind, [&](platform::CArchive& ar) { list.Load(ar); }), platform::CArchiveException);
    // Announces three quantities but ends before the value of the first.
    const QByteArray cut = dword(3) + dword(0) + text(u"6"_s);
    EXPECT_THROW(loadBytes(cut, [&](platform::CArchive& ar) { list.Load(ar); }), platform::CArchiveException);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0)->GetFormulaText(), u"3"_s);
}

TEST_F(Quantities, TheCurrentQuantityTakesTheDialogsFormula)
{
    CCalItemList list;
    list.ResetFromSpec(*angleSpec());
    cur::CCurCalcItem& current = cur::CCurCalcItem::Singleton();
    // The singleton outlives each test, so it starts without a quantity here and is released at
    // the end, before the list it points into is destroyed.
    current.Init(nullptr);
    EXPECT_EQ(current.GetSaveFmtStr(), QString());
    current.UpdateFormu(u"1"_s); // nothing current: nothing happens

    // Only indices 0 and 1 exist, so 5 leaves nothing current.
    list.MakeCurrent(5);
    EXPECT_EQ(current.GetCur(), nullptr);
    list.MakeCurrent(1);
    EXPECT_EQ(current.GetCur(), list.At(1));
    current.UpdateFormu(u"2+3"_s);
    EXPECT_EQ(current.GetSaveFmtStr(), u"2+3"_s);
    EXPECT_EQ(list.At(1)->GetValue(), 0.0); // no recomputation
    current.ChangeFormuToParam();
    EXPECT_FALSE(list.At(1)->GetFormulate()->IsDirectEdit());
    EXPECT_EQ(current.GetSaveFmtStr(), u"CFormulateParam$$"_s);
    // Going back to direct editing gives the shared empty formula and not the earlier 2+3.
    current.ChangeFormuToDirect();
    EXPECT_EQ(list.At(1)->GetFormulate(), CFormulateFcty::Empty());
    const FormulatePtr f = CFormulateFcty::Singleton().Create(u"4"_s);
    current.ReplaceFormulate(f);
    EXPECT_EQ(list.At(1)->GetFormulate(), f);
    current.Init(nullptr);
}
