#include "platform/codepage/AnsiCodePage.h"

#include <gtest/gtest.h>

using platform::fromAnsi;
using platform::toAnsi;

TEST(AnsiCodePage, ChineseRoundTripsThroughCp936Bytes)
{
    // "工程量" in GB2312: B9A4 B3CC C1BF.
    const QByteArray gb("\xB9\xA4\xB3\xCC\xC1\xBF", 6);
    EXPECT_EQ(fromAnsi(gb), QStringLiteral("工程量"));
    EXPECT_EQ(toAnsi(QStringLiteral("工程量")), gb);
    EXPECT_EQ(toAnsi(QStringLiteral("Q235B 钢")), QByteArray("Q235B \xB8\xD6"));
}

TEST(AnsiCodePage, Cp936OnlyCharactersAreKept)
{
    // The euro sign is 0x80 in CP936 but absent from GB2312.
    EXPECT_EQ(fromAnsi(QByteArray("\x80", 1)), QString(QChar(0x20AC)));
    EXPECT_EQ(toAnsi(QString(QChar(0x20AC))), QByteArray("\x80", 1));
}

TEST(AnsiCodePage, BadInputIsReplacedNotDropped)
{
    // A lead byte without its trail byte at the end, and a character CP936 lacks.
    EXPECT_EQ(fromAnsi(QByteArray("ab\xB9", 3)), QStringLiteral("ab") + QChar(0xFFFD));
    EXPECT_EQ(toAnsi(QStringLiteral("a") + QChar(0x0E01) + QStringLiteral("b")), QByteArray("a?b"));
    // A character outside the basic plane becomes a single '?'.
    EXPECT_EQ(toAnsi(QString::fromUcs4(U"x\U0001F600y")), QByteArray("x?y"));
    EXPECT_TRUE(fromAnsi(QByteArray()).isEmpty());
    EXPECT_TRUE(toAnsi(QString()).isEmpty());
}

TEST(AnsiCodePage, LongTextsConvertWhole)
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("钢a");
    const QByteArray bytes = toAnsi(text);
    EXPECT_EQ(bytes.size(), 15000);
    EXPECT_EQ(fromAnsi(bytes), text);
}
