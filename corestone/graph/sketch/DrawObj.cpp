/*
 * Supplies the rectangle arithmetic behind the default hit test, which compares an object's stored
 * rectangle with the one around the mouse.
 */
#include "corestone/graph/sketch/DrawObj.h"

#include <algorithm>

namespace UI {

QRect normalizedGdiRect(const QRect& r)
{
    return QRect(QPoint(std::min(r.left(), r.right()), std::min(r.top(), r.bottom())),
        QPoint(std::max(r.left(), r.right()), std::max(r.top(), r.bottom())));
}

bool gdiRectsOverlap(const QRect& a, const QRect& b)
{
    // Ordering comes first because a line drawn from (10, 0) to (0, 0) stores left 10 and right 0,
    // which would fail the comparisons.
    const QRect x = normalizedGdiRect(a), y = normalizedGdiRect(b);
    return x.left() <= y.right() && y.left() <= x.right() && x.top() <= y.bottom() && y.top() <= x.bottom();
}

bool vlDrawObj::HitTest(const QRect& r) const
{
    return gdiRectsOverlap(m_rect, r);
}

vlDrawObj::~vlDrawObj() = default;

} // namespace UI
