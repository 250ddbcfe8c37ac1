/*
 * Tests CSSResultData, one item row, against a small library that the fixture installs before each
 * test. Typed cells set the type, specification, formula and count; the library supplies the
 * coefficients, and the tests check the resulting kinds, values and cell texts. Further tests
 * cover parameters in the count, the byte layout, failed loads, a changed library and the formula
 * dialog's singleton.
 */
#include "LedgerbookTestSupport.h"
#include "ironcat/library/MatGrade.h"
#include "ironcat/model/StatType.h"
#include "ironcat/types/BuiltinSections.h"
#include "ironcat/types/CoefMaterial.h"
#include "ledgerbook/model/CalcPart.h"
#include "ledgerbook/model/CurCalcItem.h"
#include "platform/archive/CException.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace VL_RESULT;
using namespace ledgertest;

namespace {

// A small library: an angle and a cold-formed channel with one specification each, the
// plate, and a user material with its own coefficients.
class Items : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        auto angle = std::make_shared<CAngleIron>();
        angle->AddSpec(u"L50×5"_s, u"1"_s, 7.85, 0);
        auto channel = std::make_shared<CInvoluteSlotIron>();
        channel->AddSpec(u"C160×60×20×3"_s, u"1"_s, 6.5, 0);
        auto material = std::make_shared<CCoefMaterial>(u"钢丝"_s, u"40"_s);
        material->UnitDefCoef().Defaults().SetVal(ICoefStorage::mass, 1.5);
        material->UnitDefCoef().Defaults().SetVal(ICoefStorage::length, 1.0);
        material->SetProportionUnit(u"kg/m"_s);
        material->UnitDefCoef().SetUnit(ICoefStorage::length, u"m"_s);
        auto spec = std::make_unique<CMatSpec>();
        spec->SetName(u"W2"_s);
        spec->SetCode(u"1"_s);
        // W2 sets only its mass; the length 1 comes from the type's defaults, while 2.5 replaces
        // the default 1.5. A formula of 10 and a count of 3 thus give 75 kg and 30 m.
        spec->Coefs().SetVal(ICoefStorage::mass, 2.5);
        material->PutSpec(std::move(spec));
        library.Add(angle);
        library.Add(channel);
        library.Add(std::make_shared<CArmorPlate>());
        library.Add(material);
        // Units the unit table lacks, typed in the type dialog: counted as any unit.
        auto basket = std::make_shared<CCoefMaterial>(u"吊篮"_s, u"41"_s);
        basket->UnitDefCoef().Defaults().SetVal(ICoefStorage::mass, 1.0);
        basket->UnitDefCoef().Defaults().SetVal(ICoefStorage::area, 1.0);
        basket->UnitDefCoef().SetUnit(ICoefStorage::mass, u"t"_s);
        basket->UnitDefCoef().SetUnit(ICoefStorage::area, u"M2"_s);
        auto basketSpec = std::make_unique<CMatSpec>();
        basketSpec->SetName(u"D1"_s);
        basketSpec->SetCode(u"1"_s);
        // The unit t is shown but not converted: 2*10*3 is reported as 60.00 kg.
        basketSpec->Coefs().SetVal(ICoefStorage::mass, 2);
        basketSpec->Coefs().SetVal(ICoefStorage::area, 0.5);
        basket->PutSpec(std::move(basketSpec));
        library.Add(basket);
        ISpecLookup::Install(&library);
    }

    // Cells per row: 0 lock, 1 name, 2 type, 3 specification, 4 grade, 5 formula, 6 count, 7
    // result, 8 memo. With extra rows, column c of row r is at 9*r + c.
    static QStringList cells(const CSSResultData& item, bool extraRows = false)
    {
        QStringList result;
        item.GetTexts(result, false, extraRows);
        return result;
    }
    static std::vector<int> kinds(const CSSResultData& item)
    {
        std::vector<int> result;
        for (int i = 0; i < item.Part().Quantities().Count(); ++i)
            result.push_back(item.Part().Quantities().KindAt(i));
        return result;
    }
    static double value(const CSSResultData& item, int kind) { return item.ValueOfKind(CStatType(kind)); }
    // An item of the angle L50×5 with the first formula and the count typed.
    static CSSResultData angleItem(const QString& formula, const QString& count)
    {
        // The type must come first, because SetCell refuses a specification without one. An empty
        // formula is not typed at all, which leaves the new item's own.
        CSSResultData item;
        EXPECT_TRUE(item.SetCell(0, CSSResultData::colType, u"角钢"_s));
        EXPECT_TRUE(item.SetCell(0, CSSResultData::colSpec, u"L50×5"_s));
        if (!formula.isEmpty()) {
            EXPECT_TRUE(item.SetCell(0, CSSResultData::colFormula, formula));
        }
        EXPECT_TRUE(item.SetCell(0, CSSResultData::colCount, count));
        return item;
    }

    CShpTypeSpecLookup library;
};

