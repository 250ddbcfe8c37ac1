// The geometry of the OpenGL views, the shapes and the object list: no GL context needed.
#include "corestone/graph/opengl/GLCtrl2D.h"
#include "corestone/graph/opengl/glGeometry.h"
#include "corestone/graph/opengl/glObjectRoot.h"
#include "corestone/graph/opengl/glShapeFactory.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <string>

using namespace UI::OpenGL;

namespace {


void expectNear(QPointF actual, QPointF expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

void expectExtent(const glExtent& e, double xMin, double xMax, double yMin, double yMax, double tolerance = 1e-4)
{
    EXPECT_NEAR(e.XMin(), xMin, tolerance);
    EXPECT_NEAR(e.XMax(), xMax, tolerance);
    EXPECT_NEAR(e.YMin(), yMin, tolerance);
    EXPECT_NEAR(e.YMax(), yMax, tolerance);
}

} // namespace

TEST(GLGeometry, DirectionCoversTheFullTurnAndSnapsVertical)
{
    const struct {
        double bx, by, expected;
    } cases[] = {
        {1, 0, 0},           {1, 1, std::numbers::pi / 4},     {0, 1, std::numbers::pi / 2},     {-1, 1, 3 * std::numbers::pi / 4}, {-1, 0, std::numbers::pi},
        {-1, -1, 5 * std::numbers::pi / 4}, {0, -1, 3 * std::numbers::pi / 2}, {1, -1, 7 * std::numbers::pi / 4}, {0.000001, 5, std::numbers::pi / 2},
        {-0.000001, -5, 3 * std::numbers::pi / 2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(glDirection(0, 0, c.bx, c.by), c.expected, 1e-9) << c.bx << "," << c.by;
}

TEST(GLGeometry, ArcByRadiusPutsTheMiddlePointOnTheRightSide)
{
    const struct {
        float radius;
        bool big;
        bool arc;
        QPointF middle;
    } cases[] = {
        {5, false, true, {5, -5}},  // half chord equals the radius: a half circle below the chord
        {-5, false, true, {5, 5}},  // negative radius: mirrored above
        {4, false, false, {5, 0}},  // too short to span the chord: the chord itself
        {-4, true, false, {5, 0}},
        {10, false, true, {5, -(10 - std::sqrt(75.0))}},
        {10, true, true, {5, -(10 + std::sqrt(75.0))}},
        {-10, true, true, {5, 10 + std::sqrt(75.0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << (c.big ? " big" : ""));
        const auto shape = glShapeFactory::Get().CreateArcByRadius(0, 0, 10, 0, c.radius, c.big);
        EXPECT_EQ(shape->IsArc(), c.arc);
        expectNear(shape->GetStart(), {0, 0});
        expectNear(shape->GetEnd(), {10, 0});
        if (!c.arc) {
            expectExtent(shape->GetExtent(), 0, 10, 0, 0);
            continue;
        }
        expectNear(shape->GetMiddle(), c.middle);
        const auto circle = glCircleThrough(shape->GetStart(), shape->GetMiddle(), shape->GetEnd());
        ASSERT_TRUE(circle);
        EXPECT_NEAR(circle->radius, std::fabs(c.radius), 1e-4);
    }
    // A chord of no length has no arc either.
    EXPECT_FALSE(glShapeFactory::Get().CreateArcByRadius(3, 3, 3, 3, 5, false)->IsArc());
}

TEST(GLGeometry, CircleThroughThreePoints)
{
    const auto circle = glCircleThrough({4, 1}, {1, 4}, {-2, 1});
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->cx, 1, 1e-9);
    EXPECT_NEAR(circle->cy, 1, 1e-9);
    EXPECT_NEAR(circle->radius, 3, 1e-9);

    // Collinear points (a straight line, or one point repeated) give no circle, and the arc
    // shape through them draws nothing and has a zero extent.
    const QPointF collinear[][3] = {{{0, 0}, {5, 5}, {10, 10}}, {{0, 0}, {0, 3}, {0, 7}}, {{2, 2}, {2, 2}, {2, 2}}};
    for (const auto& p : collinear) {
        EXPECT_FALSE(glCircleThrough(p[0], p[1], p[2]));
        const auto shape = glShapeFactory::Get().CreateArcThrough(p[0].x(), p[0].y(), p[1].x(), p[1].y(), p[2].x(), p[2].y());
        EXPECT_EQ(shape->GetExtent(), glExtent());
        EXPECT_FALSE(shape->GetExtent().IsValid());
    }
}

TEST(GLGeometry, ArcExtentIsWidenedByTheAxisPointsItPasses)
{
    const double c20 = std::cos(std::numbers::pi / 9), s20 = std::sin(std::numbers::pi / 9);
    const double c40 = std::cos(2 * std::numbers::pi / 9), s40 = std::sin(2 * std::numbers::pi / 9);
    const double c60 = 0.5, s60 = std::sqrt(3.0) / 2;
    const struct {
        const char* name;
        QPointF p1, pm, p2;
        glExtent expected;
    } cases[] = {
        {"upper half passes the top", {1, 0}, {0, 1}, {-1, 0}, {-1, 1, 0, 1}},
        {"same arc given from the other end", {-1, 0}, {0, 1}, {1, 0}, {-1, 1, 0, 1}},
        {"right half wraps through angle 0", {0, 1}, {1, 0}, {0, -1}, {0, 1, -1, 1}},
        {"three quarters pass three axis points", {1, 0}, {-1, 0}, {0, -1}, {-1, 1, -1, 1}},
        {"a short arc between axes keeps its end points", {c20, s20}, {c40, s40}, {c60, s60}, {c60, c20, s20, s60}},
        {"an arc around (10, 10) of radius 5", {15, 10}, {10, 5}, {5, 10}, {5, 15, 5, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const glExtent e = glArcExtent(c.p1, c.pm, c.p2);
        expectExtent(e, c.expected.XMin(), c.expected.XMax(), c.expected.YMin(), c.expected.YMax());
    }
}

TEST(GLGeometry, ArcVerticesStepSixDegreesAndEndOnTheEndPoint)
{
    const double c45 = std::sqrt(0.5);
    const auto span = glArcSpanThrough({2, 0}, {2 * std::cos(0.3), 2 * std::sin(0.3)}, {2 * c45, 2 * c45});
    ASSERT_TRUE(span);
    const auto vertices = glArcVertices(*span);
    ASSERT_EQ(vertices.size(), 9u); // 0, 6, ... 42 degrees, then 45
    for (size_t k = 0; k + 1 < vertices.size(); ++k)
        expectNear(vertices[k], {2 * std::cos(k * std::numbers::pi / 30), 2 * std::sin(k * std::numbers::pi / 30)});
    expectNear(vertices.back(), {2 * c45, 2 * c45});

    // Through the wrap-around: from 270 degrees on past 360 to 90, counter-clockwise.
    const auto wrap = glArcSpanThrough({0, 1}, {1, 0}, {0, -1});
    ASSERT_TRUE(wrap);
    EXPECT_NEAR(wrap->start, 3 * std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(wrap->end, 5 * std::numbers::pi / 2, 1e-9);
    const auto around = glArcVertices(*wrap);
    EXPECT_EQ(around.size(), 31u);
    expectNear(around.front(), {0, -1});
    expectNear(around[15], {1, 0});
    expectNear(around.back(), {0, 1});
    for (const QPointF& p : around)
        EXPECT_GE(p.x(), -1e-9);
}

TEST(GLGeometry, ExtentValidityUnionAndCentre)
{
    EXPECT_FALSE(glExtent().IsValid());
    EXPECT_FALSE(glExtent(0, 0.01, 0, 0.01).IsValid());
    EXPECT_TRUE(glExtent(0, 0.011, 5, 5).IsValid());
    EXPECT_TRUE(glExtent(3, 3, 0, 0.011).IsValid());

    glExtent e(0, 10, -5, 5);
    e.Union(glExtent(-2, 4, 3, 8));
    EXPECT_EQ(e, glExtent(-2, 10, -5, 8));
    EXPECT_EQ(e.Center(), QPointF(4, 1.5));
    e.Zero();
    EXPECT_EQ(e, glExtent());
}

TEST(GLGeometry, FittedViewKeepsAMarginAroundTheExtent)
{
    // 100 × 10 in 200 × 200 pixels: the width rules, 0.5 units a pixel, 120 × 120 shown.
    const glViewBox box = glFit2DView(glExtent(0, 100, 0, 10), 200, 200);
    ASSERT_TRUE(box.fitted);
    EXPECT_DOUBLE_EQ(box.scale, 0.5);
    EXPECT_DOUBLE_EQ(box.left, -10);
    EXPECT_DOUBLE_EQ(box.right, 110);
    EXPECT_DOUBLE_EQ(box.bottom, -55);
    EXPECT_DOUBLE_EQ(box.top, 65);

    // The height rules in a wide window; a line of no height still gets a 0.1 high box.
    const glViewBox wide = glFit2DView(glExtent(0, 10, 0, 100), 400, 100);
    EXPECT_DOUBLE_EQ(wide.scale, 1.0);
    EXPECT_DOUBLE_EQ(wide.right - wide.left, 480);
    EXPECT_DOUBLE_EQ(wide.top - wide.bottom, 120);
    const glViewBox flat = glFit2DView(glExtent(0, 0.02, 7, 7), 100, 100);
    EXPECT_DOUBLE_EQ(flat.scale, 0.001);

    // Nothing to fit, or no pixels to fit into: the projection stays the identity.
    EXPECT_FALSE(glFit2DView(glExtent(), 200, 200).fitted);
    EXPECT_FALSE(glFit2DView(glExtent(1, 1.005, 1, 1.005), 200, 200).fitted);
    EXPECT_FALSE(glFit2DView(glExtent(0, 100, 0, 10), 0, 200).fitted);
}

TEST(GLGeometry, MouseRulesTurnZoomAndPan)
{
    glViewParams view;
    std::optional<QPointF> last;
    // The first point seen only becomes the last point: no jump from nowhere.
    glApplyMouseMove(view, last, Qt::LeftButton, QPoint(300, 200));
    EXPECT_EQ(view.rotX, 0);
    EXPECT_EQ(view.rotY, 0);
    ASSERT_TRUE(last);
    EXPECT_EQ(*last, QPointF(300, 200));

    glApplyMouseMove(view, last, Qt::LeftButton, QPoint(304, 202));
    EXPECT_FLOAT_EQ(view.rotX, 1);
    EXPECT_FLOAT_EQ(view.rotY, 2);
    // Left wins over the others.
    glApplyMouseMove(view, last, Qt::LeftButton | Qt::RightButton, QPoint(304, 212));
    EXPECT_FLOAT_EQ(view.rotX, 6);
    EXPECT_FLOAT_EQ(view.distance, 10);

    glApplyMouseMove(view, last, Qt::RightButton, QPoint(304, 222));
    EXPECT_FLOAT_EQ(view.distance, 9);
    glApplyMouseMove(view, last, Qt::MiddleButton, QPoint(324, 242));
    EXPECT_FLOAT_EQ(view.panX, 1);
    EXPECT_FLOAT_EQ(view.panY, -1);
    // A move with no button changes nothing but the last point.
    glApplyMouseMove(view, last, Qt::NoButton, QPoint(0, 0));
    EXPECT_FLOAT_EQ(view.panX, 1);
    EXPECT_FLOAT_EQ(view.rotX, 6);
    EXPECT_EQ(*last, QPointF(0, 0));

    // Turning past a full turn either way starts again at 0; a full turn itself stays.
    const struct {
        float start;
        int dy;
        float expected;
    } turns[] = {{359, 3, 0}, {-359, -3, 0}, {358, 4, 360}, {-358, -4, -360}, {10, -4, 8}};
    for (const auto& t : turns) {
        glViewParams v;
        v.rotX = t.start;
        std::optional<QPointF> from = QPointF(50, 50);
        glApplyMouseMove(v, from, Qt::LeftButton, QPoint(50, 50 + t.dy));
        EXPECT_FLOAT_EQ(v.rotX, t.expected) << t.start << " turned by " << t.dy * 0.5;
    }
}

namespace {

// Records its destruction, so that replacing and clearing can be seen.
class TracedObject : public glObject {
public:
    TracedObject(unsigned long id, std::string& log) : glObject(id), m_log(log) {}
    ~TracedObject() override { m_log += std::to_string(m_id) + ' '; }

private:
    std::string& m_log;
};

std::vector<unsigned long> idsOf(const glObjectRoot& root)
{
    std::vector<unsigned long> ids;
    for (size_t i = 0; i < root.GetCount(); ++i)
        ids.push_back(root.GetAt(i)->GetID());
    return ids;
}

} // namespace

TEST(GLGeometry, ObjectRootReplacesBySameIdAndClearsInOrder)
{
    std::string destroyed;
    glObjectRoot root;
    for (unsigned long id : {1, 2, 3})
        root.Add(std::make_unique<TracedObject>(id, destroyed));
    root.Add(std::make_unique<TracedObject>(2, destroyed));
    EXPECT_EQ(destroyed, "2 ");
    EXPECT_EQ(idsOf(root), (std::vector<unsigned long>{1, 3, 2}));
    destroyed.clear();
    root.Clear();
    EXPECT_EQ(destroyed, "1 3 2 ");
    EXPECT_EQ(root.GetCount(), 0u);
}

namespace {

// The 2-D control's bookkeeping, fed objects directly: no context is made (the control is
// never shown), so no list is compiled.
class Bare2D : public GLCtrl2D {
public:
    using GLCtrl2D::AddShowObj;
    const glObjectRoot& root() const { return *GetRootAt(0); }
};

// What a compiled shape gives the control: its id and the box of the shape.
class BoxObject : public glObject {
public:
    BoxObject(unsigned long id, const glExtent& box) : glObject(id), m_box(box) {}
    glExtent GetExtent() const override { return m_box; }

private:
    glExtent m_box;
};

std::unique_ptr<glObject> shown(unsigned long id, std::unique_ptr<glObject> shape)
{
    return std::make_unique<BoxObject>(id, shape->GetExtent());
}

} // namespace

TEST(GLGeometry, TwoDExtentGrowsWithEveryShapeUntilClear)
{
    Bare2D view;
    auto& factory = glShapeFactory::Get();
    view.AddShowObj(shown(1, factory.CreateLine(0, 0, 100, 0)));
    view.AddShowObj(shown(2, factory.CreateLine(0.002f, 0.002f, 0.004f, 0.004f))); // too small to count
    EXPECT_EQ(view.GetExtent(), glExtent(0, 100, 0, 0));
    EXPECT_EQ(view.root().GetCount(), 2u);

    // Same id: the second line replaces the first, but the extent still covers both.
    view.AddShowObj(shown(1, factory.CreateLine(20, 50, 40, 60)));
    EXPECT_EQ(view.root().GetCount(), 2u);
    EXPECT_EQ(view.root().GetAt(1)->GetExtent(), glExtent(20, 40, 50, 60));
    EXPECT_EQ(view.GetExtent(), glExtent(0, 100, 0, 60));

    view.Clear();
    EXPECT_EQ(view.root().GetCount(), 0u);
    EXPECT_EQ(view.GetExtent(), glExtent());
    // Only degenerate shapes: the extent stays empty, so the view keeps the identity.
    view.AddShowObj(shown(3, factory.CreateArcThrough(0, 0, 1, 1, 2, 2)));
    view.AddShowObj(shown(4, factory.CreateLine(5, 5, 5, 5)));
    EXPECT_EQ(view.root().GetCount(), 2u);
    EXPECT_FALSE(view.GetExtent().IsValid());
    EXPECT_FALSE(glFit2DView(view.GetExtent(), 200, 200).fitted);
}
