#include "MatLibSupport.h"

#include "ironcat/model/CacheSpec.h"
#include "ironcat/types/CoefMaterial.h"
#include "platform/archive/CException.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using flyweight::CCacheSpec;
using flyweight::CCacheSpecMng;

namespace {

class CacheSpecTest : public ::testing::Test {
protected:
    void SetUp() override { CCacheSpecMng::GetObj().ResetForTests(); }
    void TearDown() override { CCacheSpecMng::GetObj().ResetForTests(); }
    CCacheSpecMng& mng = CCacheSpecMng::GetObj();
};

TEST_F(CacheSpecTest, EqualArgumentsGiveOneRecord)
{
    const CCacheSpec* a = mng.Find(u"角钢"_s, u"L50×5"_s, 3.77, u"kg/m"_s, 0.2, u"m2/m"_s);
    const CCacheSpec* b = mng.Find(u"角钢"_s, u"L50×5"_s, 3.77, u"kg/m"_s, 0.2, u"m2/m"_s);
    EXPECT_EQ(a, b);
    EXPECT_EQ(mng.GetCount(), 1);
    EXPECT_EQ(a->GetType(), u"角钢"_s);
    EXPECT_EQ(a->GetSpec(), u"L50×5"_s);
    EXPECT_DOUBLE_EQ(a->GetProportionVal(), 3.77);
    EXPECT_EQ(a->GetProportion(), u"3.77"_s);
    EXPECT_EQ(a->GetProportionUnit(), u"kg/m"_s);
    EXPECT_EQ(a->GetAreaRatio(), u"0.2"_s);
    EXPECT_EQ(a->GetAreaRatioUnit(), u"m2/m"_s);
    EXPECT_EQ(a->GetValidCount(), 2);
}

TEST_F(CacheSpecTest, AnyDifferenceGivesNewRecord)
{
    const CCacheSpec* base = mng.Find(u"钢管"_s, u"Φ89×4"_s, 8.38, u"kg/m"_s, 0.27946, u"m2/m"_s);
    EXPECT_NE(mng.Find(u"钢管"_s, u"Φ89×4"_s, 8.38 + 1e-12, u"kg/m"_s, 0.27946, u"m2/m"_s), base);
    EXPECT_NE(mng.Find(u"钢管"_s, u"Φ89×4"_s, 8.38, u"kg/m2"_s, 0.27946, u"m2/m"_s), base);
    EXPECT_NE(mng.Find(u"钢管"_s, u"Φ89×5"_s, 8.38, u"kg/m"_s, 0.27946, u"m2/m"_s), base);
    EXPECT_EQ(mng.GetCount(), 4);
    // Each of them is found again.
    EXPECT_EQ(mng.Find(u"钢管"_s, u"Φ89×4"_s, 8.38, u"kg/m"_s, 0.27946, u"m2/m"_s), base);
    EXPECT_EQ(mng.GetCount(), 4);
}

TEST_F(CacheSpecTest, EmptyTypeAndShortForms)
{
    const CCacheSpec* empty = mng.Find(QString(), u"x"_s, 1, u"kg"_s, 2, u"m2"_s);
    EXPECT_EQ(empty, &CCacheSpecMng::s_Empty);
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(empty->GetValidCount(), 0);
    EXPECT_EQ(mng.GetCount(), 0);

    const CCacheSpec* bare = mng.Find(u"钢板"_s, u"δ10"_s);
    EXPECT_EQ(bare->GetValidCount(), 2);
    EXPECT_EQ(bare->GetProportionVal(), 0.0);
    EXPECT_EQ(bare->GetProportionUnit(), QString());
    EXPECT_EQ(bare->GetAreaRatioUnit(), QString());
    EXPECT_FALSE(bare->IsValidAt(2));

    const CCacheSpec* one = mng.Find(u"钢板"_s, u"δ10"_s, 78.5, u"kg/m2"_s);
    EXPECT_EQ(one->GetValidCount(), 2);
    EXPECT_EQ(one->GetAreaRatioVal(), 0.0);
    EXPECT_EQ(one->GetProportionUnit(), u"kg/m2"_s);

    // Only the first form treats an empty type name specially.
    const CCacheSpec* noType = mng.Find(QString());
    EXPECT_NE(noType, &CCacheSpecMng::s_Empty);
    EXPECT_TRUE(noType->IsEmpty());
    EXPECT_EQ(noType->GetValidCount(), 2);
}

TEST_F(CacheSpecTest, EveryFormOfTheSameRecordFindsIt)
{
    // Repeated look-ups take a short cut by their arguments; whatever argument form or unit
    // text reaches a record must still give that one record.
    const CCacheSpec* bare = mng.Find(u"钢板"_s, u"δ10"_s);
    EXPECT_EQ(mng.Find(u"钢板"_s, u"δ10"_s, 0.0, QString()), bare);
    EXPECT_EQ(mng.Find(u"钢板"_s, u"δ10"_s, 0.0, u""_s, 0.0, QString()), bare);
    EXPECT_EQ(mng.Find(u"钢板"_s, u"δ10"_s, -0.0, QString(), 0.0, QString()), bare);
    // A unit the unit table lacks keeps its text, as a type keeps it: the calculation items
    // yield the kinds that have a unit, so an emptied one would drop that quantity.
    const CCacheSpec* noUnit = mng.Find(u"钢板"_s, u"δ10"_s, 78.5, QString(), 0.0, QString());
    const CCacheSpec* tons = mng.Find(u"钢板"_s, u"δ10"_s, 78.5, u"t"_s, 0.0, QString());
    EXPECT_NE(tons, noUnit);
    EXPECT_EQ(tons->GetProportionUnit(), u"t"_s);
    EXPECT_EQ(mng.Find(u"钢板"_s, u"δ10"_s, 78.5, u"t"_s), tons);
    EXPECT_NE(mng.Find(u"钢板"_s, u"δ10"_s, 78.5, u"T"_s), tons);
    EXPECT_NE(mng.Find(u"钢板"_s, u"δ10"_s, 78.5, u"kg/m2"_s), noUnit);
    EXPECT_EQ(mng.GetCount(), 5);

    // After the cache is emptied, a look-up makes a record again instead of answering an old one.
    mng.ResetForTests();
    const CCacheSpec* again = mng.Find(u"钢板"_s, u"δ10"_s);
    EXPECT_EQ(mng.GetCount(), 1);
    EXPECT_EQ(again->GetValidCount(), 2);
}

TEST_F(CacheSpecTest, FivePairsAreAllValidAndTextsUseG)
{
    const std::array<CCacheSpec::Pair, 5> pairs {{{12345678, u"kg"_s}, {7.85, u"M2"_s}, {0, QString()}, {1, u"个"_s}, {2.5, u"m"_s}}};
    const CCacheSpec* record = mng.Find(u"T"_s, u"S"_s, pairs);
    EXPECT_EQ(record->GetValidCount(), 5);
    EXPECT_TRUE(record->IsValidAt(2)); // given explicitly, though 0 and without unit
    EXPECT_EQ(record->GetProportion(), u"1.23457e+07"_s);
    EXPECT_EQ(record->GetProportionAt(1), u"7.85"_s);
    EXPECT_EQ(record->GetProportionUnitAt(1), u"M2"_s);
    EXPECT_EQ(record->GetProportionUnitAt(3), u"个"_s);
    EXPECT_DOUBLE_EQ(record->GetProportionValAt(4), 2.5);
    EXPECT_EQ(mng.Find(u"T"_s, u"S"_s, pairs), record);
    EXPECT_THROW(record->GetProportionAt(5), platform::CInvalidArgException);
}

// The record's units decide which kinds an item counts (those with a unit): a user type's
// units count whatever their text, a section's length ratio is shown but never counted.
TEST_F(CacheSpecTest, RecordsOfATypeCarryTheUnitsOfTheKindsItsItemsCount)
{
    const auto recordOf = [&](const VL_MAT::IStlMatShpType& type, const QString& spec) {
        std::array<CCacheSpec::Pair, 5> pairs;
        EXPECT_TRUE(type.GetAllProportions(spec, &pairs[0].value, &pairs[0].unit, &pairs[1].value, &pairs[1].unit,
                                           &pairs[2].value, &pairs[2].unit, &pairs[3].value, &pairs[3].unit,
                                           &pairs[4].value, &pairs[4].unit));
        return mng.Find(type.GetName(), spec, pairs);
    };
    CCoefMaterial strand(u"钢绞线"_s, u"41"_s);
    strand.UnitDefCoef().Defaults().SetVal(ICoefStorage::mass, 1.5);
    strand.UnitDefCoef().Defaults().SetVal(ICoefStorage::area, 0.5);
    strand.SetProportionUnit(u"t"_s);
    strand.SetAreaUnit(u"M2"_s);
    strand.AddSpec(u"S2"_s, u"1"_s, 2.0, 0.25);
    const CCacheSpec* user = recordOf(strand, u"S2"_s);
    const QString userUnits[] = {u"t"_s, u"M2"_s, QString(), QString(), QString()};
    const double userValues[] = {2.0, 0.25, 1.0, 1.0, 1.0};
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(user->GetProportionUnitAt(kind), userUnits[kind]) << kind;
        EXPECT_EQ(user->GetProportionValAt(kind), userValues[kind]) << kind;
    }

