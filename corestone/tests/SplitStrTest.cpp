/*
 * Pins down three text helpers: splitting text at a separator, reading the numbers out of a text,
 * and replacing a name in a formula. Most tests run a table of inputs through one call and print
 * the input on failure, so a new edge case is usually one more row. The inputs are UTF-16
 * literals, which lets Chinese text, surrogate pairs and full-width digits reach the code
 * unchanged.
 */
#include "corestone/services/ReplaceStrOfFormuByStr.h"
#include "corestone/services/SplitStr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

using misc::CSplitStr;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Collects the parts by iteration, so the split table can hold iteration, size(), empty() and
// indexing against the same expected list.
QStringList partsOf(const CSplitStr& split)
{
    QStringList parts;
    for (const QString& part : split)
        parts.append(part);
    return parts;
}

struct SplitCase {
    const char16_t* text;
    char16_t separator;
    QStringList parts;
};

} // namespace

// Only one part is ever dropped: the last, and only when it is empty. Two separators alone cut the
// text into three empty parts and leave two; an empty text is a single empty part and leaves none.
TEST(CSplitStrTest, KeepsInnerEmptyPartsAndDropsAnEmptyLastOne)
{
    const SplitCase cases[] = {
        {u"a,,b", u',', {u"a"_qs, u""_qs, u"b"_qs}},
        {u",a", u',', {u""_qs, u"a"_qs}},
        {u"a,", u',', {u"a"_qs}},
        {u",", u',', {u""_qs}},
        {u"", u',', {}},
        {u"1;2;", u';', {u"1"_qs, u"2"_qs}},
        {u";;", u';', {u""_qs, u""_qs}},
        {u"abc", u';', {u"abc"_qs}},
        {u"组,名称,,", u',', {u"组"_qs, u"名称"_qs, u""_qs}},
        {u"a|b,c|", u'|', {u"a"_qs, u"b,c"_qs}},
    };
    for (const SplitCase& c : cases) {
        const CSplitStr split(QString::fromUtf16(c.text), QChar(c.separator));
        EXPECT_EQ(partsOf(split), c.parts) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(split.size(), static_cast<unsigned>(c.parts.size()));
        EXPECT_EQ(split.empty(), c.parts.isEmpty());
        for (int i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(split[i], c.parts[i]);
    }
}

TEST(CSplitStrTest, InitDropsThePartsHeldBefore)
{
    // A second Init replaces both the parts and the separator, and an empty text clears the
    // object.
    CSplitStr split(u"x,y,z"_qs, u',');
    split.Init(u"p;q"_qs, u';');
    EXPECT_EQ(partsOf(split), (QStringList{u"p"_qs, u"q"_qs}));
    split.Init(QString(), u';');
    EXPECT_TRUE(split.empty());
}

TEST(CSplitStrTest, IndexOutsideThePartsGivesAnEmptyText)
{
    // Two parts allow the indexes 0 and 1. One past the end, a negative index and an object that
    // was never filled all give an empty text instead of failing.
    const CSplitStr split(u"a,b"_qs, u',');
    EXPECT_EQ(split[1], u"b"_qs);
    EXPECT_TRUE(split[2].isEmpty());
    EXPECT_TRUE(split[-1].isEmpty());
    EXPECT_TRUE(CSplitStr()[0].isEmpty());
}

TEST(CSplitStrTest, CopiesAreIndependent)
{
    // Refilling the original after the copy must not reach the copy; assignment then replaces the
    // parts the copy held.
    CSplitStr original(u"a,b"_qs, u',');
    CSplitStr copy(original);
    original.Init(u"c"_qs, u',');
    EXPECT_EQ(partsOf(copy), (QStringList{u"a"_qs, u"b"_qs}));
    copy = original;
    EXPECT_EQ(partsOf(copy), QStringList{u"c"_qs});
}

// Anything but an ASCII digit or a point ends a run, so signs and exponents are lost: -5 reads as
// 5 and 1e3 as 1 and 3. Each run gives one value, read up to its second point, so 1.2.3 gives 1.2;
// a run of points alone gives 0.
TEST(CSplitStrGetValTest, ReadsEveryRunOfDigitsAndPoints)
{
    struct Case {
        const char16_t* text;
        std::vector<double> values;
    };
    const Case cases[] = {
        {u"L100x8.5", {100, 8.5}},
        {u"H400*200*8*13", {400, 200, 8, 13}},
        {u"L75*6", {75, 6}},
        {u"PL-12*300", {12, 300}},
        {u"φ20", {20}},
        {u"□200*200*10", {200, 200, 10}},
        {u"-5", {5}},
        {u"1e3", {1, 3}},
        {u"1.2.3", {1.2}},
        {u".", {0}},
        {u"..", {0}},
        {u".5", {0.5}},
        {u"5.", {5}},
        {u"0012.50", {12.5}},
        {u"abc", {}},
        {u"", {}},
        {u"钢板 6 厚", {6}},
        // Full-width and other non-ASCII digits are separators, not numbers.
        {u"１２x3", {3}},
        {u"a\U0001D7D8b7", {7}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(CSplitStr::GetVal(QString::fromUtf16(c.text)), ElementsAreArray(c.values))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(CSplitStrGetValTest, ConvertsLongRunsExactlyAndWithoutFailure)
{
    // Compared without tolerance, so each value must be the double nearest to the written decimal.
    EXPECT_THAT(CSplitStr::GetVal(u"0.1+0.2"_qs), ElementsAre(0.1, 0.2));
    EXPECT_THAT(CSplitStr::GetVal(u"123456789012345678901234567890"_qs),
                ElementsAre(123456789012345678901234567890.0));
    // A 1 with 400 zeros exceeds the largest double, about 1.8e308, and becomes infinity; the run
    // after it must still be read. The last check goes the other way: 1e-401 is too small for a
    // double and becomes 0.
    const std::vector<double> huge = CSplitStr::GetVal(u"1"_qs + QString(400, u'0') + u"x2"_qs);
    ASSERT_EQ(huge.size(), 2u);
    EXPECT_EQ(huge[0], std::numeric_limits<double>::infinity());
    EXPECT_EQ(huge[1], 2);
    EXPECT_THAT(CSplitStr::GetVal(u"0."_qs + QString(400, u'0') + u"1"_qs), ElementsAre(0.0));
}

// A match counts only when no ASCII letter, digit or underscore touches the name, and case
// matters. In L*L2+L the middle L is followed by 2 and stays. The name itself may consist of other
// characters, as the Chinese one does.
TEST(ReplaceStrOfFormuByStrTest, ReplacesWholeWordsOnly)
{
    struct Case {
        const char16_t* formula;
        const char16_t* name;
        const char16_t* replacement;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"L*L2+L", u"L", u"3", u"3*L2+3"},
        {u"a+ab*a", u"a", u"7", u"7+ab*7"},
        {u"L", u"L", u"3", u"3"},
        {u"l*L", u"L", u"3", u"l*3"},
        {u"a_b+a", u"a", u"1", u"a_b+1"},
        {u"2a+a2", u"a", u"1", u"2a+a2"},
        {u"(H)*(H)", u"H", u"400", u"(400)*(400)"},
        // A Chinese character is no word character, so the name next to it is a whole word.
        {u"长L宽*L", u"L", u"5", u"长5宽*5"},
        {u"L根", u"L", u"5", u"5根"},
        {u"\U0001F600L\U0001F600", u"L", u"5", u"\U0001F6005\U0001F600"},
        {u"长度*宽度", u"长度", u"3", u"3*宽度"},
        {u"", u"a", u"1", u""},
        {u"a+b", u"c", u"1", u"a+b"},
        {u"a+b", u"a", u"", u"+b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceStrOfFormuByStr(QString::fromUtf16(c.formula), QString::fromUtf16(c.name),
                                         QString::fromUtf16(c.replacement)),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.formula).toStdString() << " / " << QString::fromUtf16(c.name).toStdString();
}

TEST(ReplaceStrOfFormuByStrTest, TakesNameAndReplacementLiterally)
{
    // Regex syntax in the name is matched as plain text and never throws.
    EXPECT_EQ(ReplaceStrOfFormuByStr(u"a.b+axb"_qs, u"a.b"_qs, u"1"_qs), u"1+axb"_qs);
    // Each name here has a meaning in regex syntax: an open group, an open class, the end of a
    // quoted section and a bare repeat. All must be found as plain characters.
    EXPECT_EQ(ReplaceStrOfFormuByStr(u"x+(a+b"_qs, u"(a"_qs, u"2"_qs), u"x+2+b"_qs);
    EXPECT_EQ(ReplaceStrOfFormuByStr(u"[+a"_qs, u"["_qs, u"0"_qs), u"0+a"_qs);
    EXPECT_EQ(ReplaceStrOfFormuByStr(u"a*\\E*b"_qs, u"\\E"_qs, u"e"_qs), u"a*e*b"_qs);
    EXPECT_EQ(ReplaceStrOfFormuByStr(u"1+*+2"_qs, u"*"_qs, u"^"_qs), u"1+^+2"_qs);
    // Format sequences in the replacement stay as written.
    EXPECT_EQ(ReplaceStrOfFormuByStr(u"a+b"_qs, u"a"_qs, u"$1$&\\n\\"_qs), u"$1$&\\n\\+b"_qs);
    EXPECT_EQ(ReplaceStrOfFormuByStr(u"a+b"_qs, u"a"_qs, u"(?<x>"_qs), u"(?<x>+b"_qs);
}

TEST(ReplaceStrOfFormuByStrTest, EmptyNameReplacesNothing)
{
    // An empty pattern would match at every position, so it has to leave the formula alone.
    EXPECT_EQ(ReplaceStrOfFormuByStr(u"a+b"_qs, QString(), u"1"_qs), u"a+b"_qs);
}

TEST(ReplaceStrOfFormuByStrTest, KeepsLoneSurrogatesAndControlCharacters)
{
    QString formula = u"x+"_qs;
    // Half of a surrogate pair, which a round trip through UTF-8 would not preserve.
    formula.append(QChar(char16_t(0xD800)));
    formula.append(u"+x"_qs);
    formula.append(QChar(u'\0'));
    QString expected = formula;
    // Plain replacement can serve as the expected result because both x stand alone in this
    // formula.
    expected.replace(u"x"_qs, u"9"_qs);
    EXPECT_EQ(ReplaceStrOfFormuByStr(formula, u"x"_qs, u"9"_qs), expected);

    // Built by count, since a zero character inside a terminated literal would end the text when
    // read with fromUtf16.
    const QString nul(1, QChar(u'\0'));
    EXPECT_EQ(ReplaceStrOfFormuByStr(u"+"_qs + nul + u"+"_qs, nul, u"z"_qs), u"+z+"_qs);
}
