/*
 * Builds line, arc and polyline domains and returns them as ISketchDomain, so callers need not
 * know the concrete classes. The factory keeps no data of its own; each call constructs a new
 * object.
 */
#include "outlinekit/model/OutlinekitFcty.h"

#include "outlinekit/model/SketchLineArcDomains.h"
#include "outlinekit/model/SketchPLineDomain.h"

COutlinekitFcty& COutlinekitFcty::Singleton()
{
    // Constructed on the first call, and only once even when several threads arrive together.
    static COutlinekitFcty factory;
    return factory;
}

std::unique_ptr<ISketchDomain> COutlinekitFcty::CreateLine(const Coord& x1, const Coord& y1, const Coord& x2,
                                                           const Coord& y2) const
{
    return std::make_unique<CSketchLineDomain>(CEntityPoint(x1, y1), CEntityPoint(x2, y2));
}

std::unique_ptr<ISketchDomain> COutlinekitFcty::CreateArc(const CEntityPoint& start, const CEntityPoint& end,
                                                          const CSketchRadAngleAndRadii& arc) const
{
    return std::make_unique<CSketchArcDomain>(start, end, arc);
}

std::unique_ptr<ISketchDomain> COutlinekitFcty::CreatePLine(
    const std::vector<std::shared_ptr<CPLineSketchNode>>& outline) const
{
    return std::make_unique<CSketchPLineDomain>(outline);
}
