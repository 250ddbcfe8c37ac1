/*
 * Covers three jobs of the grid that handle whole rows: sorting, saving to and loading from a text
 * file, and printing to PDF. The sort tests use rows that can be recognised after they move, so
 * they show that texts, headings and heights travel together. The file tests read back what was
 * written, and the print tests first count the pages and then search the text of the PDF. That
 * text comes from an external program; where it is missing, those checks are skipped.
 */
#include "GridTestSupport.h"

#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// Data row i + 1 gets heading "h" and tag "t" followed by i, and the height 20 + i. Each row thus
// carries its original position in three ways, which shows where it went after a sort.
std::unique_ptr<CGridCtrl> keyedGrid(const QStringList& keys)
{
    auto grid = makeGrid(static_cast<int>(keys.size()) + 1, 3, 1, 1, 50, 20, QSize(300, 300));
    grid->SetItemText(0, 1, QStringLiteral("key"));
    grid->SetItemText(0, 2, QStringLiteral("tag"));
    for (int i = 0; i < keys.size(); ++i) {
        grid->SetItemText(i + 1, 0, QStringLiteral("h%1").arg(i));
        grid->SetItemText(i + 1, 1, keys[i]);
        grid->SetItemText(i + 1, 2, QStringLiteral("t%1").arg(i));
        grid->SetRowHeight(i + 1, 20 + i);
    }
    return grid;
}

QStringList list(std::initializer_list<const char*> texts)
{
    QStringList result;
    for (const char* t : texts)
        result << QString::fromUtf8(t);
    return result;
}

// Leaves out the fixed rows, so the column heading is not part of the result.
QStringList column(CGridCtrl& grid, int col)
{
    QStringList texts;
    for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r)
        texts << grid.GetItemText(r, col);
    return texts;
}

TEST(GridSort, RowsMoveWholeWithTheirHeightsAndHeadings)
{
    auto grid = keyedGrid({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});
    grid->SetFocusCell(1, 1);
    grid->SetSelectedRange(1, 1, 2, 2);
    ASSERT_TRUE(grid->SortTextItems(1, true));
    // Keys b, c, a sort to a, b, c, which are the original rows 2, 0, 1. Tags and headings follow
    // in that order, and the first height becomes 20 + 2 = 22.
    EXPECT_EQ(column(*grid, 1), list({"a", "b", "c"}));
    EXPECT_EQ(column(*grid, 2), list({"t2", "t0", "t1"}));
    EXPECT_EQ(column(*grid, 0), list({"h2", "h0", "h1"}));
    EXPECT_EQ(grid->GetRowHeight(1), 22);
    EXPECT_EQ(grid->GetRowHeight(2), 20);
    EXPECT_EQ(grid->GetSortColumn(), 1);
    // Selection and focus are given by position, and after a sort the same positions hold other
    // contents, so both are cleared.
    EXPECT_EQ(grid->GetSelectedCount(), 0);
    EXPECT_EQ(grid->GetFocusCell(), CCellID());
    ASSERT_TRUE(grid->SortTextItems(1, false));
    EXPECT_EQ(column(*grid, 1), list({"c", "b", "a"}));
}

TEST(GridSort, TextAndNumericComparisons)
{
    const QStringList keys = {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("x"), QStringLiteral("-2")};
    auto grid = keyedGrid(keys);
    ASSERT_TRUE(grid->SortTextItems(1, true));
    // As text the characters decide: "-" comes before digits and "1" before "9", so 10 is ahead of
    // 9.
    EXPECT_EQ(column(*grid, 1), list({"-2", "10", "9", "x"}));
    ASSERT_TRUE(grid->SortItems(CGridCtrl::pfnCellNumericCompare, 1, true));
    // In the numeric order "x" stands between -2 and 9, where a zero would be.
    EXPECT_EQ(column(*grid, 1), list({"-2", "x", "9", "10"}));
    // The grid's compare function serves SortItems by column.
    grid->SetCompareFunction(CGridCtrl::pfnCellNumericCompare);
    ASSERT_TRUE(grid->SortItems(1, false));
    EXPECT_EQ(column(*grid, 1), list({"10", "9", "x", "-2"}));
}

