#include "GridTestSupport.h"
#include "WindowSystemInput.h"

#include "corestone/grid/GridTitleTip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

void moveMouse(CGridCtrl& grid, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), grid.viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &event);
}

std::unique_ptr<CGridCtrl> tipGrid()
{
    auto grid = makeGrid(4, 3, 1, 1, 40, 20, QSize(300, 200));
    grid->SetItemText(1, 1, QStringLiteral("A text far too long for its cell"));
    grid->SetItemText(2, 1, QStringLiteral("i"));
    grid->activateWindow();
    grid->setFocus();
    QApplication::processEvents();
    return grid;
}

} // namespace

TEST(GridTitleTip, ShowsTheWholeTextOverACutCell)
{
    auto grid = tipGrid();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    CGridTitleTip* tip = grid->TitleTip();

    moveMouse(*grid, QPoint(60, 30));
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->shownText(), QStringLiteral(" A text far too long for its cell "));
    // Laid over the text area of the cell, as tall as the cell, wider than it.
    const QPoint cellTopLeft = grid->viewport()->mapToGlobal(QPoint(40, 20));
    EXPECT_EQ(tip->geometry().topLeft(), cellTopLeft);
    EXPECT_EQ(tip->height(), 19);
    EXPECT_GT(tip->width(), 40);
    // The mouse passes through the tip to the grid.
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tip->windowFlags() & Qt::WindowTransparentForInput);

    // Moving inside the cell keeps it; leaving the cell hides it.
    moveMouse(*grid, QPoint(70, 25));
    EXPECT_TRUE(tip->isVisible());
    moveMouse(*grid, QPoint(60, 50));
    EXPECT_FALSE(tip->isVisible());
}

TEST(GridTitleTip, NoTipForTextThatFits)
{
    auto grid = tipGrid();
    moveMouse(*grid, QPoint(60, 50));
    EXPECT_FALSE(grid->TitleTip()->isVisible());
    grid->EnableTitleTips(false);
    moveMouse(*grid, QPoint(60, 30));
    EXPECT_FALSE(grid->TitleTip()->isVisible());
}

TEST(GridTitleTip, KeysAndButtonsHideTheTipAndStillReachTheGrid)
{
    auto grid = tipGrid();
    CGridTitleTip* tip = grid->TitleTip();

    struct KeyCounter : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            keys += e->type() == QEvent::KeyPress;
            return false;
        }
    } counter;
    grid->installEventFilter(&counter);

    moveMouse(*grid, QPoint(60, 30));
    ASSERT_TRUE(tip->isVisible());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(grid.get(), &key);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(counter.keys, 1);

    moveMouse(*grid, QPoint(60, 50));
    moveMouse(*grid, QPoint(60, 30));
    ASSERT_TRUE(tip->isVisible());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 30), grid->viewport()->mapToGlobal(QPointF(60, 30)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    EXPECT_FALSE(tip->isVisible());
}

TEST(GridTitleTip, NotShownWhileTheProgramIsInactive)
{
    auto grid = tipGrid();
    grid->clearFocus();
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    if (QApplication::focusWidget())
        GTEST_SKIP() << "the platform keeps a focus widget";
    moveMouse(*grid, QPoint(60, 30));
    EXPECT_FALSE(grid->TitleTip()->isVisible());
}

// On a real window system the server, not Qt, decides which window gets a click: these run
// under Xvfb with the xcb platform (a CTest entry of their own) and skip elsewhere.
class GridTitleTipXcb : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs the xcb platform (the CTest entry GridTitleTipXcb runs it under Xvfb)";
        if (!windowinput::available())
            GTEST_SKIP() << "the X server has no XTEST extension";
        grid = makeGrid(4, 3, 1, 1, 40, 20, QSize(300, 200));
        grid->SetItemText(1, 1, QStringLiteral("A text far too long for its cell"));
        grid->SetItemText(1, 2, QStringLiteral("Another text far too long for its cell"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->activateWindow();
        grid->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->SetFocusCell(3, 2);
        grid->SetSelectedRange(3, 2, 3, 2);
    }

    QPoint globalAt(QPoint viewportPoint) const { return grid->viewport()->mapToGlobal(viewportPoint); }

    // Rests the pointer on a cell whose text is cut off until the tip covers it.
    void hoverUntilTheTipShows(QPoint viewportPoint)
    {
        windowinput::moveTo(globalAt(QPoint(250, 150))); // off every cell with text
        QTest::qWait(50);
        windowinput::moveTo(globalAt(viewportPoint));
        CGridTitleTip* tip = grid->TitleTip();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 5000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
        ASSERT_TRUE(tip->geometry().contains(globalAt(viewportPoint)));
    }

    std::unique_ptr<CGridCtrl> grid;
};

TEST_F(GridTitleTipXcb, ClickAndDoubleClickUnderTheTipGoToTheCellBelow)
{
    hoverUntilTheTipShows(QPoint(60, 30));
    windowinput::click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->GetFocusCell() == CCellID(1, 1); }, 3000))
        << "the click stayed with the tip; focus is at " << grid->GetFocusCell().row << "," << grid->GetFocusCell().col;
    EXPECT_TRUE(grid->IsCellSelected(1, 1));
    EXPECT_FALSE(grid->IsCellSelected(3, 2));
    EXPECT_FALSE(grid->TitleTip()->isVisible());

    // A double click edits the cell under the pointer and moves the focus there, so Enter then
    // walks on from that cell.
    hoverUntilTheTipShows(QPoint(100, 30));
    windowinput::click(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->IsItemEditing(1, 2); }, 3000));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 2));
}
