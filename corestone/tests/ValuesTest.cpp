/*
 * Checks small value types: lengths and radii kept as whole micrometres, angles kept as an
 * unrounded number, and a plain tree node record. The cases sit at the edges of rounding, range
 * and sign. Lengths are held between the largest 64-bit value and its negative, whether they come
 * from a number, a setter or an archive, so that reversing the sign cannot overflow.
 */
#include "corestone/services/TreeNode.h"
#include "corestone/services/vlAngleObj.h"
#include "corestone/services/vlLenObj.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

using misc::vlAngleObj;
using misc::vlLenObj;
using misc::vlRadObj;

TEST(vlLenObjTest, RoundsMillimetresToTheNearestMicrometreHalvesUpwards)
{
    // Halves go towards positive infinity, not away from zero: 0.0015 mm is 1.5 and becomes 2,
    // while -0.0015 mm is -1.5 and becomes -1. Other fractions go to the nearest value, so
    // -12345.6 becomes -12346.
    const struct {
        double mm;
        std::int64_t um;
    } cases[] = {
        {0, 0},           {12.3456, 12346}, {0.0015, 2},       {-0.0015, -1},  {0.0005, 1},
        {-0.0005, 0},     {0.0004999, 0},   {-0.0025, -2},     {1e-9, 0},      {-12.3456, -12346},
        {1000000, 1000000000},              {9007199254.740991, 9007199254741},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vlLenObj(c.mm).micrometres(), c.um) << c.mm;
    // The fraction is lost on construction, so reading back gives 12346 / 1000.
    EXPECT_DOUBLE_EQ(vlLenObj(12.3456).Get_mm_Val(), 12.346);
    EXPECT_DOUBLE_EQ(vlLenObj(-0.0015).Get_mm_Val(), -0.001);
}

TEST(vlLenObjTest, DamagedMillimetresGiveADefinedValue)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // NaN has no nearest value and becomes 0, while infinities and oversized numbers stop at the
    // end of the range on their side.
    EXPECT_EQ(vlLenObj(std::numeric_limits<double>::quiet_NaN()).micrometres(), 0);
    EXPECT_EQ(vlLenObj(std::numeric_limits<double>::infinity()).micrometres(), most);
    EXPECT_EQ(vlLenObj(-std::numeric_limits<double>::infinity()).micrometres(), -most);
    EXPECT_EQ(vlLenObj(1e300).micrometres(), most);
    EXPECT_EQ(vlLenObj(-1e300).micrometres(), -most);
    // The most negative value is kept out, so Reverse stays defined.
    vlLenObj low(-9223372036854775.808);
    // The input is -2^63 micrometres, one beyond the lower limit. It is held at -most, whose
    // opposite is most.
    low.Reverse();
    EXPECT_EQ(low.micrometres(), most);
}

TEST(vlLenObjTest, SignTestsAndReverse)
{
    const vlLenObj zero(0);
    EXPECT_TRUE(zero.IsEqualZero());
    EXPECT_FALSE(zero.IsMorethanZero());

    vlLenObj len(0.005);
    EXPECT_TRUE(len.IsMorethanZero());
    len.Reverse();
    EXPECT_EQ(len.micrometres(), -5);
    EXPECT_FALSE(len.IsMorethanZero());
    EXPECT_FALSE(len.IsEqualZero());

    // Below half a micrometre rounds to zero.
    EXPECT_TRUE(vlLenObj(0.0004).IsEqualZero());
}

TEST(vlLenObjTest, MiddleDropsTheFractionTowardsZero)
{
    // 3 and -8 add up to -5, and half of that is -2, not -3. For the pairs near the limits a plain
    // 64-bit sum would overflow, although the middle itself fits.
    const struct {
        std::int64_t a, b, mid;
    } cases[] = {
        {1, 2, 1},
        {-1, -2, -1},
        {-1, 2, 0},
        {3, -8, -2},
        {10, 20, 15},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() - 2,
         std::numeric_limits<std::int64_t>::max() - 1},
        {-std::numeric_limits<std::int64_t>::max(), -std::numeric_limits<std::int64_t>::max(),
         -std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        vlLenObj a, b;
        a.setMicrometres(c.a);
        b.setMicrometres(c.b);
        EXPECT_EQ(a.MidOfLenObj(b).micrometres(), c.mid) << c.a << " " << c.b;
        // The free function gets the operands swapped, so the result must not depend on their
        // order. Computing a + (b - a) / 2 in integers would fail here: for 2 and 1 it gives 2
        // instead of 1.
        EXPECT_EQ(misc::MidOfLenObj(b, a).micrometres(), c.mid) << c.a << " " << c.b;
    }
}

TEST(vlRadObjTest, ZeroAndNegativeRadiiAreClockwise)
{
    EXPECT_TRUE(vlRadObj(0).IsClockwise());
    EXPECT_TRUE(vlRadObj(-3).IsClockwise());
    EXPECT_FALSE(vlRadObj(3).IsClockwise());
    // Rounds as a length does: below half a micrometre is zero, hence clockwise.
    EXPECT_TRUE(vlRadObj(0.0004).IsClockwise());
    EXPECT_FALSE(vlRadObj(0.0005).IsClockwise());
    EXPECT_EQ(vlRadObj(-0.0015).micrometres(), -1);
}

