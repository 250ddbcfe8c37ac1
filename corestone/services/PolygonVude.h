#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/services/ConvexHull.h"

#include <vector>

namespace geometry {

// A closed outline of straight and arc edges, held as (x, y, θ) triples: θ is the signed
// sweep in radians of the edge from that vertex to the next, 0 for a straight edge, and
// the last vertex's edge closes to the first.
class CORESTONE_EXPORT CPolygonVude {
public:
    explicit CPolygonVude(const std::vector<double>& outline);
    CPolygonVude(const CPolygonVude&) = default;
    CPolygonVude& operator=(const CPolygonVude&) = default;
    ~CPolygonVude() = default;

    // Signed enclosed area, positive for a counter-clockwise outline.
    double CalArea() const;
    double CalPerimeter() const;
    // The least rectangle, in any orientation, that holds the whole outline with its arcs.
    // False when the outline spans no area or holds a number that is not finite or a sweep
    // of a full turn or more.
    bool CalMinRect(double& area, CConvexHull::point* const corners) const;

private:
    void AddArc(CConvexHull& hull, int vertex) const;

    std::vector<double> m_outline;
};

} // namespace geometry
