/*
 * Checks the item level of the grid: flat string arrays become numbered items of one or more rows,
 * which are then inserted, replaced, deleted, moved and selected. Grid row 0 holds the headings,
 * so item and sub-row numbers have to be translated to grid rows and back. After most changes the
 * tests compare whole columns, lock states and the focus cell. Two of them compare grids with each
 * other: items handled together against one at a time, and a refilled grid against a fresh one.
 */
#include "TallysheetTestSupport.h"

#include <gtest/gtest.h>

using namespace tallytest;
using namespace Qt::StringLiterals;
using namespace UI::grid;

namespace {

std::unique_ptr<ItemGrid> makeGrid()
{
    auto grid = std::make_unique<ItemGrid>();
    grid->InitByDialog(nullptr);
    return grid;
}

// Starts at row 1 to leave out the heading, so entry 0 of the list is grid row 1.
QStringList indexColumn(CTallysheetCtrl& grid)
{
    QStringList index;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        index << grid.GetItemText(row, 0);
    return index;
}

QStringList column(CTallysheetCtrl& grid, int col)
{
    QStringList texts;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        texts << grid.GetItemText(row, col);
    return texts;
}

// Two items: A (unlocked, one sub-row), B (locked, one sub-row).
QStringList twoItems()
{
    // The first argument is the item's lock marker, "0" for open and "1" for locked. The rows land
    // in grid rows 1 to 4.
    return item(QStringLiteral("0"), {{u"A"_s, u"a1"_s, u"1"_s}, {u"A2"_s, u"a2"_s, u"2"_s}})
        + item(QStringLiteral("1"), {{u"B"_s, u"b1"_s, u"3"_s}, {u"B2"_s, u"b2"_s, u"4"_s}});
}

} // namespace

TEST(TallysheetItems, InitSetsHeadingsAndFixedRowAndColumn)
{
    auto grid = makeGrid();
    EXPECT_EQ(grid->GetColumnCount(), 4);
    // Before any fill the heading is the only row.
    EXPECT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(grid->GetFixedColumnCount(), 1);
    EXPECT_EQ(grid->GetItemText(0, 2), u"规格"_s);
    EXPECT_EQ(grid->GetItemFormat(0, 2), CTallysheetCtrl::HeadingFormat);
}

TEST(TallysheetItems, FillTextGroupsRowsIntoNumberedItemsWithLocks)
{
    auto grid = makeGrid();
    grid->FillText(twoItems(), 1, 1);

    EXPECT_EQ(grid->GetRowCount(), 5);
    // Only the first row of an item carries its number; the index cell of a sub-row stays empty.
    EXPECT_EQ(indexColumn(*grid), (QStringList{u"1"_s, u""_s, u"2"_s, u""_s}));
    EXPECT_EQ(column(*grid, 1), (QStringList{u"A"_s, u"A2"_s, u"B"_s, u"B2"_s}));
    // The image in the index column shows the lock: 0 for an open item, 1 for a locked one.
    EXPECT_EQ(grid->GetItemImage(1, 0), 0);
    EXPECT_EQ(grid->GetItemImage(3, 0), 1);
    EXPECT_EQ(grid->GetItemFormat(1, 0), CTallysheetCtrl::IndexFormat);
    EXPECT_FALSE(grid->IsLockedRow(1));
    EXPECT_TRUE(grid->IsLockedRow(3));
    EXPECT_TRUE(grid->IsLockedRow(4)) << "a sub-row belongs to its locked item";

    // Unlocked item: only the derived read-only cell (column 2 of a sub-row) is read-only.
    EXPECT_FALSE(grid->GetItemState(1, 2) & GVIS_READONLY);
    EXPECT_TRUE(grid->GetItemState(2, 2) & GVIS_READONLY);
    EXPECT_FALSE(grid->GetItemState(2, 1) & GVIS_READONLY);
    // Locked item: every cell, sub-rows included.
    for (int row : {3, 4})
        for (int col = 1; col < 4; ++col)
            EXPECT_TRUE(grid->GetItemState(row, col) & GVIS_READONLY) << row << "," << col;
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1));
}

