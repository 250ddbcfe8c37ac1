#include "outlinekit/model/SketchRecords.h"

#include "platform/archive/CArchive.h"

#include <cmath>
#include <numbers>

PLATFORM_IMPLEMENT_SERIAL(CEntityPoint, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CSketchRadAngleAndRadii, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CPLineSketchNode, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

CEntityPoint::CEntityPoint(const Coord& x, const Coord& y)
    : m_screenX(static_cast<std::int32_t>(x.first)), m_worldX(x.second),
      m_screenY(static_cast<std::int32_t>(y.first)), m_worldY(y.second)
{
}

CEntityPoint::~CEntityPoint() = default;

void CEntityPoint::SetScreenPoint(const QPoint& point)
{
    m_screenX = point.x();
    m_screenY = point.y();
}

void CEntityPoint::ChangeScreenVal(const QPoint& offset)
{
    m_screenX += offset.x();
    m_screenY += offset.y();
}

void CEntityPoint::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_screenX;
        m_worldX.Serialize(ar);
        ar << m_screenY;
        m_worldY.Serialize(ar);
    } else {
        ar >> m_screenX;
        m_worldX.Serialize(ar);
        ar >> m_screenY;
        m_worldY.Serialize(ar);
    }
}

CSketchRadAngleAndRadii::CSketchRadAngleAndRadii(double angle, const misc::vlLenObj& radius)
    : m_angle(angle), m_radius(radius)
{
}

CSketchRadAngleAndRadii::~CSketchRadAngleAndRadii() = default;

bool CSketchRadAngleAndRadii::IsSuperiorArc() const
{
    return std::fabs(m_angle) > std::numbers::pi;
}

void CSketchRadAngleAndRadii::SetRadAngle(double angle)
{
    m_angle = angle;
    const bool agrees = (angle > 0 && m_radius.IsMorethanZero()) || (angle < 0 && !m_radius.IsMorethanZero());
    if (!agrees)
        m_radius.Reverse();
}

void CSketchRadAngleAndRadii::SetRadiiOnlyVal(double mm)
{
    const bool positive = m_radius.IsMorethanZero();
    m_radius = misc::vlLenObj(positive ? mm : -mm);
}

double CSketchRadAngleAndRadii::GetWRadAngle(double x1, double y1, double x2, double y2) const
{
    const double half = std::hypot(x2 - x1, y2 - y1) / 2.0;
    const double radius = std::fabs(m_radius.Get_mm_Val());
    if (radius < half)
        return 0;
    double angle = 2.0 * std::asin(half / radius);
    if (IsSuperiorArc())
        angle = 2.0 * std::numbers::pi - angle;
    return m_angle < 0 ? -angle : angle;
}

void CSketchRadAngleAndRadii::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_angle;
    else
        ar >> m_angle;
    m_radius.Serialize(ar);
}

CPLineSketchNode::CPLineSketchNode(const CEntityPoint::Coord& x, const CEntityPoint::Coord& y)
    : m_point(x, y)
{
}

CPLineSketchNode::CPLineSketchNode(const CEntityPoint::Coord& x, const CEntityPoint::Coord& y,
                                   const CSketchRadAngleAndRadii& arc)
    : m_point(x, y), m_arc(arc)
{
}

CPLineSketchNode::CPLineSketchNode(const CEntityPoint& point, const CSketchRadAngleAndRadii& arc)
    : m_point(point), m_arc(arc)
{
}

CPLineSketchNode::~CPLineSketchNode() = default;

void CPLineSketchNode::Serialize(platform::CArchive& ar)
{
    m_point.Serialize(ar);
    m_arc.Serialize(ar);
}

CEntityPoint MidEntityPoint(const CEntityPoint& a, const CEntityPoint& b)
{
    CEntityPoint mid;
    const QPoint pa = a.GetScreenPoint();
    const QPoint pb = b.GetScreenPoint();
    mid.SetScreenPoint(QPoint((pa.x() + pb.x()) / 2, (pa.y() + pb.y()) / 2));
    mid.SetWorld_X((a.GetWorld_X() + b.GetWorld_X()) / 2.0);
    mid.SetWorld_Y((a.GetWorld_Y() + b.GetWorld_Y()) / 2.0);
    return mid;
}
