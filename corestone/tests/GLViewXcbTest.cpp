// The OpenGL views on a real window system: what they draw is read back from the framebuffer
// and compared with where the view puts the world coordinates.
#include "GLTestSupport.h"

#include "corestone/graph/opengl/GLCtrl2D.h"
#include "corestone/graph/opengl/GLZoomRotateCtrl.h"

#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTest>
#include <QWidget>
#include <GL/gl.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace UI::OpenGL;

namespace {

constexpr int kSize = 200;

// The world rectangle a test expects the view to show (worked out by hand in each test).
struct WorldBox {
    double left, right, bottom, top;

    QPointF toPixel(double x, double y) const
    {
        return {(x - left) / (right - left) * kSize, kSize - (y - bottom) / (top - bottom) * kSize};
    }
};

bool isWhite(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

bool isClearGrey(QRgb c)
{
    const auto near64 = [](int v) { return v >= 62 && v <= 66; };
    return near64(qRed(c)) && near64(qGreen(c)) && near64(qBlue(c));
}

// A white pixel within 1.5 pixels of where a line through `p` should be rasterised.
bool whiteNear(const QImage& image, QPointF p)
{
    for (int dy = -2; dy <= 1; ++dy)
        for (int dx = -2; dx <= 1; ++dx) {
            const int x = int(std::floor(p.x())) + dx + 1;
            const int y = int(std::floor(p.y())) + dy + 1;
            if (image.valid(x, y) && std::hypot(x + 0.5 - p.x(), y + 0.5 - p.y()) <= 1.6 && isWhite(image.pixel(x, y)))
                return true;
        }
    return false;
}

// Nothing drawn within three pixels of `p`.
bool clearAround(const QImage& image, QPointF p)
{
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const int x = int(p.x()) + dx;
            const int y = int(p.y()) + dy;
            if (image.valid(x, y) && !isClearGrey(image.pixel(x, y)))
                return false;
        }
    return true;
}

int countNotClear(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += isClearGrey(image.pixel(x, y)) ? 0 : 1;
    return n;
}

// Checks that the segment a → b (world) is drawn, at `samples` points along it.
void expectSegment(const QImage& image, const WorldBox& box, QPointF a, QPointF b, int samples = 12)
{
    for (int i = 0; i <= samples; ++i) {
        const QPointF w = a + (b - a) * (double(i) / samples);
        EXPECT_TRUE(whiteNear(image, box.toPixel(w.x(), w.y())))
            << "nothing drawn at world (" << w.x() << ", " << w.y() << ")";
    }
}

void expectNoSegment(const QImage& image, const WorldBox& box, QPointF a, QPointF b, int samples = 8)
{
    for (int i = 0; i <= samples; ++i) {
        const QPointF w = a + (b - a) * (double(i) / samples);
        const QPointF p = box.toPixel(w.x(), w.y());
        EXPECT_TRUE(clearAround(image, p)) << "something drawn at world (" << w.x() << ", " << w.y() << ")";
    }
}

// Exposes what the tests look at inside a control.
template <typename Control>
class Probe : public Control {
public:
    using Control::AddShowObj;
    using Control::GetRootAt;
    void DoDrawScene() const override
    {
        ++frames;
        Control::DoDrawScene();
    }
    mutable int frames = 0;
};

class GLViewXcb : public ::testing::Test {
protected:
    void SetUp() override { GLTEST_REQUIRE_CONTEXT(); }

    template <typename Control>
    Control* make()
    {
        window = std::make_unique<QWidget>();
        window->resize(kSize, kSize);
        auto* control = new Control;
        control->oglCreate(QRect(0, 0, kSize, kSize), window.get());
        return control;
    }

    // Shows the window; false (with the test failed or skipped) when no context came of it.
    void showWindow(COpenGLControl* control)
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        GLTEST_SKIP_IF(control->isValid() ? QString() : QStringLiteral("the control got no OpenGL context"));
        ASSERT_EQ(control->size(), QSize(kSize, kSize));
    }

