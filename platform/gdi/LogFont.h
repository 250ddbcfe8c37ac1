#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <cstdint>

class QFont;

namespace UI {

// The attributes of a font as GDI describes them. Kept as numbers so fonts can be compared,
// stored and written in their text form; turned into a QFont where text is measured or drawn.
struct PLATFORM_EXPORT LOGFONTW {
    std::int32_t lfHeight = 0; // < 0: character height in pixels, > 0: cell height
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0; // tenths of a degree
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    QString lfFaceName; // at most 31 characters

    static constexpr int FaceNameMax = 31;

    friend bool operator==(const LOGFONTW&, const LOGFONTW&) = default;
};

PLATFORM_EXPORT QFont toQFont(const LOGFONTW& lf);
PLATFORM_EXPORT LOGFONTW fromQFont(const QFont& font);
// The font the system gives to message texts (the application's general font).
PLATFORM_EXPORT LOGFONTW messageLogFont();

} // namespace UI
