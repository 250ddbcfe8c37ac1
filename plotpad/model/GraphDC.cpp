/*
 * Reproduces GDI drawing on a QPainter, without antialiasing. Pen, text colour and background mode
 * are kept as state, and their setters return the previous value so that a caller can put it back.
 * Thin lines of ordinary length are walked pixel by pixel through gdi::line, while wide pens, very
 * long lines, ellipses and arcs use Qt's own drawing with the matching QPen. Boxes are read the
 * GDI way, with right and bottom as exclusive edges.
 */
#include "plotpad/model/GraphDC.h"

#include "platform/gdi/GdiPaint.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace UI;

namespace {

// GDI's cosmetic dash: 18 pixels drawn, 6 left out.
constexpr int kDashOn = 18;
constexpr int kDashPeriod = 24;
// The limit is 32768 pixels along either axis. Line takes the differences in 64 bits, so end
// points near opposite limits of int do not overflow.
constexpr qint64 kLongestWalk = 1 << 15;

// Angle of a point seen from the centre, in Qt's sixteenths of a degree (counterclockwise
// on screen).
double screenAngle16(QPointF centre, QPoint p)
{
    // The y difference is negated because screen y grows downwards: a point straight above the
    // centre gives 90 degrees, or 1440 sixteenths.
    const double degrees = std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180.0 / std::numbers::pi;
    return degrees * 16.0;
}

} // namespace

// The painter's hints, brush, font and pen are changed here and not put back.
CGraphDC::CGraphDC(QPainter& painter)
    : m_painter(painter)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_painter.setBrush(Qt::NoBrush);
    QFont font = m_painter.font();
    font.setStyleStrategy(QFont::NoAntialias);
    m_painter.setFont(font);
    applyQtPen();
}

// m_pen and the QPen must change together: Line reads m_pen directly, while the shapes drawn by Qt
// use the painter's pen.
GdiPen CGraphDC::SelectPen(const GdiPen& pen)
{
    const GdiPen previous = m_pen;
    m_pen = pen;
    applyQtPen();
    return previous;
}

UI::COLORREF CGraphDC::SetTextColor(UI::COLORREF colour)
{
    const UI::COLORREF previous = m_textColour;
    m_textColour = colour;
    return previous;
}

bool CGraphDC::SetBkTransparent(bool transparent)
{
    const bool previous = m_transparent;
    m_transparent = transparent;
    return previous;
}

void CGraphDC::applyQtPen()
{
    QPen pen(toQColor(m_pen.colour));
    if (m_pen.width > 1) {
        pen.setWidth(std::min(m_pen.width, 32767)); // the widest pen Qt takes
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        pen.setWidth(0);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        // Only pens of width 1 or less are dashed; a wider one is drawn solid whatever its style.
        // This pattern serves ellipses, arcs and very long lines, as Line passes the dash lengths
        // to gdi::line itself.
        if (m_pen.style == PS_DASH)
            pen.setDashPattern({double(kDashOn), double(kDashPeriod - kDashOn)});
    }
    m_painter.setPen(pen);
}

void CGraphDC::Line(QPoint from, QPoint to)
{
    // The pixel walk below visits every pixel of the line; lines far longer than any window
    // (odd files) go to Qt, which clips them first.
    const bool huge = std::abs(qint64(to.x()) - from.x()) > kLongestWalk || std::abs(qint64(to.y()) - from.y()) > kLongestWalk;
    if (m_pen.width > 1 || huge) {
        m_painter.drawLine(from, to);
        return;
    }
    if (m_pen.style == PS_DASH)
        gdi::line(m_painter, from, to, m_pen.colour, kDashOn, kDashPeriod);
    else
        gdi::line(m_painter, from, to, m_pen.colour);
}

void CGraphDC::Polyline(const std::vector<QPoint>& points)
{
    // Starting at 1 makes an empty or one-point list draw nothing. Each segment is its own Line
    // call, so no dash position is carried round a corner.
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i]);
}

void CGraphDC::Ellipse(const QRect& box)
{
    const QRect r = box.normalized();
    // A span below 2 would leave no width or height once the extra pixel is taken off below.
    if (r.right() - r.left() < 2 || r.bottom() - r.top() < 2)
        return;
    // GDI's box leaves out its right and bottom edge; a one-pixel outline lies inside it.
    m_painter.drawEllipse(QRect(r.left(), r.top(), r.right() - r.left() - 1, r.bottom() - r.top() - 1));
}

void CGraphDC::Arc(const QRect& box, QPoint start, QPoint end)
{
    const QRect r = box.normalized();
    if (r.right() - r.left() < 2 || r.bottom() - r.top() < 2)
        return;
    // The same reduction as in Ellipse, so an arc lies on the outline that Ellipse draws for the
    // same box.
    const QRect shape(r.left(), r.top(), r.right() - r.left() - 1, r.bottom() - r.top() - 1);
    const QPointF centre((r.left() + r.right()) / 2.0, (r.top() + r.bottom()) / 2.0);
    const double a0 = screenAngle16(centre, start);
    double span = screenAngle16(centre, end) - a0;
    // Qt draws a positive span counterclockwise, so the span is raised by full turns until it is
    // positive. With the start above the centre and the end to its right, 0 - 1440 = -1440 becomes
    // 4320, three quarters of a turn.
    while (span <= 0)
        span += 360.0 * 16.0; // equal radials draw the whole ellipse, as GDI does
    m_painter.drawArc(shape, static_cast<int>(std::lround(a0)), static_cast<int>(std::lround(span)));
}

// Measures a single run in the painter's current font; an empty text has width 0 but still the
// full line height.
QSize CGraphDC::GetTextExtent(const QString& text) const
{
    const QFontMetrics fm(m_painter.font());
    return QSize(fm.horizontalAdvance(text), fm.height());
}

void CGraphDC::DrawText(const QRect& rect, const QString& text, unsigned format)
{
    // The opaque mode whitens the whole rectangle, not just the area behind the glyphs, and has to
    // do so before the text is drawn.
    if (!m_transparent)
        gdi::fillRect(m_painter, rect, RGB(255, 255, 255));
    // Text takes its colour from the painter's pen, so the selected line pen is saved and restored
    // around it.
    m_painter.save();
    m_painter.setPen(toQColor(m_textColour));
    gdi::drawText(m_painter, rect, text, format);
    m_painter.restore();
}

void CGraphDC::PatBltWhite(int x, int y, int width, int height)
{
    m_painter.fillRect(QRect(x, y, width, height), Qt::white);
}

void CGraphDC::FillSolidRect(const QRect& rect, UI::COLORREF colour)
{
    gdi::fillRect(m_painter, rect, colour);
}

void CGraphDC::DrawImage(QPoint at, const QImage& image)
{
    m_painter.drawImage(at, image);
}
