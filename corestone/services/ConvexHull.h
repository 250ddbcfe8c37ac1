#pragma once

#include "corestone/CorestoneExport.h"

#include <vector>

namespace geometry {

// Collects plane points, and arcs of outlines, and finds the rectangle of least area that
// encloses them in any orientation.
class CORESTONE_EXPORT CConvexHull {
public:
    struct point {
        double x = 0;
        double y = 0;
    };

    CConvexHull() = default;
    CConvexHull(const CConvexHull&) = default;
    CConvexHull& operator=(const CConvexHull&) = default;
    ~CConvexHull() = default;

    void Add(double x, double y);
    // Adds the arc edge from (x1, y1) to (x2, y2) of signed sweep theta, its ends included.
    // The rectangle then holds the whole arc, not samples of it.
    void AddArc(double x1, double y1, double x2, double y2, double theta);
    void Clear();
    void Trace(const std::vector<point>& points) const;

    // Writes the four corners and the area of the least rectangle and returns true; returns
    // false, writing nothing, when the points span no area (fewer than three hull points)
    // or a coordinate is not a finite number. Sorts the added points.
    bool Calc(point* const corners, double& area);

private:
    struct arc {
        double x1, y1, x2, y2, theta;
    };

    static bool cmp(const point& a, const point& b);
    static double isLeft(const point& p0, const point& p1, const point& p2);
    static int chainHull_2D(const point* sorted, int count, point* out);
    void DochainHull_2D(std::vector<point>& hull) const;

    std::vector<point> m_points;
    std::vector<arc> m_arcs;
};

} // namespace geometry
