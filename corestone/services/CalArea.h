#pragma once

#include "corestone/CorestoneExport.h"

#include <vector>

namespace misc {

// Signed areas, positive counter-clockwise, of point lists (x, y pairs) and of outline
// lists ((x, y, θ) triples with arc edges).
class CORESTONE_EXPORT CCalArea {
public:
    // Shoelace area of the closed polygon; fewer than three points give 0.
    double CalBy2Dim(const std::vector<double>& points) const;
    // The straight polygon plus the segment of every arc edge; fewer than two vertices give 0.
    double CalBy3Dim(const std::vector<double>& outline) const;

private:
    double CalLineLinkArea(const std::vector<double>& outline) const;
};

} // namespace misc
