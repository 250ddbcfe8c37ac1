// Geometry, hit tests and chains of the sketch objects, without a window.
#include "corestone/graph/sketch/DrawGroup.h"
#include "corestone/graph/sketch/DrawShapes.h"
#include "corestone/graph/sketch/DrawText.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace UI;

namespace {


// Both corner points belong to the QRect, so right() and bottom() return r and b unchanged and
// compare directly with the arc's rectangle. The width is therefore r - l + 1, for example 15 for
// l = -2 and r = 12.
QRect gdiRect(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

} // namespace

TEST(SketchArc, GeometryTable)
{
    struct Case {
        QPoint start, end;
        double angle;
        // Half the chord divided by sin(|angle| / 2): the first row gives 5 / sin(45°) = 7.0711,
        // the half turn 50 / 1 = 50.
        double radius;
        QPoint centre;
        // Centre minus and plus the radius, cut to whole pixels: 5 - 7.07 gives -2 and 5 + 7.07
        // gives 12.
        QRect rect;
        // Angles are measured with y pointing down, from the stored integer centre. In the second
        // row the start lies at (-5, 4) from (5, -4), hence atan(-0.8) + pi. The end angle is the
        // start angle minus the signed sweep, not the direction to the end point, which would be
        // atan(0.8) there.
        double startAngle, endAngle;
        // Lies halfway through the sweep. In the second row the truncated centre shifts it off the
        // chord's axis, to x 4 instead of 5.
        QPoint middle;
    } cases[] = {
        // Clockwise quarter: drawn above the chord as seen on screen (middle at y -2).
        {{0, 0}, {10, 0}, -std::numbers::pi / 2, 7.0711, {5, 5}, gdiRect(-2, -2, 12, 12), 5 * std::numbers::pi / 4, 7 * std::numbers::pi / 4, {5, -2}},
        // Counter-clockwise: the centre's -4.5 is truncated towards zero.
        {{0, 0}, {10, 0}, std::numbers::pi / 2, 7.0711, {5, -4}, gdiRect(-2, -11, 12, 3), std::atan(-0.8) + std::numbers::pi, std::atan(-0.8) + std::numbers::pi / 2, {4, 3}},
        // Half turn clockwise: the upper half circle.
        {{0, 100}, {100, 100}, -std::numbers::pi, 50, {50, 100}, gdiRect(0, 50, 100, 150), std::numbers::pi, 2 * std::numbers::pi, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        vlDrawArc arc(1, c.start, c.end, c.angle);
        EXPECT_FALSE(arc.IsChord());
        EXPECT_NEAR(arc.GetRadius(), c.radius, 1e-3);
        EXPECT_EQ(arc.GetCenter(), c.centre);
        EXPECT_EQ(arc.GetRect().left(), c.rect.left());
        EXPECT_EQ(arc.GetRect().top(), c.rect.top());
        EXPECT_EQ(arc.GetRect().right(), c.rect.right());
        EXPECT_EQ(arc.GetRect().bottom(), c.rect.bottom());
        EXPECT_NEAR(arc.GetStartAngle(), c.startAngle, 1e-9);
        EXPECT_NEAR(arc.GetEndAngle(), c.endAngle, 1e-9);
        EXPECT_EQ(arc.GetMiddle(), c.middle);
        EXPECT_EQ(arc.GetHandleCount(), 3);
        EXPECT_EQ(arc.GetHandle(1), c.start);
        EXPECT_EQ(arc.GetHandle(2), c.middle);
        EXPECT_EQ(arc.GetHandle(3), c.end);
        // There is no handle 7; an arc answers such a number with its start point.
        EXPECT_EQ(arc.GetHandle(7), c.start);
    }
}

// The first five points lie straight above the centre, so their distance to it is 100 - y: y 43
// gives 57, which is the radius plus 7 and still a hit, while y 42 gives 58 and misses. The inner
// limit mirrors this at 43 and 42.
TEST(SketchArc, HitWithinSevenPixelsOfTheRadiusOnTheSweepOnly)
{
    // Upper half circle around (50, 100), radius 50.
    vlDrawArc arc(1, QPoint(0, 100), QPoint(100, 100), -std::numbers::pi);
    EXPECT_TRUE(arc.HitTest(hitRectAt(QPoint(50, 50))));
    EXPECT_TRUE(arc.HitTest(hitRectAt(QPoint(50, 43))));  // 7 outside
    EXPECT_FALSE(arc.HitTest(hitRectAt(QPoint(50, 42)))); // 8 outside
    EXPECT_TRUE(arc.HitTest(hitRectAt(QPoint(50, 57))));  // 7 inside
    EXPECT_FALSE(arc.HitTest(hitRectAt(QPoint(50, 58))));
    // On the circle but off the sweep (the lower half).
    EXPECT_FALSE(arc.HitTest(hitRectAt(QPoint(50, 150))));

    // From the right end clockwise, or from the left end counter-clockwise: the lower half.
    vlDrawArc lower(2, QPoint(100, 100), QPoint(0, 100), -std::numbers::pi);
    EXPECT_TRUE(lower.HitTest(hitRectAt(QPoint(50, 150))));
    EXPECT_FALSE(lower.HitTest(hitRectAt(QPoint(50, 50))));
    // Same ends as the first arc with the sign of the angle reversed, so only the sign decides
    // which half is hit.
    vlDrawArc ccw(3, QPoint(0, 100), QPoint(100, 100), std::numbers::pi);
    EXPECT_TRUE(ccw.HitTest(hitRectAt(QPoint(50, 150))));
    EXPECT_FALSE(ccw.HitTest(hitRectAt(QPoint(50, 50))));
}

// The radius formula fails for these inputs: sin(|angle| / 2) is zero or nearly so for no sweep
// and a whole turn, and 1e-12 over a chord of 100 gives a radius of about 1e14, beyond any int
// coordinate. Coinciding ends have no chord to build a circle on. The arc then behaves as the
// straight line between its ends.
TEST(SketchArc, DegenerateArcsAreTheirChord)
{
    const struct {
        QPoint start, end;
        double angle;
    } cases[] = {
        {{0, 50}, {100, 50}, 0.0},        // no sweep
        {{0, 50}, {100, 50}, 2 * std::numbers::pi},    // a whole turn
        {{0, 50}, {100, 50}, -2 * std::numbers::pi},   //
        {{0, 50}, {100, 50}, 1e-12},      // a radius far beyond any screen
        {{40, 50}, {40, 50}, std::numbers::pi / 2},    // coinciding ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        vlDrawArc arc(1, c.start, c.end, c.angle);
        EXPECT_TRUE(arc.IsChord());
        EXPECT_EQ(arc.GetRect(), QRect(c.start, c.end));
        // x 40 lies on the long chord and is also the point where the coinciding ends meet, so one
        // pair of probes serves every row.
        EXPECT_TRUE(arc.HitTest(hitRectAt(QPoint(40, 53))));
        EXPECT_FALSE(arc.HitTest(hitRectAt(QPoint(40, 58))));
    }
    // Drawn as the chord line.
    QImage image(120, 100, QImage::Format_RGB32);
    // A new QImage has undefined pixels; the black fill makes the check beside the line
    // meaningful.
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        p.setPen(Qt::white);
        vlDrawArc(1, QPoint(0, 50), QPoint(100, 50), 1e-12).Draw(&p);
    }
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));
    // The row next to the line stays black, so the line is one pixel thick on this side and not
    // smoothed.
    EXPECT_EQ(image.pixel(50, 49), qRgb(0, 0, 0));
}