constexpr int M = ICoefStorage::mass, A = ICoefStorage::area, L = ICoefStorage::length;

} // namespace

TEST_F(Items, ANewItemShowsEmptyCells)
{
    const CSSResultData item;
    EXPECT_TRUE(item.IsEmpty());
    // The count cell is empty although the count text is 0; only the lock cell shows something.
    EXPECT_EQ(cells(item), (QStringList {u"0"_s, QString(), QString(), QString(), QString(), QString(), QString(),
                                         QString(), QString()}));
    // GetTexts appends to the list it gets, so the text already there moves the lock cell to index
    // 1; the row adds nine cells, as the item has one quantity even with extra rows asked for.
    QStringList locked {u"before"_s};
    item.GetTexts(locked, true, true);
    ASSERT_EQ(locked.size(), 10);
    EXPECT_EQ(locked[1], u"1"_s);
    EXPECT_EQ(item.Part().GetCountText(), u"0"_s);
}

TEST_F(Items, QuantitiesPerKindEqualHandComputedValues)
{
    struct Case {
        const char* what;
        QString type, spec, formula, count;
        std::vector<int> kinds;
        double mass, area, length;
        QString firstLine;
    };
    // By hand for the areas: the angle has 0.2 m2/m, so 0.2*6*2 is 2.4; the channel has 0.64 m2/m,
    // so 0.64*4.5*3 is 8.64. The lines print the evaluated formula and count, 2.5*4 as 10 and 1+2
    // as 3, and omit a coefficient of 1.
    const Case cases[] = {
        {"angle", u"角钢"_s, u"L50×5"_s, u"6"_s, u"2"_s, {M, A}, 94.2, 2.4, 0, u"质量:7.85kg/m*6*2=94.20 kg"_s},
        {"channel", u"冷弯内卷边槽钢"_s, u"C160×60×20×3"_s, u"4.5"_s, u"1+2"_s, {M, A}, 87.75, 8.64, 0,
         u"质量:6.5kg/m*4.5*3=87.75 kg"_s},
        // The plate without a specification: mass and area per square metre, 1 each.
        {"plate", u"钢板"_s, QString(), u"2.5*4"_s, u"2"_s, {M, A}, 20, 20, 0, u"质量:10*2=20.00 kg"_s},
        {"user material", u"钢丝"_s, u"W2"_s, u"10"_s, u"3"_s, {M, L}, 75, 0, 30, u"质量:2.5kg/m*10*3=75.00 kg"_s},
        {"units the table lacks", u"吊篮"_s, u"D1"_s, u"10"_s, u"3"_s, {M, A}, 60, 15, 0, u"质量:2t*10*3=60.00 kg"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSSResultData item;
        ASSERT_TRUE(item.SetCell(0, CSSResultData::colType, c.type));
        if (!c.spec.isEmpty()) {
            ASSERT_TRUE(item.SetCell(0, CSSResultData::colSpec, c.spec));
        }
        EXPECT_TRUE(item.SetCell(0, CSSResultData::colFormula, c.formula));
        EXPECT_TRUE(item.SetCell(0, CSSResultData::colCount, c.count));
        EXPECT_EQ(kinds(item), c.kinds);
        EXPECT_NEAR(value(item, M), c.mass, 1e-4);
        EXPECT_NEAR(value(item, A), c.area, 1e-4);
        EXPECT_NEAR(value(item, L), c.length, 1e-4);
        EXPECT_EQ(value(item, ICoefStorage::volume), 0.0);
        const QStringList shown = cells(item);
        EXPECT_EQ(shown[2], c.type);
        EXPECT_EQ(shown[3], c.spec);
        EXPECT_EQ(shown[5], c.formula);
        EXPECT_EQ(shown[7], c.firstLine);
    }
}

TEST_F(Items, UnknownTypesAndSpecificationsAreToldAndChangeNothing)
{
    CSSResultData item = angleItem(u"6"_s, u"2"_s);
    const QStringList before = cells(item);

    // Both entries are refused, each with its own message in order, and the cells must equal the
    // earlier copy: a failed lookup may not touch the item.
    EXPECT_FALSE(item.SetCell(0, CSSResultData::colType, u"木材"_s));
    EXPECT_FALSE(item.SetCell(0, CSSResultData::colSpec, u"L99"_s));
    EXPECT_EQ(takeMessages(), (QStringList {u"材料库中没有类型“木材”"_s, u"类型“角钢”中没有规格“L99”"_s}));
    EXPECT_EQ(cells(item), before);

    // A type alone gives the type's own coefficients; a specification without a type is told.
    ASSERT_TRUE(item.SetCell(0, CSSResultData::colType, u"冷弯内卷边槽钢"_s));
    EXPECT_EQ(cells(item)[3], QString());
    EXPECT_EQ(kinds(item), (std::vector<int> {M, A}));
    CSSResultData fresh;
    EXPECT_FALSE(fresh.SetCell(0, CSSResultData::colSpec, u"L50×5"_s));
    // takeMessages also empties the store, so only the newest message is expected here.
    EXPECT_EQ(takeMessages(), (QStringList {u"请先输入类型"_s}));

    // Without a library every type is unknown.
    ISpecLookup::Install(nullptr);
    EXPECT_FALSE(fresh.SetCell(0, CSSResultData::colType, u"角钢"_s));
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_TRUE(fresh.IsEmpty());

    // Erasing the type clears the specification.
    EXPECT_TRUE(item.SetCell(0, CSSResultData::colType, QString()));
    EXPECT_TRUE(item.IsEmpty());
}

TEST_F(Items, NameMemoGradeAndReadOnlyCells)
{
    CSSResultData item;
    EXPECT_TRUE(item.SetCell(0, CSSResultData::colName, u"梁1"_s));
    EXPECT_TRUE(item.SetCell(0, CSSResultData::colMemo, u"备注"_s));
    EXPECT_TRUE(item.SetCell(0, CSSResultData::colGrade, u"Q235"_s));
    // The lock and result columns cannot be typed into, and row 3 lies beyond the item's single
    // quantity.
    EXPECT_FALSE(item.SetCell(0, CSSResultData::colLock, u"1"_s));
    EXPECT_FALSE(item.SetCell(0, CSSResultData::colResult, u"5"_s));
    EXPECT_FALSE(item.SetCell(3, CSSResultData::colFormula, u"5"_s));
    EXPECT_EQ(cells(item), (QStringList {u"0"_s, u"梁1"_s, QString(), QString(), u"Q235"_s, QString(), QString(),
                                         QString(), u"备注"_s}));
    EXPECT_EQ(item.Part().GetGrade(), mat_grade::F_MatGrade::Find(u"Q235"_s));
    // The word 空 typed as a grade means no grade, so an empty name is kept and not the word.
    EXPECT_TRUE(item.SetCell(0, CSSResultData::colGrade, u"空"_s));
    EXPECT_EQ(item.Part().GetGradeName(), QString());
    EXPECT_EQ(item.Part().GetGrade(), mat_grade::F_MatGrade::Find(QString()));
}

TEST_F(Items, ExtraRowsShowEveryQuantity)
{
    CSSResultData item = angleItem(u"6"_s, u"2"_s);
    // Row 1 is the area, which now has a formula of its own: 0.2*10*2 is 4.00.
    item.SetCell(1, CSSResultData::colFormula, u"10"_s);
    EXPECT_EQ(cells(item).size(), 9);
    const QStringList all = cells(item, true);
    ASSERT_EQ(all.size(), 18);
    // Second row: 14 is 9+5, the formula, and 16 is 9+7, the result. Cell 9 is empty because the
    // lock belongs to the item and shows in its first row.
    EXPECT_EQ(all[14], u"10"_s);
    EXPECT_EQ(all[16], u"面积:0.2m2/m*10*2=4.00 m2"_s);
    EXPECT_EQ(all[9], QString());
    EXPECT_TRUE(item.IsDirectEdit(1));
    // An index past the last quantity counts as directly edited.
    EXPECT_TRUE(item.IsDirectEdit(7));
}

TEST_F(Items, ACountBoundToParametersStaysBoundAfterReloading)
{
    CSSResultData item = angleItem(u"6"_s, u"n*2"_s);
    // While n has no value the count is marked with a question mark and the amounts stay 0.
    EXPECT_EQ(cells(item)[6], u"n*2?"_s);
    EXPECT_EQ(value(item, M), 0.0);

    EXPECT_TRUE(item.Rebind(Params({{u"n"_s, 1}})));
    EXPECT_NEAR(value(item, M), 94.2, 1e-4);
    EXPECT_FALSE(item.Rebind(Params({{u"n"_s, 1}})));

    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { item.Store(ar); });
    CSSResultData loaded;
    loadBytes(bytes, [&](platform::CArchive& ar) { loaded.Load(ar); });
    EXPECT_NEAR(value(loaded, M), 94.2, 1e-4);
    // Editing the row after loading uses the bound count.
    loaded.SetCell(0, CSSResultData::colFormula, u"3"_s);
    // 7.85*3*2 is 47.1; with the binding lost, n would have no value and the result would be 0.
    EXPECT_NEAR(value(loaded, M), 47.1, 1e-4);
    EXPECT_EQ(cells(loaded)[7], u"质量:7.85kg/m*3*2=47.10 kg"_s);
}

