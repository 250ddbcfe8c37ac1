/*
 * Checks grid cells from single attributes up to the memory they live in. A cell in a grid falls
 * back on the grid's default cell for format, margin and font until it gets its own, and measures
 * itself from that font and margin. Later tests cover copying and resetting, the darkened print
 * colour, and the shared slabs that cells are allocated from. The slab count belongs to the whole
 * process, so it is compared with a value taken beforehand.
 */
#include "platform/gdi/GdiPaint.h"
#include "corestone/grid/GridCell.h"
#include "corestone/grid/GridCellPool.h"
#include "corestone/grid/GridCtrl.h"

#include <QFontMetrics>
#include <algorithm>
#include <gtest/gtest.h>

using namespace UI::grid;
using UI::RGB;

// Qt tells a null string from an empty one; a new cell and one given a null string must both
// return the empty kind.
TEST(GridCell, EmptyTextIsNeverNull)
{
    CGridCell cell;
    EXPECT_FALSE(cell.GetText().isNull());
    EXPECT_TRUE(cell.GetText().isEmpty());
    cell.SetText(QString());
    EXPECT_FALSE(cell.GetText().isNull());
}

TEST(GridCell, FormatMarginAndFontComeFromTheDefaultCellUntilSet)
{
    CGridCtrl grid(3, 3, 1, 1);
    CGridCellBase* cell = grid.GetCell(1, 1);
    ASSERT_NE(cell, nullptr);
    auto* own = dynamic_cast<CGridCell*>(cell);
    ASSERT_NE(own, nullptr);

    // A format of all bits set asks the default cell.
    own->SetFormat(~DWORD(0));
    EXPECT_EQ(own->GetFormat(), grid.GetDefaultCell(false, false)->GetFormat());
    // Zero is a format in its own right and does not lead back to the default cell.
    own->SetFormat(0);
    EXPECT_EQ(own->GetFormat(), 0u);

    EXPECT_EQ(own->GetMargin(), grid.GetDefaultCell(false, false)->GetMargin());
    own->SetMargin(7);
    EXPECT_EQ(own->GetMargin(), 7u);

    EXPECT_TRUE(own->IsDefaultFont());
    // Works on a copy, because GetFont may point to the font description shared with the default
    // cell, as the last font check shows.
    UI::LOGFONTW lf = *own->GetFont();
    lf.lfWeight = 700;
    lf.lfHeight = -30;
    own->SetFont(&lf);
    EXPECT_FALSE(own->IsDefaultFont());
    EXPECT_EQ(own->GetFont()->lfHeight, -30);
    // A negative lfHeight gives the character height in pixels, so -30 becomes a pixel size of 30.
    EXPECT_EQ(own->GetFontObject()->pixelSize(), 30);
    own->SetFont(nullptr);
    EXPECT_TRUE(own->IsDefaultFont());
    EXPECT_EQ(own->GetFont(), grid.GetDefaultCell(false, false)->GetFont());

    // Colours are returned as stored, the default included.
    EXPECT_EQ(own->GetBackClr(), UI::CLR_DEFAULT);
}

TEST(GridCell, DefaultCellIsReadOnlyAndKeepsNoState)
{
    CGridDefaultCell def;
    EXPECT_TRUE(def.GetState() & GVIS_READONLY);
    def.SetState(GVIS_SELECTED);
    def.SetData(42);
    // An exact comparison: the selected bit was dropped and the read-only bit survived the call.
    EXPECT_EQ(def.GetState(), DWORD(GVIS_READONLY));
    EXPECT_EQ(def.GetData(), 0);
    EXPECT_EQ(def.GetFormat(), 0x8824u);
}

TEST(GridCell, DefaultCellMeasuresItsFont)
{
    CGridDefaultCell def;
    const QFontMetrics fm(*def.GetFontObject());
    EXPECT_EQ(def.GetWidth(), fm.horizontalAdvance(QStringLiteral(" XXXXXXXXXXXX ")));
    EXPECT_EQ(static_cast<int>(def.GetMargin()), fm.horizontalAdvance(u' '));
    // One and a half line heights in whole numbers: a font 15 pixels high gives 3 * 15 / 2 = 22.
    EXPECT_EQ(def.GetHeight(), 3 * fm.height() / 2);

    UI::LOGFONTW big = *def.GetFont();
    big.lfHeight = -40;
    def.SetFont(&big);
    // Metrics belong to the font they were made from, so the new font needs new ones.
    const QFontMetrics bigFm(*def.GetFontObject());
    EXPECT_EQ(def.GetHeight(), 3 * bigFm.height() / 2);
    def.SetFont(nullptr); // ignored
    EXPECT_EQ(def.GetFont()->lfHeight, -40);
}

TEST(GridCell, ExtentsAddMarginsAndTheFixedPixel)
{
    CGridCtrl grid(3, 3, 1, 1);
    CGridCellBase* cell = grid.GetCell(1, 1);
    CGridCellBase* fixed = grid.GetCell(0, 1);
    const int margin = static_cast<int>(cell->GetMargin());
    const QFontMetrics fm(*cell->GetFontObject());

    auto* def = static_cast<CGridDefaultCell*>(grid.GetDefaultCell(false, false));
    // Empty text takes the default cell's size instead of shrinking to the bare margins.
    EXPECT_EQ(cell->GetTextExtent(QString()), QSize(def->GetWidth(), def->GetHeight()));

    const QString text = QStringLiteral("Steel beam");
    EXPECT_EQ(cell->GetTextExtent(text), QSize(fm.horizontalAdvance(text) + 2 * margin, fm.height() + 2 * margin));
    cell->SetText(text);
    fixed->SetText(text);
    const QSize extent = cell->GetCellExtent(nullptr);
    // With text 60 wide, a line height of 15 and a margin of 4, the text extent is 68 by 23 and
    // the cell extent 69 by 24. A fixed cell adds one more pixel each way, 70 by 25, provided it
    // has the same font and margin.
    EXPECT_EQ(extent, QSize(fm.horizontalAdvance(text) + 2 * margin + 1, fm.height() + 2 * margin + 1));
    EXPECT_EQ(fixed->GetCellExtent(nullptr), extent + QSize(1, 1));
}

