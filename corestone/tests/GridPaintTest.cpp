/*
 * Paints grids into images and compares sampled pixels with expected colours for cells, grid
 * lines, focus frames, text, images and the sort arrow. paintGrid supplies a grid with known
 * colours and 40 x 20 cells, paint() renders it, and the sampled places follow from summed row and
 * column sizes. Other tests record the notifications a virtual grid sends while it paints or
 * measures, or check how font and palette changes reach sizes and colours. Colours that depend on
 * the system are looked up through sysColor at run time.
 */
#include "GridTestSupport.h"

#include "platform/gdi/GdiPaint.h"
#include "corestone/UI/gdi/ImageList.h"

#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>

using namespace gridtest;
using namespace UI::gdi;

namespace {

// paintGrid sets no line colour, so kLine has to equal the grid's default. The five colours differ
// from each other, which lets one pixel tell what was drawn there.
constexpr COLORREF kLine = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFixed = RGB(200, 100, 50);
constexpr COLORREF kText = RGB(0, 0, 128);
constexpr COLORREF kGridBk = RGB(10, 20, 30);

// 6 rows x 5 columns, one fixed row and column, cells 40 x 20, in a 300 x 200 window: the
// cells end at x = 200 and y = 120, the rest is grid background.
std::unique_ptr<CGridCtrl> paintGrid()
{
    auto grid = makeGrid(6, 5, 1, 1, 40, 20, QSize(300, 200));
    grid->SetTextBkColor(kWhite);
    grid->SetTextColor(kText);
    grid->SetFixedBkColor(kFixed);
    grid->SetGridBkColor(kGridBk);
    return grid;
}

// QRect::bottom() and right() name the last pixel inside, so both loops include them: QRect(40,
// 20, 119, 19) covers x 40..158 and y 20..38.
int countPixels(const QImage& image, const QRect& area, auto&& predicate)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += predicate(pixel(image, x, y)) ? 1 : 0;
    return n;
}

} // namespace

