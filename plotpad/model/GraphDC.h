#pragma once

#include "platform/gdi/ColorRef.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QImage;
class QPainter;

// GDI pen styles a drawing object can carry.
enum : int { PS_SOLID = 0, PS_DASH = 1 };

struct GdiPen {
    int style = PS_SOLID;
    int width = 1;
    UI::COLORREF colour = 0;
};

// The device context the drawing objects paint on: a QPainter with GDI's state (the
// selected pen, text colour, background mode) and GDI's pixel rules, so drawings look as
// they did: no antialiasing, a line leaves out its end pixel, a box its right and bottom
// edge, and a dashed pen wider than one pixel draws solid. Rectangles are GDI rectangles
// held in QRect fields (see platform/gdi/GdiPaint.h).
class CGraphDC {
public:
    explicit CGraphDC(QPainter& painter);

    QPainter& painter() { return m_painter; }

    // Each returns what was selected before, so callers can restore it.
    GdiPen SelectPen(const GdiPen& pen);
    UI::COLORREF SetTextColor(UI::COLORREF colour);
    bool SetBkTransparent(bool transparent);
    const GdiPen& pen() const { return m_pen; }
    UI::COLORREF textColor() const { return m_textColour; }

    void Line(QPoint from, QPoint to);
    void Polyline(const std::vector<QPoint>& points);
    // The outline of the ellipse in the box, with no fill (the hollow brush).
    void Ellipse(const QRect& box);
    // Counterclockwise (on screen) from the radial through `start` to the one through `end`.
    void Arc(const QRect& box, QPoint start, QPoint end);
    QSize GetTextExtent(const QString& text) const;
    void DrawText(const QRect& rect, const QString& text, unsigned format);
    // PatBlt with WHITENESS.
    void PatBltWhite(int x, int y, int width, int height);
    void FillSolidRect(const QRect& rect, UI::COLORREF colour);
    void DrawImage(QPoint at, const QImage& image);

private:
    void applyQtPen();

    QPainter& m_painter;
    GdiPen m_pen {PS_SOLID, 1, 0};
    UI::COLORREF m_textColour = 0;
    bool m_transparent = false;
};
