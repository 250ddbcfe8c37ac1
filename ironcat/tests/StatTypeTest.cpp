/*
 * Checks the five statistic kinds, the amounts that pair a kind with a number, and the lists of
 * both. Pairs go into a builder, which hands out a list; the list is then read back by kind as
 * display text, or joined into one memo line. Copies of a list share storage, while arithmetic and
 * later builder calls must leave existing lists as they were. Kind numbers run from 0 to 4, and
 * the expected texts depend on the decimals and blanking rules of the kind.
 */
#include "ironcat/model/StatType.h"
#include "platform/archive/CException.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds the pairs to the builder in the order written, which is also the order of the finished
// list. A kind outside 0 to 4 throws here, while its CStatType is constructed.
CStatTypeAmountAry list(std::initializer_list<std::pair<int, double>> amounts)
{
    CStatTypeAmountAryBuild build;
    for (const auto& [kind, value] : amounts)
        build.Add(CStatType(kind), value);
    return build.GetStatTypeAmountAry();
}

TEST(StatType, NamesUnitsAndNumberTextsPerKind)
{
    // Kinds 0 and 3 print whole numbers, so 125.4 gives 125; the others print two decimals. 0.125
    // is exact in binary, a true tie, and must go up to 0.13. 0.002 is large enough to print as
    // 0.00 instead of a blank. The unit of kind 3 is a single space, which the heading leaves out.
    const struct {
        int kind;
        QString name, unit, nameAndUnit, sample;
        double value;
    } cases[] = {
        {0, u"质量"_s, u"kg"_s, u"质量(kg)"_s, u"125"_s, 125.4},
        {1, u"面积"_s, u"m2"_s, u"面积(m2)"_s, u"3.50"_s, 3.5},
        {2, u"体积"_s, u"m3"_s, u"体积(m3)"_s, u"0.13"_s, 0.125},
        {3, u"个数"_s, u" "_s, u"个数"_s, u"4"_s, 4.0},
        {4, u"长度"_s, u"m"_s, u"长度(m)"_s, u"0.00"_s, 0.002},
    };
    for (const auto& c : cases) {
        const CStatType kind(c.kind);
        EXPECT_EQ(kind.GetName(), c.name) << c.kind;
        EXPECT_EQ(kind.GetDefaultUnit(), c.unit) << c.kind;
        EXPECT_EQ(kind.GetNameAndUnit(), c.nameAndUnit) << c.kind;
        EXPECT_EQ(CStatTypeAmount(kind, c.value).GetValStr(), c.sample) << c.kind;
        EXPECT_EQ(kind.GetCoefStorageVal(), c.kind);
    }
    EXPECT_EQ(CStatType(0).GetRatioName(), u"单位质量"_s);
}

TEST(StatType, KindOutsideTheFiveIsRejected)
{
    // -1 and 5 are the nearest values outside the valid range 0 to 4.
    for (int kind : {-1, 5, 100})
        EXPECT_THROW(CStatType {kind}, platform::CInvalidArgException) << kind;
}

TEST(StatType, SingleKindActsAsListOfItself)
{
    const CStatType area(1);
    EXPECT_EQ(area.GetCount(), 1);
    EXPECT_EQ(area.Find(1), 0);
    EXPECT_EQ(area.Find(0), -1);
    // The index is ignored: a single kind returns itself even for 7, where a CStatTypeArray would
    // throw.
    EXPECT_EQ(&area.GetAt(7), &area);
    QStringList texts {u"x"_s};
    // GetVal appends to the list it is given and returns that same pointer. The amount of kind 0
    // is skipped because only area was asked for.
    EXPECT_EQ(area.GetVal(&texts, list({{0, 5}, {1, 2.5}})), &texts);
    EXPECT_EQ(texts, (QStringList {u"x"_s, u"2.50"_s}));
}

TEST(StatTypeAmount, ThresholdsOfZeroAndTexts)
{
    // Two limits apply: 0.0009 is not zero for IsZero but already too small to print, while 1e-7
    // counts as zero.
    const CStatTypeAmount small(CStatType(0), 0.0009);
    EXPECT_FALSE(small.IsZero());
    EXPECT_EQ(small.GetValStr(), QString());
    EXPECT_EQ(small.GetMemo(), QString());
    EXPECT_TRUE(CStatTypeAmount(CStatType(0), 1e-7).IsZero());
    EXPECT_TRUE(CStatTypeAmount().IsZero());
    EXPECT_EQ(CStatTypeAmount().GetCoefStorageVal(), 0);

    EXPECT_EQ(CStatTypeAmount(CStatType(0), 125).GetMemo(), u"质量:125kg"_s);
    // The trailing space is the unit of kind 3, which a memo keeps although the heading drops it.
    EXPECT_EQ(CStatTypeAmount(CStatType(3), 4).GetMemo(), u"个数:4 "_s);
    EXPECT_EQ(CStatTypeAmount(CStatType(1), -2).GetMemo(), u"面积:-2.00m2"_s);
}

TEST(StatTypeAmount, ScalingMakesNewAmountAndLeavesThisOne)
{
    const CStatTypeAmount amount(CStatType(2), 3.0);
    // Here *= works on a const amount and returns the product, so a caller that ignores the result
    // changes nothing.
    const CStatTypeAmount scaled = amount *= 2.0;
    EXPECT_DOUBLE_EQ(amount.GetVal(), 3.0);
    EXPECT_DOUBLE_EQ(scaled.GetVal(), 6.0);
    EXPECT_TRUE(scaled.IsStatTypeEqual(CStatType(2)));
    // Only the kind of a list is taken.
    CStatTypeArray kinds(std::vector<int> {0, 1});
    EXPECT_EQ(CStatTypeAmount(kinds, 1).GetCoefStorageVal(), 0);
}

