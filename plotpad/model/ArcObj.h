#pragma once

#include "plotpad/model/FigureObjs.h"

// The derived shape of an arc, rebuilt whenever its end points or angle change. An angle
// of 0 or a full turn has no finite circle through the end points: the arc then stands
// for its chord (degenerate), so no pixel is ever computed from an unbounded radius.
struct CArcGeom {
    double angle = 0;
    double start = 0;
    double end = 0;
    double radius = 0;
    QPoint middle, centre, p2, p1;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool degenerate = false;

    // Direction from p to q in [0, 2pi], y downwards.
    static double Direction(QPoint p, QPoint q);
    void Recompute(QPoint from, QPoint to, double sweep);
    void RecomputeMiddle();
    void MoveBy(QPoint offset);
};

class CArcObj : public CTwoPointObj {
    PLATFORM_DECLARE_SERIAL(CArcObj)
public:
    CArcObj();
    CArcObj(QPoint from, QPoint to, double angle);
    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    int GetHandleCount() const override { return 3; }
    QPoint GetHandle(int n) const override;
    void MoveBy(QPoint offset) override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;

    const CArcGeom& geom() const { return m_geom; }

    double m_angle;

private:
    void rebuild();
    CArcGeom m_geom;
};
