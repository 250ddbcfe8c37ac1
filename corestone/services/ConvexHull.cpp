/*
 * Finds the least-area enclosing rectangle of gathered points and arcs. Calc validates the input,
 * sorts the points and reduces them to a convex hull with a monotone chain. If there are arcs,
 * hull and arcs go to CArcHullRect, whose answer is returned; otherwise the hull is reversed to
 * clockwise and CMinAreaRect turns four support lines around it, keeping the smallest rectangle
 * met. The sort must come before the chain, and the reversal before the calipers.
 */
#include "corestone/services/ConvexHull.h"

#include "corestone/services/ArcHullRect.h"

#include <algorithm>
#include <cmath>

namespace geometry {

namespace {

using point = CConvexHull::point;

// Rotating calipers over a clockwise hull: four support lines, one per side of the
// rectangle, each turned onto the next hull edge in turn.
class CMinAreaRect {
public:
    // Starts from the axis-aligned box, so a best rectangle exists before the first turn. The hull
    // must not be empty.
    explicit CMinAreaRect(std::vector<point> hull)
        : m_hull(std::move(hull))
    {
        const int n = int(m_hull.size());
        int minX = 0, maxY = 0, maxX = 0, minY = 0;
        for (int i = 1; i < n; ++i) {
            if (m_hull[i].x < m_hull[minX].x)
                minX = i;
            if (m_hull[i].y > m_hull[maxY].y)
                maxY = i;
            if (m_hull[i].x > m_hull[maxX].x)
                maxX = i;
            if (m_hull[i].y < m_hull[minY].y)
                minY = i;
        }
        // Going clockwise, the calipers touch the left, top, right and bottom sides; toFrame0 and
        // lineDir depend on this order.
        m_caliper[0] = minX;
        m_caliper[1] = maxY;
        m_caliper[2] = maxX;
        m_caliper[3] = minY;
        const double x0 = m_hull[minX].x, x1 = m_hull[maxX].x;
        const double y0 = m_hull[minY].y, y1 = m_hull[maxY].y;
        m_corners[0] = {x0, y0};
        m_corners[1] = {x1, y0};
        m_corners[2] = {x1, y1};
        m_corners[3] = {x0, y1};
        m_area = (y1 - y0) * (x1 - x0);
        bestArea = m_area;
        std::copy(m_corners, m_corners + 4, bestCorners);
    }

    void run()
    {
        const int n = int(m_hull.size());
        // Each step uses up one hull edge, and in a quarter turn the four calipers pass n edges
        // between them, after which the rectangles repeat.
        for (int i = 0; i < n; ++i)
            if (!step())
                break;
    }

    double bestArea;
    point bestCorners[4];

private:
    point edge(int caliper) const
    {
        const int n = int(m_hull.size());
        const point& a = m_hull[m_caliper[caliper]];
        const point& b = m_hull[(m_caliper[caliper] + 1) % n];
        return {b.x - a.x, b.y - a.y};
    }

    // An edge seen from caliper 0's frame.
    static point toFrame0(int caliper, point e)
    {
        // Undoes the caliper's own quarter turns, so that running along its side becomes +y. The
        // top side's (1, 0) becomes (0, 1), like an upward edge on the left side.
        switch (caliper) {
        case 0: return {e.x, e.y};
        case 1: return {-e.y, e.x};
        case 2: return {-e.x, -e.y};
        default: return {e.y, -e.x};
        }
    }

    // Two lines, each through a point with a direction. Only lines that are parallel
    // relative to their lengths are refused: an absolute bound would skip every short edge
    // of a finely drawn outline.
    static bool intersect(point p, point dp, point q, point dq, point& out)
    {
        const double den = dp.y * dq.x - dp.x * dq.y;
        const double scale = std::hypot(dp.x, dp.y) * std::hypot(dq.x, dq.y);
        // Written as a negated > so that a NaN or a zero-length direction is refused too.
        if (!(std::fabs(den) > 1e-12 * scale))
            return false;
        const double r = (dq.y * (q.x - p.x) + dq.x * (p.y - q.y)) / (dp.x * dq.y - dp.y * dq.x);
        out = {p.x + dp.x * r, p.y + dp.y * r};
        return true;
    }

    bool step()
    {
        const int n = int(m_hull.size());
        // The caliper moves on only now, because the previous step still needed the start of its
        // flush edge as support point.
        if (m_flush >= 0)
            m_caliper[m_flush] = (m_caliper[m_flush] + 1) % n;
        double d = 1, e = 0;
        int choice = -1;
        for (int i = 0; i < 4; ++i) {
            const point ab = toFrame0(i, edge(i));
            // Smaller turns from +y win. The start value (1, 0) stands for a full quarter turn;
            // after (1, 2), an edge (1, 3) passes since 1*3 >= 2*1, and ties go to the later
            // caliper.
            if (ab.x >= 0 && ab.y >= 0 && d * ab.y >= e * ab.x) {
                choice = i;
                d = ab.x;
                e = ab.y;
            }
        }
        // Only rounding on a nearly flat hull leaves no caliper to turn.
        if (choice < 0)
            return false;
        m_flush = choice;
        const point dir = toFrame0(choice, edge(choice));
        const double u = dir.x, v = dir.y;
        // The inverse of toFrame0 for each caliper: one chosen direction gives all four sides,
        // each perpendicular to the next.
        const point lineDir[4] = {{u, v}, {v, -u}, {-u, -v}, {-v, u}};
        for (int k = 0; k < 4; ++k) {
            const int next = (k + 1) % 4;
            point c;
            if (intersect(m_hull[m_caliper[k]], lineDir[k], m_hull[m_caliper[next]], lineDir[next], c))
                m_corners[k] = c;
        }
        const double side1 = std::hypot(m_corners[1].x - m_corners[2].x, m_corners[1].y - m_corners[2].y);
        const double side0 = std::hypot(m_corners[0].x - m_corners[1].x, m_corners[0].y - m_corners[1].y);
        m_area = side1 * side0;
        if (m_area < bestArea) {
            bestArea = m_area;
            std::copy(m_corners, m_corners + 4, bestCorners);
        }
        ++m_steps;
        return true;
    }

