/*
 * Paints the small tree icons in code and collects them into two image lists, one for the
 * favourites trees and one for the report contents tree. The helpers each return one picture drawn
 * on a transparent square. Trees refer to the pictures by position, so the order of the Add calls
 * is part of the contract.
 */
#include "merovast/favorites/dialogs/TreeImages.h"

#include "corestone/UI/gdi/ImageList.h"

#include <QPainter>
#include <QPixmap>

namespace merovast {
namespace {

QPixmap blank()
{
    QPixmap image(16, 16);
    // A new pixmap starts with undefined content, so it has to be cleared before drawing.
    image.fill(Qt::transparent);
    return image;
}

QPixmap folder(bool open)
{
    QPixmap image = blank();
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x60, 0x00));
    p.setBrush(QColor(0xF0, 0xC8, 0x40));
    p.drawRect(1, 3, 6, 2);
    if (open) {
        p.drawRect(1, 5, 12, 8);
        p.setBrush(QColor(0xFF, 0xE0, 0x80));
        p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 14), QPoint(1, 14)}));
    } else {
        // The outline adds a pixel each way, so this ends at column and row 14, inside the
        // 16-pixel square.
        p.drawRect(1, 5, 13, 9);
    }
    return image;
}

// A steel member: an I-section in outline.
QPixmap component(bool selected)
{
    QPixmap image = blank();
    QPainter p(&image);
    const QColor fill = selected ? QColor(0x30, 0x70, 0xD0) : QColor(0x70, 0x80, 0x90);
    p.setPen(fill.darker(150));
    p.setBrush(fill);
    p.drawRect(2, 2, 11, 2);
    p.drawRect(6, 4, 3, 7);
    p.drawRect(2, 11, 11, 2);
    return image;
}

// A ruled sheet; `accent` tells the kinds of table apart.
QPixmap sheet(QColor accent, bool selected)
{
    QPixmap image = blank();
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(selected ? QColor(0xD8, 0xE8, 0xFF) : Qt::white);
    p.drawRect(2, 1, 11, 13);
    p.setPen(accent);
    // Gives three rules, at y = 4, 7 and 10; the next would be 13, past the limit.
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(4, y, 11, y);
    p.drawLine(7, 3, 7, 13);
    return image;
}

} // namespace

const UI::CImageList& FavoriteTreeImages()
{
    // Built on the first call, since pixmaps need the running GUI application.
    static const UI::CImageList images = [] {
        UI::CImageList list;
        list.Add(folder(false));
        list.Add(folder(true));
        list.Add(component(false));
        list.Add(component(true));
        return list;
    }();
    return images;
}

const UI::CImageList& ReportTreeImages()
{
    static const UI::CImageList images = [] {
        UI::CImageList list;
        list.Add(folder(false));
        list.Add(folder(true));
        // Each table kind takes two neighbouring places, plain and then selected.
        list.Add(sheet(QColor(0x20, 0x60, 0xC0), false));
        list.Add(sheet(QColor(0x20, 0x60, 0xC0), true));
        list.Add(sheet(QColor(0x20, 0xA0, 0x40), false));
        list.Add(sheet(QColor(0x20, 0xA0, 0x40), true));
        return list;
    }();
    return images;
}

} // namespace merovast
