/*
 * Computes area, perimeter and least bounding rectangle of an outline of straight and arc edges.
 * The first two are handed to calculator classes; the rectangle comes from a convex hull fed edge
 * by edge.
 */
#include "corestone/services/PolygonVude.h"

#include "corestone/services/CalArea.h"
#include "corestone/services/CalPerimeter.h"

namespace geometry {

CPolygonVude::CPolygonVude(const std::vector<double>& outline)
    : m_outline(outline)
{
}

double CPolygonVude::CalArea() const
{
    return misc::CCalArea().CalBy3Dim(m_outline);
}

double CPolygonVude::CalPerimeter() const
{
    return misc::CCalPerimeter().CalBy3Dim(m_outline, true);
}

bool CPolygonVude::CalMinRect(double& area, CConvexHull::point* const corners) const
{
    try {
        CConvexHull hull;
        // The division drops an incomplete last triple.
        const int n = int(m_outline.size() / 3);
        for (int i = 0; i < n; ++i) {
            // A straight edge adds only its start, since its end is the next edge's start.
            if (m_outline[3 * i + 2] == 0)
                hull.Add(m_outline[3 * i], m_outline[3 * i + 1]);
            else
                AddArc(hull, i);
        }
        return hull.Calc(corners, area);
    } catch (...) {
        return false;
    }
}

void CPolygonVude::AddArc(CConvexHull& hull, int vertex) const
{
    const int n = int(m_outline.size() / 3);
    // Wraps the last vertex to the first: with n 4, (3 + 1) % 4 is 0.
    const int next = (vertex + 1) % n;
    hull.AddArc(m_outline[3 * vertex], m_outline[3 * vertex + 1], m_outline[3 * next],
                m_outline[3 * next + 1], m_outline[3 * vertex + 2]);
}

} // namespace geometry
