/*
 * Computes arcs, their boxes, the 2-D fit and the mouse-driven view as plain numbers. An arc given
 * by radius is first turned into a middle point, so both kinds of arc go on as three points:
 * glCircleThrough finds the circle, glArcSpanThrough the angles, and glArcVertices or glArcExtent
 * the points or the box. Degenerate input comes back as an empty optional, a zero extent or an
 * unfitted box, which callers must check.
 */
#include "corestone/graph/opengl/glGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace UI::OpenGL {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// The perpendicular bisector of a → b as the line A·x + B·y + C = 0.
struct Line {
    double a, b, c;
};

Line bisector(QPointF a, QPointF b)
{
    // The angle is that of the bisector itself, so (sin, -cos) is its unit normal. For (0,0) and
    // (2,0) it is π/2, giving x - 1 = 0.
    const double angle = glDirection(a.x(), a.y(), b.x(), b.y()) + kPi / 2;
    const double mx = (a.x() + b.x()) / 2;
    const double my = (a.y() + b.y()) / 2;
    return {std::sin(angle), -std::cos(angle), std::cos(angle) * my - std::sin(angle) * mx};
}

bool strictlyInside(double angle, const glArcSpan& span)
{
    // A span may end beyond 2π, so the angle is also tried one turn on: for 3π/2..5π/2, axis 0
    // matches as 2π.
    return (span.start < angle && angle < span.end) || (span.start < angle + kTwoPi && angle + kTwoPi < span.end);
}

} // namespace

double glDirection(double ax, double ay, double bx, double by)
{
    // Avoids dividing by a tiny x difference; two equal points give 3π/2.
    if (std::fabs(bx - ax) < 0.00001)
        return by > ay ? kPi / 2 : 3 * kPi / 2;
    // atan covers only the right half plane, so the left half is shifted by π and negative results
    // by 2π. A step of (-1,-1) gives π/4 + π = 5π/4.
    double t = std::atan((by - ay) / (bx - ax));
    if (bx > ax && t < 0)
        t += kTwoPi;
    else if (bx < ax)
        t += kPi;
    return t;
}

std::optional<glCircle> glCircleThrough(QPointF p1, QPointF pm, QPointF p2)
{
    const Line l1 = bisector(p1, pm);
    const Line l2 = bisector(pm, p2);
    // With unit normals this is the sine of the angle between the bisectors, so the limit below
    // does not depend on the size of the arc. The centre then follows by Cramer's rule.
    const double det = l1.a * l2.b - l2.a * l1.b;
    if (std::fabs(det) < 0.00001)
        return std::nullopt;
    glCircle circle;
    circle.cx = (l1.b * l2.c - l2.b * l1.c) / det;
    circle.cy = (l2.a * l1.c - l1.a * l2.c) / det;
    circle.radius = std::hypot(p1.x() - circle.cx, p1.y() - circle.cy);
    return circle;
}

std::optional<QPointF> glArcMiddleByRadius(QPointF p1, QPointF p2, double radius, bool bigArc)
{
    const double w = std::hypot(p2.x() - p1.x(), p2.y() - p1.y()) / 2;
    const double r = std::fabs(radius);
    if (r < w || w < 0.0001)
        return std::nullopt;
    // Squared distance from the centre to the chord. With w = 3 and r = 5 it is 16, so the arc
    // rises 5 - 4 = 1 above the chord, or 5 + 4 = 9 for the big arc.
    const double rest = r * r - w * w;
    double sagitta;
    if (std::fabs(rest) < 0.00001)
        sagitta = std::max(r, w);
    else
        sagitta = bigArc ? r + std::sqrt(rest) : r - std::sqrt(rest);
    const double d = std::hypot(sagitta, w);
    const double beta = std::atan(sagitta / w);
    const double chordDirection = glDirection(p1.x(), p1.y(), p2.x(), p2.y());
    // A counter-clockwise arc bulges to the right of its chord, hence the minus. From (0,0) to
    // (6,0) with radius 5 the small arc's middle is (3,-1).
    const double phi = radius > 0 ? chordDirection - beta : chordDirection + beta;
    return QPointF(p1.x() + d * std::cos(phi), p1.y() + d * std::sin(phi));
}

