/*
 * Checks the signed area, the perimeter and the least enclosing rectangle of closed outlines whose
 * edges may be arcs, and the helpers that take plain coordinate lists. An outline is a flat list
 * of x, y and sweep: the sweep, in radians, belongs to the edge from that vertex to the next, and
 * the last edge returns to the first vertex. Positive sweeps run counter-clockwise and a zero
 * sweep is a straight edge. Expected values come from closed forms or from points that samples()
 * lays along the edges, which expectHoldsOutline() compares with a returned rectangle.
 */
#include "corestone/services/CalArea.h"
#include "corestone/services/CalPerimeter.h"
#include "corestone/services/PolygonVude.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <vector>
#include <numbers>

namespace {

using geometry::CConvexHull;
using geometry::CPolygonVude;
using Outline = std::vector<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Points along every edge of an outline, worked out here from the chord and the sweep
// (the centre lies off the chord's middle by c/2 / tan(θ/2) on the turning side).
std::vector<CConvexHull::point> samples(const Outline& o, int perArc)
{
    // An edge adds its start vertex and, if curved, perArc - 1 inner points; its end is left to
    // the next edge. A curved edge needs two distinct ends, since the chord length is a divisor.
    std::vector<CConvexHull::point> pts;
    const std::size_t n = o.size() / 3;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const double x1 = o[3 * i], y1 = o[3 * i + 1], t = o[3 * i + 2];
        const double x2 = o[3 * j], y2 = o[3 * j + 1];
        pts.push_back({x1, y1});
        if (t == 0)
            continue;
        const double c = std::hypot(x2 - x1, y2 - y1);
        // A positive offset lies to the left of the chord. From (10, 0) to (0, 10) with sweep π/2
        // the chord is 14.14 and the offset 7.07, which takes the middle (5, 5) to the centre (0,
        // 0). Past half a turn the tangent turns negative and the centre changes sides by itself.
        const double off = std::copysign(c / 2 / std::tan(std::fabs(t) / 2), t);
        const double cx = (x1 + x2) / 2 - (y2 - y1) / c * off;
        const double cy = (y1 + y2) / 2 + (x2 - x1) / c * off;
        const double r = std::hypot(x1 - cx, y1 - cy);
        const double a = std::atan2(y1 - cy, x1 - cx);
        for (int k = 1; k < perArc; ++k)
            pts.push_back({cx + r * std::cos(a + t * k / perArc), cy + r * std::sin(a + t * k / perArc)});
    }
    return pts;
}

void expectHoldsOutline(const CConvexHull::point* c, double area, const Outline& o)
{
    // The corners must follow one another around the rectangle: two neighbouring sides then
    // multiply to the area and have a dot product of zero.
    const double s0 = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
    const double s1 = std::hypot(c[2].x - c[1].x, c[2].y - c[1].y);
    EXPECT_NEAR(s0 * s1, area, 1e-9 * area);
    EXPECT_NEAR((c[1].x - c[0].x) * (c[2].x - c[1].x) + (c[1].y - c[0].y) * (c[2].y - c[1].y), 0, 1e-9 * area);
    // The sign tells which way the corners run. CalMinRect gives both directions, as CornerOrder
    // shows, so the side test below flips with it.
    const double orient = (c[1].x - c[0].x) * (c[2].y - c[1].y) - (c[1].y - c[0].y) * (c[2].x - c[1].x);
    for (const auto& p : samples(o, 720))
        for (int k = 0; k < 4; ++k) {
            const auto& a = c[k];
            const auto& b = c[(k + 1) % 4];
            const double side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
            // A failure leaves this helper at the first point outside; the calling test goes on.
            ASSERT_GE(orient > 0 ? side : -side, -1e-9) << "point " << p.x << "," << p.y << " outside";
        }
}

