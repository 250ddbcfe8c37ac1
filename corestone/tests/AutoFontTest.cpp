/*
 * Checks UI::CAutoFont through its public calls: the defaults and their comma-separated text form,
 * the setters, reading that text back whole or damaged, and passing a colour on to a painter.
 */
#include "corestone/UI/gdi/AutoFont.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using UI::CAutoFont;

TEST(AutoFont, DefaultsAndTheirTextForm)
{
    const CAutoFont font;
    EXPECT_EQ(font.ContractFont(), QStringLiteral("-12,0,0,0,400,0,0,0,134,0,0,2,1,新宋体,0"));
    EXPECT_EQ(font.font().pixelSize(), 12);

    const CAutoFont named(QStringLiteral("Arial"));
    EXPECT_EQ(named.GetCharset(), 0);
    EXPECT_EQ(named.GetPitchAndFamily(), 0x12);
    EXPECT_EQ(named.GetFaceName(), QStringLiteral("Arial"));
}

TEST(AutoFont, SettersReturnThePreviousValueAndRebuildTheFont)
{
    CAutoFont font;
    // SetHeightA stores its argument negated, 12 as -12, while SetHeight stores 350 as given; each
    // returns the height before the call.
    EXPECT_EQ(font.SetHeightA(12), -12);
    EXPECT_EQ(font.GetLogFont().lfHeight, -12);
    EXPECT_EQ(font.SetHeight(350), -12);
    EXPECT_EQ(font.GetLogFont().lfHeight, 350);
    EXPECT_EQ(font.SetHeightA(20), 350);
    EXPECT_EQ(font.font().pixelSize(), 20);

    EXPECT_FALSE(font.SetBold(true));
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_TRUE(font.font().bold());
    EXPECT_TRUE(font.SetBold(false));
    EXPECT_EQ(font.GetWeight(), 400);

    EXPECT_EQ(font.SetItalic(true), 0);
    EXPECT_EQ(font.SetItalic(false), 1);
    EXPECT_EQ(font.SetUnderline(true), 0);
    EXPECT_TRUE(font.font().underline());

    EXPECT_EQ(font.SetFaceName(QStringLiteral("DejaVu Sans")), QStringLiteral("新宋体"));
    // Unlike the QString overload, this one returns the new name: the previous one, "DejaVu Sans",
    // has only 11 characters. A limit of 31 leaves room for the terminator in a 32-character
    // field.
    EXPECT_EQ(QString::fromUtf16(font.SetFaceName(u"Face that is far longer than thirty-one characters")).size(), 31);
}

TEST(AutoFont, TextFormRoundTrips)
{
    CAutoFont font(QStringLiteral("Liberation Serif"));
    font.SetHeight(-17);
    font.SetWidth(5);
    font.SetEscapement(900);
    font.SetOrientation(900);
    font.SetWeight(600);
    font.SetItalic(true);
    font.SetStrikeOut(true);
    font.SetCharset(134);
    font.SetOutPrecision(3);
    font.SetClipPrecision(2);
    font.SetQuality(5);
    font.SetFontColor(UI::RGB(12, 34, 56));

    QString text = font.ContractFont();
    CAutoFont read;
    read.ExtractFont(text);
    EXPECT_EQ(read.GetLogFont(), font.GetLogFont());
    EXPECT_EQ(read.GetFontColor(), font.GetFontColor());
    // ExtractFont consumes the text it is given: only the colour, the last field, is left, though
    // it was read as well.
    EXPECT_EQ(text, QString::number(UI::RGB(12, 34, 56)));
}

TEST(AutoFont, DamagedTextGivesZeros)
{
    CAutoFont font;
    // The unreadable x and the absent fields become zero or empty rather than the constructor's
    // defaults, so the weight is 0 and not 400.
    QString text = QStringLiteral("-20,x,0");
    font.ExtractFont(text);
    EXPECT_EQ(font.GetLogFont().lfHeight, -20);
    EXPECT_EQ(font.GetLogFont().lfWidth, 0);
    EXPECT_EQ(font.GetWeight(), 0);
    EXPECT_TRUE(font.GetFaceName().isEmpty());
    EXPECT_EQ(font.GetFontColor(), 0u);
}

TEST(AutoFont, ColourGoesToTheRememberedPainter)
{
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    CAutoFont font;
    font.SetFontColor(UI::RGB(1, 2, 3)); // no painter yet
    font.SetDC(&painter);
    // Once SetDC has named the painter, a new colour reaches its pen right away, with no further
    // call.
    font.SetFontColor(UI::RGB(200, 10, 20));
    EXPECT_EQ(painter.pen().color(), QColor(200, 10, 20));
}
