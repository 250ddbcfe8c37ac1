#pragma once

#include "corestone/services/ConvexHull.h"

#include <vector>

// Least enclosing rectangle of points and circular arcs, exact for the arcs: the support
// function of the set (its upper envelope over all directions) is built by divide and
// conquer, and the rectangle's area is minimised between the envelope's break angles.
class CArcHullRect {
public:
    void AddPoint(double x, double y);
    // The arc edge from (x1, y1) to (x2, y2) of signed sweep theta, 0 < |theta| < 2π; its
    // ends are not added.
    void AddArc(double x1, double y1, double x2, double y2, double theta);
    bool Calc(geometry::CConvexHull::point* corners, double& area) const;

    // One piece of the outline: a point (radius 0) or an arc held by its counter-clockwise
    // start point, its start angle about the centre, its radius and its sweep. Keeping the
    // start point rather than the centre keeps flat arcs of huge radius exact.
    struct Feature {
        double px, py, r, start, sweep;
    };

private:
    std::vector<Feature> m_features;
};
