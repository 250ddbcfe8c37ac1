/*
 * Implements the line, rectangle, circle, ellipse and dimension line: how each is archived, drawn,
 * dragged by its handles and hit-tested. Handles are numbered from 1, and GetHandle and
 * MoveHandleTo of a class must agree on the numbering. Handle positions are computed from the
 * stored points or half axes, so a drag only has to write those. Drawing goes through CGraphDC,
 * which holds the pen; the figures do not select one here.
 */
#include "plotpad/model/FigureObjs.h"

#include "plotpad/model/GraphDC.h"
#include "plotpad/model/ShowGeom.h"

#include "platform/archive/CArchive.h"

#include <cmath>

using platform::CArchive;
using platform::VERSIONABLE_SCHEMA;
using namespace showgeom;

PLATFORM_IMPLEMENT_SERIAL(CLineObj, CShowObj, VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CRectObj, CShowObj, VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CCircleObj, CShowObj, VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CEllipseObj, CShowObj, VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CDimLineObj, CShowObj, VERSIONABLE_SCHEMA | 1)

void CTwoPointObj::Serialize(CArchive& ar)
{
    // The same sequence serves saving and loading, so its order is the file layout; derived
    // classes append their own fields after it.
    CShowObj::Serialize(ar);
    m_p1.Serialize(ar);
    m_p2.Serialize(ar);
}

void CTwoPointObj::MoveBy(QPoint offset)
{
    m_p1.MoveBy(offset);
    m_p2.MoveBy(offset);
}

// ---- line

CLineObj::CLineObj(QPoint from, QPoint to)
    : CTwoPointObj(std::make_unique<CShowObjImpl>(), from, to)
{
}

void CLineObj::Draw(CGraphDC& dc) { dc.Line(m_p1.point(), m_p2.point()); }
bool CLineObj::EditProperties(IGraphUi& ui) { return impl().EditLineStyle(ui); }
QPoint CLineObj::GetHandle(int n) const { return n == 1 ? m_p1.point() : m_p2.point(); }

void CLineObj::MoveHandleTo(int n, QPoint point)
{
    // The opposite end is handed to axisSnap along with the pointer, so a dragged end is placed
    // relative to the one that stays.
    if (n == 1)
        m_p1.setPoint(axisSnap(point, m_p2.point()));
    else
        m_p2.setPoint(axisSnap(point, m_p1.point()));
}

bool CLineObj::HitTest(const QRect& rect) const { return segmentBandHit(m_p1.point(), m_p2.point(), rect); }

// ---- rectangle

CRectObj::CRectObj(QPoint corner, QPoint opposite)
    : CTwoPointObj(std::make_unique<CShowObjImpl>(), corner, opposite)
{
}

void CRectObj::Draw(CGraphDC& dc)
{
    // Handle 1 is repeated to close the outline, since Polyline joins only consecutive points.
    dc.Polyline({GetHandle(1), GetHandle(2), GetHandle(3), GetHandle(4), GetHandle(1)});
}

bool CRectObj::EditProperties(IGraphUi& ui) { return impl().EditLineStyle(ui); }

QPoint CRectObj::GetHandle(int n) const
{
    const QPoint a = m_p1.point(), b = m_p2.point();
    switch (n) {
    case 1: return a;
    case 2: return QPoint(b.x(), a.y());
    case 3: return b;
    case 4: return QPoint(a.x(), b.y());
    default: return QPoint(0, 0);
    }
}

// Corners 2 and 4 take one coordinate from each stored point, so dragging them writes to both. For
// (10,10)-(50,40), moving handle 2 to (60,5) gives (10,5)-(60,40), and corner 4 stays at (10,40).
// The points are not reordered when a corner crosses its opposite, so a handle keeps its number
// during the drag.
void CRectObj::MoveHandleTo(int n, QPoint point)
{
    switch (n) {
    case 1: m_p1.setPoint(point); break;
    case 2:
        m_p1.m_y = point.y();
        m_p2.m_x = point.x();
        break;
    case 3: m_p2.setPoint(point); break;
    case 4:
        m_p1.m_x = point.x();
        m_p2.m_y = point.y();
        break;
    default: break;
    }
}

bool CRectObj::HitTest(const QRect& rect) const
{
    // n % 4 + 1 pairs the corners 1-2, 2-3, 3-4 and 4-1. Only the edges are tried, not the area
    // inside them.
    for (int n = 1; n <= 4; ++n)
        if (segmentBandHit(GetHandle(n), GetHandle(n % 4 + 1), rect))
            return true;
    return false;
}

// ---- circle

CCircleObj::CCircleObj(QPoint centre, QPoint onCircle)
    : CTwoPointObj(std::make_unique<CShowObjImpl>(), centre, onCircle)
{
}

// Rounds the distance half up to whole pixels: an offset of (3,4) gives 5, and (2,2) gives 3. Draw
// and HitTest share this value, so both refer to the same circle.
int CCircleObj::radius() const
{
    const QPoint d = m_p2.point() - m_p1.point();
    return static_cast<int>(std::floor(std::hypot(double(d.x()), double(d.y())) + 0.5));
}

void CCircleObj::Draw(CGraphDC& dc)
{
    const QPoint c = m_p1.point();
    const int r = radius();
    dc.Ellipse(QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r, c.y() + r)));
}

bool CCircleObj::EditProperties(IGraphUi& ui) { return impl().EditLineStyle(ui); }
QPoint CCircleObj::GetHandle(int n) const { return n == 1 ? m_p2.point() : m_p1.point(); }

