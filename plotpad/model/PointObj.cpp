/*
 * Stores and loads points, lists of points and an empty polyline, each writing the base record
 * before its own data, so loading must read in that order.
 */
#include "plotpad/model/PointObj.h"

#include "plotpad/model/OwnedArray.h"
#include "plotpad/model/ShowGeom.h"

using platform::CArchive;
using platform::VERSIONABLE_SCHEMA;

PLATFORM_IMPLEMENT_SERIAL(CPointObj, CShowObj, VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CPointCpsObj, CShowObj, VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CPlineObj, CShowObj, VERSIONABLE_SCHEMA | 1)

void CPointObj::Serialize(CArchive& ar)
{
    CShowObj::Serialize(ar);
    if (ar.IsStoring())
        ar << m_x << m_y;
    else
        ar >> m_x >> m_y;
}

void CPointObj::MoveBy(QPoint offset)
{
    // The fraction survives a move: 10.7 moved by 3 is 13.7, drawn at pixel 13.
    m_x += offset.x();
    m_y += offset.y();
}

QPoint CPointObj::point() const { return showgeom::pixelOf(m_x, m_y); }

CPointCpsObj::CPointCpsObj() = default;

CPointCpsObj::~CPointCpsObj()
{
    // Destroys the points from last to first, an order the vector's own destructor does not
    // promise.
    while (!m_points.empty())
        m_points.pop_back();
}

void CPointCpsObj::Serialize(CArchive& ar)
{
    CShowObj::Serialize(ar);
    serializeOwnedArray(ar, m_points);
}

void CPlineObj::Serialize(CArchive& ar) { CShowObj::Serialize(ar); }
