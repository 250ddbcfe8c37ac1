/*
 * Formats text in the manner of printf from an array of typed arguments, and reads numbers from
 * the start of a text. formatTextV walks the format once, gathers each conversion in a Spec and
 * passes arguments in order to formatReal or formatInteger, which finish in pad. Real values go
 * through Decimal, so rounding is done on decimal digits as the Windows C runtime does it. wtof
 * and wtoi work on their own and give 0 where no number starts.
 */
#include "platform/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace platform {

// Gives an integer for whatever kind was passed, so a conversion that does not match its argument
// still has a defined result. An unsigned 18446744073709551615 becomes -1, 3.9 becomes 3, and a
// text gives 0.
std::int64_t FormatArg::toSigned() const
{
    switch (m_kind) {
    case Kind::Signed: return m_signed;
    case Kind::Unsigned: return static_cast<std::int64_t>(m_unsigned);
    // NaN fails both comparisons and so gives 0 as well.
    case Kind::Real:
        // Converting a double outside the range of int64 is undefined; such values print as 0.
        return m_real > -9223372036854775808.0 && m_real < 9223372036854775808.0 ? static_cast<std::int64_t>(m_real) : 0;
    case Kind::Char: return m_char.unicode();
    default: return 0;
    }
}

// Negative values wrap modulo 2^64, so -1 becomes 18446744073709551615; formatInteger cuts that to
// 32 bits where the format asks for no more.
std::uint64_t FormatArg::toUnsigned() const
{
    return m_kind == Kind::Unsigned ? m_unsigned : static_cast<std::uint64_t>(toSigned());
}

double FormatArg::toReal() const
{
    switch (m_kind) {
    case Kind::Real: return m_real;
    case Kind::Signed: return static_cast<double>(m_signed);
    case Kind::Unsigned: return static_cast<double>(m_unsigned);
    default: return 0;
    }
}

// A text yields its first code unit, or the null character when empty. A number is taken as a code
// unit of 16 bits: 65 gives "A", and so does 65601, whose higher bits are dropped.
QChar FormatArg::character() const
{
    if (m_kind == Kind::Char)
        return m_char;
    if (m_kind == Kind::Text)
        return m_text.isEmpty() ? QChar() : m_text.front();
    return QChar(static_cast<char16_t>(toSigned()));
}

namespace {

// Widths and precisions beyond this are taken as this, so a damaged count neither
// overflows nor asks for gigabytes.
constexpr int kMaxCount = 1 << 20;

// Compares in 64 bits before narrowing, so a huge count cannot turn negative on its way to int.
int boundedCount(std::uint64_t count)
{
    return static_cast<int>(std::min<std::uint64_t>(count, kMaxCount));
}

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    // -1 means that none was given, which differs from 0: "%f" prints six decimals and "%.0f"
    // none.
    int precision = -1;
    bool longLong = false;
    QChar conversion;
};

// The digits of a finite, non-negative value as the Windows C runtime sees them: 17 significant
// digits, correctly rounded, then everything further is zero. value = 0.d1d2... * 10^(exponent+1).
struct Decimal {
    std::string digits; // without leading zeros; "0" for zero
    int exponent = 0;   // of the first digit

    // For 123.456 the scientific text is "1.2345600000000000e+02": the digits are joined without
    // the point and the exponent is 2. Expects a finite value that is not negative, since a sign
    // would shift the positions used below.
    static Decimal of(double value)
    {
        Decimal d;
        if (value == 0) {
            d.digits = "0";
            return d;
        }
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16);
        const std::string text(buffer, result.ptr);
        const size_t e = text.find('e');
        d.digits = text.substr(0, 1) + text.substr(2, e - 2);
        d.exponent = std::stoi(text.substr(e + 1));
        return d;
    }

    // Answers '0' on both sides of the stored digits. fixedText relies on this for the zeros
    // between the point and the first digit of 0.05, and for places beyond the 17th digit.
    char digitAt(int index) const
    {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
    }

    // Keeps `count` leading digits, rounding the rest half away from zero. A count of 0 or
    // below keeps nothing but may round up to one unit of the place after the kept ones.
    void roundTo(int count)
    {
        if (count >= static_cast<int>(digits.size()))
            return;
        // Only the first dropped digit decides, so ties go up: 2.5 without decimals gives 3, and
        // 0.125 with two gives 0.13. The callers pass a count of at least 1.
        const bool up = digitAt(count) >= '5';
        digits.resize(static_cast<size_t>(count));
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                // All kept digits were nines. 9.996 cut to three digits becomes "000", then "1000"
                // with the exponent raised from 0 to 1; the digit too many is a zero.
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
        if (digits.empty()) {
            digits = "0";
            zero = true;
        }
    }

    // Set when rounding leaves no digit, so that fixedText writes plain zeros instead of reading
    // positions from the exponent.
    bool zero = false;
};

