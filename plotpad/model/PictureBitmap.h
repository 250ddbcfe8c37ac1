#pragma once

#include "platform/gdi/ColorRef.h"

#include <QImage>
#include <QString>

class CGraphDC;
class IGraphUi;
namespace platform {
class CArchive;
}

// The background picture of a drawing, kept inside the drawing file as raw bitmap bits so
// the image file is not needed afterwards.
class CPictureBitmap {
public:
    explicit CPictureBitmap(UI::COLORREF fill = UI::RGB(255, 255, 255)) : m_crFill(fill) {}

    bool HasBitmap() const { return !m_image.isNull(); }
    const QImage& image() const { return m_image; }
    void SetImage(const QImage& image);
    void DeleteObject() { m_image = QImage(); }
    UI::COLORREF fillColour() const { return m_crFill; }

    // Only when there is no picture yet: the image of a .bmp, .ico, .jpg, .jpeg or .gif file
    // (the first of those found in the name, in that order, decides), drawn over `fill` (-1: this picture's own fill
    // colour) where it is transparent. Whether a picture was made.
    bool LoadFromFile(const QString& path, qint64 fill = -1);
    // The user's choice of a picture file; false when cancelled. A file that gives no
    // picture leaves the old one, and still answers true.
    bool Choose(IGraphUi& ui);
    void DrawAt(CGraphDC& dc) const;
    // The picture block (stored as 32-bit B, G, R, 0 pixels, or one bit deep for a picture
    // read so; read at 32, 24, 16 (5-6-5) and 1 bit per pixel, other depths load without a
    // picture; a block of zeros is a one-bit picture of one pixel, written back so),
    // then the fill colour.
    void Serialize(platform::CArchive& ar);

private:
    void StoreMono(platform::CArchive& ar) const;

    QImage m_image;
    UI::COLORREF m_crFill;
};