TEST_F(Items, StoredItemBytes)
{
    CSSResultData item;
    item.SetCell(0, CSSResultData::colName, u"梁"_s);
    item.SetCell(0, CSSResultData::colMemo, u"m"_s);
    item.SetCell(0, CSSResultData::colGrade, u"Q235"_s);
    item.SetCell(0, CSSResultData::colType, u"钢板"_s);
    item.SetCell(0, CSSResultData::colFormula, u"2.5"_s);
    item.SetCell(0, CSSResultData::colCount, u"2"_s);
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { item.Store(ar); });
    // An item is stored as name, memo, grade and count, then the specification, then the
    // quantities. The string and value lists start with a two-byte count, low byte first. The mass
    // is 2.5*2, or 5, and the area has the same value with an empty text, because it follows the
    // first formula.
    const QByteArray expected = text(u"梁"_s) + text(u"m"_s) + text(u"Q235"_s) + text(u"2"_s) +
                                // type and specification, five units, five values
                                QByteArray("\x02\x00", 2) + text(u"钢板"_s) + text(QString()) + QByteArray("\x05\x00", 2) +
                                text(u"kg/m"_s) + text(u"m2/m2"_s) + text(QString()) + text(QString()) +
                                text(QString()) + QByteArray("\x05\x00", 2) + real(1) + real(1) + real(0) + real(0) +
                                real(0) +
                                // the quantities
                                dword(2) + dword(0) + text(u"2.5"_s) + real(5) + dword(1) + text(QString()) + real(5);
    EXPECT_EQ(bytes.toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    CSSResultData loaded;
    EXPECT_EQ(loadBytes(bytes, [&](platform::CArchive& ar) { loaded.Load(ar); }), 0u);
    EXPECT_EQ(cells(loaded, true), cells(item, true));
    // The addresses agree because equal specifications share one cached object.
    EXPECT_EQ(&loaded.Part().GetSpec().Get(), &item.Part().GetSpec().Get());
}

