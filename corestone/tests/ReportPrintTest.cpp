/*
 * Drives the report printer without a real one: a recording canvas keeps the lines and texts
 * drawn, and the tests compare their positions with numbers worked out by hand. A job runs in a
 * fixed order: begin with table, file name, print info and canvas, count the pages, then prepare
 * the canvas and print for a page number, and finally end the job. Single cells are tested on the
 * same canvas without a table. Lengths are in hundredths of a millimetre and y falls going down
 * the page, so lower positions are more negative.
 */
#include "ReportTestSupport.h"

#include "platform/gdi/GdiPaint.h"
#include "corestone/grid/GridCtrl.h"
#include "corestone/report/PrintJobState.h"
#include "corestone/report/ReportPrint.h"

#include <gtest/gtest.h>

using namespace reporttest;
using report::TblCol;

namespace {

// 200 by 287 mm. The table keeps 10 mm from either side, which leaves 18000 for the columns, the
// width their shares are taken of.
constexpr int PageWidth = 20000;
constexpr int PageHeight = 28700;
constexpr int TableLeft = 1000;
constexpr int TableRight = PageWidth - 1000;

// One print job of its own printer on a recording canvas.
struct Job {
    // Begins the job and counts the pages at once, so pages() is valid from the start. vertSize is
    // the canvas height in millimetres and decides how many rows fit; the drawing rectangle stays
    // the same. The table must outlive the job.
    explicit Job(FakeTable& table, int vertSize = 287)
    {
        dc.vertSize = vertSize;
        info.m_rectDraw = UI::gdi::makeRect(0, 0, PageWidth, -PageHeight);
        printer.BeforePrint(&table, QStringLiteral("/data/工程1.kqd"), &info, &dc);
        printer.CalPageCount();
    }
    // Ends the job while the canvas and the print info still exist, as members are destroyed after
    // this body has run.
    ~Job() { printer.AfterPrint(); }
    int pages() const { return info.GetMaxPage(); }
    // Clears the recording first, so a search afterwards finds just this page. Pages count from 1,
    // and OnPrepareDC must come before OnPrint because it sets the unit the positions are in.
    void print(int page)
    {
        dc.clear();
        info.m_nCurPage = page;
        printer.OnPrepareDC();
        printer.OnPrint();
    }
    // Finds vertical lines that run exactly from top to bottom. The table's outer edges run over
    // the full table height and therefore do not appear among the lines of a single row.
    std::vector<Line> verticalsBetween(int top, int bottom) const
    {
        std::vector<Line> found;
        for (const Line& l : dc.lines) {
            if (l.x1 == l.x2 && l.y1 == top && l.y2 == bottom)
                found.push_back(l);
        }
        return found;
    }
    std::vector<const Text*> textsInRow(int top) const
    {
        std::vector<const Text*> found;
        for (const Text& t : dc.texts) {
            // A row is 800 high and y falls downwards: for the top -4400 this takes texts from
            // -4400 down to, but not including, -5200.
            if (t.y <= top && t.y > top - 800)
                found.push_back(&t);
        }
        return found;
    }

    report::CReportPrint printer;
    RecordingCanvas dc;
    UI::grid::CPrintInfo info;
};

// A printer drawing single cells on a recording canvas with a 3.5 mm font.
struct CellPrinter {
    CellPrinter()
    {
        // Set before the job begins, as no table or page sets a font here. A height of 350 in a
        // row of 800 leaves (800 - 350) / 2 = 225 above the text, which gives the -3825 expected
        // for rows starting at -3600.
        dc.font.lfHeight = 350;
        printer.BeforePrint(nullptr, QString(), nullptr, &dc);
    }
    ~CellPrinter() { printer.AfterPrint(); }
    report::CReportPrint printer;
    RecordingCanvas dc;
};

std::vector<TblCol> equalColumns(int n, int alignment = TblCol::AlignLeft)
{
    std::vector<TblCol> cols;
    for (int i = 0; i < n; ++i)
        cols.push_back({QStringLiteral("列%1").arg(i + 1), 1.0 / n, alignment});
    return cols;
}

FakeTable numberedTable(int rows)
{
    FakeTable table;
    // Shares of the 18000 wide table: 3600, 9000 and 5400, so the inner column edges lie at 1000 +
    // 3600 = 4600 and 4600 + 9000 = 13600.
    table.cols = {{QStringLiteral("序号"), 0.2, TblCol::AlignCenter}, {QStringLiteral("名称"), 0.5, TblCol::AlignLeft},
        {QStringLiteral("质量"), 0.3, TblCol::AlignRight}};
    for (int r = 0; r < rows; ++r)
        table.rows.push_back({QString::number(r + 1), QStringLiteral("R%1").arg(r + 1), QStringLiteral("%1.5").arg(r)});
    // Different labels for the two kinds of total row, so a test can tell which one a page got.
    // The empty second cell lets the label run over it.
    table.pageTotals = {QStringLiteral("小计"), QString(), QStringLiteral("9")};
    table.finalTotals = {QStringLiteral("合计"), QString(), QStringLiteral("99")};
    return table;
}

} // namespace