// The probes pin a hit at 3 pixels from the line and a miss at 7, on both sides. Distances of 4 to
// 6 are left open here.
TEST(SketchLine, HitBandOfTwoPixels)
{
    vlDrawLine line(1, QPoint(0, 50), QPoint(100, 50));
    EXPECT_TRUE(line.HitTest(hitRectAt(QPoint(50, 50))));
    EXPECT_TRUE(line.HitTest(hitRectAt(QPoint(50, 53))));
    EXPECT_TRUE(line.HitTest(hitRectAt(QPoint(50, 47))));
    EXPECT_FALSE(line.HitTest(hitRectAt(QPoint(50, 57))));
    EXPECT_FALSE(line.HitTest(hitRectAt(QPoint(50, 43))));
    EXPECT_FALSE(line.HitTest(hitRectAt(QPoint(110, 50)))); // past the end
    // A slanted line is hit along its length, not across its bounding rectangle.
    vlDrawLine slant(2, QPoint(0, 0), QPoint(100, 100));
    // (52, 50) is about 1.4 pixels from the diagonal, whereas (80, 20) is about 42 away although
    // it lies inside the bounding rectangle.
    EXPECT_TRUE(slant.HitTest(hitRectAt(QPoint(52, 50))));
    EXPECT_FALSE(slant.HitTest(hitRectAt(QPoint(80, 20))));
    EXPECT_EQ(line.GetHandle(1), QPoint(0, 50));
    EXPECT_EQ(line.GetHandle(2), QPoint(100, 50));

    // No length: hit when its point lies in the hit rectangle.
    vlDrawLine dot(3, QPoint(10, 10), QPoint(10, 10));
    // The hit rectangle around (14, 14) still holds (10, 10), 4 pixels to the left and up; around
    // (15, 10) it no longer does, so 5 is too far.
    EXPECT_TRUE(dot.HitTest(hitRectAt(QPoint(14, 14))));
    EXPECT_TRUE(dot.HitTest(hitRectAt(QPoint(10, 10))));
    EXPECT_FALSE(dot.HitTest(hitRectAt(QPoint(15, 10))));
}

