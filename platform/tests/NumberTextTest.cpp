/*
 * Holds formatText, wtof and wtoi to the behaviour of the Windows C runtime, largely through
 * tables of input and expected output that a loop walks row by row. The formatText tests go from
 * real numbers over integers and texts to damaged formats and oversized star counts; the others
 * settle how much of a text's start counts as a number. One test changes the numeric locale of the
 * whole process, so it saves the old one and puts it back at its end.
 */
#include "platform/text/NumberText.h"

#include "platform/testsupport/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using platform::formatText;
using platform::wtof;

namespace {

// value is a double, so whole numbers in the table, such as 123456, are converted before they
// reach %g.
struct RealCase {
    const char16_t* format;
    double value;
    const char16_t* expected;
};

} // namespace

TEST(FormatText, RealNumbersAsTheWindowsRuntimeWritesThem)
{
    // A tie is judged by the double's exact binary value, not by its decimal spelling: 0.125 is
    // exact and becomes 0.13. For 0.1 + 0.2 the sum is slightly above 0.3; ten significant digits
    // round that away and %g drops the trailing zeros.
    const RealCase cases[] = {
        // Ties round away from zero.
        {u"%.2f", 0.125, u"0.13"},
        {u"%.2f", -0.125, u"-0.13"},
        {u"%.0f", 2.5, u"3"},
        {u"%.0f", 0.5, u"1"},
        {u"%.0f", -2.5, u"-3"},
        {u"%.2f", 0.005, u"0.01"},
        {u"%.2f", 0.004, u"0.00"},
        {u"%.2f", 99.995, u"100.00"}, // the double lies just above the tie
        {u"%.1f", 9.96, u"10.0"},
        {u"%.2f", 1.005, u"1.00"}, // the double lies below 1.005
        {u"%.3f", 2.0, u"2.000"},
        {u"%.3lf", 1234.5678, u"1234.568"},
        {u"%f", 1.0 / 3, u"0.333333"},
        {u"%.2f", 1e20, u"100000000000000000000.00"},
        {u"%.0f", 0.0, u"0"},
        {u"%#.0f", 3.0, u"3."},
        {u"%8.2f", 3.14159, u"    3.14"},
        {u"%-8.2f|", 3.14159, u"3.14    |"},
        {u"%08.2f", -3.14159, u"-0003.14"},
        {u"%+.1f", 2.25, u"+2.3"},
        // Exponents have at least three digits.
        {u"%g", 1e7, u"1e+007"},
        {u"%g", 1e-5, u"1e-005"},
        {u"%g", 0.0001, u"0.0001"},
        {u"%g", 123456, u"123456"},
        {u"%g", 1234567, u"1.23457e+006"},
        {u"%g", 100, u"100"},
        {u"%g", 0.5, u"0.5"},
        {u"%g", 0, u"0"},
        {u"%g", -7.85, u"-7.85"},
        {u"%g", 7.850000000001, u"7.85"},
        {u"%g", 1e100, u"1e+100"},
        {u"%g", 1.5e-300, u"1.5e-300"},
        {u"%G", 1.5e-10, u"1.5E-010"},
        {u"%.3g", 2.675, u"2.67"}, // 2.67499999...
        {u"%.2g", 0.125, u"0.13"},
        {u"%.10g", 0.1 + 0.2, u"0.3"},
        {u"%e", 12345.678, u"1.234568e+004"},
        {u"%.2e", 9.999, u"1.00e+001"},
        {u"%E", 0.0, u"0.000000E+000"},
    };
    for (const RealCase& c : cases)
        EXPECT_EQ(formatText(c.format, c.value), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.format).toStdString() << " of " << c.value;
}

TEST(FormatText, NotANumberAndInfinity)
{
    EXPECT_EQ(formatText(u"%g", std::numeric_limits<double>::infinity()), QStringLiteral("1.#INF"));
    EXPECT_EQ(formatText(u"%f", -std::numeric_limits<double>::infinity()), QStringLiteral("-1.#INF"));
    // The precision of 2 does not shorten the text for a value that is not a number.
    EXPECT_EQ(formatText(u"%.2f", std::numeric_limits<double>::quiet_NaN()), QStringLiteral("1.#QNAN"));
}

