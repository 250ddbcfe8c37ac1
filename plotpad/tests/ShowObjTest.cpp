// Handles, hit tests and snapping of the drawing objects.
#include "PlotpadTestSupport.h"

#include "plotpad/model/ArcObj.h"
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/ShowGeom.h"
#include "plotpad/model/TextObjs.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

using namespace showgeom;
using std::numbers::pi;

TEST(ShowObj, HandlesOfEveryFigure)
{
    const CLineObj line(QPoint(1, 2), QPoint(3, 4));
    EXPECT_EQ(line.GetHandle(1), QPoint(1, 2));
    // Handles count from 1. A number past the last one still gives a point: here the line's
    // second, below the ellipse's centre and the dimension line's first point.
    EXPECT_EQ(line.GetHandle(7), QPoint(3, 4));
    const CRectObj rect(QPoint(1, 2), QPoint(30, 40));
    EXPECT_EQ(rect.GetHandle(2), QPoint(30, 2));
    EXPECT_EQ(rect.GetHandle(4), QPoint(1, 40));
    const CCircleObj circle(QPoint(50, 50), QPoint(60, 50));
    // The constructor takes the centre first, but handle 1 is the point on the circle and handle 2
    // the centre.
    EXPECT_EQ(circle.GetHandle(1), QPoint(60, 50));
    EXPECT_EQ(circle.GetHandle(2), QPoint(50, 50));
    // The half-axis is truncated before it is used: 100 - 60 = 40 for the left handle, whereas
    // truncating 100 - 60.9 = 39.1 would give 39. The order is left, top, right, bottom, centre.
    const CEllipseObj ellipse(QPoint(100, 50), 60.9, 30);
    const QPoint expected[] = {{40, 50}, {100, 20}, {160, 50}, {100, 80}, {100, 50}, {100, 50}};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(ellipse.GetHandle(n), expected[n - 1]) << n;
    const CDimLineObj dim(QPoint(1, 2), QPoint(3, 4));
    EXPECT_EQ(dim.GetHandle(3), QPoint(1, 2));
    // Points truncate toward zero.
    CPointObj p(-2.7, 3.9);
    EXPECT_EQ(p.point(), QPoint(-2, 3));
}

