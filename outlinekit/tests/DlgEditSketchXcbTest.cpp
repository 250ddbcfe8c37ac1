/*
 * Drives the sketch dialog as a user would, with clicks, entered dimensions and key presses, and
 * checks pixels as well as widgets. The fixture builds a domain from the starting square, hands
 * its edit model to the dialog and collects message boxes through a handler that answers them at
 * once. The test is one running story (select the top edge, bend it, widen the plate, set the
 * radius, calculate), so its steps cannot be reordered. A message box still in the list at
 * tear-down fails the test.
 */
#include "SketchTestSupport.h"

#include "corestone/graph/opengl/GLCtrl2D.h"
#include "corestone/tests/GLTestSupport.h"
#include "outlinekit/model/OutlinekitFcty.h"
#include "outlinekit/widgets/DlgEditSketch.h"
#include "platform/msgbox/MessageBox.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isClearGrey(QRgb c)
{
    // A tolerance of 2 around 64 per channel absorbs small colour differences in the grabbed
    // framebuffer.
    const auto near64 = [](int v) { return v >= 62 && v <= 66; };
    return near64(qRed(c)) && near64(qGreen(c)) && near64(qBlue(c));
}

// Something other than the background within two pixels of `p`.
bool drawnNear(const QImage& image, QPoint p, QRgb background)
{
    // The 5 by 5 window tolerates line width and smoothing; `valid` comes first because `p` may
    // lie at the image border.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && image.pixel(p.x() + dx, p.y() + dy) != background)
                return true;
    return false;
}

// Columns of the middle row of the true-scale view where something is drawn.
std::vector<int> drawnColumnsOfMiddleRow(const QImage& image)
{
    // Filled from left to right, so `front()` is the leftmost drawn column and `back()` the
    // rightmost. A null image has no columns and gives an empty list.
    std::vector<int> columns;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x)
        if (!isClearGrey(image.pixel(x, y)))
            columns.push_back(x);
    return columns;
}

class DlgEditSketchXcb : public ::testing::Test {
protected:
    void SetUp() override
    {
        GLTEST_REQUIRE_CONTEXT();
        // The handler captures `this`, so it must be taken out again before the fixture is
        // destroyed.
        previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            boxes << r.text;
            return platform::defaultAnswer(r.type);
        });
        domain = COutlinekitFcty::Singleton().CreatePLine(sketchtest::startingSquare());
        // A second view of the object that `domain` owns; it must not be deleted or used after
        // `domain` is gone.
        model = dynamic_cast<ISketchEditModel*>(domain.get());
        ASSERT_NE(model, nullptr);
        dialog = std::make_unique<CDlgEditSketch>(model);
    }
    void TearDown() override
    {
        // The dialog goes first, while the handler is still installed, so a box raised during its
        // destruction is recorded too.
        dialog.reset();
        platform::setMessageBoxHandler(previous);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    }

    platform::MessageBoxHandler previous;
    QStringList boxes;
    std::unique_ptr<ISketchDomain> domain;
    ISketchEditModel* model = nullptr;
    std::unique_ptr<CDlgEditSketch> dialog;
};