TEST(TallysheetItems, FillTextClampsTheFocusAndEmptiesWithAnEmptyArray)
{
    auto grid = makeGrid();
    // Row and column 99 are pulled back to the last cell, row 4 and column 3.
    grid->FillText(twoItems(), 99, 99);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 3));
    // A negative row means no focus at all, even though column 2 exists.
    grid->FillText(twoItems(), -1, 2);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(-1, -1));

    // An empty array removes the items but leaves the heading row and its texts.
    grid->FillText(QStringList(), 1, 1);
    EXPECT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(grid->GetItemText(0, 1), u"名称"_s);
}

TEST(TallysheetItems, RowAndItemQueriesAreInverseAndStopAtTheTop)
{
    auto grid = makeGrid();
    // The three items start at rows 1, 3 and 5; the last one fills rows 5 to 7.
    grid->FillText(twoItems() + item(u"0"_s, {{u"C"_s, u""_s, u""_s}, {u""_s, u""_s, u""_s}, {u""_s, u""_s, u""_s}}), 1, 1);
    for (int it = 0; it < 3; ++it)
        EXPECT_EQ(grid->ItemRowFrmGridRow(grid->GridRowFrmItemRow(it)), it);
    EXPECT_EQ(grid->GridRowFrmItemRow(2), 5);
    EXPECT_EQ(grid->ItemRowFrmGridRow(7), 2);
    // Sub-row 0 is the item's own first row, so row 7 of the item starting at row 5 is sub-row 2.
    EXPECT_EQ(grid->GetSubRowIndex(5), 0);
    EXPECT_EQ(grid->GetSubRowIndex(7), 2);
    // The heading row belongs to no item, and with items 0 to 2 neither 3 nor -1 names one; each
    // gives -1.
    EXPECT_EQ(grid->ItemRowFrmGridRow(0), -1);
    EXPECT_EQ(grid->GridRowFrmItemRow(3), -1);
    EXPECT_EQ(grid->GridRowFrmItemRow(-1), -1);
    EXPECT_TRUE(grid->IsHeadRow(3));
    EXPECT_FALSE(grid->IsHeadRow(4));

    // Rows without an item row above them: the searches end at the top.
    auto loose = makeGrid();
    // These rows were made without FillText and carry no item number, so a search upwards meets no
    // first row of an item.
    loose->SetRowCount(4);
    EXPECT_EQ(loose->ItemRowFrmGridRow(3), -1);
    EXPECT_EQ(loose->GetSubRowIndex(3), 0);
    EXPECT_FALSE(loose->IsLockedRow(3));
    // No item 0 is found here, so no row may go.
    loose->DeleteOneResult(0);
    EXPECT_EQ(loose->GetRowCount(), 4);
}

TEST(TallysheetItems, InsertResultPlacesNumbersAndAppends)
{
    auto grid = makeGrid();
    grid->FillText(twoItems(), 1, 1);

    // Before item 1: the new item takes number 2, B becomes 3.
    grid->InsertResult(item(u"0"_s, {{u"N"_s, u"n"_s, u"5"_s}, {u"N2"_s, u""_s, u""_s}}), 0, 1);
    // The sub-row of an inserted item has a single blank in its index cell, unlike the empty text
    // that FillText leaves.
    EXPECT_EQ(indexColumn(*grid), (QStringList{u"1"_s, u""_s, u"2"_s, u" "_s, u"3"_s, u""_s}));
    EXPECT_EQ(column(*grid, 1), (QStringList{u"A"_s, u"A2"_s, u"N"_s, u"N2"_s, u"B"_s, u"B2"_s}));
    // The focus goes to the first row of the new item: item A ends at row 2, so that is row 3.
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));
    EXPECT_TRUE(grid->IsLockedRow(5)) << "B keeps its lock";

    // Beyond the last item: appended and numbered.
    grid->InsertResult(item(u"1"_s, {{u"Z"_s, u""_s, u""_s}}), 0, 40);
    EXPECT_EQ(grid->GetItemText(7, 0), u"4"_s);
    EXPECT_EQ(grid->GetItemText(7, 1), u"Z"_s);
    EXPECT_TRUE(grid->IsLockedRow(7));
    EXPECT_TRUE(grid->GetItemState(7, 1) & GVIS_READONLY);

    // A negative item number appends too and is numbered like the others.
    grid->InsertResult(item(u"0"_s, {{u"Y"_s, u""_s, u""_s}}), 0, -3);
    EXPECT_EQ(grid->GetItemText(8, 0), u"5"_s);
    EXPECT_EQ(grid->ItemRowFrmGridRow(8), 4);
}

