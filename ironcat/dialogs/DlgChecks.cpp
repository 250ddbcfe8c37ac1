/*
 * Checks and formats dialog input: refusing a field with a message, testing for digits, and
 * turning text into a number and back. The conversions use from_chars and to_chars, so the decimal
 * point does not depend on the locale.
 */
#include "ironcat/dialogs/DlgChecks.h"

#include "platform/msgbox/MessageBox.h"

#include <QWidget>
#include <charconv>
#include <cmath>
#include <string>

namespace VL_MAT {

void RefuseField(QWidget* field, const QString& message, unsigned icon)
{
    platform::messageBox(message, QString(), platform::MB_OK | icon, field ? field->window() : nullptr);
    if (field)
        field->setFocus();
}

bool IsDigitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The whole trimmed text must be a number: "1e3" gives 1000, while an empty text, "1.5x" and the
// overflowing "1e999" give nothing.
std::optional<double> ParseNumber(const QString& text)
{
    const std::string number = text.trimmed().toStdString();
    // Plain decimal numbers only: from_chars would also take "inf" and "nan".
    for (char c : number) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    const char* first = number.data();
    const char* last = first + number.size();
    // from_chars does not accept a leading plus sign, so it is skipped.
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

// A coefficient stored as the float 0.1 is 0.10000000149011612 as a double; going through the
// float writes it as 0.1.
QString ShortestText(double value)
{
    char buffer[400];
    const float single = static_cast<float>(value);
    const auto [end, error] = std::isfinite(value) && static_cast<double>(single) == value
        ? std::to_chars(buffer, buffer + sizeof buffer, single, std::chars_format::fixed)
        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace VL_MAT
