/*
 * Computes centres, radii, midpoints, lengths and areas of straight and circular edges, and
 * decides whether edges or closed outlines cross. For an outline, the vertex triples are unpacked
 * into five-value edges, pairs whose boxes lie apart are dropped, and the remaining pairs go to a
 * segment, segment-arc or arc-arc test. Tests with an arc first rebuild its circle, intersect the
 * full line or circles, and then keep a point only if it lies within both edges and away from
 * their ends; arcs of one circle compare angular ranges instead. No state is kept between calls.
 */
#include "corestone/services/graph_func.h"

#include <QPoint>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kThreeHalfPi = 4.71238898038469;

// Two points closer than this in both coordinates are one point in the crossing tests.
constexpr double kCoincide = 0.1;

double chord(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// The sweep whose half-angle sine gives the radius: sweeps past π use their complement.
double radiusSweep(double absTheta)
{
    // sin(3π/4) equals sin(π/4), so a sweep of 3π/2 has the same radius as one of π/2 on the same
    // chord.
    return absTheta > kPi ? kTwoPi - absTheta : absTheta;
}

// Positive when q points counter-clockwise of p, negative when clockwise, zero when they are
// parallel: (1, 0) with (0, 1) gives 1.
double cross(double px, double py, double qx, double qy)
{
    return px * qy - py * qx;
}

// Halves round upwards, so 2.5 gives 3 and -2.5 gives -2. NaN gives 0, and the limits are applied
// before the cast because converting an out-of-range double to int is undefined.
int roundToInt(double v)
{
    const double r = std::floor(v + 0.5);
    if (!(r == r))
        return 0;
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

// Points where a line a·x + b·y + c = 0 meets a circle; returns how many (0 or 2).
int lineCircle(const double* line, const graph_func::CCenRadii& o, graph_func::vlPoint* out)
{
    const double a = line[0];
    const double b = line[1];
    const double c = line[2];
    const double g2 = a * a + b * b;
    const double g = std::sqrt(g2);
    if (!(g > 0))
        return 0;
    // Signed distance from the centre to the line. The negated comparison below also turns away
    // NaN.
    const double d = (a * o.x + b * o.y + c) / g;
    if (!(std::fabs(o.r) >= std::fabs(d)))
        return 0;
    const double fx = (b * b * o.x - a * b * o.y - a * c) / g2;
    const double fy = (a * a * o.y - a * b * o.x - b * c) / g2;
    const double t = std::sqrt(std::fabs(o.r * o.r - d * d));
    out[0] = {fx + b * t / g, fy - a * t / g};
    out[1] = {fx - b * t / g, fy + a * t / g};
    return 2;
}

// Points where two circles meet; returns how many (0 or 2).
int circleCircle(const graph_func::CCenRadii& o1, const graph_func::CCenRadii& o2, graph_func::vlPoint* out)
{
    const double r1 = o1.r;
    const double r2 = o2.r;
    if (!(r1 > 0) || !(r2 > 0))
        return 0;
    const double dx = o2.x - o1.x;
    const double dy = o2.y - o1.y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // Circles with one centre, too far apart, or one inside the other have no common point. The
    // distance must be non-zero here because it divides below.
    if (!(dist > 0) || dist > r1 + r2 || dist < std::fabs(r1 - r2))
        return 0;
    // k is the cosine of the angle at the first centre between the line of centres and a crossing
    // point. Circles of radius 5 at (0, 0) and (6, 0) give k = 0.6 and s = 0.8, hence (3, -4) and
    // (3, 4).
    const double k = (r1 * r1 + dist * dist - r2 * r2) / (2 * dist * r1);
    const double ux = dx / dist;
    const double uy = dy / dist;
    // Where the circles touch, rounding can push k just past 1; the absolute value keeps the root
    // real.
    const double s = std::sqrt(std::fabs(1 - k * k));
    out[0] = {o1.x + r1 * k * ux + r1 * s * uy, o1.y + r1 * k * uy - r1 * s * ux};
    out[1] = {o1.x + r1 * k * ux - r1 * s * uy, o1.y + r1 * k * uy + r1 * s * ux};
    return 2;
}

// The counter-clockwise angular range [start, start + length] an arc edge covers about its centre.
struct AngleRange {
    double start;
    double length;
};

// A clockwise arc ends, in counter-clockwise terms, where it begins, so its range starts one
// length earlier: from (1, 0) about the origin with sweep -π/2 the range starts at -π/2 and is π/2
// long. The start is not normalised; the caller reduces the difference of two starts.
AngleRange arcRange(const double* arc, const graph_func::CCenRadii& o)
{
    const double a = std::atan2(arc[1] - o.y, arc[0] - o.x);
    const double theta = arc[4];
    const double length = std::min(std::fabs(theta), kTwoPi);
    return {theta > 0 ? a : a - length, length};
}

} // namespace

double graph_func::NormalAngle(double angle)
{
    if (!std::isfinite(angle))
        return std::numeric_limits<double>::quiet_NaN();
    // Far-off angles would need millions of steps of 2π.
    if (std::fabs(angle) > 1024 * kTwoPi)
        angle = std::fmod(angle, kTwoPi);
    // fmod keeps the sign of its argument, so a large negative angle still needs a step here. -π/2
    // becomes 3π/2.
    while (angle < 0)
        angle += kTwoPi;
    while (angle > kTwoPi)
        angle -= kTwoPi;
    return angle;
}

double graph_func::CalRadAngle(double x1, double y1, double x2, double y2)
{
    // Snapping keeps a tiny x difference from deciding between the two branches of the arctangent.
    // Points that coincide fall in here too and give 3π/2.
    if (std::fabs(x2 - x1) < 0.001)
        return y2 > y1 ? kHalfPi : kThreeHalfPi;
    return CalRadAngleCom(x1, y1, x2, y2);
}

double graph_func::CalRadAngle(const QPoint& p1, const QPoint& p2)
{
    // Whole coordinates that differ do so by at least 1, so the snapping in the overload called
    // below cannot take effect.
    if (p2.x() == p1.x())
        return p2.y() > p1.y() ? kHalfPi : kThreeHalfPi;
    return CalRadAngle(double(p1.x()), double(p1.y()), double(p2.x()), double(p2.y()));
}

double graph_func::CalRadAngleCom(double x1, double y1, double x2, double y2)
{
    if (x2 == x1 && y2 == y1)
        return 0;
    // atan covers only the right half-plane, so directions to the left get π added, and
    // NormalAngle lifts the negative ones. From the origin, (-1, -1) gives π/4 + π = 5π/4 and (1,
    // -1) gives -π/4, then 7π/4.
    double a = std::atan((y2 - y1) / (x2 - x1));
    if (x2 < x1)
        a += kPi;
    return NormalAngle(a);
}

// The chord is 2·r·sin(θ/2), solved for r: ends 2 apart give 1 for θ = π and -1 for θ = -π. The
// sweep must not be zero, since its sine divides.
double graph_func::GetRadii(double x1, double y1, double theta, double x2, double y2)
{
    const double t = theta > kPi ? kTwoPi - theta : theta;
    return chord(x1, y1, x2, y2) / (2 * std::sin(t / 2));
}

graph_func::CCenRadii graph_func::CalCircleCen(double x1, double y1, double x2, double y2, double theta,
                                               bool reversed)
{
    const double c = chord(x1, y1, x2, y2);
    const double h = std::fabs(theta);
    // The negated test sends a NaN sweep to the fallback circle as well.
    if (!(h > 0 && h < kTwoPi))
        return {(x1 + x2) / 2, (y1 + y2) / 2, c / 2};
    const double r = c / (2 * std::sin(h / 2));
    const double alpha = CalRadAngle(x1, y1, x2, y2);
    // The chord and the two radii form an isosceles triangle whose base angles are (π - h) / 2, so
    // turning the chord direction by that angle points from the first end to the centre. From (1,
    // 0) to (0, 1) with θ = π/2, alpha is 3π/4, phi is π, r is 1 and the centre is (0, 0);
    // reversed, phi is π/2 and the centre is (1, 1). Past half a turn the angle goes negative,
    // which moves the centre to the other side of the chord.
    const double phi = ((theta > 0) != reversed) ? alpha + (kPi - h) / 2 : alpha - (kPi - h) / 2;
    return {x1 + r * std::cos(phi), y1 + r * std::sin(phi), r};
}

std::pair<double, double> graph_func::CalMidPoint(double x1, double y1, double x2, double y2, double theta,
                                                  bool reversed)
{
    // The reversed arc is the one of the opposite sweep, as the centre's flag means.
    if (reversed)
        theta = -theta;
    const double h = std::fabs(theta);
    if (!(h > 0 && h < kTwoPi))
        return {(x1 + x2) / 2, (y1 + y2) / 2};
    // The sweep already carries the reversal, so the flag must be false here or the centre would
    // flip back.
    const CCenRadii o = CalCircleCen(x1, y1, x2, y2, theta, false);
    const double beta = CalRadAngle(o.x, o.y, x1, y1);
    // Half the sweep is walked from the first end about the centre. For (1, 0) to (0, 1) with θ =
    // π/2, beta is 0 and m is π/4, giving about (0.707, 0.707).
    const double m = theta > 0 ? beta + h / 2 : beta - h / 2;
    return {o.x + o.r * std::cos(m), o.y + o.r * std::sin(m)};
}

// The segment holds x1, y1, x2, y2; the sweep is passed separately and is not read from a fifth
// value.
std::pair<double, double> graph_func::CalMidPoint(const double* segment, double theta, bool reversed)
{
    return CalMidPoint(segment[0], segment[1], segment[2], segment[3], theta, reversed);
}

QPoint graph_func::CalMidPoint(const QPoint& p1, const QPoint& p2, double theta, bool /*reversed*/)
{
    // For (0, 0) to (10, 0) with θ = π the result is therefore (5, 5), not (5, -5).
    const auto mid = CalMidPoint(double(p1.x()), double(p1.y()), double(p2.x()), double(p2.y()), theta, true);
    return QPoint(roundToInt(mid.first), roundToInt(mid.second));
}

std::pair<double, double> graph_func::RotatePoint(const CCenRadii& circle, double startAngle, double sweep,
                                                  bool reversed)
{
    // On a circle of radius 2 about the origin, start angle 0 and sweep π/2 give (0, 2), or (0,
    // -2) when reversed.
    const double phi = reversed ? startAngle - sweep : startAngle + sweep;
    return {circle.x + circle.r * std::cos(phi), circle.y + circle.r * std::sin(phi)};
}

double graph_func::CalBowArea(double x1, double y1, double theta, double x2, double y2)
{
    const double h = std::fabs(theta);
    // Sweeps this small count as straight, which also keeps the sine below away from zero for
    // them.
    if (h < 0.01)
        return 0;
    const double c = chord(x1, y1, x2, y2);
    // Coinciding ends carry no segment, whatever the sweep.
    if (c == 0)
        return 0;
    const double r = c / (2 * std::sin(radiusSweep(h) / 2));
    // Sector minus triangle, r²·(h - sin h) / 2. A half turn over a chord of 2 has r = 1 and gives
    // π/2, negated when clockwise.
    const double a = std::fabs(r * r * (h - std::sin(h)) / 2);
    return theta > 0 ? a : -a;
}

double graph_func::CalBowArea(const std::vector<double>& outline)
{
    // Values left over after the last full triple are ignored.
    const std::size_t n = outline.size() / 3;
    // Two vertices make an outline too: two edges, there and back.
    if (n < 2)
        return 0;
    double sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t next = (k + 1) % n;
        // Only the areas between arcs and chords are added, not the polygon through the vertices.
        // Two vertices 2 apart, both with sweep π, give π/2 + π/2 = π, the whole circle.
        sum += CalBowArea(outline[3 * k], outline[3 * k + 1], outline[3 * k + 2], outline[3 * next],
                          outline[3 * next + 1]);
    }
    return sum;
}