TEST(TallysheetItems, SetRowTextGrowsAndShrinksTheItemAndToleratesAnyStart)
{
    auto grid = makeGrid();
    grid->FillText(twoItems(), 1, 1);

    // The first item grows from two rows to three, which pushes B from row 3 to row 4.
    ASSERT_TRUE(grid->SetRowText(1, item(u"0"_s, {{u"X"_s, u""_s, u""_s}, {u"X2"_s, u""_s, u""_s}, {u"X3"_s, u""_s, u""_s}}), 0));
    EXPECT_EQ(column(*grid, 1), (QStringList{u"X"_s, u"X2"_s, u"X3"_s, u"B"_s, u"B2"_s}));
    EXPECT_EQ(grid->GetSubRowIndex(3), 2);
    // The added sub-row also gets its read-only cell in column 2.
    EXPECT_TRUE(grid->GetItemState(3, 2) & GVIS_READONLY);

    // Here the item shrinks from two rows to one, so the row of B2 must disappear.
    ASSERT_TRUE(grid->SetRowText(4, item(u"0"_s, {{u"Q"_s, u""_s, u""_s}}), 0));
    EXPECT_EQ(column(*grid, 1), (QStringList{u"X"_s, u"X2"_s, u"X3"_s, u"Q"_s}));
    EXPECT_FALSE(grid->IsLockedRow(4)) << "the marker unlocks it";
    EXPECT_FALSE(grid->GetItemState(4, 1) & GVIS_READONLY);
    EXPECT_EQ(grid->GetItemText(4, 0), u"2"_s);

    // A start inside the array reads from there; outside it and on sub-rows nothing happens.
    const QStringList two = item(u"0"_s, {{u"skip"_s, u""_s, u""_s}}) + item(u"1"_s, {{u"R"_s, u"r"_s, u""_s}});
    ASSERT_TRUE(grid->SetRowText(4, two, 4));
    EXPECT_EQ(grid->GetItemText(4, 1), u"R"_s);
    EXPECT_TRUE(grid->IsLockedRow(4));
    // From index 6 the "r" stands in the marker's place and one empty text follows; cells beyond
    // the end of the array are emptied.
    ASSERT_TRUE(grid->SetRowText(4, two, 6)) << "a partial row";
    EXPECT_EQ(grid->GetItemText(4, 1), u""_s);
    EXPECT_EQ(grid->GetItemText(4, 2), u""_s);
    for (int start : {-1, 8, 100})
        EXPECT_FALSE(grid->SetRowText(4, two, start)) << start;
    // Row 2 is a sub-row and row 0 the heading; only the first row of an item is accepted.
    EXPECT_FALSE(grid->SetRowText(2, two, 0));
    EXPECT_FALSE(grid->SetRowText(0, two, 0));
    EXPECT_EQ(grid->GetRowCount(), 5);
}

TEST(TallysheetItems, DeleteOneResultRemovesTheItemsRowsAndRenumbers)
{
    auto grid = makeGrid();
    // A fills rows 1 and 2, B rows 3 and 4, C row 5; the focus starts in column 2.
    grid->FillText(twoItems() + item(u"0"_s, {{u"C"_s, u""_s, u""_s}}), 1, 2);
    grid->DeleteOneResult(0);
    EXPECT_EQ(indexColumn(*grid), (QStringList{u"1"_s, u""_s, u"2"_s}));
    EXPECT_EQ(column(*grid, 1), (QStringList{u"B"_s, u"B2"_s, u"C"_s}));
    // The column survives the deletion, and row 1 now belongs to B.
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 2));

    grid->DeleteOneResult(1); // the last item: the focus goes to the new last row
    EXPECT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));

    // An item number that does not exist changes nothing.
    grid->DeleteOneResult(7);
    EXPECT_EQ(grid->GetRowCount(), 3);
}

