/*
 * Checks user-defined materials: their specifications with a value per kind, the dialogs and lists
 * that show them, and their archive records from schema 1 to 3. A CUnknownMaterial wraps a
 * CPricedCoefMaterial, which adds a price unit to a CCoefMaterial, and calls on the wrapper reach
 * the material inside. Values are looked up in the specification first, then in the material's
 * defaults, then taken as 1. Older records are upgraded while loading and saved again as schema 3.
 * Record helpers and sample materials are shared between tests, so their values must stay in step.
 */
#include "IroncatTestSupport.h"

#include "ironcat/model/Unit.h"
#include "ironcat/types/BuiltinSections.h"
#include "ironcat/types/PricedCoefMaterial.h"
#include "ironcat/types/UnknownMaterial.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

// Holds the answers for the five kinds, indexed by kind number. The starting values -1 and ?
// appear in no expected answer, so an output that the query leaves unwritten shows up.
struct Proportions {
    double value[5] = {-1, -1, -1, -1, -1};
    QString unit[5] = {u"?"_s, u"?"_s, u"?"_s, u"?"_s, u"?"_s};
    bool ask(const VL_MAT::IStlMatShpType& type, const QString& name)
    {
        // The query takes value and unit in turn for kinds 0 to 4, so the order of these ten
        // pointers must match the array indexes. The result is the type's own answer on whether
        // the name was accepted.
        return type.GetAllProportions(name, &value[0], &unit[0], &value[1], &unit[1], &value[2], &unit[2], &value[3],
                                      &unit[3], &value[4], &unit[4]);
    }
};

// Mass used in kg/m with default 7.85, no area; S1 has its own area 0.2.
CCoefMaterial sampleMaterial()
{
    CCoefMaterial material(u"钢丝"_s, u"40"_s);
    material.UnitDefCoef().Defaults().SetVal(ICoefStorage::mass, 7.85);
    material.SetProportionUnit(u"kg/m"_s);
    auto s1 = std::make_unique<CMatSpec>();
    s1->SetName(u"S1"_s);
    s1->SetCode(u"1"_s);
    s1->Coefs().SetVal(ICoefStorage::area, 0.2);
    // The material takes ownership, so s1 is null from here on and the specification must be
    // complete before this call.
    material.PutSpec(std::move(s1));
    return material;
}

TEST(CoefMaterial, ValuesFallBackFromSpecificationToDefaultToOne)
{
    const CCoefMaterial material = sampleMaterial();
    Proportions p;
    EXPECT_TRUE(p.ask(material, u"S1"_s));
    // 7.85 is the material's default for mass, 0.2 is S1's own area, and the last three exist in
    // neither place and become 1.
    const double values[] = {7.85, 0.2, 1, 1, 1};
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(p.value[k], values[k]) << k;
    EXPECT_EQ(p.unit[0], u"kg/m"_s);
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(p.unit[k], QString()) << k;

    // An empty name is accepted but skips the defaults: mass reads 1 and not 7.85, though its unit
    // is still filled in. A name that is merely missing does the reverse, returning false with
    // 7.85.
    Proportions empty;
    EXPECT_TRUE(empty.ask(material, QString()));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(empty.value[k], 1.0) << k;
    EXPECT_EQ(empty.unit[0], u"kg/m"_s);

    // A name no specification has: false, with the units and the material's defaults.
    Proportions missing;
    EXPECT_FALSE(missing.ask(material, u"S9"_s));
    const double defaults[] = {7.85, 1, 1, 1, 1};
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(missing.value[k], defaults[k]) << k;
    EXPECT_EQ(missing.unit[0], u"kg/m"_s);
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(missing.unit[k], QString()) << k;

    // The pair query writes the two units and leaves the values for a missing name.
    for (const QString& name : {QString(), u"S9"_s}) {
        // Here the -1 must survive. Unlike the query for five kinds, the pair query refuses the
        // empty name too.
        double m = -1, a = -1;
        QString mu = u"?"_s, au = u"?"_s;
        EXPECT_FALSE(material.GetProportionAndAreaRatio(name, &m, &mu, &a, &au)) << name.toStdString();
        EXPECT_EQ(mu, u"kg/m"_s);
        EXPECT_EQ(au, QString());
        EXPECT_EQ(m, -1);
        EXPECT_EQ(a, -1);
    }
    double m = -1, a = -1;
    QString mu = u"?"_s, au = u"?"_s;
    EXPECT_TRUE(material.GetProportionAndAreaRatio(u"S1"_s, &m, &mu, &a, &au));
    EXPECT_DOUBLE_EQ(m, 7.85);
    EXPECT_DOUBLE_EQ(a, 0.2);
    EXPECT_EQ(au, QString());
}

