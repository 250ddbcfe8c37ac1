/*
 * Derives a circular arc from two end points and a signed sweep, and draws, drags and hit-tests it
 * from that cached shape. Only the points and the sweep are archived; the shape is recomputed
 * after loading and after each edit made through the methods here. Angles grow clockwise on screen
 * because y points down, so a positive sweep, which runs from start down to end, goes
 * counterclockwise. The middle handle is kept apart from the rest of the shape, so that a drag can
 * leave it exactly under the pointer.
 */
#include "plotpad/model/ArcObj.h"

#include "plotpad/model/GraphDC.h"
#include "plotpad/model/ShowGeom.h"

#include "platform/archive/CArchive.h"

#include <cmath>
#include <numbers>

using platform::CArchive;
using std::numbers::pi;

PLATFORM_IMPLEMENT_SERIAL(CArcObj, CShowObj, platform::VERSIONABLE_SCHEMA | 1)

namespace {

constexpr double kTwoPi = 2 * pi;
constexpr double kMinSweep = pi / 5;
// Beyond this the circle through the end points leaves any window by far.
constexpr double kMaxRadius = 1e7;

// Brings an angle into [0, 2pi] by whole turns; exactly 2pi stays as it is.
double intoTurn(double a)
{
    while (a < 0)
        a += kTwoPi;
    while (a > kTwoPi)
        a -= kTwoPi;
    return a;
}

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

} // namespace

// atan covers only the right half plane, so a q to the left of p gets pi added: from (0,0) to
// (-1,-1) it gives pi/4 + pi = 5pi/4. Equal x is handled first to avoid dividing by zero;
// identical points yield 3pi/2.
double CArcGeom::Direction(QPoint p, QPoint q)
{
    if (q.x() == p.x())
        return p.y() < q.y() ? pi / 2 : 3 * pi / 2;
    double t = std::atan(double(q.y() - p.y()) / double(q.x() - p.x()));
    if (q.x() < p.x())
        t += pi;
    return intoTurn(t);
}

// Uses chord = 2r sin(a/2) for the radius, then finds the centre by turning the chord's direction
// through the base angle (pi - a)/2. From (0,0) to (100,0) with sweep pi: r = 50, centre (50,0),
// start pi, end 0. Everything but middle is overwritten.
void CArcGeom::Recompute(QPoint from, QPoint to, double sweep)
{
    angle = sweep;
    p1 = from;
    p2 = to;
    const double a = std::abs(sweep);
    const double chord = std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
    const double r = chord / (2 * std::sin(a / 2));
    degenerate = !std::isfinite(r) || std::abs(r) > kMaxRadius || !std::isfinite(sweep);
    if (degenerate) {
        radius = 0;
        centre = QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        start = end = 0;
        left = std::min(from.x(), to.x());
        right = std::max(from.x(), to.x());
        top = std::min(from.y(), to.y());
        bottom = std::max(from.y(), to.y());
        return;
    }
    radius = r;
    double d = Direction(from, to);
    const double s = sweep > 0 ? 1 : -1;
    if (a < pi)
        d -= s * (pi - a) / 2;
    else
        d += s * (a - pi) / 2;
    const double cx = std::trunc(from.x() + r * std::cos(d) + 0.5);
    const double cy = std::trunc(from.y() + r * std::sin(d) + 0.5);
    centre = QPoint(int(cx), int(cy));
    left = roundHalfUp(cx - r);
    right = roundHalfUp(cx + r);
    top = roundHalfUp(cy - r);
    bottom = roundHalfUp(cy + r);
    start = Direction(centre, from);
    // Left outside [0, 2pi] on purpose of the comparison in HitTest: end lies below start for a
    // positive sweep and above it for a negative one.
    end = sweep > 0 ? start - a : start + a;
}

void CArcGeom::RecomputeMiddle()
{
    if (degenerate) {
        middle = centre;
        return;
    }
    // Half way between the unwrapped angles is always on the arc itself; with start pi and end 0
    // around (50,0) and radius 50 it gives (50,50).
    const double m = (start + end) / 2;
    middle = QPoint(roundHalfUp(centre.x() + radius * std::cos(m)), roundHalfUp(centre.y() + radius * std::sin(m)));
}

