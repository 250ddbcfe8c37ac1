// A grid that keeps its rows as records must answer, draw and change exactly as one that
// holds a cell object in every place.
#include "GridTestSupport.h"

#include "corestone/grid/GridCellPool.h"
#include "corestone/grid/GridCellRecords.h"

#include <QMimeData>
#include <gtest/gtest.h>
#include <random>

using namespace gridtest;

namespace {

class RecordGrid : public CGridCtrl {
public:
    explicit RecordGrid(bool records)
    {
        SetCellRecords(records);
        SetColumnCount(5);
        SetFixedRowCount(1);
        SetFixedColumnCount(1);
    }
    using CGridCtrl::CellAttributes;
    using CGridCtrl::RecordBytes;
    using CGridCtrl::ContentsState;
    using CGridCtrl::SetItemContents;
    using CGridCtrl::SetRowsToBeResized;
    using CGridCtrl::WriteCell;
};

// Everything a caller can read of each cell, and of the grid.
void expectSameCells(RecordGrid& objects, RecordGrid& records)
{
    ASSERT_EQ(records.GetRowCount(), objects.GetRowCount());
    ASSERT_EQ(records.GetColumnCount(), objects.GetColumnCount());
    for (int r = 0; r < objects.GetRowCount(); ++r)
        for (int c = 0; c < objects.GetColumnCount(); ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            ASSERT_EQ(records.GetItemText(r, c), objects.GetItemText(r, c));
            ASSERT_EQ(records.GetItemState(r, c), objects.GetItemState(r, c));
            ASSERT_EQ(records.GetItemFormat(r, c), objects.GetItemFormat(r, c));
            ASSERT_EQ(records.GetItemImage(r, c), objects.GetItemImage(r, c));
            ASSERT_EQ(records.GetItemFgColour(r, c), objects.GetItemFgColour(r, c));
            ASSERT_EQ(records.GetItemBkColour(r, c), objects.GetItemBkColour(r, c));
            ASSERT_EQ(records.GetItemData(r, c), objects.GetItemData(r, c));
            ASSERT_EQ(records.IsCellEditable(r, c), objects.IsCellEditable(r, c));
            ASSERT_EQ(records.IsCellSelected(r, c), objects.IsCellSelected(r, c));
            ASSERT_EQ(records.GetItemFont(r, c)->lfHeight, objects.GetItemFont(r, c)->lfHeight);
        }
    EXPECT_EQ(records.GetModified(), objects.GetModified());
    EXPECT_EQ(records.GetSelectedCount(), objects.GetSelectedCount());
    EXPECT_EQ(records.GetSortColumn(), objects.GetSortColumn());
}

} // namespace