    static QImage grab(COpenGLControl* control)
    {
        QImage image = control->grabFramebuffer();
        EXPECT_EQ(image.size(), QSize(kSize, kSize));
        return image;
    }

    std::unique_ptr<QWidget> window;
};

// Shows the fixture's window, leaving the test when that failed or skipped it.
#define SHOW_OR_RETURN(control)                                                                                \
    ASSERT_NO_FATAL_FAILURE(showWindow(control));                                                              \
    if (IsSkipped())                                                                                           \
        return

TEST_F(GLViewXcb, ShapesShownBeforeTheFirstShowAppearFitted)
{
    auto* view = make<GLCtrl2D>();
    // Filled at once after creation, before Qt has made a context.
    view->ShowLine(1, 0, 0, 100, 0);
    view->ShowLine(2, 100, 0, 100, 100);
    view->ShowLine(3, 100, 100, 0, 100);
    view->ShowLine(4, 0, 100, 0, 0);
    view->ShowArc(5, 0, 100, 100, 100, -50, false); // clockwise over the top: a half circle up to y 150
    view->ZoomE();
    EXPECT_FALSE(view->isValid());
    SHOW_OR_RETURN(view);
    EXPECT_EQ(view->GetExtent(), glExtent(0, 100, 0, 150));

    // 100 × 150 in 200 × 200: 0.75 units a pixel, 180 × 180 units shown about (50, 75).
    const WorldBox box{-40, 140, -15, 165};
    const QImage image = grab(view);
    EXPECT_TRUE(isClearGrey(image.pixel(0, 0)));
    expectSegment(image, box, {0, 0}, {100, 0});
    expectSegment(image, box, {100, 0}, {100, 100});
    expectSegment(image, box, {100, 100}, {0, 100});
    expectSegment(image, box, {0, 100}, {0, 0});
    for (int degrees = 0; degrees <= 180; degrees += 10) {
        const double a = degrees * std::numbers::pi / 180;
        const double x = 50 + 50 * std::cos(a), y = 100 + 50 * std::sin(a);
        EXPECT_TRUE(whiteNear(image, box.toPixel(x, y))) << "arc missing at " << degrees << " degrees";
    }
    // Inside the square, inside the arc, and in the margin: only the clear colour.
    for (const QPointF w : {QPointF(50, 50), QPointF(25, 75), QPointF(50, 125), QPointF(-25, 75), QPointF(120, 150)})
        EXPECT_TRUE(clearAround(image, box.toPixel(w.x(), w.y()))) << "drawn at " << w.x() << ", " << w.y();
}

TEST_F(GLViewXcb, SameIdReplacesTheLineWhileTheExtentCoversBoth)
{
    auto* view = make<GLCtrl2D>();
    SHOW_OR_RETURN(view);
    // Shown after the context exists: ShowLine makes it current itself.
    view->ShowLine(1, 0, 0, 100, 0);
    view->ShowLine(1, 0, 50, 50, 50);
    view->ZoomE();
    EXPECT_EQ(view->GetExtent(), glExtent(0, 100, 0, 50));

    // 100 × 50 in 200 × 200: 0.5 units a pixel, 120 × 120 units about (50, 25).
    const WorldBox box{-10, 110, -35, 85};
    const QImage image = grab(view);
    expectSegment(image, box, {0, 50}, {50, 50});
    expectNoSegment(image, box, {5, 0}, {95, 0});
    expectNoSegment(image, box, {60, 50}, {100, 50});
}