TEST(ShowObj, HitHandleReachIsFourPixelsHalfOpen)
{
    // With both handles in reach the lower number is reported. The reach runs from 4 pixels before
    // the handle to 3 after it: 16 and 23 hit, 15 and 24 do not.
    const CLineObj line(QPoint(20, 20), QPoint(20, 20)); // both handles at one place
    struct Case {
        QPoint p;
        int handle;
    } cases[] = {{{16, 20}, 1}, {{20, 16}, 1}, {{23, 23}, 1}, {{24, 20}, 0}, {{20, 24}, 0}, {{15, 20}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(line.HitHandle(c.p), c.handle) << c.p.x() << "," << c.p.y();
}

TEST(ShowObj, SegmentBand)
{
    struct Case {
        QPoint a, b, p;
        bool hit;
    } cases[] = {
        {{10, 10}, {100, 10}, {50, 10}, true},
        {{10, 10}, {100, 10}, {50, 15}, true},   // hit rectangle reaches 1 pixel into the band
        {{10, 10}, {100, 10}, {50, 17}, false},
        {{10, 10}, {100, 100}, {55, 55}, true},
        {{10, 10}, {100, 100}, {55, 70}, false},
        {{10, 10}, {10, 10}, {10, 10}, false},   // zero length: never hit
    };
    // The pointer is tested as a small rectangle, not as a single point. For the diagonal,
    // distance counts at right angles to the segment: (55, 70) is 15 pixels below it but about
    // 10.6 away from it, still too far.
    for (const Case& c : cases)
        EXPECT_EQ(segmentBandHit(c.a, c.b, hitRectOf(c.p)), c.hit) << c.p.x() << "," << c.p.y();
}

TEST(ShowObj, AxisSnapAlignsOneAxis)
{
    // A difference of 2 snaps (12 becomes 10), while a difference of 3 leaves the point alone (13
    // stays).
    EXPECT_EQ(axisSnap(QPoint(12, 50), QPoint(10, 10)), QPoint(10, 50));
    EXPECT_EQ(axisSnap(QPoint(13, 50), QPoint(10, 10)), QPoint(13, 50));
    EXPECT_EQ(axisSnap(QPoint(100, 12), QPoint(10, 10)), QPoint(100, 10));
    EXPECT_EQ(axisSnap(QPoint(11, 11), QPoint(10, 10)), QPoint(10, 11)); // x first, only one axis
    // A line end dragged near the other end's y becomes horizontal; rectangles never snap.
    CLineObj line(QPoint(10, 10), QPoint(10, 10));
    // The other end lies at (10, 10), so y = 12 is 2 pixels off and becomes 10; x is 90 away and
    // stays.
    line.MoveHandleTo(1, QPoint(100, 12));
    EXPECT_EQ(line.m_p1.point(), QPoint(100, 10));
    CRectObj rect(QPoint(10, 10), QPoint(10, 10));
    rect.MoveHandleTo(1, QPoint(100, 12));
    EXPECT_EQ(rect.m_p1.point(), QPoint(100, 12));
}

TEST(ShowObj, CircleIsHitNearItsOutlineOnly)
{
    // The reach is 7 pixels to either side of the outline: along y = 100 it runs from 123 to 137.
    // The centre, 30 pixels away, is no hit, so objects inside a circle can still be picked.
    const CCircleObj circle(QPoint(100, 100), QPoint(130, 100)); // radius 30
    struct Case {
        QPoint p;
        bool hit;
    } cases[] = {{{130, 100}, true}, {{137, 100}, true}, {{138, 100}, false}, {{123, 100}, true},
        {{122, 100}, false}, {{100, 100}, false}, {{100, 70}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(circle.HitTest(hitRectOf(c.p)), c.hit) << c.p.x() << "," << c.p.y();
    CCircleObj moved = CCircleObj(QPoint(100, 100), QPoint(130, 100));
    moved.MoveHandleTo(2, QPoint(110, 100)); // the centre moves, the circle point stays
    EXPECT_EQ(moved.m_p2.point(), QPoint(130, 100));
    // The radius follows from the two points, so moving the centre to 110 while the outline point
    // stays at 130 shrinks it from 30 to 20.
    EXPECT_EQ(moved.radius(), 20);
}

TEST(ShowObj, EllipseIsHitAnywhereInside)
{
    // The ellipse spans x 40 to 160 and y 20 to 80. A pointer 2 pixels below it still hits, one 5
    // pixels below does not. (38, 22) is close to the corner of the bounding box but far from the
    // curve, so testing the box alone would not do.
    const CEllipseObj ellipse(QPoint(100, 50), 60, 30);
    struct Case {
        QPoint p;
        bool hit;
    } cases[] = {{{100, 50}, true}, {{45, 50}, true}, {{160, 50}, true}, {{165, 50}, false},
        {{38, 22}, false}, {{100, 85}, false}, {{100, 82}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ellipse.HitTest(hitRectOf(c.p)), c.hit) << c.p.x() << "," << c.p.y();
}

TEST(ShowObj, ToolArcIsAHalfCircle)
{
    for (const QPoint p : {QPoint(100, 50), QPoint(40, 200), QPoint(33, 7)}) {
        // For a half circle the chord is the diameter: its length is 30 * sqrt(2), so the radius
        // is 15 * sqrt(2), about 21.2. The centre is p + (-15, 15), and the middle handle lies at
        // the same distance from it. Several start points show that the result does not depend on
        // position.
        const CArcObj arc(p, p + QPoint(-30, 30), pi);
        EXPECT_EQ(arc.GetHandle(2), p + QPoint(-30, 0)) << p.x() << "," << p.y();
        EXPECT_NEAR(arc.geom().radius, 15 * std::sqrt(2.0), 1e-9);
    }
}

TEST(ShowObj, ArcMiddleHandle)
{
    CArcObj arc(QPoint(100, 50), QPoint(70, 80), pi);
    arc.MoveHandleTo(2, QPoint(85, 65)); // onto the chord
    // A pointer on the chord asks for a sweep of zero, which has no finite radius. The arc takes
    // -pi/5 instead, that is -36 degrees.
    EXPECT_DOUBLE_EQ(arc.m_angle, -pi / 5);
    EXPECT_EQ(arc.GetHandle(2), QPoint(85, 65)); // the middle stays at the pointer
    // Just beside an end point the sweep would be almost a full turn: it stays 2pi - pi/5 at most.
    arc.MoveHandleTo(2, QPoint(101, 50));
    // The limit is 324 degrees; the small tolerance only allows for rounding when the sweep sits
    // exactly on it.
    EXPECT_LE(std::abs(arc.m_angle), 2 * pi - pi / 5 + 1e-12);
    EXPECT_TRUE(std::isfinite(arc.geom().radius));
}

TEST(ShowObj, ArcOfZeroOrFullTurnStaysOnItsChord)
{
    // The radius is half the chord divided by the sine of half the sweep. That sine is zero for no
    // turn and for a full turn either way, so no circle can be computed; handle and hit test then
    // use the straight chord, whose middle is (30, 10).
    for (const double angle : {0.0, 2 * pi, -2 * pi}) {
        const CArcObj arc(QPoint(10, 10), QPoint(50, 10), angle);
        EXPECT_TRUE(arc.geom().degenerate) << angle;
        EXPECT_EQ(arc.GetHandle(2), QPoint(30, 10)) << angle;
        EXPECT_TRUE(arc.HitTest(hitRectOf(QPoint(30, 10)))) << angle;
        EXPECT_FALSE(arc.HitTest(hitRectOf(QPoint(30, 40)))) << angle;
    }
}

TEST(ShowObj, ArcHitFollowsTheSweep)
{
    // A half circle of radius 50 around (100, 100) from (150, 100) to (50, 100) through (100, 50)
    // (counterclockwise on screen, positive angle).
    const CArcObj arc(QPoint(150, 100), QPoint(50, 100), pi);
    EXPECT_EQ(arc.geom().centre, QPoint(100, 100));
    EXPECT_EQ(arc.GetHandle(2), QPoint(100, 50));
    EXPECT_TRUE(arc.HitTest(hitRectOf(QPoint(100, 50))));
    // 6 pixels inside the outline, still within reach.
    EXPECT_TRUE(arc.HitTest(hitRectOf(QPoint(100, 56))));
    // This point is also exactly 50 from the centre, so distance alone would accept it; only the
    // sweep rules it out.
    EXPECT_FALSE(arc.HitTest(hitRectOf(QPoint(100, 150)))); // the other half
    EXPECT_FALSE(arc.HitTest(hitRectOf(QPoint(100, 100))));
    // Negating the sweep keeps the end points and puts the arc on the other side of the chord.
    const CArcObj mirrored(QPoint(150, 100), QPoint(50, 100), -pi);
    EXPECT_EQ(mirrored.GetHandle(2), QPoint(100, 150));
    EXPECT_TRUE(mirrored.HitTest(hitRectOf(QPoint(100, 150))));
    EXPECT_FALSE(mirrored.HitTest(hitRectOf(QPoint(100, 50))));
}

TEST(ShowObj, TextHitIsStrictlyInsideItsMeasuredRectangle)
{
    CTextObj text(QPoint(10, 10));
    EXPECT_FALSE(text.HitTest(hitRectOf(QPoint(12, 12)))); // never drawn: never measured
    // Stands in for a drawing pass, which would measure the text.
    text.m_label.m_rcText = QRect(QPoint(10, 10), QPoint(50, 30));
    text.m_label.m_bRemeasure = false;
    struct Case {
        QPoint p;
        bool hit;
    } cases[] = {{{11, 11}, true}, {{10, 20}, false}, {{50, 20}, false}, {{30, 30}, false}, {{49, 29}, true}};
    // The pointer itself has to be inside. At (10, 20) the rectangle around it overlaps the text,
    // but the pointer is on the border and misses.
    for (const Case& c : cases)
        EXPECT_EQ(text.HitTest(hitRectOf(c.p)), c.hit) << c.p.x() << "," << c.p.y();
    // Position and measured rectangle move together, so the text can be hit at its new place
    // without being drawn again.
    text.MoveBy(QPoint(5, -5));
    EXPECT_EQ(text.m_label.m_rcText, QRect(QPoint(15, 5), QPoint(55, 25)));
    text.MoveHandleTo(1, QPoint(0, 0));
    EXPECT_EQ(text.GetHandle(1), QPoint(0, 0));
    EXPECT_EQ(text.m_label.m_rcText.topLeft(), QPoint(0, 0));
}

TEST(ShowObj, EllipseHandlesSetTheHalfAxes)
{
    CEllipseObj ellipse(QPoint(100, 50), 60, 30);
    // Only the distance along the handle's own axis counts, without its sign: |120 - 100| = 20,
    // although the left handle was dragged past the centre. Its y is ignored, as is x for the
    // bottom handle, where |10 - 50| = 40.
    ellipse.MoveHandleTo(1, QPoint(120, 0));
    EXPECT_EQ(ellipse.m_ax, 20);
    ellipse.MoveHandleTo(4, QPoint(0, 10));
    EXPECT_EQ(ellipse.m_ay, 40);
    ellipse.MoveHandleTo(5, QPoint(7, 8));
    EXPECT_EQ(ellipse.GetHandle(5), QPoint(7, 8));
}

TEST(ShowObj, LineStyleDialogOnlyForFiguresWithAPen)
{
    plotpadtest::FakeGraphUi ui;
    CLineObj line(QPoint(0, 0), QPoint(5, 5));
    ASSERT_TRUE(line.EditProperties(ui));
    // A reference, so the checks further down see what the later edits leave behind.
    const auto& impl = static_cast<const CShowObjImpl&>(line.impl());
    EXPECT_EQ(impl.m_nWidth, 3);
    EXPECT_EQ(impl.m_crColor, 0x00112233u);
    EXPECT_EQ(impl.m_nPenStyle, 1);
    ui.confirm = false;
    // A width that would show up if the cancelled dialog were applied.
    ui.width = 9;
    EXPECT_FALSE(line.EditProperties(ui));
    EXPECT_EQ(impl.m_nWidth, 3);
    ui.confirm = true;
    // Even a confirmed dialog reports no change here, as a dimension line has no pen to edit.
    CDimLineObj dim(QPoint(0, 0), QPoint(5, 5));
    EXPECT_FALSE(dim.EditProperties(ui));
    CLineObj loaded; // a figure with an empty implementation
    EXPECT_FALSE(loaded.EditProperties(ui));
}