std::string fixedText(double magnitude, int precision, bool alternate)
{
    Decimal d = Decimal::of(magnitude);
    const bool isZero = magnitude == 0;
    if (!isZero) {
        // The number of leading digits that stay: those before the point plus the decimals.
        // 1234.5678 with two decimals has exponent 3, so 3 + 1 + 2 = 6 digits stay and give
        // 1234.57.
        const int keep = d.exponent + 1 + precision;
        // The first digit lies at least two places after the last printed one, so the value is
        // below half a unit there: 0.0006 with two decimals gives 0.00.
        if (keep < 0) {
            d.digits = "0";
            d.zero = true;
        } else if (keep == 0) {
            // Only rounding can leave something: one unit of the last place.
            if (d.digitAt(0) >= '5') {
                d.digits = "1";
                // Puts the single 1 on the last printed place: 0.006 with two decimals becomes
                // 0.01, and 0.6 with none becomes 1.
                d.exponent = -precision;
            } else {
                d.digits = "0";
                d.zero = true;
            }
        } else {
            d.roundTo(keep);
        }
    }
    std::string out;
    if (isZero || d.zero) {
        out = "0";
        if (precision > 0 || alternate)
            out += '.';
        out.append(static_cast<size_t>(precision), '0');
        return out;
    }
    if (d.exponent < 0) {
        out = "0";
    } else {
        // Whole digits past the 17th come out as zeros, so 2^64 prints as 18446744073709552000.
        for (int i = 0; i <= d.exponent; ++i)
            out += d.digitAt(i);
    }
    if (precision > 0 || alternate)
        out += '.';
    // Decimal place k is the digit at exponent + k. For 0.05 the exponent is -2, so place 1 asks
    // for index -1 and gets a zero, and place 2 gets the 5.
    for (int place = 1; place <= precision; ++place)
        out += d.digitAt(d.exponent + place);
    return out;
}

// Writes at least three exponent digits: 7 gives "e+007", -12 gives "e-012" and 100 gives "e+100".
std::string exponentText(int exponent)
{
    std::string out = exponent < 0 ? "e-" : "e+";
    std::string digits = std::to_string(std::abs(exponent));
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    return out + digits;
}

// Mantissa with `precision` digits after the point, and the exponent, after rounding.
std::string scientificText(double magnitude, int precision, bool alternate, bool upper, int* exponentOut = nullptr,
                           bool withExponent = true)
{
    Decimal d = Decimal::of(magnitude);
    if (magnitude != 0)
        d.roundTo(precision + 1);
    std::string out(1, d.digitAt(0));
    if (precision > 0 || alternate)
        out += '.';
    for (int i = 1; i <= precision; ++i)
        out += d.digitAt(i);
    const int exponent = magnitude == 0 ? 0 : d.exponent;
    // This is the exponent after rounding, which generalText needs to choose its notation.
    if (exponentOut)
        *exponentOut = exponent;
    if (withExponent) {
        std::string e = exponentText(exponent);
        if (upper)
            e[0] = 'E';
        out += e;
    }
    return out;
}

// Turns "1.500" into "1.5" and "2.000" into "2". A text without a point is left alone, since the
// zeros of "100" carry value. It works from the end, so the exponent must be added after it.
std::string stripTrailingZeros(std::string text)
{
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return text;
    size_t end = text.size();
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    if (end == point + 1)
        --end;
    text.resize(end);
    return text;
}