    const auto section = ironcattest::angle({{u"L50×5", u"505", 3.77}});
    const CCacheSpec* angleRecord = recordOf(*section, u"L50×5"_s);
    EXPECT_EQ(angleRecord->GetProportionUnitAt(0), u"kg/m"_s);
    EXPECT_EQ(angleRecord->GetProportionUnitAt(1), u"m2/m"_s);
    EXPECT_TRUE(angleRecord->IsValidAt(4));
    EXPECT_EQ(angleRecord->GetProportionUnitAt(4), QString());
}

TEST_F(CacheSpecTest, RecordsOfOneTypeAreFoundWhateverTheOrderOfInsertion)
{
    // Values and unit texts in every combination, added in a scrambled order: the
    // order must stay a strict weak ordering so that each is found again, once.
    std::vector<const CCacheSpec*> found;
    const double values[] = {2.0, 1.0, 1.0 + 1e-10, 1.0 - 1e-10, 0.0, std::nan("")};
    const QString units[] = {u"kg/m"_s, u"kg"_s, QString()};
    for (const QString& spec : {u"b"_s, u"a"_s, u"c"_s})
        for (double v : values)
            for (const QString& u : units)
                found.push_back(mng.Find(u"角钢"_s, spec, v, u, v, u));
    EXPECT_EQ(mng.GetCount(), static_cast<int>(found.size()));
    std::size_t i = 0;
    for (const QString& spec : {u"b"_s, u"a"_s, u"c"_s})
        for (double v : values)
            for (const QString& u : units)
                EXPECT_EQ(mng.Find(u"角钢"_s, spec, v, u, v, u), found[i++]);
    EXPECT_EQ(mng.GetCount(), static_cast<int>(found.size()));
}

TEST_F(CacheSpecTest, RecordsCompareByNamesBeforeValues)
{
    const CCacheSpec a(u"T"_s, u"a"_s, 9.0, u"kg"_s);
    const CCacheSpec b(u"T"_s, u"b"_s, 1.0, u"kg"_s);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    const CCacheSpec lowUnit(u"T"_s, u"a"_s, 9.0, u"kg"_s);
    const CCacheSpec highUnit(u"T"_s, u"a"_s, 9.0, u"m"_s);
    EXPECT_TRUE(lowUnit < highUnit);
    EXPECT_FALSE(a < lowUnit);
    EXPECT_FALSE(lowUnit < a);
}

} // namespace