TEST(CoefMaterial, AddingOrModifyingAnExistingNameReplacesItInPlace)
{
    CCoefMaterial material = sampleMaterial();
    // The arguments are name, code, mass and area, so S2 gets mass 3 and area 0.5.
    material.AddSpec(u"S2"_s, u"2"_s, 3, 0.5);
    // S1 exists, so its code and values are replaced at index 0 and the count stays 2. Moving it
    // to the end would shift the row numbers that lists and dialogs use.
    material.AddSpec(u"S1"_s, u"9"_s, 1, 0.125);
    ASSERT_EQ(material.GetSpecCount(), 2);
    EXPECT_EQ(material.GetSpecAt(0)->GetName(), u"S1"_s);
    EXPECT_EQ(material.GetSpecAt(0)->GetCode(), u"9"_s);
    EXPECT_EQ(material.GetSpecAt(0)->Coefs().GetProportion(0), 1);
    EXPECT_EQ(material.GetSpecAt(0)->Coefs().GetVal(ICoefStorage::area, -1), 0.125);
    EXPECT_EQ(material.GetSpecAt(1)->GetName(), u"S2"_s);
    material.ModifySpec(u"S1"_s, u"11"_s, 4, 0.4);
    ASSERT_EQ(material.GetSpecCount(), 2);
    EXPECT_EQ(material.GetSpecAt(0)->GetCode(), u"11"_s);
    EXPECT_EQ(material.GetSpecAt(0)->Coefs().GetProportion(0), 4);
    // Modifying a name that does not exist adds it, which brings the count to 3.
    material.ModifySpec(u"S3"_s, u"3"_s, 5, 0.1);
    EXPECT_EQ(material.GetSpecCount(), 3);
    EXPECT_TRUE(material.DeleteSpec(u"S2"_s));
    EXPECT_FALSE(material.DeleteSpec(u"S2"_s));
    EXPECT_EQ(material.GetFirstSpec(), nullptr);

    VL_MAT::SpecPairs pairs;
    // The code 1 also finds 11, so it need not match in full, while S3 with code 3 is left out.
    // Each pair holds the code first and the name second.
    material.GetSpecs(u"1"_s, &pairs);
    EXPECT_EQ(pairs, (VL_MAT::SpecPairs {{u"11"_s, u"S1"_s}}));
}

TEST(CoefMaterial, SpecTableStaysParallelAfterOtherTypes)
{
    const CCoefMaterial material = sampleMaterial();
    // Each list starts with one entry, as if another type had already written its row. The call
    // must append exactly one entry to each of the six, so that index 1 means S1 in every list.
    QStringList codes {u"x"_s}, names {u"x"_s}, mass {u"x"_s}, massUnits {u"x"_s}, areas {u"x"_s}, areaUnits {u"x"_s};
    material.GetSpecTable(&codes, &names, &mass, &massUnits, &areas, &areaUnits);
    for (const QStringList* list : {&codes, &names, &mass, &massUnits, &areas, &areaUnits})
        EXPECT_EQ(list->size(), 2);
    // S1 has no mass of its own, so the table shows the material's default.
    EXPECT_EQ(mass[1], u"7.85"_s);
    EXPECT_EQ(areas[1], u"0.2"_s);
    EXPECT_EQ(massUnits[1], u"kg/m"_s);
    // A missing unit is added as an empty text; leaving it out would shift the area units of later
    // rows.
    EXPECT_EQ(areaUnits[1], QString());
}

