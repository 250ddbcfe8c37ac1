/*
 * Holds an axis-aligned box as four bounds, from which size, centre and validity are computed on
 * demand.
 */
#pragma once

#include "corestone/CorestoneExport.h"

#include <QPointF>

namespace UI::OpenGL {

// A 2-D box in world units; an extent thinner than 0.01 in both directions counts as empty.
class CORESTONE_EXPORT glExtent {
public:
    glExtent() = default;
    glExtent(double xMin, double xMax, double yMin, double yMax) { Set(xMin, xMax, yMin, yMax); }

    // Stores the bounds unsorted: callers pass min before max, or the sizes turn negative.
    void Set(double xMin, double xMax, double yMin, double yMax);
    double Width() const { return m_xMax - m_xMin; }
    double Height() const { return m_yMax - m_yMin; }
    bool IsValid() const { return Width() > 0.01 || Height() > 0.01; }
    void Union(const glExtent& other);
    void Zero() { Set(0, 0, 0, 0); }
    QPointF Center() const { return {(m_xMin + m_xMax) / 2, (m_yMin + m_yMax) / 2}; }

    double XMin() const { return m_xMin; }
    double XMax() const { return m_xMax; }
    double YMin() const { return m_yMin; }
    double YMax() const { return m_yMax; }

    // Compares the bounds exactly, without a tolerance.
    bool operator==(const glExtent&) const = default;

private:
    double m_xMin = 0;
    double m_xMax = 0;
    double m_yMin = 0;
    double m_yMax = 0;
};

} // namespace UI::OpenGL
