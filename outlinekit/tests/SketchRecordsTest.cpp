/*
 * Pins the arithmetic and the stored form of the records a sketch is made of: points with a screen
 * and a world part, arcs with a signed angle and radius, and nodes that hold one of each. World
 * lengths and radii are whole micrometres while angles are doubles, so the tables choose values at
 * rounding limits, at sign changes and at the ends of the integer range. The chord tests join the
 * records, asking whether a radius can reach across two points and what angle it then covers. The
 * last tests fix the byte order of a node and the creation of the classes by name.
 */
#include "SketchTestSupport.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using sketchtest::coord;

namespace {

using std::numbers::pi;

// 12.3456 mm is 12345.6 micrometres and becomes 12346; -0.0004 mm is -0.4 and becomes 0. The half
// in -7000.5 goes up to -7000, not away from zero.
TEST(SketchRecords, WorldValuesKeepWholeMicrometres)
{
    CEntityPoint point(coord(10, 12.3456), coord(20, -0.0004));
    EXPECT_DOUBLE_EQ(point.GetWorld_X(), 12.346);
    EXPECT_DOUBLE_EQ(point.GetWorld_Y(), 0.0);
    point.SetWorld_Y(-7.0005);
    EXPECT_DOUBLE_EQ(point.GetWorld_Y(), -7.0);
    EXPECT_EQ(point.GetScreenPoint(), QPoint(10, 20));
    // The argument is an offset, not a new position: (10 - 15, 20 + 5) gives (-5, 25). A screen
    // coordinate may become negative this way.
    point.ChangeScreenVal(QPoint(-15, 5));
    EXPECT_EQ(point.GetScreenPoint(), QPoint(-5, 25));
}

TEST(SketchRecords, RadiusSignFollowsTheAngle)
{
    struct Case {
        double startRadius;
        double angle;
        double radius;
    };
    // The results fit one rule: the radius changes sign when its product with the new angle is
    // zero or negative. So 500 with -1.0 becomes -500, and an angle of 0 flips either sign. A
    // radius of 0 stays 0.
    const Case cases[] = {
        {500, -1.0, -500}, {-500, 2.0, 500}, {500, 2.0, 500}, {-500, -2.0, -500},
        {500, 0.0, -500},  {-500, 0.0, 500}, {0, -1.0, 0},    {0, 1.0, 0},
    };
    for (const Case& c : cases) {
        CSketchRadAngleAndRadii arc(1.0, misc::vlLenObj(c.startRadius));
        arc.SetRadAngle(c.angle);
        EXPECT_EQ(arc.GetRadAngle(), c.angle);
        EXPECT_DOUBLE_EQ(arc.GetRadii().Get_mm_Val(), c.radius) << c.startRadius << " " << c.angle;
    }
    // Two changes in a row on one arc: 500 goes to -500 and back to 500, so the magnitude survives
    // the flips.
    CSketchRadAngleAndRadii arc(1.0, misc::vlLenObj(500));
    arc.SetRadAngle(-1.0);
    arc.SetRadAngle(2.0);
    EXPECT_DOUBLE_EQ(arc.GetRadii().Get_mm_Val(), 500);
}

// Only the size is replaced, and the sign is taken from the radius already held. A default-built
// arc counts as negative here, so 300 becomes -300.
TEST(SketchRecords, RadiusMagnitudeKeepsItsSign)
{
    CSketchRadAngleAndRadii positive(1.0, misc::vlLenObj(10));
    positive.SetRadiiOnlyVal(300);
    EXPECT_DOUBLE_EQ(positive.GetRadii().Get_mm_Val(), 300);
    CSketchRadAngleAndRadii negative(-1.0, misc::vlLenObj(-10));
    negative.SetRadiiOnlyVal(300);
    EXPECT_DOUBLE_EQ(negative.GetRadii().Get_mm_Val(), -300);
    CSketchRadAngleAndRadii zero;
    zero.SetRadiiOnlyVal(300);
    EXPECT_DOUBLE_EQ(zero.GetRadii().Get_mm_Val(), -300);
}

TEST(SketchRecords, CentralAngleOverAChord)
{
    struct Case {
        double angle;
        double radius;
        double expected;
    };
    // The stored angle gives only the sense and the choice between minor and major arc; its size
    // is worked out from chord and radius. For the chord of 1000 and radius 1000 the angle is 2 *
    // asin(500 / 1000), about 1.047. The stored 4.0 exceeds pi and so selects the rest of the
    // circle, about 5.236. A radius too short for the chord gives 0.
    const Case cases[] = {
        {1.0, 400, 0},          // the radius cannot span the chord
        {1.0, 500, pi},         // a half circle
        {1.0, 499.999, 0},      // a micrometre short of it
        {-3.5, -500, -pi},      // major arc, negative sense
        {1.0, 1000, 2 * std::asin(0.5)},
        {-1.0, -1000, -2 * std::asin(0.5)},
        {4.0, 1000, 2 * pi - 2 * std::asin(0.5)},
    };
    for (const Case& c : cases) {
        const CSketchRadAngleAndRadii arc(c.angle, misc::vlLenObj(c.radius));
        EXPECT_NEAR(arc.GetWRadAngle(0, 0, 1000, 0), c.expected, 1e-12) << c.angle << " " << c.radius;
        // Sides of 600 and 800 make the same chord length of 1000, now slanted and away from the
        // origin, so the expected angles stay the same.
        const double chord[] = {100, 100, 100 + 600, 100 + 800};
        EXPECT_NEAR(arc.GetWRadAngle(chord), c.expected, 1e-12);
    }
    // Half a chord between fractional millimetres comes out a hair above 500 in doubles.
    EXPECT_EQ(CSketchRadAngleAndRadii(1.0, misc::vlLenObj(500)).GetWRadAngle(0.002, 0, 1000.002, 0), pi);
    // The size of the angle counts, not its sign, and exactly pi is not yet a major arc.
    EXPECT_TRUE(CSketchRadAngleAndRadii(-3.5, misc::vlLenObj(1)).IsSuperiorArc());
    EXPECT_FALSE(CSketchRadAngleAndRadii(pi, misc::vlLenObj(1)).IsSuperiorArc());
}

TEST(SketchRecords, SpanningRadiusIsHalfTheChordRoundedUpToWholeMillimetres)
{
    struct Case {
        double x1, y1, x2, y2;
        double radius;
    };
    // Half the chord is rounded up to a whole millimetre: 300.4 gives 150.2 and so 151, and 450.5
    // gives 225.25 and so 226. A chord of zero length gives 0.
    const Case cases[] = {
        {0, 0, 1000, 0, 500},
        {0, 0, 1001, 0, 501},
        {0, 0, 300.4, 0, 151},
        {100.1, 0, 550.6, 0, 226},            // 450.5 mm
        {0.3, 0, 300.3, 0, 150},              // whole millimetres between fractional ends
        {0.001, 0.001, 600.001, 800.001, 500}, // 3-4-5
        {0, 0, 0.001, 0, 1},
        {0, 0, 0, 0, 0},
        {0, 0, 4.6e15, 0, 2.3e15},             // just within exact 128-bit squares
        {0, 0, 4.6e15 + 1, 0, 2.3e15 + 1},
        {-4e15, 0, 4e15, 0, 4e15},             // beyond them
    };
    for (const Case& c : cases) {
        const CEntityPoint a(coord(0, c.x1), coord(0, c.y1));
        const CEntityPoint b(coord(0, c.x2), coord(0, c.y2));
        EXPECT_EQ(SpanningRadius(a, b), c.radius) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_TRUE(SpansChord(misc::vlLenObj(c.radius), a, b));
        EXPECT_TRUE(SpansChord(misc::vlLenObj(-c.radius), a, b)) << "the sign is the sense only";
        // One millimetre less must fail, which shows that the radius is the smallest whole one. A
        // radius of 0 has no smaller value to try.
        if (c.radius > 0)
            EXPECT_FALSE(SpansChord(misc::vlLenObj(c.radius - 1), a, b));
    }
    // Half the chord to the micrometre spans it; a micrometre less does not.
    const CEntityPoint a(coord(0, 0), coord(0, 0));
    const CEntityPoint b(coord(0, 300.4), coord(0, 0));
    EXPECT_TRUE(SpansChord(misc::vlLenObj(150.2), a, b));
    EXPECT_FALSE(SpansChord(misc::vlLenObj(150.199), a, b));
    // Coordinates at the ends of the micrometre range, as only a damaged file has them.
    const CEntityPoint far1(coord(0, -9.2e15), coord(0, -9.2e15));
    // In micrometres these ends are 9.2e18, just inside a signed 64-bit integer, but the distance
    // between them, 1.84e19, is not. The tolerance allows for doubles near 1.3e16, which are 2
    // apart.
    const CEntityPoint far2(coord(0, 9.2e15), coord(0, 9.2e15));
    EXPECT_NEAR(SpanningRadius(far1, far2), 9.2e15 * std::sqrt(2.0), 1e3);
    EXPECT_FALSE(SpansChord(misc::vlLenObj(9.2e15), far1, far2));
}

TEST(SketchRecords, MidpointHalvesScreenAndAveragesWorld)
{
    const CEntityPoint a(coord(3, 1.001), coord(10, -2));
    const CEntityPoint b(coord(6, 2.002), coord(15, 4));
    const CEntityPoint mid = MidEntityPoint(a, b);
    // Screen coordinates are halved as integers and lose the half: (3 + 6) / 2 is 4 and (10 + 15)
    // / 2 is 12.
    EXPECT_EQ(mid.GetScreenPoint(), QPoint(4, 12));
    EXPECT_DOUBLE_EQ(mid.GetWorld_X(), 1.502); // 1.5015 rounds up to whole micrometres
    EXPECT_DOUBLE_EQ(mid.GetWorld_Y(), 1.0);
}

TEST(SketchRecords, NodeFieldsInFileOrder)
{
    const CPLineSketchNode node(coord(7, 1.5), coord(9, -2.25),
                                CSketchRadAngleAndRadii(-1.0, misc::vlLenObj(-300)));
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        // Serialize is not const because the same method also loads; in store mode the node is
        // only read.
        const_cast<CPLineSketchNode&>(node).Serialize(ar);
        ar.Close();
    }
    const QByteArray bytes = file.GetData();
    // Two 4-byte screen values and four 8-byte values make 40, so nothing is written between the
    // fields.
    ASSERT_EQ(bytes.size(), 40);
    QByteArray expected;
    // Appends the raw bytes of the value, so the type of each argument below decides its width: 4
    // bytes for int32_t, 8 for int64_t and double.
    const auto put = [&expected](const auto value) {
        expected.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    put(std::int32_t{7});
    put(std::int64_t{1500});
    put(std::int32_t{9});
    put(std::int64_t{-2250});
    put(-1.0);
    put(std::int64_t{-300000});
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));

    // Reads the same bytes into a default node, which shows that loading follows the order of
    // storing.
    platform::CMemFile in(bytes);
    platform::CArchive ar(&in, platform::CArchive::load);
    CPLineSketchNode back;
    back.Serialize(ar);
    EXPECT_EQ(back.m_point, node.m_point);
    EXPECT_EQ(back.m_arc, node.m_arc);
}

TEST(SketchRecords, ClassesAreMadeByName)
{
    for (const char* name : {"CEntityPoint", "CSketchRadAngleAndRadii", "CPLineSketchNode"}) {
        const platform::CRuntimeClass* cls = platform::CRuntimeClass::FromName(QByteArray(name));
        ASSERT_NE(cls, nullptr) << name;
        // The schema is 1 combined with the versionable flag, so a comparison with plain 1 would
        // fail.
        EXPECT_EQ(cls->m_wSchema, platform::VERSIONABLE_SCHEMA | 1u);
        // CreateObject hands back a raw pointer, which the unique_ptr takes over and deletes.
        std::unique_ptr<platform::CObject> made(cls->CreateObject());
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, name);
    }
}

} // namespace
