/*
 * Computes signed areas from flat coordinate lists, taking an outline as the shoelace area of its
 * vertices plus a separate arc term.
 */
#include "corestone/services/CalArea.h"

#include "corestone/services/graph_func.h"

namespace misc {

double CCalArea::CalBy2Dim(const std::vector<double>& points) const
{
    const std::size_t n = points.size() / 2;
    if (n < 3)
        return 0;
    double twice = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // The corners (0,0), (1,0), (1,1), (0,1) give 0 + 1 + 1 + 0 = 2, halved to 1; in clockwise
        // order they give -1.
        twice += points[2 * i] * points[2 * j + 1] - points[2 * j] * points[2 * i + 1];
    }
    return twice / 2;
}

double CCalArea::CalLineLinkArea(const std::vector<double>& outline) const
{
    const std::size_t n = outline.size() / 3;
    std::vector<double> points;
    points.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back(outline[3 * i]);
        points.push_back(outline[3 * i + 1]);
    }
    return CalBy2Dim(points);
}

double CCalArea::CalBy3Dim(const std::vector<double>& outline) const
{
    // Two vertices suffice here: the straight part is then 0 and the arcs alone supply the area.
    if (outline.size() / 3 < 2)
        return 0;
    return CalLineLinkArea(outline) + graph_func::CalBowArea(outline);
}

} // namespace misc
