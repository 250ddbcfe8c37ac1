/*
 * Checks the steel section types through their public behaviour: creation by class name, area per
 * metre from a specification's name, loading and saving of area tables, specification lookups, and
 * the lists, controls and dialogs that show them. Types come from the runtime class registry or
 * from hand-built archive bytes, so a test compares against the exact record layout. A shared
 * angle type with three specifications feeds the later tests, and each test makes its own copy, so
 * edits in one don't reach another. Fake lists, controls and a queue of scripted dialog answers
 * take the place of windows.
 */
#include "IroncatTestSupport.h"

#include "ironcat/types/BuiltinSections.h"
#include "ironcat/types/TableSections.h"
#include "ironcat/types/UnknownMaterial.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

// Finds the class by its registered name and lets it make the object, the same lookup by name that
// a record needs. The result is null for an unknown name and also when the object is not a T, so
// callers assert on it before use.
template<class T = CStlMatShpType>
std::unique_ptr<T> create(const char* className)
{
    const platform::CRuntimeClass* cls = platform::CRuntimeClass::FromName(className);
    if (!cls)
        return nullptr;
    return std::unique_ptr<T>(dynamic_cast<T*>(cls->CreateObject()));
}

// A table type read from a record of the given schema, without specifications.
std::unique_ptr<CAreaTableShpType> loadTableType(const char* className, std::uint16_t schema)
{
    std::unique_ptr<CAreaTableShpType> type;
    // The record is the class tag with its schema, then a zero word for an empty specification
    // array. Nothing follows it, which is a complete record for schema 1; a schema 2 record would
    // go on with its table.
    loadBytes(newClass(schema, className) + word(0),
              [&](platform::CArchive& ar) { type = ar.ReadOwned<CAreaTableShpType>(); });
    return type;
}

// Name, symbol and schema are part of what users see or files hold, so a changed value here means
// a changed format or catalogue. The eight rows with schema 2 are the classes that carry an area
// table; the others compute the area or use a constant.
TEST(BuiltinSections, TwentySevenClassesOwnTheSymbolsOneToTwentySeven)
{
    const struct {
        const char* cls;
        QString name;
        int symbol;
        std::uint16_t schema;
    } sections[] = {
        {"CAngleIron", u"角钢"_s, 1, 1},          {"CSlotIron", u"槽钢"_s, 2, 2},
        {"CIshapedIron", u"I字钢"_s, 3, 2},       {"CArmorPlate", u"钢板"_s, 4, 1},
        {"CSteelTube", u"钢管"_s, 5, 1},          {"CLightCshaped", u"轻C"_s, 6, 2},
        {"CLightIshaped", u"轻I"_s, 7, 2},        {"CCircinalIron", u"圆钢"_s, 8, 1},
        {"CHShapeIron", u"H型钢"_s, 9, 1},        {"CCShapeIron", u"C型钢"_s, 10, 2},
        {"CScrewThreadIron", u"螺纹钢"_s, 11, 1}, {"CLightRailSlotIron", u"轻轨槽钢"_s, 12, 2},
        {"CFlatIron", u"热轧扁钢"_s, 13, 1},      {"CQuadrateIron", u"方钢"_s, 14, 1},
        {"CQuadrateIronTube", u"方钢管"_s, 15, 1}, {"CHexagonIron", u"六角钢"_s, 16, 1},
        {"CEightSquareIron", u"八角钢"_s, 17, 1}, {"CInvoluteSlotIron", u"冷弯内卷边槽钢"_s, 18, 1},
        {"CEversionSlotIron", u"冷弯外卷边槽钢"_s, 19, 1}, {"CEqualSideSlotIron", u"冷弯等边槽钢"_s, 20, 1},
        {"CInequilateralAngleIron", u"冷弯不等边角钢"_s, 21, 1}, {"CEquilateralAngleIron", u"冷弯等边角钢"_s, 22, 1},
        {"CHdSeamlessRectTube", u"冷拔无缝矩形钢管"_s, 23, 1}, {"CHdSeamlessSquareTube", u"冷拔无缝方形钢管"_s, 24, 1},
        {"CLightRail", u"轻轨"_s, 25, 2},          {"CCraneRail", u"起重机钢轨"_s, 26, 2},
        {"CFlowerPatternArmorPlate", u"花纹钢板"_s, 27, 1},
    };
    std::set<int> symbols;
    for (const auto& s : sections) {
        auto type = create(s.cls);
        ASSERT_TRUE(type) << s.cls;
        EXPECT_EQ(type->GetName(), s.name) << s.cls;
        EXPECT_EQ(type->GetSymbol(), QString::number(s.symbol)) << s.cls;
        // The registered schema carries the VERSIONABLE_SCHEMA flag besides the number, so the
        // number alone would not compare equal.
        EXPECT_EQ(type->GetRuntimeClass()->m_wSchema, platform::VERSIONABLE_SCHEMA | s.schema) << s.cls;
        EXPECT_TRUE(type->IsKindOf(&CStlMatShpType::class_record())) << s.cls;
        symbols.insert(s.symbol);
    }
    // A set drops duplicates, so 27 entries mean that no two rows share a symbol.
    EXPECT_EQ(symbols.size(), 27u);
}

