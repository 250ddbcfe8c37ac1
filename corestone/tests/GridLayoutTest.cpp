/*
 * Checks how the grid turns row and column sizes into cell rectangles, visible ranges, scroll
 * positions and fitted sizes. The tests build a shown grid of uniform cells through
 * makeLayoutGrid, change single sizes, scroll or fit, and compare the result with pixel sums
 * worked out by hand. Scroll bars take room from the viewport, so expected values that depend on
 * the client area are computed from the viewport's real size. Order matters within a test, because
 * a scroll step starts from the position the one before it left.
 */
#include "GridTestSupport.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// Exposes the protected layout operations.
class LayoutGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    using CGridCtrl::GetTopleftNonFixedCell;
    using CGridCtrl::GetUnobstructedNonFixedCellRange;
    using CGridCtrl::GetVisibleNonFixedCellRange;
};

// The frame is switched off so that the viewport is as large as the widget less its scroll bars.
// Events are processed after show() so that pending resize and layout work is done before a test
// reads the viewport.
std::unique_ptr<LayoutGrid> makeLayoutGrid(int rows, int cols, int fixedRows, int fixedCols, int w, int h, QSize size)
{
    auto grid = std::make_unique<LayoutGrid>(rows, cols, fixedRows, fixedCols);
    grid->setFrameStyle(QFrame::NoFrame);
    for (int c = 0; c < cols; ++c)
        grid->SetColumnWidth(c, w);
    for (int r = 0; r < rows; ++r)
        grid->SetRowHeight(r, h);
    grid->resize(size);
    grid->show();
    QApplication::processEvents();
    return grid;
}

// Delivers a wheel turn synchronously to the viewport, where Qt's scroll areas take their wheel
// events. delta is in Qt's angle units, 120 for one notch, and a negative value scrolls towards
// later rows.
void wheel(CGridCtrl& grid, int delta)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &event);
}

} // namespace

TEST(GridLayout, HiddenColumnTakesNoSpace)
{
    auto grid = makeLayoutGrid(3, 3, 0, 1, 50, 20, QSize(400, 300));
    grid->SetColumnWidth(1, 0);
    grid->SetColumnWidth(2, 70);
    QRect rect;
    ASSERT_TRUE(grid->GetCellRect(1, 2, &rect));
    EXPECT_EQ(rect.left(), 50);
    EXPECT_EQ(rect.right(), 119); // the last pixel, where the grid line lies
    EXPECT_EQ(grid->GetVirtualWidth(), 120);
    EXPECT_EQ(grid->GetRowHeight(-1), -1);
    EXPECT_FALSE(grid->SetColumnWidth(1, -5));
    EXPECT_EQ(grid->GetCellFromPt(QPoint(60, 25)), CCellID(1, 2));
    // x = 200 is past the content width of 120, so the column is -1, while the row is still found
    // from y = 25.
    EXPECT_EQ(grid->GetCellFromPt(QPoint(200, 25)), CCellID(1, -1));
}

TEST(GridLayout, VisibleAndUnobstructedRanges)
{
    auto grid = makeLayoutGrid(10, 3, 1, 1, 50, 20, QSize(150, 110));
    // Bars take room: compute from the real client area.
    const int clientH = grid->viewport()->height();
    const int lastVisible = (clientH - 1) / 20; // the row holding the last pixel line
    const CCellRange visible = grid->GetVisibleNonFixedCellRange();
    EXPECT_EQ(visible.GetMinRow(), 1);
    EXPECT_EQ(visible.GetMaxRow(), lastVisible);
    const CCellRange clear = grid->GetUnobstructedNonFixedCellRange();
    // With a client height of 95, row 4 covers y 80..99 and is cut off, so the last whole row is
    // 3; with a height of 100, row 4 fits and both ranges end at it.
    EXPECT_EQ(clear.GetMaxRow(), clientH % 20 ? lastVisible - 1 : lastVisible);
    EXPECT_TRUE(grid->IsCellVisible(lastVisible, 1));
    EXPECT_FALSE(grid->IsCellVisible(lastVisible + 1, 1));
}

