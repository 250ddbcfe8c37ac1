#pragma once

#include "corestone/CorestoneExport.h"

namespace UI {

// What an owner places in a world-unit view (x to the right, y upwards); each shape is
// addressed by its id, and showing an id again replaces the shape.
class CORESTONE_EXPORT IWorldGraphCtrl {
public:
    virtual ~IWorldGraphCtrl();
    virtual void Clear() = 0;
    // From start to end with a radius: positive counter-clockwise, negative clockwise.
    virtual void ShowArc(unsigned long id, float x1, float y1, float x2, float y2, float radius, bool bigArc) = 0;
    // Through a start, a middle and an end point.
    virtual void ShowArc(unsigned long id, float x1, float y1, float xm, float ym, float x2, float y2) = 0;
    virtual void ShowLine(unsigned long id, float x1, float y1, float x2, float y2) = 0;
    // Fits the view to what is shown.
    virtual void ZoomE() = 0;
};

} // namespace UI
