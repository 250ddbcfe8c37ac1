/*
 * Turns doubles into decimal text, by hand for ordinary values and through the platform formatter
 * for the rest. std::to_chars supplies 17 significant digits and an exponent, fixedChars rounds
 * that digit text at the wanted place and lays it out, and AppendFixed puts the sign in front. The
 * trimmed form is cut from the fixed one. CNumberTexts sits on top and keeps finished texts by
 * value, decimals and form, so a repeated request can be answered without formatting.
 */
#include "ledgerbook/model/FixedText.h"

#include "platform/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace VL_RESULT {
namespace {

constexpr int kMaxDecimals = 20;
constexpr int kMaxExponent = 40;
constexpr int kDigits = 17;

// Writes the fixed text of a finite, non-negative magnitude into `out` (room for
// kMaxExponent + kMaxDecimals + 3 characters); gives its length, or -1 when the value or
// the precision lies outside what this handles.
int fixedChars(double magnitude, int decimals, char* out)
{
    if (decimals < 0 || decimals > kMaxDecimals)
        return -1;
    char digits[kDigits + 1] = {};
    int exponent = 0;
    bool zero = magnitude == 0;
    int count = kDigits;
    if (!zero) {
        char buffer[40];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, kDigits - 1);
        if (result.ec != std::errc())
            return -1;
        // "d.dddddddddddddddde±xx"
        digits[0] = buffer[0];
        for (int i = 1; i < kDigits; ++i)
            digits[i] = buffer[i + 1];
        const char* e = buffer + kDigits + 1;
        if (*e != 'e')
            return -1;
        // std::from_chars accepts a minus but no plus sign, so a plus is stepped over first.
        std::from_chars(e + (e[1] == '+' ? 2 : 1), result.ptr, exponent);
        if (exponent > kMaxExponent)
            return -1;
        // How many leading digits survive: 12.345 with one decimal has exponent 1, so 1 + 1 + 1 =
        // 3 digits stay and give 12.3. From 17 upwards nothing is rounded, and digitAt fills the
        // places beyond the known digits with zeros.
        const int keep = exponent + 1 + decimals;
        if (keep < 0) {
            zero = true;
        } else if (keep == 0) {
            // Only rounding can leave something: one unit of the last place.
            if (digits[0] >= '5') {
                // For example 0.007 with two decimals: exponent -3 keeps no digit, the 7 rounds
                // up, and a single 1 at exponent -2 reads 0.01.
                digits[0] = '1';
                count = 1;
                exponent = -decimals;
            } else {
                zero = true;
            }
        } else if (keep < kDigits) {
            const bool up = digits[keep] >= '5';
            count = keep;
            if (up) {
                int i = count - 1;
                while (i >= 0 && digits[i] == '9')
                    digits[i--] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    // All nines: one more leading digit.
                    for (int j = count; j > 0; --j)
                        digits[j] = digits[j - 1];
                    // 99.5 without decimals arrives here as 00 and leaves as 100, with the
                    // exponent raised from 1 to 2 so that three integer digits are written.
                    digits[0] = '1';
                    ++count;
                    ++exponent;
                }
            }
        }
    }
    auto digitAt = [&](int index) { return index >= 0 && index < count ? digits[index] : '0'; };
    int n = 0;
    if (zero) {
        out[n++] = '0';
        if (decimals > 0)
            out[n++] = '.';
        for (int i = 0; i < decimals; ++i)
            out[n++] = '0';
        return n;
    }
    if (exponent < 0) {
        out[n++] = '0';
    } else {
        for (int i = 0; i <= exponent; ++i)
            out[n++] = digitAt(i);
    }
    if (decimals > 0)
        out[n++] = '.';
    for (int place = 1; place <= decimals; ++place)
        out[n++] = digitAt(exponent + place);
    return n;
}

QString platformFixed(double value, int decimals)
{
    return platform::formatText(platform::formatText(u"%%.%ilf", decimals), value);
}

} // namespace

void AppendFixed(QString& out, double value, int decimals)
{
    char text[kMaxExponent + kMaxDecimals + 4];
    const int length = std::isfinite(value) ? fixedChars(std::fabs(value), decimals, text) : -1;
    if (length < 0) {
        out += platformFixed(value, decimals);
        return;
    }
    // The sign comes from the value and not from the rounded digits, so -0.001 with two decimals
    // gives -0.00.
    if (std::signbit(value))
        out += u'-';
    const qsizetype at = out.size();
    out.resize(at + length);
    char16_t* to = reinterpret_cast<char16_t*>(out.data()) + at;
    for (int i = 0; i < length; ++i)
        to[i] = static_cast<char16_t>(text[i]);
}

QString FixedText(double value, int decimals)
{
    QString text;
    text.reserve(24);
    AppendFixed(text, value, decimals);
    return text;
}

QString TrimmedFixedText(double value, int decimals)
{
    QString text = FixedText(value, decimals);
    // Without a point the zeros belong to the integer part, and 100 must not shrink to 1.
    if (!text.contains(u'.'))
        return text;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u'0')
        --end;
    if (end > 0 && text[end - 1] == u'.')
        --end;
    text.truncate(end);
    return text;
}

CNumberTexts& CNumberTexts::ForThisThread()
{
    thread_local CNumberTexts texts;
    return texts;
}

// The returned reference points into the table: a later call on the same thread may overwrite that
// slot, so copy the text if it has to last beyond the next Get.
const QString& CNumberTexts::Get(double value, int decimals, Form form)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const std::uint64_t key = static_cast<std::uint64_t>(decimals & 0xFF) << 2 | static_cast<std::uint64_t>(form);
    const std::uint64_t mixed = (bits ^ (key << 54)) * 0x9E3779B97F4A7C15ull;
    Slot& slot = m_slots[static_cast<std::size_t>(mixed >> (64 - kSlotBits))];
    // The slot number is only a hash, so the full request is compared. Without the used flag, a
    // fresh slot would match the value 0 in Fixed form with no decimals and return its empty text.
    if (!slot.used || slot.bits != bits || slot.decimals != decimals || slot.form != form) {
        switch (form) {
        case Form::Fixed: slot.text = FixedText(value, decimals); break;
        case Form::Trimmed: slot.text = TrimmedFixedText(value, decimals); break;
        case Form::General: slot.text = platform::formatText(u"%g", value); break;
        }
        slot.bits = bits;
        slot.decimals = decimals;
        slot.form = form;
        slot.used = true;
    }
    return slot.text;
}

} // namespace VL_RESULT
