/*
 * Turns owner coordinates into line and arc shapes, reducing an arc given by radius to three
 * points so that glArcShape handles a single form.
 */
#include "corestone/graph/opengl/glShapeFactory.h"
#include "corestone/graph/opengl/glGeometry.h"

namespace UI::OpenGL {

// Built on the first call and shared by all callers; it holds no state.
glShapeFactory& glShapeFactory::Get()
{
    static glShapeFactory factory;
    return factory;
}

std::unique_ptr<glLineShape> glShapeFactory::CreateLine(float x1, float y1, float x2, float y2) const
{
    return std::make_unique<glLineShape>(x1, y1, x2, y2);
}

std::unique_ptr<glArcShape> glShapeFactory::CreateArcByRadius(float x1, float y1, float x2, float y2, float radius,
                                                              bool bigArc) const
{
    const auto middle = glArcMiddleByRadius(QPointF(x1, y1), QPointF(x2, y2), radius, bigArc);
    // Without a middle point the shape is marked as no arc, and the chord's midpoint merely fills
    // the unused fields.
    if (!middle)
        return std::make_unique<glArcShape>(x1, y1, (x1 + x2) / 2, (y1 + y2) / 2, x2, y2, false);
    return std::make_unique<glArcShape>(x1, y1, float(middle->x()), float(middle->y()), x2, y2, true);
}

std::unique_ptr<glArcShape> glShapeFactory::CreateArcThrough(float x1, float y1, float xm, float ym, float x2,
                                                             float y2) const
{
    // Points on one line are not checked here; the shape finds out when it is drawn or measured.
    return std::make_unique<glArcShape>(x1, y1, xm, ym, x2, y2, true);
}

} // namespace UI::OpenGL