TEST_F(GLViewXcb, ClearEmptiesTheViewAndZoomERefits)
{
    auto* view = make<GLCtrl2D>();
    view->ShowLine(1, 0, 0, 100, 100);
    SHOW_OR_RETURN(view);
    ASSERT_GT(countNotClear(grab(view)), 100);

    view->Clear();
    EXPECT_EQ(view->GetExtent(), glExtent());
    EXPECT_EQ(countNotClear(grab(view)), 0);

    // Far outside the old view: not seen until ZoomE fits the view to it.
    view->ShowLine(2, 1000, 1000, 1010, 1000);
    EXPECT_EQ(countNotClear(grab(view)), 0);
    view->ZoomE();
    // 10 × 0 in 200 × 200: 0.05 units a pixel, 12 × 12 units about (1005, 1000).
    const WorldBox box{999, 1011, 994, 1006};
    const QImage image = grab(view);
    expectSegment(image, box, {1000, 1000}, {1010, 1000});
    expectNoSegment(image, box, {999.5, 1002}, {1010.5, 1002});
    expectNoSegment(image, box, {999.2, 1000}, {999.6, 1000}, 2); // the margin around its ends
    expectNoSegment(image, box, {1010.4, 1000}, {1010.8, 1000}, 2);
}

TEST_F(GLViewXcb, ClearBeforeTheFirstShowDropsTheWaitingShapes)
{
    auto* view = make<GLCtrl2D>();
    view->ShowLine(1, 0, 0, 100, 100);
    view->Clear();
    SHOW_OR_RETURN(view);
    EXPECT_EQ(view->GetExtent(), glExtent());
    EXPECT_EQ(countNotClear(grab(view)), 0);
}

// Where the cube corner (x, y, z) turned by `degrees` about y lands, by the perspective of the
// view: 35 degrees of field, the eye 10 units away.
QPointF cubeCorner(double x, double y, double z, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    const double xe = x * std::cos(a) + z * std::sin(a);
    const double ze = -x * std::sin(a) + z * std::cos(a) - 10;
    const double f = 1 / std::tan(17.5 * std::numbers::pi / 180);
    return {(f * xe / -ze + 1) / 2 * kSize, (1 - f * y / -ze) / 2 * kSize};
}

TEST_F(GLViewXcb, LeftDragTurnsTheWireFrameCube)
{
    auto* view = make<GLZoomRotateCtrl>();
    SHOW_OR_RETURN(view);
    const QImage before = grab(view);
    for (const double x : {-1, 1})
        for (const double y : {-1, 1})
            for (const double z : {-1, 1})
                EXPECT_TRUE(whiteNear(before, cubeCorner(x, y, z, 0))) << x << "," << y << "," << z;
    EXPECT_TRUE(clearAround(before, QPointF(kSize / 2, kSize / 2)));

    const auto move = [view](QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    move(QPoint(60, 100), Qt::NoButton);
    move(QPoint(105, 100), Qt::LeftButton);
    move(QPoint(150, 100), Qt::LeftButton); // 90 pixels to the right: 45 degrees about y
    EXPECT_FLOAT_EQ(view->GetViewParams().rotY, 45);
    EXPECT_FLOAT_EQ(view->GetViewParams().rotX, 0);
    EXPECT_TRUE(view->IsViewResetPending());

    const QImage after = grab(view);
    for (const double x : {-1, 1})
        for (const double y : {-1, 1})
            for (const double z : {-1, 1})
                EXPECT_TRUE(whiteNear(after, cubeCorner(x, y, z, 45))) << x << "," << y << "," << z;
    // Turned, an edge crosses the middle of the view, which was empty head on, and the place
    // of the old right front edge is empty.
    EXPECT_TRUE(whiteNear(after, cubeCorner(-1, 0, 1, 45)));
    EXPECT_TRUE(clearAround(after, cubeCorner(1, 0, 1, 0)));
}

TEST_F(GLViewXcb, TheOwnersFrameTimerDrawsFrames)
{
    auto* view = make<Probe<GLCtrl2D>>();
    view->ShowLine(1, 0, 0, 10, 10);
    SHOW_OR_RETURN(view);
    QTest::qWait(200);
    const int settled = view->frames;
    QTest::qWait(200);
    EXPECT_EQ(view->frames, settled) << "frames are drawn without a timer";

    view->SetTimerHandle(view->startTimer(25));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->frames >= settled + 3; }, 5000));
    // A timer that is not the frame timer draws nothing.
    const int running = view->frames;
    view->killTimer(view->GetTimerHandle());
    view->SetTimerHandle(0);
    view->startTimer(25);
    QTest::qWait(200);
    EXPECT_LE(view->frames, running + 1);
}

