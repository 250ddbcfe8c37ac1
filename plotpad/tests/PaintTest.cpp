// Pixels of a painted drawing, with GDI's rules.
#include "PlotpadTestSupport.h"

#include "plotpad/model/ArcObj.h"
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDC.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/GraphLayer.h"
#include "plotpad/model/TextObjs.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <cmath>
#include <numbers>

using namespace plotpadtest;

namespace {


} // namespace

// Renders small drawings and checks single pixels and counts of a colour: objects are white on
// black, selected ones blue. The image is 200 by 150 pixels unless a test asks for another size.
// Drawings are built with AddObject or, where file content matters, read by loadBytes(), which
// returns an empty text on success. Rendering can change an object: text is measured while it is
// drawn, so it can be hit only afterwards. In this first case the line from 10 to 110 covers 10 to
// 109, which makes 100 pixels.
TEST(Paint, LineLeavesOutItsEndPixel)
{
    CGraphDoc doc;
    doc.AddObject(std::make_unique<CLineObj>(QPoint(10, 20), QPoint(110, 20)));
    const QImage image = render(doc);
    EXPECT_EQ(image.pixel(10, 20), kWhite);
    EXPECT_EQ(image.pixel(109, 20), kWhite);
    EXPECT_EQ(image.pixel(110, 20), kBlack);
    EXPECT_EQ(image.pixel(50, 21), kBlack);
    EXPECT_EQ(countColour(image, kWhite, image.rect()), 100);
}

TEST(Paint, RectangleOutlineAndDashedPen)
{
    CGraphDoc doc;
    auto rect = std::make_unique<CRectObj>(QPoint(10, 10), QPoint(40, 30));
    doc.AddObject(std::move(rect));
    auto dashed = std::make_unique<CLineObj>(QPoint(0, 100), QPoint(100, 100));
    static_cast<CShowObjImpl&>(dashed->impl()).m_nPenStyle = PS_DASH;
    doc.AddObject(std::move(dashed));
    auto wide = std::make_unique<CLineObj>(QPoint(0, 120), QPoint(100, 120));
    static_cast<CShowObjImpl&>(wide->impl()).m_nPenStyle = PS_DASH;
    // GDI dashes a pen of this style only at a width of one, so this line must come out without
    // gaps.
    static_cast<CShowObjImpl&>(wide->impl()).m_nWidth = 3;
    doc.AddObject(std::move(wide));
    const QImage image = render(doc);
    // The closed outline passes through all four corners.
    for (QPoint p : {QPoint(10, 10), QPoint(40, 10), QPoint(40, 30), QPoint(10, 30), QPoint(25, 10), QPoint(40, 20)})
        EXPECT_EQ(image.pixel(p), kWhite) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(25, 20), kBlack);
    // 18 on, 6 off.
    EXPECT_EQ(image.pixel(17, 100), kWhite);
    // The first dash covers 0 to 17 and the gap 18 to 23, so the next dash begins at 24.
    EXPECT_EQ(image.pixel(18, 100), kBlack);
    EXPECT_EQ(image.pixel(23, 100), kBlack);
    EXPECT_EQ(image.pixel(24, 100), kWhite);
    // Wider than one pixel: solid.
    for (int x = 5; x < 95; ++x)
        ASSERT_EQ(image.pixel(x, 120), kWhite) << x;
    // A width of 3 centred on row 120 covers 119 to 121.
    EXPECT_EQ(image.pixel(50, 121), kWhite);
}

TEST(Paint, DimensionLineTicks)
{
    CGraphDoc doc;
    doc.AddObject(std::make_unique<CDimLineObj>(QPoint(20, 50), QPoint(120, 50)));
    const QImage image = render(doc);
    // Ticks of 2 x 8 pixels across each end.
    EXPECT_EQ(image.pixel(20, 43), kWhite);
    EXPECT_EQ(image.pixel(20, 57), kWhite);
    EXPECT_EQ(image.pixel(120, 43), kWhite);
    // Fifteen pixels above the line, well past the end of the tick.
    EXPECT_EQ(image.pixel(20, 35), kBlack);
    // Zero length: no ticks.
    CGraphDoc point;
    // A line without length has no direction for a tick to stand across, and as its end pixel is
    // left out, the picture stays empty.
    point.AddObject(std::make_unique<CDimLineObj>(QPoint(20, 50), QPoint(20, 50)));
    EXPECT_EQ(countColour(render(point), kWhite, QRect(0, 0, 200, 150)), 0);
}

