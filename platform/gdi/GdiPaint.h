#pragma once

#include "platform/PlatformExport.h"
#include "platform/gdi/ColorRef.h"

#include <QRect>
#include <initializer_list>

class QPainter;
class QFont;
class QString;
class QSize;

namespace UI::gdi {

// Rectangles here are GDI rectangles held in a QRect: left(), top(), right() and bottom()
// carry the RECT fields as numbers, and, as in GDI, fills and lines leave out the right and
// bottom edge. So a cell whose last pixel column is R is filled by a rectangle with right R + 1.
inline QRect makeRect(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }
// The pixels GDI covers for such a rectangle, as a Qt rectangle (empty when right <= left).
inline QRect area(const QRect& r)
{
    return QRect(r.left(), r.top(), std::max(0, r.right() - r.left()), std::max(0, r.bottom() - r.top()));
}
inline bool isEmptyRect(const QRect& r) { return r.right() <= r.left() || r.bottom() <= r.top(); }

enum SysColor {
    COLOR_WINDOW,
    COLOR_WINDOWTEXT,
    COLOR_3DFACE,
    COLOR_3DSHADOW,
    COLOR_3DDKSHADOW,
    COLOR_3DHIGHLIGHT,
    COLOR_3DLIGHT,
    COLOR_HIGHLIGHT,
    COLOR_HIGHLIGHTTEXT,
    COLOR_INFOBK,
    COLOR_INFOTEXT,
};
// System colours come from the application palette.
PLATFORM_EXPORT COLORREF sysColor(SysColor which);

// DrawText format bits.
enum : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
};

PLATFORM_EXPORT void fillRect(QPainter& p, const QRect& r, COLORREF colour);
// A one-pixel line from `from` towards `to`; the end pixel is not drawn.
PLATFORM_EXPORT void line(QPainter& p, QPoint from, QPoint to, COLORREF colour);
PLATFORM_EXPORT void polyline(QPainter& p, std::initializer_list<QPoint> points, COLORREF colour);
// One-pixel frame on the outermost pixels of the rectangle.
PLATFORM_EXPORT void frameRect(QPainter& p, const QRect& r, COLORREF colour);
// A sunken inner edge: dark on the top and left, light on the bottom and right.
PLATFORM_EXPORT void drawEdgeSunkenInner(QPainter& p, const QRect& r);
// Text in the rectangle with DrawText's format bits, in the painter's font and pen.
PLATFORM_EXPORT void drawText(QPainter& p, const QRect& r, const QString& text, unsigned format);
// DT_CALCRECT for word-broken text: the size the text takes when wrapped at `width` pixels.
PLATFORM_EXPORT QSize calcWrappedSize(const QFont& font, const QString& text, int width);

} // namespace UI::gdi