TEST(GridPaint, GridLinesFixedCellsAndBackground)
{
    auto grid = paintGrid();
    const QImage image = paint(*grid);
    ASSERT_EQ(image.width(), 300);

    // Scrollable cell (1, 1) covers x 40..79, y 20..39: its lines lie on its last pixels.
    EXPECT_EQ(pixel(image, 60, 30), kWhite);
    EXPECT_EQ(pixel(image, 79, 30), kLine);
    EXPECT_EQ(pixel(image, 60, 39), kLine);
    // (78, 38) is the last pixel inside the lines, and x = 80 in the next check already belongs to
    // cell (1, 2), whose left edge carries no line.
    EXPECT_EQ(pixel(image, 78, 38), kWhite);
    EXPECT_EQ(pixel(image, 80, 30), kWhite);

    // Fixed cell (0, 1): raised border, light on top and left, dark on right and bottom.
    EXPECT_EQ(pixel(image, 60, 10), kFixed);
    EXPECT_EQ(pixel(image, 60, 0), sysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(pixel(image, 40, 10), sysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(pixel(image, 79, 10), sysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixel(image, 60, 19), sysColor(COLOR_3DDKSHADOW));
    // The fixed column's cell (2, 0) likewise, and the corner cell.
    EXPECT_EQ(pixel(image, 20, 50), kFixed);
    EXPECT_EQ(pixel(image, 39, 50), sysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixel(image, 20, 10), kFixed);

    // Right of the last column and below the last row: the grid background.
    EXPECT_EQ(pixel(image, 250, 50), kGridBk);
    EXPECT_EQ(pixel(image, 100, 150), kGridBk);
    // The last column's line is at x = 199, the last row's at y = 119.
    EXPECT_EQ(pixel(image, 199, 50), kLine);
    EXPECT_EQ(pixel(image, 100, 119), kLine);
}

TEST(GridPaint, OnlyTheChosenLinesAndNoneForHiddenColumns)
{
    auto grid = paintGrid();
    grid->SetColumnWidth(2, 0); // column 3 now starts at x = 80
    grid->SetGridLines(GVL_HORZ);
    QImage image = paint(*grid);
    EXPECT_EQ(pixel(image, 79, 30), kWhite);
    EXPECT_EQ(pixel(image, 60, 39), kLine);
    // The fixed cells keep their own border.
    EXPECT_EQ(pixel(image, 79, 10), sysColor(COLOR_3DDKSHADOW));

    grid->SetGridLines(GVL_VERT);
    image = paint(*grid);
    EXPECT_EQ(pixel(image, 60, 39), kWhite);
    EXPECT_EQ(pixel(image, 79, 30), kLine);
    EXPECT_EQ(pixel(image, 119, 30), kLine);
    // The area spans x 80..118 and y 20..119, the inside of column 3 over all scrollable rows. A
    // line of hidden column 2 falling into it, or a left-over horizontal one, would be counted.
    EXPECT_EQ(countPixels(image, QRect(80, 20, 39, 100), [](COLORREF c) { return c == kLine; }), 0);
}

TEST(GridPaint, ColoursSelectionAndFocus)
{
    auto grid = paintGrid();
    grid->SetItemBkColour(2, 2, RGB(0, 255, 0));
    grid->SetItemState(3, 1, GVIS_SELECTED);
    grid->SetItemState(3, 2, GVIS_FOCUSED);
    grid->SetItemState(4, 1, GVIS_FOCUSED | GVIS_SELECTED);
    const QImage image = paint(*grid);

    // Own background (cell x 80..119, y 40..59); the grid line is drawn over it.
    EXPECT_EQ(pixel(image, 100, 50), RGB(0, 255, 0));
    EXPECT_EQ(pixel(image, 119, 50), kLine);
    // Selected: the highlight colour.
    EXPECT_EQ(pixel(image, 60, 70), sysColor(COLOR_HIGHLIGHT));
    // Focused (x 80..119, y 60..79): a frame inside the grid lines in the text colour.
    EXPECT_EQ(pixel(image, 80, 70), kText);
    EXPECT_EQ(pixel(image, 100, 60), kText);
    EXPECT_EQ(pixel(image, 118, 70), kText);
    EXPECT_EQ(pixel(image, 100, 70), kWhite);
    EXPECT_EQ(pixel(image, 119, 70), kLine);
    // Focused and selected: the highlight, framed in the highlight text colour; grey while
    // the grid lacks the keyboard focus.
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid->hasFocus());
    QImage focused = paint(*grid);
    EXPECT_EQ(pixel(focused, 60, 90), sysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(pixel(focused, 40, 90), sysColor(COLOR_HIGHLIGHTTEXT));
    grid->clearFocus();
    QApplication::processEvents();
    ASSERT_FALSE(grid->hasFocus());
    QImage unfocused = paint(*grid);
    EXPECT_EQ(pixel(unfocused, 60, 90), RGB(128, 128, 128));
    EXPECT_EQ(pixel(unfocused, 40, 90), sysColor(COLOR_HIGHLIGHTTEXT));
}

TEST(GridPaint, TextFontsAndImages)
{
    auto grid = paintGrid();
    // Column 1 now covers x 40..159 and row 2 covers y 40..79, which moves row 3 to y 80..99; the
    // areas and image positions below follow from this.
    grid->SetColumnWidth(1, 120);
    grid->SetRowHeight(2, 40);
    grid->SetItemText(1, 1, QStringLiteral("MMMM"));
    grid->SetItemFgColour(1, 1, RGB(255, 0, 0));
    grid->SetItemText(2, 1, QStringLiteral("MMMM"));
    UI::LOGFONTW big = *grid->GetItemFont(2, 1);
    // A negative lfHeight asks for a character height of 30 rather than a cell height. The struct
    // is a copy, so the cell keeps its font until SetItemFont is called.
    big.lfHeight = -30;
    big.lfWeight = 700;
    grid->SetItemFont(2, 1, &big);

    UI::CImageList images(QSize(8, 8));
    QPixmap red(8, 8);
    red.fill(Qt::red);
    images.Add(red);
    // The grid is given the address, so images has to stay alive through the paint() call below.
    grid->SetImageList(&images);
    grid->SetItemImage(3, 1, 0);

    const QImage image = paint(*grid);
    const QRect cell1(40, 20, 119, 19); // without the grid lines
    const QRect cell2(40, 40, 119, 39);
    // The thresholds also accept edge pixels that smoothing has mixed a little with the white
    // background.
    auto reddish = [](COLORREF c) { return UI::GetRValue(c) > 150 && UI::GetGValue(c) < 100 && UI::GetBValue(c) < 100; };
    auto inked = [](COLORREF c) { return c != kWhite; };
    EXPECT_GT(countPixels(image, cell1, reddish), 10);
    const int smallInk = countPixels(image, cell1, inked);
    const int bigInk = countPixels(image, cell2, inked);
    EXPECT_GT(bigInk, 2 * smallInk);
    EXPECT_EQ(countPixels(image, cell2, reddish), 0);

    // The image sits at the top-left corner inside the margin (cell x 40.., y 80..).
    const int margin = static_cast<int>(grid->GetCell(3, 1)->GetMargin());
    EXPECT_EQ(pixel(image, 40 + margin, 80 + margin), RGB(255, 0, 0));
    EXPECT_EQ(pixel(image, 40 + margin + 7, 80 + margin + 7), RGB(255, 0, 0));
    EXPECT_EQ(pixel(image, 40 + margin + 8, 80 + margin + 4), kWhite);
    EXPECT_EQ(pixel(image, 40 + margin - 1, 80 + margin), kWhite);
}

TEST(GridPaint, NothingWhileRedrawIsOff)
{
    auto grid = paintGrid();
    grid->SetRedraw(false);
    EXPECT_FALSE(grid->RedrawCell(1, 1));
    QImage canvas(300, 200, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The painter gets its own block so that it has finished with canvas before the pixels are
        // read or another painter opens on it.
        QPainter p(&canvas);
        grid->OnDraw(&p);
    }
    EXPECT_EQ(pixel(canvas, 60, 30), RGB(0, 0, 0));
    grid->SetRedraw(true);
    {
        QPainter p(&canvas);
        EXPECT_TRUE(grid->RedrawCell(1, 1, &p));
        EXPECT_TRUE(grid->RedrawCell(0, 1, &p));
    }
    // A scrollable cell brings its lines, a fixed one only its border.
    EXPECT_EQ(pixel(canvas, 60, 30), kWhite);
    EXPECT_EQ(pixel(canvas, 79, 30), kLine);
    EXPECT_EQ(pixel(canvas, 60, 19), sysColor(COLOR_3DDKSHADOW));
}

TEST(GridPaint, ScrolledGridShowsTheLaterRows)
{
    auto grid = makeGrid(40, 3, 1, 1, 40, 20, QSize(200, 150));
    grid->SetTextBkColor(kWhite);
    grid->SetItemBkColour(5, 1, RGB(0, 0, 255));
    grid->OnVScroll(SB_LINEDOWN);
    grid->OnVScroll(SB_LINEDOWN);
    // Row 5 now lies at y = 20 + 2 * 20 = 60.
    const QImage image = paint(*grid);
    EXPECT_EQ(pixel(image, 60, 70), RGB(0, 0, 255));
    EXPECT_EQ(pixel(image, 60, 50), kWhite);
}

TEST(GridVirtualMode, PaintingAsksForExactlyTheVisibleCells)
{
    struct Owner : IGridNotifySink {
        // A multiset keeps repeats, so asking twice for one cell makes the comparison fail.
        std::multiset<std::pair<int, int>> asked;
        std::vector<CCellRange> hints;
        long OnGridNotify(int, NMHDR* hdr) override
        {
            if (hdr->code == GVN_GETDISPINFO) {
                auto* info = reinterpret_cast<GV_DISPINFO*>(hdr);
                asked.insert({info->item.row, info->item.col});
            } else if (hdr->code == GVN_ODCACHEHINT) {
                hints.push_back(reinterpret_cast<GV_CACHEHINTINFO*>(hdr)->range);
            }
            return 0;
        }
    } owner;
    CGridCtrl grid;
    grid.setFrameStyle(QFrame::NoFrame);
    grid.SetOwner(&owner);
    grid.SetVirtualMode(true);
    grid.SetRowCount(100);
    grid.SetColumnCount(10);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int c = 0; c < 10; ++c)
        grid.SetColumnWidth(c, 40);
    for (int r = 0; r < 100; ++r)
        grid.SetRowHeight(r, 20);
    grid.resize(210, 130);
    grid.show();
    QApplication::processEvents();
    grid.OnVScroll(SB_LINEDOWN);
    grid.OnVScroll(SB_LINEDOWN);
    // Showing and scrolling can already have raised notifications; clearing here leaves those of
    // the paint below.
    owner.asked.clear();
    owner.hints.clear();

    paint(grid);

    // Rows: the fixed row and those starting inside the client area, from row 3 on.
    const int w = grid.viewport()->width(), h = grid.viewport()->height();
    std::multiset<std::pair<int, int>> expected;
    std::vector<int> rows{0}, cols{0};
    // Two line steps leave row 3 directly below the fixed row, at y = 20. With a client height of
    // 115, say, rows 3 to 7 start at y 20 to 100 and are expected, including the last one, which
    // is cut off.
    for (int r = 3, y = 20; r < 100 && y < h; ++r, y += 20)
        rows.push_back(r);
    for (int c = 1, x = 40; c < 10 && x < w; ++c, x += 40)
        cols.push_back(c);
    for (int r : rows)
        for (int c : cols)
            expected.insert({r, c});
    EXPECT_EQ(owner.asked, expected);
    ASSERT_EQ(owner.hints.size(), 2u);
    // One hint names the scrollable range to be painted, without the fixed cells, and a second one
    // with an empty range follows it.
    EXPECT_EQ(owner.hints[0], CCellRange(3, 1, rows.back(), cols.back()));
    EXPECT_EQ(owner.hints[1], CCellRange());
}

TEST(GridPaint, NewFontMeasuresTheDefaultCellsButKeepsExistingRows)
{
    auto grid = paintGrid();
    const int before = grid->GetDefCellHeight();
    QFont big = grid->font();
    big.setPixelSize(40);
    grid->setFont(big);
    EXPECT_GT(grid->GetDefCellHeight(), before);
    EXPECT_EQ(grid->GetRowHeight(1), 20);
    // Existing rows keep their stored height of 20, while a row added after the font change takes
    // the new default.
    grid->SetRowCount(7);
    EXPECT_EQ(grid->GetRowHeight(6), grid->GetDefCellHeight());
    EXPECT_EQ(grid->GetGridFont()->pixelSize(), 40);
}

TEST(GridPaint, SystemColourChangeSparesColoursTheProgramSet)
{
    const QPalette saved = QApplication::palette();
    CGridCtrl grid(3, 3, 1, 1);
    grid.SetFixedTextColor(RGB(1, 2, 3));
    QPalette changed = saved;
    changed.setColor(QPalette::Text, QColor(0, 128, 0));
    changed.setColor(QPalette::Base, QColor(250, 250, 200));
    // The palette belongs to the whole application, so the saved one is put back at the end;
    // otherwise later tests would run with these colours.
    QApplication::setPalette(changed);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetTextColor(), RGB(0, 128, 0));
    EXPECT_EQ(grid.GetTextBkColor(), RGB(250, 250, 200));
    EXPECT_EQ(grid.GetFixedTextColor(), RGB(1, 2, 3));
    QApplication::setPalette(saved);
}