// A leading R is skipped before the number is read, and text without a number counts as 0.
TEST(SketchText, DimensionValues)
{
    EXPECT_EQ(vlDrawDimText::ValueOf(QStringLiteral("R150")), 150);
    EXPECT_EQ(vlDrawDimText::ValueOf(QStringLiteral("R12.5")), 12.5);
    EXPECT_EQ(vlDrawDimText::ValueOf(QStringLiteral("300")), 300);
    EXPECT_EQ(vlDrawDimText::ValueOf(QStringLiteral("R")), 0);
    EXPECT_EQ(vlDrawDimText::ValueOf(QString()), 0);

    // Records the last click. The plain callback stores -1 as the axis, which no axis text here
    // uses, so the tuple also shows which of the two callbacks ran.
    struct Receiver : IDimTextClick {
        void OnAxisDimTextClick(IDimTextEdit*, int axis, unsigned long index, double value) override
        {
            got = {axis, index, value};
        }
        void OnDimTextClick(IDimTextEdit*, unsigned long id, double value) override { got = {-1, id, value}; }
        std::tuple<int, unsigned long, double> got{};
    } receiver;
    vlDrawDimText(4, QPoint(), QStringLiteral("R12.5")).OnClick(&receiver);
    EXPECT_EQ(receiver.got, std::make_tuple(-1, 4ul, 12.5));
    // The object's ID arrives as the index and the last constructor argument as the axis.
    vlDrawAxisDimText(2, QPoint(), QStringLiteral("150.5"), 1).OnClick(&receiver);
    EXPECT_EQ(receiver.got, std::make_tuple(1, 2ul, 150.5));
    // Unreadable text still reports a click, with the value 0.
    vlDrawAxisDimText(2, QPoint(), QStringLiteral("x"), 0).OnClick(&receiver);
    EXPECT_EQ(receiver.got, std::make_tuple(0, 2ul, 0.0));
}

// The size of a text is only known once a painter supplies the font, so Draw must run before
// HitTest or HotTest can succeed.
TEST(SketchText, RectangleIsEmptyAndUnhitUntilPainted)
{
    vlDrawDimText text(1, QPoint(0, 0), QStringLiteral("100"));
    EXPECT_TRUE(text.IsLayoutPending());
    EXPECT_FALSE(text.HitTest(hitRectAt(QPoint(0, 0))));
    EXPECT_FALSE(text.HotTest(hitRectAt(QPoint(0, 0))));
    // Only the layout matters here; the pixels are not read, so the image needs no fill.
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter p(&image);
    text.Draw(&p);
    EXPECT_FALSE(text.IsLayoutPending());
    const QRect r = text.GetRect();
    EXPECT_GT(r.right(), 0);
    // The text is centred on its position: around x 0 the left edge mirrors the right one.
    EXPECT_EQ(r.left(), -r.right());
    EXPECT_TRUE(text.HitTest(hitRectAt(QPoint(0, 0))));
    EXPECT_TRUE(text.HotTest(hitRectAt(QPoint(0, 0))));
    EXPECT_FALSE(text.HitTest(hitRectAt(QPoint(r.right() + 5, 0))));
}

