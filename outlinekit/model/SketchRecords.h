#pragma once

#include "corestone/services/vlLenObj.h"
#include "outlinekit/OutlinekitExport.h"
#include "platform/archive/CObject.h"

#include <QPoint>
#include <utility>

// A vertex of a sketch: where it sits in the schematic (whole pixels, y down) and where it
// really is (micrometre lengths, y up).
class OUTLINEKIT_EXPORT CEntityPoint : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CEntityPoint)
public:
    using Coord = std::pair<unsigned, misc::vlLenObj>;

    CEntityPoint() = default;
    CEntityPoint(const Coord& x, const Coord& y);
    CEntityPoint(const CEntityPoint& other) = default;
    CEntityPoint& operator=(const CEntityPoint& other) = default;
    ~CEntityPoint() override;

    QPoint GetScreenPoint() const { return {m_screenX, m_screenY}; }
    void SetScreenPoint(const QPoint& point);
    void SetScreen_X(const CEntityPoint* other) { m_screenX = other->m_screenX; }
    void SetScreen_Y(const CEntityPoint* other) { m_screenY = other->m_screenY; }
    void ChangeScreenVal(const QPoint& offset);

    double GetWorld_X() const { return m_worldX.Get_mm_Val(); }
    double GetWorld_Y() const { return m_worldY.Get_mm_Val(); }
    const misc::vlLenObj& GetWorldLen_X() const { return m_worldX; }
    const misc::vlLenObj& GetWorldLen_Y() const { return m_worldY; }
    void SetWorld_X(double mm) { m_worldX = misc::vlLenObj(mm); }
    void SetWorld_Y(double mm) { m_worldY = misc::vlLenObj(mm); }

    void Serialize(platform::CArchive& ar) override;

    friend bool operator==(const CEntityPoint& a, const CEntityPoint& b)
    {
        return a.m_screenX == b.m_screenX && a.m_worldX == b.m_worldX && a.m_screenY == b.m_screenY
               && a.m_worldY == b.m_worldY;
    }

private:
    std::int32_t m_screenX = 0;
    misc::vlLenObj m_worldX;
    std::int32_t m_screenY = 0;
    misc::vlLenObj m_worldY;
};

// The arc of the edge that leaves a vertex: a signed central angle (beyond π for the major
// arc) and a signed radius; angle 0 with radius 0 is a straight edge.
class OUTLINEKIT_EXPORT CSketchRadAngleAndRadii : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CSketchRadAngleAndRadii)
public:
    CSketchRadAngleAndRadii() = default;
    CSketchRadAngleAndRadii(double angle, const misc::vlLenObj& radius);
    CSketchRadAngleAndRadii(const CSketchRadAngleAndRadii& other) = default;
    CSketchRadAngleAndRadii& operator=(const CSketchRadAngleAndRadii& other) = default;
    ~CSketchRadAngleAndRadii() override;

    double GetRadAngle() const { return m_angle; }
    misc::vlLenObj GetRadii() const { return m_radius; }
    bool IsSuperiorArc() const;

    // The radius' sign follows the angle's: it flips unless both are positive, or the angle
    // is negative and the radius not positive (so an angle of 0 always flips it).
    void SetRadAngle(double angle);
    // A new magnitude with the sign kept; a zero radius counts as negative.
    void SetRadiiOnlyVal(double mm);

    // The central angle of this arc's radius over a chord in world millimetres; 0 (straight)
    // when the radius is below half the chord.
    double GetWRadAngle(double x1, double y1, double x2, double y2) const;
    double GetWRadAngle(const double* chord) const { return GetWRadAngle(chord[0], chord[1], chord[2], chord[3]); }

    void Serialize(platform::CArchive& ar) override;

    friend bool operator==(const CSketchRadAngleAndRadii& a, const CSketchRadAngleAndRadii& b)
    {
        return a.m_angle == b.m_angle && a.m_radius == b.m_radius;
    }

private:
    double m_angle = 0;
    misc::vlLenObj m_radius;
};

// A vertex of an outline with the edge from it to the next vertex (the last closes to the first).
class OUTLINEKIT_EXPORT CPLineSketchNode : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CPLineSketchNode)
public:
    CPLineSketchNode() = default;
    CPLineSketchNode(const CEntityPoint::Coord& x, const CEntityPoint::Coord& y);
    CPLineSketchNode(const CEntityPoint::Coord& x, const CEntityPoint::Coord& y, const CSketchRadAngleAndRadii& arc);
    CPLineSketchNode(const CEntityPoint& point, const CSketchRadAngleAndRadii& arc);
    CPLineSketchNode(const CPLineSketchNode& other) = default;
    CPLineSketchNode& operator=(const CPLineSketchNode& other) = default;
    ~CPLineSketchNode() override;

    void ChangeScreenVal(const QPoint& offset) { m_point.ChangeScreenVal(offset); }
    void Serialize(platform::CArchive& ar) override;

    CEntityPoint m_point;
    CSketchRadAngleAndRadii m_arc;
};

// Whether a circle of `radius` reaches across the chord from `a` to `b` (world lengths, exact
// on whole micrometres).
OUTLINEKIT_EXPORT bool SpansChord(const misc::vlLenObj& radius, const CEntityPoint& a, const CEntityPoint& b);
// The smallest whole-millimetre radius of a circle that reaches across the chord from `a` to
// `b`: half the chord rounded up.
OUTLINEKIT_EXPORT double SpanningRadius(const CEntityPoint& a, const CEntityPoint& b);

// The vertex halfway between two points: screen values by integer halving, world values averaged.
OUTLINEKIT_EXPORT CEntityPoint MidEntityPoint(const CEntityPoint& a, const CEntityPoint& b);
