#pragma once

#include "platform/gdi/BandHit.h"

#include <QPoint>
#include <QRect>
#include <utility>

// Geometry shared by the drawing objects. Rectangles are GDI rectangles held in QRect
// fields: left(), top(), right(), bottom() carry the RECT numbers (see GdiPaint.h).
namespace showgeom {

// The pixel of a point held in doubles: each coordinate truncated toward zero.
QPoint pixelOf(double x, double y);
// The rectangle a pointer position hits: the position +- 4 pixels.
QRect hitRectOf(QPoint p);
QRect normalized(const QRect& r);
// The centre of a rectangle by integer halving.
QPoint centreOf(const QRect& r);
// Whether the 2-pixel band around the segment a-b meets the rectangle; a segment of zero
// length is never hit.
using UI::gdi::segmentBandHit;
// Both end points shifted by d along the segment's unit normal (b.y - a.y, -(b.x - a.x)).
std::pair<QPoint, QPoint> perpendicularOffset(QPoint a, QPoint b, double d);
// Aligns one axis of p with q when they differ by less than 3 pixels (x first).
QPoint axisSnap(QPoint p, QPoint q);
// Whether some pixel of the rectangle lies in the ellipse inscribed in `box`.
bool ellipseRegionHit(const QRect& box, const QRect& r);
// Whether two GDI rectangles share a pixel.
bool rectsIntersect(const QRect& a, const QRect& b);
// Handle reach: h.x - 4 <= p.x < h.x + 4 and the same for y.
bool withinReach(QPoint handle, QPoint p);

} // namespace showgeom
