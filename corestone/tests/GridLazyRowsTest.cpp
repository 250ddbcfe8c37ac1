// AutoSizeRows measures a row when it is first needed. Whatever looks at the rows (painting,
// scrolling, copying, printing, sorting) must see the heights an immediate measurement gives.
#include "GridTestSupport.h"

#include "corestone/grid/GridLineSizes.h"

#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace gridtest;

namespace {

constexpr UINT kWrapped = 0x10; // DT_WORDBREAK, several lines

// A grid whose rows mostly hold one line, with some rows of several wrapped lines, sized row
// by row right away (the reference) or with AutoSizeRows.
std::unique_ptr<CGridCtrl> makeTextGrid(int rows, const std::vector<int>& tallRows, bool lazy)
{
    auto grid = makeGrid(rows, 4, 1, 1, 80, 20, QSize(400, 300));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            grid->SetItemText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    // The tall texts must be in place before sizing, because a change made afterwards does not
    // alter the height a row was sized with.
    for (int r : tallRows) {
        grid->SetItemFormat(r, 2, kWrapped);
        grid->SetItemText(r, 2, QStringLiteral("line one\nline two\nline three"));
    }
    // Both branches start from the same content and differ in when rows are measured: AutoSizeRows
    // leaves it until a row is needed, while the loop measures each one now and updates the scroll
    // bars once at its end.
    if (lazy) {
        grid->AutoSizeRows();
    } else {
        for (int r = 0; r < rows; ++r)
            grid->AutoSizeRow(r, false);
        grid->ResetScrollBars();
    }
    QApplication::processEvents();
    return grid;
}

// Asking a lazily sized grid for a row's height makes it measure that row, so this leaves every
// row measured. Checks that should rest on estimates have to come before it.
std::vector<int> heights(const CGridCtrl& grid)
{
    std::vector<int> result;
    for (int r = 0; r < grid.GetRowCount(); ++r)
        result.push_back(grid.GetRowHeight(r));
    return result;
}

TEST(GridLazyRows, EveryRowGetsTheHeightMeasuringAtOnceGives)
{
    auto eager = makeTextGrid(300, {2, 150, 299}, false);
    auto lazy = makeTextGrid(300, {2, 150, 299}, true);
    const std::vector<int> expected = heights(*eager);
    // Guards against an empty pass: if the wrapped text were no taller than a plain row, estimates
    // would match as well.
    ASSERT_GT(expected[150], expected[149]);
    EXPECT_EQ(heights(*lazy), expected);
    // Once every row is measured the total is the real one.
    EXPECT_EQ(lazy->GetVirtualHeight(), eager->GetVirtualHeight());
}

TEST(GridLazyRows, UniformRowsGiveTheRealScrollRangeWithoutMeasuring)
{
    auto eager = makeTextGrid(5000, {}, false);
    auto lazy = makeTextGrid(5000, {}, true);
    // No heights are read first, so the lazy total may still rest on an estimate; it is exact here
    // because every row holds one line.
    EXPECT_EQ(lazy->GetVirtualHeight(), eager->GetVirtualHeight());
    EXPECT_EQ(lazy->verticalScrollBar()->maximum(), eager->verticalScrollBar()->maximum());
    EXPECT_EQ(lazy->verticalScrollBar()->pageStep(), eager->verticalScrollBar()->pageStep());
    // The thumb dragged to the end shows the same last rows.
    for (CGridCtrl* grid : {eager.get(), lazy.get()}) {
        grid->SetScrollPos32(SB_VERT, grid->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    EXPECT_EQ(paint(*lazy), paint(*eager));
}

TEST(GridLazyRows, TallRowScrolledIntoViewIsPaintedAtItsRealHeight)
{
    auto eager = makeTextGrid(400, {250}, false);
    auto lazy = makeTextGrid(400, {250}, true);
    for (CGridCtrl* grid : {eager.get(), lazy.get()}) {
        grid->EnsureVisible(256, 1);
        QApplication::processEvents();
    }
    EXPECT_EQ(paint(*lazy), paint(*eager));
    int shown = 0;
    // The rows checked run from above the tall row to below the target row 256, so both visibility
    // and position must agree around the tall row.
    for (int r = 240; r <= 262; ++r) {
        QRect lazyRect, eagerRect;
        const bool onScreen = eager->GetCellRect(r, 2, &eagerRect);
        EXPECT_EQ(lazy->GetCellRect(r, 2, &lazyRect), onScreen) << r;
        EXPECT_EQ(lazyRect, eagerRect) << r;
        shown += onScreen && r == 250;
    }
    ASSERT_EQ(shown, 1) << "the tall row is on screen";
    // Measured, the tall row corrects the scroll range once the events have run.
    QApplication::processEvents();
    EXPECT_EQ(lazy->verticalScrollBar()->maximum() - lazy->verticalScrollBar()->value(),
        eager->verticalScrollBar()->maximum() - eager->verticalScrollBar()->value());
}

TEST(GridLazyRows, ChangesAfterSizingKeepTheHeightTheRowWasSizedWith)
{
    auto grid = makeTextGrid(50, {30}, true);
    auto reference = makeTextGrid(50, {30}, false);
    // A wrapped text shortened after sizing leaves the row as tall as it was sized.
    grid->SetItemText(30, 2, QStringLiteral("one line"));
    reference->SetItemText(30, 2, QStringLiteral("one line"));
    // The opposite case: row 31 was sized with one line and must not grow for the four lines given
    // to it now, even if it is measured only after the change.
    grid->SetItemFormat(31, 2, kWrapped);
    grid->SetItemText(31, 2, QStringLiteral("1\n2\n3\n4"));
    reference->SetItemFormat(31, 2, kWrapped);
    reference->SetItemText(31, 2, QStringLiteral("1\n2\n3\n4"));
    EXPECT_EQ(heights(*grid), heights(*reference));
}

TEST(GridLazyRows, CopyPrintAndSortSeeEveryRowsRealHeight)
{
    // The first scrolled row is short, so the estimate for the others is too short.
    std::vector<int> tall;
    for (int r = 2; r < 120; ++r)
        tall.push_back(r);
    auto eager = makeTextGrid(120, tall, false);
    auto lazy = makeTextGrid(120, tall, true);

    for (CGridCtrl* grid : {eager.get(), lazy.get()}) {
        grid->SetSelectedRange(1, 1, 119, 3);
    }
    std::unique_ptr<QMimeData> eagerText(eager->CopyTextFromGrid());
    std::unique_ptr<QMimeData> lazyText(lazy->CopyTextFromGrid());
    ASSERT_TRUE(eagerText && lazyText);
    EXPECT_EQ(lazyText->text(), eagerText->text());

    QTemporaryDir dir;
    // Returns the page count found in info after OnBeginPrinting; the helper itself prints no
    // cells. Each run uses the same file name in the temporary directory, which QTemporaryDir
    // removes at the end.
    auto pages = [&](CGridCtrl& grid) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("grid.pdf")));
        QPainter painter(&printer);
        CPrintInfo info;
        info.m_pPrinter = &printer;
        grid.OnBeginPrinting(&painter, &info);
        grid.OnEndPrinting(&painter, &info);
        painter.end();
        return info.GetMaxPage();
    };
    auto shortOnly = makeTextGrid(120, {}, false);
    // The tall rows must really add pages, otherwise a lazy grid paginating by its short estimate
    // would pass the next check too.
    ASSERT_GT(pages(*eager), pages(*shortOnly));
    EXPECT_EQ(pages(*lazy), pages(*eager));