// Chooses between plain and scientific notation by the exponent after rounding. With six digits,
// 999999.5 rounds up to 1000000, its exponent becomes 6, and the result is "1e+006" rather than
// "1000000".
std::string generalText(double magnitude, int precision, bool alternate, bool upper)
{
    if (precision < 0)
        precision = 6;
    // The precision counts significant digits here, and there is always at least one.
    if (precision == 0)
        precision = 1;
    int exponent = 0;
    // Run only for the exponent; the text it returns is dropped.
    scientificText(magnitude, precision - 1, false, upper, &exponent, false);
    std::string out;
    if (exponent < -4 || exponent >= precision) {
        std::string mantissa = scientificText(magnitude, precision - 1, alternate, upper, nullptr, false);
        if (!alternate)
            mantissa = stripTrailingZeros(mantissa);
        std::string e = exponentText(exponent);
        if (upper)
            e[0] = 'E';
        out = mantissa + e;
    } else {
        // Turns significant digits into decimals: 123.456 with six digits has exponent 2, which
        // leaves 6 - 1 - 2 = 3 decimals.
        out = fixedText(magnitude, precision - 1 - exponent, alternate);
        if (!alternate)
            out = stripTrailingZeros(out);
    }
    return out;
}

// Fills up to the width but never shortens. Zeros go behind the first signLength characters, so -5
// at width 5 becomes "-0005" and 0x1F at width 8 becomes "0x00001F". Left alignment wins over zero
// filling.
QString pad(QString body, const Spec& spec, qsizetype signLength, bool allowZero)
{
    const qsizetype missing = spec.width - body.size();
    if (missing <= 0)
        return body;
    if (spec.left)
        return body + QString(missing, u' ');
    if (spec.zero && allowZero)
        return body.left(signLength) + QString(missing, u'0') + body.mid(signLength);
    return QString(missing, u' ') + body;
}

// A plus flag wins over a space flag, and both matter only for values that are not negative.
QString signPrefix(bool negative, const Spec& spec)
{
    if (negative)
        return QStringLiteral("-");
    if (spec.plus)
        return QStringLiteral("+");
    if (spec.space)
        return QStringLiteral(" ");
    return {};
}

QString formatReal(double value, const Spec& spec)
{
    const char c = static_cast<char>(spec.conversion.unicode());
    const bool upper = c == 'E' || c == 'G';
    // signbit also finds negative zero, which prints as "-0.000000". The sign is taken before
    // rounding, so -0.001 with two decimals gives "-0.00". NaN never shows a minus.
    const QString sign = signPrefix(std::signbit(value) && !std::isnan(value), spec);
    if (!std::isfinite(value)) {
        // The Windows C runtime's texts for values that are no numbers.
        const QString text = std::isnan(value) ? QStringLiteral("1.#QNAN") : QStringLiteral("1.#INF");
        return pad(sign + text, spec, sign.size(), false);
    }
    const double magnitude = std::fabs(value);
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    std::string body;
    switch (c) {
    case 'f':
    case 'F': body = fixedText(magnitude, precision, spec.alternate); break;
    case 'e':
    case 'E': body = scientificText(magnitude, precision, spec.alternate, upper); break;
    // Gets the precision as given, because generalText applies its own default and its own rule
    // for 0.
    default: body = generalText(magnitude, spec.precision, spec.alternate, upper); break;
    }
    return pad(sign + QString::fromLatin1(body), spec, sign.size(), true);
}

