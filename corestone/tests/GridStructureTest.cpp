/*
 * Checks the structure of the grid: its counts, fixed lines, cell objects and cell attributes
 * through inserting, deleting, retyping and virtual mode. Many tests end a step with
 * expectConsistent, which walks the cells and compares their fixed bits with the fixed counts. Two
 * derived grids help: one makes cell creation fail after a chosen number of cells, the other
 * counts its paints. The last test runs the same edit on two grids, once through single setters
 * and once in one call, and compares the results.
 */
#include "GridTestSupport.h"

#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>
#include <new>

using namespace gridtest;

namespace {

// Every row holds a cell in every column, and the fixed bits match the fixed counts.
void expectConsistent(CGridCtrl& grid)
{
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            CGridCellBase* cell = grid.GetCell(r, c);
            // The assertion leaves only this helper, not the calling test. It has to come first,
            // because the lines below use the cell.
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(bool(cell->GetState() & GVIS_FIXEDROW), r < grid.GetFixedRowCount()) << r << "," << c;
            EXPECT_EQ(bool(cell->GetState() & GVIS_FIXEDCOL), c < grid.GetFixedColumnCount()) << r << "," << c;
        }
    for (int r = 0; r < grid.GetRowCount(); ++r)
        EXPECT_GE(grid.GetRowHeight(r), 0);
    // An index one past the end answers -1, which shows that no size entry is left over after
    // lines were removed.
    EXPECT_EQ(grid.GetRowHeight(grid.GetRowCount()), -1);
    EXPECT_EQ(grid.GetColumnWidth(grid.GetColumnCount()), -1);
}

// Cell creation fails on request: by running out of memory or by giving no cell.
class FailingGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    enum Failure { None, Throw, Null };
    Failure failure = None;
    // Number of cells that are still created before the failures begin: with 2, the third one
    // fails. The count goes on below zero, so later cells fail too until a test sets it again.
    int failAfter = 0;
    CGridCellBase* CreateCell(int row, int col) override
    {
        // The count runs only while a failure is chosen. Cells made in the base constructor do not
        // come here at all, since virtual calls there reach the base version, so the grid can be
        // built normally.
        if (failure != None && failAfter-- <= 0) {
            if (failure == Throw)
                throw std::bad_alloc();
            return nullptr;
        }
        return CGridCtrl::CreateCell(row, col);
    }
};

class PaintCountingGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    int paints = 0;
    void OnDraw(QPainter* p) override
    {
        // Counts before drawing, so any call of OnDraw is seen, whatever it paints.
        ++paints;
        CGridCtrl::OnDraw(p);
    }
};

} // namespace

TEST(GridStructure, CountsAndFixedCounts)
{
    CGridCtrl grid(2, 3, 2, 1);
    expectConsistent(grid);
    EXPECT_TRUE(grid.SetRowCount(5));
    EXPECT_EQ(grid.GetFixedRowCount(), 2);
    expectConsistent(grid);
    // One row cannot hold two fixed ones, so the fixed count drops to 1 with it.
    EXPECT_TRUE(grid.SetRowCount(1));
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    expectConsistent(grid);

    // More fixed rows than rows grows the grid first.
    EXPECT_TRUE(grid.SetFixedRowCount(3));
    EXPECT_EQ(grid.GetRowCount(), 3);
    expectConsistent(grid);

    CGridCtrl empty;
    EXPECT_EQ(empty.GetRowCount(), 0);
    EXPECT_EQ(empty.GetColumnCount(), 0);
    EXPECT_EQ(empty.GetFocusCell(), CCellID(-1, -1));
}

// Row 1 stops being fixed. Cell (1, 0) still lies in the fixed column and keeps its colour, while
// (1, 2) becomes an ordinary cell and goes back to the default.
TEST(GridStructure, LoweringFixedRowsResetsColoursOutsideFixedColumns)
{
    CGridCtrl grid(4, 3, 2, 1);
    grid.SetItemBkColour(1, 0, RGB(1, 1, 1));
    grid.SetItemBkColour(1, 2, RGB(2, 2, 2));
    EXPECT_TRUE(grid.SetFixedRowCount(1));
    expectConsistent(grid);
    EXPECT_EQ(grid.GetItemBkColour(1, 0), RGB(1, 1, 1));
    EXPECT_EQ(grid.GetItemBkColour(1, 2), UI::CLR_DEFAULT);
    EXPECT_TRUE(grid.GetItemState(1, 0) & GVIS_FIXED);
    EXPECT_FALSE(grid.GetItemState(1, 2) & GVIS_FIXED);
}