// The numbers in the name are millimetres and the result is the outline in metres, as text. L50×5
// gives 4·50/1000 = 0.2 and Φ89×4 gives 3.14·89/1000 = 0.27946, so the circle uses 3.14 and the
// wall is ignored. Flat 40×4 gives 2·(40+4)/1000 = 0.088, H200×100 gives (2·200+4·100)/1000 = 0.8,
// and C160×60×20 gives 2·(160+2·60+2·20)/1000 = 0.64. Plates answer 2, their two faces, whatever
// the name says, even when it is empty.
TEST(BuiltinSections, AreaPerMetreFromTheNumbersOfTheName)
{
    const struct {
        const char* cls;
        QString spec, area;
    } cases[] = {
        {"CAngleIron", u"L50×5"_s, u"0.2"_s},
        {"CSteelTube", u"Φ89×4"_s, u"0.27946"_s},
        {"CFlatIron", u"40×4"_s, u"0.088"_s},
        {"CHShapeIron", u"H200×100×5.5×8"_s, u"0.8"_s},
        {"CInvoluteSlotIron", u"C160×60×20×3"_s, u"0.64"_s},
        {"CEversionSlotIron", u"C160×60×20×3"_s, u"0.64"_s},
        {"CHexagonIron", u"20"_s, u"0.069282"_s},
        {"CEightSquareIron", u"20"_s, u"0.06628"_s},
        {"CEqualSideSlotIron", u"100×50×3"_s, u"0.4"_s},
        {"CCircinalIron", u"Φ20"_s, u"0.0628"_s},
        {"CQuadrateIron", u"20"_s, u"0.08"_s},
        {"CArmorPlate", u"δ10"_s, u"2"_s},
        {"CArmorPlate", QString(), u"2"_s},
        {"CFlowerPatternArmorPlate", u"abc"_s, u"2"_s},
        // No number, or a point alone.
        {"CAngleIron", u"角钢"_s, u"0"_s},
        {"CAngleIron", u"."_s, u"0"_s},
        {"CAngleIron", QString(), u"0"_s},
        // Fewer numbers than the rule uses.
        {"CHShapeIron", u"H200"_s, u"0"_s},
        {"CInvoluteSlotIron", u"C160×60"_s, u"0"_s},
        {"CEqualSideSlotIron", u"100"_s, u"0"_s},
        {"CInequilateralAngleIron", u"L75"_s, u"0"_s},
        {"CHdSeamlessRectTube", u"100×50"_s, u"0.3"_s},
    };
    // A name that lacks a number the rule needs must give "0", not a partial sum: H200 has no
    // flange width and C160×60 no lip. The rectangular tube needs two numbers, so 100×50 without a
    // wall still gives 2·(100+50)/1000 = 0.3.
    for (const auto& c : cases) {
        auto type = create(c.cls);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->GetAreaRatio(c.spec), c.area) << c.cls << " " << c.spec.toStdString();
    }
    // The base class has no rule of its own, so even a well-formed name gives "0".
    EXPECT_EQ(CStlMatShpType().GetAreaRatio(u"L50×5"_s), u"0"_s);
}

