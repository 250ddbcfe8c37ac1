/*
 * Drives a small visible grid with synthesized mouse and key events and then checks the focus
 * cell, the selected cells, line sizes and the notices sent to the owner. SetUp builds a new grid
 * for each test, so no selection carries over between tests, but the steps inside one test build
 * on each other. Mouse events go to the viewport and key events to the grid itself. A drag is a
 * press, a move and a release in that order, with positions taken from the cell rectangles or, for
 * dividers, computed from the line sizes.
 */
#include "GridTestSupport.h"

#include "corestone/UI/gdi/ImageList.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// Keeps the code and cell of each notice in the order received. The header is cast before its code
// is checked, but row and column are read only when the code is neither of the two label-edit
// codes, so those two never enter the list.
struct Notices : IGridNotifySink {
    QList<QPair<int, CCellID>> seen;
    long OnGridNotify(int, NMHDR* hdr) override
    {
        const auto* info = reinterpret_cast<GV_NOTIFYINFO*>(hdr);
        if (hdr->code != GVN_BEGINLABELEDIT && hdr->code != GVN_ENDLABELEDIT)
            seen.append({hdr->code, CCellID(info->row, info->col)});
        return 0;
    }
    // Finds a notice by code and cell together. Order and repeats do not matter, and the list is
    // not cleared between steps, so a match may come from an earlier step of the same test.
    bool has(int code, CCellID cell) const { return seen.contains(QPair<int, CCellID>(code, cell)); }
};

// 8 rows x 5 columns of 50 x 20 pixels, one fixed row and column; all of it fits.
struct SelectionFixture : ::testing::Test {
    std::unique_ptr<CGridCtrl> grid;
    Notices notices;
    void SetUp() override
    {
        // The cells cover 5 x 50 = 250 by 8 x 20 = 160 pixels of the 300 x 200 window, which
        // leaves an empty strip at the right and bottom for clicks that hit no cell.
        grid = makeGrid(8, 5, 1, 1, 50, 20, QSize(300, 200));
        grid->SetOwner(&notices);
        grid->activateWindow();
        grid->setFocus();
        // Activation and focus changes arrive as events, so they are handled here before a test
        // sends its first input.
        QApplication::processEvents();
    }
    // Gives a point well inside a cell, away from the dividers that would start a resize. Cell (2,
    // 3), for example, begins at x = 150, y = 40. A failed lookup marks the test as failed but
    // does not stop it.
    QPoint at(int row, int col)
    {
        QRect rect;
        EXPECT_TRUE(grid->GetCellRect(row, col, &rect));
        return rect.center();
    }
    QWidget* vp() { return grid->viewport(); }
    // Collects the selected cells row by row, so an expected list must be in that order too. The
    // scan starts at (0, 0), so a fixed cell that was selected by mistake would show up as well.
    QList<CCellID> selected()
    {
        QList<CCellID> cells;
        for (int r = 0; r < grid->GetRowCount(); ++r)
            for (int c = 0; c < grid->GetColumnCount(); ++c)
                if (grid->IsCellSelected(r, c))
                    cells.append(CCellID(r, c));
        return cells;
    }
    void press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::mousePress(vp(), Qt::LeftButton, mods, p); }
    // The event is built by hand so that its button state says the left button is held, which is
    // what makes it a drag. It carries no modifiers, even in a Ctrl drag, where only the press and
    // the release have them.
    void moveTo(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), vp()->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(vp(), &move);
    }
    void release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseRelease(vp(), Qt::LeftButton, mods, p);
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Apart in time, so two clicks never make a double click.
        QTest::mouseClick(vp(), Qt::LeftButton, mods, p, 0);
        QTest::qWait(0);
    }
};

// With nothing selected the range is inverted: the minimum is the row and column count (8, 5) and
// the maximum is -1. Callers have to test it with IsValid before they loop over it.
TEST_F(SelectionFixture, NothingSelected)
{
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(8, 5, -1, -1));
    EXPECT_FALSE(grid->IsValid(grid->GetSelectedCellRange()));
    EXPECT_EQ(grid->GetFocusCell(), CCellID());
}