// Destroyed after the shapes' list objects, it looks at the GL state they left.
struct AfterLists {
    QOpenGLContext* expectedContext = nullptr;
    std::vector<GLuint> lists;
    bool ran = false;
    bool contextCurrent = false;
    std::vector<GLuint> survivingLists;
    GLenum error = GL_NO_ERROR;
};

class DestructionWitness : public glObject {
public:
    DestructionWitness(unsigned long id, AfterLists& seen) : glObject(id), m_seen(seen) {}
    ~DestructionWitness() override
    {
        m_seen.ran = true;
        m_seen.contextCurrent = m_seen.expectedContext && QOpenGLContext::currentContext() == m_seen.expectedContext;
        if (!m_seen.contextCurrent)
            return;
        for (const GLuint list : m_seen.lists)
            if (glIsList(list))
                m_seen.survivingLists.push_back(list);
        m_seen.error = glGetError();
    }

private:
    AfterLists& m_seen;
};

TEST_F(GLViewXcb, DestroyingAControlDeletesItsListsWithoutAGlError)
{
    auto* view = make<Probe<GLCtrl2D>>();
    view->ShowLine(1, 0, 0, 10, 0);
    view->ShowArc(2, 0, 0, 10, 0, 5, false);
    SHOW_OR_RETURN(view);
    view->ShowArc(3, 0.0f, 0.0f, 5.0f, 5.0f, 10.0f, 0.0f);
    grab(view);

    AfterLists seen;
    seen.expectedContext = view->context();
    view->makeCurrent();
    const glObjectRoot* root = view->GetRootAt(0);
    ASSERT_EQ(root->GetCount(), 3u);
    for (size_t i = 0; i < root->GetCount(); ++i) {
        const auto* compiled = dynamic_cast<const glListObject*>(root->GetAt(i));
        ASSERT_NE(compiled, nullptr);
        ASSERT_NE(compiled->GetListName(), 0u);
        EXPECT_TRUE(glIsList(compiled->GetListName()));
        seen.lists.push_back(compiled->GetListName());
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    view->doneCurrent();
    view->AddShowObj(std::make_unique<DestructionWitness>(99, seen));

    delete view;
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.contextCurrent) << "the lists were deleted without the control's context current";
    EXPECT_TRUE(seen.survivingLists.empty()) << seen.survivingLists.size() << " lists survived";
    EXPECT_EQ(seen.error, GLenum(GL_NO_ERROR));
}

TEST_F(GLViewXcb, MovingToAnotherWindowDropsTheShapesWithTheirContext)
{
    auto* view = make<Probe<GLCtrl2D>>();
    view->ShowLine(1, 0, 0, 100, 100);
    SHOW_OR_RETURN(view);
    AfterLists seen;
    seen.expectedContext = view->context();
    seen.lists.push_back(dynamic_cast<const glListObject&>(*view->GetRootAt(0)->GetAt(0)).GetListName());
    view->AddShowObj(std::make_unique<DestructionWitness>(99, seen));

    // Qt gives the control a new context in its new window; the old lists die with the old one.
    QWidget other;
    other.resize(kSize, kSize);
    view->setParent(&other);
    view->show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isValid(); }, 5000));
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.contextCurrent) << "the lists were deleted without their context current";
    EXPECT_TRUE(seen.survivingLists.empty());
    EXPECT_EQ(seen.error, GLenum(GL_NO_ERROR));
    EXPECT_EQ(view->GetRootAt(0)->GetCount(), 0u);
    EXPECT_EQ(countNotClear(grab(view)), 0);

    // The owner shows its shapes again in the new context.
    view->ShowLine(2, 0, 50, 100, 50);
    view->ZoomE();
    const WorldBox box{-10, 110, -10, 110}; // 100 × 0 about (50, 50)
    expectSegment(grab(view), box, {0, 50}, {100, 50});
}

} // namespace