// A schema 1 record holds no table, so loading has to supply the built-in one. The entry counts
// guard against a line lost from or added to a table.
TEST(TableSections, SchemaOneRecordGetsTheBuiltInTable)
{
    const struct {
        const char* cls;
        int entries;
    } counts[] = {{"CSlotIron", 45},     {"CIshapedIron", 48},       {"CLightCshaped", 22}, {"CLightIshaped", 27},
                  {"CCShapeIron", 41},   {"CLightRailSlotIron", 22}, {"CLightRail", 5},     {"CCraneRail", 4}};
    for (const auto& c : counts) {
        // A freshly created type has an empty table; it is the load that fills it. Code that
        // creates such a type directly finds no areas in it.
        EXPECT_EQ(create<CAreaTableShpType>(c.cls)->AreaTable().GetCount(), 0) << c.cls;
        auto type = loadTableType(c.cls, 1);
        ASSERT_TRUE(type) << c.cls;
        EXPECT_EQ(type->AreaTable().GetCount(), c.entries) << c.cls;
    }

    const struct {
        const char* cls;
        QString spec, area;
    } lookups[] = {
        {"CSlotIron", u"20a(7)"_s, u"0.692"_s},    {"CSlotIron", u"20a"_s, u"0"_s},
        {"CSlotIron", u"32b(10)"_s, u"1.0"_s},     {"CCShapeIron", u"32b"_s, u"1"_s},
        {"CCShapeIron", u"20a"_s, u"0.692"_s},     {"CCShapeIron", u"C200×70×20×2.5"_s, u"0.76"_s},
        {"CCShapeIron", u"C160×60×20×3"_s, u"0.64"_s}, {"CCShapeIron", u"16"_s, u"0.58"_s},
        {"CCraneRail", u"QU100"_s, u"0.8"_s},      {"CCraneRail", u"qu100"_s, u"0"_s},
        {"CIshapedIron", u"63c(17)"_s, u"1.98"_s}, {"CLightIshaped", u"70b(17.5)"_s, u"2.24"_s},
        {"CLightRail", u"30"_s, u"0.552"_s},       {"CLightCshaped", u"24a(95)"_s, u"0.86"_s},
        {"CLightRailSlotIron", u"40"_s, u"1.26"_s},
    };
    // Names are matched whole and by case: the channel table knows 20a(7) but not 20a, and QU100
    // is found where qu100 is not. Areas come back as the table writes them, which is why one 32b
    // answers "1.0" and the other "1".
    for (const auto& l : lookups) {
        auto type = loadTableType(l.cls, 1);
        EXPECT_EQ(type->GetAreaRatio(l.spec), l.area) << l.cls << " " << l.spec.toStdString();
    }
}

// Loading an old record and saving it moves it to schema 2, with the table written out. From then
// on the file, not the program, decides the areas.
TEST(TableSections, SavedTableIsSchemaTwoAndReadsBackTheSame)
{
    auto rail = loadTableType("CCraneRail", 1);
    // The expected bytes are the tag with schema 2, an empty specification array, the entry count
    // 4 and then pairs of name and area. Name order is text order, so QU100 and QU120 come before
    // QU70.
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { ar << rail.get(); });
    // The table follows the empty specification array; entries in name order.
    EXPECT_EQ(bytes, newClass(2, "CCraneRail") + word(0) + word(4) + text(u"QU100"_s) + text(u"0.8"_s) +
                         text(u"QU120"_s) + text(u"0.92"_s) + text(u"QU70"_s) + text(u"0.62"_s) + text(u"QU80"_s) +
                         text(u"0.68"_s));

    auto slot = loadTableType("CSlotIron", 1);
    std::unique_ptr<CAreaTableShpType> again;
    // The channel table has 45 entries, with brackets and letters in its names, so this round trip
    // covers more than the four rails above.
    loadBytes(storeBytes([&](platform::CArchive& ar) { ar << slot.get(); }),
              [&](platform::CArchive& ar) { again = ar.ReadOwned<CAreaTableShpType>(); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->AreaTable().entries(), slot->AreaTable().entries());

    // A stored table is what counts, not the built-in one.
    std::unique_ptr<CAreaTableShpType> own;
    // One entry with an area of its own: 20a must give the stored 0.7, and 20a(7), which the
    // built-in table lists as 0.692, must give "0". Any mixing of the two tables would show in one
    // of these.
    loadBytes(newClass(2, "CSlotIron") + word(0) + word(1) + text(u"20a"_s) + text(u"0.7"_s),
              [&](platform::CArchive& ar) { own = ar.ReadOwned<CAreaTableShpType>(); });
    EXPECT_EQ(own->GetAreaRatio(u"20a"_s), u"0.7"_s);
    EXPECT_EQ(own->GetAreaRatio(u"20a(7)"_s), u"0"_s);
}

