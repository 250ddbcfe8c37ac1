/*
 * Converts between UTF-16 QString and wide strings that hold one code point per wchar_t, joining
 * and splitting surrogate pairs on the way.
 */
#include "corestone/services/WideText.h"

namespace misc::detail {

std::wstring toWide(QStringView text)
{
    std::wstring wide;
    wide.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        // A high surrogate joins only with a low one right after it: D83D DE00 becomes 1F600, and
        // i skips the second unit.
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            wide.push_back(static_cast<wchar_t>(QChar::surrogateToUcs4(unit, text[i + 1].unicode())));
            ++i;
        } else {
            wide.push_back(static_cast<wchar_t>(unit));
        }
    }
    return wide;
}

QString fromWide(const std::wstring& text)
{
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (const wchar_t c : text) {
        const auto code = static_cast<char32_t>(c);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            result.append(QChar(QChar::highSurrogate(code)));
            result.append(QChar(QChar::lowSurrogate(code)));
        } else if (code <= 0xFFFF) {
            result.append(QChar(static_cast<char16_t>(code)));
        } else {
            // Values above 10FFFF are no code points, so U+FFFD takes their place.
            result.append(QChar(QChar::ReplacementCharacter));
        }
    }
    return result;
}

} // namespace misc::detail