TEST_F(SelectionFixture, ClickSelectsTheCellAndNotifies)
{
    click(at(2, 3));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 3));
    EXPECT_EQ(selected(), QList<CCellID>{CCellID(2, 3)});
    EXPECT_TRUE(notices.has(GVN_SELCHANGING, CCellID(2, 3)));
    EXPECT_TRUE(notices.has(GVN_SELCHANGED, CCellID(2, 3)));
    EXPECT_TRUE(notices.has(NM_CLICK, CCellID(2, 3)));
    // The focus is visible in two places, GetFocusCell and the state bits of the cell, and the two
    // have to agree.
    EXPECT_TRUE(grid->GetItemState(2, 3) & GVIS_FOCUSED);
}

TEST_F(SelectionFixture, DragSelectsTheRectangleAndCtrlDragAddsToIt)
{
    press(at(1, 1));
    moveTo(at(3, 2));
    release(at(3, 2));
    // From (1, 1) to (3, 2) makes 3 rows x 2 columns = 6 cells. The focus ends up at the cell
    // where the drag ended, not where it began.
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 3, 2));
    EXPECT_EQ(grid->GetSelectedCount(), 6);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));

    // Ctrl adds a second rectangle; a plain drag replaces everything.
    press(at(5, 4), Qt::ControlModifier);
    moveTo(at(6, 4));
    release(at(6, 4), Qt::ControlModifier);
    // The 6 cells of the first rectangle plus rows 5 and 6 of column 4.
    EXPECT_EQ(grid->GetSelectedCount(), 8);
    EXPECT_TRUE(grid->IsCellSelected(1, 1));
    EXPECT_TRUE(grid->IsCellSelected(6, 4));

    press(at(4, 4));
    moveTo(at(5, 4));
    release(at(5, 4));
    EXPECT_EQ(grid->GetSelectedCount(), 2);
    EXPECT_FALSE(grid->IsCellSelected(1, 1));
}

// A drag selects a 2 x 2 block and the Ctrl click takes one cell out of it. The count is asserted
// first, because the 3 afterwards means nothing unless there were 4 before.
TEST_F(SelectionFixture, CtrlClickOnASelectedCellDeselectsOnlyIt)
{
    press(at(1, 1));
    moveTo(at(2, 2));
    release(at(2, 2));
    ASSERT_EQ(grid->GetSelectedCount(), 4);
    click(at(1, 2), Qt::ControlModifier);
    EXPECT_EQ(grid->GetSelectedCount(), 3);
    EXPECT_FALSE(grid->IsCellSelected(1, 2));
    EXPECT_TRUE(grid->IsCellSelected(2, 2));
}

// The plain click sets the anchor at (2, 2). The Shift click selects the rectangle between the
// anchor and the clicked cell, rows 2 to 4 by columns 2 to 3, and moves the focus to the clicked
// cell.
TEST_F(SelectionFixture, ShiftClickExtendsFromTheAnchor)
{
    click(at(2, 2));
    click(at(4, 3), Qt::ShiftModifier);
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 2, 4, 3));
    EXPECT_EQ(grid->GetSelectedCount(), 6);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 3));
}

// Fixed cells act as handles and are not part of the resulting ranges, which start at row 1 or
// column 1. One row is 4 cells, rows 3 to 5 are 3 x 4 = 12, a column is 7 and everything is 7 x 4
// = 28. The Shift click relies on the click before it, which made row 3 the anchor row.
TEST_F(SelectionFixture, HeadingClicks)
{
    // Row heading: the whole row; with Shift from the anchor row.
    click(at(3, 0));
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(3, 1, 3, 4));
    EXPECT_EQ(grid->GetSelectedCount(), 4);
    click(at(5, 0), Qt::ShiftModifier);
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(3, 1, 5, 4));
    EXPECT_EQ(grid->GetSelectedCount(), 12);
    // Column heading: the whole column.
    click(at(0, 2));
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 2, 7, 2));
    EXPECT_EQ(grid->GetSelectedCount(), 7);
    // Corner: everything.
    click(at(0, 0));
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 1, 7, 4));
    EXPECT_EQ(grid->GetSelectedCount(), 28);
}