TEST(GridStructure, InsertRowAndColumn)
{
    CGridCtrl grid;
    // Into an empty grid a row brings one column, a column one row.
    EXPECT_EQ(grid.InsertRow(QStringLiteral("A")), 0);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    CGridCtrl other;
    EXPECT_EQ(other.InsertColumn(QStringLiteral("A")), 0);
    EXPECT_EQ(other.GetRowCount(), 1);

    CGridCtrl g(3, 3, 1, 1);
    // A row index equal to the row count is refused, whereas a column may be inserted at the
    // column count, as the call for "Head" shows.
    EXPECT_EQ(g.InsertRow(QStringLiteral("x"), g.GetRowCount()), -1);
    EXPECT_EQ(g.InsertRow(QStringLiteral("x"), 0), -1); // into the fixed rows
    EXPECT_EQ(g.InsertColumn(QStringLiteral("Head"), 0, g.GetColumnCount()), 3);
    EXPECT_EQ(g.GetItemText(0, 3), QStringLiteral("Head"));
    EXPECT_EQ(g.GetColumnWidth(3), g.GetCell(0, 3)->GetTextExtent(QStringLiteral("Head")).width());

    // Without a heading text the new row takes its height from a default cell. With a text, as in
    // the next insertion, the heading cell is measured and also marked as modified.
    const int row = g.InsertRow(QString(), 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(g.GetRowHeight(1), static_cast<CGridDefaultCell*>(g.GetDefaultCell(true, false))->GetHeight());
    const int headed = g.InsertRow(QStringLiteral("Row"), 2);
    EXPECT_EQ(g.GetRowHeight(headed), g.GetCell(headed, 0)->GetTextExtent(QStringLiteral("Row")).height());
    EXPECT_TRUE(g.GetModified(headed, 0));
    expectConsistent(g);
}

TEST(GridStructure, FailedInsertionLeavesTheGridAsItWas)
{
    for (auto failure : {FailingGrid::Throw, FailingGrid::Null}) {
        testsupport::MessageBoxRecorder boxes;
        FailingGrid grid(4, 3, 1, 1);
        grid.SetItemText(2, 2, QStringLiteral("keep"));
        grid.failure = failure;
        // A new row needs 3 cells and the third fails, so nothing may remain of it. The same count
        // is set again for the column, which needs 4 cells and also fails at the third.
        grid.failAfter = 2;
        EXPECT_EQ(grid.InsertRow(QStringLiteral("r"), 2), -1);
        EXPECT_EQ(grid.GetRowCount(), 4);
        grid.failAfter = 2;
        EXPECT_EQ(grid.InsertColumn(QStringLiteral("c"), 0, 1), -1);
        EXPECT_EQ(grid.GetColumnCount(), 3);
        // Going from 3 to 6 columns takes 4 cells each. The first column uses 4 of the 5 cells,
        // the second gets one and fails, so the grid keeps the finished column and ends with 4.
        grid.failAfter = 5; // the second new column fails part-way
        EXPECT_FALSE(grid.SetColumnCount(6));
        EXPECT_EQ(grid.GetColumnCount(), 4);
        // A row now has 4 cells, so again one line is completed and the next one fails: 5 rows
        // remain instead of 8.
        grid.failAfter = 5;
        EXPECT_FALSE(grid.SetRowCount(8));
        EXPECT_EQ(grid.GetRowCount(), 5);
        grid.failure = FailingGrid::None;
        EXPECT_EQ(grid.GetItemText(2, 2), QStringLiteral("keep"));
        // Four calls failed, which makes four messages when memory ran out and none when no cell
        // was given.
        expectConsistent(grid);
        // Only running out of memory is reported to the user.
        EXPECT_EQ(boxes.texts().size(), failure == FailingGrid::Throw ? 4 : 0);
    }
}

TEST(GridStructure, DeleteRowMovesTheFocusAndRepaints)
{
    auto holder = std::make_unique<PaintCountingGrid>(6, 3, 1, 1);
    PaintCountingGrid& grid = *holder;
    grid.resize(300, 200);
    grid.show();
    QApplication::processEvents();
    grid.SetItemText(4, 1, QStringLiteral("four"));
    // Taken after the first paints have been handled, so a higher number later can only come from
    // the deletion.
    const int before = grid.paints;
    EXPECT_TRUE(grid.DeleteRow(2));
    QApplication::processEvents();
    EXPECT_GT(grid.paints, before);
    // The row below a deleted one moves up, from 4 to 3. Five rows are left, so index 5 is out of
    // range in the next call.
    EXPECT_EQ(grid.GetItemText(3, 1), QStringLiteral("four"));
    EXPECT_FALSE(grid.DeleteRow(5));
    EXPECT_TRUE(grid.DeleteRow(0)); // a fixed row
    // Deleting a fixed row lowers the fixed count instead of turning the next row into a fixed
    // one.
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    expectConsistent(grid);
    EXPECT_TRUE(grid.DeleteColumn(1));
    EXPECT_EQ(grid.GetColumnCount(), 2);
    expectConsistent(grid);
}

TEST(GridStructure, DeleteNonFixedRowsAndAll)
{
    CGridCtrl grid(6, 3, 2, 1);
    EXPECT_TRUE(grid.DeleteNonFixedRows());
    EXPECT_EQ(grid.GetRowCount(), 2);
    expectConsistent(grid);
    EXPECT_TRUE(grid.DeleteAllItems());
    // None of the counts should be negative, so a sum of zero stands for all four being zero.
    EXPECT_EQ(grid.GetRowCount() + grid.GetColumnCount() + grid.GetFixedRowCount() + grid.GetFixedColumnCount(), 0);
}

TEST(GridStructure, SetCellTypeKeepsTheCellsAttributes)
{
    struct MyCell : CGridCell {};
    CGridCtrl grid(3, 3, 1, 1);
    grid.SetItemText(1, 1, QStringLiteral("t"));
    grid.SetItemFgColour(1, 1, RGB(9, 8, 7));
    EXPECT_TRUE(grid.SetCellType(1, 1, cellClassOf<MyCell>()));
    // The cast shows that the cell object itself was replaced. Text, colour and modified mark must
    // have been carried over to the new object.
    EXPECT_NE(dynamic_cast<MyCell*>(grid.GetCell(1, 1)), nullptr);
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("t"));
    EXPECT_EQ(grid.GetItemFgColour(1, 1), RGB(9, 8, 7));
    EXPECT_TRUE(grid.GetItemState(1, 1) & GVIS_MODIFIED);
    EXPECT_FALSE(grid.SetCellType(5, 1, cellClassOf<MyCell>()));
    EXPECT_FALSE(grid.SetDefaultCellType(nullptr));
    EXPECT_TRUE(grid.SetDefaultCellType(cellClassOf<MyCell>()));
    // The new default type serves cells created from now on, so the grid is given another row to
    // check one.
    grid.SetRowCount(4);
    EXPECT_NE(dynamic_cast<MyCell*>(grid.GetCell(3, 2)), nullptr);
}