// The same random edits on a grid of cell objects and on one of records: every step leaves
// both with the same cells. Among the edits are the ones that turn records into objects (a
// caller's value, an own font, asking for the cell) and the structure changes.
TEST(GridCellRecords, AGridOfRecordsAnswersAsAGridOfCellObjects)
{
    RecordGrid objects(false);
    RecordGrid records(true);
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(std::max(1, n))); };
    const QString longText(70000, u'长');
    const std::array<QString, 6> texts {QString(), QStringLiteral("x"), QStringLiteral("HW300×300×10×15"),
                                        QStringLiteral("质量:94.5kg/m*3250*2=614.25 kg"), QStringLiteral("2"), longText};
    UI::LOGFONTW font = *objects.GetItemFont(1, 1);
    font.lfHeight = -30;

    for (RecordGrid* grid : {&objects, &records})
        grid->SetRowCount(40);
    expectSameCells(objects, records);

    for (int step = 0; step < 1500; ++step) {
        const int op = pick(20);
        const int row = pick(objects.GetRowCount());
        const int col = pick(objects.GetColumnCount());
        const QString& text = texts[static_cast<size_t>(pick(step % 50 == 0 ? 6 : 5))];
        const int value = pick(1000);
        SCOPED_TRACE(testing::Message() << "step " << step << " op " << op << " at " << row << "," << col);
        for (RecordGrid* grid : {&objects, &records}) {
            switch (op) {
            case 0: case 1: grid->SetItemText(row, col, text); break;
            case 2: grid->SetItemState(row, col, grid->GetItemState(row, col) ^ (value % 2 ? GVIS_READONLY : GVIS_MODIFIED)); break;
            case 3: grid->SetItemFormat(row, col, static_cast<UINT>(value)); break;
            case 4: grid->SetItemImage(row, col, value % 3 - 1); break;
            case 5: grid->SetItemBkColour(row, col, RGB(value % 256, 1, 2)); break;
            case 6: grid->SetItemFgColour(row, col, value % 2 ? CLR_DEFAULT : RGB(3, value % 256, 4)); break;
            case 7: grid->SetItemData(row, col, value % 2 ? 0 : value); break;
            case 8:
                grid->SetRowsToBeResized(value % 2);
                grid->SetItemContents(row, col, text, static_cast<UINT>(value), RGB(1, 1, 1), RGB(2, 2, 2), value % 3 == 0);
                grid->SetRowsToBeResized(false);
                break;
            case 9: grid->SetSelectedRange(row, 1, std::min(row + value % 4, grid->GetRowCount() - 1), col); break;
            case 10: grid->SetModified(false); break;
            case 11: grid->InsertRow(text.left(3), row > 0 ? row : -1); break;
            case 12: if (grid->GetRowCount() > 3) grid->DeleteRow(std::max(1, row)); break;
            case 13: grid->SetRowCount(std::max(2, grid->GetRowCount() + value % 21 - 10)); break;
            case 14: grid->GetCell(row, col); break;
            case 15: if (step % 10 == 0) grid->SortTextItems(col, value % 2); break;
            case 16: grid->SetItemFont(row, col, value % 2 ? &font : nullptr); break;
            case 17:
                if (step % 25 == 0) {
                    if (value % 2 && grid->GetColumnCount() < 8)
                        grid->InsertColumn(QStringLiteral("新"), 0x25, std::max(1, col));
                    else if (grid->GetColumnCount() > 3)
                        grid->DeleteColumn(std::max(1, col));
                }
                break;
            case 18: {
                UI::grid::CGridCellRecords::Attributes attributes = grid->CellAttributes(row, col);
                attributes.state = RecordGrid::ContentsState(attributes.state, value % 2);
                attributes.image = value % 5;
                grid->WriteCell(row, col, text, attributes);
                break;
            }
            default: grid->SetFocusCell(row, col); break;
            }
        }
        expectSameCells(objects, records);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// What is shown, copied and measured comes from the records as from the objects.
TEST(GridCellRecords, RecordsPaintCopyAndMeasureAsObjects)
{
    std::unique_ptr<RecordGrid> grids[2];
    for (const bool records : {false, true}) {
        auto& grid = grids[records];
        grid = std::make_unique<RecordGrid>(records);
        grid->setFrameStyle(QFrame::NoFrame);
        grid->SetRowCount(30);
        for (int r = 1; r < 30; ++r) {
            grid->SetItemText(r, 1, QStringLiteral("第%1行").arg(r));
            grid->SetItemBkColour(r, 2, RGB(200, 230, r * 8));
            grid->SetItemText(r, 3, r % 3 ? QStringLiteral("一行") : QStringLiteral("两行\n文字"));
            grid->SetItemFormat(r, 3, 0x10); // word break: the height follows the text
        }
        grid->AutoSizeRows();
        grid->resize(400, 300);
        grid->show();
        QApplication::processEvents();
        grid->SetSelectedRange(2, 1, 5, 3);
    }
    for (int r = 0; r < 30; ++r)
        EXPECT_EQ(grids[1]->GetRowHeight(r), grids[0]->GetRowHeight(r)) << r;
    EXPECT_EQ(paint(*grids[1]), paint(*grids[0]));
    const std::unique_ptr<QMimeData> copied[2] = {std::unique_ptr<QMimeData>(grids[0]->CopyTextFromGrid()),
                                                  std::unique_ptr<QMimeData>(grids[1]->CopyTextFromGrid())};
    ASSERT_TRUE(copied[0] && copied[1]);
    EXPECT_TRUE(copied[1]->text().contains(QStringLiteral("第3行")));
    EXPECT_EQ(copied[1]->text(), copied[0]->text());
}

// A long table of records makes no cell objects until one is asked for; rows deleted in bulk
// leave the store copied down to the live records with their texts.
TEST(GridCellRecords, RecordRowsMakeNoCellObjectsAndShrinkWhenMostlyDeleted)
{
    RecordGrid grid(true);
    const std::size_t slabs = UI::grid::cellPool::slabCount();
    grid.SetRowCount(150001);
    for (int r = 1; r < grid.GetRowCount(); r += 1000)
        grid.SetItemText(r, 2, QString::number(r));
    EXPECT_EQ(UI::grid::cellPool::slabCount(), slabs);

    grid.SetRowCount(30001);
    for (int r = 1; r < grid.GetRowCount(); r += 1000)
        EXPECT_EQ(grid.GetItemText(r, 2), QString::number(r));
    EXPECT_EQ(grid.GetItemText(1500, 2), QString());
    grid.DeleteRow(1);
    EXPECT_EQ(grid.GetItemText(1000, 2), QStringLiteral("1001"));
    EXPECT_NE(grid.GetCell(1000, 2), nullptr);
    EXPECT_EQ(grid.GetItemText(1000, 2), QStringLiteral("1001"));
}

// Texts rewritten longer again and again, as refilling a table does, leave the store no larger
// than about twice what the live texts need.
TEST(GridCellRecords, RewrittenTextsDoNotGrowTheStoreWithoutBound)
{
    RecordGrid grid(true);
    grid.SetRowCount(20001);
    std::size_t afterSecond = 0;
    for (int round = 1; round <= 12; ++round) {
        const QString text(round, u'x');
        for (int r = 1; r < grid.GetRowCount(); ++r)
            for (int c = 1; c < 5; ++c)
                grid.SetItemText(r, c, text);
        if (round == 2)
            afterSecond = grid.RecordBytes();
    }
    EXPECT_EQ(grid.GetItemText(20000, 4), QString(12, u'x'));
    // Twelve characters a cell live; without copying, 78 would be kept.
    EXPECT_LT(grid.RecordBytes(), afterSecond + std::size_t(20000) * 4 * 2 * 2 * 12);
}

// More distinct attributes than a record can name: the cells beyond become objects, and every
// cell keeps what it was given.
TEST(GridCellRecords, CellsBeyondTheAttributeTableBecomeObjects)
{
    RecordGrid grid(true);
    grid.SetRowCount(17501);
    int colour = 0;
    for (int r = 1; r < grid.GetRowCount(); ++r)
        for (int c = 1; c < 5; ++c) {
            grid.SetItemText(r, c, QStringLiteral("改")); // modified: clearing it needs a twin of each set
            grid.SetItemFgColour(r, c, static_cast<COLORREF>(++colour));
        }
    colour = 0;
    for (int r = 1; r < grid.GetRowCount(); ++r)
        for (int c = 1; c < 5; ++c)
            ASSERT_EQ(grid.GetItemFgColour(r, c), static_cast<COLORREF>(++colour)) << r << "," << c;
    grid.SetModified(false);
    for (const int row : {1, 8000, 17500})
        EXPECT_FALSE(grid.GetItemState(row, 4) & GVIS_MODIFIED) << row;
    EXPECT_EQ(grid.GetItemFgColour(1, 1), COLORREF(1));
}

TEST(GridCellRecords, TextsAreReplacedInPlaceOrAppendedAndLongOnesKeepTheirLength)
{
    using UI::grid::CGridCellRecords;
    CGridCellRecords store;
    const CGridCellRecords::RowPattern pattern = store.Pattern({{}, {}, {}});
    const std::uint32_t first = store.AddRow(pattern);
    const QString longText(0x12345, u'字');
    store.SetText(first, u"abcdef");
    store.SetText(first + 1, longText);
    store.SetText(first, u"xyz");
    EXPECT_EQ(store.Text(first), u"xyz");
    EXPECT_EQ(store.Text(first + 1), longText);
    store.SetText(first + 1, u"短");
    EXPECT_EQ(store.Text(first + 1), u"短");
    EXPECT_TRUE(store.Text(first + 2).isEmpty());
    store.Drop(first);
    EXPECT_TRUE(store.IsDropped(first));
    EXPECT_TRUE(store.Text(first).isEmpty());
    EXPECT_EQ(store.LiveCount(), 2u);
}
