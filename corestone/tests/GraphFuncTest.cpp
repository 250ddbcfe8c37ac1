/*
 * Pins down plane geometry with hand-worked figures: directions, arcs given by chord and sweep,
 * and the question whether segments, arcs or closed outlines cross. An outline is a flat list of
 * x, y, sweep triples, where the sweep belongs to the edge leaving that vertex and the last edge
 * returns to the first vertex. A single edge is five numbers, both ends and then the sweep, and a
 * positive sweep runs counterclockwise with y upwards. The tests share no state and can run in any
 * order. The last one measures the outline crossing test against a loop over edge pairs, so it
 * relies on the edge pair test that earlier cases check by hand.
 */
#include "corestone/services/graph_func.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <cmath>
#include <limits>
#include <vector>
#include <numbers>
#include <random>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Outline = std::vector<double>;

// Directions are measured counterclockwise from the positive x axis, from the first point to the
// second, and come out non-negative: (-1, -1) gives 5π/4 and not -3π/4.
TEST(GraphFuncAngles, DirectionsAndNormalisation)
{
    struct Case {
        double x1, y1, x2, y2, expected;
    };
    // The snapping rows need the exact vertical angle: for (0.0005, -1) the true direction is
    // about 3π/2 + 0.0005, far outside what EXPECT_DOUBLE_EQ lets through. Coinciding points have
    // no direction, yet the answer is fixed at 3π/2 and not NaN.
    const Case cases[] = {
        {0, 0, 1, 0, 0},
        {0, 0, 1, 1, std::numbers::pi / 4},
        {0, 0, -1, 0, std::numbers::pi},
        {0, 0, -1, -1, 5 * std::numbers::pi / 4},
        {0, 0, 1, -1, 7 * std::numbers::pi / 4},
        {0, 0, 0.0005, -1, 3 * std::numbers::pi / 2}, // nearly vertical snaps
        {0, 0, -0.0005, 1, std::numbers::pi / 2},
        {3, 3, 3, 3, 3 * std::numbers::pi / 2}, // coinciding points
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(graph_func::CalRadAngle(c.x1, c.y1, c.x2, c.y2), c.expected)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;

    // The integer point form uses the same sense as the double form: a larger y is a quarter turn,
    // with no flip for screen coordinates.
    EXPECT_DOUBLE_EQ(graph_func::CalRadAngle(QPoint(0, 0), QPoint(0, 5)), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(graph_func::CalRadAngle(QPoint(0, 0), QPoint(0, -5)), 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(graph_func::CalRadAngle(QPoint(0, 0), QPoint(-2, 0)), std::numbers::pi);

    // Whole turns are added or removed until the angle fits: -π/2 + 2π = 3π/2.
    EXPECT_DOUBLE_EQ(graph_func::NormalAngle(-std::numbers::pi / 2), 3 * std::numbers::pi / 2);
    // The range is closed at both ends. A full turn stays 2π and does not fold to 0, so a full
    // sweep remains distinct from no sweep.
    EXPECT_EQ(graph_func::NormalAngle(2 * std::numbers::pi), 2 * std::numbers::pi);
    EXPECT_EQ(graph_func::NormalAngle(0), 0);
    EXPECT_DOUBLE_EQ(graph_func::NormalAngle(5 * std::numbers::pi), std::numbers::pi);
    // Two turns are needed here: -3.5π + 4π = π/2.
    EXPECT_DOUBLE_EQ(graph_func::NormalAngle(-7 * std::numbers::pi / 2), std::numbers::pi / 2);
}

// Guards against reducing an angle by repeated steps of 2π. At 1e17 neighbouring doubles are 16
// apart, so subtracting 2π rounds back to the same value and such a loop would never end.
TEST(GraphFuncAngles, HopelessAnglesEndWithoutLooping)
{
    EXPECT_TRUE(std::isnan(graph_func::NormalAngle(kNaN)));
    EXPECT_TRUE(std::isnan(graph_func::NormalAngle(kInf)));
    EXPECT_TRUE(std::isnan(graph_func::NormalAngle(-kInf)));
    // The finite values need only land in the closed range, since at 1e300 the rounding error is
    // far larger than a turn and no exact remainder could be expected. The last one is nearly 20
    // million turns.
    for (double a : {1e300, -1e300, 1e17, -123456789.0}) {
        const double n = graph_func::NormalAngle(a);
        EXPECT_GE(n, 0) << a;
        EXPECT_LE(n, 2 * std::numbers::pi) << a;
    }
    EXPECT_TRUE(std::isnan(graph_func::CalRadAngle(kNaN, 0, 1, 1)));
}

TEST(GraphFuncArcs, CentreMidPointAndRadius)
{
    // With a half circle the chord is the diameter, so the centre is its middle and the radius
    // half its length.
    auto o = graph_func::CalCircleCen(0, 0, 2, 0, std::numbers::pi, false);
    EXPECT_NEAR(o.x, 1, 1e-12);
    EXPECT_NEAR(o.y, 0, 1e-12);
    EXPECT_NEAR(o.r, 1, 1e-12);

    // Half the chord is 1, so the radius is 1 / sin(π/4) = √2 and the centre lies 1 / tan(π/4) = 1
    // from the chord, on the left when going from start to end.
    o = graph_func::CalCircleCen(0, 0, 2, 0, std::numbers::pi / 2, false);
    EXPECT_NEAR(o.x, 1, 1e-12);
    EXPECT_NEAR(o.y, 1, 1e-12);
    EXPECT_NEAR(o.r, std::sqrt(2.0), 1e-12);
    // The flag flips the side of the centre, as a negative sweep does.
    o = graph_func::CalCircleCen(0, 0, 2, 0, std::numbers::pi / 2, true);
    EXPECT_NEAR(o.y, -1, 1e-12);
    o = graph_func::CalCircleCen(0, 0, 2, 0, -std::numbers::pi / 2, false);
    EXPECT_NEAR(o.y, -1, 1e-12);
    // A major arc has its centre on the other side of the chord.
    o = graph_func::CalCircleCen(0, 0, 2, 0, 3 * std::numbers::pi / 2, false);
    // The same formula covers the major arc: tan(3π/4) is -1, which moves the centre from y 1 to y
    // -1.
    EXPECT_NEAR(o.x, 1, 1e-12);
    EXPECT_NEAR(o.y, -1, 1e-12);

    // No finite circle joins two distinct points with a sweep of zero or a full turn, and 7 is
    // more than a turn. The fallback is the middle of the chord with half its length as radius, so
    // callers get finite numbers and no division by zero.
    for (double theta : {0.0, 2 * std::numbers::pi, -2 * std::numbers::pi, 7.0}) {
        o = graph_func::CalCircleCen(0, 0, 2, 0, theta, false);
        EXPECT_DOUBLE_EQ(o.x, 1) << theta;
        EXPECT_DOUBLE_EQ(o.y, 0) << theta;
        EXPECT_DOUBLE_EQ(o.r, 1) << theta;
    }

    // Counterclockwise from (0, 0) to (2, 0) about (1, 0) passes underneath, hence y -1.
    auto m = graph_func::CalMidPoint(0, 0, 2, 0, std::numbers::pi, false);
    EXPECT_NEAR(m.first, 1, 1e-12);
    EXPECT_NEAR(m.second, -1, 1e-12);
    m = graph_func::CalMidPoint(0, 0, 2, 0, -std::numbers::pi, false);
    EXPECT_NEAR(m.first, 1, 1e-12);
    EXPECT_NEAR(m.second, 1, 1e-12);
    // The centre is (1, 1) and the radius √2, so the lowest point of the arc is at 1 - √2, about
    // -0.41.
    m = graph_func::CalMidPoint(0, 0, 2, 0, std::numbers::pi / 2, false);
    EXPECT_NEAR(m.first, 1, 1e-12);
    EXPECT_NEAR(m.second, 1 - std::sqrt(2.0), 1e-12);
    // Reversed is the arc of the opposite sweep.
    m = graph_func::CalMidPoint(0, 0, 2, 0, std::numbers::pi / 2, true);
    EXPECT_NEAR(m.second, std::sqrt(2.0) - 1, 1e-12);
    const double seg[4] = {0, 0, 2, 0};
    m = graph_func::CalMidPoint(seg, std::numbers::pi, false);
    EXPECT_NEAR(m.second, -1, 1e-12);
    // A straight edge has its middle on the chord.
    m = graph_func::CalMidPoint(0, 0, 2, 0, 0, false);
    EXPECT_DOUBLE_EQ(m.first, 1);
    EXPECT_DOUBLE_EQ(m.second, 0);

    // The integer point form has its own sense of direction: a sweep of +π puts the middle at y
    // 10, where the double form gives a negative y. Expectations cannot be carried over from one
    // form to the other.
    EXPECT_EQ(graph_func::CalMidPoint(QPoint(0, 0), QPoint(20, 0), std::numbers::pi, false), QPoint(10, 10));
    EXPECT_EQ(graph_func::CalMidPoint(QPoint(0, 0), QPoint(20, 0), -std::numbers::pi, true), QPoint(10, -10));

    // The braces hold centre (1, 1) and radius 2. Starting at angle 0, the point (3, 1), a quarter
    // turn leads to (1, 3), or to (1, -1) with the flag set.
    const auto p = graph_func::RotatePoint({1, 1, 2}, 0, std::numbers::pi / 2, false);
    EXPECT_NEAR(p.first, 1, 1e-12);
    EXPECT_NEAR(p.second, 3, 1e-12);
    const auto q = graph_func::RotatePoint({1, 1, 2}, 0, std::numbers::pi / 2, true);
    EXPECT_NEAR(q.second, -1, 1e-12);

    // The sweep stands between the two points in the argument list. The radius is half the chord
    // over sin(sweep / 2), so a clockwise arc gives a negative one; callers that need a length
    // must drop the sign.
    EXPECT_NEAR(graph_func::GetRadii(0, 0, std::numbers::pi / 2, 2, 0), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(graph_func::GetRadii(0, 0, 3 * std::numbers::pi / 2, 2, 0), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(graph_func::GetRadii(0, 0, -std::numbers::pi / 2, 2, 0), -std::sqrt(2.0), 1e-12);
}

TEST(GraphFuncArcs, BowAreaAndLength)
{
    // The bow is the area between chord and arc, here half a disc of radius 1. It carries the sign
    // of the sweep, so bows can be added to an outline's signed area.
    EXPECT_NEAR(graph_func::CalBowArea(0, 0, std::numbers::pi, 2, 0), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(graph_func::CalBowArea(0, 0, -std::numbers::pi, 2, 0), -std::numbers::pi / 2, 1e-12);
    // So small a sweep counts as straight. The true bow would be about 0.0017, so the exact zero
    // shows that a threshold decides, not rounding.
    EXPECT_EQ(graph_func::CalBowArea(0, 0, 0.005, 2, 0), 0);
    // Quarter arc of radius √2: sector minus triangle.
    EXPECT_NEAR(graph_func::CalBowArea(0, 0, std::numbers::pi / 2, 2, 0), std::numbers::pi / 2 - 1, 1e-12);
    // Three-quarter arc: the major segment.
    EXPECT_NEAR(graph_func::CalBowArea(0, 0, 3 * std::numbers::pi / 2, 2, 0), 3 * std::numbers::pi / 2 + 1, 1e-12);
    // With both ends in one place the chord is zero, so even a full turn encloses nothing.
    EXPECT_EQ(graph_func::CalBowArea(5, 5, 2 * std::numbers::pi, 5, 5), 0);

    // Unlike the bow area, the length is positive for either direction.
    EXPECT_NEAR(graph_func::CalLen(0, 0, std::numbers::pi, 2, 0), std::numbers::pi, 1e-12);
    EXPECT_NEAR(graph_func::CalLen(0, 0, -std::numbers::pi, 2, 0), std::numbers::pi, 1e-12);
    // Below the threshold the length is the chord itself, 5 for sides 3 and 4.
    EXPECT_DOUBLE_EQ(graph_func::CalLen(0, 0, 0.005, 3, 4), 5);
    EXPECT_NEAR(graph_func::CalLen(0, 0, 3 * std::numbers::pi / 2, 2, 0), 3 * std::numbers::pi / 2 * std::sqrt(2.0), 1e-12);
    EXPECT_EQ(graph_func::CalLen(1, 1, 2 * std::numbers::pi, 1, 1), 0);

    // NaN must come out again and not pass for a straight edge, which would hide bad input behind
    // a plausible number.
    EXPECT_TRUE(std::isnan(graph_func::CalBowArea(0, 0, kNaN, 2, 0)));
    EXPECT_TRUE(std::isnan(graph_func::CalLen(kNaN, 0, 1, 2, 0)));

    // Outline sum, closing edge included; two vertices close too.
    const Outline twoHalves = {0, 0, std::numbers::pi, 20, 0, std::numbers::pi};
    // Two half discs of radius 10 add up to 2 × 50π. With only two vertices, the second arc is the
    // closing edge.
    EXPECT_NEAR(graph_func::CalBowArea(twoHalves), 100 * std::numbers::pi, 1e-9);
    // The sweep at the last vertex belongs to the edge from (0, 10) back to (0, 0), a half disc of
    // radius 5. The square's own 100 is not part of the sum, which takes in bows only.
    const Outline lastArc = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, std::numbers::pi};
    EXPECT_NEAR(graph_func::CalBowArea(lastArc), 25 * std::numbers::pi / 2, 1e-9);
    // An empty outline and a single vertex have no edge with two distinct ends, so the sum is
    // exactly zero.
    EXPECT_EQ(graph_func::CalBowArea(Outline{}), 0);
    EXPECT_EQ(graph_func::CalBowArea(Outline{1, 1, std::numbers::pi}), 0);
}

// Two questions are kept apart: whether segments meet at all, and whether they cross, which leaves
// out segments that merely join at their ends.
TEST(GraphFuncSegments, MeetingAndCrossing)
{
    using S = graph_func::vlLineSeg;
    struct Case {
        const char* name;
        S u, v;
        bool meet, cross;
    };
    // What excuses a crossing is the distance between ends, not how near to an end the lines cut.
    // (9.95, 0.05) is 0.07 from (10, 0), so that pair only meets. The line at x 9.9 also cuts near
    // the end, but its own ends are at least 1 away, so it crosses.
    const Case cases[] = {
        {"X", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, true, true},
        {"shared end", {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, true, false},
        {"ends nearer than 0.1", {{0, 0}, {10, 0}}, {{9.95, 0.05}, {9.95, -10}}, true, false},
        {"crossing near an end", {{0, 0}, {10, 0}}, {{9.9, -1}, {9.9, 10}}, true, true},
        {"T junction", {{0, 0}, {10, 0}}, {{5, 0}, {5, 10}}, true, true},
        {"apart", {{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}, false, false},
        {"boxes overlap, lines miss", {{0, 0}, {10, 10}}, {{6, 0}, {10, 3}}, false, false},
        {"collinear overlap", {{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, true, true},
        {"collinear apart", {{0, 0}, {10, 0}}, {{11, 0}, {15, 0}}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graph_func::Is2LinesectCut(c.u, c.v), c.meet) << c.name;
        EXPECT_EQ(graph_func::Is2LinesectCutA(c.u, c.v), c.cross) << c.name;
        // Swapping the segments must not change the answer, since callers pass edges in whatever
        // order they come.
        EXPECT_EQ(graph_func::Is2LinesectCutA(c.v, c.u), c.cross) << c.name;
        const double a[4] = {c.u.start.x, c.u.start.y, c.u.end.x, c.u.end.y};
        const double b[4] = {c.v.start.x, c.v.start.y, c.v.end.x, c.v.end.y};
        EXPECT_EQ(graph_func::Is2LinesectCutA(a, b), c.cross) << c.name;
    }
}

TEST(GraphFuncSegments, ClosedPointPolygons)
{
    // These lists hold bare x, y pairs without sweeps, and the last point joins the first.
    EXPECT_FALSE(graph_func::Is2LinesectCutA(std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1}));
    // The first edge, (0, 0) to (1, 1), and the third, (1, 0) to (0, 1), cut at (0.5, 0.5).
    EXPECT_TRUE(graph_func::Is2LinesectCutA(std::vector<double>{0, 0, 1, 1, 1, 0, 0, 1}));
    // In a triangle any two edges share a vertex, so no order of the points can make it cross.
    EXPECT_FALSE(graph_func::Is2LinesectCutA(std::vector<double>{0, 0, 1, 1, 1, 0}));
    // A bow tie of five points: the closing edge crosses the second.
    EXPECT_TRUE(graph_func::Is2LinesectCutA(std::vector<double>{0, 0, 4, 0, 4, 4, 2, -2, 0, 4}));
}

TEST(GraphFuncEdges, EdgePairs)
{
    // Line through both circle points, only the second on the arc.
    const double line[5] = {-20, 5, 20, 5, 0};
    // This arc covers 0 to 90 degrees of the radius 10 circle about the origin. The line at y 5
    // cuts that circle at x ±8.66, which is 30 and 150 degrees, so only one cut counts.
    const double quarter[5] = {10, 0, 0, 10, std::numbers::pi / 2};
    EXPECT_TRUE(graph_func::IsPLineCutA(line, quarter));
    EXPECT_TRUE(graph_func::IsPLineCutA(quarter, line));
    // Both points on the line, neither on this arc.
    const double lowerQuarter[5] = {0, -10, 10, 0, std::numbers::pi / 2};
    EXPECT_FALSE(graph_func::IsPLineCutA(line, lowerQuarter));
    // The line misses the circle.
    const double far[5] = {-20, 50, 20, 50, 0};
    EXPECT_FALSE(graph_func::IsPLineCutA(far, quarter));

    // Two circles crossing inside both arcs, and outside one of them.
    const double upper[5] = {10, 0, -10, 0, std::numbers::pi};
    // Clockwise from (-5, 0) this half circle about (5, 0) goes over the top. The two circles cut
    // at (2.5, ±9.68), and both arcs contain the upper point.
    const double shifted[5] = {-5, 0, 15, 0, -std::numbers::pi};
    EXPECT_TRUE(graph_func::IsPLineCutA(upper, shifted));
    // The opposite sweep takes the lower half, which holds only the cut at y -9.68, and the other
    // arc does not reach it.
    const double shiftedDown[5] = {-5, 0, 15, 0, std::numbers::pi};
    EXPECT_FALSE(graph_func::IsPLineCutA(upper, shiftedDown));
}

// Arcs of one circle have no separate cutting points to test, so their angle ranges decide: a
// shared stretch is a crossing, a shared end alone is not.
TEST(GraphFuncEdges, ArcsOfOneCircleDecideByTheirRanges)
{
    // Circle of radius 10 about the origin, arcs as edge arrays.
    const double upperHalf[5] = {10, 0, -10, 0, std::numbers::pi};
    const double lowerHalf[5] = {-10, 0, 10, 0, std::numbers::pi};
    const double lowerHalfClockwise[5] = {10, 0, -10, 0, -std::numbers::pi};
    const double secondQuarterBack[5] = {-10, 0, 0, 10, -std::numbers::pi / 2};
    const double thirdQuarter[5] = {-10, 0, 0, -10, std::numbers::pi / 2};
    // Runs from 1.0 to 1.2 radians and shares no end with the upper half, so a check of the ends
    // for equality would miss it.
    const double smallInside[5] = {10 * std::cos(1.0), 10 * std::sin(1.0), 10 * std::cos(1.2),
                                   10 * std::sin(1.2), 0.2};
    // Runs from 270 degrees through 0 to 90, so its range wraps round. It overlaps the upper half
    // between 0 and 90 degrees, which a plain comparison of start and end angles would get wrong.
    const double acrossStart[5] = {0, -10, 0, 10, std::numbers::pi};

    EXPECT_FALSE(graph_func::IsPLineCutA(upperHalf, lowerHalf)) << "a circle in two halves";
    EXPECT_FALSE(graph_func::IsPLineCutA(lowerHalf, upperHalf));
    EXPECT_FALSE(graph_func::IsPLineCutA(upperHalf, lowerHalfClockwise)) << "same ends, other side";
    EXPECT_TRUE(graph_func::IsPLineCutA(upperHalf, secondQuarterBack)) << "runs back over the arc";
    EXPECT_FALSE(graph_func::IsPLineCutA(upperHalf, thirdQuarter)) << "touching at a shared end";
    EXPECT_TRUE(graph_func::IsPLineCutA(upperHalf, smallInside)) << "lies inside the arc";
    EXPECT_TRUE(graph_func::IsPLineCutA(upperHalf, acrossStart)) << "overlaps across an end";
    EXPECT_TRUE(graph_func::IsPLineCutA(acrossStart, upperHalf));
}

TEST(GraphFuncOutlines, CrossingOutlines)
{
    struct Case {
        const char* name;
        Outline outline;
        // Turns the sense of the sweeps for the call, so an arc that bulges outwards bulges
        // inwards.
        bool reversed;
        bool cross;
    };
    // The arcs are placed so that the side of the bulge decides. In the triangle, an inward half
    // circle of radius 5 about (5, 0) is only 4.24 from the slanted sides and cuts them. In the
    // flat plate, an inward bulge reaches y 10 and breaks through the top edge at y 5. Two-edge
    // outlines share both ends, which must not count as crossing.
    const Case cases[] = {
        {"unit square", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, false, false},
        {"crossed quadrilateral", {0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0}, false, true},
        {"straight triangle", {0, 0, 0, 10, 0, 0, 5, 8, 0}, false, false},
        {"line through the arc's second circle point",
         {-20, 5, 0, 20, 5, 0, 10, 0, std::numbers::pi / 2, 0, 10, 0},
         false,
         true},
        {"triangle whose arc bulges through both sides", {0, 0, -std::numbers::pi, 10, 0, 0, 5, 8, 0}, false, true},
        {"triangle whose arc bulges outwards", {0, 0, std::numbers::pi, 10, 0, 0, 5, 8, 0}, false, false},
        {"circle of two halves", {0, 0, std::numbers::pi, 20, 0, std::numbers::pi}, false, false},
        {"lens of two arcs", {0, 0, std::numbers::pi / 2, 20, 0, std::numbers::pi / 2}, false, false},
        {"one arc there and back", {0, 0, std::numbers::pi / 2, 20, 0, -std::numbers::pi / 2}, false, true},
        {"circle of three arcs",
         {10, 0, 2 * std::numbers::pi / 3, 10 * std::cos(2 * std::numbers::pi / 3), 10 * std::sin(2 * std::numbers::pi / 3), 2 * std::numbers::pi / 3,
          10 * std::cos(4 * std::numbers::pi / 3), 10 * std::sin(4 * std::numbers::pi / 3), 2 * std::numbers::pi / 3},
         false,
         false},
        {"half circle and a quarter back over it", {10, 0, std::numbers::pi, -10, 0, -std::numbers::pi / 2, 0, 10, 0}, false, true},
        {"slot with a round end", {0, 0, 0, 200, 0, 0, 200, 100, 0, 110, 100, 0, 110, 60, -std::numbers::pi, 90, 60, 0,
                                   90, 100, 0, 0, 100, 0},
         false,
         false},
        {"flat plate, arc outwards", {0, 0, std::numbers::pi, 20, 0, 0, 20, 5, 0, 0, 5, 0}, false, false},
        {"flat plate, arc turned inwards", {0, 0, std::numbers::pi, 20, 0, 0, 20, 5, 0, 0, 5, 0}, true, true},
        {"one vertex", {3, 4, std::numbers::pi}, false, false},
        {"nothing", {}, false, false},
    };
    for (const Case& c : cases) {
        // Kept to show that a reversed call leaves the caller's sweeps as they were.
        const Outline before = c.outline;
        EXPECT_EQ(graph_func::IsPLineCutA(c.outline, c.reversed), c.cross) << c.name;
        EXPECT_EQ(c.outline, before) << c.name;
    }
}

TEST(GraphFuncOutlines, DegenerateOutlinesGiveAnAnswer)
{
    // NaN in a coordinate and in a sweep must give a plain no, not a false crossing.
    const Outline withNaN = {0, 0, 0, kNaN, 0, std::numbers::pi, 10, 10, 0, 0, 10, kNaN};
    EXPECT_FALSE(graph_func::IsPLineCutA(withNaN, false));
    // The four vertices coincide, so the chords have no length whatever their sweeps say.
    const Outline repeated = {5, 5, std::numbers::pi, 5, 5, 2 * std::numbers::pi, 5, 5, -std::numbers::pi, 5, 5, 0};
    EXPECT_FALSE(graph_func::IsPLineCutA(repeated, false));
    const Outline collinear = {0, 0, 0, 5, 0, std::numbers::pi / 3, 10, 0, 0, 20, 0, 0};
    // These only have to come back: any answer is acceptable.
    graph_func::IsPLineCutA(collinear, false);
    // The coordinates are so large that 1e308 - (-1e308) overflows to infinity, and the call must
    // still return.
    const Outline infinite = {0, 0, kInf, 1e308, 1e308, 1e-300, -1e308, 0, 0, 0, 1, 0};
    graph_func::IsPLineCutA(infinite, false);
}

} // namespace

namespace {

// The crossing test over every pair of edges, as the outline test used to run it.
bool crossesPairwise(const std::vector<double>& outline)
{
    const std::size_t n = outline.size() / 3;
    // Fewer than two vertices give no pair of edges to compare.
    if (n < 2)
        return false;
    std::vector<double> edges;
    for (std::size_t k = 0; k < n; ++k) {
        // The last vertex wraps to the first, which adds the closing edge: for n = 3, k = 2 leads
        // to 0.
        const std::size_t next = (k + 1) % n;
        // Turns triples into the five-number edge form, with the sweep last as the edge test reads
        // it.
        edges.insert(edges.end(), {outline[3 * k], outline[3 * k + 1], outline[3 * next], outline[3 * next + 1],
                                   outline[3 * k + 2]});
    }
    // Starting j after i takes a pair once and never compares an edge with itself. Neighbours are
    // included, so the edge test itself must accept a shared end. Fourteen edges make 91 pairs.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (graph_func::IsPLineCutA(&edges[5 * i], &edges[5 * j]))
                return true;
    return false;
}

} // namespace

// Random outlines of lines and arcs, some crossing and some not, big and small: the crossing
// test answers as the test of every pair does.
TEST(GraphFunc, OutlineCrossingAgreesWithThePairwiseTestOnRandomOutlines)
{
    // The fixed seed repeats the same run with the same standard library, so a failing round can
    // be found again.
    std::mt19937 random(43);
    int crossing = 0;
    int clean = 0;
    for (int round = 0; round < 3000; ++round) {
        // Gives 3 to 14 vertices.
        const int n = 3 + static_cast<int>(random() % 12);
        // Scales run from 1 to 10000, so fixed tolerances such as the 0.1 between ends are tried
        // against both tiny and large outlines.
        const double scale = std::pow(10.0, static_cast<double>(random() % 5));
        const bool star = random() % 2 == 0;
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<double> outline;
        for (int k = 0; k < n; ++k) {
            // Around a circle in order (mostly clean), or scattered (mostly crossing).
            const double angle = star ? unit(random) * 6.283185307179586 : 6.283185307179586 * k / n;
            const double radius = scale * (star ? unit(random) : 0.6 + 0.4 * unit(random));
            const int kind = static_cast<int>(random() % 4);
            // About a quarter of the edges are straight, a quarter are flat arcs within ±0.3, and
            // the rest reach ±3.5, which is past π and so brings in major arcs.
            const double sweep = kind == 0 ? 0.0 : kind == 1 ? (unit(random) - 0.5) * 0.6 : (unit(random) - 0.5) * 7;
            // Rounding to whole coordinates makes repeated vertices, collinear edges and exact
            // touches likely, above all at scale 1, where coordinates can only be -1, 0 or 1.
            outline.insert(outline.end(), {std::round(radius * std::cos(angle)), std::round(radius * std::sin(angle)), sweep});
        }
        const bool expected = crossesPairwise(outline);
        (expected ? crossing : clean)++;
        // Stops at the first disagreement, and the round number tells which outline to rebuild.
        ASSERT_EQ(graph_func::IsPLineCutA(outline, false), expected) << "round " << round;
    }
    // Both answers must turn up often among the 3000 rounds, or a function that gave one fixed
    // answer could nearly pass.
    EXPECT_GT(crossing, 300);
    EXPECT_GT(clean, 300);
}