TEST(GridSort, EqualKeysKeepTheirOrder)
{
    QStringList keys;
    // Every third row from 0 to 198 has the key "a", 67 rows in all, and the other 133 have
    // "same". The tags then show whether rows with equal keys kept their order; with only a few
    // rows an unstable sort might pass by luck.
    for (int i = 0; i < 200; ++i)
        keys << (i % 3 ? QStringLiteral("same") : QStringLiteral("a"));
    auto grid = keyedGrid(keys);
    ASSERT_TRUE(grid->SortTextItems(1, true));
    const QStringList tags = column(*grid, 2);
    QStringList expected;
    for (int i = 0; i < 200; i += 3)
        expected << QStringLiteral("t%1").arg(i);
    for (int i = 0; i < 200; ++i)
        if (i % 3)
            expected << QStringLiteral("t%1").arg(i);
    EXPECT_EQ(tags, expected);
    // Descending keeps equal rows in order as well.
    ASSERT_TRUE(grid->SortTextItems(1, false));
    // The first three tags must be t1, t2, t4, the first rows of the "same" group. Simply
    // reversing the ascending result would put t199 first.
    EXPECT_EQ(column(*grid, 2).mid(0, 3), expected.mid(67, 3));
}

TEST(GridSort, RefusedOutsideTheGridAndInVirtualMode)
{
    auto grid = keyedGrid({QStringLiteral("b"), QStringLiteral("a")});
    // The grid has columns 0 to 2, so 3 is just past the end, and the rows must stay as they were.
    EXPECT_FALSE(grid->SortTextItems(3, true));
    EXPECT_EQ(column(*grid, 1), list({"b", "a"}));
    grid->SetVirtualMode(true);
    // The counts are set again after the switch, so column 1 exists and the refusal is due to
    // virtual mode alone.
    grid->SetRowCount(5);
    grid->SetColumnCount(2);
    EXPECT_FALSE(grid->SortTextItems(1, true));
}

TEST(GridSort, HeadingClicksSortAndReverse)
{
    auto grid = keyedGrid({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});
    grid->SetHeaderSort(true);
    // Both rectangles are read once and stay valid through the sorts, because the heading row does
    // not move and the column widths do not change.
    QRect key, tag;
    ASSERT_TRUE(grid->GetCellRect(0, 1, &key));
    ASSERT_TRUE(grid->GetCellRect(0, 2, &tag));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, key.center());
    EXPECT_EQ(column(*grid, 1), list({"a", "b", "c"}));
    EXPECT_TRUE(grid->GetSortAscending());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, key.center(), 300);
    // A second click on the sorted column turns the order round, while a click on another column
    // starts ascending again.
    EXPECT_EQ(column(*grid, 1), list({"c", "b", "a"}));
    EXPECT_FALSE(grid->GetSortAscending());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, tag.center(), 300);
    EXPECT_EQ(column(*grid, 2), list({"t0", "t1", "t2"}));
    EXPECT_EQ(grid->GetSortColumn(), 2);
    EXPECT_TRUE(grid->GetSortAscending());
    // The column is selected after the sort.
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(1, 2, 3, 2));
}