TEST(GridScrolling, BarsFollowTheContent)
{
    auto grid = makeLayoutGrid(20, 5, 1, 1, 50, 20, QSize(200, 150));
    EXPECT_TRUE(grid->IsVisibleVScroll());
    EXPECT_TRUE(grid->IsVisibleHScroll());
    const int page = grid->viewport()->height() - 20;
    // The content to scroll is the 19 rows below the fixed one, and the page is the client height
    // without that fixed row.
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 19 * 20 - page);
    EXPECT_EQ(grid->verticalScrollBar()->pageStep(), page);

    grid->resize(600, 600);
    QApplication::processEvents();
    EXPECT_FALSE(grid->IsVisibleVScroll());
    EXPECT_FALSE(grid->IsVisibleHScroll());
}

TEST(GridScrolling, LinesAreRowsAndSkipHiddenOnes)
{
    auto grid = makeLayoutGrid(20, 3, 1, 1, 50, 20, QSize(150, 150));
    grid->SetRowHeight(1, 30);
    grid->SetRowHeight(2, 0);
    grid->OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 30);
    grid->OnVScroll(SB_LINEDOWN); // row 2 is hidden: row 3 is the line
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 50);
    // Offset 50 is row 1 (30) plus row 2 (0) plus row 3 (20), so row 4 comes to lie directly below
    // the fixed row, at y = 20.
    EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(4, 1));
    QRect rect;
    EXPECT_FALSE(grid->GetCellRect(3, 1, &rect)); // scrolled off
    ASSERT_TRUE(grid->GetCellRect(4, 1, &rect));
    EXPECT_EQ(rect.top(), 20);
    grid->OnVScroll(SB_LINEUP);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 30);

    // The bar's own arrows move by rows too.
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 50);

    grid->OnVScroll(SB_BOTTOM);
    const int max = grid->verticalScrollBar()->maximum();
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), max);
    grid->OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), max);
    grid->OnVScroll(SB_TOP);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 0);
    grid->OnVScroll(SB_PAGEDOWN);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), grid->viewport()->height() - 20);
}

TEST(GridScrolling, WheelScrollsNotchesAndGathersFineDeltas)
{
    auto grid = makeLayoutGrid(40, 3, 1, 1, 50, 20, QSize(150, 150));
    ASSERT_EQ(grid->GetRowsPerWheelNotch(), 3);
    wheel(*grid, -120);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 60);
    // Three rows per notch make 60 units worth 1.5 rows: one row scrolls now (60 to 80) and the
    // half is kept. With the next 60 units it adds up to two rows, hence 120.
    wheel(*grid, -60); // one and a half lines
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 80);
    wheel(*grid, -60);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 120);
    wheel(*grid, 120);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 60);
}

TEST(GridScrolling, EnsureVisibleBringsTheCellIn)
{
    auto grid = makeLayoutGrid(30, 12, 1, 1, 50, 20, QSize(200, 150));
    grid->EnsureVisible(25, 10);
    EXPECT_TRUE(grid->IsCellVisible(25, 10));
    QRect rect;
    ASSERT_TRUE(grid->GetCellRect(25, 10, &rect));
    EXPECT_LE(rect.bottom(), grid->viewport()->height());
    EXPECT_LE(rect.right(), grid->viewport()->width());
    grid->EnsureVisible(1, 1);
    EXPECT_EQ(grid->GetTopleftNonFixedCell(), CCellID(1, 1));

    grid->EnsureVisible(29, 1);
    EXPECT_TRUE(grid->IsCellVisible(29, 1));
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), grid->verticalScrollBar()->maximum());

    // Sizes changed while redrawing was off leave the bars behind: a step at the end of the
    // bar no longer moves, and the walk must end there rather than step for ever.
    grid->SetRedraw(false);
    grid->SetRowHeight(29, 1000);
    grid->SetRedraw(true);
    grid->EnsureVisible(29, 1);
    EXPECT_TRUE(grid->IsCellVisible(29, 1));
    grid->ResetScrollBars();

    // A cell taller than the window is shown from its top.
    grid->SetRowHeight(29, 1000);
    grid->EnsureVisible(29, 1);
    ASSERT_TRUE(grid->GetCellRect(29, 1, &rect));
    EXPECT_EQ(rect.top(), 20);

    // Row 29 directly below the fixed row means position 28 * 20 = 560, so a move to cell (1, 1)
    // would show. With redraw off, EnsureVisible leaves the position alone.
    const int pos = grid->GetScrollPos32(SB_VERT);
    grid->SetRedraw(false);
    grid->EnsureVisible(1, 1);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), pos);
}