TEST(CoefMaterial, SpecListValuesStandUnderTheirKindHeadings)
{
    CCoefMaterial material(u"M"_s, u"50"_s);
    material.UnitDefCoef().Defaults().SetVal(ICoefStorage::mass, 1.5);
    material.UnitDefCoef().Defaults().SetVal(ICoefStorage::area, 0.0);
    material.UnitDefCoef().Defaults().SetVal(ICoefStorage::length, 1.0);
    material.SetProportionUnit(u"kg/m"_s);
    material.SetAreaUnit(u"m2/m"_s);
    material.UnitDefCoef().SetUnit(4, u"m"_s);
    // Built area first, then mass; length from the default.
    material.AddSpec(u"A"_s, u"1"_s, 7.85, 0.25);

    FakeList list;
    // These two columns stand for the ones a caller has set up beforehand. FillSpecList adds a
    // column for each kind in use behind them, here mass, area and length, making five.
    list.columns = {{u"代号"_s, 2, 10}, {u"规格"_s, 2, 10}};
    material.FillSpecList(&list);
    ASSERT_EQ(list.columns.size(), 5u);
    EXPECT_EQ(list.columns[2].title, u"质量(kg/m)"_s);
    EXPECT_EQ(list.columns[3].title, u"面积(m2/m)"_s);
    EXPECT_EQ(list.columns[4].title, u"长度(m)"_s);
    ASSERT_EQ(list.rows.size(), 1u);
    // Values have three decimals and follow the kind order of the headings: the mass 7.85 comes
    // before the area 0.25, and the length 1.000 is the default since A has none.
    EXPECT_EQ(list.rows[0], (QStringList {u"1"_s, u"A"_s, u"7.850"_s, u"0.250"_s, u"1.000"_s}));

    material.ModifySpec(u"A"_s, u"2"_s, 8, 0.5);
    // Rewrites the cells of the existing row, so the list keeps its single row.
    material.RefreshSpecRow(0, &list);
    EXPECT_EQ(list.rows[0], (QStringList {u"2"_s, u"A"_s, u"8.000"_s, u"0.500"_s, u"1.000"_s}));
    // The material has one specification, so row 1 is the first index that is out of range.
    EXPECT_THROW(material.RefreshSpecRow(1, &list), platform::CInvalidArgException);
}

TEST(CoefMaterial, TypeDialogExchange)
{
    CCoefMaterial material = sampleMaterial();
    FakeControl name(FakeControl::Kind::Edit), box(FakeControl::Kind::CheckBox);
    FakeControl combo(FakeControl::Kind::ComboBox, {u"kg"_s, u"kg/m"_s, u"m2"_s, u"m2/m"_s});
    // In the exchange calls true shows the material's value in the control and false reads the
    // control back into the material.
    material.ExchangeName(&name, true);
    EXPECT_EQ(name.windowText, u"钢丝"_s);
    name.windowText = u"钢绞线"_s;
    material.ExchangeName(&name, false);
    EXPECT_EQ(material.GetName(), u"钢绞线"_s);

    material.ExchangeKindCheck(0, &box, true);
    EXPECT_TRUE(box.checked);
    material.ExchangeKindUnit(0, &combo, true);
    // kg/m is the second entry of the combo box, index 1. Area has no unit yet, so showing it
    // clears the selection to -1.
    EXPECT_EQ(combo.selection, 1);
    material.ExchangeKindUnit(1, &combo, true);
    EXPECT_EQ(combo.selection, -1);

    // Ticking area and choosing its unit.
    box.checked = true;
    material.ExchangeKindCheck(1, &box, false);
    // Index 3 is m2/m in this combo box. The kind was ticked first, because a unit chosen for an
    // unused kind is ignored.
    combo.SetCurSel(3);
    material.ExchangeKindUnit(1, &combo, false);
    EXPECT_EQ(material.GetAreaUnit(), u"m2/m"_s);
    EXPECT_EQ(material.GetKindUnit(1), (std::pair<bool, QString> {true, u"m2/m"_s}));

    // Unticking mass: its unit reads as empty.
    box.checked = false;
    material.ExchangeKindCheck(0, &box, false);
    EXPECT_EQ(material.GetProportionUnit(), QString());
    EXPECT_EQ(material.GetKindUnit(0), (std::pair<bool, QString> {false, QString()}));
    combo.SetCurSel(0);
    material.ExchangeKindUnit(0, &combo, false); // not used: nothing
    box.checked = true;
    material.ExchangeKindCheck(0, &box, false);
    // Unticking only hid the unit: kg/m is back after ticking again, and the kg selected in
    // between was not taken over.
    EXPECT_EQ(material.GetProportionUnit(), u"kg/m"_s);

    // The dialog's preset order lists m2/m2 before m2/m: showing and reading back
    // keeps the unit.
    FakeControl area(FakeControl::Kind::ComboBox, {u"m2"_s, u"m2/m2"_s, u"m2/m"_s});
    // m2 is the first entry and also the beginning of the other two. Selecting by prefix would
    // pick it and the next call would store it, so the match has to be on the whole text.
    material.ExchangeKindUnit(1, &area, true);
    material.ExchangeKindUnit(1, &area, false);
    EXPECT_EQ(material.GetAreaUnit(), u"m2/m"_s);
}