double graph_func::CalLen(double x1, double y1, double theta, double x2, double y2)
{
    const double c = chord(x1, y1, x2, y2);
    const double h = std::fabs(theta);
    if (h < 0.01)
        return c;
    // Without this, coinciding ends with a sweep of 2π would divide zero by zero.
    if (c == 0)
        return 0;
    return h * c / (2 * std::sin(radiusSweep(h) / 2));
}

namespace {

// A box that holds an edge (x1, y1, x2, y2, sweep) and every crossing point the tests can
// report on it: an arc of at most half a turn lies in the circle on its chord, a larger one
// in its whole circle.
struct EdgeBox {
    double minX, minY, maxX, maxY;
    std::size_t edge;
};

EdgeBox edgeBox(const double* e, std::size_t edge)
{
    EdgeBox box{std::min(e[0], e[2]), std::min(e[1], e[3]), std::max(e[0], e[2]), std::max(e[1], e[3]), edge};
    if (e[4] == 0.0)
        return box;
    double cx = (e[0] + e[2]) / 2;
    double cy = (e[1] + e[3]) / 2;
    double r = chord(e[0], e[1], e[2], e[3]) / 2;
    // Past half a turn the arc bulges beyond the circle on its chord, so its real circle is
    // needed. For (0, 0) to (10, 0) with sweep π the chord circle is enough: x from 0 to 10, y
    // from -5 to 5.
    if (!(std::fabs(e[4]) <= kPi)) {
        const graph_func::CCenRadii o = graph_func::CalCircleCen(e[0], e[1], e[2], e[3], e[4], false);
        cx = o.x;
        cy = o.y;
        r = std::fabs(o.r);
    }
    box.minX = std::min(box.minX, cx - r);
    box.minY = std::min(box.minY, cy - r);
    box.maxX = std::max(box.maxX, cx + r);
    box.maxY = std::max(box.maxY, cy + r);
    return box;
}

// Only edges whose boxes overlap can cross: a sweep over the boxes sorted by their left side
// tests those pairs alone, each in the order of the full pairwise test. Outlines with values
// that are not finite keep the full test, whose comparisons decide them as before.
bool anyEdgesCut(const std::vector<double>& edges, std::size_t n)
{
    const bool finite = std::all_of(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(5 * n),
                                    [](double v) { return std::isfinite(v); });
    std::vector<EdgeBox> boxes;
    double extent = 0;
    if (finite) {
        boxes.reserve(n);
        for (std::size_t k = 0; k < n; ++k) {
            boxes.push_back(edgeBox(&edges[5 * k], k));
            const EdgeBox& b = boxes.back();
            extent = std::max({extent, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
        }
    }
    // Finite coordinates can still overflow while a box is computed, so an infinite extent takes
    // the full pairwise test too.
    if (!finite || !std::isfinite(extent)) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (graph_func::IsPLineCutA(&edges[5 * i], &edges[5 * j]))
                    return true;
        return false;
    }
    // Crossing points are computed, not exact, and arcs of one circle match within the
    // coincidence distance: boxes are widened by more than both.
    const double margin = 4 * kCoincide + extent * 1e-9;
    // Both boxes of a pair grow, so edges up to twice the margin apart are still tested. With
    // coordinates up to 1000 the margin is 0.4 + 0.000001.
    for (EdgeBox& b : boxes) {
        b.minX -= margin;
        b.minY -= margin;
        b.maxX += margin;
        b.maxY += margin;
    }
    std::sort(boxes.begin(), boxes.end(), [](const EdgeBox& a, const EdgeBox& b) { return a.minX < b.minX; });
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        // Boxes are ordered by left side, so the first one starting beyond this right side ends
        // the search for this edge. Sorting must come before this loop, or pairs would be missed.
        for (std::size_t b = a + 1; b < boxes.size() && boxes[b].minX <= boxes[a].maxX; ++b) {
            if (boxes[b].minY > boxes[a].maxY || boxes[a].minY > boxes[b].maxY)
                continue;
            // Sorting loses the outline order, so the lower index goes first again. It can matter:
            // arcs of nearly the same circle are measured on the first one's circle.
            const std::size_t i = std::min(boxes[a].edge, boxes[b].edge);
            const std::size_t j = std::max(boxes[a].edge, boxes[b].edge);
            if (graph_func::IsPLineCutA(&edges[5 * i], &edges[5 * j]))
                return true;
        }
    }
    return false;
}

} // namespace