TEST(GridItems, SetItemGetItemAndModifiedFlags)
{
    CGridCtrl grid(3, 3, 1, 1);
    // Clears the marks first, so that what is seen later comes from SetItem.
    grid.SetModified(false);
    GV_ITEM item;
    item.row = 1;
    item.col = 2;
    // The mask names the fields SetItem takes from the record; a field set without its flag is not
    // meant to count.
    item.mask = GVIF_TEXT | GVIF_STATE | GVIF_BKCLR;
    item.strText = QStringLiteral("w");
    item.nState = GVIS_READONLY;
    item.crBkClr = RGB(5, 5, 5);
    EXPECT_TRUE(grid.SetItem(&item));
    // The state in the record replaced the modified mark.
    EXPECT_FALSE(grid.GetModified(1, 2));
    // The modified flag of the grid is separate from the marks of its cells: it is set here
    // although the written cell has none.
    EXPECT_TRUE(grid.GetModified());
    EXPECT_FALSE(grid.IsCellEditable(1, 2));
    EXPECT_TRUE(grid.IsCellEditable(1, 1));

    GV_ITEM read;
    read.row = 1;
    read.col = 2;
    read.mask = GVIF_ALL;
    EXPECT_TRUE(grid.GetItem(&read));
    EXPECT_EQ(read.strText, QStringLiteral("w"));
    EXPECT_EQ(read.crBkClr, RGB(5, 5, 5));
    EXPECT_EQ(read.nState, DWORD(GVIS_READONLY));

    grid.SetItemText(2, 2, QStringLiteral("m"));
    grid.SetSortColumn(2);
    // Clears the marks of the cells and also drops the sort column, so a sort column to be kept
    // must be set after this call.
    grid.SetModified(false);
    EXPECT_FALSE(grid.GetModified(2, 2));
    EXPECT_EQ(grid.GetSortColumn(), -1);

    // Reading outside the grid is allowed and gives neutral values: -1 for the image, 0 for the
    // data and an empty text.
    EXPECT_EQ(grid.GetItemImage(9, 9), -1);
    EXPECT_EQ(grid.GetItemData(9, 9), 0);
    EXPECT_TRUE(grid.GetItemText(9, 9).isEmpty());
    grid.SetEditable(false);
    // The setting of the grid wins over the cell, which was editable before.
    EXPECT_FALSE(grid.IsCellEditable(1, 1));
}

