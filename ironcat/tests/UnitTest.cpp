/*
 * Checks the table of known units, the stored form of a unit and the array of units addressed by
 * index. A text is looked up in the factory and gives a shared object, so units are compared by
 * pointer. Lookup turns an unknown text into the one empty unit, whereas loading from an archive
 * keeps the unknown text so that saving writes back the same bytes.
 */
#include "IroncatTestSupport.h"

#include "ironcat/model/Unit.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;
using UNIT::CUnit;
using UNIT::CUnitArray;
using UNIT::CUnitFactory;

namespace {

TEST(UnitFactory, EveryNameGivesUnitOfThatText)
{
    const QString names[] = {u"套"_s, u"根"_s,  u"个"_s,  u"台"_s,    u"座"_s,    u"组"_s,    u"工日"_s,
                             u"件"_s, u"m"_s,   u"m2"_s,  u"m3"_s,    u"kg"_s,    u"kg/m"_s,  u"kg/m2"_s,
                             u"m2/m2"_s, u"m2/m"_s, u"kg/套"_s, u"kg/组"_s, u"kg/个"_s};
    const CUnitFactory& factory = CUnitFactory::GetObj();
    for (const QString& name : names) {
        const CUnit* unit = factory.GetPtrUnit(name);
        // Stops the test on null, since the next check dereferences the pointer.
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetString(), name);
        EXPECT_EQ(factory.GetPtrUnit(name), unit) << "one object per unit";
        EXPECT_NE(unit, factory.GetPtrEmptyUnit());
    }
}

TEST(UnitFactory, UnknownTextsGiveTheEmptyUnit)
{
    const CUnitFactory& factory = CUnitFactory::GetObj();
    // The match is exact: a change of case or a trailing space is enough to miss kg.
    for (const QString& name : {u"KG"_s, QString(), u"kg "_s, u"吨"_s}) {
        EXPECT_EQ(factory.GetPtrUnit(name), factory.GetPtrEmptyUnit()) << name.toStdString();
        EXPECT_EQ(factory.GetPtrUnit(name)->GetString(), QString());
    }
}

TEST(UnitStoredForm, UnitIsItsTextAlone)
{
    const CUnit* unit = CUnitFactory::GetObj().GetPtrUnit(u"m2/m"_s);
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { CUnit::Save(ar, unit); });
    EXPECT_EQ(bytes, text(u"m2/m"_s));
    const CUnit* loaded = nullptr;
    EXPECT_EQ(loadBytes(bytes, [&](platform::CArchive& ar) { loaded = CUnit::Load(ar); }), 0u);
    EXPECT_EQ(loaded, unit);

    const QByteArray empty = storeBytes([&](platform::CArchive& ar) { CUnit::Save(ar, CUnitFactory::GetObj().GetPtrEmptyUnit()); });
    // The bytes are spelled out, so this check does not lean on the text() helper. An empty unit
    // still takes up four bytes in the record.
    EXPECT_EQ(empty, QByteArray::fromHex("fffeff00"));
    loadBytes(empty, [&](platform::CArchive& ar) { loaded = CUnit::Load(ar); });
    EXPECT_EQ(loaded, CUnitFactory::GetObj().GetPtrEmptyUnit());
}

TEST(UnitStoredForm, UnknownStoredTextSurvivesLoadAndSave)
{
    const QByteArray bytes = text(u"吨/m"_s);
    const CUnit* first = nullptr;
    const CUnit* second = nullptr;
    loadBytes(bytes, [&](platform::CArchive& ar) { first = CUnit::Load(ar); });
    loadBytes(bytes, [&](platform::CArchive& ar) { second = CUnit::Load(ar); });
    ASSERT_NE(first, nullptr);
    // Two separate loads of the same unknown text must give one object, otherwise comparing units
    // by pointer would fail for them.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetString(), u"吨/m"_s);
    EXPECT_EQ(storeBytes([&](platform::CArchive& ar) { CUnit::Save(ar, first); }), bytes);
    // The table itself still does not know the text.
    EXPECT_EQ(CUnitFactory::GetObj().GetPtrUnit(u"吨/m"_s), CUnitFactory::GetObj().GetPtrEmptyUnit());
}