// A schema above 2 has an unknown layout, so reading on would take the wrong bytes for data. The
// load throws instead of returning a half-read type.
TEST(TableSections, UnknownSchemaStopsTheLoad)
{
    try {
        loadTableType("CSlotIron", 3);
        // Reached only when nothing was thrown; without it a load that accepts schema 3 would pass
        // the test unnoticed.
        FAIL() << "schema 3 was accepted";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "未知材料格式");
    }
}

// A built-in type with three specifications.
std::unique_ptr<CStlMatShpType> angle()
{
    auto type = create("CAngleIron");
    // The blank in the code is deliberate, since AddSpec takes blanks out and the tests expect
    // 12a. The last argument, the area, is 0 here, yet the tests expect areas computed from the
    // names: 0.2, 0.252 and 0.3.
    type->AddSpec(u"L50×5"_s, u"12 a"_s, 3.77, 0);
    type->AddSpec(u"L63×6"_s, u"1001"_s, 5.72, 0);
    type->AddSpec(u"L75×8"_s, u"2001"_s, 9.03, 0);
    return type;
}

// Specifications are kept in the order they were added and are identified by name, compared by
// case. The steps build on each other, so the counts and positions further down depend on the
// changes above them.
TEST(StlMatShpType, SpecificationsAndTheirLookups)
{
    auto type = angle();
    EXPECT_EQ(type->GetSpecAt(0)->GetCode(), u"12a"_s);
    EXPECT_EQ(type->GetProportionUnit(), u"kg/m"_s);
    EXPECT_TRUE(type->IsSpecExist(u"L63×6"_s));
    EXPECT_FALSE(type->IsSpecExist(u"l63×6"_s));

    VL_MAT::SpecPairs pairs;
    // The filter is the beginning of the code: 12a and 1001 start with 1, while 2001 merely
    // contains it and is left out. An empty filter lets the three through.
    type->GetSpecs(u"1"_s, &pairs);
    EXPECT_EQ(pairs, (VL_MAT::SpecPairs {{u"12a"_s, u"L50×5"_s}, {u"1001"_s, u"L63×6"_s}}));
    // Emptied so that the count of 3 comes from the next call alone.
    pairs.clear();
    type->GetSpecs(QString(), &pairs);
    EXPECT_EQ(pairs.size(), 3u);

    QStringList codes, names, mass, massUnits, areas, areaUnits;
    // Six parallel lists, where the same index belongs to the same specification. The area is
    // worked out from the name, for example 4·63/1000 = 0.252 for L63×6.
    type->GetSpecTable(&codes, &names, &mass, &massUnits, &areas, &areaUnits);
    EXPECT_EQ(codes, (QStringList {u"12a"_s, u"1001"_s, u"2001"_s}));
    EXPECT_EQ(names, (QStringList {u"L50×5"_s, u"L63×6"_s, u"L75×8"_s}));
    EXPECT_EQ(mass, (QStringList {u"3.77"_s, u"5.72"_s, u"9.03"_s}));
    EXPECT_EQ(massUnits, (QStringList {u"kg/m"_s, u"kg/m"_s, u"kg/m"_s}));
    EXPECT_EQ(areas, (QStringList {u"0.2"_s, u"0.252"_s, u"0.3"_s}));
    EXPECT_EQ(areaUnits, (QStringList {u"m2/m"_s, u"m2/m"_s, u"m2/m"_s}));

    try {
        // The name is what must be unique: a new code and value don't make a second L63×6
        // acceptable, and the failed call leaves the count at 3.
        type->AddSpec(u"L63×6"_s, u"9"_s, 1, 0);
        FAIL() << "a second L63×6 was added";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "增加规格失败.");
    }
    type->ModifySpec(u"L90×8"_s, u"5"_s, 1, 0); // no such specification: nothing changes
    EXPECT_EQ(type->GetSpecCount(), 3);
    // The specification is found by its name and keeps its place; code and value are replaced, and
    // the blank is taken out of the code just as when adding.
    type->ModifySpec(u"L63×6"_s, u"30 01"_s, 6.5, 0);
    EXPECT_EQ(type->GetSpecAt(1)->GetCode(), u"3001"_s);
    EXPECT_EQ(type->GetSpecAt(1)->GetValueText(), u"6.5"_s);
    EXPECT_EQ(type->GetFirstSpec()->GetName(), u"L50×5"_s);
    EXPECT_TRUE(type->DeleteSpec(u"L50×5"_s));
    EXPECT_FALSE(type->DeleteSpec(u"L50×5"_s));
    EXPECT_EQ(type->GetSpecCount(), 2);
    // Two specifications are left, so the valid places are 0 and 1, and a place equal to the count
    // already throws.
    EXPECT_THROW(type->GetSpecAt(2), platform::CInvalidArgException);
}