TEST(ReportPrint, A4PageHasThirtyRuledRowsAndTwentyEightContentRows)
{
    FakeTable table = numberedTable(57);
    Job job(table);
    // Of the 30 ruled rows one holds the heads and one the total, leaving 28. The 57 rows fill two
    // pages and put one row on a third.
    EXPECT_EQ(job.printer.RowsPerPage(), 28);
    EXPECT_EQ(job.pages(), 3);
    job.print(1);
    EXPECT_EQ(job.dc.mapMode, report::MM_HIMETRIC);

    // 31 horizontal lines from -2800 down to -26800, then the two table edges.
    std::vector<Line> horizontal;
    for (const Line& l : job.dc.lines) {
        if (l.y1 == l.y2 && l.x1 == TableLeft)
            horizontal.push_back(l);
    }
    ASSERT_EQ(horizontal.size(), 31u);
    for (int k = 0; k < 31; ++k)
        EXPECT_EQ(horizontal[static_cast<size_t>(k)], (Line {TableLeft, -2800 - 800 * k, TableRight, -2800 - 800 * k})) << k;
    EXPECT_EQ(job.dc.count({TableLeft, -2800, TableLeft, -26800}), 1);
    EXPECT_EQ(job.dc.count({TableRight, -2800, TableRight, -26800}), 1);
    // Header and footer lines.
    EXPECT_EQ(job.dc.count({500, -1300, PageWidth - 500, -1300}), 1);
    EXPECT_EQ(job.dc.count({500, -27400, PageWidth - 500, -27400}), 1);

    // Column heads: centred in the head row, with lines between them but not at the edge.
    EXPECT_EQ(job.verticalsBetween(-2800, -3600), (std::vector<Line> {{4600, -2800, 4600, -3600}, {13600, -2800, 13600, -3600}}));
    const Text* head = job.dc.find(QStringLiteral("名称"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->face, QStringLiteral("黑体"));
    EXPECT_EQ(head->height, 350);
    // The two characters are 200 wide on this canvas, and the 1 rounds the half: (13600 + 4600 -
    // 200 + 1) / 2 = 9000. The y is the row's top, -2800, less 225.
    EXPECT_EQ(head->x, (13600 + 4600 - 200 + 1) / 2);
    EXPECT_EQ(head->y, -3025);

    // Rows 1 to 28, the first from -3600 to -4400; the total row from -26000 to -26800.
    const Text* first = job.dc.find(QStringLiteral("R1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->y, -3825);
    EXPECT_EQ(first->face, QStringLiteral("新宋体"));
    EXPECT_NE(job.dc.find(QStringLiteral("R28")), nullptr);
    EXPECT_EQ(job.dc.find(QStringLiteral("R29")), nullptr);
    const Text* total = job.dc.find(QStringLiteral("小计"));
    ASSERT_NE(total, nullptr);
    // The total row is the last of the 30: it starts at -2800 - 29 × 800 = -26000, and 225 below
    // that is the text.
    EXPECT_EQ(total->y, -26225);
    EXPECT_EQ(job.dc.find(QStringLiteral("合计")), nullptr);
    // "小计" spans the empty cell after it.
    EXPECT_EQ(job.verticalsBetween(-26000, -26800), (std::vector<Line> {{13600, -26000, 13600, -26800}}));

    // The last page has one content row but keeps the total row at the foot of the table, and
    // shows the final totals in place of the page's.
    job.print(3);
    EXPECT_NE(job.dc.find(QStringLiteral("R57")), nullptr);
    EXPECT_EQ(job.dc.find(QStringLiteral("R56")), nullptr);
    ASSERT_NE(job.dc.find(QStringLiteral("合计")), nullptr);
    EXPECT_EQ(job.dc.find(QStringLiteral("合计"))->y, -26225);
    // Page 2 was not printed and so not read. The last page asks for its full range up to 84
    // although the table has 57 rows, so a table has to cope with an end beyond its last row.
    EXPECT_EQ(table.calls, (std::vector<std::pair<int, int>> {{0, 28}, {56, 84}}));
}

TEST(ReportPrint, TitleIsCentredHalfwayBetweenHeaderLineAndTable)
{
    FakeTable table = numberedTable(3);
    Job job(table);
    job.print(1);
    const Text* title = job.dc.find(QStringLiteral("钢材汇总表"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->face, QStringLiteral("黑体"));
    EXPECT_EQ(title->height, 800);
    // Five characters of 100 are centred on 10000, half the page width. The header line at -1300
    // and the table's top at -2800 have their middle at -2050, and half the title's height of 800
    // is added to get its top.
    EXPECT_EQ(title->x, 10000 - 250);
    EXPECT_EQ(title->y, -2050 + 400);
}

TEST(ReportPrint, PageCountsAndRowsPerPage)
{
    struct Case {
        int vertSize, rows, totalRows, rowsPerPage, pages;
    } cases[] = {
        {287, 57, 1, 28, 3},
        {287, 56, 1, 28, 2},
        {287, 0, 1, 28, 1},
        {287, 57, 0, 29, 2},
        {287, 1000000, 0, 29, 34483},
        // No row fits: one page, no division by zero.
        {60, 10, 1, 0, 1},
        {50, 10, 1, -1, 1},
        {10, 10, 0, -5, 1},
    };
    for (const Case& c : cases) {
        FakeTable table = numberedTable(0);
        // Rows without cells will do, since the count depends on their number. It is rounded up
        // and is at least 1: 57 / 28 gives 3 pages, 56 / 28 gives 2, no rows give 1. Without a
        // total row a page holds 29.
        table.rows.resize(static_cast<size_t>(c.rows));
        table.totalRows = c.totalRows;
        Job job(table, c.vertSize);
        EXPECT_EQ(job.printer.RowsPerPage(), c.rowsPerPage) << c.vertSize << " " << c.rows;
        EXPECT_EQ(job.pages(), c.pages) << c.vertSize << " " << c.rows;
    }
}

TEST(ReportPrint, PageWithoutRoomForRowsStillPrintsItsFrame)
{
    FakeTable table = numberedTable(10);
    Job job(table, 60); // two ruled rows: the heads and the total
    ASSERT_EQ(job.pages(), 1);
    job.print(1);
    EXPECT_EQ(job.dc.find(QStringLiteral("R1")), nullptr);
    EXPECT_NE(job.dc.find(QStringLiteral("钢材汇总表")), nullptr);
    EXPECT_NE(job.dc.find(QStringLiteral("质量")), nullptr);
    EXPECT_NE(job.dc.find(QStringLiteral("小计")), nullptr);
    // Two ruled rows need lines at -2800, -3600 and -4400, and a line at -5200 would belong to a
    // third. With a canvas of 10 mm there is no ruled row at all, and the title still prints.
    EXPECT_EQ(job.dc.count({TableLeft, -4400, TableRight, -4400}), 1);
    EXPECT_EQ(job.dc.count({TableLeft, -5200, TableRight, -5200}), 0);

    Job tiny(table, 10);
    tiny.print(1);
    EXPECT_EQ(tiny.dc.count({TableLeft, -2800, TableRight, -2800}), 0);
    EXPECT_NE(tiny.dc.find(QStringLiteral("钢材汇总表")), nullptr);
}

TEST(ReportPrint, TextSpansTheEmptyCellsThatFollowIt)
{
    FakeTable table;
    table.cols = equalColumns(5, TblCol::AlignCenter);
    table.cols[1].alignment = TblCol::AlignLeft;
    table.rows = {{QStringLiteral("a"), QStringLiteral("merged"), QString(), QString(), QStringLiteral("d")},
        {QString(), QStringLiteral("b"), QString(), QStringLiteral("c"), QString()}};
    table.totalRows = 0;
    Job job(table);
    job.print(1);
    // Columns are 3600 wide: edges at 4600, 8200, 11800, 15400.
    EXPECT_EQ(job.verticalsBetween(-3600, -4400), (std::vector<Line> {{4600, -3600, 4600, -4400}, {15400, -3600, 15400, -4400}}));
    const Text* merged = job.dc.find(QStringLiteral("merged"));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->x, 4600 + 50); // column 2's left alignment over columns 2 to 4
    const Text* d = job.dc.find(QStringLiteral("d"));
    ASSERT_NE(d, nullptr);
    // The last column runs from 15400 to the table's edge at 19000, and one character is 100 wide.
    EXPECT_EQ(d->x, (15400 + 19000 - 100 + 1) / 2);

    // An empty first cell keeps its edge; a text in the last column spans nothing and
    // draws no line on the table edge.
    EXPECT_EQ(job.verticalsBetween(-4400, -5200),
        (std::vector<Line> {{4600, -4400, 4600, -5200}, {11800, -4400, 11800, -5200}}));
    const Text* c = job.dc.find(QStringLiteral("c"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, (11800 + 19000 - 100 + 1) / 2); // centred over columns 4 and 5
}

TEST(ReportPrint, CellTextAlignment)
{
    struct Case {
        int alignment;
        int x;
        unsigned align;
    } cases[] = {
        {TblCol::AlignLeft, 1000 + 50, report::TA_LEFT},
        {TblCol::AlignCenter, (1000 + 5000 - 300 + 1) / 2, report::TA_LEFT},
        {TblCol::AlignRight, 5000 - 50, report::TA_RIGHT},
        {1, 5000 - 50, report::TA_RIGHT},
        {7, 5000 - 50, report::TA_RIGHT},
    };
    for (const Case& c : cases) {
        CellPrinter cell;
        RecordingCanvas& dc = cell.dc;
        cell.printer.PrintOneContent(UI::gdi::makeRect(1000, -3600, 5000, -4400), QStringLiteral("abc"), c.alignment);
        // Left and right keep 50 from the cell's edge. For right alignment x is where the text
        // ends, which is why TA_RIGHT goes with 5000 - 50. The values 1 and 7 print like
        // AlignRight.
        ASSERT_EQ(dc.texts.size(), 1u) << c.alignment;
        EXPECT_EQ(dc.texts[0].x, c.x) << c.alignment;
        EXPECT_EQ(dc.texts[0].y, -3825) << c.alignment;
        EXPECT_EQ(dc.texts[0].align, c.align) << c.alignment;
        EXPECT_EQ(dc.align, report::TA_LEFT) << "the alignment is set back";
    }

    // Through the columns: the column's own alignment; nothing for a column not there.
    CellPrinter cellPrinter;
    report::CReportPrint& printer = cellPrinter.printer;
    RecordingCanvas& dc = cellPrinter.dc;
    // Column 2 does not exist here: printing to it draws nothing, so three calls leave two texts,
    // and its width is 0.
    report::CReportTblCols cols;
    cols.m_cols = {{QStringLiteral("a"), 0.5, TblCol::AlignRight}, {QStringLiteral("b"), 0.5, TblCol::AlignCenter}};
    const QRect cell = UI::gdi::makeRect(1000, -3600, 5000, -4400);
    cols.PrintOneContent(cell, QStringLiteral("abc"), &printer, 0);
    cols.PrintOneContent(cell, QStringLiteral("abc"), &printer, 1);
    cols.PrintOneContent(cell, QStringLiteral("abc"), &printer, 2);
    ASSERT_EQ(dc.texts.size(), 2u);
    EXPECT_EQ(dc.texts[0].x, 4950);
    EXPECT_EQ(dc.texts[0].align, report::TA_RIGHT);
    EXPECT_EQ(dc.texts[1].x, 2850);
    EXPECT_EQ(cols.GetWidth(18000, 0), 9000);
    EXPECT_EQ(cols.GetWidth(18000, 2), 0);
}

TEST(ReportPrint, WideTextWrapsToTwoLines)
{
    // A cell 1000 wide holds nine characters of 100 (less than 1000 - 50).
    struct Case {
        QString text;
        QString first, second;
    } cases[] = {
        {QStringLiteral("ABCDEFGHIJKLMNO"), QStringLiteral("ABCDEFGHI"), QStringLiteral("JKLMNO")},
        {QStringLiteral("ABCDEFGHIJKLMNOPQR"), QStringLiteral("ABCDEFGHI"), QStringLiteral("JKLMNOPQR")},
        // A third line: the second loses two characters and gets "...".
        {QStringLiteral("ABCDEFGHIJKLMNOPQRS"), QStringLiteral("ABCDEFGHI"), QStringLiteral("JKLMNOP...")},
        {QStringLiteral("钢材规格型号与材质等级说明文字很长很长很长很长很长"), QStringLiteral("钢材规格型号与材质"),
            QStringLiteral("等级说明文字很...")},
    };
    // Ten characters would be 1000 wide, so nine go on the first line. In the third case
    // "JKLMNOPQRS" is one too many: the nine that fit lose their last two and get the dots, giving
    // "JKLMNOP...".
    for (const Case& c : cases) {
        CellPrinter cell;
        RecordingCanvas& dc = cell.dc;
        // Right alignment is asked for, yet both lines start at 2000 + 50: wrapped text is set to
        // the left. The lines start at the row's top and at its middle, 400 lower.
        cell.printer.PrintOneContent(UI::gdi::makeRect(2000, -3600, 3000, -4400), c.text, TblCol::AlignRight);
        ASSERT_EQ(dc.texts.size(), 2u) << c.text.toStdString();
        EXPECT_EQ(dc.texts[0].text, c.first);
        EXPECT_EQ(dc.texts[0].x, 2050);
        EXPECT_EQ(dc.texts[0].y, -3600);
        EXPECT_EQ(dc.texts[0].align, report::TA_LEFT);
        EXPECT_EQ(dc.texts[1].text, c.second);
        EXPECT_EQ(dc.texts[1].x, 2050);
        EXPECT_EQ(dc.texts[1].y, -4000);
    }

    // Nine characters fit on one line; a first character wider than the cell is printed
    // whole, unwrapped.
    CellPrinter cell;
    report::CReportPrint& printer = cell.printer;
    RecordingCanvas& dc = cell.dc;
    printer.PrintOneContent(UI::gdi::makeRect(2000, -3600, 3000, -4400), QStringLiteral("ABCDEFGHI"), TblCol::AlignLeft);
    // A cell 100 wide leaves 50 for the text, less than one character. No split would help, so the
    // text stays on one line at the usual height. The empty text after it draws nothing, hence two
    // texts from three calls.
    printer.PrintOneContent(UI::gdi::makeRect(2000, -3600, 2100, -4400), QStringLiteral("WIDE"), TblCol::AlignLeft);
    printer.PrintOneContent(UI::gdi::makeRect(2000, -3600, 3000, -4400), QString(), TblCol::AlignLeft);
    ASSERT_EQ(dc.texts.size(), 2u);
    EXPECT_EQ(dc.texts[0].text, QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(dc.texts[0].y, -3825);
    EXPECT_EQ(dc.texts[1].text, QStringLiteral("WIDE"));
    EXPECT_EQ(dc.texts[1].x, 2050);
    EXPECT_EQ(dc.texts[1].y, -3825);
}

TEST(ReportPrint, PageWithoutTextsPrintsOneRowOfSpaces)
{
    FakeTable table = numberedTable(0);
    table.finalTotals = {QStringLiteral("合计")}; // shorter than a row: the other cells stay empty
    Job job(table);
    job.print(1);
    int spaces = 0;
    for (const Text& t : job.dc.texts) {
        if (t.text == QStringLiteral(" ")) {
            ++spaces;
            EXPECT_EQ(t.y, -3825);
        }
    }
    // One space for each of the three columns, all in the first content row.
    EXPECT_EQ(spaces, 3);
    ASSERT_NE(job.dc.find(QStringLiteral("合计")), nullptr);
    // Below the first row only the cell edges are drawn.
    EXPECT_EQ(job.verticalsBetween(-4400, -5200).size(), 2u);
    EXPECT_TRUE(job.textsInRow(-4400).empty());
}

TEST(ReportPrint, CellsBeyondTheDescribedColumnsAreLeftOut)
{
    FakeTable table;
    table.cols = equalColumns(2);
    // The rows carry four cells while two columns are described. The position of a row must follow
    // from its own number and not from the cells printed, or "c1" and "d1" would push the second
    // row down.
    table.colCount = 4; // more cells per row than columns
    table.totalRows = 1;
    table.rows = {{QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1"), QStringLiteral("d1")},
        {QStringLiteral("a2"), QStringLiteral("b2"), QStringLiteral("c2"), QStringLiteral("d2")}};
    table.finalTotals = {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t4")};
    Job job(table);
    job.print(1);
    for (const char* gone : {"c1", "d1", "c2", "d2", "t3", "t4"})
        EXPECT_EQ(job.dc.find(QString::fromLatin1(gone)), nullptr) << gone;
    ASSERT_NE(job.dc.find(QStringLiteral("a2")), nullptr);
    EXPECT_EQ(job.dc.find(QStringLiteral("a2"))->y, -4625); // the second row keeps its place
    // Two equal columns of 9000 put the second one's left edge at 1000 + 9000 = 10000.
    EXPECT_EQ(job.dc.find(QStringLiteral("b2"))->x, 10000 + 50);
    EXPECT_NE(job.dc.find(QStringLiteral("t2")), nullptr);
}

TEST(ReportPrint, OneColumnPrintsRowsWithoutHeads)
{
    FakeTable table;
    table.cols = equalColumns(1);
    table.rows = {{QStringLiteral("only")}};
    table.totalRows = 0;
    Job job(table);
    job.print(1);
    // With a single column the head row stays without text and without inner edges, while the
    // content still prints at the usual left distance.
    EXPECT_EQ(job.dc.find(QStringLiteral("列1")), nullptr);
    ASSERT_NE(job.dc.find(QStringLiteral("only")), nullptr);
    EXPECT_EQ(job.dc.find(QStringLiteral("only"))->x, TableLeft + 50);
    EXPECT_TRUE(job.verticalsBetween(-2800, -3600).empty());
}

TEST(ReportPrint, JobStepsFollowThePrintInfo)
{
    FakeTable table = numberedTable(57);
    report::CReportPrint printer;
    RecordingCanvas dc;
    // Starts as a canvas that is not printing, to show that OnPrepareDC leaves the map mode alone
    // until the flag is set.
    dc.printing = false;
    UI::grid::CPrintInfo info;
    printer.BeforePrint(&table, QStringLiteral("/x/y/工程1.kqd"), &info, &dc);
    EXPECT_EQ(report::CPrintJobState::PrintInfo(), &info);
    // The job state keeps the name without its folder.
    EXPECT_EQ(report::CPrintJobState::FileName(), QStringLiteral("工程1.kqd"));
    printer.OnPrepareDC();
    EXPECT_EQ(dc.mapMode, report::MM_TEXT) << "only a printing canvas is switched";
    dc.printing = true;
    printer.OnPrepareDC();
    EXPECT_EQ(dc.mapMode, report::MM_HIMETRIC);
    printer.AfterPrint();
    // Ending the job takes back the print info, which belongs to the caller and may be gone soon
    // after; the file name stays readable.
    EXPECT_EQ(report::CPrintJobState::PrintInfo(), nullptr);
    EXPECT_EQ(report::CPrintJobState::FileName(), QStringLiteral("工程1.kqd"));
    // Empties the recording, so any line found below would come from this OnPrint.
    dc.clear();
    printer.OnPrint(); // no job: nothing drawn
    EXPECT_TRUE(dc.lines.empty());
    EXPECT_EQ(report::CReportPrint::GetObj(), report::CReportPrint::GetObj());
}