Outline roundedRect(double w, double h, double r)
{
    // Runs counter-clockwise from (r, 0), straight edges alternating with quarter turns. Both w
    // and h must exceed 2 * r, or a straight edge would vanish or run backwards.
    return {r, 0, 0, w - r, 0, std::numbers::pi / 2, w, r, 0, w, h - r, std::numbers::pi / 2,
            w - r, h, 0, r, h, std::numbers::pi / 2, 0, h - r, 0, 0, r, std::numbers::pi / 2};
}

Outline circleArcs(double r, int arcs, bool clockwise = false)
{
    Outline o;
    for (int k = 0; k < arcs; ++k) {
        // Each edge sweeps the angle between neighbouring vertices, 2π/3 for three arcs. Positions
        // and sweeps have to change sign together to turn the circle clockwise.
        const double a = (clockwise ? -1 : 1) * 2 * std::numbers::pi * k / arcs;
        o.insert(o.end(), {r * std::cos(a), r * std::sin(a), (clockwise ? -2 : 2) * std::numbers::pi / arcs});
    }
    return o;
}

struct Figures {
    const char* name;
    Outline outline;
    // Only area is signed, negative for clockwise outlines; rect is the area of the least
    // rectangle.
    double area, perimeter, rect;
};

TEST(PolygonVude, ClosedFormOutlines)
{
    // Rounding a corner of radius r removes r² - πr²/4, so four of radius 10 take (4 - π) * 100
    // from 6000. The slot removes a 20 by 40 rectangle and a half disc of radius 10, and adds 2 *
    // 40 + 10π - 20 to the 600 around the plate. A half circle of radius 5 bulging out makes the
    // square need 10 by 15; cut inwards it leaves 100.
    const Figures cases[] = {
        {"rectangle counter-clockwise", {0, 0, 0, 100, 0, 0, 100, 50, 0, 0, 50, 0}, 5000, 300, 5000},
        {"rectangle clockwise", {0, 0, 0, 0, 50, 0, 100, 50, 0, 100, 0, 0}, -5000, 300, 5000},
        {"circle of three arcs", circleArcs(10, 3), 100 * std::numbers::pi, 20 * std::numbers::pi, 400},
        {"circle of four arcs, clockwise", circleArcs(10, 4, true), -100 * std::numbers::pi, 20 * std::numbers::pi, 400},
        {"circle of two half arcs", {0, 0, std::numbers::pi, 20, 0, std::numbers::pi}, 100 * std::numbers::pi, 20 * std::numbers::pi, 400},
        {"square with a half circle out", {0, 0, std::numbers::pi, 10, 0, 0, 10, 10, 0, 0, 10, 0}, 100 + 12.5 * std::numbers::pi,
         30 + 5 * std::numbers::pi, 150},
        {"square with a half circle in", {0, 0, -std::numbers::pi, 10, 0, 0, 10, 10, 0, 0, 10, 0}, 100 - 12.5 * std::numbers::pi,
         30 + 5 * std::numbers::pi, 100},
        {"arc on the last vertex", {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, std::numbers::pi}, 100 + 12.5 * std::numbers::pi, 30 + 5 * std::numbers::pi,
         150},
        {"rounded rectangle", roundedRect(100, 60, 10), 6000 - (4 - std::numbers::pi) * 100, 320 - 80 + 20 * std::numbers::pi, 6000},
        {"rounded square", roundedRect(50, 50, 20), 2500 - (4 - std::numbers::pi) * 400, 200 - 160 + 40 * std::numbers::pi, 2500},
        {"L-shaped plate", {0, 0, 0, 100, 0, 0, 100, 30, 0, 40, 30, 0, 40, 60, 0, 0, 60, 0}, 4200, 320, 6000},
        {"slotted plate",
         {0, 0, 0, 200, 0, 0, 200, 100, 0, 110, 100, 0, 110, 60, -std::numbers::pi, 90, 60, 0, 90, 100, 0, 0, 100, 0},
         20000 - 800 - 50 * std::numbers::pi, 660 + 10 * std::numbers::pi, 20000},
        // Half disc of radius 10: 20 × 10 along its straight side.
        {"half disc", {-10, 0, 0, 10, 0, std::numbers::pi}, 50 * std::numbers::pi, 20 + 10 * std::numbers::pi, 200},
    };
    for (const Figures& c : cases) {
        const CPolygonVude outline(c.outline);
        EXPECT_NEAR(outline.CalArea(), c.area, 1e-9 * std::fabs(c.area)) << c.name;
        EXPECT_NEAR(outline.CalPerimeter(), c.perimeter, 1e-9 * c.perimeter) << c.name;
        double area = 0;
        CConvexHull::point corners[4];
        ASSERT_TRUE(outline.CalMinRect(area, corners)) << c.name;
        EXPECT_NEAR(area, c.rect, 1e-9 * c.rect) << c.name;
        expectHoldsOutline(corners, area, c.outline);
    }
}