TEST_F(Items, ASpecificationWithTooFewEntriesFailsToLoad)
{
    // The unit list announces one entry where five belong. The name comes earlier in the stream,
    // so finding the old name afterwards shows that it is not taken over before the specification
    // has been read.
    const QByteArray shortUnits = text(QString()) + text(QString()) + text(QString()) + text(u"1"_s) +
                                  QByteArray("\x02\x00", 2) + text(u"T"_s) + text(u"S"_s) + QByteArray("\x01\x00", 2) +
                                  text(u"kg/m"_s) + QByteArray("\x05\x00", 2) + real(1) + real(1) + real(0) + real(0) +
                                  real(0) + dword(0);
    CSSResultData item;
    item.SetCell(0, CSSResultData::colName, u"kept"_s);
    EXPECT_THROW(loadBytes(shortUnits, [&](platform::CArchive& ar) { item.Load(ar); }),
                 platform::CInvalidArgException);
    EXPECT_EQ(item.GetName(), u"kept"_s);
}

TEST_F(Items, TheOlderTwoCoefficientLayoutReads)
{
    // Type, specification, two units and two values, without counts; a kind this layout lacks,
    // such as length, must read as not yielded.
    const QByteArray old = text(u"角钢"_s) + text(u"L50×5"_s) + text(u"kg/m"_s) + text(u"m2/m"_s) + real(7.85) + real(0.2);
    CSpecPart part;
    EXPECT_EQ(loadBytes(old, [&](platform::CArchive& ar) { part.LoadTwoCoefficients(ar); }), 0u);
    EXPECT_EQ(part.Get().GetType(), u"角钢"_s);
    EXPECT_EQ(part.Get().GetProportionValAt(0), 7.85);
    EXPECT_EQ(part.Get().GetProportionUnitAt(1), u"m2/m"_s);
    EXPECT_FALSE(YieldsKind(part.Get(), ICoefStorage::length));
}