namespace {

// The cast gives null for another type or a null object, and ASSERT_NE then leaves this helper
// before the pointer is used; the calling test goes on. Lines in a chain carry ID 0, and so does
// the first text, so the type and not the ID tells them apart.
void expectLine(const vlDrawObj* obj, QPoint from, QPoint to)
{
    auto* line = dynamic_cast<const vlDrawLine*>(obj);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetID(), 0u);
    EXPECT_EQ(line->GetHandle(1), from);
    EXPECT_EQ(line->GetHandle(2), to);
}

// In a chain the ID is the index of the interval that the text labels, and the centre is the
// middle of that interval.
void expectText(const vlDrawObj* obj, unsigned long id, QPoint centre, const QString& text, int axis)
{
    auto* t = dynamic_cast<const vlDrawAxisDimText*>(obj);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetID(), id);
    EXPECT_EQ(t->GetCentre(), centre);
    EXPECT_EQ(t->GetText(), text);
    EXPECT_EQ(t->GetAxis(), axis);
}

} // namespace

// Members come in a fixed order: the first tick, then a tick and a text for each further position,
// with the long line inserted before the last text. So n positions give 2n members, here 6. End
// ticks reach 10 pixels to each side of the line, inner ones 5.
TEST(SketchChain, HorizontalThroughThreePositions)
{
    vlDrawHorDimLine chain(9, 20, {0, 100, 250}, {QStringLiteral("100"), QStringLiteral("150")});
    const vlDrawObjList& m = chain.Members();
    ASSERT_EQ(m.size(), 6);
    expectLine(m.at(0), QPoint(0, 10), QPoint(0, 30));
    expectLine(m.at(1), QPoint(100, 15), QPoint(100, 25));
    expectText(m.at(2), 0, QPoint(50, 20), QStringLiteral("100"), 1);
    expectLine(m.at(3), QPoint(250, 10), QPoint(250, 30));
    expectLine(m.at(4), QPoint(0, 20), QPoint(250, 20));
    expectText(m.at(5), 1, QPoint(175, 20), QStringLiteral("150"), 1);
    // The point lies on the long line, yet the chain refuses the hit; hovering goes through
    // HotTest instead.
    EXPECT_FALSE(chain.HitTest(hitRectAt(QPoint(50, 20))));
}

TEST(SketchChain, VerticalMissingTextsAndTooFewPositions)
{
    // Positions are now y values and 30 is the line's x. The interval without a text still gets a
    // text member, empty and centred at (10 + 60) / 2 = 35, so the member count does not depend on
    // the texts.
    vlDrawVerDimLine chain(9, 30, {10, 60}, {});
    const vlDrawObjList& m = chain.Members();
    ASSERT_EQ(m.size(), 4);
    expectLine(m.at(0), QPoint(20, 10), QPoint(40, 10));
    expectLine(m.at(1), QPoint(20, 60), QPoint(40, 60));
    expectLine(m.at(2), QPoint(30, 10), QPoint(30, 60));
    expectText(m.at(3), 0, QPoint(30, 35), QString(), 0);

    // Fewer than two positions enclose no interval, so nothing is built, not even a tick.
    EXPECT_TRUE(vlDrawHorDimLine(1, 0, {5}, {QStringLiteral("x")}).Members().empty());
    EXPECT_TRUE(vlDrawVerDimLine(1, 0, {}, {}).Members().empty());
}

TEST(SketchChain, HoverPicksTheMemberUnderThePoint)
{
    vlDrawHorDimLine chain(9, 20, {0, 100, 250}, {QStringLiteral("100"), QStringLiteral("150")});
    QImage image(300, 50, QImage::Format_RGB32);
    QPainter p(&image);
    // Without this the texts have empty rectangles and hovering finds none.
    chain.Draw(&p); // lays the texts out
    EXPECT_TRUE(chain.HotTest(hitRectAt(QPoint(175, 20))));
    EXPECT_FALSE(chain.HotTest(hitRectAt(QPoint(175, 45))));
    chain.SetHot(hitRectAt(QPoint(175, 20)));
    ASSERT_NE(chain.GetHotMember(), nullptr);
    // The long line also passes through (175, 20), but the hot member is the second text, with ID
    // 1; a line would report 0.
    EXPECT_EQ(chain.GetHotMember()->GetID(), 1u);
    chain.ClearHot();
    EXPECT_EQ(chain.GetHotMember(), nullptr);
}