TEST_F(SelectionFixture, ArrowsMoveAndShiftArrowsExtend)
{
    click(at(2, 2));
    QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 3));
    EXPECT_EQ(selected(), QList<CCellID>{CCellID(2, 3)});
    EXPECT_TRUE(notices.has(GVN_SELCHANGED, CCellID(2, 3)));

    // The arrow key before has moved the anchor to (2, 3). Down, Down, Left brings the focus to
    // (4, 2), left of the anchor, and the range still comes back with its smaller column first:
    // (2, 2) to (4, 3).
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 2));
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 2, 4, 3));
    EXPECT_EQ(grid->GetSelectedCount(), 6);

    // Up never enters the fixed row; zero-height rows and zero-width columns are skipped.
    grid->SetRowHeight(3, 0);
    grid->SetColumnWidth(3, 0);
    // From (4, 2) Up passes hidden row 3 and lands on row 2, Right passes hidden column 3 and
    // lands on column 4, and Down passes row 3 again to row 4.
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));
    QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 4));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 4));
    // From row 4 the three steps go to row 2, to row 1, and then nowhere, since row 0 is fixed.
    QTest::keyClick(grid.get(), Qt::Key_Up);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 4));
}

TEST_F(SelectionFixture, TabWrapsToTheNextLineAndStopsAtTheEnd)
{
    click(at(2, 4));
    // Column 4 is the last one, so Tab goes on at the first column that is not fixed in the next
    // row.
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));
    // Qt reports Shift+Tab as its own key, Key_Backtab, with the Shift modifier still set.
    QTest::keyClick(grid.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 4));
    click(at(7, 4));
    // There is no cell after (7, 4), so the focus stays instead of wrapping to the top.
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(7, 4));
    // Home and Ctrl+End.
    QTest::keyClick(grid.get(), Qt::Key_Home);
    // Home alone stays in its row; with Ctrl, Home and End go to the first and last cell outside
    // the fixed lines.
    EXPECT_EQ(grid->GetFocusCell(), CCellID(7, 1));
    QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1));
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(7, 4));
}

// With no page to scroll, the keys go to the ends: row 7 is the last of 8 rows, and row 1 the
// first below the fixed one. The column is kept.
TEST_F(SelectionFixture, PageDownOnAGridThatCannotScrollGoesToTheLastRow)
{
    click(at(2, 2));
    QTest::keyClick(grid.get(), Qt::Key_PageDown);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(7, 2));
    QTest::keyClick(grid.get(), Qt::Key_PageUp);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 2));
}

// With drag and drop enabled, a press on a selected cell may be the start of dragging the whole
// block. When the button comes up without a move, the block of 2 x 3 cells has to shrink to the
// clicked cell, and the click is still notified.
TEST_F(SelectionFixture, ClickWithoutMovingOnASelectedCellSelectsIt)
{
    grid->EnableDragAndDrop(true);
    press(at(1, 1));
    moveTo(at(2, 3));
    release(at(2, 3));
    ASSERT_EQ(grid->GetSelectedCount(), 6);
    click(at(2, 1));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 1));
    EXPECT_EQ(selected(), QList<CCellID>{CCellID(2, 1)});
    EXPECT_TRUE(notices.has(NM_CLICK, CCellID(2, 1)));
}