// GetAllProportions fills values and units through pointers, and the rules for what it writes
// differ by case. The start values tell written from untouched: -1 and "x" have to be replaced
// where a result is checked, "keep" has to survive.
TEST(StlMatShpType, ProportionsOfSectionAndOfPlate)
{
    auto type = angle();
    double m = -1, a = -1, v = -1, c = -1, l = -1;
    QString mu = u"x"_s, au = u"x"_s, vu = u"keep"_s, cu = u"keep"_s, lu = u"x"_s;
    EXPECT_TRUE(type->GetAllProportions(u"L50×5"_s, &m, &mu, &a, &au, &v, &vu, &c, &cu, &l, &lu));
    // The mass passes through a float, so it equals 3.77f widened to double and not the double
    // 3.77.
    EXPECT_EQ(m, static_cast<double>(3.77f)); // kept in 32 bits
    EXPECT_EQ(mu, u"kg/m"_s);
    EXPECT_DOUBLE_EQ(a, 0.2);
    EXPECT_EQ(au, u"m2/m"_s);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(l, 1.0);
    // Shown as "m/m" (GetKindUnit), counted by no item: an item counts the kinds with a unit.
    EXPECT_EQ(lu, QString());
    EXPECT_EQ(type->GetKindUnit(4), (std::pair<bool, QString> {true, u"m/m"_s}));
    EXPECT_EQ(vu, u"keep"_s);
    EXPECT_EQ(cu, u"keep"_s);

    m = a = l = -1;
    // An unknown name returns false and leaves the mass as it was, so a caller must look at the
    // result before using the outputs.
    EXPECT_FALSE(type->GetAllProportions(u"L99"_s, &m, &mu, &a, &au, &v, &vu, &c, &cu, &l, &lu));
    EXPECT_EQ(m, -1);
    EXPECT_FALSE(type->GetProportionAndAreaRatio(u"L99"_s, &m, &mu, &a, &au));

    auto empty = create("CSteelTube");
    EXPECT_EQ(empty->GetProportionUnit(), u"kg/m"_s);
    lu = u"x"_s;
    // An empty name stands for the type itself and succeeds even without specifications. The
    // values are then 1, neutral factors, together with the type's units.
    EXPECT_TRUE(empty->GetAllProportions(QString(), &m, &mu, &a, &au, &v, &vu, &c, &cu, &l, &lu));
    EXPECT_EQ(m, 1.0);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(l, 1.0);
    EXPECT_EQ(mu, u"kg/m"_s);
    EXPECT_EQ(lu, QString());

    auto plate = create("CArmorPlate");
    plate->AddSpec(u"δ10"_s, u"10"_s, 78.5, 0);
    EXPECT_EQ(plate->GetAreaUnit(), u"m2/m2"_s);
    l = -1;
    lu = u"keep"_s;
    // A plate is measured by area, so its length comes back as 0 and the length unit is not
    // written at all, unlike the section above, which gave 1 and an empty unit.
    EXPECT_TRUE(plate->GetAllProportions(u"δ10"_s, &m, &mu, &a, &au, &v, &vu, &c, &cu, &l, &lu));
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(au, u"m2/m2"_s);
    EXPECT_EQ(l, 0.0);
    EXPECT_EQ(lu, u"keep"_s);
    // The area rule would give 2 for any plate name, but the name must exist among the
    // specifications for the call to succeed.
    EXPECT_FALSE(plate->GetAllProportions(u"δ12"_s, &m, &mu, &a, &au, &v, &vu, &c, &cu, &l, &lu));
    m = a = -1;
    EXPECT_TRUE(plate->GetAllProportions(QString(), &m, &mu, &a, &au, &v, &vu, &c, &cu, &l, &lu));
    EXPECT_EQ(m, 1.0);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(au, u"m2/m2"_s);
    // Calculators belong to single kinds of a type: the plate has them for mass and area but not
    // for length, and the angle has none for mass.
    EXPECT_TRUE(plate->HasCalculator(0));
    EXPECT_TRUE(plate->HasCalculator(1));
    EXPECT_FALSE(plate->HasCalculator(4));
    EXPECT_FALSE(type->HasCalculator(0));
    EXPECT_EQ(plate->Calculator(0, QString(), QString()), (std::pair<bool, double> {false, 0.0}));
}