TEST(GridNotices, OwnerOrParentReceivesThem)
{
    struct Parent : QWidget, IGridNotifySink {
        std::vector<int> codes;
        long OnGridNotify(int id, NMHDR* hdr) override
        {
            codes.push_back(hdr->code);
            EXPECT_EQ(id, 55);
            EXPECT_EQ(hdr->idFrom, 55);
            return 0;
        }
    } parent;
    auto* grid = new CGridCtrl(3, 3, 1, 1);
    // No SetOwner call is made, so notifications go to the parent widget. They carry the id 55
    // given to Create both as the argument and in the header.
    ASSERT_TRUE(grid->Create(QRect(0, 0, 200, 100), &parent, 55));
    EXPECT_EQ(grid->objectName(), QStringLiteral("VlGridCtrl"));
    grid->SetVirtualMode(true);
    grid->SetRowCount(3);
    grid->SetColumnCount(3);
    grid->GetCell(1, 1);
    grid->AutoSizeColumn(1, GVS_BOTH);
    // The first entry comes from GetCell. AutoSizeColumn gives the rest: a cache hint, one request
    // for each of the three rows, and a closing hint. Comparing whole vectors also shows that
    // setting the counts sends nothing.
    EXPECT_EQ(parent.codes, (std::vector<int>{GVN_GETDISPINFO, GVN_ODCACHEHINT, GVN_GETDISPINFO, GVN_GETDISPINFO,
                                GVN_GETDISPINFO, GVN_ODCACHEHINT}));
}