TEST_F(SelectionFixture, ResizeAColumnByItsDivider)
{
    // The divider between columns 1 and 2 lies at x = 100.
    const QPoint divider(99, 10);
    // The move comes before the press, as with a real mouse, so the grid sees the pointer over the
    // divider first.
    moveTo(divider);
    press(divider);
    moveTo(QPoint(130, 10));
    release(QPoint(130, 10));
    // Column 1 begins at x = 50, so letting go at x = 130 makes it 130 - 50 = 80 wide. Column 2
    // keeps its 50 and now spans 130 to 180, which puts its divider at 179.
    EXPECT_EQ(grid->GetColumnWidth(1), 80);
    EXPECT_EQ(grid->GetColumnWidth(2), 50);

    // Dragged left of its own left edge: hidden when hiding is allowed, else one pixel wide.
    const QPoint divider2(179, 10);
    moveTo(divider2);
    press(divider2);
    moveTo(QPoint(100, 10));
    release(QPoint(100, 10));
    EXPECT_EQ(grid->GetColumnWidth(2), 0);
    grid->EnableColumnHide(false);
    grid->SetColumnWidth(2, 50);
    moveTo(divider2);
    press(divider2);
    // No move is sent between press and release here, so the new width has to come from the
    // release position.
    release(QPoint(100, 10));
    EXPECT_EQ(grid->GetColumnWidth(2), 1);

    // A row divider in the fixed column.
    const QPoint rowDivider(10, 39);
    moveTo(rowDivider);
    press(rowDivider);
    release(QPoint(10, 55));
    // Row 1 begins at y = 20, so releasing at y = 55 makes it 35 high.
    EXPECT_EQ(grid->GetRowHeight(1), 35);
}

// Uses its own grid of 40 rows, since the one from SetUp has nothing to scroll. A single move
// below the view must keep the scrolling going by timer. How far it gets depends on timing, so
// only lower bounds are checked.
TEST_F(SelectionFixture, DragBeyondTheWindowScrollsAndExtends)
{
    auto tall = makeGrid(40, 3, 1, 1, 50, 20, QSize(200, 120));
    tall->activateWindow();
    QWidget* view = tall->viewport();
    QRect rect;
    ASSERT_TRUE(tall->GetCellRect(1, 1, &rect));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, rect.center());
    // Held inside first: the timer waits for the mouse to leave.
    QTest::qWait(60);
    EXPECT_EQ(tall->GetScrollPos32(SB_VERT), 0);
    const QPoint below(rect.center().x(), view->height() + 30);
    QMouseEvent move(QEvent::MouseMove, QPointF(below), view->mapToGlobal(QPointF(below)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::qWait(200);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_GT(tall->GetScrollPos32(SB_VERT), 0);
    const CCellRange range = tall->GetSelectedCellRange();
    EXPECT_EQ(range.GetMinRow(), 1);
    // The window is 120 pixels high and shows at most 6 lines of 20, rows 0 to 5, at the start. A
    // selection past row 6 is therefore reached only by scrolling, while row 1 stays the anchor.
    EXPECT_GT(range.GetMaxRow(), 6);
    // The timer stops with the button.
    const int pos = tall->GetScrollPos32(SB_VERT);
    QTest::qWait(100);
    EXPECT_EQ(tall->GetScrollPos32(SB_VERT), pos);
}

TEST_F(SelectionFixture, GetNextItemFindsStatesInADirection)
{
    grid->SetItemState(3, 2, GVIS_MODIFIED);
    grid->SetItemState(5, 4, GVIS_READONLY);
    CCellID from(1, 1);
    EXPECT_EQ(grid->GetNextItem(from, GVNI_MODIFIED | GVNI_ALL), CCellID(3, 2));
    EXPECT_EQ(grid->GetNextItem(from, GVNI_READONLY | GVNI_ALL), CCellID(5, 4));
    CCellID col2(7, 2);
    // The search goes up column 2 from row 7 to the marked cell in row 3. Without a direction flag
    // the same mark is not found, and the default CCellID comes back.
    EXPECT_EQ(grid->GetNextItem(col2, GVNI_MODIFIED | GVNI_ABOVE), CCellID(3, 2));
    EXPECT_EQ(grid->GetNextItem(col2, GVNI_MODIFIED), CCellID());
}

} // namespace

