/*
 * Checks how numbers become text and come back, with tables of values run through a loop. Plain
 * text must hold no exponent and read back through `wtof` to an equal double, unless a digit count
 * is given, which rounds it. Shown text is held against the stored `%g` form, and field input must
 * either parse to a finite number or give an empty optional.
 */
#include "platform/text/DecimalText.h"

#include "platform/text/NumberText.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

TEST(PlainNumberText, WritesNoExponentAndReadsBackExactly)
{
    // The sum 0.1 + 0.2 needs all 17 significant digits to read back as the same double. Negative
    // zero loses its sign in the text, yet passes the read-back check because -0.0 == 0.0.
    const struct {
        double value;
        QString text;
    } cases[] = {
        {99999, u"99999"_s},          {100000, u"100000"_s},          {1e6, u"1000000"_s},
        {0.0005, u"0.0005"_s},        {1e-7, u"0.0000001"_s},         {-2.5e-8, u"-0.000000025"_s},
        {7.85, u"7.85"_s},            {0.1 + 0.2, u"0.30000000000000004"_s}, {-0.0, u"0"_s},
        {1e22, u"10000000000000000000000"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::plainNumberText(c.value), c.text) << c.value;
        EXPECT_EQ(platform::wtof(c.text), c.value) << c.value;
    }
    // The extremes still fit and read back.
    for (const double value : {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::min()}) {
        // No exponent means long text here: the largest double has 309 digits, and the smallest
        // has 323 zeros after the point before its 5.
        const QString text = platform::plainNumberText(value);
        EXPECT_FALSE(text.contains(u'e')) << value;
        EXPECT_EQ(platform::wtof(text), value) << value;
    }
}

TEST(PlainNumberText, RoundedToSignificantDigitsDropsArithmeticNoise)
{
    EXPECT_EQ(platform::plainNumberText(1.23456 * 1000 * -2, 15), u"-2469.12"_s);
    EXPECT_EQ(platform::plainNumberText(0.1 + 0.2, 15), u"0.3"_s);
    EXPECT_EQ(platform::plainNumberText(-2.5e-8, 15), u"-0.000000025"_s);
    // Rounding to 15 digits turns ...345678 into ...346, and three zeros then fill the places up
    // to the point so the magnitude stays.
    EXPECT_EQ(platform::plainNumberText(123456789012345678.0, 15), u"123456789012346000"_s);
    EXPECT_EQ(platform::plainNumberText(0.1 + 0.2, 17), u"0.30000000000000004"_s);
}

TEST(ShownNumberText, GivesTwoDigitExponentsWhereTheStoredFormHasThree)
{
    // Six significant digits decide the form: 123456 still fits, while 1234567 goes to
    // 1.23457e+06. An exponent that needs three digits, as in 1e+100, keeps them.
    const struct {
        double value;
        QString shown;
    } cases[] = {
        {12345678, u"1.23457e+07"_s}, {7.85, u"7.85"_s},   {0, u"0"_s},          {1e-5, u"1e-05"_s},
        {-1.5e-10, u"-1.5e-10"_s},    {1e100, u"1e+100"_s}, {123456, u"123456"_s}, {1234567, u"1.23457e+06"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::shownNumberText(c.value), c.shown) << c.value;
    // The stored form keeps the old runtime's three digits.
    EXPECT_EQ(platform::formatText(u"%g", 12345678.0), u"1.23457e+007"_s);
}

TEST(ParseFieldNumber, AcceptsOnlyFiniteNumbersInPlainNotation)
{
    // An empty optional means the text is refused, which differs from a parsed 0. Blanks around a
    // number are allowed but blanks alone are not, and 1e999 is refused because it overflows a
    // double.
    const struct {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {u"12"_s, 12.0},      {u" -2.5 "_s, -2.5}, {u"+3"_s, 3.0},    {u".5"_s, 0.5},       {u"5."_s, 5.0},
        {u"2e3"_s, 2000.0},   {u"1E-2"_s, 0.01},   {u"nan"_s, {}},    {u"inf"_s, {}},       {u"-inf"_s, {}},
        {u"infinity"_s, {}},  {u"NaN"_s, {}},      {u"1,000"_s, {}},  {u"0x10"_s, {}},      {u"1e999"_s, {}},
        {u""_s, {}},          {u" "_s, {}},        {u"-"_s, {}},      {u"+-1"_s, {}},       {u"--1"_s, {}},
        {u"1.2.3"_s, {}},     {u"12a"_s, {}},      {u"１２"_s, {}},     {u"1e"_s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::parseFieldNumber(c.text), c.value) << c.text.toStdString();
}