QString formatInteger(const FormatArg& arg, const Spec& spec)
{
    const char c = static_cast<char>(spec.conversion.unicode());
    std::string digits;
    bool negative = false;
    if (c == 'd' || c == 'i') {
        const std::int64_t v = arg.toSigned();
        negative = v < 0;
        // Negating in unsigned arithmetic keeps the smallest int64 defined; its magnitude,
        // 9223372036854775808, fits no signed type of this size.
        const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        digits = std::to_string(magnitude);
    } else {
        // A signed -1 prints as "ffffffff" with "%x" and as sixteen f with "%llx". Arguments of
        // unsigned kind keep all 64 bits either way.
        std::uint64_t v = arg.toUnsigned();
        // Without a 64-bit size prefix the argument is a 32-bit int, as in the Windows C runtime.
        if (!spec.longLong && arg.kind() == FormatArg::Kind::Signed)
            v &= 0xFFFFFFFFu;
        char buffer[32];
        const int base = c == 'o' ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, base);
        digits.assign(buffer, result.ptr);
        if (c == 'X')
            for (char& ch : digits)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (spec.alternate && v != 0) {
            // This zero joins the digits rather than the prefix, so it counts towards the
            // precision below.
            if (c == 'o')
                digits.insert(digits.begin(), '0');
        }
    }
    // The precision is the least number of digits, sign not counted: -42 with "%.5d" gives
    // "-00042". With a precision of 0 the value 0 has no digits at all.
    if (spec.precision >= 0) {
        if (spec.precision == 0 && digits == "0")
            digits.clear();
        while (static_cast<int>(digits.size()) < spec.precision)
            digits.insert(digits.begin(), '0');
    }
    QString prefix = (c == 'd' || c == 'i') ? signPrefix(negative, spec) : QString();
    if (spec.alternate && (c == 'x' || c == 'X') && arg.toUnsigned() != 0)
        prefix = c == 'x' ? QStringLiteral("0x") : QStringLiteral("0X");
    // A given precision switches off zero filling, so 5 with "%08.3d" gives five blanks and "005".
    return pad(prefix + QString::fromLatin1(digits), spec, prefix.size(), spec.precision < 0);
}

} // namespace

// Handles one conversion per turn in fixed order: flags, width, precision, size prefix, letter.
// For "%-6.2f|" and 3.14159 the flags set left, the width is 6 and the precision 2, which gives
// "3.14", two blanks and the bar. Arguments left over are ignored.
QString formatTextV(QStringView format, const FormatArg* args, std::size_t count)
{
    QString out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    // Gives null once the arguments have run out; the conversion then prints nothing, not even its
    // padding, and a count given as a star is taken as 0.
    auto takeArg = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = format[i];
        if (ch != u'%') {
            out += ch;
            continue;
        }
        // The place of the percent sign is kept so that an unfinished or unknown conversion can be
        // copied from there.
        const qsizetype start = i++;
        if (i < n && format[i] == u'%') {
            out += u'%';
            continue;
        }
        Spec spec;
        for (; i < n; ++i) {
            const QChar f = format[i];
            if (f == u'-') spec.left = true;
            else if (f == u'+') spec.plus = true;
            else if (f == u' ') spec.space = true;
            else if (f == u'#') spec.alternate = true;
            else if (f == u'0') spec.zero = true;
            else break;
        }
        if (i < n && format[i] == u'*') {
            const FormatArg* a = takeArg();
            const std::int64_t width = a ? a->toSigned() : 0;
            // A negative width from an argument means left alignment in its absolute width, so -6
            // acts like "-6" written in the format.
            if (width < 0)
                spec.left = true;
            spec.width = boundedCount(width < 0 ? 0 - static_cast<std::uint64_t>(width) : static_cast<std::uint64_t>(width));
            ++i;
        } else {
            // isDigit accepts digits of other scripts too, whose codes would give wrong numbers
            // here; the limit of 128 keeps to ASCII. Capping at each digit keeps the product
            // within int.
            while (i < n && format[i].isDigit() && format[i].unicode() < 128)
                spec.width = std::min(spec.width * 10 + (format[i++].unicode() - u'0'), kMaxCount);
        }
        if (i < n && format[i] == u'.') {
            ++i;
            // A point with no number after it means precision 0, as in "%.f".
            spec.precision = 0;
            if (i < n && format[i] == u'*') {
                const FormatArg* a = takeArg();
                const std::int64_t precision = a ? a->toSigned() : 0;
                // A negative precision from an argument counts as none given, so the default
                // applies.
                spec.precision = precision < 0 ? -1 : boundedCount(static_cast<std::uint64_t>(precision));
                ++i;
            } else {
                while (i < n && format[i].isDigit() && format[i].unicode() < 128)
                    spec.precision = std::min(spec.precision * 10 + (format[i++].unicode() - u'0'), kMaxCount);
            }
        }
        // Size prefixes: only the 64-bit ones change anything.
        while (i < n) {
            if (format.mid(i).startsWith(u"I64")) {
                spec.longLong = true;
                i += 3;
            } else if (format[i] == u'l' || format[i] == u'h' || format[i] == u'L' || format[i] == u'w') {
                if (format[i] == u'l' && i + 1 < n && format[i + 1] == u'l') {
                    // Of "ll", one letter is skipped here and the other below. A single "l" leaves
                    // the value at 32 bits, the size of a long on Windows.
                    spec.longLong = true;
                    ++i;
                }
                ++i;
            } else {
                break;
            }
        }
        if (i >= n) {
            out += format.mid(start); // an unfinished conversion stays as written
            break;
        }
        spec.conversion = format[i];
        // A letter outside ASCII becomes '\0', which matches no case and so ends in the default
        // branch.
        const char c = spec.conversion.unicode() < 128 ? static_cast<char>(spec.conversion.unicode()) : '\0';
        switch (c) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (const FormatArg* a = takeArg())
                out += formatInteger(*a, spec);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            if (const FormatArg* a = takeArg())
                out += formatReal(a->toReal(), spec);
            break;
        case 's':
        case 'S':
            if (const FormatArg* a = takeArg()) {
                // A number given to "%s" prints as an empty text, but it is used up and the width
                // still applies, so later arguments keep their places.
                QString text = a->kind() == FormatArg::Kind::Text ? a->text().toString()
                    : a->kind() == FormatArg::Kind::Char          ? QString(a->character())
                                                                  : QString();
                // For texts the precision is a limit on length: "%.3s" of "abcdef" gives "abc".
                if (spec.precision >= 0)
                    text.truncate(spec.precision);
                out += pad(text, spec, 0, false);
            }
            break;
        case 'c':
        case 'C':
            if (const FormatArg* a = takeArg())
                out += pad(QString(a->character()), spec, 0, false);
            break;
        default:
            out += format.mid(start, i - start + 1); // unknown conversions are copied
            break;
        }
    }
    return out;
}

