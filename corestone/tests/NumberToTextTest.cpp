/*
 * Tables of inputs and expected texts pin down how numbers are formatted, with and without
 * trailing zeros, and how a title is cut out of a path.
 */
#include "corestone/services/NumberToText.h"

#include <gtest/gtest.h>

TEST(NumberToText, FixedDecimalsAndTrimmedTexts)
{
    // Trimming removes zeros just behind the decimal point, so 100 stays 100. A negative value
    // that rounds to zero keeps its sign.
    const struct {
        double value;
        int decimals;
        const char16_t* fraction;
        const char16_t* trimmed;
    } cases[] = {
        {2.345, 0, u"2", u"2"},
        {1, 2, u"1.00", u"1"},
        {100, 0, u"100", u"100"},
        {2.5, 3, u"2.500", u"2.5"},
        {3, 2, u"3.00", u"3"},
        {0.125, 2, u"0.13", u"0.13"}, // ties away from zero, as the Windows C runtime
        {-0.004, 2, u"-0.00", u"-0"},
        {1234.5678, 3, u"1234.568", u"1234.568"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(do_fraction(c.value, c.decimals), QString::fromUtf16(c.fraction)) << c.value;
        EXPECT_EQ(ToString(c.value, c.decimals), QString::fromUtf16(c.trimmed)) << c.value;
    }
}

TEST(NumberToText, FileTitles)
{
    // The extension starts at the last dot, hence archive.tar, and a path ending in a separator
    // has an empty title.
    const struct {
        const char16_t* path;
        bool keep;
        const char16_t* title;
    } cases[] = {
        {u"D:\\x\\y.txt", false, u"y"},
        {u"D:\\x\\y.txt", true, u"y.txt"},
        {u"D:\\x\\", false, u""},
        {u"/home/u/工程.kqd", false, u"工程"},
        {u"a\\b/c.txt", false, u"b/c"}, // a backslash wins over a later slash
        {u"plain", false, u"plain"},
        {u"archive.tar.gz", false, u"archive.tar"},
        {u"", false, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleFrmPath(QString::fromUtf16(c.path), c.keep), QString::fromUtf16(c.title))
            << QString::fromUtf16(c.path).toStdString();
}