TEST(PolygonVude, RectangleMatchesDenseSampling)
{
    // Random arc outlines often have their least rectangle between break angles, turned to
    // no edge. Points close along the arcs give a rectangle no larger than the exact one,
    // and no smaller than it once widened by the arcs' greatest sagitta between samples.
    std::mt19937 rng(977);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr int perArc = 4000;
    for (int round = 0; round < 150; ++round) {
        Outline o;
        // Two to six vertices in turn, 30 rounds of each. The sweeps stay between -2.5 and 2.5,
        // short of half a turn.
        const int n = 2 + round % 5;
        for (int k = 0; k < n; ++k)
            o.insert(o.end(), {unit(rng) * 100, unit(rng) * 100, (unit(rng) - 0.5) * 5});
        double exact = 0;
        CConvexHull::point corners[4];
        ASSERT_TRUE(CPolygonVude(o).CalMinRect(exact, corners)) << "round " << round;

        CConvexHull dense;
        double sagitta = 0;
        for (const auto& p : samples(o, perArc))
            dense.Add(p.x, p.y);
        for (int k = 0; k < n; ++k) {
            const double x1 = o[3 * k], y1 = o[3 * k + 1], t = o[3 * k + 2];
            const double x2 = o[3 * ((k + 1) % n)], y2 = o[3 * ((k + 1) % n) + 1];
            // The radius comes from the chord and half the sweep, the sagitta from half the angle
            // between samples. A chord of 100 with sweep 2 has radius 59.4 and half step 0.00025,
            // which gives a sagitta of about 1.9e-6.
            const double r = std::hypot(x2 - x1, y2 - y1) / (2 * std::sin(std::fabs(t) / 2));
            sagitta = std::max(sagitta, r * (1 - std::cos(std::fabs(t) / perArc / 2)));
        }
        double sampled = 0;
        CConvexHull::point sc[4];
        ASSERT_TRUE(dense.Calc(sc, sampled));
        const double w = std::hypot(sc[1].x - sc[0].x, sc[1].y - sc[0].y);
        const double h = std::hypot(sc[2].x - sc[1].x, sc[2].y - sc[1].y);
        // The samples lie on the outline, so the exact rectangle holds them too. The upper bound
        // moves all four sides out by one sagitta, hence twice the sagitta on width and height.
        EXPECT_GE(exact, sampled * (1 - 1e-12)) << "round " << round;
        EXPECT_LE(exact, (w + 2 * sagitta) * (h + 2 * sagitta) * (1 + 1e-12)) << "round " << round;
        expectHoldsOutline(corners, exact, o);
    }
}