// Kinds are numbered 0 mass, 1 area, 2 volume, 3 count, 4 length. The flag says whether the kind
// has a unit here, and an absent kind gives false with an empty text. A plate also answers "m/m"
// for kind 4, although its lists and check boxes leave length out.
TEST(StlMatShpType, KindsAndUnits)
{
    auto type = angle();
    const std::pair<bool, QString> units[] = {
        {true, u"kg/m"_s}, {true, u"m2/m"_s}, {false, QString()}, {false, QString()}, {true, u"m/m"_s}};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(type->GetKindUnit(kind), units[kind]) << kind;
    EXPECT_EQ(create("CArmorPlate")->GetKindUnit(4), (std::pair<bool, QString> {true, u"m/m"_s}));
    // A built-in type has no other type to be turned into, and null says so.
    EXPECT_TRUE(type->Upgrade() == nullptr);
}

// FillSpecList keeps the first two columns, code and name, and replaces those after them with one
// column for each value the type shows. The list has to bring those two columns along.
TEST(StlMatShpType, SpecListShowsValuesUnderTheirHeadings)
{
    FakeList list;
    list.columns = {{u"代号"_s, 2, 100}, {u"规格"_s, 2, 100}, {u"old"_s, 2, 5}};
    create("CAngleIron")->FillSpecList(&list);
    EXPECT_EQ(list.columns.size(), 3u) << "an empty type leaves the list alone";

    // The same list again: the column "old" has to go, and mass, area and length take its place, 2
    // + 3 = 5 columns.
    angle()->FillSpecList(&list);
    ASSERT_EQ(list.columns.size(), 5u);
    EXPECT_EQ(list.columns[2].title, u"质量(kg/m)"_s);
    EXPECT_EQ(list.columns[3].title, u"面积(m2/m)"_s);
    EXPECT_EQ(list.columns[4].title, u"长度(m/m)"_s);
    // Whole-number division: 400 / 6 gives 66.
    EXPECT_EQ(list.columns[2].width, (500 - 20 - 80) / 6);
    EXPECT_EQ(list.columns[4].format, 2);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[1], (QStringList {u"1001"_s, u"L63×6"_s, u"5.72"_s, u"0.252"_s, u"1"_s}));

    FakeList plateList;
    plateList.columns = {{u"代号"_s, 2, 100}, {u"规格"_s, 2, 100}};
    auto plate = create("CFlowerPatternArmorPlate");
    plate->AddSpec(u"δ4"_s, u"4"_s, 33.4, 0);
    plate->FillSpecList(&plateList);
    // A plate shows mass and area but no length, so there are 2 + 2 columns.
    ASSERT_EQ(plateList.columns.size(), 4u);
    EXPECT_EQ(plateList.columns[3].title, u"面积(m2/m2)"_s);
    EXPECT_EQ(plateList.rows[0], (QStringList {u"4"_s, u"δ4"_s, u"33.4"_s, u"2"_s}));

    // A rewritten row holds code, name, value and area.
    plate->ModifySpec(u"δ4"_s, u"5"_s, 31.4, 0);
    // Changing a specification does not touch a list already filled; the row is rewritten on
    // request, and its number must be that of an existing specification.
    plate->RefreshSpecRow(0, &plateList);
    EXPECT_EQ(plateList.rows[0], (QStringList {u"5"_s, u"δ4"_s, u"31.4"_s, u"2"_s}));
    EXPECT_THROW(plate->RefreshSpecRow(1, &plateList), platform::CInvalidArgException);

    FakeList refusing;
    refusing.columns = list.columns;
    // With insertion refused, the fill has to end quietly and leave no rows behind.
    refusing.failInsert = true;
    angle()->FillSpecList(&refusing);
    EXPECT_TRUE(refusing.rows.empty());
}

