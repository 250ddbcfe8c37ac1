#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/graph/opengl/glObject.h"

#include <memory>

namespace UI::OpenGL {

// Makes the shapes the views show from the owner's world coordinates. Making a shape needs no
// GL context; drawing it does.
class CORESTONE_EXPORT glShapeFactory {
public:
    static glShapeFactory& Get();

    std::unique_ptr<glLineShape> CreateLine(float x1, float y1, float x2, float y2) const;
    // From start to end with a radius: positive counter-clockwise, negative clockwise; the big
    // arc is the longer one. A radius that cannot span the chord gives the chord.
    std::unique_ptr<glArcShape> CreateArcByRadius(float x1, float y1, float x2, float y2, float radius, bool bigArc) const;
    // Through a start, a middle and an end point.
    std::unique_ptr<glArcShape> CreateArcThrough(float x1, float y1, float xm, float ym, float x2, float y2) const;

private:
    glShapeFactory() = default;
};

} // namespace UI::OpenGL