TEST(GridItems, ListModeDropsSortColumnAndFixedRowSelection)
{
    CGridCtrl grid(3, 3, 1, 1);
    grid.SetSortColumn(1);
    grid.SetListMode(false);
    // The sort column goes even though list mode is being switched off rather than on.
    EXPECT_EQ(grid.GetSortColumn(), -1);
    EXPECT_FALSE(grid.GetFixedRowSelection());
    grid.SetSingleRowSelection(true);
    EXPECT_FALSE(grid.GetSingleRowSelection()); // only in list mode
    grid.SetListMode(true);
    // The earlier request was remembered while list mode was off and takes effect as soon as it is
    // on.
    EXPECT_TRUE(grid.GetSingleRowSelection());
}

TEST(GridItems, SelectedCellsNeverShareAKey)
{
    CGridCtrl grid(70000, 3, 0, 0);
    // Row 65536 in column 0 and row 0 in column 1 collided when both were packed in 32 bits.
    grid.SetItemState(65536, 0, GVIS_SELECTED);
    EXPECT_TRUE(grid.IsCellSelected(65536, 0));
    EXPECT_FALSE(grid.IsCellSelected(0, 1));
    grid.SetItemState(0, 1, GVIS_SELECTED);
    EXPECT_EQ(grid.GetSelectedCount(), 2);
    // A state of 0 takes only this cell out of the selection; the other one must stay.
    grid.SetItemState(0, 1, 0);
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    EXPECT_TRUE(grid.IsCellSelected(65536, 0));

    CGridCtrl virtualGrid;
    virtualGrid.SetVirtualMode(true);
    virtualGrid.SetRowCount(70000);
    virtualGrid.SetColumnCount(3);
    virtualGrid.SetItemState(65536, 0, GVIS_SELECTED);
    EXPECT_TRUE(virtualGrid.IsCellSelected(65536, 0));
    EXPECT_FALSE(virtualGrid.IsCellSelected(0, 1));
    // The cell handed out in virtual mode has to show the selection in its state bits as well, not
    // only through IsCellSelected.
    EXPECT_TRUE(virtualGrid.GetCell(65536, 0)->GetState() & GVIS_SELECTED);
}