    std::vector<point> m_hull;
    int m_caliper[4];
    int m_flush = -1;
    double m_area;
    point m_corners[4];
    int m_steps = 0;
};

bool finite(const point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

void CConvexHull::Add(double x, double y)
{
    m_points.push_back({x, y});
}

void CConvexHull::AddArc(double x1, double y1, double x2, double y2, double theta)
{
    m_points.push_back({x1, y1});
    m_points.push_back({x2, y2});
    // The ends are already points, so a straight edge needs no arc entry.
    if (theta != 0)
        m_arcs.push_back({x1, y1, x2, y2, theta});
}

void CConvexHull::Clear()
{
    std::vector<point>().swap(m_points);
    std::vector<arc>().swap(m_arcs);
}

void CConvexHull::Trace(const std::vector<point>& /*points*/) const
{
}

bool CConvexHull::cmp(const point& a, const point& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Twice the signed area of the triangle: positive when p2 lies left of the line from p0 to p1, 0
// on it. (0,0), (1,0), (0,1) gives 1.
double CConvexHull::isLeft(const point& p0, const point& p1, const point& p2)
{
    return (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
}

// Andrew's monotone chain over points sorted by x, then y; `out` is a stack of room
// 2·count + 2 and ends with the first point again.
int CConvexHull::chainHull_2D(const point* P, int n, point* H)
{
    int top = -1;
    const int minmin = 0;
    int i;
    const double xmin = P[0].x;
    for (i = 1; i < n; ++i)
        if (P[i].x != xmin)
            break;
    // minmin to minmax are the points sharing the least x, from lowest to highest y. If they are
    // all the points, the result is a segment or a single point and the work ends here.
    const int minmax = i - 1;
    if (minmax == n - 1) {
        H[++top] = P[minmin];
        if (P[minmax].y != P[minmin].y)
            H[++top] = P[minmax];
        H[++top] = P[minmin];
        return top + 1;
    }

    const int maxmax = n - 1;
    const double xmax = P[n - 1].x;
    for (i = n - 2; i >= 0; --i)
        if (P[i].x != xmax)
            break;
    const int maxmin = i + 1;

    H[++top] = P[minmin];
    for (i = minmax + 1; i <= maxmin; ++i) {
        // Points on or above the line between the lower ends cannot belong to the lower chain; the
        // last one is kept as its end.
        if (isLeft(P[minmin], P[maxmin], P[i]) >= 0 && i < maxmin)
            continue;
        while (top > 0 && isLeft(H[top - 1], H[top], P[i]) <= 0)
            --top;
        H[++top] = P[i];
    }

    if (maxmax != maxmin)
        H[++top] = P[maxmax];
    const int bot = top;
    for (i = maxmin - 1; i >= minmax; --i) {
        if (isLeft(P[maxmax], P[minmax], P[i]) >= 0 && i > minmax)
            continue;
        // Stopping at bot keeps the upper chain from popping the finished lower one.
        while (top > bot && isLeft(H[top - 1], H[top], P[i]) <= 0)
            --top;
        H[++top] = P[i];
    }
    // With a single leftmost point the loop above has already pushed it as the closing point.
    if (minmax != minmin)
        H[++top] = P[minmin];
    return top + 1;
}

void CConvexHull::DochainHull_2D(std::vector<point>& hull) const
{
    // Each chain pushes every point at most once, plus its ends. On nearly collinear points
    // rounding can let both chains take the same point, so count + 1 would not hold them.
    hull.assign(2 * m_points.size() + 2, point{});
    const int count = chainHull_2D(m_points.data(), int(m_points.size()), hull.data());
    hull.resize(count);
    // Drops the closing copy of the first point, which the calipers' wrap-around index replaces.
    if (hull.size() >= 2)
        hull.pop_back();
}

bool CConvexHull::Calc(point* const corners, double& area)
{
    // Done before the sort, because a NaN breaks the strict ordering std::sort requires.
    if (!std::all_of(m_points.begin(), m_points.end(), finite))
        return false;
    for (const arc& a : m_arcs)
        if (!std::isfinite(a.theta) || !(std::fabs(a.theta) < 6.283185307179586))
            return false;

    // A single arc can span an area, so the point count matters only without arcs.
    if (m_arcs.empty() && m_points.size() < 3)
        return false;
    std::vector<point> hull;
    if (!m_points.empty()) {
        std::sort(m_points.begin(), m_points.end(), cmp);
        DochainHull_2D(hull);
    }

    if (!m_arcs.empty()) {
        // Points inside the hull of the points cannot touch the rectangle; the arcs can.
        CArcHullRect exact;
        for (const point& p : hull)
            exact.AddPoint(p.x, p.y);
        for (const arc& a : m_arcs)
            exact.AddArc(a.x1, a.y1, a.x2, a.y2, a.theta);
        return exact.Calc(corners, area);
    }

    if (hull.size() < 3)
        return false;
    // The chain runs counter-clockwise, the calipers clockwise.
    std::reverse(hull.begin(), hull.end());
    CMinAreaRect rect(std::move(hull));
    rect.run();
    area = rect.bestArea;
    corners[0] = rect.bestCorners[3];
    corners[1] = rect.bestCorners[2];
    corners[2] = rect.bestCorners[1];
    corners[3] = rect.bestCorners[0];
    return true;
}

} // namespace geometry
