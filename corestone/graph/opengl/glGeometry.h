#pragma once

// The geometry of the OpenGL views, kept apart from any GL call so that it can be checked
// without a rendering context. World units, y upwards, angles counter-clockwise in radians.

#include "corestone/CorestoneExport.h"
#include "corestone/graph/opengl/glExtent.h"

#include <QPoint>
#include <QPointF>
#include <Qt>
#include <optional>
#include <vector>

namespace UI::OpenGL {

// Direction of a → b in [0, 2π); nearly vertical directions snap to π/2 or 3π/2.
CORESTONE_EXPORT double glDirection(double ax, double ay, double bx, double by);

struct glCircle {
    double cx = 0;
    double cy = 0;
    double radius = 0;
};

// The circle through three points; none when they (nearly) lie on one line.
CORESTONE_EXPORT std::optional<glCircle> glCircleThrough(QPointF p1, QPointF pm, QPointF p2);

// The middle point of the arc from p1 to p2 with the given radius: a positive radius runs
// counter-clockwise, a negative one clockwise; the big arc is the longer of the two. None when
// the radius cannot reach across the chord (or the chord is a point): the shape is the chord.
CORESTONE_EXPORT std::optional<QPointF> glArcMiddleByRadius(QPointF p1, QPointF p2, double radius, bool bigArc);

// The angles an arc through three points is drawn over: from `start` up to `end` (end > start).
struct glArcSpan {
    glCircle circle;
    double start = 0;
    double end = 0;
};
CORESTONE_EXPORT std::optional<glArcSpan> glArcSpanThrough(QPointF p1, QPointF pm, QPointF p2);

// The vertices of the line strip that draws the arc: one every 6 degrees, the last at its end.
CORESTONE_EXPORT std::vector<QPointF> glArcVertices(const glArcSpan& span);

// The box of an arc through three points, widened by the axis points the arc passes; zero when
// the points give no circle.
CORESTONE_EXPORT glExtent glArcExtent(QPointF p1, QPointF pm, QPointF p2);

// The orthographic box the 2-D view shows an extent in, for a viewport of width × height pixels.
struct glViewBox {
    bool fitted = false; // false: the projection stays the identity
    double scale = 0;    // world units per pixel before the margin
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
};
CORESTONE_EXPORT glViewBox glFit2DView(const glExtent& extent, int width, int height);

// The view of the zoom-and-rotate control and the mouse rules that change it.
struct glViewParams {
    float panX = 0;
    float panY = 0;
    float distance = 10.0f;
    float rotX = 0; // degrees
    float rotY = 0;
};

// Applies one mouse move: a left drag turns, a right drag moves nearer or farther, a middle drag
// pans. The first point seen only becomes the last point, so nothing jumps.
CORESTONE_EXPORT void glApplyMouseMove(glViewParams& view, std::optional<QPointF>& lastPoint,
                                       Qt::MouseButtons buttons, QPoint point);

} // namespace UI::OpenGL