// The flag gives the direction: true shows the type's value in the control, false would read it
// back. A built-in type's data is fixed, so reading changes nothing and the controls are disabled.
TEST(StlMatShpType, ExchangeOnlyShowsAndDisables)
{
    auto type = angle();
    FakeControl name(FakeControl::Kind::Edit);
    type->ExchangeName(&name, true);
    EXPECT_EQ(name.windowText, u"角钢"_s);
    EXPECT_FALSE(name.enabled);
    FakeControl symbol(FakeControl::Kind::Edit);
    symbol.windowText = u"99"_s;
    // The control holds 99, but the symbol stays 1, and the next call with true overwrites the
    // control.
    type->ExchangeSymbol(&symbol, false);
    EXPECT_EQ(type->GetSymbol(), u"1"_s);
    type->ExchangeSymbol(&symbol, true);
    EXPECT_EQ(symbol.windowText, u"1"_s);

    FakeControl price(FakeControl::Kind::ComboBox, {u"元/kg"_s, u"元/吨"_s});
    type->ExchangePriceUnit(&price, true);
    EXPECT_EQ(price.selection, 1);
    EXPECT_FALSE(price.enabled);

    const QStringList units {u"m2"_s, u"m2/m2"_s, u"m2/m"_s, u"kg"_s, u"kg/m"_s, u"m"_s};
    for (const char* cls : {"CAngleIron", "CArmorPlate"}) {
        auto t = create(cls);
        const bool plate = QByteArray(cls) == "CArmorPlate";
        for (int kind = 0; kind < 5; ++kind) {
            // Mass and area are shown for both classes, length for the section alone, volume and
            // count for neither.
            const bool shown = kind == 0 || kind == 1 || (kind == 4 && !plate);
            FakeControl box(FakeControl::Kind::CheckBox), edit(FakeControl::Kind::Edit), combo(FakeControl::Kind::ComboBox, units);
            // The same method serves two controls: a check box gets the tick and is disabled,
            // while an edit is enabled or disabled by whether the kind is shown.
            t->ExchangeKindCheck(kind, &box, true);
            t->ExchangeKindCheck(kind, &edit, true);
            t->ExchangeKindUnit(kind, &combo, true);
            EXPECT_EQ(box.checked, shown) << cls << kind;
            EXPECT_FALSE(box.enabled);
            EXPECT_EQ(edit.enabled, shown) << cls << kind;
            EXPECT_FALSE(combo.enabled);
            EXPECT_EQ(combo.selection >= 0, kind != 4 ? shown : false) << cls << kind; // no "m/m" entry
        }
        FakeControl area(FakeControl::Kind::ComboBox, units);
        t->ExchangeKindUnit(1, &area, true);
        // "m2/m" is the beginning of "m2/m2", which stands earlier in the list. Taking the first
        // line that starts with the text would show a section with the plate's unit.
        EXPECT_EQ(area.windowText, plate ? u"m2/m2"_s : u"m2/m"_s);
    }

    // Records the row and unit it is given, so the test can see that the row number is passed on
    // unchanged.
    struct Grid : VL_MAT::IGrid4IroncatSingle {
        void SetDefPriceUnit(int row, const QString& unit) override { set = {row, unit}; }
        std::pair<int, QString> set;
    } grid;
    type->RefreshDefPriceUnit(3, &grid);
    EXPECT_EQ(grid.set, (std::pair<int, QString> {3, u"元/吨"_s}));
}