double graph_func::multiply(vlPoint p0, vlPoint p1, vlPoint p2)
{
    return cross(p0.x - p2.x, p0.y - p2.y, p1.x - p2.x, p1.y - p2.y);
}

// Each coordinate is compared on its own, so (0, 0) and (0.09, 0.09) are equal although they are
// about 0.127 apart.
bool graph_func::IsEqual(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) < kCoincide && std::fabs(y1 - y2) < kCoincide;
}

bool graph_func::IsEqual(vlPoint p, vlPoint q)
{
    return IsEqual(p.x, p.y, q.x, q.y);
}

bool graph_func::IsEqual(const double* p, const double* q)
{
    return IsEqual(p[0], p[1], q[0], q[1]);
}

bool graph_func::Is2LinesectCut(vlLineSeg u, vlLineSeg v)
{
    // Disjoint segments on one line, such as (0, 0)-(1, 0) and (2, 0)-(3, 0), give zero for every
    // cross product below, so only this box test separates them.
    if (std::max(u.start.x, u.end.x) < std::min(v.start.x, v.end.x)
        || std::max(v.start.x, v.end.x) < std::min(u.start.x, u.end.x)
        || std::max(u.start.y, u.end.y) < std::min(v.start.y, v.end.y)
        || std::max(v.start.y, v.end.y) < std::min(u.start.y, u.end.y))
        return false;
    const double dux = u.end.x - u.start.x;
    const double duy = u.end.y - u.start.y;
    const double dvx = v.end.x - v.start.x;
    const double dvy = v.end.y - v.start.y;
    // A product at or below zero means the ends of one segment lie on opposite sides of the
    // other's line, or on it; both directions must hold. For (0, 0)-(2, 2) and (0, 2)-(2, 0) each
    // product is 4 · -4 = -16.
    return cross(dux, duy, v.start.x - u.start.x, v.start.y - u.start.y)
                   * cross(dux, duy, v.end.x - u.start.x, v.end.y - u.start.y)
               <= 0
        && cross(dvx, dvy, u.start.x - v.start.x, u.start.y - v.start.y)
                   * cross(dvx, dvy, u.end.x - v.start.x, u.end.y - v.start.y)
               <= 0;
}

