#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>

namespace platform {

// One argument of formatText: an integer, a floating-point number, a text or a character.
class PLATFORM_EXPORT FormatArg {
public:
    enum class Kind { None, Signed, Unsigned, Real, Text, Char };

    FormatArg() = default;
    FormatArg(bool v) : m_kind(Kind::Signed), m_signed(v) {}
    FormatArg(int v) : m_kind(Kind::Signed), m_signed(v) {}
    FormatArg(long v) : m_kind(Kind::Signed), m_signed(v) {}
    FormatArg(long long v) : m_kind(Kind::Signed), m_signed(v) {}
    FormatArg(unsigned v) : m_kind(Kind::Unsigned), m_unsigned(v) {}
    FormatArg(unsigned long v) : m_kind(Kind::Unsigned), m_unsigned(v) {}
    FormatArg(unsigned long long v) : m_kind(Kind::Unsigned), m_unsigned(v) {}
    FormatArg(double v) : m_kind(Kind::Real), m_real(v) {}
    FormatArg(float v) : m_kind(Kind::Real), m_real(v) {}
    FormatArg(const QString& v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(QStringView v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const char16_t* v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(QChar v) : m_kind(Kind::Char), m_char(v) {}
    FormatArg(char16_t v) : m_kind(Kind::Char), m_char(v) {}

    Kind kind() const { return m_kind; }
    std::int64_t toSigned() const;
    std::uint64_t toUnsigned() const;
    double toReal() const;
    QStringView text() const { return m_text; }
    QChar character() const;

private:
    Kind m_kind = Kind::None;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    double m_real = 0;
    QStringView m_text;
    QChar m_char;
};

// printf-style formatting that gives the Windows C runtime's texts whatever the C locale
// is: '.' as decimal point, ties rounded away from zero ("%.2f" of 0.125 is "0.13"),
// at least three exponent digits ("%g" of 1e7 is "1e+007"). Supports the flags "-+ #0",
// width and precision (also '*'), the size prefixes h l ll I64 L (ignored) and the
// conversions d i u x X o c s f F e E g G %. A missing argument prints nothing.
PLATFORM_EXPORT QString formatTextV(QStringView format, const FormatArg* args, std::size_t count);

template <class... Args>
QString formatText(QStringView format, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return formatTextV(format, list, sizeof...(Args));
}

// The Windows C runtime's _wtof: skips leading white space, reads the longest prefix of the form
// [sign] digits [. digits] [e|E [sign] digits], and gives 0 when there is none.
PLATFORM_EXPORT double wtof(QStringView text);

// The Windows C runtime's _wtoi (and _wtol, whose long has 32 bits there): skips leading white
// space, reads a sign and the leading digits, and gives 0 when there are none; a number beyond
// the int range gives INT_MAX or INT_MIN.
PLATFORM_EXPORT int wtoi(QStringView text);

} // namespace platform
