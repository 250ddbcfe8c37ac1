/*
 * Holds the stored data of a sketch, vertices with screen and world coordinates and arcs with an
 * angle and a signed radius, together with the chord arithmetic that links them. The sign of angle
 * and radius carries the arc's turning direction, so the setters keep it consistent. Whether a
 * radius reaches across a chord is decided in whole micrometres, without rounding, for all but
 * enormous chords. Reading and writing use the same field order, which must change on both sides
 * together.
 */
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
    // World coordinates stay as they are: shifting a sketch on the screen does not change its
    // measures.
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
        // Screen and world values alternate per axis, exactly as written above; another order
        // would misread existing files.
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
    // A half circle of exactly π is not superior.
    return std::fabs(m_angle) > std::numbers::pi;
}

void CSketchRadAngleAndRadii::SetRadAngle(double angle)
{
    m_angle = angle;
    // The radius has to carry the sign of the angle: −1.2 with a radius of 500 mm turns the radius
    // over, 1.2 leaves it.
    const bool agrees = (angle > 0 && m_radius.IsMorethanZero()) || (angle < 0 && !m_radius.IsMorethanZero());
    if (!agrees)
        m_radius.Reverse();
}

void CSketchRadAngleAndRadii::SetRadiiOnlyVal(double mm)
{
    // Only the size is replaced: −500 set to 800 becomes −800. `mm` is expected without a sign,
    // and the angle is left alone.
    const bool positive = m_radius.IsMorethanZero();
    m_radius = misc::vlLenObj(positive ? mm : -mm);
}

// Sweep the arc has over the chord between two world points, worked out from the radius. The
// stored angle supplies only the choice of the longer arc and the sign.
double CSketchRadAngleAndRadii::GetWRadAngle(double x1, double y1, double x2, double y2) const
{
    const double half = std::hypot(x2 - x1, y2 - y1) / 2.0;
    const double radius = std::fabs(m_radius.Get_mm_Val());
    // Millimetres made of whole micrometres carry rounding noise: a radius of exactly half the
    // chord may come out a hair short of it, and is a half circle all the same.
    constexpr double kNoise = 1e-12;
    // The radius is too short to reach both ends; the 0 makes the edge count as straight in the
    // flat outline.
    if (radius < half * (1 - kNoise))
        return 0;
    // The ratio is capped because asin has no value above 1. Chord 1000 with radius 1000 gives
    // 2·asin(0.5) = π/3, or 5π/3 for a superior arc.
    double angle = 2.0 * std::asin(half / radius > 1 ? 1.0 : half / radius);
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

namespace {

// Differences of micrometres below this square and add within 128 bits; beyond it (only in
// damaged files) lengths are compared in long double.
constexpr std::int64_t kExactLimit = std::int64_t(1) << 62;

struct ChordUm {
    __int128 dx;
    __int128 dy;
};

ChordUm chordOf(const CEntityPoint& a, const CEntityPoint& b)
{
    // Widened before subtracting, so that even coordinates far apart cannot overflow.
    return {__int128(b.GetWorldLen_X().micrometres()) - a.GetWorldLen_X().micrometres(),
            __int128(b.GetWorldLen_Y().micrometres()) - a.GetWorldLen_Y().micrometres()};
}

__int128 magnitude(__int128 v)
{
    return v < 0 ? -v : v;
}

bool isExact(const ChordUm& chord)
{
    return magnitude(chord.dx) < kExactLimit && magnitude(chord.dy) < kExactLimit;
}

long double lengthOf(const ChordUm& chord)
{
    return std::hypot(static_cast<long double>(chord.dx), static_cast<long double>(chord.dy));
}

} // namespace

bool SpansChord(const misc::vlLenObj& radius, const CEntityPoint& a, const CEntityPoint& b)
{
    const ChordUm chord = chordOf(a, b);
    const auto diameter = static_cast<unsigned __int128>(2 * magnitude(radius.micrometres()));
    if (!isExact(chord))
        return static_cast<long double>(diameter) >= lengthOf(chord);
    const auto dx = static_cast<unsigned __int128>(magnitude(chord.dx));
    const auto dy = static_cast<unsigned __int128>(magnitude(chord.dy));
    // Comparing squares avoids a rounded root. A chord of 3000 by 4000 µm needs a diameter of
    // 5000: radius 2500 gives 25,000,000 on both sides and fits, 2499 gives 24,980,004 and does
    // not.
    return diameter * diameter >= dx * dx + dy * dy;
}

// Smallest whole-millimetre radius that spans the chord; 0 when both points coincide.
double SpanningRadius(const CEntityPoint& a, const CEntityPoint& b)
{
    const ChordUm chord = chordOf(a, b);
    // 2000 halves the chord and turns micrometres into millimetres: 1,001,000 µm gives 500.5,
    // rounded up to 501.
    long double mm = std::ceil(lengthOf(chord) / 2000);
    if (!isExact(chord))
        return static_cast<double>(mm);
    // The estimate may be one off where the chord lies a hair from whole millimetres.
    const auto spans = [&](long double r) { return SpansChord(misc::vlLenObj(static_cast<double>(r)), a, b); };
    // Steps down while a smaller radius still fits, then up until one does, so that SpansChord has
    // the last word and accepts the result.
    while (mm > 0 && spans(mm - 1))
        --mm;
    while (!spans(mm))
        ++mm;
    return static_cast<double>(mm);
}

CEntityPoint MidEntityPoint(const CEntityPoint& a, const CEntityPoint& b)
{
    CEntityPoint mid;
    const QPoint pa = a.GetScreenPoint();
    const QPoint pb = b.GetScreenPoint();
    // Whole pixels drop the half: 101 and 104 give 102. World coordinates are averaged on their
    // own, since the schematic need not be to scale.
    mid.SetScreenPoint(QPoint((pa.x() + pb.x()) / 2, (pa.y() + pb.y()) / 2));
    mid.SetWorld_X((a.GetWorld_X() + b.GetWorld_X()) / 2.0);
    mid.SetWorld_Y((a.GetWorld_Y() + b.GetWorld_Y()) / 2.0);
    return mid;
}