// The estimator's plate: the starting square made 300 mm wide, its top edge an arc of R300.
TEST_F(DlgEditSketchXcb, EditsThePlateAndShowsItsQuantities)
{
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    UI::OpenGL::GLCtrl2D* view = dialog->TrueScaleView();
    GLTEST_SKIP_IF(view->isValid() ? QString() : u"the true-scale view got no OpenGL context"_s);
    CSketchSchematic* schematic = dialog->Schematic();
    QPushButton* toggle = dialog->Button(CDlgEditSketch::IDC_TOGGLE);
    QPushButton* add = dialog->Button(CDlgEditSketch::IDC_ADD_EDGE);
    QPushButton* remove = dialog->Button(CDlgEditSketch::IDC_DELETE_EDGE);

    EXPECT_TRUE(schematic->isVisible());
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    // The square's sides run from (80, 80) to (280, 280) in the schematic.
    const QImage sketch = schematic->grab().toImage();
    // The centre of the square is empty, so its pixel serves as the background colour for the side
    // checks.
    const QRgb inside = sketch.pixel(180, 180);
    for (const QPoint p : {QPoint(180, 80), QPoint(280, 180), QPoint(180, 280), QPoint(80, 180)})
        EXPECT_TRUE(drawnNear(sketch, p, inside)) << "no side at " << p.x() << ", " << p.y();
    EXPECT_FALSE(drawnNear(sketch, QPoint(180, 180), inside));

    // Assigned inside the wait below, so the checks after it examine the very frame that ended the
    // wait.
    QImage scaled;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawnColumnsOfMiddleRow(scaled = view->grabFramebuffer()).empty(); }));
    const int middle = scaled.width() / 2;
    const std::vector<int> square = drawnColumnsOfMiddleRow(scaled);
    ASSERT_FALSE(square.empty());
    EXPECT_LT(square.front(), middle - 10);
    EXPECT_GT(square.back(), middle + 10);
    EXPECT_TRUE(isClearGrey(scaled.pixel(middle, scaled.height() / 2)));

    QTest::mouseClick(schematic, Qt::LeftButton, {}, QPoint(180, 80));
    ASSERT_EQ(schematic->GetSelectedGraphID(), 1u);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(toggle->text(), u"线变弧"_s);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(remove->isEnabled());

    toggle->click();
    // Turning the edge redraws the schematic from scratch, which ends the selection.
    EXPECT_EQ(schematic->GetSelectedGraphID(), 0u);
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    // The schematic draws the half circle bulging into the square, down to (180, 180).
    QTest::mouseClick(schematic, Qt::LeftButton, {}, QPoint(180, 180));
    ASSERT_EQ(schematic->GetSelectedGraphID(), 1u);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(toggle->text(), u"弧变线"_s);

    // The true-scale view draws the half circle where the straight top was.
    const auto firstDrawnRowOfMiddleColumn = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            if (!isClearGrey(image.pixel(image.width() / 2, y)))
                return y;
        return -1;
    };
    // `scaled` still holds the frame from before the toggle, which makes it the reference for the
    // new one.
    const int squareTop = firstDrawnRowOfMiddleColumn(scaled);
    ASSERT_GE(squareTop, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const int top = firstDrawnRowOfMiddleColumn(view->grabFramebuffer());
        return top >= 0 && std::abs(top - squareTop) > 5;
    }));

    // This changes the chord only. The radius stays at the 100 mm it got when the edge was 200 mm
    // wide, which is why the refusal below names 100.
    schematic->ClickDimText(true, 0, 300); // the chain distance: 300 mm wide
    schematic->ClickDimText(2, 120);       // an arc's radius below half its 300 mm chord
    ASSERT_EQ(boxes.size(), 1);
    // `takeFirst` removes the expected text; left in the list, it would fail the check in
    // `TearDown`.
    EXPECT_TRUE(boxes.takeFirst().contains(u"圆弧跨不过这条边。半径仍为 100 毫米"_s));
    schematic->ClickDimText(2, 300); // the arc's radius

    // The arc of R300 over a 300 mm chord sweeps π/3 and cuts a segment of about 8153 from 300 ×
    // 200 = 60000, leaving 51847. The perimeter is 300 + 2 × 200 + 314.16, about 1014.
    const QString expected = u"面积 51847 平方毫米( 0.051847 平方米)\n"
                             u"周长 1014 毫米( 1.014 米)\n"
                             u"最小外接矩形:\n        面积 60000 平方毫米( 0.06 平方米)\n"
                             u"        矩形长= 300.000毫米(四舍五入:300毫米)\n"
                             u"        矩形宽= 200.000毫米(四舍五入:200毫米)"_s;
    QPushButton* calculate = dialog->Button(CDlgEditSketch::IDC_CALCULATE);
    for (int run = 0; run < 2; ++run) { // the box is emptied before each run
        calculate->click();
        (void)QTest::qWaitFor([&] { return dialog->ResultBox()->toPlainText() == expected; });
        // The result of the wait is dropped on purpose: after a timeout this comparison reports
        // the text that is really in the box.
        EXPECT_EQ(dialog->ResultBox()->toPlainText(), expected) << "run " << run;
    }

    // Neither Return on the dialog nor Enter on a button may close it; the events are processed
    // first so that a delayed close would show.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    QTest::keyClick(calculate, Qt::Key_Enter);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
