#include "GridTestSupport.h"

#include "corestone/grid/GridTitleTip.h"

#include <QKeyEvent>
#include <QMouseEvent>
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
