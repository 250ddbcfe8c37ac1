#pragma once

#include "corestone/CorestoneExport.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPaintDevice;
class QPainter;

namespace UI {
class CAutoFont;
}

namespace report {

// Text alignments of TextOut.
enum : unsigned {
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
};

// Mapping modes: device units with y down, or 0.01 mm with y up.
enum : int {
    MM_TEXT = 1,
    MM_HIMETRIC = 3,
};

// What the report printer draws on. Report pages are laid out in 0.01 mm with y growing
// upwards from the top of the printable area; a text's y is its top edge.
class CORESTONE_EXPORT CPrintCanvas {
public:
    virtual ~CPrintCanvas();

    // True for a printer, the preview included.
    virtual bool IsPrinting() const = 0;
    // Returns the previous mode.
    virtual int SetMapMode(int mode) = 0;
    // Height of the printable area in whole millimetres.
    virtual int GetVertSize() const = 0;
    // Font heights are in logical units: above 0 the cell height, below 0 the character height.
    virtual void SelectFont(const UI::CAutoFont& font) = 0;
    // Width and height of a one-line text in the selected font, in logical units.
    virtual QSize GetTextExtent(const QString& text) const = 0;
    // Returns the previous alignment.
    virtual unsigned SetTextAlign(unsigned align) = 0;
    virtual void TextOut(int x, int y, const QString& text) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
};

// A canvas over a painter. Only positions are converted to device units, so texts are drawn
// upright whatever way the logical y axis points. A canvas with an attribute device (a
// preview's page drawn on screen for a printer) measures text and the page on that device
// and only draws on the painter's, so a page is cut and laid out exactly as on paper.
class CORESTONE_EXPORT CPainterCanvas : public CPrintCanvas {
public:
    // `attributes` (not owned) defaults to the painter's device; the painter need not be
    // active while only the page is measured.
    explicit CPainterCanvas(QPainter& painter, const QPaintDevice* attributes = nullptr);
    ~CPainterCanvas() override;

    bool IsPrinting() const override;
    int SetMapMode(int mode) override;
    int GetVertSize() const override;
    void SelectFont(const UI::CAutoFont& font) override;
    QSize GetTextExtent(const QString& text) const override;
    unsigned SetTextAlign(unsigned align) override;
    void TextOut(int x, int y, const QString& text) override;
    void Line(int x1, int y1, int x2, int y2) override;

    // The printable area of the attribute device in 0.01 mm as a GDI rectangle: (0, 0) to
    // (width, -height).
    QRect DrawRect() const;
    static QRect DrawRectOf(const QPaintDevice& device);
    // The device point of a logical point in the current mapping mode.
    QPointF ToDevice(int x, int y) const;

private:
    const QPaintDevice* attributes() const;
    double logicalToDevice(double length, bool vertical, const QPaintDevice* device) const;

    QPainter& m_painter;
    const QPaintDevice* m_attributes;
    int m_mapMode = MM_TEXT;
    unsigned m_align = TA_LEFT;
    QFont m_font;
};

} // namespace report
