/*
 * Sets and merges the bounds of a box.
 */
#include "corestone/graph/opengl/glExtent.h"

#include <algorithm>

namespace UI::OpenGL {

void glExtent::Set(double xMin, double xMax, double yMin, double yMax)
{
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
}

// A default box takes part as the point (0, 0): joined with x 5..6 it gives 0..6.
void glExtent::Union(const glExtent& other)
{
    m_xMin = std::min(m_xMin, other.m_xMin);
    m_xMax = std::max(m_xMax, other.m_xMax);
    m_yMin = std::min(m_yMin, other.m_yMin);
    m_yMax = std::max(m_yMax, other.m_yMax);
}

} // namespace UI::OpenGL
