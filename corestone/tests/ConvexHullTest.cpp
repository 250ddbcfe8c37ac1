/*
 * Checks the least-area rectangle that CConvexHull finds around points and arcs. Input goes in
 * through Add and AddArc, and Calc then either fills four corners and an area or returns false.
 * Results are compared with hand-worked figures, with a slow search over directions, and with the
 * geometry a rectangle must have. The random tests use fixed seeds, so the round number in a
 * failure message leads back to the same input.
 */
#include "corestone/services/ConvexHull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>
#include <numbers>

namespace {

using geometry::CConvexHull;
using Point = CConvexHull::point;


// Least bounding box over every direction two of the points define: slow, but it holds
// the direction of every hull edge, and the least rectangle lies along one of them.
double bruteForceArea(const std::vector<Point>& pts)
{
    // Stays infinite if no two points differ, as there is then no direction to try.
    double best = std::numeric_limits<double>::infinity();
    for (const Point& a : pts)
        for (const Point& b : pts) {
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            // A point paired with itself or with a duplicate has no direction, and dividing by its
            // length would give NaN.
            if (len == 0)
                continue;
            // (ux, uy) is the unit direction and (-uy, ux) its perpendicular, so s and t are
            // coordinates in a turned frame. For the unit square, the direction of a side gives 1
            // × 1 = 1, while the diagonal gives √2 × √2 = 2, so the side wins.
            const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
            double lo0 = 1e300, hi0 = -1e300, lo1 = 1e300, hi1 = -1e300;
            for (const Point& p : pts) {
                const double s = p.x * ux + p.y * uy;
                const double t = -p.x * uy + p.y * ux;
                lo0 = std::min(lo0, s), hi0 = std::max(hi0, s);
                lo1 = std::min(lo1, t), hi1 = std::max(hi1, t);
            }
            best = std::min(best, (hi0 - lo0) * (hi1 - lo1));
        }
    return best;
}

// The corners make a rectangle of the given area that holds every point.
void expectEnclosingRectangle(const Point* c, double area, const std::vector<Point>& pts, double tol)
{
    const double s0 = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
    const double s1 = std::hypot(c[2].x - c[1].x, c[2].y - c[1].y);
    // The tolerance grows with the size of the value but never falls below tol itself, so very
    // small rectangles are compared absolutely.
    EXPECT_NEAR(s0 * s1, area, tol * std::max(1.0, area));
    EXPECT_NEAR(std::hypot(c[3].x - c[2].x, c[3].y - c[2].y), s0, tol * std::max(1.0, s0));
    // The dot product of two adjacent sides is zero when they meet at a right angle.
    EXPECT_NEAR((c[1].x - c[0].x) * (c[2].x - c[1].x) + (c[1].y - c[0].y) * (c[2].y - c[1].y), 0,
                tol * std::max(1.0, s0 * s1));
    // Every point lies on the inner side of all four sides.
    double orient = 0;
    // The shoelace sum is twice the signed area, and its sign tells which way the corners run. The
    // order (0,1), (1,1), (1,0), (0,0) gives -2, which is clockwise.
    for (int k = 0; k < 4; ++k) {
        const Point& a = c[k];
        const Point& b = c[(k + 1) % 4];
        orient += a.x * b.y - b.x * a.y;
    }
    for (const Point& p : pts)
        for (int k = 0; k < 4; ++k) {
            const Point& a = c[k];
            const Point& b = c[(k + 1) % 4];
            // Divided by the side's length, this cross product is the signed distance from the
            // side. It is negated for clockwise corners so that inside is positive for both
            // orders.
            const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            EXPECT_GE((orient > 0 ? side : -side) / len, -tol * std::max(1.0, len))
                << "point " << p.x << "," << p.y << " outside side " << k;
        }
}

TEST(ConvexHullCalc, Examples)
{
    // An empty corner list leaves the corners to the general rectangle check.
    struct Case {
        const char* name;
        std::vector<Point> points;
        double area;
        std::vector<Point> corners;
    };
    // The triangle lists no corners because its minimum is a tie: 4 × 3 along the legs, and 5 ×
    // 2.4 along the long side, are both 12. The diamond has sides of √2 and so area 2, where an
    // upright box would need 4.
    const Case cases[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"diamond", {{0, 1}, {1, 0}, {2, 1}, {1, 2}}, 2, {{0, 1}, {1, 0}, {2, 1}, {1, 2}}},
        {"inner point", {{0, 0}, {4, 0}, {4, 1}, {0, 1}, {2, 0.5}}, 4, {{0, 1}, {4, 1}, {4, 0}, {0, 0}}},
        {"repeated and collinear points", {{0, 0}, {2, 0}, {4, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}}, 4, {}},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 12, {}},
    };
    for (const Case& c : cases) {
        CConvexHull hull;
        for (const Point& p : c.points)
            hull.Add(p.x, p.y);
        Point corners[4];
        // No real area is negative, so a value left unwritten would show.
        double area = -1;
        ASSERT_TRUE(hull.Calc(corners, area)) << c.name;
        EXPECT_NEAR(area, c.area, 1e-12) << c.name;
        for (std::size_t k = 0; k < c.corners.size(); ++k) {
            EXPECT_NEAR(corners[k].x, c.corners[k].x, 1e-12) << c.name << " corner " << k;
            EXPECT_NEAR(corners[k].y, c.corners[k].y, 1e-12) << c.name << " corner " << k;
        }
        expectEnclosingRectangle(corners, area, c.points, 1e-12);
    }
}