TEST(FormatText, IntegersTextsAndCharacters)
{
    EXPECT_EQ(formatText(u"%d|%i|%u", -42, 7, 3u), QStringLiteral("-42|7|3"));
    // The int -1 is shown as its 32-bit unsigned value, 2^32 - 1.
    EXPECT_EQ(formatText(u"%u", -1), QStringLiteral("4294967295"));
    // The number needs more than 32 bits, so I64 has to carry the argument through at full width.
    EXPECT_EQ(formatText(u"%I64d", -9000000000LL), QStringLiteral("-9000000000"));
    EXPECT_EQ(formatText(u"%04d/%02d/%02d %02d:%02d:%02d:%03d", 2026, 12, 5, 1, 9, 4, 7),
              QStringLiteral("2026/12/05 01:09:04:007"));
    EXPECT_EQ(formatText(u"%x %X %#x %o", 255, 255, 255, 8), QStringLiteral("ff FF 0xff 10"));
    EXPECT_EQ(formatText(u"%5d|%-5d|%+d|% d", 42, 42, 42, 42), QStringLiteral("   42|42   |+42| 42"));
    EXPECT_EQ(formatText(u"%.3d", 7), QStringLiteral("007"));
    // The width counts characters, not bytes: 钢 is one character, so %-4s adds three blanks.
    EXPECT_EQ(formatText(u"%-4s%s", QStringLiteral("钢"), QStringLiteral("板")), QStringLiteral("钢   板"));
    EXPECT_EQ(formatText(u"%s.%s%i", QStringLiteral("a.kqd"), QStringLiteral("bak"), 3), QStringLiteral("a.kqd.bak3"));
    EXPECT_EQ(formatText(u"%.2s", QStringLiteral("abc")), QStringLiteral("ab"));
    EXPECT_EQ(formatText(u"%c%c", QChar(u'钢'), u'x'), QStringLiteral("钢x"));
    EXPECT_EQ(formatText(u"100%%"), QStringLiteral("100%"));
    // Each star takes an argument ahead of the value: width 7, then precision 1. The tie 2.25
    // becomes 2.3, and four blanks fill the seven columns.
    EXPECT_EQ(formatText(u"%*.*f", 7, 1, 2.25), QStringLiteral("    2.3"));
    // A real number given for an integer conversion is truncated; one beyond 64 bits is 0.
    EXPECT_EQ(formatText(u"%d|%d|%d|%d", 2.9, -2.9, 1e300, -1e19), QStringLiteral("2|-2|0|0"));
    EXPECT_EQ(formatText(u"%d", std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
}

TEST(FormatText, FormatBuiltFromAFormat)
{
    // %% leaves a plain percent sign and %i takes the 3, while lf is ordinary text here, so the
    // result is itself a format.
    const QString format = formatText(u"%%.%ilf", 3);
    EXPECT_EQ(format, QStringLiteral("%.3lf"));
    // 0.0625 is an exact tie at three places and rounds away from zero.
    EXPECT_EQ(formatText(format, 0.0625), QStringLiteral("0.063"));
}

TEST(FormatText, MissingArgumentsAndBadFormatsDoNotCrash)
{
    // A conversion with no argument left writes nothing, and the text around it stays.
    EXPECT_EQ(formatText(u"a%db%sc"), QStringLiteral("abc"));
    // A conversion that is cut short or has an unknown letter is copied as written, even though an
    // argument is there for it.
    EXPECT_EQ(formatText(u"tail %", 1), QStringLiteral("tail %"));
    EXPECT_EQ(formatText(u"%.2", 1.0), QStringLiteral("%.2"));
    EXPECT_EQ(formatText(u"%q", 1), QStringLiteral("%q"));
}

TEST(FormatText, StarCountsFromDamagedValuesStayBounded)
{
    // Counts taken from the arguments are capped like written ones, so neither the sign
    // flip of the most negative width nor a precision near INT_MAX can overflow.
    constexpr qsizetype cap = 1 << 20;
    // One digit, the decimal point and the capped number of decimals make 2 + cap.
    EXPECT_EQ(formatText(u"%.*f", std::numeric_limits<int>::max(), 1.0).size(), 2 + cap);
    // 1LL << 40 has 32 zero bits at its low end, so cutting it to an int would give precision 0
    // instead of the cap. The 5 extra characters are the exponent, e+000.
    EXPECT_EQ(formatText(u"%.*e", 1LL << 40, 1.0).size(), 2 + cap + 5);
    const QString wide = formatText(u"%*d", 1000000000000LL, 5);
    EXPECT_EQ(wide.size(), cap);
    EXPECT_TRUE(wide.endsWith(u" 5"));
    // A negative star width means left-aligned, so the digit comes first and the blanks follow it.
    const QString left = formatText(u"%*d", std::numeric_limits<int>::min(), 5);
    EXPECT_EQ(left.size(), cap);
    EXPECT_TRUE(left.startsWith(u"5 "));
    EXPECT_EQ(formatText(u"%*d|", -3, 5), QStringLiteral("5  |"));
    // A negative star precision counts as none given, so %f falls back to six decimals.
    EXPECT_EQ(formatText(u"%.*f", -1, 0.5), QStringLiteral("0.500000"));
}

TEST(FormatText, IgnoresTheCLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because later setlocale calls may overwrite the buffer the pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        // Compile a German locale into a private folder when the machine has none.
        const QString dir = testsupport::makeTempDir(QStringLiteral("locale"));
        QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                                        QStringLiteral("UTF-8"), dir + QStringLiteral("/de_DE.UTF-8")});
        // Has to be set before the second setlocale call, which looks for the compiled locale in
        // this folder.
        qputenv("LOCPATH", QFile::encodeName(dir));
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            GTEST_SKIP() << "no locale with a decimal comma available";
    }
    // Shows that the locale really took effect; without this the checks below could pass and prove
    // nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5"); // the C runtime now writes a comma
    EXPECT_EQ(formatText(u"%.2f", 1.5), QStringLiteral("1.50"));
    EXPECT_EQ(wtof(u"1.5"), 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Wtof, LongestDecimalPrefix)
{
    // An exponent counts only when it has digits: in 2e+x the number ends after the 2. With no
    // digits in front, as in -e5, the result is 0.
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"12.5", 12.5},
        {u"  \t12.5abc", 12.5},
        {u"-.5", -0.5},
        {u"+3.", 3},
        {u"1e3", 1000},
        {u"1E-2x", 0.01},
        {u"2e", 2},
        {u"2e+", 2},
        {u"2e+x", 2},
        {u"12,5", 12},
        {u"abc", 0},
        {u"", 0},
        {u".", 0},
        {u"-", 0},
        {u"-e5", 0},
        {u"\u00a012", 0}, // only the Windows C runtime's white space is skipped
        {u"\uff11\uff12", 0}, // full-width digits are no digits
        {u"0.1", 0.1},
        {u"7.85e-6", 7.85e-6},
    };
    // Compared exactly, without a tolerance, so 0.1 and 7.85e-6 must give the very double the
    // compiler makes of the same literal.
    for (const auto& c : cases)
        EXPECT_EQ(wtof(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(std::isinf(wtof(u"1e999")));
    EXPECT_EQ(wtof(u"1e-999"), 0.0);
}

TEST(Wtoi, LeadingIntegerClampedToInt)
{
    // Clamping depends on the value, not on the number of digits: the long row of zeros before the
    // 7 must not count as an overflow, whereas 2147483648, one above INT_MAX, does.
    const struct {
        const char16_t* text;
        int value;
    } cases[] = {
        {u"42", 42},
        {u" \t\r\n\v\f-17x", -17},
        {u"+08", 8},
        {u"3.9", 3},
        {u"12 34", 12},
        {u"", 0},
        {u"abc", 0},
        {u"-", 0},
        {u"- 5", 0}, // no blank between sign and digits
        {u"\u00a012", 0}, // only the Windows C runtime's white space is skipped
        {u"\u300012", 0},
        {u"\uff11\uff12", 0}, // full-width digits are no digits
        {u"2147483647", INT_MAX},
        {u"2147483648", INT_MAX}, // beyond the int range saturates
        {u"99999999999999999999999", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"-2147483649", INT_MIN},
        {u"-99999999999999999999999", INT_MIN},
        {u"0000000000000000000000007", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::wtoi(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}