TEST(UnitArray, SettingPastTheEndGrowsWithEmptyUnits)
{
    CUnitArray units;
    units.SetAt(0, u"kg"_s);
    units.SetAt(1, u"m2"_s);
    // The array holds two units at this point, so setting index 4 fills 2 and 3 with the empty
    // unit and makes the count 5.
    units.SetAt(4, u"m"_s);
    ASSERT_EQ(units.GetCount(), 5);
    const QString expected[] = {u"kg"_s, u"m2"_s, QString(), QString(), u"m"_s};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(units.GetStringAt(i), expected[i]) << i;
    EXPECT_EQ(units.GetAt(2), CUnitFactory::GetObj().GetPtrEmptyUnit());
    // Reading outside the array, on either side, gives an empty text and does not throw.
    EXPECT_EQ(units.GetStringAt(5), QString());
    EXPECT_EQ(units.GetStringAt(-1), QString());
    EXPECT_EQ(units.GetString(), QString());
    // Setting goes through the table, so an unknown text overwrites m2 with the empty unit and is
    // itself lost.
    units.SetAt(1, u"nonsense"_s);
    EXPECT_EQ(units.GetStringAt(1), QString());
}

TEST(UnitArray, StoredFormIsTextArray)
{
    CUnitArray units;
    units.SetAt(0, u"kg/m"_s);
    units.SetAt(2, u"m3"_s);
    const QByteArray bytes = storeBytes([&](platform::CArchive& ar) { units.Save(ar); });
    // A word with the count comes first, then one text per index. The gap at 1 is stored as an
    // empty text, which keeps m3 at index 2.
    EXPECT_EQ(bytes, word(3) + text(u"kg/m"_s) + text(QString()) + text(u"m3"_s));

    CUnitArray loaded;
    loaded.SetAt(7, u"kg"_s); // replaced, not appended to
    EXPECT_EQ(loadBytes(bytes, [&](platform::CArchive& ar) { loaded.Load(ar); }), 0u);
    ASSERT_EQ(loaded.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.GetAt(i), units.GetAt(i)) << i;
}

TEST(UnitArray, UnknownStoredTextKeepsItsPlaceAndText)
{
    // KG is unknown to the table because of its case. Unlike SetAt, loading keeps it, so the units
    // around it stay at their indexes and the bytes survive a round trip.
    const QByteArray bytes = word(3) + text(u"kg"_s) + text(u"KG"_s) + text(u"m"_s);
    CUnitArray loaded;
    loadBytes(bytes, [&](platform::CArchive& ar) { loaded.Load(ar); });
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetStringAt(0), u"kg"_s);
    EXPECT_EQ(loaded.GetStringAt(1), u"KG"_s);
    EXPECT_EQ(loaded.GetStringAt(2), u"m"_s);
    EXPECT_EQ(storeBytes([&](platform::CArchive& ar) { loaded.Save(ar); }), bytes);
}

TEST(UnitArray, DamagedCountIsRefused)
{
    // A count far beyond the bytes that follow.
    const QByteArray bytes = word(0xFFFF) + dword(1000000) + text(u"kg"_s);
    CUnitArray loaded;
    // Gives the array a content that the failed load must leave in place.
    loaded.SetAt(0, u"m"_s);
    // The word 0xFFFF announces a wider count in the dword behind it, here 1000000, while just one
    // text follows.
    EXPECT_THROW(loadBytes(bytes, [&](platform::CArchive& ar) { loaded.Load(ar); }), platform::CArchiveException);
    EXPECT_EQ(loaded.GetStringAt(0), u"m"_s);
}

} // namespace
