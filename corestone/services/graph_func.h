#pragma once

#include "corestone/CorestoneExport.h"

#include <utility>
#include <vector>

class QPoint;

// Plane geometry of straight and circular edges. Angles are radians, y points up.
//
// An arc edge is given by its two end points and its signed sweep θ: θ > 0 turns
// counter-clockwise about the centre, θ < 0 clockwise, 0 is a straight edge.
// An outline list is a flat list of (x, y, θ) triples, θ belonging to the edge that
// leaves the vertex; the last vertex's edge closes to the first.
class CORESTONE_EXPORT graph_func {
public:
    struct vlPoint {
        double x = 0;
        double y = 0;
    };
    struct vlLineSeg {
        vlPoint start;
        vlPoint end;
    };
    struct CCenRadii {
        double x = 0;
        double y = 0;
        double r = 0;
    };

    graph_func() = default;
    graph_func(const graph_func&) = default;
    graph_func& operator=(const graph_func&) { return *this; }

    // Brings an angle into [0, 2π]; 0 and 2π stay as they are. Non-finite angles give NaN.
    static double NormalAngle(double angle);
    // Direction from point 1 to point 2 in [0, 2π]; nearly vertical directions snap to π/2 or 3π/2.
    static double CalRadAngle(double x1, double y1, double x2, double y2);
    static double CalRadAngle(const QPoint& p1, const QPoint& p2);
    // Signed radius: a clockwise sweep gives a negative value.
    static double GetRadii(double x1, double y1, double theta, double x2, double y2);
    // Centre and radius of the arc; a sweep outside (0, 2π) in magnitude gives the circle
    // on the chord as diameter. `reversed` flips the sweep's direction.
    static CCenRadii CalCircleCen(double x1, double y1, double x2, double y2, double theta, bool reversed);
    // Middle point of the arc; with `reversed` the arc of the opposite sweep.
    static std::pair<double, double> CalMidPoint(double x1, double y1, double x2, double y2, double theta,
                                                 bool reversed);
    static std::pair<double, double> CalMidPoint(const double* segment, double theta, bool reversed);
    // Rounds to whole numbers, taking the arc of the opposite sweep; the flag is not used.
    static QPoint CalMidPoint(const QPoint& p1, const QPoint& p2, double theta, bool reversed);
    static std::pair<double, double> RotatePoint(const CCenRadii& circle, double startAngle, double sweep,
                                                 bool reversed);
    // Signed area between the arc and its chord: positive for θ > 0.
    static double CalBowArea(double x1, double y1, double theta, double x2, double y2);
    // Sum over every edge of an outline, the closing one included.
    static double CalBowArea(const std::vector<double>& outline);
    static double CalLen(double x1, double y1, double theta, double x2, double y2);

    // The segments meet, touching and collinear overlap included.
    static bool Is2LinesectCut(vlLineSeg u, vlLineSeg v);
    // The segments meet away from their end points (ends closer than 0.1 coincide).
    static bool Is2LinesectCutA(vlLineSeg u, vlLineSeg v);
    static bool Is2LinesectCutA(const double* u, const double* v);
    // The closed polygon through the (x, y) pairs crosses itself.
    static bool Is2LinesectCutA(const std::vector<double>& points);
    // Two edges (x1, y1, x2, y2, θ) cross away from their end points.
    static bool IsPLineCutA(const double* e1, const double* e2);
    // The closed outline crosses itself; `reversed` negates every sweep first.
    static bool IsPLineCutA(const std::vector<double>& outline, bool reversed);

private:
    static double multiply(vlPoint p0, vlPoint p1, vlPoint p2);
    static bool IsEqual(double x1, double y1, double x2, double y2);
    static bool IsEqual(vlPoint p, vlPoint q);
    static bool IsEqual(const double* p, const double* q);
    static bool IsOnLineSect(vlPoint p, const double* segment);
    static bool IsOnLineSectA(vlPoint p, const double* segment);
    static bool IsOnArc(vlPoint p, const double* arc, const double* centre);
    static bool IsOnArcA(vlPoint p, const double* arc, const double* centre);
    static bool IsPOn2ArcA(vlPoint p, const double* arc1, const double* centre1, const double* arc2,
                           const double* centre2);
    static void LPL2(const double* segment, double* line);
    static bool IsLinesectArcCutA(const double* line, const double* arc);
    static bool Is2ArcCutA(const double* arc1, const double* arc2);
    static bool IsSameCircleArcCutA(const double* arc1, const CCenRadii& c1, const double* arc2,
                                    const CCenRadii& c2);
    static double CalRadAngleCom(double x1, double y1, double x2, double y2);
    static void ChangeRadianSign(std::vector<double>& outline);
};