TEST(CoefMaterial, CopyOfBuiltInTypeUsesItsKinds)
{
    CAngleIron angle;
    // Gives the source a specification, to show that copying takes over the kinds and units but
    // not the specifications.
    angle.AddSpec(u"L50×5"_s, u"1"_s, 3.77, 0);
    const CCoefMaterial copy(angle);
    EXPECT_EQ(copy.GetName(), u"角钢"_s);
    EXPECT_EQ(copy.GetSymbol(), u"1"_s);
    EXPECT_EQ(copy.GetSpecCount(), 0);
    EXPECT_EQ(copy.GetKindUnit(0), (std::pair<bool, QString> {true, u"kg/m"_s}));
    EXPECT_EQ(copy.GetKindUnit(1), (std::pair<bool, QString> {true, u"m2/m"_s}));
    // Kind 4 is marked as used in the copy, yet GetKindUnit reports it as unused below because its
    // unit is empty.
    EXPECT_TRUE(copy.UnitDefCoef().IsUsed(4));
    EXPECT_EQ(copy.GetKindUnit(4), (std::pair<bool, QString> {false, QString()})); // "m/m" is no known unit
    EXPECT_FALSE(copy.UnitDefCoef().IsUsed(2));

    // Through the built-in type's CloneObject.
    auto object = angle.CloneObject();
    auto* wrapper = dynamic_cast<CUnknownMaterial*>(object.get());
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->GetName(), u"角钢"_s);
    EXPECT_EQ(wrapper->GetProportionUnit(), u"kg/m"_s);
    EXPECT_FALSE(wrapper->IsSpecExist(u"L50×5"_s));
    EXPECT_TRUE(dynamic_cast<CPricedCoefMaterial*>(wrapper->Impl()));
}