TEST(GridSaveLoad, RoundTripKeepsEveryText)
{
    testsupport::MessageBoxRecorder boxes;
    const QString dir = testsupport::makeTempDir(QStringLiteral("gridsave"));
    const QString file = dir + QStringLiteral("/grid.csv");
    auto grid = makeGrid(4, 3, 1, 1, 50, 20, QSize(300, 200));
    const QString longText(3000, u'长');
    // The texts cover what a delimited file can break on: empty cells, the delimiter itself,
    // quotes, a line break inside a cell, characters outside ASCII and one text of 3000
    // characters. Entry i belongs to row i / 3 and column i % 3, so the long one, entry 7, is in
    // (2, 1).
    const QStringList texts = {QStringLiteral(""), QStringLiteral("名称"), QStringLiteral("数量, 单位"),
        QStringLiteral("row 1"), QStringLiteral("a \"quoted\" word"), QStringLiteral("two\nlines"),
        QStringLiteral("row 2"), longText, QStringLiteral(""), QStringLiteral("row 3"), QStringLiteral(","),
        QStringLiteral("end")};
    for (int i = 0; i < texts.size(); ++i)
        grid->SetItemText(i / 3, i % 3, texts[i]);
    ASSERT_TRUE(grid->Save(file, u','));

    CGridCtrl loaded;
    ASSERT_TRUE(loaded.Load(file, u','));
    ASSERT_EQ(loaded.GetRowCount(), 4);
    ASSERT_EQ(loaded.GetColumnCount(), 3);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(loaded.GetItemText(i / 3, i % 3), texts[i]) << i;
    EXPECT_TRUE(loaded.GetModified(2, 1));
    EXPECT_EQ(loaded.GetItemFormat(0, 1), 0x25u);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // Plain texts are written as they are, a tab as delimiter.
    CGridCtrl plain(2, 2);
    plain.SetItemText(0, 0, QStringLiteral("x"));
    plain.SetItemText(1, 1, QStringLiteral("y"));
    ASSERT_TRUE(plain.Save(file, u'\t'));
    // The same file is written again and must hold only the new content. Empty cells still get
    // their delimiter, so each of the two rows has one tab and ends with a newline.
    EXPECT_EQ(testsupport::readFile(file), QByteArray("x\t\n\ty\n"));
}

TEST(GridSaveLoad, FailuresAreReported)
{
    testsupport::MessageBoxRecorder boxes;
    const QString dir = testsupport::makeTempDir(QStringLiteral("gridfail"));
    CGridCtrl grid(2, 2);
    grid.SetItemText(1, 1, QStringLiteral("kept"));
    EXPECT_FALSE(grid.Load(dir + QStringLiteral("/missing.csv")));
    // A load that cannot open its file must not empty the grid first.
    EXPECT_EQ(grid.GetItemText(1, 1), QStringLiteral("kept"));
    EXPECT_FALSE(grid.Save(dir + QStringLiteral("/no/such/folder/x.csv")));
    // One message for the failed load and one for the failed save.
    EXPECT_EQ(boxes.texts().size(), 2);

    const QString file = dir + QStringLiteral("/g.csv");
    // The file is really there this time, so the refused load below is due to virtual mode and not
    // to a missing file.
    ASSERT_TRUE(grid.Save(file));
    grid.SetVirtualMode(true);
    EXPECT_FALSE(grid.Load(file));
}