    // Sorted, each row keeps its own height, measured or not.
    auto sortedEager = makeTextGrid(120, {5, 60}, false);
    // New grids are needed because the steps above have measured rows of the first pair; here the
    // sort may have to carry unmeasured rows along.
    auto sortedLazy = makeTextGrid(120, {5, 60}, true);
    sortedEager->SortItems(1, false);
    sortedLazy->SortItems(1, false);
    EXPECT_EQ(heights(*sortedLazy), heights(*sortedEager));
}

TEST(GridLazyRows, LineSizesPrefixSumsAndSearchMatchAWalk)
{
    // The fixed seed gives the same sequence in each run, so a failure can be repeated. plain
    // mirrors the changes made to sizes and serves as the simple model to compare with.
    std::mt19937 random(7);
    CGridLineSizes sizes;
    std::vector<unsigned> plain;
    // Compares each prefix sum, the total and a few searches with a walk over plain. A failed
    // ASSERT returns from the lambda only, so the test itself goes on.
    auto check = [&](const char* what) {
        std::int64_t sum = 0;
        for (size_t i = 0; i <= plain.size(); ++i) {
            ASSERT_EQ(sizes.prefix(i), sum) << what << " at " << i;
            if (i < plain.size())
                sum += plain[i];
        }
        ASSERT_EQ(sizes.total(), sum) << what;
        for (std::int64_t offset : {std::int64_t(0), std::int64_t(1), sum / 3, sum / 2, sum, sum + 1}) {
            // The expected result is the smallest number of lines whose sum reaches the offset:
            // for sizes 10, 0, 20, offset 0 gives 0, offset 10 gives 1 and offset 11 gives 3. An
            // offset beyond the total gives the number of lines.
            size_t expected = 0;
            std::int64_t below = 0;
            while (expected < plain.size() && below < offset)
                below += plain[expected++];
            if (below < offset)
                expected = plain.size();
            ASSERT_EQ(sizes.lineReaching(offset), expected) << what << " offset " << offset;
        }
    };
    for (int i = 0; i < 37; ++i) {
        // About a quarter of the lines get size 0, like hidden ones, so that equal neighbouring
        // prefix sums are searched too.
        const unsigned size = random() % 4 == 0 ? 0 : random() % 50;
        sizes.push_back(size);
        plain.push_back(size);
    }
    check("pushed");
    sizes.set(3, 99);
    plain[3] = 99;
    // An unmeasured line still counts in the sums, with the size given here.
    sizes.setUnmeasured(10, 21);
    plain[10] = 21;
    check("set");
    EXPECT_TRUE(sizes.isUnmeasured(10));
    EXPECT_EQ(sizes.unmeasuredCount(), 1u);
    // Inserting at 5 moves the unmeasured line from 10 to 11; the line erased at 20 lies behind it
    // and leaves it there.
    sizes.insert(5, 13);
    plain.insert(plain.begin() + 5, 13);
    sizes.erase(20);
    plain.erase(plain.begin() + 20);
    check("inserted and erased");
    EXPECT_TRUE(sizes.isUnmeasured(11));
    const unsigned moved = sizes.entry(11);
    sizes.setEntry(11, sizes.entry(0));
    sizes.setEntry(0, moved);
    std::swap(plain[0], plain[11]);
    EXPECT_TRUE(sizes.isUnmeasured(0));
    check("entries moved");
    // Setting a size clears the mark, which brings the count back to zero.
    sizes.set(0, 4);
    plain[0] = 4;
    EXPECT_EQ(sizes.unmeasuredCount(), 0u);
    sizes.append(1000, 9);
    plain.insert(plain.end(), 1000, 9);
    check("appended");
    sizes.resize(7);
    plain.resize(7);
    check("shrunk");
}

} // namespace
