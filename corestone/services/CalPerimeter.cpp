/*
 * Adds up side lengths over flat coordinate lists, open or closed, with straight distances for
 * points and graph_func::CalLen for outline edges.
 */
#include "corestone/services/CalPerimeter.h"

#include "corestone/services/graph_func.h"

#include <cmath>

namespace misc {

double CCalPerimeter::CalBy2Dim(const std::vector<double>& points, bool closed) const
{
    const std::size_t n = points.size() / 2;
    if (n < 2)
        return 0;
    auto dist = [&](std::size_t i, std::size_t j) {
        return std::hypot(points[2 * j] - points[2 * i], points[2 * j + 1] - points[2 * i + 1]);
    };
    double sum = 0;
    for (std::size_t i = 1; i < n; ++i)
        sum += dist(i - 1, i);
    // With two points the closing side would run back over the only segment and double the length.
    if (closed && n >= 3)
        sum += dist(n - 1, 0);
    return sum;
}

double CCalPerimeter::CalBy3Dim(const std::vector<double>& outline, bool closed) const
{
    const std::size_t n = outline.size() / 3;
    if (n < 2)
        return 0;
    auto edge = [&](std::size_t i, std::size_t j) {
        // Only the start vertex's θ is passed: an edge's arc belongs to the vertex it leaves.
        return graph_func::CalLen(outline[3 * i], outline[3 * i + 1], outline[3 * i + 2], outline[3 * j],
                                  outline[3 * j + 1]);
    };
    double sum = 0;
    for (std::size_t k = 1; k < n; ++k)
        sum += edge(k - 1, k);
    if (closed)
        sum += edge(n - 1, 0);
    return sum;
}

} // namespace misc