// The "-" sends the text to standard output, with a form feed after each page. The result is empty
// if the program cannot be started or takes longer than 20 seconds.
QString pdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!process.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(GridPrint, ThreePagesWithHeadingsOnEveryPage)
{
    auto grid = makeGrid(1, 4, 1, 1, 60, 20, QSize(400, 300));
    grid->setWindowTitle(QStringLiteral("Steel list"));
    for (int c = 1; c < 4; ++c)
        grid->SetItemText(0, c, QStringLiteral("Col%1").arg(c));
    const QString file = testsupport::makeTempDir(QStringLiteral("gridprint")) + QStringLiteral("/grid.pdf");

    // Sets the grid to the given number of rows, fills them and lets the grid work out its pages
    // between begin and end, without printing any. It changes the grid as a side effect: the rows
    // stay as the last call left them.
    auto pageCount = [&](int rows) {
        grid->SetRowCount(rows);
        for (int r = 1; r < rows; ++r) {
            grid->SetRowHeight(r, 20);
            grid->SetItemText(r, 0, QStringLiteral("R%1").arg(r));
            grid->SetItemText(r, 1, QStringLiteral("v%1").arg(r));
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QPainter painter(&printer);
        CPrintInfo info;
        // The grid gets the printer through the info record, so this has to be set before
        // OnBeginPrinting.
        info.m_pPrinter = &printer;
        grid->OnBeginPrinting(&painter, &info);
        grid->OnEndPrinting(&painter, &info);
        painter.end();
        return info.GetMaxPage();
    };
    // The fewest rows that need three pages.
    int rows = 2;
    // The limit of 1000 ends the loop if the page count never reaches three; the assertion after
    // it then fails.
    while (pageCount(rows) < 3 && rows < 1000)
        ++rows;
    ASSERT_EQ(pageCount(rows), 3);
    ASSERT_EQ(pageCount(rows - 1), 2);
    // Not a mere repeat: the call before has cut the grid to rows - 1, and this one brings back
    // the last row before the printing below.
    ASSERT_EQ(pageCount(rows), 3);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    grid->Print(&printer);
    const QByteArray bytes = testsupport::readFile(file);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // A page object is counted only if a line end or a space follows "/Page", so the "/Pages" node
    // of the page tree is not taken for a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // The form feed after the last page leaves an empty piece, which is dropped.
    const QStringList pages = pdfText(file).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QString& page = pages[p];
        EXPECT_TRUE(page.contains(QStringLiteral("Col1"))) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("Col3"))) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("Steel list"))) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of 3").arg(p + 1))) << p;
    }
    // The trailing space keeps R10 or R11 from passing as R1.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("R1 ")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("v1")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("R%1 ").arg(rows - 1)));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("R%1").arg(rows - 1)));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("v%1").arg(rows - 1)));
    // Each row is printed once.
    int printed = 0;
    // Each data row holds one text with a "v". The count works as long as no heading, title or
    // page line contains a small v, so keep that letter out of them.
    for (const QString& page : pages)
        printed += static_cast<int>(page.count(QStringLiteral("v")));
    EXPECT_EQ(printed, rows - 1);
}

TEST(GridPrint, WysiwygPrintingPutsWideGridsOnPagesSideBySide)
{
    auto grid = makeGrid(4, 20, 1, 1, 150, 20, QSize(400, 300));
    // The 20 columns of 150 pixels make the grid 3000 pixels wide, which is what forces it onto
    // several pages side by side.
    grid->EnableWysiwygPrinting(true);
    for (int c = 1; c < 20; ++c)
        grid->SetItemText(0, c, QStringLiteral("H%1x").arg(c));
    for (int r = 1; r < 4; ++r)
        grid->SetItemText(r, 0, QStringLiteral("Row%1").arg(r));
    const QString file = testsupport::makeTempDir(QStringLiteral("gridwide")) + QStringLiteral("/wide.pdf");
    int pages = 0;
    {
        // The inner block ends this painter and printer before the second printer writes to the
        // same file.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QPainter painter(&printer);
        CPrintInfo info;
        info.m_pPrinter = &printer;
        grid->OnBeginPrinting(&painter, &info);
        grid->OnEndPrinting(&painter, &info);
        pages = info.GetMaxPage();
    }
    // One band of rows, several pages side by side.
    ASSERT_GT(pages, 1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    grid->Print(&printer);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QStringList texts = pdfText(file).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(texts.size(), pages);
    // Every column heading is printed on exactly one page, in order; the row headings on all.
    QString all;
    // The pages are joined so that a heading printed twice, on two neighbouring pages, is found as
    // well. The closing "x" of each heading keeps H1x from matching inside H10x.
    for (int p = 0; p < pages; ++p) {
        all += texts[p];
        EXPECT_TRUE(texts[p].contains(QStringLiteral("Row3"))) << p;
        EXPECT_TRUE(texts[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages))) << p;
    }
    for (int c = 1; c < 20; ++c)
        EXPECT_EQ(all.count(QStringLiteral("H%1x").arg(c)), 1) << c;
}

} // namespace