TEST(CoefMaterial, SpecificationDialogAddsAndEditsWithUniqueNames)
{
    testsupport::MessageBoxRecorder boxes;
    // The fake is not passed to EditSpecDlg, yet it answers its dialogs and records the type
    // shown, so it has to stay alive until the last call.
    FakeIroncatUI ui;
    CPricedCoefMaterial priced(u"钢丝"_s, u"40"_s);
    auto name = [](const QString& n, const QString& code) {
        // Stands for a user who fills in the dialog and confirms it. The texts are captured by
        // value because the answer runs later, when the arguments of the outer lambda are gone.
        return [n, code](VL_MAT::IStlMatShpType*, CMatSpec* spec) {
            spec->SetName(n);
            spec->SetCode(code);
            spec->Coefs().SetVal(ICoefStorage::mass, 2.5);
            return true;
        };
    };
    // The answers are used up in this order, one per dialog: two new names, a repeated name and a
    // cancel.
    ui.material.push_back(name(u"S1"_s, u"1"_s));
    ui.material.push_back(name(u"S2"_s, u"2"_s));
    ui.material.push_back(name(u"S1"_s, u"3"_s));
    ui.material.push_back([](VL_MAT::IStlMatShpType*, CMatSpec*) { return false; });
    // Index -1 adds a specification and returns its code. A refused name and a cancelled dialog
    // both return an empty text.
    EXPECT_EQ(priced.EditSpecDlg(nullptr, -1, nullptr), u"1"_s);
    EXPECT_EQ(priced.EditSpecDlg(nullptr, -1, nullptr), u"2"_s);
    EXPECT_EQ(priced.EditSpecDlg(nullptr, -1, nullptr), QString());
    EXPECT_EQ(priced.EditSpecDlg(nullptr, -1, nullptr), QString());
    // Only the repeated name brings up a message; cancelling stays silent.
    EXPECT_EQ(boxes.texts(), QStringList {u"规格名重复,增加失败!"_s});
    EXPECT_EQ(priced.Material().GetSpecCount(), 2);
    // The dialog is shown the priced material as its type.
    ASSERT_EQ(ui.shownTypes.size(), 4u);
    EXPECT_EQ(ui.shownTypes[0], &priced);

    ui.material.push_back(name(u"S1"_s, u"7"_s)); // S2 renamed onto S1: refused
    ui.material.push_back(name(u"S2b"_s, u"8"_s));
    // Index 1 edits S2. The name S1 belongs to another specification, so the edit is refused and
    // S2 keeps its name, unlike AddSpec, which would replace the one already there.
    EXPECT_EQ(priced.EditSpecDlg(nullptr, 1, nullptr), QString());
    EXPECT_EQ(priced.Material().GetSpecAt(1)->GetName(), u"S2"_s);
    // S2b is free, so the edit goes through and returns the new code 8.
    EXPECT_EQ(priced.EditSpecDlg(nullptr, 1, nullptr), u"8"_s);
    EXPECT_EQ(priced.Material().GetSpecAt(1)->GetName(), u"S2b"_s);
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_THROW(priced.EditSpecDlg(nullptr, 2, nullptr), platform::CInvalidArgException);
}

// The record of a schema-3 user material: name 钢管, symbol 5, mass used in kg/m,
// one specification with mass 8.38 and area 0.28, price unit 元/吨.
QByteArray pricedRecord()
{
    // After name and symbol come counted arrays, each led by a word: one unit, one dword and one
    // default value of 0. Then follow the number of specifications and the specification object,
    // with two dwords and two values of its own. The price unit stands last, which lets the schema
    // 2 test cut it off the end.
    return text(u"钢管"_s) + text(u"5"_s) + word(1) + text(u"kg/m"_s) + word(1) + dword(1) + word(1) + real(0) +
           word(1) + newClass(0, "CMatSpec") + text(u"Φ89×4"_s) + text(u"1001"_s) + word(2) + dword(1) + dword(1) +
           word(2) + real(8.38) + real(0.28) + text(u"元/吨"_s);
}

std::unique_ptr<CUnknownMaterial> samplePriced()
{
    // The wrapper creates the priced material inside and keeps owning it; priced is only a view
    // into it and is valid as long as the wrapper lives.
    auto wrapper = std::make_unique<CUnknownMaterial>(u"钢管"_s, u"5"_s);
    auto* priced = dynamic_cast<CPricedCoefMaterial*>(wrapper->Impl());
    // This default is the real(0) in pricedRecord(). Changing the sample or the record alone
    // breaks the golden comparison.
    priced->Material().UnitDefCoef().Defaults().Add(ICoefStorage::mass, 0.0);
    priced->SetProportionUnit(u"kg/m"_s);
    priced->SetPriceUnit(u"元/吨"_s);
    wrapper->AddSpec(u"Φ89×4"_s, u"1001"_s, 8.38, 0.28);
    return wrapper;
}

