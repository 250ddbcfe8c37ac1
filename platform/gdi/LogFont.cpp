/*
 * Converts between LOGFONTW records and QFont; record fields such as lfWidth and lfEscapement are
 * not carried over in either direction.
 */
#include "platform/gdi/LogFont.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace UI {

namespace {
double screenDpi()
{
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->logicalDotsPerInchY();
    return 96.0;
}
} // namespace

QFont toQFont(const LOGFONTW& lf)
{
    QFont f = lf.lfFaceName.isEmpty() ? QApplication::font() : QFont(lf.lfFaceName);
    // The sign is dropped, so 12 and -12 give the same pixel size; 0 leaves the font's size as it
    // is.
    if (lf.lfHeight != 0)
        f.setPixelSize(std::max(1, std::abs(lf.lfHeight)));
    if (lf.lfWeight > 0)
        f.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(lf.lfWeight), 1, 1000)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

LOGFONTW fromQFont(const QFont& font)
{
    LOGFONTW lf;
    int pixels = font.pixelSize();
    // A font sized in points reports no pixel size, so it is derived from the screen: 9 points at
    // 96 dpi give 12 pixels, stored as -12.
    if (pixels <= 0)
        pixels = static_cast<int>(std::lround(font.pointSizeF() * screenDpi() / 72.0));
    lf.lfHeight = -std::max(1, pixels);
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = 1; // DEFAULT_CHARSET
    lf.lfFaceName = font.family().left(LOGFONTW::FaceNameMax);
    return lf;
}

LOGFONTW messageLogFont() { return fromQFont(QApplication::font()); }

} // namespace UI