// Copies the longest leading number into a plain string and converts that. "1.5abc" gives 1.5 and
// "1,000" gives 1. Only digits, signs, a point and an exponent are gathered, so "inf" and "0x10"
// both give 0.
double wtof(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isSpace = [](QChar c) { return c == u' ' || (c.unicode() >= 0x09 && c.unicode() <= 0x0D); };
    auto isDigit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    while (i < n && isSpace(text[i]))
        ++i;
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += static_cast<char>(text[i++].unicode());
    bool anyDigit = false;
    while (i < n && isDigit(text[i])) {
        number += static_cast<char>(text[i++].unicode());
        anyDigit = true;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && isDigit(text[i])) {
            number += static_cast<char>(text[i++].unicode());
            anyDigit = true;
        }
    }
    // A sign or a point alone is no number.
    if (!anyDigit)
        return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // Looks ahead with its own index, because the letter belongs to the number only if a digit
        // follows: "2e" and "2e+x" both give 2.
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += static_cast<char>(text[j++].unicode());
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                exponent += static_cast<char>(text[j++].unicode());
            number += exponent;
        }
    }
    // Created once and kept for the life of the process. It fixes the decimal point as '.',
    // whatever locale the process has set.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

// Reads leading digits and stops at the first other character: "12abc" gives 12 and "abc" gives 0.
// Values beyond int end at its limits instead of wrapping.
int wtoi(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || (text[i].unicode() >= 0x09 && text[i].unicode() <= 0x0D)))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // One more than the largest int, 2147483648, is enough to tell every overflow and is exactly
    // the magnitude of the smallest int. Holding the value there keeps the multiplication by 10
    // far within long long, however many digits follow.
    constexpr long long beyond = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), beyond);
    // "2147483648" comes down to 2147483647, while "-2147483648" is kept as it is.
    return static_cast<int>(std::clamp(negative ? -value : value, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

} // namespace platform
