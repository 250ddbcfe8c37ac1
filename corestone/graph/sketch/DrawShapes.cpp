/*
 * Computes, paints and hit-tests arcs and lines in pixels with y downwards, so growing angles turn
 * clockwise on screen. The arc constructor derives the circle, angles and middle point once, and
 * painting and hit testing then read those fields. An arc that cannot form a usable circle sets
 * m_chord, and both paths then treat it as a straight segment.
 */
#include "corestone/graph/sketch/DrawShapes.h"

#include "platform/gdi/BandHit.h"
#include "platform/gdi/GdiPaint.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace UI {

namespace {

constexpr double kPi = std::numbers::pi;

int roundHalfUp(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

// Qt angles are in sixteenths of a degree, counter-clockwise on screen.
int toQtAngle(double screenRadians)
{
    return static_cast<int>(std::lround(-screenRadians * 180.0 / kPi * 16.0));
}

} // namespace

double screenDirection(QPoint a, QPoint b)
{
    // A vertical direction would divide by zero below. Coinciding points also end here and give
    // 3π/2.
    if (a.x() == b.x())
        return b.y() > a.y() ? kPi / 2 : 3 * kPi / 2;
    // atan covers only the right half plane, so directions to the left get π added: (0, 0) to
    // (-10, 10) gives -π/4 + π = 3π/4, which is left and down.
    double d = std::atan(double(b.y() - a.y()) / double(b.x() - a.x()));
    if (b.x() < a.x())
        d += kPi;
    while (d < 0)
        d += 2 * kPi;
    while (d > 2 * kPi)
        d -= 2 * kPi;
    return d;
}

vlDrawArc::vlDrawArc(unsigned long id, QPoint start, QPoint end, double angle)
    : vlDrawObj(id)
    , m_sweep(angle)
    , m_end(end)
    , m_start(start)
{
    const double sweep = std::abs(angle);
    const double dx = end.x() - start.x(), dy = end.y() - start.y();
    // Half the chord divided by the sine of half the sweep. A zero sweep divides by zero and a
    // whole turn by nearly zero, and the next line catches both as chords.
    const double radius = std::sqrt(dx * dx + dy * dy) / std::sin(sweep / 2) / 2;
    m_chord = start == end || !std::isfinite(radius) || radius <= 0 || radius > kMaxRadius;
    if (m_chord) {
        m_rect = QRect(start, end);
        m_middle = QPoint(roundHalfUp((start.x() + end.x()) / 2.0), roundHalfUp((start.y() + end.y()) / 2.0));
        m_centre = m_middle;
        return;
    }
    m_radius = radius;
    const bool clockwise = m_sweep.IsClockwise();
    const double h = screenDirection(start, end);
    const double s = clockwise ? -1.0 : 1.0;
    // Direction from the start point to the centre. From (0, 0) to (100, 0) with angle -π/2, h is
    // 0, the radius about 70.7 and a is π/4, which puts the centre at (50, 50), below the chord.
    const double a = sweep < kPi ? h - s * (kPi - sweep) / 2 : h + s * (sweep - kPi) / 2;
    const double cx = std::trunc(start.x() + radius * std::cos(a) + 0.5);
    const double cy = std::trunc(start.y() + radius * std::sin(a) + 0.5);
    m_centre = QPoint(int(cx), int(cy));
    m_rect = QRect(QPoint(int(std::floor(cx + 0.5 - radius)), int(std::floor(cy + 0.5 - radius))),
        QPoint(int(std::floor(cx + radius + 0.5)), int(std::floor(cy + radius + 0.5))));
    m_startAngle = screenDirection(m_centre, start);
    // The end angle is deliberately not wrapped into one turn, so it may exceed 2π or be negative;
    // the average below and HitTest need this unbroken range.
    m_endAngle = clockwise ? m_startAngle + sweep : m_startAngle - sweep;
    const double m = (m_startAngle + m_endAngle) / 2;
    m_middle = QPoint(int(std::floor(cx + radius * std::cos(m) + 0.5)), int(std::floor(cy + radius * std::sin(m) + 0.5)));
}

void vlDrawArc::Draw(QPainter* painter)
{
    if (m_chord) {
        painter->drawLine(m_start, m_end);
        return;
    }
    const QRect r = normalizedGdiRect(m_rect);
    const double sweep = std::abs(m_sweep.GetRadAngle());
    // The sweep runs from the start angle towards the end angle in screen terms.
    const int span = toQtAngle(m_sweep.IsClockwise() ? sweep : -sweep);
    // Width and height are plain edge differences, because QRect's own width() would add one
    // pixel.
    painter->drawArc(QRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top()), toQtAngle(m_startAngle), span);
}

QPoint vlDrawArc::GetHandle(int i) const
{
    switch (i) {
    case 2: return m_middle;
    case 3: return m_end;
    default: return m_start;
    }
}

bool vlDrawArc::HitTest(const QRect& r) const
{
    if (m_chord)
        return vlDrawLine::SegmentHit(m_start, m_end, r);
    // Only the centre of the mouse rectangle counts: it must lie within 7 pixels of the circle and
    // inside the sweep.
    const QPoint m((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    const double dx = m.x() - m_centre.x(), dy = m.y() - m_centre.y();
    if (std::abs(std::sqrt(dx * dx + dy * dy) - m_radius) > 7)
        return false;
    double alpha = screenDirection(m_centre, m);
    if (m_sweep.IsClockwise()) {
        // Lifts the angle by whole turns to reach the start. For an arc from 7π/4 to 9π/4, a point
        // at π/8 becomes 17π/8 and is inside.
        while (alpha < m_startAngle)
            alpha += 2 * kPi;
        return alpha <= m_endAngle;
    }
    while (alpha > m_startAngle)
        alpha -= 2 * kPi;
    return alpha >= m_endAngle;
}

vlDrawLine::vlDrawLine(unsigned long id, QPoint from, QPoint to)
    : vlDrawObj(id, QRect(from, to))
    , m_from(from)
    , m_to(to)
{
}

void vlDrawLine::Draw(QPainter* painter)
{
    painter->drawLine(m_from, m_to);
}

bool vlDrawLine::HitTest(const QRect& r) const
{
    return SegmentHit(m_from, m_to, r);
}

bool vlDrawLine::SegmentHit(QPoint from, QPoint to, const QRect& r)
{
    const QRect hit = normalizedGdiRect(r);
    // A segment of no length has no direction to build a band along, so it is tested as a point.
    if (from == to)
        return hit.left() <= from.x() && from.x() <= hit.right() && hit.top() <= from.y() && from.y() <= hit.bottom();
    return gdi::segmentBandHit(from, to, hit);
}

} // namespace UI
