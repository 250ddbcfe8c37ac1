/*
 * Compares stored totals of row heights and column widths with sums added up afresh from the
 * single lines. One test runs a series of changes on one grid and compares after each, so a total
 * that drifts is caught at the change that caused it. The other works on the size container
 * directly, with values small enough to add up by hand and then with a sum too big for 32 bits.
 */
#include "GridTestSupport.h"

#include "corestone/grid/GridLineSizes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gridtest;

namespace {

// Starts at row 0, because the total includes the fixed rows.
long sumOfRowHeights(const CGridCtrl& grid)
{
    long sum = 0;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        sum += grid.GetRowHeight(row);
    return sum;
}

long sumOfColumnWidths(const CGridCtrl& grid)
{
    long sum = 0;
    for (int col = 0; col < grid.GetColumnCount(); ++col)
        sum += grid.GetColumnWidth(col);
    return sum;
}

// The grid keeps the totals as sizes change instead of adding them up on every scroll
// range: after every kind of change they must still be the sums.
TEST(GridSizeTotals, StayTheSumsThroughEveryChange)
{
    auto grid = makeGrid(6, 4, 1, 1, 50, 20, QSize(300, 200));
    grid->SetItemText(2, 1, QStringLiteral("a longer text\nover two lines"));
    grid->SetItemText(3, 2, QStringLiteral("b"));
    // The changes run in this order on the same grid, and the indexes depend on it. Seven rows are
    // left when InsertRows runs; three more make ten, so 9 is the last index of the finished grid.
    // Moving an entry may put later indexes out of range.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"SetRowHeight", [&] { grid->SetRowHeight(2, 33); }},
        {"SetColumnWidth", [&] { grid->SetColumnWidth(1, 71); }},
        {"InsertRow at the end", [&] { grid->InsertRow(QStringLiteral("new")); }},
        {"InsertRow inside", [&] { grid->InsertRow(QString(), 2); }},
        {"InsertColumn", [&] { grid->InsertColumn(QStringLiteral("heading"), 0, 2); }},
        {"DeleteRow", [&] { grid->DeleteRow(3); }},
        {"InsertRows", [&] { grid->InsertRows({2, 3, 9}); }},
        {"DeleteRows", [&] { grid->DeleteRows({1, 4, 5}); }},
        {"DeleteColumn", [&] { grid->DeleteColumn(1); }},
        {"SetRowCount up", [&] { grid->SetRowCount(40); }},
        {"SetColumnCount up", [&] { grid->SetColumnCount(9); }},
        {"AutoSizeRow", [&] { grid->AutoSizeRow(2); }},
        {"AutoSizeColumn", [&] { grid->AutoSizeColumn(1); }},
        {"AutoSize", [&] { grid->AutoSize(); }},
        {"ExpandToFit", [&] { grid->ExpandToFit(); }},
        {"ExpandLastColumn", [&] { grid->ExpandLastColumn(); }},
        {"SortItems", [&] { grid->SortItems(1, false); }},
        {"SetRowCount down", [&] { grid->SetRowCount(5); }},
        {"SetColumnCount down", [&] { grid->SetColumnCount(3); }},
        {"DeleteNonFixedRows", [&] { grid->DeleteNonFixedRows(); }},
        {"DeleteAllItems", [&] { grid->DeleteAllItems(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_EQ(grid->GetVirtualHeight(), sumOfRowHeights(*grid)) << what;
        EXPECT_EQ(grid->GetVirtualWidth(), sumOfColumnWidths(*grid)) << what;
    }
    // After the last change both sides could agree on a wrong nonzero value, so the empty grid is
    // checked against zero itself.
    EXPECT_EQ(grid->GetVirtualHeight(), 0);
}

TEST(GridSizeTotals, LineSizesKeepTheirSum)
{
    CGridLineSizes sizes;
    // Step by step: 10 10 10, then 10 10 10 7, then 10 5 10 10 7, then 1 5 10 10 7, and after
    // erasing index 2, 1 5 10 7 with the sum 23.
    sizes.resize(3, 10);
    sizes.push_back(7);
    sizes.insert(1, 5);
    sizes.set(0, 1);
    sizes.erase(2);
    EXPECT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes.total(), 1 + 5 + 10 + 7);
    // Several at once, at the places they take and from the places they have.
    auto all = [&sizes] {
        std::vector<unsigned> out;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            out.push_back(sizes[i]);
        return out;
    };
    // The indexes count in the finished sequence: four entries plus three make seven, so 6 is the
    // last one. Erasing takes the same indexes in the sequence as it stands, which makes it the
    // exact reverse.
    sizes.insert(std::vector<int>{0, 2, 6}, 3);
    EXPECT_EQ(all(), (std::vector<unsigned>{3, 1, 3, 5, 10, 7, 3}));
    EXPECT_EQ(sizes.total(), 3 + 1 + 3 + 5 + 10 + 7 + 3);
    // The prefix adds the entries before index 4 and leaves that entry out: 3 + 1 + 3 + 5 = 12.
    EXPECT_EQ(sizes.prefix(4), 3 + 1 + 3 + 5);
    sizes.erase(std::vector<int>{0, 2, 6});
    EXPECT_EQ(all(), (std::vector<unsigned>{1, 5, 10, 7}));
    EXPECT_EQ(sizes.total(), 1 + 5 + 10 + 7);
    sizes.resize(2);
    EXPECT_EQ(sizes.total(), 6);
    // Sizes large enough that their sum passes the range of an int.
    sizes.resize(5, 0x7FFFFFFFu);
    // The LL suffix makes the expected value a 64-bit product; in int the multiplication itself
    // would overflow. The result, 6442450947, is beyond unsigned 32 bits too.
    EXPECT_EQ(sizes.total(), 6 + 3LL * 0x7FFFFFFF);
    sizes.clear();
    EXPECT_EQ(sizes.total(), 0);
}

} // namespace
