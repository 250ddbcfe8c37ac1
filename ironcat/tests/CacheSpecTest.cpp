#include "ironcat/model/CacheSpec.h"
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
    // A unit the unit table lacks is no unit.
    const CCacheSpec* noUnit = mng.Find(u"钢板"_s, u"δ10"_s, 78.5, QString(), 0.0, QString());
    EXPECT_EQ(mng.Find(u"钢板"_s, u"δ10"_s, 78.5, u"m/m"_s, 0.0, QString()), noUnit);
    EXPECT_EQ(mng.Find(u"钢板"_s, u"δ10"_s, 78.5, u"m/m"_s), noUnit);
    EXPECT_NE(mng.Find(u"钢板"_s, u"δ10"_s, 78.5, u"kg/m2"_s), noUnit);
    EXPECT_EQ(mng.GetCount(), 3);

    // After the cache is emptied, a look-up makes a record again instead of answering an old one.
    mng.ResetForTests();
    const CCacheSpec* again = mng.Find(u"钢板"_s, u"δ10"_s);
    EXPECT_EQ(mng.GetCount(), 1);
    EXPECT_EQ(again->GetValidCount(), 2);
}

TEST_F(CacheSpecTest, FivePairsAreAllValidAndTextsUseG)
{
    const std::array<CCacheSpec::Pair, 5> pairs {{{12345678, u"kg"_s}, {7.85, u"m2"_s}, {0, QString()}, {1, u"个"_s}, {2.5, u"m"_s}}};
    const CCacheSpec* record = mng.Find(u"T"_s, u"S"_s, pairs);
    EXPECT_EQ(record->GetValidCount(), 5);
    EXPECT_TRUE(record->IsValidAt(2)); // given explicitly, though 0 and without unit
    EXPECT_EQ(record->GetProportion(), u"1.23457e+07"_s);
    EXPECT_EQ(record->GetProportionAt(1), u"7.85"_s);
    EXPECT_EQ(record->GetProportionUnitAt(3), u"个"_s);
    EXPECT_DOUBLE_EQ(record->GetProportionValAt(4), 2.5);
    EXPECT_EQ(mng.Find(u"T"_s, u"S"_s, pairs), record);
    EXPECT_THROW(record->GetProportionAt(5), platform::CInvalidArgException);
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