TEST(ConvexHullCalc, NoAreaGivesFalseAndWritesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first six have no area: too few points, all on one line, or all the same. The last two
    // add a NaN or an infinity to a good triangle, and that single coordinate must make the whole
    // call fail.
    const std::vector<std::vector<Point>> cases = {
        {},
        {{1, 1}},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}},
        {{3, 3}, {3, 3}, {3, 3}},
        {{0, 0}, {0, 5}, {0, 2}, {0, 5}},
        {{0, 0}, {1, 0}, {0, 1}, {nan, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {1, std::numeric_limits<double>::infinity()}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        CConvexHull hull;
        for (const Point& p : cases[i])
            hull.Add(p.x, p.y);
        // Sevens mark the outputs so that a write on the failing path is noticed.
        Point corners[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
        double area = 7;
        EXPECT_FALSE(hull.Calc(corners, area)) << "case " << i;
        EXPECT_EQ(area, 7) << "case " << i;
        EXPECT_EQ(corners[2].x, 7) << "case " << i;
    }

    // The ends lie 10 apart, yet a full turn would bring an arc back to its start, so no finite
    // circle fits.
    CConvexHull fullTurn;
    fullTurn.AddArc(0, 0, 10, 0, 2 * std::numbers::pi);
    Point corners[4];
    double area = 0;
    EXPECT_FALSE(fullTurn.Calc(corners, area));
}

TEST(ConvexHullCalc, WorksOnEverythingAddedAndClears)
{
    CConvexHull hull;
    hull.Add(0, 0);
    hull.Add(1, 0);
    hull.Add(1, 1);
    Point corners[4];
    double area = 0;
    ASSERT_TRUE(hull.Calc(corners, area));
    EXPECT_NEAR(area, 1, 1e-12);
    // Adding after a Calc extends the same set: the box grows from 1 × 1 to 5 × 1.
    hull.Add(5, 0);
    hull.Add(5, 1);
    // The copy carries the points added so far and gives the same answer after the original has
    // been calculated again.
    CConvexHull copy(hull);
    ASSERT_TRUE(hull.Calc(corners, area));
    EXPECT_NEAR(area, 5, 1e-12);
    ASSERT_TRUE(copy.Calc(corners, area));
    EXPECT_NEAR(area, 5, 1e-12);
    hull.Clear();
    EXPECT_FALSE(hull.Calc(corners, area));
}

TEST(ConvexHullCalc, RandomPointsMatchBruteForce)
{
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> coord(-100, 100);
    // At least three points, since fewer could not enclose an area and the assertion below would
    // fail.
    std::uniform_int_distribution<int> count(3, 40);
    for (int round = 0; round < 200; ++round) {
        std::vector<Point> pts(count(rng));
        // Every fifth round squeezes y to within ±5, which tries long, flat clouds as well as
        // square ones.
        for (Point& p : pts)
            p = {coord(rng), coord(rng) * (round % 5 == 0 ? 0.05 : 1)};
        CConvexHull hull;
        for (const Point& p : pts)
            hull.Add(p.x, p.y);
        Point corners[4];
        double area = 0;
        ASSERT_TRUE(hull.Calc(corners, area)) << "round " << round;
        EXPECT_NEAR(area, bruteForceArea(pts), 1e-9 * area) << "round " << round;
        expectEnclosingRectangle(corners, area, pts, 1e-9);
    }
}

TEST(ConvexHullCalc, NearlyCollinearPointsStayInTheirRoom)
{
    // Points of a sloped line in decimal millimetres: rounding puts some of them below the
    // line for the lower chain and above it for the upper one, so both chains take them.
    const std::vector<Point> line = {{10.9, 1.39}, {28.1, 3.11}, {28.8, 3.18}, {35.1, 3.81}, {75.4, 7.84}};
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> tenth(0, 999);
    std::uniform_int_distribution<int> count(3, 12);
    for (int round = 0; round < 3000; ++round) {
        std::vector<Point> pts = line;
        // Round 0 keeps the fixed points above; later rounds draw new ones on the same line, where
        // repeats may occur.
        if (round > 0) {
            pts.resize(count(rng));
            for (Point& p : pts) {
                const double x = tenth(rng) / 10.0;
                p = {x, x * 0.1 + 0.3};
            }
        }
        CConvexHull hull;
        for (const Point& p : pts)
            hull.Add(p.x, p.y);
        Point corners[4];
        double area = -1;
        // Either answer is acceptable for points this close to a line, so a false result ends the
        // round.
        if (!hull.Calc(corners, area))
            continue;
        EXPECT_LT(area, 1e-9) << "round " << round;
        // The rectangle is a sliver along the line: its corners span every point.
        double lo = 1e300, hi = -1e300;
        // Comparing x alone is enough to show the span, because the line is far from vertical.
        for (const Point& c : corners)
            lo = std::min(lo, c.x), hi = std::max(hi, c.x);
        for (const Point& p : pts) {
            EXPECT_GE(p.x, lo - 1e-9) << "round " << round;
            EXPECT_LE(p.x, hi + 1e-9) << "round " << round;
        }
    }
}

TEST(ConvexHullCalc, ArcAwareSearchAgreesOnPolygons)
{
    // A small arc deep inside sends the points through the search that handles arcs; the
    // polygon's rectangle must not change.
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> coord(-100, 100);
    for (int round = 0; round < 200; ++round) {
        // From 3 to 32 points, depending on the round.
        std::vector<Point> pts(3 + round % 30);
        for (Point& p : pts)
            p = {coord(rng), coord(rng)};
        CConvexHull plain;
        for (const Point& p : pts)
            plain.Add(p.x, p.y);
        Point c1[4];
        double a1 = 0;
        ASSERT_TRUE(plain.Calc(c1, a1));

        // The mean of the points lies inside their hull, which keeps the arc away from the
        // boundary.
        double cx = 0, cy = 0;
        for (const Point& p : pts)
            cx += p.x / pts.size(), cy += p.y / pts.size();
        CConvexHull withArc;
        for (const Point& p : pts)
            withArc.Add(p.x, p.y);
        // With ends 1e-6 apart and a turn of 0.5 radians, the arc bulges by less than 1e-7.
        withArc.AddArc(cx, cy, cx + 1e-6, cy, 0.5);
        Point c2[4];
        double a2 = 0;
        ASSERT_TRUE(withArc.Calc(c2, a2));
        EXPECT_NEAR(a2, a1, 1e-9 * a1) << "round " << round;
        expectEnclosingRectangle(c2, a2, pts, 1e-9);
    }
}

TEST(ConvexHullCalc, ArcsCountWhole)
{
    // A circle of radius 5 about (2, 3) in quarter arcs: the square around it, in the same
    // corner order as a point box.
    CConvexHull hull;
    // The first quarter runs from (7, 3) to (2, 8). The four end points by themselves would fit a
    // tilted square of area 50, so an area of 100 shows that the curves between them are counted.
    for (int k = 0; k < 4; ++k) {
        const double a = k * std::numbers::pi / 2, b = (k + 1) * std::numbers::pi / 2;
        hull.AddArc(2 + 5 * std::cos(a), 3 + 5 * std::sin(a), 2 + 5 * std::cos(b), 3 + 5 * std::sin(b), std::numbers::pi / 2);
    }
    Point c[4];
    double area = 0;
    ASSERT_TRUE(hull.Calc(c, area));
    EXPECT_NEAR(area, 100, 1e-9);
    // The centre plus and minus the radius: x from 2 - 5 to 2 + 5, y from 3 - 5 to 3 + 5.
    const Point expected[4] = {{-3, 8}, {7, 8}, {7, -2}, {-3, -2}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(c[k].x, expected[k].x, 1e-9) << k;
        EXPECT_NEAR(c[k].y, expected[k].y, 1e-9) << k;
    }

    // A half disc: its straight side sets the rectangle, 20 × 10.
    CConvexHull half;
    // The ends are a diameter apart, so the radius is 10 and the arc rises 10 above its chord.
    half.AddArc(10, 0, -10, 0, std::numbers::pi);
    ASSERT_TRUE(half.Calc(c, area));
    EXPECT_NEAR(area, 200, 1e-9);

    // A flat arc of huge radius still bulges by its sagitta: 1000 long, 1000·θ/8 high.
    CConvexHull flat;
    // The negative angle turns the other way, so the bulge lies on the opposite side of the chord.
    flat.AddArc(0, 0, 1000, 0, -1e-6);
    ASSERT_TRUE(flat.Calc(c, area));
    // From chord = 2r·sin(θ/2), which makes the radius about 1e9.
    const double r = 500 / std::sin(0.5e-6);
    // Equal to r·(1 - cos(θ/2)), but that form would subtract two nearly equal numbers and lose
    // most of its digits. The height comes to about 1.25e-4 and the area to about 0.125.
    const double sagitta = 2 * r * std::sin(0.25e-6) * std::sin(0.25e-6);
    EXPECT_NEAR(area, 1000 * sagitta, 1e-9);
}

} // namespace