TEST(PolygonVude, CornerOrder)
{
    const CPolygonVude rect({0, 0, 0, 100, 0, 0, 100, 50, 0, 0, 50, 0});
    const CPolygonVude circle({0, 0, std::numbers::pi, 20, 0, std::numbers::pi});
    // The edge from (20, 10) to (10, 20) bulges by about 0.0018. It lies opposite the edge from
    // (0, 10) to (10, 0), so the first two corners stay on vertices while the area grows from 200
    // to about 200.025.
    const CPolygonVude diamondWithArc({0, 10, 0, 10, 0, 0, 20, 10, 0.001, 10, 20, 0});
    struct Case {
        const CPolygonVude* outline;
        CConvexHull::point expected[4];
    };
    // With y pointing up, rectangles along the axes start at the top left and run clockwise. A
    // circle needs 400 in any direction, so its case also fixes that the direction along the axes
    // is taken.
    const Case cases[] = {
        {&rect, {{0, 50}, {100, 50}, {100, 0}, {0, 0}}},
        {&circle, {{0, 10}, {20, 10}, {20, -10}, {0, -10}}},
    };
    for (const Case& c : cases) {
        double area = 0;
        CConvexHull::point corners[4];
        ASSERT_TRUE(c.outline->CalMinRect(area, corners));
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(corners[k].x, c.expected[k].x, 1e-9) << k;
            EXPECT_NEAR(corners[k].y, c.expected[k].y, 1e-9) << k;
        }
    }
    // A turned rectangle starts at its left corner and runs counter-clockwise, with or
    // without arcs.
    double area = 0;
    CConvexHull::point corners[4];
    ASSERT_TRUE(diamondWithArc.CalMinRect(area, corners));
    EXPECT_NEAR(corners[0].x, 0, 1e-9);
    EXPECT_NEAR(corners[0].y, 10, 1e-9);
    EXPECT_NEAR(corners[1].x, 10, 1e-9);
    EXPECT_NEAR(corners[1].y, 0, 1e-9);
    EXPECT_GT(area, 200);
}