namespace {

TEST_F(SelectionFixture, DoubleClickOnADividerFitsTheColumn)
{
    grid->SetItemText(3, 1, QStringLiteral("a rather long text for fifty pixels"));
    const QPoint divider(99, 10);
    moveTo(divider);
    QTest::mouseDClick(vp(), Qt::LeftButton, Qt::NoModifier, divider);
    // The text in (3, 1) is the only one this test puts in the column, so its extent decides the
    // width. The comparison with 50 makes sure that the width really grew.
    EXPECT_EQ(grid->GetColumnWidth(1), grid->GetCell(3, 1)->GetCellExtent(nullptr).width());
    EXPECT_GT(grid->GetColumnWidth(1), 50);
}

TEST_F(SelectionFixture, RightClickMovesTheFocusAndNotifies)
{
    QTest::mouseClick(vp(), Qt::RightButton, Qt::NoModifier, at(3, 0));
    // The focus cannot rest on a heading, so it goes to the first cell of row 3 outside the fixed
    // column, while the notice names the heading that was clicked.
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));
    EXPECT_TRUE(notices.has(NM_RCLICK, CCellID(3, 0)));
    QTest::mouseClick(vp(), Qt::RightButton, Qt::NoModifier, QPoint(290, 190));
    // Point (290, 190) lies beyond the 250 x 160 pixels of cells, so the notice carries the
    // default CCellID.
    EXPECT_TRUE(notices.has(NM_RCLICK, CCellID()));
}

TEST_F(SelectionFixture, AutoFillFillsTheWindowAndDragImageShowsTheFocusCell)
{
    CGridCtrl filled;
    filled.resize(300, 200);
    filled.show();
    QApplication::processEvents();
    filled.AutoFill();
    EXPECT_EQ(filled.GetFixedRowCount(), 1);
    EXPECT_EQ(filled.GetFixedColumnCount(), 1);
    // Whole rows and columns seldom match the viewport exactly, so covering it is enough.
    EXPECT_GE(filled.GetVirtualWidth(), filled.viewport()->width());
    EXPECT_GE(filled.GetVirtualHeight(), filled.viewport()->height());

    QPoint size;
    // There is no focus cell yet and so no image. Later the caller owns the returned list, hence
    // the unique_ptr, and the size comes back as a point holding width and height.
    EXPECT_EQ(grid->CreateDragImage(&size), nullptr);
    grid->SetFocusCell(2, 2);
    std::unique_ptr<UI::CImageList> image(grid->CreateDragImage(&size));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(size, QPoint(50, 20));
    EXPECT_EQ(image->GetImageCount(), 1);
}

TEST_F(SelectionFixture, ClearCellsEmptiesVisibleCellsOnly)
{
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 4; ++c)
            grid->SetItemText(r, c, QStringLiteral("x"));
    grid->SetItemState(1, 1, GVIS_READONLY);
    grid->SetColumnWidth(2, 0);
    // Two cells in the range keep their text: (1, 1) is read-only, and (1, 2) lies in column 2,
    // which has zero width.
    grid->ClearCells(CCellRange(1, 1, 3, 3));
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("x"));
    EXPECT_EQ(grid->GetItemText(1, 2), QStringLiteral("x"));
    EXPECT_EQ(grid->GetItemText(2, 1), QStringLiteral(""));
    EXPECT_EQ(grid->GetItemText(3, 3), QStringLiteral(""));
}

TEST_F(SelectionFixture, SelectionOptions)
{
    // Single row selection needs list mode; in list mode a click selects the whole row.
    grid->SetSingleRowSelection(true);
    EXPECT_FALSE(grid->GetSingleRowSelection());
    grid->SetListMode(true);
    click(at(2, 2));
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 1, 2, 4));
    click(at(4, 2), Qt::ShiftModifier);
    // In single row selection Shift does not extend: row 4 replaces row 2 instead of giving rows 2
    // to 4.
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(4, 1, 4, 4));
    grid->SetListMode(false);
    grid->EnableSelection(false);
    click(at(2, 2));
    // The count covers the whole grid, so row 4, selected a moment ago, has to be gone as well.
    EXPECT_EQ(grid->GetSelectedCount(), 0);
    EXPECT_FALSE(grid->IsCellSelected(2, 2));
}

} // namespace