TEST(GridFitting, AutoSizeMeasuresTextAndSkipsHidden)
{
    auto grid = makeLayoutGrid(4, 4, 1, 1, 50, 20, QSize(400, 300));
    const QString text = QStringLiteral("A rather long cell text");
    grid->SetItemText(2, 1, text);
    grid->SetColumnWidth(3, 0);
    const QFontMetrics fm(*grid->GetCell(2, 1)->GetFontObject());
    const int margin = static_cast<int>(grid->GetCell(2, 1)->GetMargin());
    EXPECT_TRUE(grid->AutoSizeColumn(1));
    EXPECT_EQ(grid->GetColumnWidth(1), fm.horizontalAdvance(text) + 2 * margin + 1);
    // Size zero means hidden, and measuring must not bring a hidden line back, neither here nor in
    // the AutoSize() call below.
    EXPECT_FALSE(grid->AutoSizeColumn(3));
    EXPECT_EQ(grid->GetColumnWidth(3), 0);
    EXPECT_TRUE(grid->AutoSizeRow(2));
    // The fixed cell of the row is one pixel taller than a normal one.
    EXPECT_EQ(grid->GetRowHeight(2), fm.height() + 2 * margin + 2);

    grid->SetRowHeight(3, 0);
    grid->AutoSize();
    EXPECT_EQ(grid->GetColumnWidth(3), 0);
    EXPECT_EQ(grid->GetRowHeight(3), 0);
    EXPECT_EQ(grid->GetColumnWidth(1), fm.horizontalAdvance(text) + 2 * margin + 1);
}

TEST(GridFitting, ExpandColumnsSpreadsTheRemainderFromTheLeft)
{
    auto grid = makeLayoutGrid(3, 4, 1, 1, 40, 20, QSize(200, 200));
    grid->SetColumnWidth(0, 30);
    grid->resize(157, 200); // seven pixels more than the columns
    QApplication::processEvents();
    ASSERT_EQ(grid->viewport()->width(), 157);
    grid->ExpandColumnsToFit(false);
    EXPECT_EQ(grid->GetColumnWidth(0), 30);
    // The columns total 30 + 3 * 40 = 150, leaving 7 pixels for three scrollable columns: 2 each
    // and the odd one to the leftmost, giving 30 + 43 + 42 + 42 = 157.
    EXPECT_EQ(grid->GetColumnWidth(1), 43);
    EXPECT_EQ(grid->GetColumnWidth(2), 42);
    EXPECT_EQ(grid->GetColumnWidth(3), 42);

    // With both columns fixed there is no scrollable column to divide spare width among, and the
    // sizes must stay as they are.
    CGridCtrl onlyFixed(3, 2, 1, 2);
    onlyFixed.SetColumnWidth(0, 10);
    onlyFixed.ExpandColumnsToFit(false);
    EXPECT_EQ(onlyFixed.GetColumnWidth(0), 10);
}

TEST(GridFitting, ExpandIntoASmallWindowKeepsSizesSane)
{
    auto grid = makeLayoutGrid(6, 4, 1, 1, 40, 20, QSize(60, 50));
    grid->SetColumnWidth(1, 5);
    grid->SetColumnWidth(2, 200);
    grid->SetColumnWidth(3, 200);
    grid->SetRowHeight(5, 2);
    // The columns total 445 pixels for a window 60 wide. An even cut over three columns would take
    // more than 120 from each, far beyond the 5 that column 1 has, so sizes must be held to at
    // least 1 and may not grow past the largest starting size either.
    grid->ExpandToFit(true);
    for (int c = 0; c < 4; ++c) {
        EXPECT_GE(grid->GetColumnWidth(c), 1) << c;
        EXPECT_LE(grid->GetColumnWidth(c), 200) << c;
    }
    for (int r = 0; r < 6; ++r) {
        EXPECT_GE(grid->GetRowHeight(r), 1) << r;
        EXPECT_LE(grid->GetRowHeight(r), 20) << r;
    }
}

TEST(GridFitting, ExpandLastColumn)
{
    auto grid = makeLayoutGrid(3, 3, 1, 1, 40, 20, QSize(200, 200));
    grid->SetColumnWidth(2, 0);
    grid->ExpandLastColumn();
    // Column 2 is hidden, so column 1 counts as the last one and takes what column 0 leaves.
    EXPECT_EQ(grid->GetColumnWidth(1), 200 - 40);
    EXPECT_EQ(grid->GetColumnWidth(2), 0);

    auto hidden = makeLayoutGrid(3, 3, 0, 0, 0, 20, QSize(200, 200));
    hidden->ExpandLastColumn();
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(hidden->GetColumnWidth(c), 0);
}