TEST(UnknownMaterial, GoldenRecordOfCurrentSchema)
{
    auto wrapper = samplePriced();
    // Writing through the object pointer puts the class name and schema number in front of the
    // record, which the expected bytes build with newClass(3, ...).
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { ar << wrapper.get(); });
    EXPECT_EQ(bytes, newClass(3, "CUnknownMaterial") + pricedRecord());

    std::unique_ptr<CUnknownMaterial> loaded;
    EXPECT_EQ(loadBytes(bytes, [&](platform::CArchive& ar) { loaded = ar.ReadOwned<CUnknownMaterial>(); }), 0u);
    ASSERT_TRUE(loaded && loaded->Impl());
    EXPECT_EQ(loaded->GetName(), u"钢管"_s);
    EXPECT_EQ(storeBytes([&](platform::CArchive& ar) { ar << loaded.get(); }), bytes) << "written back unchanged";
}

TEST(UnknownMaterial, SchemaTwoRecordBecomesPricedMaterial)
{
    QByteArray record = pricedRecord();
    // A schema 2 record is the same apart from the price unit at the end. The size is taken from
    // text() so that the length prefix goes as well.
    record.chop(text(u"元/吨"_s).size());
    std::unique_ptr<CUnknownMaterial> loaded;
    EXPECT_EQ(loadBytes(newClass(2, "CUnknownMaterial") + record,
                        [&](platform::CArchive& ar) { loaded = ar.ReadOwned<CUnknownMaterial>(); }),
              0u);
    auto* priced = dynamic_cast<CPricedCoefMaterial*>(loaded->Impl());
    ASSERT_TRUE(priced);
    // With no price unit in the record the field is left empty, while the other contents load as
    // in schema 3.
    EXPECT_EQ(priced->GetPriceUnit(), QString());
    EXPECT_EQ(priced->GetProportionUnit(), u"kg/m"_s);
    EXPECT_TRUE(priced->IsSpecExist(u"Φ89×4"_s));
    // Saved again as schema 3 with an empty price unit.
    EXPECT_EQ(storeBytes([&](platform::CArchive& ar) { ar << loaded.get(); }),
              newClass(3, "CUnknownMaterial") + record + text(QString()));
}

TEST(UnknownMaterial, SchemaOneRecordIsUpgradedWithMassInUse)
{
    // The specification array of a standard section, then name and symbol.
    const QByteArray schema1 = newClass(1, "CUnknownMaterial") + word(2) + newClass(1, "CSpecStlMatShpType") +
                               text(u"A"_s) + text(u"1"_s) + text(u"kg/m"_s) + single(1.5f) + word(0x8003) +
                               text(u"B"_s) + text(u"2"_s) + text(u"kg/个"_s) + single(2.0f) + text(u"旧类型"_s) +
                               text(u"33"_s);
    // The second specification in schema1 starts with 0x8003, a reference to a class already named
    // in the stream. Numbering starts at 1 and counts classes and objects alike: the
    // CUnknownMaterial class is 1, its object 2 and the CSpecStlMatShpType class 3. Putting
    // another object in front would change this number.
    std::unique_ptr<CUnknownMaterial> loaded;
    EXPECT_EQ(loadBytes(schema1, [&](platform::CArchive& ar) { loaded = ar.ReadOwned<CUnknownMaterial>(); }), 0u);
    auto* priced = dynamic_cast<CPricedCoefMaterial*>(loaded->Impl());
    ASSERT_TRUE(priced);
    EXPECT_EQ(priced->GetName(), u"旧类型"_s);
    EXPECT_EQ(priced->GetSymbol(), u"33"_s);
    EXPECT_EQ(priced->GetPriceUnit(), QString());
    ASSERT_EQ(priced->Material().GetSpecCount(), 2);
    // Schema 1 stored single precision. 1.5 and 2.0 are exact in it, so the widened values can be
    // compared without tolerance.
    EXPECT_EQ(priced->Material().GetSpecAt(0)->Coefs().GetProportion(0), 1.5);
    EXPECT_EQ(priced->Material().GetSpecAt(1)->Coefs().GetProportion(0), 2.0);
    // The last specification's unit, and mass marked as used so it shows.
    EXPECT_EQ(priced->GetProportionUnit(), u"kg/个"_s);
    EXPECT_EQ(priced->GetKindUnit(0), (std::pair<bool, QString> {true, u"kg/个"_s}));
    Proportions p;
    // Asks through the wrapper, which must pass on the upgraded specification and its unit.
    EXPECT_TRUE(p.ask(*loaded, u"B"_s));
    EXPECT_EQ(p.value[0], 2.0);
    EXPECT_EQ(p.unit[0], u"kg/个"_s);

    const QByteArray saved = storeBytes([&](platform::CArchive& ar) { ar << loaded.get(); });
    EXPECT_TRUE(saved.startsWith(newClass(3, "CUnknownMaterial")));

    // Without specifications the old type reported kg/m.
    std::unique_ptr<CUnknownMaterial> bare;
    loadBytes(newClass(1, "CUnknownMaterial") + word(0) + text(u"空"_s) + text(u"34"_s),
              [&](platform::CArchive& ar) { bare = ar.ReadOwned<CUnknownMaterial>(); });
    // There is no specification to take a unit from, so the upgrade has to supply kg/m itself.
    EXPECT_EQ(bare->GetProportionUnit(), u"kg/m"_s);
}