TEST_F(Items, RefreshingFollowsTheChangedLibrary)
{
    CSSResultData item = angleItem(u"1"_s, u"1"_s);
    EXPECT_FALSE(item.RefreshSpec());

    CShpTypeSpecLookup changed;
    auto angle = std::make_shared<CAngleIron>();
    angle->AddSpec(u"L50×5"_s, u"1"_s, 8, 0);
    changed.Add(angle);
    ISpecLookup::Install(&changed);
    EXPECT_TRUE(item.RefreshSpec());
    // 8*1*1: the value is recomputed along with the coefficient.
    EXPECT_NEAR(value(item, M), 8.0, 1e-9);

    // A type the library lost leaves the item as it is.
    ISpecLookup::Install(&library);
    CShpTypeSpecLookup empty;
    ISpecLookup::Install(&empty);
    EXPECT_FALSE(item.RefreshSpec());
    EXPECT_NEAR(value(item, M), 8.0, 1e-9);
}

TEST_F(Items, TheFormulaDialogsFormulaRecomputesTheItem)
{
    CSSResultData item = angleItem(QString(), u"2"_s);
    // The dialog works on the singleton's current quantity, not on the item. RecomputeAt follows
    // the replacement to bring the item's values up to date, here 7.85*6*2, or 94.2.
    item.MakeCurrent(0);
    cur::CCurCalcItem::Singleton().ReplaceFormulate(CFormulateFcty::Singleton().Create(u"3*2"_s));
    item.RecomputeAt(0);
    EXPECT_NEAR(value(item, M), 94.2, 1e-4);
    EXPECT_NEAR(value(item, A), 2.4, 1e-4); // follows the first formula
    item.MakeCurrent(0);
    cur::CCurCalcItem::Singleton().ChangeFormuToDirect();
    item.RecomputeAt(0);
    // The switch left an empty formula, and the type and count alone give 0.
    EXPECT_EQ(value(item, M), 0.0);
    // The singleton still points into the item, so it is cleared before the item is destroyed.
    cur::CCurCalcItem::Singleton().Init(nullptr);
}

namespace {

// A library whose type answers nothing for an empty specification name.
class TypeWithoutDefault : public ISpecLookup {
public:
    bool HasType(const QString& type) const override { return type == u"T"_s; }
    bool GetAllProportions(const QString& type, const QString& spec, SpecPairs* pairs) const override
    {
        // Refusing leaves *pairs untouched; the empty name is refused too, which is the case the
        // next test needs.
        if (type != u"T"_s || spec != u"S"_s)
            return false;
        *pairs = {{{2, u"kg/m"_s}, {0, QString()}, {0, QString()}, {0, QString()}, {1, u"m"_s}}};
        return true;
    }
};

} // namespace

TEST_F(Items, AKnownTypeWithoutDefaultWaitsForItsSpecification)
{
    TypeWithoutDefault lookup;
    ISpecLookup::Install(&lookup);
    CSSResultData item;
    EXPECT_TRUE(item.SetCell(0, CSSResultData::colType, u"T"_s));
    EXPECT_FALSE(item.IsEmpty());
    EXPECT_EQ(cells(item)[2], u"T"_s);
    EXPECT_EQ(item.Part().Quantities().Count(), 1);
    EXPECT_TRUE(item.SetCell(0, CSSResultData::colSpec, u"S"_s));
    EXPECT_EQ(kinds(item), (std::vector<int> {M, L}));
    // Erasing the specification is accepted even though the lookup has nothing for the empty name,
    // whereas the unknown X is refused with a message.
    EXPECT_TRUE(item.SetCell(0, CSSResultData::colSpec, QString()));
    EXPECT_EQ(cells(item)[3], QString());
    EXPECT_FALSE(item.SetCell(0, CSSResultData::colSpec, u"X"_s));
    EXPECT_EQ(takeMessages(), (QStringList {u"类型“T”中没有规格“X”"_s}));
}