// A place of -1 means adding. The result is the code of the new specification, or an empty text
// when the user cancels or the entry is refused.
TEST(StlMatShpType, AddingSpecificationThroughDialog)
{
    testsupport::MessageBoxRecorder boxes;
    FakeIroncatUI ui;
    auto type = angle();

    // Each queued function plays one dialog: it may edit the values and returns true for OK, false
    // for cancel. They are used up in the order they were queued.
    ui.standard.push_back([](VL_MAT::CSpecEditValues&) { return false; });
    EXPECT_EQ(type->EditSpecDlg(nullptr, -1, nullptr), QString());
    ASSERT_EQ(ui.shownStandard.size(), 1u);
    EXPECT_EQ(ui.shownStandard[0].name, u"规格"_s);
    EXPECT_EQ(ui.shownStandard[0].code, QString());
    EXPECT_EQ(ui.shownStandard[0].unit, u"kg/m"_s);
    EXPECT_EQ(ui.shownStandard[0].areaUnit, u"m2/m"_s);

    ui.standard.push_back([](VL_MAT::CSpecEditValues& v) {
        v.unit.clear();
        return true;
    });
    ui.standard.push_back([](VL_MAT::CSpecEditValues& v) {
        v.name = u"L63×6"_s;
        return true;
    });
    ui.standard.push_back([](VL_MAT::CSpecEditValues& v) {
        v.name = u"L90×8"_s;
        v.code = u"3001"_s;
        v.value = 10.9;
        return true;
    });
    // The three calls meet the three answers in turn: no unit, a name already taken, and a good
    // entry. The first two each show one message and add nothing; the earlier cancel showed none.
    EXPECT_EQ(type->EditSpecDlg(nullptr, -1, nullptr), QString());
    EXPECT_EQ(type->EditSpecDlg(nullptr, -1, nullptr), QString());
    EXPECT_EQ(type->EditSpecDlg(nullptr, -1, nullptr), u"3001"_s);
    EXPECT_EQ(boxes.texts(), (QStringList {u"规格名或单位名不能为空!"_s, u"规格名重复,增加失败!"_s}));
    ASSERT_EQ(type->GetSpecCount(), 4);
    EXPECT_EQ(type->GetSpecAt(3)->GetName(), u"L90×8"_s);
    EXPECT_EQ(type->GetSpecAt(3)->GetValueText(), u"10.9"_s);
}

// A place of 0 or more edits that specification. The dialog starts from its current values, with
// the area 0.252 taken from the name L63×6.
TEST(StlMatShpType, EditingSpecificationThroughDialog)
{
    testsupport::MessageBoxRecorder boxes;
    FakeIroncatUI ui;
    auto type = angle();

    // Renamed: the specification at that place takes the new name.
    ui.standard.push_back([](VL_MAT::CSpecEditValues& v) {
        v.name = u"L63×5"_s;
        v.code = u"1002"_s;
        v.value = 4.82;
        return true;
    });
    EXPECT_EQ(type->EditSpecDlg(nullptr, 1, nullptr), u"1002"_s);
    EXPECT_EQ(ui.shownStandard[0].name, u"L63×6"_s);
    EXPECT_EQ(ui.shownStandard[0].code, u"1001"_s);
    EXPECT_DOUBLE_EQ(ui.shownStandard[0].areaValue, 0.252);
    ASSERT_EQ(type->GetSpecCount(), 3);
    EXPECT_EQ(type->GetSpecAt(1)->GetName(), u"L63×5"_s);
    EXPECT_EQ(type->GetSpecAt(1)->GetValueText(), u"4.82"_s);
    EXPECT_FALSE(type->IsSpecExist(u"L63×6"_s));

    // Renamed onto another specification's name: refused, nothing changes.
    ui.standard.push_back([](VL_MAT::CSpecEditValues& v) {
        v.name = u"L75×8"_s;
        v.value = 1;
        return true;
    });
    // The name belongs to place 2, so neither place 1 nor place 2 may change; the value 1 entered
    // with it is dropped too.
    EXPECT_EQ(type->EditSpecDlg(nullptr, 1, nullptr), QString());
    EXPECT_EQ(boxes.texts(), QStringList {u"规格名重复,修改失败!"_s});
    EXPECT_EQ(type->GetSpecAt(1)->GetName(), u"L63×5"_s);
    EXPECT_EQ(type->GetSpecAt(2)->GetValueText(), u"9.03"_s);

    // The value is altered before cancelling, which shows that the dialog works on a copy and the
    // type is written on OK alone.
    ui.standard.push_back([](VL_MAT::CSpecEditValues& v) {
        v.value = 99;
        return false;
    });
    EXPECT_EQ(type->EditSpecDlg(nullptr, 0, nullptr), QString());
    EXPECT_EQ(type->GetSpecAt(0)->GetValueText(), u"3.77"_s);
    // There are three specifications, so place 3 is past the end and throws; no answer is queued
    // for it.
    EXPECT_THROW(type->EditSpecDlg(nullptr, 3, nullptr), platform::CInvalidArgException);
}

// With no dialog layer installed, as on a run without windows, the call behaves like a cancel and
// must not crash or add anything.
TEST(StlMatShpType, WithoutDialogLayerEveryDialogIsCancelled)
{
    auto type = angle();
    EXPECT_EQ(type->EditSpecDlg(nullptr, -1, nullptr), QString());
    EXPECT_EQ(type->GetSpecCount(), 3);
}

} // namespace