TEST(UnknownMaterial, UnknownSchemaAndDamagedRecords)
{
    try {
        // The record itself is well formed, so only the schema number 4 can be the reason for the
        // failure. The try block is used because the message text is checked along with the
        // exception type.
        loadBytes(newClass(4, "CUnknownMaterial") + pricedRecord(), [](platform::CArchive& ar) { ar.ReadOwned<CUnknownMaterial>(); });
        FAIL() << "schema 4 was accepted";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "未知材料格式");
    }
    // Cut anywhere inside: an archive error, never a crash.
    const QByteArray whole = newClass(3, "CUnknownMaterial") + pricedRecord();
    // Runs through each shortened record that has at least one byte. Since the price unit is the
    // last field, even the loss of the final byte has to be noticed.
    for (int cut = 1; cut < whole.size(); ++cut) {
        EXPECT_THROW(loadBytes(whole.left(cut), [](platform::CArchive& ar) { ar.ReadOwned<CUnknownMaterial>(); }),
                     platform::CArchiveException)
            << cut;
    }
    // A specification list holding an object of another class.
    QByteArray wrongClass = newClass(3, "CUnknownMaterial") + text(u"x"_s) + text(u"1"_s) + word(0) + word(0) + word(0) +
                            word(1) + newClass(1, "CSpecStlMatShpType") + text(u"A"_s) + text(u"1"_s) + text(QString()) +
                            single(1) + text(QString());
    // The class in the list is a real one that schema 1 records contain, and its object is
    // complete. Loading must therefore fail on the type of the object, before it is used as a
    // CMatSpec.
    EXPECT_THROW(loadBytes(wrongClass, [](platform::CArchive& ar) { ar.ReadOwned<CUnknownMaterial>(); }),
                 platform::CArchiveException);
}

TEST(UnknownMaterial, CopiesAreIndependent)
{
    auto wrapper = samplePriced();
    auto object = wrapper->CloneObject();
    auto* copy = dynamic_cast<CUnknownMaterial*>(object.get());
    ASSERT_TRUE(copy);
    // A shared inner material would make the deletion below show up in the original too.
    EXPECT_NE(copy->Impl(), wrapper->Impl());
    EXPECT_TRUE(copy->DeleteSpec(u"Φ89×4"_s));
    EXPECT_TRUE(wrapper->IsSpecExist(u"Φ89×4"_s));
    EXPECT_EQ(dynamic_cast<CPricedCoefMaterial*>(copy->Impl())->GetPriceUnit(), u"元/吨"_s);

    // Clone returns a type that can be asked directly, so no cast is needed, and it brings the
    // specifications along.
    auto clone = wrapper->Clone();
    EXPECT_EQ(clone->GetName(), u"钢管"_s);
    EXPECT_TRUE(clone->IsSpecExist(u"Φ89×4"_s));
}

