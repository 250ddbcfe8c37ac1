/*
 * Drives copy, cut, paste and drag and drop on a small filled grid and checks both the cell texts
 * and the changes told to the receiver. Copied and pasted text travels in QMimeData objects that
 * the tests build or read directly. The grid is its own owner, so a flag can refuse the start of
 * an edit. The drag tests replace the system's drag loop with direct calls to the drag-over and
 * drop handlers.
 */
#include "TallysheetTestSupport.h"

#include <QMimeData>
#include <gtest/gtest.h>

using namespace tallytest;
using namespace UI::grid;
using namespace Qt::StringLiterals;

namespace {

// Opens the clipboard operations to the test; the owner's sink can veto edits.
class ClipGrid : public ItemGrid, public IGridNotifySink {
public:
    using CTallysheetCtrl::CopyTextFromGrid;
    using CTallysheetCtrl::CutSelectedText;
    using CTallysheetCtrl::PasteTextToGrid;

    // As its own owner the grid gets its notifications in OnGridNotify below.
    ClipGrid() { SetOwner(this); }
    // Returning -1 refuses the edit that is about to begin; other notifications, and edits without
    // the veto, get 0.
    long OnGridNotify(int, NMHDR* hdr) override { return hdr->code == GVN_BEGINLABELEDIT && veto ? -1 : 0; }
    bool veto = false;
};

struct ClipFixture : ::testing::Test {
    ClipGrid grid;
    Receiver receiver;
    void SetUp() override
    {
        grid.InitByDialog(nullptr);
        grid.InitMsgRecive(&receiver);
        // Item 0 takes rows 1 and 2; item 1 takes row 3 and is locked by its marker "1". Column 2
        // of the sub-row, cell (2, 2), is read-only.
        grid.FillText(item(u"0"_s, {{u"钢板"_s, u"-10"_s, u"1"_s}, {u"A2"_s, u"a2"_s, u"2"_s}})
                + item(u"1"_s, {{u"B"_s, u"b"_s, u"3"_s}}),
            1, 1);
    }
    QString copied()
    {
        std::unique_ptr<QMimeData> data(grid.CopyTextFromGrid());
        return data ? data->text() : u"<none>"_s;
    }
    static std::unique_ptr<QMimeData> text(const QString& t)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(t);
        return data;
    }
};

} // namespace

TEST_F(ClipFixture, CopyGivesTabbedLinesOfTheSelectedCells)
{
    grid.SetSelectedRange(1, 1, 1, 2, false, true);
    EXPECT_EQ(copied(), u"钢板\t-10"_s) << "one row: no line break, Chinese kept";

    // Rows 1 to 2 and columns 2 to 3: a tab parts the cells, CR LF parts the rows, and none
    // follows the last row.
    grid.SetSelectedRange(1, 2, 2, 3, false, true);
    EXPECT_EQ(copied(), u"-10\t1\r\na2\t2"_s);

    grid.SetSelectedRange(-1, -1, -1, -1, false, true);
    EXPECT_EQ(copied(), u"<none>"_s);
}

TEST_F(ClipFixture, PasteSetsTheWholeTextIntoOneCellAndReportsIt)
{
    // The temporary QMimeData lives until the end of this statement, long enough for the paste to
    // read it. The tab and the line break must not spread the text over neighbouring cells.
    ASSERT_TRUE(grid.PasteTextToGrid(CCellID(2, 1), text(u"x\ty\r\nz"_s).get(), true));
    EXPECT_EQ(grid.GetItemText(2, 1), u"x\ty\r\nz"_s);
    EXPECT_EQ(grid.GetItemText(2, 2), u"a2"_s);
    ASSERT_EQ(receiver.changes.size(), 1u);
    // The change reads row 2, column 1, item 0, sub-row 1, then the new text.
    EXPECT_EQ(receiver.changes[0], (Change{2, 1, 0, 1, u"x\ty\r\nz"_s}));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 1, 2, 1));
}

TEST_F(ClipFixture, PasteRespectsReadOnlyLocksAndTheOwnersVeto)
{
    EXPECT_FALSE(grid.PasteTextToGrid(CCellID(3, 1), text(u"new"_s).get(), true)) << "locked item";
    EXPECT_FALSE(grid.PasteTextToGrid(CCellID(2, 2), text(u"new"_s).get(), true)) << "read-only cell";
    // The grid has rows 0 to 3, so row 9 names no cell.
    EXPECT_FALSE(grid.PasteTextToGrid(CCellID(9, 1), text(u"new"_s).get(), true));
    EXPECT_EQ(grid.GetItemText(3, 1), u"B"_s);
    EXPECT_EQ(grid.GetItemText(2, 2), u"a2"_s);

    grid.veto = true;
    grid.PasteTextToGrid(CCellID(1, 1), text(u"new"_s).get(), false);
    EXPECT_EQ(grid.GetItemText(1, 1), u"钢板"_s);
    grid.veto = false;
    // This turns editing off for the whole grid, so even cell (1, 1), unlocked and without a veto,
    // refuses the text.
    grid.SetEditable(false);
    EXPECT_FALSE(grid.PasteTextToGrid(CCellID(1, 1), text(u"new"_s).get(), false));
    // None of the five refused pastes above may have been reported.
    EXPECT_TRUE(receiver.changes.empty());
}

