/*
 * Tests the outline, line and arc domains without a window. A fake host stands in for the dialog:
 * a test writes the selection, handle, point or dimension into `host.graph`, calls the model, then
 * reads back the nodes, the shapes recorded for the schematic and the true-scale view, and the
 * result texts. `make` has to run first, since it creates the domain and attaches the host. The
 * host outlives repeated `make` calls in a test, so its selection and inputs carry over until they
 * are overwritten.
 */
#include "SketchTestSupport.h"

#include "outlinekit/model/OutlinekitFcty.h"
#include "outlinekit/model/SketchLineArcDomains.h"
#include "outlinekit/model/SketchPLineDomain.h"
#include "platform/testsupport/TestEnvironment.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace sketchtest;
using namespace Qt::Literals::StringLiterals;

namespace {

using std::numbers::pi;

// A square of 1,000 mm sides drawn 200 pixels wide; world y grows upwards.
std::vector<std::shared_ptr<CPLineSketchNode>> metreSquare()
{
    // The arguments are screen x, world x, screen y, world y. Vertices run top left, top right,
    // bottom right, bottom left, so edge 1 is the top and edge 4 closes the outline on the left.
    return {node(100, 0, 100, 1000), node(300, 1000, 100, 1000), node(300, 1000, 300, 0), node(100, 0, 300, 0)};
}

// Holds one outline domain and the fake host it talks to. `host` is declared before `domain` and
// is therefore destroyed after it, so the domain's pointer to the host stays valid for its whole
// life.
class SketchDomain : public ::testing::Test {
protected:
    void make(const std::vector<std::shared_ptr<CPLineSketchNode>>& nodes)
    {
        // Replaces an earlier domain, so tests with several cases can call this in a loop;
        // `sketch` and `model` are non-owning views of the new object and have to be fetched
        // again.
        domain = COutlinekitFcty::Singleton().CreatePLine(nodes);
        sketch = dynamic_cast<CSketchPLineDomain*>(domain.get());
        model = dynamic_cast<ISketchEditModel*>(domain.get());
        ASSERT_NE(sketch, nullptr);
        sketch->SetEditHost(&host);
    }
    // Zero-based, while edges count from 1: edge k starts at vertex k - 1. The reference is to the
    // live node, so a test can also write through it.
    CPLineSketchNode& vertex(std::size_t i) const { return *sketch->GetOutline().at(i); }
    // In the schematic edge k has id 2k - 1 and its radius text 2k, so edge 4 is 7 and its text 8.
    // The two chains follow the n edges as 2n + 1 (x) and 2n + 2 (y): 9 and 10 for four edges, 11
    // and 12 for five.
    void selectEdge(int k) { host.graph.selected = static_cast<unsigned long>(2 * k - 1); }

