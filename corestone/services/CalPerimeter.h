#pragma once

#include "corestone/CorestoneExport.h"

#include <vector>

namespace misc {

// Lengths of point lists (x, y pairs) and of outline lists ((x, y, θ) triples with arc edges).
class CORESTONE_EXPORT CCalPerimeter {
public:
    // Fewer than two points give 0; the closing side needs at least three points.
    double CalBy2Dim(const std::vector<double>& points, bool closed) const;
    // Fewer than two vertices give 0; with `closed` the last vertex's edge back to the first
    // counts, so two vertices joined by two arcs measure both.
    double CalBy3Dim(const std::vector<double>& outline, bool closed) const;
};

} // namespace misc