TEST_F(ClipFixture, CutReportsEveryCellItEmpties)
{
    grid.SelectCell(1, 1);
    // The range covers six cells; three can be emptied, and the protected (2, 2), (3, 1) and (3,
    // 2) stay.
    grid.SetSelectedRange(1, 1, 3, 2, false, true);
    grid.CutSelectedText();
    // Row 2 column 2 is read-only and item 2 is locked: they keep their texts.
    EXPECT_EQ(grid.GetItemText(2, 2), u"a2"_s);
    EXPECT_EQ(grid.GetItemText(3, 1), u"B"_s);
    // One report per emptied cell, row by row and from left to right within a row.
    std::vector<Change> expected = {{1, 1, 0, 0, u""_s}, {1, 2, 0, 0, u""_s}, {2, 1, 0, 1, u""_s}};
    EXPECT_EQ(receiver.changes, expected);

    receiver.changes.clear();
    grid.CutSelectedText();
    EXPECT_TRUE(receiver.changes.empty()) << "nothing left to empty";
}

namespace {

// Drags run without a window system: the drop lands on the cell named by the test.
class DragGrid : public ClipGrid {
public:
    using CTallysheetCtrl::OnBeginDrag;
    CCellID dropOn;
    // Asks the drag-over handler first and drops only if it accepts, the order a real drag
    // follows. The result tells the caller whether the text was moved: after IgnoreAction the
    // source must keep its text.
    Qt::DropAction DoDragDrop(QMimeData* data) override
    {
        QRect rect;
        // The centre of the target cell serves as the mouse position.
        GetCellRect(dropOn.row, dropOn.col, &rect);
        if (OnDragOver(data, Qt::NoModifier, rect.center()) == Qt::IgnoreAction)
            return Qt::IgnoreAction;
        return OnDrop(data, Qt::MoveAction, rect.center()) ? Qt::MoveAction : Qt::IgnoreAction;
    }
};

} // namespace

TEST(TallysheetDragDrop, DropsAreCheckedLikeTypingAndEveryChangeIsReportedOnce)
{
    DragGrid grid;
    Receiver receiver;
    grid.resize(500, 300);
    grid.InitByDialog(nullptr);
    grid.InitMsgRecive(&receiver);
    grid.EnableDragAndDrop(true);
    grid.FillText(item(u"0"_s, {{u"A"_s, u"a"_s, u"1"_s}, {u"A2"_s, u"a2"_s, u"2"_s}})
            + item(u"1"_s, {{u"B"_s, u"b"_s, u"3"_s}}),
        1, 1);

    // Moving A onto the quantity of the first item: the drop and the emptied source are told.
    grid.SelectCell(1, 1);
    grid.dropOn = CCellID(1, 3);
    grid.OnBeginDrag();
    EXPECT_EQ(grid.GetItemText(1, 3), u"A"_s);
    EXPECT_EQ(grid.GetItemText(1, 1), u""_s);
    // The drop is reported before the emptied source.
    EXPECT_EQ(receiver.changes, (std::vector<Change>{{1, 3, 0, 0, u"A"_s}, {1, 1, 0, 0, u""_s}}));

    // Onto one of its own source cells: that cell keeps what was dropped.
    receiver.changes.clear();
    // Cell (1, 3) holds "A" from the drop before, so the dragged text is "a", a tab and "A". It
    // lands whole in (1, 3), and only (1, 2) is emptied.
    grid.SetSelectedRange(1, 2, 1, 3, false, true);
    grid.dropOn = CCellID(1, 3);
    grid.OnBeginDrag();
    EXPECT_EQ(grid.GetItemText(1, 3), u"a\tA"_s);
    EXPECT_EQ(grid.GetItemText(1, 2), u""_s);
    EXPECT_EQ(receiver.changes, (std::vector<Change>{{1, 3, 0, 0, u"a\tA"_s}, {1, 2, 0, 0, u""_s}}));

    // Onto a locked item nothing lands and nothing is emptied.
    receiver.changes.clear();
    grid.SelectCell(2, 1);
    // Row 3 belongs to the locked item, so its cells refuse the drop.
    grid.dropOn = CCellID(3, 2);
    grid.OnBeginDrag();
    EXPECT_EQ(grid.GetItemText(3, 2), u"b"_s);
    EXPECT_EQ(grid.GetItemText(2, 1), u"A2"_s);
    EXPECT_TRUE(receiver.changes.empty());

    // The owner's veto holds for drops too.
    grid.veto = true;
    grid.SelectCell(2, 1);
    grid.dropOn = CCellID(2, 3);
    grid.OnBeginDrag();
    EXPECT_EQ(grid.GetItemText(2, 3), u"2"_s);
    EXPECT_TRUE(receiver.changes.empty());
}