TEST(PolygonVude, PlainListHelpers)
{
    const misc::CCalArea areas;
    const misc::CCalPerimeter lengths;
    EXPECT_DOUBLE_EQ(areas.CalBy2Dim({0, 0, 4, 0, 4, 3}), 6);
    EXPECT_DOUBLE_EQ(areas.CalBy2Dim({0, 0, 0, 3, 4, 0}), -6);
    EXPECT_EQ(areas.CalBy2Dim({0, 0, 4, 0}), 0);
    EXPECT_DOUBLE_EQ(lengths.CalBy2Dim({0, 0, 3, 4, 3, 0}, false), 9);
    EXPECT_DOUBLE_EQ(lengths.CalBy2Dim({0, 0, 3, 4, 3, 0}, true), 12);
    // Two points have one edge and closing adds no way back, whereas CPolygonVude counts 10 for
    // the same two vertices in DegenerateOutlines.
    EXPECT_DOUBLE_EQ(lengths.CalBy2Dim({0, 0, 3, 4}, true), 5);
    EXPECT_EQ(lengths.CalBy2Dim({1, 1}, true), 0);
    // An open list ignores the sweep of its last vertex, so one half circle counts and not two.
    EXPECT_NEAR(lengths.CalBy3Dim({0, 0, std::numbers::pi, 20, 0, std::numbers::pi}, false), 10 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(lengths.CalBy3Dim({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, std::numbers::pi}, false), 30, 1e-12);
    // Sweeps below 0.01 count as straight for area and length.
    EXPECT_DOUBLE_EQ(areas.CalBy3Dim({0, 0, 0.005, 10, 0, 0, 10, 10, 0, 0, 10, 0}), 100);
    EXPECT_DOUBLE_EQ(lengths.CalBy3Dim({0, 0, 0.005, 10, 0, 0, 10, 10, 0, 0, 10, 0}, true), 40);
}

TEST(PolygonVude, DegenerateOutlines)
{
    struct Case {
        const char* name;
        Outline outline;
        double area, perimeter;
        bool rect;
    };
    // An edge of zero length adds nothing even with a sweep. Points on a line have no rectangle
    // but do have a perimeter, 10 + 10 + 15 + 5 = 40, and a single arc is enough to give them one.
    const Case cases[] = {
        {"nothing", {}, 0, 0, false},
        {"one vertex", {5, 5, std::numbers::pi}, 0, 0, false},
        {"two straight vertices", {0, 0, 0, 3, 4, 0}, 0, 10, false},
        {"one point repeated", {5, 5, 0, 5, 5, std::numbers::pi, 5, 5, 0}, 0, 0, false},
        {"points on a line", {0, 0, 0, 10, 0, 0, 20, 0, 0, 5, 0, 0}, 0, 40, false},
        {"square with a repeated vertex", {0, 0, 0, 10, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}, 100, 40, true},
        {"points on a line with an arc", {0, 0, 0, 10, 0, std::numbers::pi, 20, 0, 0}, 12.5 * std::numbers::pi, 30 + 5 * std::numbers::pi, true},
    };
    for (const Case& c : cases) {
        const CPolygonVude outline(c.outline);
        // The floor of 1.0 keeps a tolerance of 1e-9 where 0 is expected.
        EXPECT_NEAR(outline.CalArea(), c.area, 1e-9 * std::max(1.0, c.area)) << c.name;
        EXPECT_NEAR(outline.CalPerimeter(), c.perimeter, 1e-9 * std::max(1.0, c.perimeter)) << c.name;
        double area = -1;
        CConvexHull::point corners[4];
        EXPECT_EQ(outline.CalMinRect(area, corners), c.rect) << c.name;
        if (c.rect)
            expectHoldsOutline(corners, area, c.outline);
    }
}

TEST(PolygonVude, NumbersThatAreNotFinite)
{
    // Sweeps must stay short of a full turn either way, and -7.0 is past -2π, about -6.28. A
    // refused outline has to leave area untouched, which the -1 shows.
    const Outline cases[] = {
        {0, 0, 0, kNaN, 0, std::numbers::pi, 10, 10, 0},
        {0, 0, kNaN, 10, 0, 0, 10, 10, 0},
        {0, 0, 0, 10, 0, 0, std::numeric_limits<double>::infinity(), 10, 0},
        {0, 0, 2 * std::numbers::pi, 10, 0, 0, 10, 10, 0}, // a full turn on a chord cannot be drawn
        {0, 0, -7.0, 10, 0, 0, 10, 10, 0},
    };
    for (const Outline& o : cases) {
        const CPolygonVude outline(o);
        double area = -1;
        CConvexHull::point corners[4] = {};
        EXPECT_FALSE(outline.CalMinRect(area, corners));
        EXPECT_EQ(area, -1);
    }
    // Area and length have no failure result, so the NaN itself has to come through.
    EXPECT_TRUE(std::isnan(CPolygonVude(cases[0]).CalArea()));
    EXPECT_TRUE(std::isnan(CPolygonVude(cases[1]).CalPerimeter()));
}

TEST(PolygonVude, FarAndHugeOutlinesFinishQuickly)
{
    // Arcs of kilometres and far-off coordinates: sampling along the arcs would take
    // billions of points.
    const Outline big = {1e9, 1e9, std::numbers::pi, 1e9 + 2e6, 1e9, 0, 1e9 + 2e6, 1e9 + 1e6, 0.3, 1e9, 1e9 + 1e6, 0};
    const auto start = std::chrono::steady_clock::now();
    double area = 0;
    CConvexHull::point corners[4];
    ASSERT_TRUE(CPolygonVude(big).CalMinRect(area, corners));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The upper arc rises about 75141 over its chord of 2e6. The height is that sagitta, 1e6 for
    // the straight sides and 1e6 for the half circle below.
    const double sagitta = 1e6 / std::sin(0.15) * (1 - std::cos(0.15));
    EXPECT_NEAR(area, 2e6 * (2e6 + sagitta), 1e-9 * 4e12);
}

} // namespace