    FakeEditHost host;
    std::unique_ptr<ISketchDomain> domain;
    CSketchPLineDomain* sketch = nullptr;
    ISketchEditModel* model = nullptr;
};

TEST_F(SketchDomain, MetreSquareQuantities)
{
    make(metreSquare());
    model->Calculate();
    // `%g` keeps six significant digits, so 1000000 switches to exponent form. The expected
    // exponent has three digits, where standard C formatting would print two.
    EXPECT_EQ(host.results, QStringList({u"面积 1e+006 平方毫米( 1 平方米)\r\n"_s, u"周长 4000 毫米( 4 米)\r\n"_s,
                                         u"最小外接矩形:\r\n        面积 1e+006 平方毫米( 1 平方米)\r\n"
                                         u"        矩形长= 1000.000毫米(四舍五入:1000毫米)\r\n"
                                         u"        矩形宽= 1000.000毫米(四舍五入:1000毫米)"_s}));
    EXPECT_EQ(host.jobTitles, QStringList({u"Merovast|正在计算，请稍候..."_s}));
    // Back at zero, so each wait cursor that was set has been taken off again.
    EXPECT_EQ(host.waitCursorDepth, 0);

    // The rectangle in the true-scale view: ids n+1000.., corners 0-1, 2-1, 2-3, 0-3.
    for (unsigned long id = 1004; id <= 1007; ++id) {
        ASSERT_EQ(host.world.shapes.count(id), 1u) << id;
        const auto& side = host.world.shapes.at(id);
        EXPECT_NEAR(std::hypot(side.x2 - side.x1, side.y2 - side.y1), 1000, 1e-3);
    }
    EXPECT_EQ(host.world.shapes.at(1004).x2, host.world.shapes.at(1005).x2); // both end at corner 1
    EXPECT_GE(host.world.zooms, 1);
}

TEST_F(SketchDomain, CrossingEdgesGiveNoAreaButAPerimeter)
{
    // The world corners are (0, 1000), (1000, 0), (1000, 1000), (0, 0): edges 1 and 3 are the
    // diagonals and cross in the middle. The perimeter is 2 × 1414.2 + 2 × 1000, about 4828.
    make({node(100, 0, 100, 1000), node(300, 1000, 300, 0), node(300, 1000, 100, 1000), node(100, 0, 300, 0)});
    model->Calculate();
    ASSERT_EQ(host.results.size(), 3);
    EXPECT_EQ(host.results[0], u"面积 (边有交叉不能计算面积)！\r\n"_s);
    EXPECT_TRUE(host.results[1].startsWith(u"周长 4828 毫米"_s)) << host.results[1].toStdString();
}

TEST_F(SketchDomain, ToggleTurnsAnEdgeIntoAHalfCircleAndBack)
{
    make(metreSquare());
    selectEdge(1);
    EXPECT_TRUE(model->IsSelectedEdgeLine());
    model->ToggleArcLine();
    // A fresh arc is a half circle over the 1000 mm edge, hence radius 500. Its text stands at the
    // middle of the edge, between (100, 100) and (300, 100).
    EXPECT_EQ(vertex(0).m_arc.GetRadAngle(), pi);
    EXPECT_DOUBLE_EQ(vertex(0).m_arc.GetRadii().Get_mm_Val(), 500);
    EXPECT_FALSE(model->IsSelectedEdgeLine());
    EXPECT_EQ(host.graph.shapes.at(1).kind, u"arc"_s);
    EXPECT_EQ(host.graph.shapes.at(2).text, u"R500"_s);
    EXPECT_EQ(host.graph.shapes.at(2).a, QPoint(200, 100));

    // No new selection is needed here, because the fake host keeps `selected` through the redraw;
    // the real schematic drops it.
    model->ToggleArcLine();
    EXPECT_EQ(vertex(0).m_arc, CSketchRadAngleAndRadii());
    EXPECT_TRUE(model->IsSelectedEdgeLine());
    EXPECT_EQ(host.graph.shapes.count(2), 0u); // the schematic was cleared before the redraw
}

// A rectangle `width` wide and 600 mm high whose top edge (edge 1) starts at world x `left`.
std::vector<std::shared_ptr<CPLineSketchNode>> plate(double left, double width)
{
    // The screen corners stay at 80 and 280 whatever the width, so the cases differ in world
    // lengths only.
    return {node(80, left, 80, 0), node(280, left + width, 80, 0), node(280, left + width, 280, -600),
            node(80, left, 280, -600)};
}

// The area of the circular segment between a chord and an arc of `radius` over it.
double segmentArea(double chord, double radius)
{
    // The area is r²/2 · (angle - sin angle). The cap at 1 keeps `asin` in its domain when
    // rounding pushes a half circle's ratio just above it; chord 300 with radius 150 gives ratio 1
    // and angle π.
    const double angle = 2 * std::asin(std::min(1.0, chord / 2 / radius));
    return radius * radius / 2 * (angle - std::sin(angle));
}

QString areaText(double area)
{
    // Rounded before both numbers are formed, so the square metres come from the rounded square
    // millimetres: 51847.3 gives 51847 and 0.051847.
    const double rounded = std::floor(area + 0.5);
    return platform::formatText(u"面积 %g 平方毫米( %g 平方米)\r\n", rounded, rounded * 0.000001);
}

TEST_F(SketchDomain, AnEdgeTurnedIntoAnArcSpansItsChordAndItsAreaCounts)
{
    struct Case {
        double left, width;
        QString radiusText;
        double radius;
    };
    // Half the chord is rounded up to whole millimetres: 300.4 / 2 = 150.2 gives 151, and 450.5 /
    // 2 = 225.25 gives 226. In the third case the difference of the ends in floating point may
    // miss 300 slightly; counted in whole micrometres it is exact and must not round up to 151.
    const Case cases[] = {
        {100, 300.4, u"R151"_s, 151},
        {100.1, 450.5, u"R226"_s, 226},
        {0.001, 300, u"R150"_s, 150}, // whole millimetres between fractional ends: a half circle
        {0, 1000, u"R500"_s, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        make(plate(c.left, c.width));
        selectEdge(1);
        model->ToggleArcLine();
        EXPECT_EQ(vertex(0).m_arc.GetRadAngle(), pi);
        EXPECT_EQ(host.graph.shapes.at(2).text, c.radiusText);
        EXPECT_EQ(std::fabs(vertex(0).m_arc.GetRadii().Get_mm_Val()), c.radius);
        // A radius below half the chord would make the sweep 0, and the edge would count as
        // straight although the schematic shows an arc.
        EXPECT_NE(sketch->WorldOutline()[3], 0.0) << "the sweep of edge 1 is an arc's";
        model->Calculate();
        ASSERT_FALSE(host.results.isEmpty());
        // The arc bulges into the plate.
        EXPECT_EQ(host.results[0], areaText(c.width * 600 - segmentArea(c.width, c.radius)));
        EXPECT_NE(host.results[0], areaText(c.width * 600)) << "not the straight edge's area";
    }
}

TEST_F(SketchDomain, ARadiusThatCannotSpanItsEdgeIsRefusedAndTheEarlierOneKept)
{
    testsupport::MessageBoxRecorder boxes;
    make(plate(100, 300.4));
    selectEdge(1);
    model->ToggleArcLine();
    // The dimension index is the id of the radius text, 2 for edge 1.
    host.graph.dimIndex = 2;
    // Half the chord is 150.2, so 150.199 is one micrometre short. Zero and -100 fail as well: the
    // sign does not help a magnitude that is too small.
    for (const double tooSmall : {150.0, 150.199, 0.0, -100.0}) {
        host.graph.dimValue = tooSmall;
        model->OnRadiusTextChanged();
        EXPECT_EQ(std::fabs(vertex(0).m_arc.GetRadii().Get_mm_Val()), 151) << tooSmall;
        EXPECT_EQ(host.graph.shapes.at(2).text, u"R151"_s) << "the text shows the kept radius again";
    }
    ASSERT_EQ(boxes.texts().size(), 4);
    EXPECT_EQ(boxes.texts()[0], u"半径 150 毫米小于这条边长 300.4 毫米的一半，圆弧跨不过这条边。半径仍为 151 毫米。"_s);

    // Half the chord exactly is a half circle; more is a flatter arc.
    host.graph.dimValue = 150.2;
    model->OnRadiusTextChanged();
    EXPECT_EQ(host.graph.shapes.at(2).text, u"R150.2"_s);
    model->Calculate();
    EXPECT_EQ(host.results[0], areaText(300.4 * 600 - pi * 150.2 * 150.2 / 2));
    // Only the magnitude of the entry counts: -400 is long enough, is shown as R400 and raises no
    // fifth box.
    host.graph.dimValue = -400;
    model->OnRadiusTextChanged();
    EXPECT_EQ(host.graph.shapes.at(2).text, u"R400"_s);
    EXPECT_EQ(boxes.texts().size(), 4);
}

// An outline from a file whose arc cannot span its edge keeps being read as before: straight.
TEST_F(SketchDomain, AStoredArcBelowHalfItsChordStillCountsStraight)
{
    auto nodes = plate(100, 300.4);
    // Written straight into the node, past the check made on an entered radius. 150 is below
    // 150.2, so the sweep is 0 and the area is the full 300.4 × 600.
    nodes[0]->m_arc = CSketchRadAngleAndRadii(pi, misc::vlLenObj(150));
    make(nodes);
    model->Calculate();
    EXPECT_EQ(host.results[0], areaText(300.4 * 600));
}

TEST_F(SketchDomain, BendingAnArcNearlyFlatStopsAtAFifthOfPi)
{
    struct Case {
        QPoint point;
        double angle;
    };
    // The top edge runs from (100, 100) to (300, 100) on screen.
    const Case cases[] = {
        {{200, 99}, -pi / 5}, // just above the chord: flatter than π/5
        {{200, 0}, -pi},      // a half circle above the chord, the same sense
        {{200, 101}, pi / 5}, // just below it, the other sense
    };
    for (const Case& c : cases) {
        make(metreSquare());
        selectEdge(1);
        model->ToggleArcLine();
        // Handle 2 bends the arc; handles 1 and 3 are the ends of the edge.
        host.graph.moveHandle = 2;
        host.graph.movePoint = c.point;
        model->OnMoveHandle();
        // For a point at height s above the middle of a chord with half length h, the angle is
        // 4·atan(s/h). With h = 100, one pixel gives about 0.04, which is raised to π/5, and 100
        // pixels give π.
        EXPECT_NEAR(vertex(0).m_arc.GetRadAngle(), c.angle, 0.02) << c.point.x() << "," << c.point.y();
        // Bending changes the sweep and leaves the radius at 500; only its sign turns, to match
        // the angle's.
        EXPECT_DOUBLE_EQ(std::fabs(vertex(0).m_arc.GetRadii().Get_mm_Val()), 500);
        EXPECT_EQ(vertex(0).m_arc.GetRadAngle() < 0, vertex(0).m_arc.GetRadii().Get_mm_Val() < 0);
    }
    // A point exactly on the chord has no side; it takes the positive sense and the smallest
    // angle.
    EXPECT_DOUBLE_EQ(CSketchDomainBase::BentArcAngle({100, 100}, {300, 100}, {200, 100}), pi / 5);
}

TEST_F(SketchDomain, AddingAndDeletingEdges)
{
    make(metreSquare());
    selectEdge(4); // from vertex 3 back to vertex 0
    // An unusual arc on the edge to be split, so that the check below can tell a copied arc from a
    // default one.
    vertex(3).m_arc = CSketchRadAngleAndRadii(-1.0, misc::vlLenObj(-800));
    model->AddEdge();
    ASSERT_EQ(sketch->GetOutline().size(), 5u);
    // The new vertex is the midpoint of (100, 300) and (100, 100) and goes to the end of the list,
    // because the closing edge was split. It adds a y position, so the y chain shows 500 twice
    // while the x chain is unchanged.
    EXPECT_EQ(vertex(4).m_point.GetScreenPoint(), QPoint(100, 200));
    EXPECT_DOUBLE_EQ(vertex(4).m_point.GetWorld_Y(), 500);
    EXPECT_EQ(vertex(4).m_arc, vertex(3).m_arc);
    EXPECT_EQ(host.graph.shapes.at(11).texts, (std::vector<QString>{u"1000"_s}));
    EXPECT_EQ(host.graph.shapes.at(12).texts, (std::vector<QString>{u"500"_s, u"500"_s}));

    selectEdge(5); // the closing edge now ends at vertex 0
    ASSERT_TRUE(model->CanDeleteEdge());
    model->DeleteEdge();
    ASSERT_EQ(sketch->GetOutline().size(), 4u);
    // Deleting an edge removes the vertex it ends at. For the closing edge that is vertex 0, so
    // the former vertex 1 moves to the front.
    EXPECT_EQ(vertex(0).m_point.GetScreenPoint(), QPoint(300, 100));
    selectEdge(1);
    model->DeleteEdge();
    ASSERT_EQ(sketch->GetOutline().size(), 3u);
    // Three vertices are the minimum. Edge 1 is still selected in the host, so the next call is
    // refused for the count and not for want of a selection.
    EXPECT_FALSE(model->CanDeleteEdge());
    model->DeleteEdge();
    EXPECT_EQ(sketch->GetOutline().size(), 3u);
}

TEST_F(SketchDomain, NothingHappensWithoutASelectedEdge)
{
    make(metreSquare());
    // By the edge numbering id 9 would be edge 5, so an id has to be checked against the number of
    // edges before it is used as one.
    for (unsigned long id : {0ul, 9ul, 10ul}) { // none, then past the last edge (the chains)
        host.graph.selected = id;
        model->AddEdge();
        model->ToggleArcLine();
        model->DeleteEdge();
        EXPECT_FALSE(model->IsSelectedEdgeLine());
        EXPECT_EQ(sketch->GetOutline().size(), 4u);
        EXPECT_EQ(vertex(0).m_arc, CSketchRadAngleAndRadii());
    }
}

TEST_F(SketchDomain, DraggedVertexSnapsWithinThreePixels)
{
    struct Case {
        int x;
        double worldX;
        int chainPositions;
    };
    // Vertex 1 starts at (300, 100), world x 1000; the left column is x 100, world 0.
    const Case cases[] = {{97, 0, 2}, {103, 0, 2}, {104, 1000, 3}, {150, 1000, 3}};
    for (const Case& c : cases) {
        make(metreSquare());
        selectEdge(1);
        host.graph.moveHandle = 3;
        host.graph.movePoint = QPoint(c.x, 100);
        model->OnMoveHandle();
        EXPECT_DOUBLE_EQ(vertex(1).m_point.GetWorld_X(), c.worldX) << c.x;
        EXPECT_EQ(sketch->ChainX().PositionCount(), c.chainPositions) << c.x;
        if (c.worldX == 0) {
            // The vertex takes the column's own screen value, not the 97 or 103 it was dropped at.
            EXPECT_EQ(vertex(1).m_point.GetScreenPoint().x(), 100);
        }
    }
}

// Screen coordinates from a file may sit at both ends of the int range: vertices there are
// far apart, not within snapping reach, and an arc's text stands between its ends.
TEST_F(SketchDomain, ScreenCoordinatesAtTheEndsOfTheIntRangeStayApart)
{
    // The distance between the two does not fit an int: in 32 bits it wraps to -2, which would
    // look like a snap within three pixels and merge both columns into one.
    const unsigned right = 0x7FFFFFFFu, left = 0x80000001u; // INT_MAX and INT_MIN + 1 as ints
    make({node(left, 0, left, 1000), node(right, 1000, left, 1000), node(right, 1000, 100, 0), node(left, 0, 100, 0)});
    EXPECT_EQ(sketch->ChainX().PositionCount(), 2);
    EXPECT_EQ(sketch->ChainY().PositionCount(), 2);
    selectEdge(2); // from (INT_MAX, INT_MIN + 1) to (INT_MAX, 100)
    model->ToggleArcLine();
    ASSERT_EQ(host.graph.shapes.at(4).kind, u"dimtext"_s);
    // Both ends of edge 2 have x INT_MAX, and their sum overflows an int too; the midpoint must
    // still come out as INT_MAX.
    EXPECT_EQ(host.graph.shapes.at(4).a.x(), 0x7FFFFFFF);
}

TEST_F(SketchDomain, ChainDistanceMovesTheLaterPositions)
{
    // The x positions are 100, 150 and 300, so the chain reads 50 and 150. Setting the first
    // distance to 300 puts the second position at 400 and shifts the third by the same 250, to
    // 550; the later distance stays 150.
    make({node(80, 100, 80, -50), node(180, 150, 80, -50), node(280, 300, 80, -50), node(280, 300, 280, -250),
          node(80, 100, 280, -250)});
    host.graph.dimAxisX = true;
    host.graph.dimIndex = 0;
    host.graph.dimValue = 300;
    model->OnAxisDimChanged();
    EXPECT_DOUBLE_EQ(vertex(1).m_point.GetWorld_X(), 400);
    EXPECT_DOUBLE_EQ(vertex(2).m_point.GetWorld_X(), 550);
    EXPECT_DOUBLE_EQ(vertex(3).m_point.GetWorld_X(), 550);
    EXPECT_DOUBLE_EQ(vertex(0).m_point.GetWorld_X(), 100);
    EXPECT_EQ(host.graph.shapes.at(11).texts, (std::vector<QString>{u"300"_s, u"150"_s}));

    host.graph.dimAxisX = false;
    host.graph.dimValue = 120;
    model->OnAxisDimChanged();
    // World y grows upwards, so the chain runs down from -50: a distance of 120 puts the lower
    // position at -170.
    EXPECT_DOUBLE_EQ(vertex(3).m_point.GetWorld_Y(), -170);
    EXPECT_EQ(host.graph.shapes.at(12).texts, (std::vector<QString>{u"120"_s}));

    host.graph.dimIndex = 1; // no position follows the last one
    model->OnAxisDimChanged();
    EXPECT_DOUBLE_EQ(vertex(3).m_point.GetWorld_Y(), -170);
}

TEST_F(SketchDomain, MovingEverythingShiftsTheScreenOnly)
{
    make(metreSquare());
    model->OnMoveAll(0, QRect(), QPoint(5, -7));
    // The offset is added to each screen value, (300, 300) to (305, 293), and the chain keys
    // follow, while the world lengths and so the quantities stay as they are.
    EXPECT_EQ(vertex(2).m_point.GetScreenPoint(), QPoint(305, 293));
    EXPECT_DOUBLE_EQ(vertex(2).m_point.GetWorld_X(), 1000);
    EXPECT_EQ(host.graph.shapes.at(9).keys, (std::vector<unsigned>{105, 305}));
}

// The estimator's plate: the starting square made 300 mm wide, its top edge an arc of R300.
TEST_F(SketchDomain, PlateWithAnArcEdgeFromTheStartingSquare)
{
    make(startingSquare());
    model->Redraw();
    EXPECT_EQ(host.graph.shapes.at(9).texts, (std::vector<QString>{u"200"_s}));

    host.graph.dimAxisX = true;
    host.graph.dimIndex = 0;
    host.graph.dimValue = 300;
    model->OnAxisDimChanged();
    EXPECT_EQ(host.graph.shapes.at(9).texts, (std::vector<QString>{u"300"_s}));

    selectEdge(1);
    model->ToggleArcLine();
    // The edge was widened before it was bent, so the half circle spans 300 mm and starts at R150.
    EXPECT_EQ(host.graph.shapes.at(2).text, u"R150"_s);
    host.graph.dimIndex = 2;
    host.graph.dimValue = 300;
    model->OnRadiusTextChanged();
    EXPECT_EQ(host.graph.shapes.at(2).text, u"R300"_s);
    // The true-scale view numbers edges 1 to n without gaps, unlike the schematic with its ids for
    // radius texts.
    const auto& arc = host.world.shapes.at(1);
    EXPECT_TRUE(arc.arc);
    EXPECT_FLOAT_EQ(arc.x1, 100);
    EXPECT_FLOAT_EQ(arc.y1, -50);
    EXPECT_FLOAT_EQ(arc.x2, 400);
    EXPECT_FLOAT_EQ(arc.radius, 300);
    EXPECT_FALSE(arc.bigArc);
    EXPECT_FALSE(host.world.shapes.at(3).arc);
    EXPECT_FLOAT_EQ(host.world.shapes.at(3).y2, -250);

    const QStringList expected = {
        u"面积 51847 平方毫米( 0.051847 平方米)\r\n"_s,
        u"周长 1014 毫米( 1.014 米)\r\n"_s,
        u"最小外接矩形:\r\n        面积 60000 平方毫米( 0.06 平方米)\r\n"
        u"        矩形长= 300.000毫米(四舍五入:300毫米)\r\n"
        u"        矩形宽= 200.000毫米(四舍五入:200毫米)"_s,
    };
    model->Calculate();
    EXPECT_EQ(host.results, expected);
    model->Calculate();
    EXPECT_EQ(host.results, expected); // the box is emptied before each run
    EXPECT_EQ(host.clearCount, 2);

    host.path = testsupport::makeTempDir(u"plate"_s) + u"/plate.skc"_s;
    ASSERT_TRUE(model->Save());
    FakeEditHost other;
    other.path = host.path;
    // Built from the plain starting square, so the arc and the 300 mm width can reach the second
    // domain only through the saved file.
    auto fresh = COutlinekitFcty::Singleton().CreatePLine(startingSquare());
    auto* freshModel = dynamic_cast<ISketchEditModel*>(fresh.get());
    dynamic_cast<CSketchDomainBase&>(*fresh).SetEditHost(&other);
    ASSERT_TRUE(freshModel->Open());
    freshModel->Calculate();
    EXPECT_EQ(other.results, expected);
    EXPECT_EQ(other.graph.shapes.at(2).text, u"R300"_s);
}

TEST_F(SketchDomain, SharesTheCallersNodes)
{
    const auto nodes = startingSquare();
    make(nodes);
    selectEdge(2);
    model->ToggleArcLine();
    // The domain works on the caller's nodes and not on copies; edge 2 starts at `nodes[1]`, so
    // the change shows there.
    EXPECT_EQ(nodes[1]->m_arc.GetRadAngle(), pi);
}

TEST(SketchSimpleDomains, LineAndArcDrawTheirEdgeAndChains)
{
    FakeEditHost host;
    auto line = COutlinekitFcty::Singleton().CreateLine(coord(10, 0), coord(20, 0), coord(110, 100), coord(120, -100));
    auto& lineSketch = dynamic_cast<CSketchLineDomain&>(*line);
    lineSketch.SetEditHost(&host);
    auto* lineModel = dynamic_cast<ISketchEditModel*>(line.get());
    lineModel->Redraw();
    EXPECT_EQ(host.graph.shapes.at(1).kind, u"line"_s);
    // A single line has no radius text, so its chains take ids 2 and 3; the arc below has its text
    // at 2 and its chains at 3 and 4.
    EXPECT_EQ(host.graph.shapes.at(2).texts, (std::vector<QString>{u"100"_s}));
    EXPECT_EQ(host.graph.shapes.at(3).texts, (std::vector<QString>{u"100"_s}));
    // True with nothing selected in the host: a line domain has just the one edge, which also
    // cannot be deleted.
    EXPECT_TRUE(lineModel->IsSelectedEdgeLine());
    EXPECT_FALSE(lineModel->CanDeleteEdge());
    host.graph.moveHandle = 1;
    host.graph.movePoint = QPoint(50, 20);
    lineModel->OnMoveHandle();
    EXPECT_EQ(lineSketch.GetStart().GetScreenPoint(), QPoint(50, 20));
    EXPECT_EQ(host.graph.shapes.at(1).a, QPoint(50, 20));

    FakeEditHost arcHost;
    auto arc = COutlinekitFcty::Singleton().CreateArc(CEntityPoint(coord(10, 0), coord(20, 0)),
                                                      CEntityPoint(coord(110, 100), coord(20, 0)),
                                                      CSketchRadAngleAndRadii(-1.0, misc::vlLenObj(-80)));
    auto& arcSketch = dynamic_cast<CSketchArcDomain&>(*arc);
    arcSketch.SetEditHost(&arcHost);
    dynamic_cast<ISketchEditModel&>(*arc).Redraw();
    EXPECT_EQ(arcHost.graph.shapes.at(1).kind, u"arc"_s);
    // The arc domain shows the signed radius without a prefix, where an outline shows the
    // magnitude after an R.
    EXPECT_EQ(arcHost.graph.shapes.at(2).text, u"-80"_s);
    EXPECT_EQ(arcHost.graph.shapes.at(3).texts, (std::vector<QString>{u"100"_s}));
    EXPECT_EQ(arcHost.graph.shapes.count(4), 1u);
    EXPECT_FLOAT_EQ(arcHost.world.shapes.at(1).radius, -80);
    EXPECT_FALSE(arcHost.world.shapes.at(1).bigArc); // the flag is whether the angle is positive
    EXPECT_FLOAT_EQ(host.world.shapes.at(1).x2, 100);
}

} // namespace