std::optional<glArcSpan> glArcSpanThrough(QPointF p1, QPointF pm, QPointF p2)
{
    const auto circle = glCircleThrough(p1, pm, p2);
    if (!circle)
        return std::nullopt;
    const double a1 = glDirection(circle->cx, circle->cy, p1.x(), p1.y());
    const double am = glDirection(circle->cx, circle->cy, pm.x(), pm.y());
    const double a2 = glDirection(circle->cx, circle->cy, p2.x(), p2.y());
    const double lo = std::min(a1, a2);
    const double hi = std::max(a1, a2);
    glArcSpan span{*circle, lo, hi};
    // The middle point decides which of the two arcs is meant. With ends at π/2 and 3π/2 and the
    // middle at 0, the span becomes 3π/2..5π/2. Which end was the start is not kept.
    if (!(lo < am && am < hi)) {
        span.start = hi;
        span.end = lo + kTwoPi;
    }
    return span;
}

std::vector<QPointF> glArcVertices(const glArcSpan& span)
{
    constexpr double step = kPi / 30;
    const auto at = [&span](double angle) {
        return QPointF(span.circle.cx + span.circle.radius * std::cos(angle),
                       span.circle.cy + span.circle.radius * std::sin(angle));
    };
    std::vector<QPointF> vertices;
    vertices.reserve(static_cast<size_t>((span.end - span.start) / step) + 2);
    // The strict comparison leaves the end to the line after the loop, which places it exactly
    // even when the span is no multiple of 6 degrees.
    for (int k = 0; span.start + k * step < span.end; ++k)
        vertices.push_back(at(span.start + k * step));
    vertices.push_back(at(span.end));
    return vertices;
}

glExtent glArcExtent(QPointF p1, QPointF pm, QPointF p2)
{
    const auto span = glArcSpanThrough(p1, pm, p2);
    if (!span)
        return {};
    glExtent extent(std::min(p1.x(), p2.x()), std::max(p1.x(), p2.x()), std::min(p1.y(), p2.y()),
                    std::max(p1.y(), p2.y()));
    // Between its ends an arc can reach an extreme x or y only where it crosses an axis direction
    // from the centre.
    for (const double axis : {0.0, kPi / 2, kPi, 3 * kPi / 2}) {
        if (!strictlyInside(axis, *span))
            continue;
        const double x = span->circle.cx + span->circle.radius * std::cos(axis);
        const double y = span->circle.cy + span->circle.radius * std::sin(axis);
        extent.Union(glExtent(x, x, y, y));
    }
    return extent;
}

glViewBox glFit2DView(const glExtent& extent, int width, int height)
{
    glViewBox box;
    if (!extent.IsValid() || width < 1 || height < 1)
        return box;
    box.fitted = true;
    // The larger ratio serves both directions, so all fits undistorted. An extent of 100 × 50 in
    // 200 × 200 pixels gives 0.5, and the factor 0.6 instead of 0.5 shows 120 units across, a
    // margin of 10 on each side.
    box.scale = std::max(std::max(extent.Width(), 0.1) / width, std::max(extent.Height(), 0.1) / height);
    const double halfWidth = box.scale * width * 0.6;
    const double halfHeight = box.scale * height * 0.6;
    const QPointF centre = extent.Center();
    box.left = centre.x() - halfWidth;
    box.right = centre.x() + halfWidth;
    box.bottom = centre.y() - halfHeight;
    box.top = centre.y() + halfHeight;
    return box;
}

void glApplyMouseMove(glViewParams& view, std::optional<QPointF>& lastPoint, Qt::MouseButtons buttons,
                      QPoint point)
{
    if (!lastPoint)
        lastPoint = QPointF(point);
    const int dx = static_cast<int>(point.x() - lastPoint->x());
    const int dy = static_cast<int>(point.y() - lastPoint->y());
    // Updated without a button too, so a later drag measures from the latest position.
    lastPoint = QPointF(point);
    const auto turn = [](float& angle, float by) {
        angle += by;
        // Past a full turn the angle restarts at 0, not at the remainder: 359.5 + 1 gives 0.
        if (angle < -360 || angle > 360)
            angle = 0;
    };
    if (buttons & Qt::LeftButton) {
        turn(view.rotX, dy * 0.5f);
        turn(view.rotY, dx * 0.5f);
    } else if (buttons & Qt::RightButton) {
        view.distance -= dy * 0.1f;
    } else if (buttons & Qt::MiddleButton) {
        view.panX += dx * 0.05f;
        // Widget y grows downwards and world y upwards, hence the minus.
        view.panY -= dy * 0.05f;
    }
}

} // namespace UI::OpenGL