// Either handle changes the radius, because the other point stays put: with the centre at (0,0)
// and m_p2 at (10,0), dragging the centre to (4,0) leaves a radius of 6. Moving the whole circle
// goes through MoveBy, which shifts both points.
void CCircleObj::MoveHandleTo(int n, QPoint point)
{
    if (n == 1)
        m_p2.setPoint(point);
    else
        m_p1.setPoint(point);
}

bool CCircleObj::HitTest(const QRect& r) const
{
    const QPoint c = centreOf(r);
    const QPoint d = c - m_p1.point();
    const double distance = std::floor(std::hypot(double(d.x()), double(d.y())) + 0.5);
    const int R = radius();
    // The rectangle's height is the tolerance on both sides of the outline, with strict bounds.
    // For radius 50 and a rectangle from top 0 to bottom 6, distances 45 to 55 hit. The bottom has
    // to be greater than the top, or nothing hits.
    return R + r.top() - r.bottom() < distance && distance < r.bottom() + R - r.top();
}

// ---- ellipse

CEllipseObj::CEllipseObj(QPoint centre, double ax, double ay)
    : CShowObj(std::make_unique<CShowObjImpl>())
    , m_p1(centre.x(), centre.y())
    , m_ax(ax)
    , m_ay(ay)
{
}

// The half axes follow the centre as doubles; they are turned into pixels only when the box or a
// handle is asked for.
void CEllipseObj::Serialize(CArchive& ar)
{
    CShowObj::Serialize(ar);
    m_p1.Serialize(ar);
    if (ar.IsStoring())
        ar << m_ax << m_ay;
    else
        ar >> m_ax >> m_ay;
}

// Not normalised here: HitTest does it itself, and Draw relies on CGraphDC::Ellipse to do it.
QRect CEllipseObj::box() const
{
    const QPoint c = m_p1.point();
    const QPoint a = pixelOf(m_ax, m_ay);
    return QRect(QPoint(c.x() - a.x(), c.y() - a.y()), QPoint(c.x() + a.x(), c.y() + a.y()));
}

void CEllipseObj::Draw(CGraphDC& dc) { dc.Ellipse(box()); }
bool CEllipseObj::EditProperties(IGraphUi& ui) { return impl().EditLineStyle(ui); }

QPoint CEllipseObj::GetHandle(int n) const
{
    const QPoint c = m_p1.point();
    const QPoint a = pixelOf(m_ax, m_ay);
    // Handles 1 to 4 are the left, top, right and bottom ends of the axes; 5, like other numbers,
    // gives the centre.
    switch (n) {
    case 1: return QPoint(c.x() - a.x(), c.y());
    case 2: return QPoint(c.x(), c.y() - a.y());
    case 3: return QPoint(c.x() + a.x(), c.y());
    case 4: return QPoint(c.x(), c.y() + a.y());
    default: return c;
    }
}

void CEllipseObj::MoveBy(QPoint offset) { m_p1.MoveBy(offset); }

void CEllipseObj::MoveHandleTo(int n, QPoint point)
{
    const QPoint c = m_p1.point();
    switch (n) {
    case 1:
    // Opposite handles set the same half axis, so the ellipse grows evenly about its centre. The
    // absolute value lets a handle cross over: with the centre at x = 100, dropping it at 130 or
    // at 70 gives 30.
    case 3: m_ax = std::abs(point.x() - c.x()); break;
    case 2:
    case 4: m_ay = std::abs(point.y() - c.y()); break;
    case 5: m_p1.setPoint(point); break;
    default: break;
    }
}

bool CEllipseObj::HitTest(const QRect& rect) const
{
    const QRect r = normalized(rect);
    const QRect b = normalized(box());
    // Rectangles that do not meet are turned away before the region test, which then receives both
    // in normalised form.
    if (!rectsIntersect(r, b))
        return false;
    return ellipseRegionHit(b, r);
}

// ---- dimension line

CDimLineObj::CDimLineObj(QPoint from, QPoint to)
    : CTwoPointObj(nullptr, from, to)
{
}

void CDimLineObj::Serialize(CArchive& ar)
{
    // The two extra integers come after both points, the tick first; loading must read them in
    // that order.
    CTwoPointObj::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nTick << m_nReserved;
    else
        ar >> m_nTick >> m_nReserved;
}

void CDimLineObj::Draw(CGraphDC& dc)
{
    const QPoint a = m_p1.point(), b = m_p2.point();
    dc.Line(a, b);
    if (a == b)
        return; // no direction to put ticks across
    // Negated as a double: the smallest int has no int negation.
    const double tick = m_nTick;
    // Each tick joins the point offset by +m_nTick to the one offset by -m_nTick, so it crosses
    // the line instead of standing on one side.
    const auto plus = perpendicularOffset(a, b, tick);
    const auto minus = perpendicularOffset(a, b, -tick);
    dc.Line(plus.first, minus.first);
    dc.Line(plus.second, minus.second);
}

QPoint CDimLineObj::GetHandle(int n) const { return n == 2 ? m_p2.point() : m_p1.point(); }

// Numbers other than 1 and 2 are ignored, whereas CLineObj moves its second point for anything but
// 1.
void CDimLineObj::MoveHandleTo(int n, QPoint point)
{
    if (n == 1)
        m_p1.setPoint(axisSnap(point, m_p2.point()));
    else if (n == 2)
        m_p2.setPoint(axisSnap(point, m_p1.point()));
}

// Only the line between the points is tested; the ticks cannot be hit.
bool CDimLineObj::HitTest(const QRect& rect) const { return segmentBandHit(m_p1.point(), m_p2.point(), rect); }
