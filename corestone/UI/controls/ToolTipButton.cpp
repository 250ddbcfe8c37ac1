/*
 * Implements a button with a switchable tool tip, a button painted from an image strip, and the
 * helpers that recolour and cut such strips. LoadBitmap recolours the strip once and stores it;
 * after that, hover, press and enable changes only alter which quarter paintEvent copies. The
 * toolbar helper uses the same recolouring.
 */
#include "corestone/UI/controls/ToolTipButton.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace UI {

CToolTipButton::CToolTipButton(QWidget* parent)
    : QPushButton(parent)
{
}

void CToolTipButton::InitToolTip()
{
    // Only the first call marks the tip active, so a later call does not undo a SetToolTipText
    // that switched it off.
    if (m_toolTipCreated)
        return;
    m_toolTipCreated = true;
    m_toolTipActive = true;
}

void CToolTipButton::SetToolTipText(const QString* text, bool activate)
{
    if (!text)
        return;
    InitToolTip();
    m_toolTipText = *text;
    m_toolTipActive = activate;
    // Qt shows no tip for an empty text, so switching off clears Qt's copy while m_toolTipText
    // keeps the words.
    setToolTip(activate ? m_toolTipText : QString());
}

CToolTipRessourceButton::CToolTipRessourceButton(QWidget* parent)
    : CToolTipButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

bool CToolTipRessourceButton::LoadBitmap(const QString& path)
{
    QImage strip(path);
    if (strip.isNull())
        return false;
    return LoadBitmap(strip);
}

bool CToolTipRessourceButton::LoadBitmap(const QImage& strip)
{
    // Four images need at least four columns, otherwise the image width below would be 0.
    if (strip.isNull() || strip.width() < 4)
        return false;
    m_bitmap = strip.convertToFormat(QImage::Format_RGB32);
    ReplaceBackgroundColor(&m_bitmap);
    // Integer division drops spare columns: a strip 66 pixels wide gives images of 16, and its
    // last 2 columns are never drawn.
    m_imageWidth = m_bitmap.width() / 4;
    m_imageHeight = m_bitmap.height();
    setFixedSize(m_imageWidth, m_imageHeight);
    update();
    return true;
}

// The order of the tests sets the priority: a disabled button shows 3 even under the pointer, and
// a held one shows 1 rather than the hover image.
int CToolTipRessourceButton::currentImage() const
{
    if (!isEnabled())
        return 3;
    if (isDown())
        return 1;
    if (m_hover)
        return 2;
    return 0;
}

void CToolTipRessourceButton::paintEvent(QPaintEvent* event)
{
    // Until a strip has been loaded the button has the standard look.
    if (m_bitmap.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The index picks the source column: with images 16 wide, the hover image 2 starts at x = 32.
    painter.drawImage(QPoint(0, 0), m_bitmap,
                      QRect(currentImage() * m_imageWidth, 0, m_imageWidth, m_imageHeight));
}

void CToolTipRessourceButton::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    CToolTipButton::enterEvent(event);
}

void CToolTipRessourceButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    CToolTipButton::leaveEvent(event);
}

QColor ReplaceBackgroundColor(QImage* bitmap)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    if (!bitmap || bitmap->isNull())
        return face;
    // The loop below reads each pixel as a 32-bit QRgb, so any other format is converted first, in
    // the caller's image.
    if (bitmap->format() != QImage::Format_RGB32 && bitmap->format() != QImage::Format_ARGB32)
        *bitmap = bitmap->convertToFormat(QImage::Format_RGB32);
    const QRgb grey = qRgb(192, 192, 192);
    const QRgb replacement = face.rgb();
    for (int y = 0; y < bitmap->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap->scanLine(y));
        for (int x = 0; x < bitmap->width(); ++x) {
            // The top byte is masked off, so the grey matches whatever its alpha; the replacement
            // is written fully opaque.
            if ((line[x] & 0xFFFFFF) == (grey & 0xFFFFFF))
                line[x] = replacement;
        }
    }
    return face;
}

QList<QPixmap> MakeToolbarImageList(const QImage& strip)
{
    QList<QPixmap> images;
    if (strip.isNull())
        return images;
    QImage bitmap = strip.convertToFormat(QImage::Format_RGB32);
    ReplaceBackgroundColor(&bitmap);
    constexpr int width = 16;
    constexpr int height = 15;
    // Only whole images are cut. A strip 40 wide yields those at 0 and 16, and the remaining 8
    // columns are left out. A null strip has already returned an empty list.
    for (int x = 0; x + width <= bitmap.width(); x += width) {
        const QImage image = bitmap.copy(x, 0, width, height);
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(0, 0, 0), Qt::MaskInColor)));
        images << pixmap;
    }
    return images;
}

} // namespace UI