TEST(vlAngleObjTest, ClockwiseUnlessAboveZero)
{
    EXPECT_TRUE(vlAngleObj(0).IsClockwise());
    EXPECT_TRUE(vlAngleObj(-0.0).IsClockwise());
    EXPECT_TRUE(vlAngleObj(-1).IsClockwise());
    // Any comparison with NaN is false, so NaN is not above zero and counts as clockwise.
    EXPECT_TRUE(vlAngleObj(std::numeric_limits<double>::quiet_NaN()).IsClockwise());
    // Angles are not rounded as radii are, so even this tiny value is above zero.
    EXPECT_FALSE(vlAngleObj(1e-300).IsClockwise());
}

TEST(vlAngleObjTest, FunctionsApplyToTheStoredValue)
{
    const vlAngleObj angle(std::numbers::pi / 6);
    EXPECT_DOUBLE_EQ(angle.GetRadAngle(), std::numbers::pi / 6);
    EXPECT_DOUBLE_EQ(angle.Sin(), 0.5);
    EXPECT_DOUBLE_EQ(angle.Cos(), std::sqrt(3.0) / 2);
    EXPECT_DOUBLE_EQ(angle.Tan(), 1 / std::sqrt(3.0));

    // The inverse functions take the stored number as their argument, not as an angle.
    const vlAngleObj half(0.5);
    EXPECT_DOUBLE_EQ(half.Asin(), std::numbers::pi / 6);
    EXPECT_DOUBLE_EQ(half.Acos(), std::numbers::pi / 3);
    EXPECT_DOUBLE_EQ(half.Atan(), std::atan(0.5));
    // The sine of a real angle is never 2, so the result is NaN and no error is raised.
    EXPECT_TRUE(std::isnan(vlAngleObj(2).Asin()));

    for (const double r : {-2.0, 0.0, 0.5, 1.0, 3.0}) {
        const vlAngleObj a(r);
        EXPECT_EQ(misc::sin(a), a.Sin());
        EXPECT_EQ(misc::cos(a), a.Cos());
        EXPECT_EQ(misc::tan(a), a.Tan());
        EXPECT_EQ(misc::atan(a), a.Atan());
        // Outside -1 to 1 both sides would be NaN, and NaN is not equal to itself, so the
        // comparison would fail even with both forms in agreement.
        if (std::abs(r) <= 1) {
            EXPECT_EQ(misc::asin(a), a.Asin());
            EXPECT_EQ(misc::acos(a), a.Acos());
        }
    }

    vlAngleObj copy(angle);
    copy = vlAngleObj(-1);
    EXPECT_EQ(copy.GetRadAngle(), -1);
    EXPECT_DOUBLE_EQ(angle.GetRadAngle(), std::numbers::pi / 6);
}

namespace {
// A Qt message handler is a plain function pointer and cannot carry state, so the captured texts
// go into a global that the test clears first.
QStringList g_traced;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_traced.append(text);
}
} // namespace

TEST(TreeNodeTest, DefaultsConstructionAndTrace)
{
    const misc::TreeNode empty;
    EXPECT_TRUE(empty.text.isEmpty());
    EXPECT_EQ(empty.id, 0u);
    EXPECT_EQ(empty.parentId, 0u);
    EXPECT_EQ(empty.image, 0);

    // The largest 32-bit id and a negative image show that neither is narrowed or clamped when
    // stored and copied.
    const misc::TreeNode node(u"钢梁 GL-1"_qs, 0xFFFFFFFFu, 7, -1);
    misc::TreeNode copy = node;
    EXPECT_EQ(copy.text, u"钢梁 GL-1"_qs);
    EXPECT_EQ(copy.id, 0xFFFFFFFFu);
    EXPECT_EQ(copy.parentId, 7u);
    EXPECT_EQ(copy.image, -1);

    g_traced.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    node.trace();
    // The earlier handler is put back before the check, so later messages are no longer captured.
    qInstallMessageHandler(previous);
    // Exactly one message is expected, holding the bare text without quotes or the other fields.
    EXPECT_EQ(g_traced, QStringList{u"钢梁 GL-1"_qs});
}

TEST(vlLenObjTest, ALoadedOrSetMostNegativeValueCanStillBeReversed)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // A damaged file may hold any eight bytes; 0x8000000000000000 has no opposite.
    platform::CMemFile file(QByteArray::fromHex("0000000000000080"));
    platform::CArchive ar(&file, platform::CArchive::load);
    vlLenObj loaded;
    // The bytes are read lowest first, so the final 80 is the top byte and the number is the
    // 64-bit minimum. Loading moves it up by one to -most.
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.micrometres(), -most);
    loaded.Reverse();
    EXPECT_EQ(loaded.micrometres(), most);

    vlLenObj set;
    // The setter applies the same limit as loading, so the minimum cannot get in this way either.
    set.setMicrometres(std::numeric_limits<std::int64_t>::min());
    set.Reverse();
    EXPECT_EQ(set.micrometres(), most);
}