TEST(GridVirtualMode, OwnerFillsTheSharedCellOfThisGrid)
{
    struct Owner : IGridNotifySink {
        long OnGridNotify(int, NMHDR* hdr) override
        {
            if (hdr->code == GVN_GETDISPINFO) {
                auto* info = reinterpret_cast<GV_DISPINFO*>(hdr);
                // The row and column come in with the request and the owner writes the text into
                // the same record. The tag tells which owner answered.
                info->item.strText = QStringLiteral("%1:%2").arg(info->item.row).arg(info->item.col) + tag;
            }
            return 0;
        }
        QString tag;
    } ownerA, ownerB;
    // The owners are declared before the grids and so are destroyed after them.
    ownerA.tag = QStringLiteral("a");
    ownerB.tag = QStringLiteral("b");
    CGridCtrl a, b;
    for (auto [grid, owner] : {std::pair{&a, &ownerA}, std::pair{&b, &ownerB}}) {
        grid->SetOwner(owner);
        grid->SetVirtualMode(true);
        grid->SetRowCount(10);
        grid->SetColumnCount(4);
        grid->SetFixedRowCount(1);
    }
    EXPECT_FALSE(a.IsEditable());
    EXPECT_EQ(a.GetAutoSizeStyle(), UINT(GVS_HEADER));
    // Both cells are fetched before either text is read. If the two grids shared one record, the
    // second fetch would overwrite the first, and cellA would no longer read 3:2a.
    CGridCellBase* cellA = a.GetCell(3, 2);
    CGridCellBase* cellB = b.GetCell(5, 1);
    // Each grid keeps its own display record: reading one grid leaves the other's cell alone.
    EXPECT_EQ(cellA->GetText(), QStringLiteral("3:2a"));
    EXPECT_EQ(cellB->GetText(), QStringLiteral("5:1b"));
    EXPECT_TRUE(a.GetCell(0, 1)->GetState() & GVIS_FIXEDROW);
    // In virtual mode the texts belong to the owner, so writing one is refused.
    EXPECT_FALSE(a.SetItemText(3, 2, QStringLiteral("x")));
    EXPECT_EQ(a.GetCell(10, 0), nullptr);

    // A display callback takes precedence over the owner.
    a.SetCallbackFunc(
        [](GV_DISPINFO* info, LPARAM param) {
            info->item.strText = QString::number(param);
            return 0;
        },
        77);
    // The number given with the callback comes back as its parameter, so the text is 77 and not
    // 1:1a from the owner.
    EXPECT_EQ(a.GetItemText(1, 1), QStringLiteral("77"));
}

TEST(GridStructure, RaisingAndLoweringFixedCountsOnBothAxes)
{
    struct Case {
        bool columns;
        int from, to;
    };
    for (const Case& c : {Case{false, 1, 3}, Case{false, 3, 1}, Case{true, 1, 3}, Case{true, 3, 1}}) {
        CGridCtrl grid(5, 5, c.columns ? 1 : c.from, c.columns ? c.from : 1);
        for (int i = 0; i < 5; ++i) {
            grid.SetItemBkColour(i, 2, RGB(9, 9, 9));
            grid.SetItemBkColour(2, i, RGB(9, 9, 9));
            grid.SetItemFgColour(0, i, RGB(8, 8, 8));
            grid.SetItemFgColour(i, 0, RGB(8, 8, 8));
        }
        EXPECT_TRUE(c.columns ? grid.SetFixedColumnCount(c.to) : grid.SetFixedRowCount(c.to));
        expectConsistent(grid);
        // Line 2 changed its fixed state: its cells outside the other fixed lines lose their colours,
        // a cell that stays fixed the other way keeps them.
        const int other = 0;
        // Starts at 1 to leave out the cell on the fixed line of the other axis, which is checked
        // separately below.
        for (int i = 1; i < 5; ++i) {
            const int row = c.columns ? i : 2, col = c.columns ? 2 : i;
            EXPECT_EQ(grid.GetItemBkColour(row, col), UI::CLR_DEFAULT) << c.columns << c.from << row << col;
        }
        const int row = c.columns ? other : 2, col = c.columns ? 2 : other;
        EXPECT_EQ(grid.GetItemBkColour(row, col), c.from > c.to ? RGB(9, 9, 9) : UI::CLR_DEFAULT)
            << c.columns << c.from;
        EXPECT_TRUE(grid.GetItemState(row, col) & GVIS_FIXED);
    }
}