// A tick read from a file may be any int: the ticks run far off the picture, clamped, and
// still cross the window at each end.
TEST(Paint, DimensionLineTicksOfAnyIntFromAFile)
{
    // The two extremes. The smallest value is the harder one, because its positive counterpart
    // does not fit in 32 bits.
    for (const std::int32_t tick : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        CGraphDoc written;
        auto dim = std::make_unique<CDimLineObj>(QPoint(20, 50), QPoint(120, 50));
        dim->m_nTick = tick;
        written.AddObject(std::move(dim));
        CGraphDoc doc;
        ASSERT_EQ(loadBytes(doc, documentBytes(written)), QString());
        const QImage image = render(doc);
        // Rows near the top and bottom edges and on both sides of the line at 50, to show that
        // each tick runs through the whole height.
        for (const int y : {2, 45, 55, 140}) {
            EXPECT_EQ(image.pixel(20, y), kWhite) << tick << " " << y;
            EXPECT_EQ(image.pixel(120, y), kWhite) << tick << " " << y;
        }
    }
}

TEST(Paint, InvisibleLayerAndSelection)
{
    // The file is put together by hand in the order the document reads it: version text, layers,
    // then the objects. That gives one line a layer that is not visible.
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        ar << QStringLiteral("2.0");
        CGraphLayerArray layers;
        layers.Add(std::make_unique<CGraphLayer>(QString(), QStringLiteral("hidden"), false));
        layers.Serialize(ar);
        CGraphObjStoreV2 store;
        store.m_unselected.Add(std::make_unique<CLineObj>(QPoint(10, 20), QPoint(110, 20)))->impl().SetLayer(layers.GetAt(0));
        store.m_unselected.Add(std::make_unique<CLineObj>(QPoint(10, 60), QPoint(110, 60)));
        // The store gets the layers as well, so that an object's layer can be written in relation
        // to them.
        store.Serialize(ar, &layers);
        // Closing flushes what the archive still buffers; without it the bytes taken from the file
        // could be incomplete.
        ar.Close();
    }
    CGraphDoc doc;
    ASSERT_EQ(loadBytes(doc, file.GetData()), QString());
    QImage image = render(doc);
    EXPECT_EQ(image.pixel(50, 20), kBlack); // on the hidden layer
    EXPECT_EQ(image.pixel(50, 60), kWhite);
    EXPECT_NE(doc.ObjectAt(QPoint(50, 20)), nullptr); // but still hit

    doc.Select(doc.ObjectAt(QPoint(50, 20)), false);
    image = render(doc);
    // Selecting the line makes it visible although its layer is still hidden.
    EXPECT_EQ(image.pixel(50, 20), kBlue);
    EXPECT_EQ(countColour(image, kBlue, QRect(50, 15, 1, 10)), 2); // the selection pen is 2 pixels wide
    // White 9 x 9 handles centred on the end points.
    EXPECT_EQ(countColour(image, kWhite, QRect(6, 16, 9, 9)), 81);
    // A handle reaches 4 pixels to each side of its point: 10 - 4 = 6 to 10 + 4 = 14. So 5 is
    // still background and 15 already belongs to the line.
    EXPECT_EQ(image.pixel(5, 20), kBlack);
    EXPECT_EQ(image.pixel(15, 20), kBlue);
    EXPECT_EQ(countColour(image, kWhite, QRect(106, 16, 9, 9)), 81);
}

TEST(Paint, PictureAtTheOriginUnderTheObjects)
{
    CGraphDoc doc;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(qRgb(200, 10, 10));
    doc.store().m_picture.SetImage(picture);
    doc.AddObject(std::make_unique<CLineObj>(QPoint(0, 5), QPoint(50, 5)));
    const QImage image = render(doc);
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 10, 10));
    EXPECT_EQ(image.pixel(19, 9), qRgb(200, 10, 10));
    // The picture is 20 pixels wide and covers columns 0 to 19, so it is neither stretched nor
    // repeated.
    EXPECT_EQ(image.pixel(20, 9), kBlack);
    EXPECT_EQ(image.pixel(3, 5), kWhite);
}