// A pair with a shared end never counts, which keeps neighbouring polygon edges from being
// reported. An end resting on the middle of the other segment does count.
bool graph_func::Is2LinesectCutA(vlLineSeg u, vlLineSeg v)
{
    return Is2LinesectCut(u, v) && !IsEqual(u.start, v.start) && !IsEqual(u.start, v.end)
        && !IsEqual(u.end, v.start) && !IsEqual(u.end, v.end);
}

bool graph_func::Is2LinesectCutA(const double* u, const double* v)
{
    return Is2LinesectCutA(vlLineSeg{{u[0], u[1]}, {u[2], u[3]}}, vlLineSeg{{v[0], v[1]}, {v[2], v[3]}});
}

bool graph_func::Is2LinesectCutA(const std::vector<double>& points)
{
    const std::size_t n = points.size() / 2;
    // Any two edges of a triangle share a vertex, so up to three points cannot yield a crossing.
    if (n <= 3)
        return false;
    std::vector<double> segments(4 * n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t next = (k + 1) % n;
        segments[4 * k] = points[2 * k];
        segments[4 * k + 1] = points[2 * k + 1];
        segments[4 * k + 2] = points[2 * next];
        segments[4 * k + 3] = points[2 * next + 1];
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (Is2LinesectCutA(&segments[4 * i], &segments[4 * j]))
                return true;
    return false;
}

// Checks only the segment's bounding box, so p must already lie on the segment's line, as the
// points from lineCircle do.
bool graph_func::IsOnLineSect(vlPoint p, const double* s)
{
    return p.x >= std::min(s[0], s[2]) && p.x <= std::max(s[0], s[2]) && p.y >= std::min(s[1], s[3])
        && p.y <= std::max(s[1], s[3]);
}

bool graph_func::IsOnLineSectA(vlPoint p, const double* s)
{
    return IsOnLineSect(p, s) && !IsEqual(p.x, p.y, s[0], s[1]) && !IsEqual(p.x, p.y, s[2], s[3]);
}

// Compares directions only; p must already lie on the arc's circle. The point's angle is shifted
// by full turns to the side of the start that the sweep covers: with start 3π/2, sweep π and a
// point at π/4, q becomes 9π/4, which is within 5π/2.
bool graph_func::IsOnArc(vlPoint p, const double* arc, const double* centre)
{
    const double s = CalRadAngle(centre[0], centre[1], arc[0], arc[1]);
    double q = CalRadAngle(centre[0], centre[1], p.x, p.y);
    const double theta = arc[4];
    if (theta < 0) {
        while (q > s)
            q -= kTwoPi;
        return q >= s + theta;
    }
    while (q < s)
        q += kTwoPi;
    return q <= s + theta;
}

bool graph_func::IsOnArcA(vlPoint p, const double* arc, const double* centre)
{
    return IsOnArc(p, arc, centre) && !IsEqual(p.x, p.y, arc[2], arc[3]) && !IsEqual(p.x, p.y, arc[0], arc[1]);
}

bool graph_func::IsPOn2ArcA(vlPoint p, const double* arc1, const double* centre1, const double* arc2,
                            const double* centre2)
{
    return IsOnArcA(p, arc1, centre1) && IsOnArcA(p, arc2, centre2);
}

// Writes a, b, c of the line a·x + b·y + c = 0 through both ends: (0, 0)-(10, 0) gives 0, -10, 0.
// A segment of no length gives a = b = 0, for which lineCircle reports no points.
void graph_func::LPL2(const double* s, double* line)
{
    const double a = s[3] - s[1];
    const double b = s[0] - s[2];
    line[0] = a;
    line[1] = b;
    line[2] = -(b * s[1] + a * s[0]);
}

bool graph_func::IsLinesectArcCutA(const double* seg, const double* arc)
{
    double line[3];
    LPL2(seg, line);
    const CCenRadii o = CalCircleCen(arc[0], arc[1], arc[2], arc[3], arc[4], false);
    const double centre[2] = {o.x, o.y};
    vlPoint pts[2];
    const int count = lineCircle(line, o, pts);
    // One point must pass both filters. The segment (0, 0)-(20, 0) and the arc (5, -5)-(5, 5) with
    // sweep π have candidates (0, 0) and (10, 0); only the second is on the arc and inside the
    // segment.
    for (int k = 0; k < count; ++k)
        if (IsOnLineSectA(pts[k], seg) && IsOnArcA(pts[k], arc, centre))
            return true;
    return false;
}

// Unlike two segments, arcs that share an end can still be reported, because only the crossing
// point at that end is discarded and the circles' other point is tested as well.
bool graph_func::Is2ArcCutA(const double* arc1, const double* arc2)
{
    const CCenRadii o1 = CalCircleCen(arc1[0], arc1[1], arc1[2], arc1[3], arc1[4], false);
    const CCenRadii o2 = CalCircleCen(arc2[0], arc2[1], arc2[2], arc2[3], arc2[4], false);
    // Arcs of one circle have no crossing points to find; their ranges decide.
    if (IsEqual(o1.x, o1.y, o2.x, o2.y) && std::fabs(o1.r - o2.r) < kCoincide)
        return IsSameCircleArcCutA(arc1, o1, arc2, o2);
    const double c1[2] = {o1.x, o1.y};
    const double c2[2] = {o2.x, o2.y};
    vlPoint pts[2];
    const int count = circleCircle(o1, o2, pts);
    for (int k = 0; k < count; ++k)
        if (IsPOn2ArcA(pts[k], arc1, c1, arc2, c2))
            return true;
    return false;
}

bool graph_func::IsSameCircleArcCutA(const double* arc1, const CCenRadii& c1, const double* arc2,
                                     const CCenRadii& c2)
{
    const AngleRange a = arcRange(arc1, c1);
    const AngleRange b = arcRange(arc2, c2);
    if (!std::isfinite(a.start) || !std::isfinite(b.start) || !std::isfinite(a.length)
        || !std::isfinite(b.length))
        return false;
    // b's start measured from a's start, in [0, 2π).
    double d = std::fmod(b.start - a.start, kTwoPi);
    if (d < 0)
        d += kTwoPi;
    // Up to two common stretches, as offsets from a's start.
    double pieces[2][2];
    // The first piece begins where b starts inside a; the second is the part of b that runs past a
    // full turn and back over a's start. With a covering 0 to π and b starting at 3π/2 with length
    // π, d exceeds a's length, so only the second piece exists, from 0 to π/2.
    int count = 0;
    if (d <= a.length)
        pieces[count][0] = d, pieces[count][1] = std::min(a.length, d + b.length), ++count;
    if (d + b.length - kTwoPi >= 0)
        pieces[count][0] = 0, pieces[count][1] = std::min(a.length, d + b.length - kTwoPi), ++count;
    for (int k = 0; k < count; ++k) {
        const double s = a.start + pieces[k][0];
        const double e = a.start + pieces[k][1];
        // A common stretch whose ends are one point is the arcs touching at a shared end.
        if (!IsEqual(c1.x + c1.r * std::cos(s), c1.y + c1.r * std::sin(s), c1.x + c1.r * std::cos(e),
                     c1.y + c1.r * std::sin(e)))
            return true;
    }
    return false;
}

bool graph_func::IsPLineCutA(const double* e1, const double* e2)
{
    // Only an exact zero is straight here, unlike the 0.01 limit for lengths and areas. A zero
    // sweep that was negated is -0.0, which still compares equal.
    const bool straight1 = e1[4] == 0.0;
    const bool straight2 = e2[4] == 0.0;
    if (straight1 && straight2)
        return Is2LinesectCutA(e1, e2);
    if (!straight1 && !straight2)
        return Is2ArcCutA(e1, e2);
    // The segment-arc test expects the straight edge first, so the arguments swap when the second
    // edge is the straight one.
    return straight1 ? IsLinesectArcCutA(e1, e2) : IsLinesectArcCutA(e2, e1);
}

void graph_func::ChangeRadianSign(std::vector<double>& outline)
{
    for (std::size_t k = 0; k + 2 < outline.size(); k += 3)
        outline[k + 2] = -outline[k + 2];
}

bool graph_func::IsPLineCutA(const std::vector<double>& outline, bool reversed)
{
    const std::size_t n = outline.size() / 3;
    // Two or three vertices can cross once an edge is an arc, so only single points are skipped.
    if (n < 2)
        return false;
    std::vector<double> list(outline.begin(), outline.begin() + 3 * n);
    // Repeating the first vertex lets the closing edge read its end like the others. The sign
    // change below works on this copy, so the caller's outline stays as it was.
    list.insert(list.end(), outline.begin(), outline.begin() + 3);
    if (reversed)
        ChangeRadianSign(list);
    std::vector<double> edges(5 * n);
    for (std::size_t k = 0; k < n; ++k) {
        // The sweep moves from third place in a vertex to fifth place in an edge. For k = 1 the
        // start is list[3] and list[4], the end list[6] and list[7], the sweep list[5].
        double* e = &edges[5 * k];
        e[0] = list[3 * k];
        e[1] = list[3 * k + 1];
        e[2] = list[3 * k + 3];
        e[3] = list[3 * k + 4];
        e[4] = list[3 * k + 2];
    }
    return anyEdgesCut(edges, n);
}