// Adding rows or columns one at a time must not copy the whole size or row arrays on each.

// Writing a cell in one step leaves it, the selection, the sort mark and the modified flag as
// the single setters do, whether its row is sized already or waits to be sized.
TEST(GridItems, SetItemContentsDoesWhatTheSingleSettersDo)
{
    // The using lines make these members callable from the test.
    struct ContentsGrid : CGridCtrl {
        using CGridCtrl::CGridCtrl;
        using CGridCtrl::SetItemContents;
        using CGridCtrl::SetRowsToBeResized;
    };
    for (const bool waiting : {false, true}) {
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(testing::Message() << "waiting " << waiting << " read-only " << readOnly);
            ContentsGrid single(4, 4, 1, 1);
            ContentsGrid combined(4, 4, 1, 1);
            // Both grids start from the same state. Cell (2, 2) is focused, selected, read-only
            // and drop-highlighted, so the write has several bits to keep or clear, and the
            // selected block has 2 x 2 = 4 cells.
            for (ContentsGrid* grid : {&single, &combined}) {
                grid->SetModified(false);
                grid->SetSortColumn(2);
                grid->SetSelectedRange(1, 1, 2, 2);
                grid->SetFocusCell(2, 2);
                grid->SetItemState(2, 2, grid->GetItemState(2, 2) | GVIS_READONLY | GVIS_DROPHILITED);
                grid->SetRowsToBeResized(waiting);
            }
            const QString text = QStringLiteral("两行\n文字");
            const UINT format = 0x10; // word break: the height follows the text
            single.SetItemText(2, 2, text);
            single.SetItemFormat(2, 2, format);
            single.SetItemBkColour(2, 2, RGB(1, 2, 3));
            single.SetItemFgColour(2, 2, RGB(4, 5, 6));
            const UINT state = single.GetItemState(2, 2);
            // The expected state depends on the flag. For read-only just the focus and selection
            // bits survive and the read-only bit is added, so the modified and drop-highlight bits
            // go. Otherwise only the read-only bit is removed and the others stay.
            single.SetItemState(2, 2, readOnly ? (state & (GVIS_FOCUSED | GVIS_SELECTED)) | GVIS_READONLY : state & ~GVIS_READONLY);
            // The text colour comes before the background colour here, the other way round from
            // the two setter calls above.
            EXPECT_TRUE(combined.SetItemContents(2, 2, text, format, RGB(4, 5, 6), RGB(1, 2, 3), readOnly));

            EXPECT_EQ(combined.GetItemText(2, 2), single.GetItemText(2, 2));
            EXPECT_EQ(combined.GetItemFormat(2, 2), format);
            EXPECT_EQ(combined.GetItemBkColour(2, 2), RGB(1, 2, 3));
            EXPECT_EQ(combined.GetItemFgColour(2, 2), RGB(4, 5, 6));
            EXPECT_EQ(combined.GetItemState(2, 2), single.GetItemState(2, 2));
            EXPECT_EQ(combined.GetSelectedCount(), single.GetSelectedCount());
            EXPECT_EQ(combined.GetSelectedCount(), 4);
            // A changed text may break the sorted order, so the sort mark must not survive the
            // write.
            EXPECT_EQ(combined.GetSortColumn(), -1);
            EXPECT_TRUE(combined.GetModified());
            // Ends the waiting, so that a row still due gets its size before the heights are
            // compared.
            for (ContentsGrid* grid : {&single, &combined})
                grid->SetRowsToBeResized(false);
            EXPECT_EQ(combined.GetRowHeight(2), single.GetRowHeight(2));
        }
    }
    ContentsGrid grid(2, 2, 1, 1);
    // Row 5 does not exist in a grid of two rows, and the call must report that by its result.
    EXPECT_FALSE(grid.SetItemContents(5, 1, QStringLiteral("x"), 0, 0, 0, false));
}
