#include "plotpad/model/ShowGeom.h"

#include <algorithm>
#include <cmath>

namespace showgeom {

namespace {

// The pixels of a GDI rectangle as a Qt rectangle (empty when it has none).
QRect pixelsOf(const QRect& r)
{
    return QRect(r.left(), r.top(), std::max(0, r.right() - r.left()), std::max(0, r.bottom() - r.top()));
}

} // namespace

QPoint pixelOf(double x, double y)
{
    // Far outside any window a coordinate is clamped, so sums of pixels cannot overflow.
    auto trunc = [](double v) {
        if (!(v > -1e8))
            return -100000000;
        if (v > 1e8)
            return 100000000;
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

std::pair<QPoint, QPoint> perpendicularOffset(QPoint a, QPoint b, double d)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return {a, b};
    // A tick read from a file may be any int: the shifted points are clamped like any
    // other far-away pixel.
    const double ox = dy / length * d, oy = -dx / length * d;
    return {pixelOf(a.x() + ox, a.y() + oy), pixelOf(b.x() + ox, b.y() + oy)};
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
    const QRect b = normalized(box);
    const QRect pixels = pixelsOf(normalized(r));
    if (b.right() <= b.left() || b.bottom() <= b.top() || pixels.isEmpty())
        return false;
    // A pixel belongs to the ellipse when its centre does; row by row, the rows of the
    // rectangle nearest the ellipse's middle reach widest.
    const double cx = (double(b.left()) + b.right()) / 2, cy = (double(b.top()) + b.bottom()) / 2;
    const double ax = (double(b.right()) - b.left()) / 2, ay = (double(b.bottom()) - b.top()) / 2;
    const double rowTop = pixels.top() + 0.5, rowBottom = pixels.top() + pixels.height() - 0.5;
    const double nearestRow = std::clamp(std::floor(cy) + 0.5, rowTop, rowBottom);
    const double dy = (nearestRow - cy) / ay;
    if (dy * dy > 1)
        return false;
    const double halfWidth = ax * std::sqrt(1 - dy * dy);
    const double colLeft = pixels.left() + 0.5, colRight = pixels.left() + pixels.width() - 0.5;
    const double nearestCol = std::clamp(cx, colLeft, colRight);
    // The pixel centre nearest the middle column within the rectangle.
    const double column = std::clamp(std::floor(nearestCol) + 0.5, colLeft, colRight);
    return std::abs(column - cx) <= halfWidth;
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