TEST(UnknownMaterial, EmptyWrapperAnswersEmpty)
{
    CUnknownMaterial empty;
    EXPECT_EQ(empty.GetName(), QString());
    EXPECT_EQ(empty.GetSymbol(), QString());
    EXPECT_EQ(empty.GetProportionUnit(), QString());
    EXPECT_EQ(empty.GetAreaUnit(), QString());
    EXPECT_FALSE(empty.IsSpecExist(QString()));
    Proportions p;
    // An empty name is refused here, although a CCoefMaterial accepts it.
    EXPECT_FALSE(p.ask(empty, QString()));
    EXPECT_EQ(empty.GetKindUnit(0), (std::pair<bool, QString> {false, QString()}));
    // Stored, it is still a readable material.
    std::unique_ptr<CUnknownMaterial> loaded;
    // The archive takes a pointer, so the local object is passed by address and stays owned by the
    // test; reading creates a separate one. That one must have an inner material even though the
    // source was empty.
    loadBytes(storeBytes([&](platform::CArchive& ar) { ar << &empty; }),
              [&](platform::CArchive& ar) { loaded = ar.ReadOwned<CUnknownMaterial>(); });
    ASSERT_TRUE(loaded && loaded->Impl());
}

TEST(PricedCoefMaterial, PriceUnitExchange)
{
    CPricedCoefMaterial priced(u"钢板"_s, u"4"_s);
    FakeControl combo(FakeControl::Kind::ComboBox, {u"元/吨"_s, u"元/kg"_s});
    priced.ExchangePriceUnit(&combo, true);
    // A new material has no price unit, so no entry is selected.
    EXPECT_EQ(combo.selection, -1);
    combo.SetCurSel(1);
    priced.ExchangePriceUnit(&combo, false);
    EXPECT_EQ(priced.GetPriceUnit(), u"元/kg"_s);
    // Moves the selection away first, so that the next call has to find 元/kg and set index 1
    // again.
    combo.SetCurSel(0);
    priced.ExchangePriceUnit(&combo, true);
    EXPECT_EQ(combo.selection, 1);

    // Records each call as row and unit, which lets the test check both that a row was written and
    // what went into it.
    struct Grid : VL_MAT::IGrid4IroncatSingle {
        void SetDefPriceUnit(int row, const QString& unit) override { rows.emplace_back(row, unit); }
        std::vector<std::pair<int, QString>> rows;
    } grid;
    priced.RefreshDefPriceUnit(2, &grid);
    // A material without a price unit still writes its row, with an empty text, so an older entry
    // in that cell does not remain.
    CPricedCoefMaterial().RefreshDefPriceUnit(3, &grid);
    EXPECT_EQ(grid.rows, (std::vector<std::pair<int, QString>> {{2, u"元/kg"_s}, {3, QString()}}));
    EXPECT_TRUE(priced.Upgrade() == nullptr);
}

} // namespace

TEST(CoefMaterial, TheSpecificationTableShowsTwoDigitExponents)
{
    CCoefMaterial material = sampleMaterial();
    // These values are outside the range of plain notation. 12345678 is cut to six significant
    // digits, 1.23457e+07, and 0.0000123 becomes 1.23e-05; the exponent has two digits, not one or
    // three.
    material.AddSpec(u"S2"_s, u"2"_s, 12345678, 0.0000123);
    QStringList codes, names, masses, massUnits, areas, areaUnits;
    material.GetSpecTable(&codes, &names, &masses, &massUnits, &areas, &areaUnits);
    EXPECT_EQ(masses, (QStringList {u"7.85"_s, u"1.23457e+07"_s}));
    EXPECT_EQ(areas, (QStringList {u"0.2"_s, u"1.23e-05"_s}));
}