TEST(Paint, TextIsMeasuredOnDrawAndThenHit)
{
    CGraphDoc doc;
    CShowObj* text = doc.AddObject(std::make_unique<CTextObj>(QPoint(30, 40)));
    // Nothing has been drawn yet, so the text has no measured rectangle and the point misses it.
    EXPECT_EQ(doc.ObjectAt(QPoint(34, 44)), nullptr);
    const QImage image = render(doc);
    const QRect& r = static_cast<CTextObj*>(text)->m_label.m_rcText;
    EXPECT_EQ(r.topLeft(), QPoint(30, 40));
    EXPECT_GT(r.right(), 40);
    const int inside = countColour(image, kWhite, QRect(30, 40, r.right() - 30, r.bottom() - 40));
    EXPECT_GT(inside, 0);
    EXPECT_EQ(inside, countColour(image, kWhite, image.rect())); // plain white, no shades, inside the rectangle
    EXPECT_EQ(doc.ObjectAt(QPoint(34, 44)), text);
}

TEST(Paint, HugeFiguresDrawAndHitWithoutHarm)
{
    // Values a damaged or odd file may carry: far-off points, huge axes and pens.
    CGraphDoc doc;
    auto line = std::make_unique<CLineObj>(QPoint(0, 0), QPoint(10, 10));
    // Set directly, since a QPoint holds only int. Turning such a double into an int without a
    // range check is undefined in C++, so the values have to be limited before they reach the
    // painter.
    line->m_p2.m_x = 1e300;
    line->m_p2.m_y = -1e300;
    static_cast<CShowObjImpl&>(line->impl()).m_nWidth = 2000000000;
    doc.AddObject(std::move(line));
    auto ellipse = std::make_unique<CEllipseObj>(QPoint(100, 100), 1e300, 1e12);
    doc.AddObject(std::move(ellipse));
    auto circle = std::make_unique<CCircleObj>(QPoint(0, 0), QPoint(0, 0));
    circle->m_p2.m_x = std::nan("");
    doc.AddObject(std::move(circle));
    // The angle is so small that the radius, about the chord of 9e7 divided by 1e-300, comes to
    // 9e307, just under the largest double.
    auto arc = std::make_unique<CArcObj>(QPoint(0, 0), QPoint(90000000, 1), 1e-300);
    doc.AddObject(std::move(arc));
    const QImage image = render(doc);
    EXPECT_EQ(image.size(), QSize(200, 150));
    EXPECT_NE(doc.ObjectAt(QPoint(100, 100)), nullptr); // inside the huge ellipse
    // Selected objects are drawn with another pen and with handles, so the same values go through
    // that path too. Reaching the end is the whole check.
    doc.SelectAll();
    render(doc);
}

// The chord of 100 and the angle pi give a half circle of radius 50 around (100, 100). As y grows
// downwards, counterclockwise from the right end leads over the top at (100, 50).
TEST(Paint, ArcGoesCounterclockwiseFromItsFirstPointAndCircleStaysInItsBox)
{
    CGraphDoc doc;
    doc.AddObject(std::make_unique<CArcObj>(QPoint(150, 100), QPoint(50, 100), std::numbers::pi)); // through (100, 50)
    doc.AddObject(std::make_unique<CCircleObj>(QPoint(30, 30), QPoint(40, 30)));
    // Higher than the usual 150 rows, so that a wrongly drawn lower half, which would reach row
    // 150, lies within the picture.
    const QImage image = render(doc, QSize(200, 200));
    EXPECT_GT(countColour(image, kWhite, QRect(95, 48, 11, 5)), 0);
    EXPECT_EQ(countColour(image, kWhite, QRect(60, 120, 80, 40)), 0); // the lower half is not drawn
    // Ellipse (20, 20, 40, 40): the pixels 20 to 39.
    EXPECT_GT(countColour(image, kWhite, QRect(39, 25, 1, 10)), 0);
    // Radius 10 around 30 gives a box from 20 to 40, and as in GDI the right edge is not part of
    // the figure.
    EXPECT_EQ(countColour(image, kWhite, QRect(40, 0, 1, 60)), 0);
    EXPECT_GT(countColour(image, kWhite, QRect(20, 25, 1, 10)), 0);
    EXPECT_EQ(countColour(image, kWhite, QRect(19, 0, 1, 60)), 0);
}
