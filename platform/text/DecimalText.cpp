/*
 * Converts between doubles and decimal text without regard to the locale. Both forms of
 * plainNumberText end in the shortest fixed text; the one with a digit count first rounds by
 * printing and reading back. parseFieldNumber goes the other way and accepts a text only if the
 * whole of it is a number.
 */
#include "platform/text/DecimalText.h"

#include "platform/text/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {

QString plainNumberText(double value)
{
    // Catches negative zero too, which to_chars would write as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // The longest fixed text of a shortest round trip is the smallest subnormal's (327
    // characters); the largest double's has 309.
    std::array<char, 400> buffer {};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString shownNumberText(double value)
{
    QString text = formatText(u"%g", value);
    // "e+007" becomes "e+07"; "e+100" keeps its three digits.
    const qsizetype e = text.lastIndexOf(u'e');
    if (e >= 0 && text.size() - e == 5 && text[e + 2] == u'0')
        text.remove(e + 2, 1);
    return text;
}

// With 12 digits, -2469.1200000000003 is written as -2.46912000000e+03, read back as the double
// nearest to -2469.12 and then printed in its shortest form. Counts outside 1 to 17 skip the
// rounding.
QString plainNumberText(double value, int significant)
{
    if (!std::isfinite(value) || significant < 1 || significant > 17)
        return plainNumberText(value);
    std::array<char, 40> buffer {};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, significant - 1);
    // Stays in force if the rounded text no longer fits a double: the largest double at one digit
    // becomes 2e+308, which from_chars refuses without touching this variable.
    double rounded = value;
    std::from_chars(buffer.data(), written.ptr, rounded);
    return plainNumberText(rounded);
}

std::optional<double> parseFieldNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    std::string number;
    number.reserve(static_cast<std::size_t>(trimmed.size()));
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E';
        if (!allowed)
            return std::nullopt;
        number += static_cast<char>(u);
    }
    const char* first = number.data();
    const char* last = first + number.size();
    // from_chars takes no leading plus, so it is skipped here. The check below then refuses "+-5",
    // which would otherwise read as -5.
    const bool plus = first != last && *first == '+';
    if (plus)
        ++first;
    if (first == last || *first == '+' || (plus && *first == '-'))
        return std::nullopt;
    double value = 0.0;
    // General format without hex: from_chars reads "1.5", "-.5", "2e3" and refuses "inf"
    // and "nan" by the character check above.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // The end must be reached: "1.2.3" stops at the second point and "1e" before the letter, and
    // both are refused.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace platform