TEST(GridPaint, SortArrowPointsTheSortDirection)
{
    auto grid = paintGrid();
    grid->SetRowHeight(0, 30);
    // The heading cell covers x 40..79 and y 0..29; leaving off one pixel on each side gives x
    // 41..78 and y 1..28.
    const QRect inside(41, 1, 38, 28); // heading cell (0, 1) within its border
    auto shadowRows = [&](const QImage& image) {
        std::map<int, int> rows; // y -> shadow pixels
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (pixel(image, x, y) == sysColor(COLOR_3DSHADOW))
                    ++rows[y];
        return rows;
    };
    // Needs a non-empty map, which the size checks before each call ensure. The map is ordered by
    // y and max_element returns the first of equal rows, so for the upward arrow the bottom row
    // must be strictly the widest.
    auto widestRow = [](const std::map<int, int>& rows) {
        return std::max_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    };

    // Without a sort column the heading holds no shadow pixels, so those found later belong to the
    // arrow.
    EXPECT_TRUE(shadowRows(paint(*grid)).empty());

    grid->SetSortColumn(1);
    grid->SetSortAscending(true);
    const auto up = shadowRows(paint(*grid));
    ASSERT_GT(up.size(), 3u);
    EXPECT_EQ(widestRow(up), up.rbegin()->first); // the base lies at the bottom

    grid->SetSortAscending(false);
    const auto down = shadowRows(paint(*grid));
    ASSERT_GT(down.size(), 3u);
    EXPECT_EQ(widestRow(down), down.begin()->first);
}