TEST(GridCell, AssignmentCopiesAttributesAndReset)
{
    CGridCtrl grid(2, 2, 0, 0);
    CGridCellBase* a = grid.GetCell(0, 0);
    a->SetText(QStringLiteral("x"));
    a->SetBackClr(RGB(1, 2, 3));
    a->SetState(GVIS_MODIFIED | GVIS_READONLY);
    a->SetData(9);
    CGridCell b;
    b = *a;
    EXPECT_EQ(b.GetText(), QStringLiteral("x"));
    EXPECT_EQ(b.GetBackClr(), RGB(1, 2, 3));
    EXPECT_EQ(b.GetState(), DWORD(GVIS_MODIFIED | GVIS_READONLY));
    EXPECT_EQ(b.GetData(), 9);
    // Assignment also copies the link to the grid, although b is not one of its cells; Reset
    // clears that link again.
    EXPECT_EQ(b.GetGrid(), &grid);
    b.Reset();
    EXPECT_EQ(b.GetState(), 0u);
    EXPECT_TRUE(b.GetText().isEmpty());
    EXPECT_EQ(b.GetGrid(), nullptr);
    EXPECT_EQ(b.GetBackClr(), UI::CLR_DEFAULT);
    EXPECT_EQ(b.GetImage(), -1);
}

TEST(GridCell, TwoColourPrintingDarkensTheTextColour)
{
    // Each channel is scaled on its own and not mixed into one grey. The results fit weights of
    // 0.30, 0.59 and 0.11 with the fraction cut off: 255 gives 76, 150 and 28.
    EXPECT_EQ(CGridCtrl::TwoColourPrintText(RGB(255, 0, 0)), RGB(76, 0, 0));
    EXPECT_EQ(CGridCtrl::TwoColourPrintText(RGB(255, 255, 255)), RGB(76, 150, 28));
}

// Cells come from shared slabs: each keeps its own contents, slabs go back once their cells are
// gone, and cells of a larger derived class live on the heap beside them.
TEST(GridCell, PooledCellsKeepTheirContentsAndTheirSlabsGoBack)
{
    struct WideCell : CGridCell {
        QString note = QStringLiteral("wide");
    };
    const std::size_t slabsBefore = cellPool::slabCount();
    {
        // Lives in an inner block so that the grid and its 300,000 cells are gone before the slabs
        // are counted again.
        CGridCtrl grid(30000, 10, 1, 1);
        EXPECT_GT(cellPool::slabCount(), slabsBefore + 5);
        // Only rows divisible by 7 get text. With ten columns, row * 10 + col is different for
        // each cell, so a mixed-up cell shows.
        for (int row = 0; row < grid.GetRowCount(); row += 7)
            for (int col = 0; col < grid.GetColumnCount(); ++col)
                grid.SetItemText(row, col, QString::number(row * 10 + col));
        ASSERT_TRUE(grid.SetCellType(15, 3, cellClassOf<WideCell>()));
        EXPECT_EQ(static_cast<WideCell*>(grid.GetCell(15, 3))->note, QStringLiteral("wide"));

        // Freeing every other row leaves holes that new rows fill.
        for (int row = grid.GetRowCount() - 2; row > 0; row -= 2)
            grid.DeleteRow(row);
        // Row 0 and the odd rows are left, 15,001 in all, so this adds 14,999 empty rows.
        grid.SetRowCount(30000);
        for (int row = 0; row < 15000; ++row) {
            // Row 4, for example, was row 7 before the deletions, so its column 2 must hold "72".
            const int oldRow = row == 0 ? 0 : 2 * row - 1;
            for (int col = 0; col < grid.GetColumnCount(); ++col) {
                const QString want = oldRow % 7 == 0 ? QString::number(oldRow * 10 + col) : QString();
                if (grid.GetItemText(row, col) != want)
                    FAIL() << "row " << row << " col " << col << " holds " << grid.GetItemText(row, col).toStdString();
            }
        }
        // Row 15000 is the old row 29999, which is not divisible by 7 and so is as empty as the
        // new rows after it.
        for (int row = 15000; row < grid.GetRowCount(); ++row)
            EXPECT_TRUE(grid.GetItemText(row, 5).isEmpty());
        // Old row 15 has moved to (15 + 1) / 2 = 8 and must have kept its derived type and
        // contents.
        EXPECT_EQ(static_cast<WideCell*>(grid.GetCell(8, 3))->note, QStringLiteral("wide"));
    }
    // One slab may remain even if none existed before the test.
    EXPECT_LE(cellPool::slabCount(), std::max<std::size_t>(slabsBefore, 1));
}

// A cell given back twice would later be handed to two owners, and its slab returned to the
// system while in use.
TEST(GridCellDeathTest, ACellReleasedTwiceStopsTheProgram)
{
    // The threadsafe style starts the test program afresh for the child process instead of running
    // on in a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second release calls operator delete directly, so only the memory is given back twice
    // and the destructor runs once. The message may also come from AddressSanitizer, which reports
    // use-after-poison if it stops the program first.
    EXPECT_DEATH(
        {
            auto* cell = new CGridCell;
            delete cell;
            CGridCell::operator delete(cell, sizeof(CGridCell));
        },
        "released twice|use-after-poison");
}