namespace {

// Everything of a grid that inserting and deleting items decides: each cell's text, lock image
// and read-only state, the row count and the focus cell; a line a row.
std::string gridState(CTallysheetCtrl& grid)
{
    QStringList state;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.GetColumnCount(); ++col)
            cells << grid.GetItemText(row, col);
        // Column 1 is the one asked for the read-only state, because column 2 is read-only in
        // sub-rows even when the item is open and would hide the lock.
        state << cells.join(u'|') + QStringLiteral(" image %1 readonly %2")
                                       .arg(grid.GetItemImage(row, 0))
                                       .arg(bool(grid.GetItemState(row, 1) & GVIS_READONLY));
    }
    const CCellID focus = grid.GetFocusCell();
    state << QStringLiteral("focus %1,%2").arg(focus.row).arg(focus.col);
    // Given as one std::string so that a failed comparison prints the rows as readable text.
    return state.join(u'\n').toStdString();
}

// Three items: A (two rows), B (locked, one row), C (three rows).
QStringList threeItems()
{
    return item(u"0"_s, {{u"A"_s, u"a1"_s, u"1"_s}, {u"A2"_s, u"a2"_s, u"2"_s}})
        + item(u"1"_s, {{u"B"_s, u"b1"_s, u"3"_s}})
        + item(u"0"_s, {{u"C"_s, u"c1"_s, u"4"_s}, {u"C2"_s, u""_s, u""_s}, {u"C3"_s, u""_s, u""_s}});
}

} // namespace

// Runs each case on two grids, one changed by a single call for several items and one by a call
// per item, and expects the same state in both.
TEST(TallysheetItems, ItemsInsertedOrDeletedTogetherLeaveTheGridAsOneAtATime)
{
    const std::vector<QStringList> pasted = {item(u"0"_s, {{u"P"_s, u"p1"_s, u"5"_s}, {u"P2"_s, u""_s, u""_s}}),
                                             item(u"1"_s, {{u"Q"_s, u"q1"_s, u"6"_s}}),
                                             item(u"0"_s, {{u"R"_s, u""_s, u""_s}, {u"R2"_s, u""_s, u""_s}})};
    struct Case {
        const char* what;
        QStringList start;
        // The numbers are positions in the finished list. With {1, 3, 5} the items A, B, C become
        // A, P, B, Q, C, R.
        std::vector<int> inserted; // the new items' numbers once in, or
        std::vector<int> deleted;  // the items taken out
    };
    const Case cases[] = {
        {"at the top", threeItems(), {0, 1, 2}, {}},
        {"between and after", threeItems(), {1, 3, 5}, {}},
        {"at the end", threeItems(), {3, 4, 5}, {}},
        {"past the end", threeItems(), {3, 4, 9}, {}},
        {"into an empty grid", {}, {0, 1, 2}, {}},
        // Deleted from four items: P (inserted, so its rows are cell objects) above the three.
        {"the first two", threeItems(), {}, {0, 1}},
        {"around one", threeItems(), {}, {1, 3}},
        {"the last two", threeItems(), {}, {2, 3}},
        {"all", threeItems(), {}, {0, 1, 2, 3}},
        {"one that is not there", threeItems(), {}, {2, 7}},
    };
    for (const Case& c : cases) {
        Window window;
        auto together = makeGrid();
        auto oneByOne = makeGrid();
        for (auto* grid : {window.add(together), window.add(oneByOne)}) {
            grid->FillText(c.start, 1, 1);
            if (!c.deleted.empty())
                grid->InsertResult(pasted[0], 0, 0);
            // Puts the focus on row 3, or on the last row of a shorter grid, so that the
            // comparison also shows where the focus ends up. In the empty grid that is the heading
            // row.
            grid->SelectCell(std::min(3, grid->GetRowCount() - 1), 2);
        }
        // Takes as many texts as there are numbers, since the two lists are matched by position.
        std::vector<QStringList> texts(pasted.begin(), pasted.begin() + static_cast<long>(c.inserted.size()));
        if (!c.inserted.empty()) {
            together->InsertResults(c.inserted, texts);
            // The numbers ascend and count the items inserted before them, so they can be used one
            // after another as they are.
            for (std::size_t i = 0; i < c.inserted.size(); ++i)
                oneByOne->InsertResult(texts[i], 0, c.inserted[i]);
        } else {
            together->DeleteResults(c.deleted);
            int gone = 0;
            // The numbers refer to the list before any deletion, so each is lowered by the items
            // already gone. For {1, 3} the calls delete item 1 and then item 2, which was number 3
            // before.
            for (int item : c.deleted)
                oneByOne->DeleteOneResult(item - gone++);
        }
        EXPECT_EQ(gridState(*together), gridState(*oneByOne)) << c.what;
    }
}

