#include "plotpad/model/ShowGeom.h"

#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace showgeom {

namespace {

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The pixels of a GDI rectangle as a Qt rectangle (empty when it has none).
QRect pixelsOf(const QRect& r)
{
    return QRect(r.left(), r.top(), std::max(0, r.right() - r.left()), std::max(0, r.bottom() - r.top()));
}

} // namespace

QPoint pixelOf(double x, double y)
{
    // Far outside any window the coordinate is clamped rather than left undefined.
    auto trunc = [](double v) {
        if (!(v > -1e9))
            return -1000000000;
        if (v > 1e9)
            return 1000000000;
        return static_cast<int>(v);
    };
    return QPoint(trunc(x), trunc(y));
}

QRect hitRectOf(QPoint p) { return QRect(QPoint(p.x() - 4, p.y() - 4), QPoint(p.x() + 4, p.y() + 4)); }

QRect normalized(const QRect& r)
{
    return QRect(QPoint(std::min(r.left(), r.right()), std::min(r.top(), r.bottom())),
        QPoint(std::max(r.left(), r.right()), std::max(r.top(), r.bottom())));
}

QPoint centreOf(const QRect& r) { return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2); }

bool segmentBandHit(QPoint a, QPoint b, const QRect& r)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return false;
    const double nx = dy / length * 2, ny = -dx / length * 2;
    QPolygon band;
    band << QPoint(roundHalfUp(a.x() + nx), roundHalfUp(a.y() + ny)) << QPoint(roundHalfUp(b.x() + nx), roundHalfUp(b.y() + ny))
         << QPoint(roundHalfUp(b.x() - nx), roundHalfUp(b.y() - ny)) << QPoint(roundHalfUp(a.x() - nx), roundHalfUp(a.y() - ny));
    const QRect pixels = pixelsOf(normalized(r));
    if (pixels.isEmpty())
        return false;
    return QRegion(band, Qt::OddEvenFill).intersects(pixels);
}

std::pair<QPoint, QPoint> perpendicularOffset(QPoint a, QPoint b, double d)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return {a, b};
    const double ox = dy / length * d, oy = -dx / length * d;
    return {QPoint(static_cast<int>(a.x() + ox), static_cast<int>(a.y() + oy)),
        QPoint(static_cast<int>(b.x() + ox), static_cast<int>(b.y() + oy))};
}

QPoint axisSnap(QPoint p, QPoint q)
{
    if (std::abs(p.x() - q.x()) < 3)
        p.setX(q.x());
    else if (std::abs(p.y() - q.y()) < 3)
        p.setY(q.y());
    return p;
}

bool ellipseRegionHit(const QRect& box, const QRect& r)
{
    const QRect shape = pixelsOf(normalized(box));
    const QRect pixels = pixelsOf(normalized(r));
    if (shape.isEmpty() || pixels.isEmpty())
        return false;
    return QRegion(shape, QRegion::Ellipse).intersects(pixels);
}

bool rectsIntersect(const QRect& a, const QRect& b)
{
    return pixelsOf(a).intersects(pixelsOf(b));
}

bool withinReach(QPoint h, QPoint p)
{
    return h.x() - 4 <= p.x() && p.x() < h.x() + 4 && h.y() - 4 <= p.y() && p.y() < h.y() + 4;
}

} // namespace showgeom
