/*
 * Declares a stateless factory that turns coordinates, an arc description or a node list into
 * sketch domains. Callers reach it through Singleton and receive each sketch through its
 * interface.
 */
#pragma once

#include "corestone/services/vlLenObj.h"
#include "outlinekit/OutlinekitExport.h"

#include <memory>
#include <utility>
#include <vector>

// Declarations are enough for the signatures below, but code that destroys a returned unique_ptr
// needs the full ISketchDomain.
class CEntityPoint;
class CPLineSketchNode;
class CSketchRadAngleAndRadii;
class ISketchDomain;

// Hands out sketches; the caller owns each.
class OUTLINEKIT_EXPORT COutlinekitFcty {
public:
    using Coord = std::pair<unsigned, misc::vlLenObj>;

    static COutlinekitFcty& Singleton();

    std::unique_ptr<ISketchDomain> CreateLine(const Coord& x1, const Coord& y1, const Coord& x2, const Coord& y2) const;
    std::unique_ptr<ISketchDomain> CreateArc(const CEntityPoint& start, const CEntityPoint& end,
                                             const CSketchRadAngleAndRadii& arc) const;
    // The outline shares the given nodes.
    std::unique_ptr<ISketchDomain> CreatePLine(const std::vector<std::shared_ptr<CPLineSketchNode>>& outline) const;

private:
    COutlinekitFcty() = default;
};