TEST(TallysheetItems, MoveResultSwapsItemsWithTheirRowsAndLocks)
{
    auto grid = makeGrid();
    // The focus starts on C in row 5, column 3, so that the move can be seen to take it along.
    grid->FillText(twoItems() + item(u"0"_s, {{u"C"_s, u"c"_s, u"9"_s}}), 5, 3);

    grid->MoveResult(2, true); // C above B
    // C takes row 3 and B moves down to rows 4 and 5. The numbers stay in order from top to
    // bottom, and the sub-row that moved has a blank in its index cell.
    EXPECT_EQ(indexColumn(*grid), (QStringList{u"1"_s, u""_s, u"2"_s, u"3"_s, u" "_s}));
    EXPECT_EQ(column(*grid, 1), (QStringList{u"A"_s, u"A2"_s, u"C"_s, u"B"_s, u"B2"_s}));
    EXPECT_EQ(column(*grid, 3), (QStringList{u"1"_s, u"2"_s, u"9"_s, u"3"_s, u"4"_s}));
    EXPECT_FALSE(grid->IsLockedRow(3));
    EXPECT_TRUE(grid->IsLockedRow(4));
    EXPECT_TRUE(grid->IsLockedRow(5));
    EXPECT_FALSE(grid->GetItemState(3, 1) & GVIS_READONLY);
    EXPECT_TRUE(grid->GetItemState(5, 1) & GVIS_READONLY);
    // The focus follows C from row 5 to row 3 and keeps its column.
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 3));

    // A has two rows and C one, so C goes to row 1 and A to rows 2 and 3.
    grid->MoveResult(0, false); // A below C
    EXPECT_EQ(column(*grid, 1), (QStringList{u"C"_s, u"A"_s, u"A2"_s, u"B"_s, u"B2"_s}));
    EXPECT_EQ(grid->GetSubRowIndex(3), 1);

    grid->MoveResult(0, true); // nothing above the first
    // Index 2 is now B, the last item, so it cannot go further down.
    grid->MoveResult(2, false); // nothing below the last
    EXPECT_EQ(column(*grid, 1), (QStringList{u"C"_s, u"A"_s, u"A2"_s, u"B"_s, u"B2"_s}));
}

TEST(TallysheetItems, SelectionQueries)
{
    auto grid = makeGrid();
    grid->FillText(twoItems() + item(u"0"_s, {{u"C"_s, u""_s, u""_s}}), 1, 1);
    grid->SelectItem(0, 1);
    EXPECT_EQ(grid->GetSelectIndexs(), (std::vector<unsigned>{0, 1}));
    // Item 0 is part of the selection, so it cannot go up, while item 2 below leaves room to go
    // down.
    EXPECT_FALSE(grid->IsCanUpDown(true));
    EXPECT_TRUE(grid->IsCanUpDown(false));
    // Row 5 is C, the last item, so the answers are the other way round.
    grid->SelectCell(5, 2);
    EXPECT_EQ(grid->GetSelectIndexs(), (std::vector<unsigned>{2}));
    EXPECT_TRUE(grid->IsCanUpDown(true));
    EXPECT_FALSE(grid->IsCanUpDown(false));
    // Row 4 is the sub-row of B; selecting it counts as selecting item 1.
    grid->SelectCell(4, 1);
    EXPECT_EQ(grid->GetSelectIndexs(), (std::vector<unsigned>{1}));
    grid->EmptyGrid();
    EXPECT_TRUE(grid->GetSelectIndexs().empty());
}