void CArcGeom::MoveBy(QPoint offset)
{
    middle += offset;
    centre += offset;
    p1 += offset;
    p2 += offset;
    left += offset.x();
    right += offset.x();
    top += offset.y();
    bottom += offset.y();
}

CArcObj::CArcObj()
    : m_angle(pi)
{
    rebuild();
}

CArcObj::CArcObj(QPoint from, QPoint to, double angle)
    : CTwoPointObj(std::make_unique<CShowObjImpl>(), from, to)
    , m_angle(angle)
{
    rebuild();
}

void CArcObj::rebuild()
{
    m_geom.Recompute(m_p1.point(), m_p2.point(), m_angle);
    m_geom.RecomputeMiddle();
}

void CArcObj::Serialize(CArchive& ar)
{
    CTwoPointObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_angle;
        return;
    }
    ar >> m_angle;
    // Must follow the reading of both points and the angle, as the shape depends on all three.
    rebuild();
}

void CArcObj::Draw(CGraphDC& dc)
{
    if (m_geom.degenerate) {
        dc.Line(m_geom.p1, m_geom.p2);
        return;
    }
    const QRect box(QPoint(m_geom.left, m_geom.top), QPoint(m_geom.right, m_geom.bottom));
    // CGraphDC::Arc runs counterclockwise from its first point to its second, so a negative sweep
    // passes the ends swapped.
    if (m_angle > 0)
        dc.Arc(box, m_geom.p1, m_geom.p2);
    else
        dc.Arc(box, m_geom.p2, m_geom.p1);
}

bool CArcObj::EditProperties(IGraphUi& ui) { return impl().EditLineStyle(ui); }

QPoint CArcObj::GetHandle(int n) const
{
    switch (n) {
    case 1: return m_p1.point();
    case 2: return m_geom.middle;
    case 3: return m_p2.point();
    default: return QPoint(0, 0);
    }
}

// The end points move first, because Recompute reads them. Shifting m_geom as well matters for
// middle, which Recompute leaves alone.
void CArcObj::MoveBy(QPoint offset)
{
    CTwoPointObj::MoveBy(offset);
    m_geom.MoveBy(offset);
    m_geom.Recompute(m_p1.point(), m_p2.point(), m_angle);
}

void CArcObj::MoveHandleTo(int n, QPoint point)
{
    if (n == 1 || n == 3) {
        (n == 1 ? m_p1 : m_p2).setPoint(point);
        rebuild();
        return;
    }
    if (n != 2)
        return;
    // Inscribed angle rule: the sweep follows from the angle under which the dragged point sees
    // the chord. With ends (0,0) and (100,0), the point (50,50) gives 2(pi - (3pi/4 - pi/4)) = pi,
    // and (50,-50) gives -pi. A point on the chord gives 0 and is pushed to -kMinSweep.
    double a = 2 * (pi - intoTurn(CArcGeom::Direction(m_p2.point(), point) - CArcGeom::Direction(m_p1.point(), point)));
    if (std::abs(a) < kMinSweep)
        a = a > 0 ? kMinSweep : -kMinSweep;
    // A full turn has no circle through two distinct points.
    if (std::abs(a) > kTwoPi - kMinSweep)
        a = a > 0 ? kTwoPi - kMinSweep : -(kTwoPi - kMinSweep);
    m_angle = a;
    m_geom.Recompute(m_p1.point(), m_p2.point(), m_angle);
    // Set after Recompute and without RecomputeMiddle, so the handle stays where it was dropped
    // even if the sweep was clamped.
    m_geom.middle = point;
}

bool CArcObj::HitTest(const QRect& r) const
{
    if (m_geom.degenerate)
        return showgeom::segmentBandHit(m_geom.p1, m_geom.p2, r);
    const QPoint c = showgeom::centreOf(r);
    const QPoint d = c - m_geom.centre;
    if (std::abs(std::hypot(double(d.x()), double(d.y())) - m_geom.radius) > 7)
        return false;
    double a = CArcGeom::Direction(m_geom.centre, c);
    // Shifts the direction by whole turns to the start's side before comparing with end. With
    // start pi and end 0, pi/2 is a hit, while 3pi/2 becomes -pi/2 and misses.
    if (m_angle > 0) {
        while (a > m_geom.start)
            a -= kTwoPi;
        return a >= m_geom.end;
    }
    while (a < m_geom.start)
        a += kTwoPi;
    return a <= m_geom.end;
}