TEST(StatTypeArray, FlagsGiveKindsInAscendingOrder)
{
    // The position of a flag is the kind number: flags at 0, 2 and 4 give those kinds at indexes
    // 0, 1 and 2. Find(2) therefore returns index 1.
    const CStatTypeArray kinds(std::vector<int> {1, 0, 1, 0, 1});
    ASSERT_EQ(kinds.GetCount(), 3);
    EXPECT_EQ(kinds.GetAt(0).GetCoefStorageVal(), 0);
    EXPECT_EQ(kinds.GetAt(1).GetCoefStorageVal(), 2);
    EXPECT_EQ(kinds.GetAt(2).GetCoefStorageVal(), 4);
    EXPECT_EQ(kinds.Find(2), 1);
    EXPECT_EQ(kinds.Find(1), -1);
    EXPECT_THROW(kinds.GetAt(3), platform::CInvalidArgException);
    EXPECT_EQ(CStatTypeArray().GetCount(), 0);
    // Flags past the five kinds name no kind.
    EXPECT_THROW(CStatTypeArray(std::vector<int> {0, 0, 0, 0, 0, 1}), platform::CInvalidArgException);
}

TEST(StatTypeArray, OneTextPerKindWithBlanksForMissingKinds)
{
    const CStatTypeArray kinds(std::vector<int> {1, 1, 0, 1});
    QStringList texts;
    // The texts follow the order of the kinds 0, 1, 3, not that of the amounts. Kind 0 is blank
    // because 0.0005 is too small to print, kind 1 because it has no amount.
    kinds.GetVal(&texts, list({{3, 7}, {0, 0.0005}}));
    EXPECT_EQ(texts, (QStringList {QString(), QString(), u"7"_s}));

    // Copies share the one list.
    const CStatTypeArray copy = kinds;
    EXPECT_EQ(&copy.GetAt(0), &kinds.GetAt(0));
}

TEST(StatTypeAmountAry, MemoJoinsNonEmptyMemos)
{
    EXPECT_EQ(CStatTypeAmountAry().GetMemo(), QString());
    EXPECT_EQ(list({{0, 0.0}, {1, 2}}).GetMemo(), u"面积:2.00m2"_s);
    EXPECT_EQ(list({{0, 125}, {1, 3.5}}).GetMemo(), u"质量:125kg,面积:3.50m2"_s);
    // Blank memos add no comma either, so a list of tiny amounts gives an empty text.
    EXPECT_EQ(list({{0, 0.0001}, {4, 0.0}}).GetMemo(), QString());
}

TEST(StatTypeAmountAry, DefaultListsShareOneEmptyVector)
{
    const CStatTypeAmountAry a, b;
    EXPECT_TRUE(a.SharesWith(b));
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(a.GetVal(CStatType(kind)), QString());
    const CStatTypeAmountAry c = list({{0, 1}});
    const CStatTypeAmountAry d = c;
    EXPECT_TRUE(c.SharesWith(d));
    EXPECT_FALSE(c.SharesWith(a));
}

TEST(StatTypeAmountAry, ArithmeticKeepsKindsAndOrder)
{
    // Area is put first on purpose of the check: a list keeps the order of adding and is not
    // sorted by kind.
    const CStatTypeAmountAry base = list({{1, 1}, {0, 2}});
    const CStatTypeAmountAry sum = base + CStatTypeAmount(CStatType(0), 3);
    ASSERT_EQ(sum.amounts().size(), 2u);
    EXPECT_EQ(sum.amounts()[0].GetCoefStorageVal(), 1);
    EXPECT_DOUBLE_EQ(sum.amounts()[0].GetVal(), 1);
    EXPECT_EQ(sum.amounts()[1].GetCoefStorageVal(), 0);
    EXPECT_DOUBLE_EQ(sum.amounts()[1].GetVal(), 5);
    EXPECT_DOUBLE_EQ(base.amounts()[1].GetVal(), 2); // the operands stay as they were

    // Area is summed in its old place, 1 + 1.5 = 2.5. Kinds 4 and 2 are new to base and follow at
    // the end in the order of the right operand.
    const CStatTypeAmountAry joined = base + list({{4, 6}, {1, 1.5}, {2, 7}});
    ASSERT_EQ(joined.amounts().size(), 4u);
    const int kinds[] = {1, 0, 4, 2};
    const double values[] = {2.5, 2, 6, 7};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(joined.amounts()[i].GetCoefStorageVal(), kinds[i]) << i;
        EXPECT_DOUBLE_EQ(joined.amounts()[i].GetVal(), values[i]) << i;
    }

    // Multiplying by zero keeps both entries; only their texts become blank, which empties the
    // memo.
    const CStatTypeAmountAry zero = base * 0.0;
    ASSERT_EQ(zero.amounts().size(), 2u);
    EXPECT_EQ(zero.amounts()[0].GetCoefStorageVal(), 1);
    EXPECT_EQ(zero.GetMemo(), QString());
    EXPECT_EQ((base * 2.0).GetVal(CStatType(0)), u"4"_s);
}

TEST(StatTypeAmountAryBuild, BuilderStaysUsableAfterMakingList)
{
    CStatTypeAmountAryBuild build;
    build.Add(CStatType(1), 1);
    const CStatTypeAmountAry first = build.GetStatTypeAmountAry();
    // Adding a kind again sums it, 1 + 2 = 3, but the list already handed out must still read
    // 1.00.
    build.Add(CStatType(1), 2);
    EXPECT_EQ(first.GetVal(CStatType(1)), u"1.00"_s);
    EXPECT_EQ(build.GetStatTypeAmountAry().GetVal(CStatType(1)), u"3.00"_s);
}

} // namespace