TEST(TallysheetItems, BaseGridWithoutHeadsStaysSafe)
{
    // This is the base class itself, with no derived grid to supply headings, and every item
    // operation has to leave its single row as it is.
    CTallysheetCtrl grid(false);
    grid.InitByDialog(nullptr);
    grid.FillText({u"0"_s, u"a"_s}, 1, 1);
    grid.InsertResult({u"0"_s, u"a"_s}, 0, 0);
    EXPECT_FALSE(grid.SetRowText(1, {u"0"_s}, 0));
    grid.DeleteOneResult(0);
    grid.MoveResult(0, false);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_FALSE(grid.EditByDlg());
}

TEST(TallysheetItems, InitByViewMakesTheGridInItsParent)
{
    QWidget parent;
    ItemGrid grid;
    ASSERT_TRUE(grid.InitByView(QRect(5, 6, 300, 200), &parent, 1234));
    // The grid must end up as a child of the given widget, with the ID and the rectangle passed
    // in.
    EXPECT_EQ(grid.parentWidget(), &parent);
    EXPECT_EQ(grid.GetDlgCtrlID(), 1234);
    EXPECT_EQ(grid.geometry(), QRect(5, 6, 300, 200));
    EXPECT_EQ(grid.GetColumnCount(), 4);
    // A parent deletes its children, but this grid lives on the stack. Taking it out of the parent
    // frees the test from depending on the order of destruction.
    grid.setParent(nullptr);
}

// Rows are sized as they are shown; each must get the height measuring it at once gives, and a
// grid filled again must end as a fresh grid filled once.
TEST(TallysheetItems, FillTextSizesEveryRowAndRefillsLikeAFreshGrid)
{
    QStringList many;
    // Every fifth item, starting with the first, is locked. 300 items of two rows and the heading
    // make the 601 rows expected below.
    for (int i = 0; i < 300; ++i)
        many += item(i % 5 ? u"0"_s : u"1"_s, {{QString::number(i), u"x"_s, u"1"_s}, {u"sub"_s, u"y"_s, u"2"_s}});
    Window window;
    std::unique_ptr<ItemGrid> grid = makeGrid();
    window.add(grid);
    grid->FillText(many, 1, 1);
    QApplication::processEvents();
    ASSERT_EQ(grid->GetRowCount(), 601);
    // Taken before the loop, so that it holds the heights as the grid set them and not those
    // measured again.
    const long total = grid->GetVirtualHeight();
    long sum = 0;
    for (int row = 0; row < grid->GetRowCount(); ++row) {
        const int height = grid->GetRowHeight(row);
        // Measures the row afresh; the height read just before must already have been the right
        // one.
        ASSERT_TRUE(grid->AutoSizeRow(row, false)) << row;
        EXPECT_EQ(grid->GetRowHeight(row), height) << row;
        sum += height;
    }
    EXPECT_EQ(sum, total);

    // Collects each row's height and each cell's text, image, state, colour and format. The
    // modified flag is masked out, so a cell that differs only in that flag counts as equal.
    auto snapshot = [](ItemGrid& g) {
        QStringList cells;
        for (int row = 0; row < g.GetRowCount(); ++row) {
            cells << QString::number(g.GetRowHeight(row));
            for (int col = 0; col < g.GetColumnCount(); ++col)
                cells << QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(g.GetItemText(row, col))
                             .arg(g.GetItemImage(row, col))
                             .arg(g.GetItemState(row, col) & ~GVIS_MODIFIED)
                             .arg(g.GetItemBkColour(row, col))
                             .arg(g.GetItemFormat(row, col));
        }
        return cells;
    };
    std::unique_ptr<ItemGrid> fresh = makeGrid();
    fresh->FillText(twoItems(), 1, 1);
    // Shrinks the grid from 601 rows to 5; any height, lock or state left over from the large fill
    // would show up in the comparison.
    grid->FillText(twoItems(), 1, 1);
    EXPECT_EQ(snapshot(*grid), snapshot(*fresh));
    EXPECT_EQ(grid->GetFocusCell(), fresh->GetFocusCell());
    // The same once more after growing again, this time starting from a grid that has already been
    // refilled.
    grid->FillText(many, 1, 1);
    grid->FillText(twoItems(), 1, 1);
    EXPECT_EQ(snapshot(*grid), snapshot(*fresh));
}
