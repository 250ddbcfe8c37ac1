/*
 * Draws GDI-style fills, lines, frames and text through a QPainter. Lines are painted as filled
 * rectangles, so the painter's pen and its width play no part in them, while drawText uses the
 * painter's own font and pen. Rectangles pass through area() before they reach Qt, which turns GDI
 * edges into a pixel size. sysColor reads the application palette at each call, so a changed
 * palette takes effect at the next paint.
 */
#include "platform/gdi/GdiPaint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <cstdlib>

namespace UI::gdi {

COLORREF sysColor(SysColor which)
{
    const QPalette pal = QApplication::palette();
    switch (which) {
    case COLOR_WINDOW: return fromQColor(pal.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return fromQColor(pal.color(QPalette::Text));
    case COLOR_3DFACE: return fromQColor(pal.color(QPalette::Button));
    case COLOR_3DSHADOW: return fromQColor(pal.color(QPalette::Dark));
    case COLOR_3DDKSHADOW: return fromQColor(pal.color(QPalette::Shadow));
    case COLOR_3DHIGHLIGHT: return fromQColor(pal.color(QPalette::Light));
    case COLOR_3DLIGHT: return fromQColor(pal.color(QPalette::Midlight));
    case COLOR_HIGHLIGHT: return fromQColor(pal.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return fromQColor(pal.color(QPalette::HighlightedText));
    case COLOR_INFOBK: return fromQColor(pal.color(QPalette::ToolTipBase));
    case COLOR_INFOTEXT: return fromQColor(pal.color(QPalette::ToolTipText));
    }
    return 0;
}

void fillRect(QPainter& p, const QRect& r, COLORREF colour)
{
    if (isEmptyRect(r))
        return;
    p.fillRect(area(r), toQColor(colour));
}

void line(QPainter& p, QPoint from, QPoint to, COLORREF colour)
{
    const QColor c = toQColor(colour);
    if (from.y() == to.y()) {
        if (from.x() == to.x())
            return;
        // Drawn leftwards, the line keeps its start and leaves out its end, so the leftmost pixel
        // is to.x() + 1: from 5 to 2 covers 3, 4 and 5.
        const int x0 = from.x() < to.x() ? from.x() : to.x() + 1;
        p.fillRect(QRect(x0, from.y(), std::abs(to.x() - from.x()), 1), c);
        return;
    }
    if (from.x() == to.x()) {
        const int y0 = from.y() < to.y() ? from.y() : to.y() + 1;
        p.fillRect(QRect(from.x(), y0, 1, std::abs(to.y() - from.y())), c);
        return;
    }
    // Bresenham, stopping before the end pixel as GDI does.
    int x = from.x(), y = from.y();
    // dy is held negative so that one error term serves both axes. From (0,0) to (3,1), err starts
    // at 2 and the pixels are (0,0), (1,0) and (2,1).
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
        p.fillRect(QRect(x, y, 1, 1), c);
        // Taken once per pixel: both tests need the error from before either step, and the first
        // step changes err.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void polyline(QPainter& p, std::initializer_list<QPoint> points, COLORREF colour)
{
    const QPoint* prev = nullptr;
    for (const QPoint& pt : points) {
        // Each segment leaves out its end pixel and the next one starts there, so a joint is not
        // painted twice.
        if (prev)
            line(p, *prev, pt, colour);
        prev = &pt;
    }
}

void frameRect(QPainter& p, const QRect& r, COLORREF colour)
{
    if (isEmptyRect(r))
        return;
    const QColor c = toQColor(colour);
    // From here right() and bottom() are the last covered pixels: edges 0 and 10 give width 10 and
    // right() 9.
    const QRect a = area(r);
    p.fillRect(QRect(a.left(), a.top(), a.width(), 1), c);
    p.fillRect(QRect(a.left(), a.bottom(), a.width(), 1), c);
    p.fillRect(QRect(a.left(), a.top(), 1, a.height()), c);
    p.fillRect(QRect(a.right(), a.top(), 1, a.height()), c);
}

void drawEdgeSunkenInner(QPainter& p, const QRect& r)
{
    if (isEmptyRect(r))
        return;
    const QRect a = area(r);
    const QColor dark = toQColor(sysColor(COLOR_3DDKSHADOW));
    const QColor light = toQColor(sysColor(COLOR_3DLIGHT));
    p.fillRect(QRect(a.left(), a.bottom(), a.width(), 1), light);
    p.fillRect(QRect(a.right(), a.top(), 1, a.height()), light);
    // The dark strips stop one pixel short, which leaves the top right and bottom left corners
    // light.
    p.fillRect(QRect(a.left(), a.top(), a.width() - 1, 1), dark);
    p.fillRect(QRect(a.left(), a.top(), 1, a.height() - 1), dark);
}

void drawText(QPainter& p, const QRect& r, const QString& text, unsigned format)
{
    if (isEmptyRect(r) || text.isEmpty())
        return;
    const QRect box = area(r);
    int flags = 0;
    if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else
        flags |= Qt::AlignLeft;
    // Vertical centring, bottom alignment and the ellipsis apply to single-line text only, and
    // DT_SINGLELINE overrides DT_WORDBREAK.
    const bool single = format & DT_SINGLELINE;
    if (single && (format & DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if (single && (format & DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if ((format & DT_WORDBREAK) && !single)
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    QString shown = text;
    if (single)
        shown.replace(u'\n', u' ');
    if ((format & DT_END_ELLIPSIS) && single)
        shown = QFontMetrics(p.font()).elidedText(shown, Qt::ElideRight, box.width());
    // The clip narrows the caller's own, and save and restore keep it from outlasting this call.
    p.save();
    if (!(format & DT_NOCLIP))
        p.setClipRect(box, Qt::IntersectClip);
    p.drawText(box, flags, shown);
    p.restore();
}

QSize calcWrappedSize(const QFont& font, const QString& text, int width)
{
    const QFontMetrics fm(font);
    // The height of 0 does not limit the result, since the bounding rectangle may grow past the
    // one given.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, width), 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return r.size();
}

} // namespace UI::gdi
