#pragma once

#include "corestone/graph/sketch/DrawObj.h"
#include "corestone/services/vlAngleObj.h"

namespace UI {

// Screen direction of a → b in radians, from +x towards +y (clockwise on screen), in [0, 2π].
CORESTONE_EXPORT double screenDirection(QPoint a, QPoint b);

// An arc from a start to an end point sweeping a signed angle (<= 0: clockwise on screen).
// An arc without a usable circle (no sweep, a whole turn, coinciding ends, or a radius too large
// for pixel coordinates) is drawn and hit as its chord.
class CORESTONE_EXPORT vlDrawArc : public vlDrawObj {
public:
    vlDrawArc(unsigned long id, QPoint start, QPoint end, double angle);

    void Draw(QPainter* painter) override;
    int GetHandleCount() const override { return 3; }
    QPoint GetHandle(int i) const override;
    bool HitTest(const QRect& r) const override;

    double GetRadius() const { return m_radius; }
    QPoint GetCenter() const { return m_centre; }
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    QPoint GetMiddle() const { return m_middle; }
    bool IsChord() const { return m_chord; }

    // Radii beyond this many pixels are taken as straight: the arc differs from its chord by far
    // less than a pixel over any span a screen shows.
    static constexpr double kMaxRadius = 1e6;

private:
    misc::vlAngleObj m_sweep;
    double m_startAngle = 0;
    double m_endAngle = 0;
    double m_radius = 0;
    QPoint m_middle;
    QPoint m_centre;
    QPoint m_end;
    QPoint m_start;
    bool m_chord = false;
};

class CORESTONE_EXPORT vlDrawLine : public vlDrawObj {
public:
    vlDrawLine(unsigned long id, QPoint from, QPoint to);

    void Draw(QPainter* painter) override;
    int GetHandleCount() const override { return 2; }
    QPoint GetHandle(int i) const override { return i == 1 ? m_from : m_to; }
    bool HitTest(const QRect& r) const override;

    // The band of 2 pixels on both sides of the segment touches r; a segment of no length is
    // hit when its point lies in r.
    static bool SegmentHit(QPoint from, QPoint to, const QRect& r);

private:
    QPoint m_from;
    QPoint m_to;
};

} // namespace UI
