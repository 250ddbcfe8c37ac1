#pragma once

#include "platform/PlatformExport.h"

#include <QPoint>
#include <QRect>

namespace UI::gdi {

// RectInRegion of the band around the segment a-b: the polygon a + 2n, b + 2n, b - 2n, a - 2n
// (n the unit normal, each coordinate rounded half up) as an alternate-fill region, against the
// GDI rectangle `r` taken normalised. False for a segment of no length. The work grows with the
// rows the two share, never with the length of the segment, so figures of any size are tested
// alike.
PLATFORM_EXPORT bool segmentBandHit(QPoint a, QPoint b, const QRect& r);

} // namespace UI::gdi
