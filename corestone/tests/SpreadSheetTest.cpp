/*
 * Exercises CSpreadSheet on real files in temporary directories, as an xlsx workbook and as
 * delimited text, and judges the result through a second CSpreadSheet, through platform::Workbook
 * or from the raw bytes. The usual path is exportTable, which opens a transaction, adds the heads,
 * appends the rows and commits; loaded() or a fresh CSpreadSheet then looks at what reached the
 * disk. CSpreadSheet counts rows from 1 with the heads as row 1, while WorkbookSheet keeps its
 * header apart, so four data rows are a total of 5 in one and a rows.size() of 4 in the other.
 */
#include "corestone/services/SpreadSheet.h"
#include "platform/testsupport/TestEnvironment.h"
#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using misc::CSpreadSheet;
using platform::Workbook;
using platform::WorkbookCell;
using platform::WorkbookRow;
using platform::WorkbookSheet;

namespace platform {
// Readable cells in failure messages.
void PrintTo(const WorkbookCell& cell, std::ostream* out)
{
    *out << (cell.isEmpty() ? std::string("<empty>") : cell.isNumber() ? "#" + cell.toString().toStdString() : '"' + cell.text().toStdString() + '"');
}
} // namespace platform

namespace {

using testsupport::u;

// Builds each cell from a QString, so an expected "4" is a text cell and not the number 4.
// Comparisons against this row therefore also check that values were written as text.
WorkbookRow cells(const QStringList& texts)
{
    WorkbookRow row;
    for (const QString& text : texts)
        row << WorkbookCell(text);
    return row;
}

// A failed load is recorded with EXPECT because gtest's ASSERT macros need a function returning
// void. The book comes back even then, so a caller that indexes into sheets should check the size
// first or use value(0).
Workbook loaded(const QString& path)
{
    Workbook book;
    QString error;
    EXPECT_TRUE(book.load(path, &error)) << error.toStdString();
    return book;
}

// Reads by explicit row number, so the position the sheet had before does not matter. Reading
// moves that position, which is why the parameter is not const: after four rows the current row is
// 5. The head row comes first in the result.
QList<QStringList> allRows(CSpreadSheet& sheet)
{
    QList<QStringList> rows;
    QStringList values;
    for (long row = 1; row <= sheet.GetTotalRows(); ++row) {
        EXPECT_TRUE(sheet.ReadRow(values, row));
        rows << values;
    }
    return rows;
}

// Four heads fix the width of the workbook tables below: a row of five values is refused.
const QStringList kHeads{u("构件名称"), u("规格"), u("数量"), u("重量(kg)")};

// Texts that break a writer joining values with separators and quotes.
const QList<QStringList> kRows{
    {u("钢柱 GZ-1"), u("H400×200×8×13"), u("4"), u("2581.76")},
    {u("钢梁, 主梁"), u("HN300\t150"), u("12"), u("-0.5")},
    {u("说明\"含引号\""), u("O'Neil"), u("\",\""), u("1e-7")},
    {u("第一行\n第二行"), u("a\r\nb"), u(",;.?"), u(" ")},
};

// The main program's export: heads, then rows, one commit.
bool exportTable(CSpreadSheet& sheet, const QStringList& heads, const QList<QStringList>& rows)
{
    // Inside the transaction the rows are gathered and reach the file at Commit, so a failure
    // halfway leaves the earlier file intact.
    sheet.BeginTransaction();
    // Even when the heads are refused, Commit is called to end the transaction, and "&& false"
    // makes the answer false whatever Commit returns.
    if (!sheet.AddHeaders(heads, true))
        return sheet.Commit() && false;
    // Row number 0 appends at the end. A refused row just ends the loop, because Commit itself
    // returns false after a failed add; the result of this function depends on that.
    for (const QStringList& row : rows) {
        if (!sheet.AddRow(row, 0, false))
            break;
    }
    return sheet.Commit();
}

} // namespace

// Writes a new workbook and checks it twice: cell by cell through Workbook, then through a second
// CSpreadSheet, which must give back the commas, tabs, quotes and line breaks in kRows unchanged.
TEST(SpreadSheet, ExportsATableToAWorkbookAndReadsItBack)
{
    const QString path = testsupport::makeTempDir() + u("/钢材报表.xlsx");
    {
        // The block ends the writer's life before the file is read, so the checks below see what
        // is on disk and not what the object remembers.
        CSpreadSheet sheet(path, u("钢材汇总"), true);
        EXPECT_EQ(sheet.GetTotalRows(), 0);
        ASSERT_TRUE(exportTable(sheet, kHeads, kRows)) << sheet.GetLastError().toStdString();
        EXPECT_FALSE(sheet.GetTransactionStatus());
        EXPECT_EQ(sheet.GetTotalColumns(), 4);
    }

    const Workbook book = loaded(path);
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets[0].name, u("钢材汇总"));
    EXPECT_EQ(book.sheets[0].header, cells(kHeads));
    ASSERT_EQ(book.sheets[0].rows.size(), kRows.size());
    for (qsizetype r = 0; r < kRows.size(); ++r)
        EXPECT_EQ(book.sheets[0].rows[r], cells(kRows[r])) << r;

    // Opening reads the table at once: 1 head row and 4 data rows make 5, and the current row
    // starts at 1, the heads.
    CSpreadSheet again(path, u("钢材汇总"), false);
    EXPECT_EQ(again.GetTotalRows(), 5);
    EXPECT_EQ(again.GetTotalColumns(), 4);
    EXPECT_EQ(again.GetCurrentRow(), 1);
    QStringList names;
    again.GetFieldNames(names);
    EXPECT_EQ(names, kHeads);
    QList<QStringList> expected = kRows;
    expected.prepend(kHeads);
    EXPECT_EQ(allRows(again), expected);
}

// Exporting to a sheet that already has rows adds below them. The heads are given again with the
// replace flag, which renews row 1 and keeps the data rows.
TEST(SpreadSheet, AppendsRowsToAnExistingWorkbookAndKeepsItsOtherSheets)
{
    const QString path = testsupport::makeTempDir() + u("/book.xlsx");
    Workbook old;
    // The first sheet holds a number and must come back equal as a whole. In Sheet1 the second row
    // mixes text, an empty cell and the number 2.0, to show what rewriting does to cells that are
    // not text.
    old.sheets = {WorkbookSheet{u("其他"), {u("甲")}, {{1.5}}},
                  WorkbookSheet{u("Sheet1"), cells(kHeads), {cells(kRows[0]), {u("旧构件"), WorkbookCell(), 2.0}}}};
    ASSERT_TRUE(old.save(path));

    {
        CSpreadSheet sheet(path, u("Sheet1"), true);
        // The third constructor argument asks for a backup, and the status tells whether one was
        // made.
        EXPECT_TRUE(sheet.GetBackupStatus()) << sheet.GetLastError().toStdString();
        EXPECT_EQ(sheet.GetTotalRows(), 3);
        ASSERT_TRUE(exportTable(sheet, kHeads, {kRows[1], kRows[2]})) << sheet.GetLastError().toStdString();
    }
    Workbook book = loaded(path);
    ASSERT_EQ(book.sheets.size(), 3);
    EXPECT_EQ(book.sheets[0], old.sheets[0]);
    const WorkbookSheet& written = book.sheets[1];
    EXPECT_EQ(written.header, cells(kHeads));
    ASSERT_EQ(written.rows.size(), 4);
    EXPECT_EQ(written.rows[0], cells(kRows[0]));
    // The exported sheet is rewritten as text throughout: the empty cell is now an empty text and
    // 2.0 is now "2". The two old rows stay ahead of the two new ones, which makes 4.
    EXPECT_EQ(written.rows[1], cells({u("旧构件"), u(""), u("2")}));
    EXPECT_EQ(written.rows[2], cells(kRows[1]));
    EXPECT_EQ(written.rows[3], cells(kRows[2]));
    // The table as it was before this export.
    EXPECT_EQ(book.sheets[2].name, u("CSpreadSheetBackup"));
    EXPECT_EQ(book.sheets[2].rows.size(), 2);

    // The backup sheet is there now, so the next export goes on without one.
    CSpreadSheet next(path, u("Sheet1"), true);
    EXPECT_FALSE(next.GetBackupStatus());
    ASSERT_TRUE(exportTable(next, kHeads, {kRows[3]})) << next.GetLastError().toStdString();
    book = loaded(path);
    // One more row takes the table from 4 to 5, while the backup keeps its 2 rows: it still shows
    // the table before the first export and is not renewed.
    EXPECT_EQ(book.sheets[1].rows.size(), 5);
    EXPECT_EQ(book.sheets[2].rows.size(), 2);
}

// One bad row among good ones must fail Commit as well, and the file must not change by a single
// byte.
TEST(SpreadSheet, ARowThatFailsFailsTheWholeExportAndKeepsTheOldWorkbook)
{
    const QString path = testsupport::makeTempDir() + u("/book.xlsx");
    {
        CSpreadSheet first(path, u("Sheet1"), false);
        ASSERT_TRUE(exportTable(first, kHeads, kRows));
    }
    const QByteArray before = testsupport::readFile(path);

    // The two rows break different limits: five values against four heads, and 40000 characters
    // against the 32767 that an Excel cell can hold. The second error is recognised by the sheet's
    // name in it.
    const struct {
        const char* what;
        QStringList badRow;
        const char* expectedError;
    } cases[] = {
        {"more values than heads", {u("a"), u("b"), u("c"), u("d"), u("e")},
         "Number of columns to be added cannot be greater than the number of fields\n"},
        {"a text longer than a cell holds", {u("a"), QString(40000, u'长')}, "Sheet1"},
    };
    for (const auto& c : cases) {
        // A new object for each case, so that no error text or open transaction carries over from
        // the one before.
        CSpreadSheet sheet(path, u("Sheet1"), false);
        QList<QStringList> rows = kRows;
        // Index 2 puts the bad row after two good ones, so there is accepted work to throw away,
        // and two more good rows follow that are not reached once an add fails.
        rows.insert(2, c.badRow);
        EXPECT_FALSE(exportTable(sheet, kHeads, rows)) << c.what;
        EXPECT_TRUE(sheet.GetLastError().contains(QString::fromUtf8(c.expectedError))) << c.what << ": " << sheet.GetLastError().toStdString();
        EXPECT_EQ(testsupport::readFile(path), before) << c.what;
    }

    // Rolled back, the table is the file's again and can be written.
    CSpreadSheet sheet(path, u("Sheet1"), false);
    // A failed commit leaves the object in need of RollBack. That restores the file's 5 rows, and
    // the next AddRow, now outside a transaction, is written at once and takes the data rows from
    // 4 to 5.
    EXPECT_FALSE(exportTable(sheet, kHeads, {{u("1"), u("2"), u("3"), u("4"), u("5")}}));
    EXPECT_TRUE(sheet.RollBack());
    EXPECT_EQ(sheet.GetTotalRows(), 5);
    EXPECT_TRUE(sheet.AddRow({u("新")}));
    EXPECT_EQ(loaded(path).sheets[0].rows.size(), 5);
}

TEST(SpreadSheet, DamagedWorkbookIsReportedAndLeftAlone)
{
    const QString path = testsupport::makeTempDir() + u("/book.xlsx");
    // The content starts with the signature of a zip archive, which an xlsx file is, but nothing
    // usable follows.
    ASSERT_TRUE(testsupport::writeFile(path, "PK\x03\x04 not really a workbook"));
    // The constructor does not throw on such a file: it leaves a message with the path and an
    // empty table. An export into that empty table would destroy the user's file, so it has to
    // fail too.
    CSpreadSheet sheet(path, u("Sheet1"), true);
    EXPECT_TRUE(sheet.GetLastError().contains(path)) << sheet.GetLastError().toStdString();
    EXPECT_EQ(sheet.GetTotalRows(), 0);
    EXPECT_FALSE(exportTable(sheet, kHeads, kRows));
    EXPECT_TRUE(sheet.GetLastError().contains(u("Cannot read the workbook"))) << sheet.GetLastError().toStdString();
    EXPECT_EQ(testsupport::readFile(path), QByteArray("PK\x03\x04 not really a workbook"));
}

// The old format is not written. An "x" is added to the name as it stands, so ".XLS" becomes
// ".XLSx" with its capitals kept.
TEST(SpreadSheet, AnXlsNameIsWrittenAsXlsxBesideIt)
{
    const QString dir = testsupport::makeTempDir();
    CSpreadSheet sheet(dir + u("/Book1.XLS"), u("Sheet1"), true);
    EXPECT_EQ(sheet.GetFileName(), dir + u("/Book1.XLSx"));
    // GetLastError carries a notice here, not a failure: the object is usable and the export below
    // succeeds. The directory listing then proves that no file with the old name was made.
    EXPECT_EQ(sheet.GetLastError(), u("The workbook is written as ") + dir + u("/Book1.XLSx\n"));
    ASSERT_TRUE(exportTable(sheet, kHeads, kRows)) << sheet.GetLastError().toStdString();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{u("Book1.XLSx")});
    EXPECT_EQ(loaded(dir + u("/Book1.XLSx")).sheets.value(0).rows.size(), kRows.size());
}

// With no BeginTransaction, the file is read back after the heads and again after the later adds,
// without any Commit.
TEST(SpreadSheet, WithoutATransactionEveryAddIsWritten)
{
    const QString path = testsupport::makeTempDir() + u("/book.xlsx");
    CSpreadSheet sheet(path, u("表一"), false);
    ASSERT_TRUE(sheet.AddHeaders({u("A"), u("B")}, true));
    EXPECT_EQ(loaded(path).sheets.value(0).header, cells({u("A"), u("B")}));
    ASSERT_TRUE(sheet.AddRow({u("1"), u("2")}));
    // Column 2 of row 2 already holds "2", which "x" replaces. Row 0 in the next call means a new
    // row at the end, so "y" starts row 3 under A.
    ASSERT_TRUE(sheet.AddCell(u("x"), short(2), 2));
    ASSERT_TRUE(sheet.AddCell(u("y"), u("A"), 0));
    const WorkbookSheet written = loaded(path).sheets.value(0);
    // The cell under B that nobody set comes back from the workbook as a single space, not as an
    // empty text.
    EXPECT_EQ(written.rows, (QList<WorkbookRow>{cells({u("1"), u("x")}), cells({u("y"), u(" ")})}));
}

// Takes one object through the head rules in turn. After a refusal, RollBack and BeginTransaction
// give the next step a clean transaction; without them the earlier failure would still count
// against it.
TEST(SpreadSheet, HeaderRulesOfWorkbooks)
{
    const QString path = testsupport::makeTempDir() + u("/book.xlsx");
    CSpreadSheet sheet(path, u("Sheet1"), false);
    sheet.BeginTransaction();
    EXPECT_FALSE(sheet.AddRow({u("x")}));
    EXPECT_EQ(sheet.GetLastError(), u("No header row. Add header row first\n"));
    sheet.RollBack();
    sheet.BeginTransaction();

    // Both A and B are repeated. The message names A, the leftmost head that has a double,
    // although the second B comes before the second A.
    EXPECT_FALSE(sheet.AddHeaders({u("A"), u("B"), u("C"), u("B"), u("A")}, true));
    EXPECT_EQ(sheet.GetLastError(), u("Duplicate header row field:A\n"));
    sheet.RollBack();
    sheet.BeginTransaction();

    ASSERT_TRUE(sheet.AddHeaders({u("A"), u("B")}, true));
    ASSERT_TRUE(sheet.Commit());
    // Replacing heads may not make the row narrower: one head against the two already committed is
    // refused.
    EXPECT_FALSE(sheet.AddHeaders({u("A")}, true));
    EXPECT_EQ(sheet.GetLastError(), u("Number of columns in new header row cannot be less than the number of columns in previous header row"));
    sheet.RollBack();
    sheet.BeginTransaction();

    // With false the heads are added to the right of the present ones, so they are compared with
    // those too: B clashes with the B committed earlier.
    EXPECT_FALSE(sheet.AddHeaders({u("C"), u("B")}, false));
    EXPECT_EQ(sheet.GetLastError(), u("Duplicate header row field:B\n"));
    sheet.RollBack();
    sheet.BeginTransaction();

    // Two committed heads and two added ones give 4 columns. In row 1 a cell may go one column
    // past the last head and thereby becomes a new head, so column 6 is refused here and column 5
    // is accepted below.
    ASSERT_TRUE(sheet.AddHeaders({u("C"), u("数量")}, false));
    EXPECT_EQ(sheet.GetTotalColumns(), 4);
    EXPECT_FALSE(sheet.AddCell(u("v"), short(6), 1));
    EXPECT_EQ(sheet.GetLastError(), u("Cell column to be added cannot be greater than the number of fields\n"));
    sheet.RollBack();
    sheet.BeginTransaction();
    // The rollback also dropped C and 数量, so they are added again before E can be column 5.
    ASSERT_TRUE(sheet.AddHeaders({u("C"), u("数量")}, false));
    ASSERT_TRUE(sheet.AddCell(u("E"), short(5), 1));
    ASSERT_TRUE(sheet.Commit());
    EXPECT_EQ(loaded(path).sheets.value(0).header, cells({u("A"), u("B"), u("C"), u("数量"), u("E")}));
}

// Runs the same steps on a workbook and on a text file, since both must place rows alike. The
// second constructor argument is the sheet name for the first and the separator for the second.
TEST(SpreadSheet, RowsArePlacedByNumber)
{
    for (const bool workbook : {true, false}) {
        const QString dir = testsupport::makeTempDir();
        CSpreadSheet sheet(dir + (workbook ? u("/t.xlsx") : u("/t.txt")), workbook ? u("Sheet1") : u(","), false);
        sheet.BeginTransaction();
        ASSERT_TRUE(sheet.AddHeaders({u("A"), u("B")}, true));
        ASSERT_TRUE(sheet.AddRow({u("r2")}));
        // The table has 2 rows, so placing a row at 5 fills rows 3 and 4 with blanks as wide as
        // the heads. A blank reads as a space in a workbook and as an empty string in text.
        ASSERT_TRUE(sheet.AddRow({u("r5")}, 5, false));
        const QString blank = workbook ? u(" ") : QString();
        EXPECT_EQ(allRows(sheet), (QList<QStringList>{{u("A"), u("B")}, {u("r2")}, {blank, blank}, {blank, blank}, {u("r5")}}));
        // With false the row is inserted and the rest move down: "r2" goes to row 3 and "r5" to
        // row 6. With true, row 4, by now the first blank one, is overwritten and the total stays
        // 6.
        ASSERT_TRUE(sheet.AddRow({u("before r2")}, 2, false));
        ASSERT_TRUE(sheet.AddRow({u("new r4"), u("b")}, 4, true));
        EXPECT_EQ(sheet.GetTotalRows(), 6);
        QStringList values;
        ASSERT_TRUE(sheet.ReadRow(values, 2));
        EXPECT_EQ(values, QStringList{u("before r2")});
        // Without a row number ReadRow takes the current row and moves on: after row 2 these calls
        // give rows 3 and 4 and leave the position at 5.
        ASSERT_TRUE(sheet.ReadRow(values));
        EXPECT_EQ(values, QStringList{u("r2")});
        ASSERT_TRUE(sheet.ReadRow(values));
        EXPECT_EQ(values, (QStringList{u("new r4"), u("b")}));
        EXPECT_EQ(sheet.GetCurrentRow(), 5);
        ASSERT_TRUE(sheet.Commit()) << sheet.GetLastError().toStdString();

        CSpreadSheet reread(dir + (workbook ? u("/t.xlsx") : u("/t.txt")), workbook ? u("Sheet1") : u(","), false);
        EXPECT_EQ(reread.GetTotalRows(), 6) << workbook;
        // The first value alone is compared, which leaves open how far a short row is filled up
        // when it is read from a file.
        ASSERT_TRUE(reread.ReadRow(values, 6));
        EXPECT_EQ(values.value(0), u("r5"));
    }
}

TEST(SpreadSheet, ReadsRowsColumnsAndCells)
{
    const QString path = testsupport::makeTempDir() + u("/book.xlsx");
    CSpreadSheet sheet(path, u("Sheet1"), false);
    sheet.BeginTransaction();
    ASSERT_TRUE(sheet.AddHeaders({u("名称"), u("数量")}, true));
    ASSERT_TRUE(sheet.AddRow({u("a"), u("1")}));
    ASSERT_TRUE(sheet.AddRow({u("b")}));

    QStringList values;
    EXPECT_FALSE(sheet.ReadRow(values, 4));
    EXPECT_EQ(sheet.GetLastError(), u("Desired row is greater than total number of rows in spreadsheet\n"));
    ASSERT_TRUE(sheet.ReadRow(values, 3));
    EXPECT_EQ(values, QStringList{u("b")});
    // Reading row 3 moved the position to 4, one past the end. Callers can therefore loop on
    // ReadRow until it returns false.
    EXPECT_FALSE(sheet.ReadRow(values)); // past the end, quietly

    // With true the text is taken as column letters in either case, so "b" is column 2; with false
    // it is a head. The row "b" has one value, and its missing cell yields an empty string, so the
    // column has an entry for every row.
    ASSERT_TRUE(sheet.ReadColumn(values, u("b"), true));
    EXPECT_EQ(values, (QStringList{u("数量"), u("1"), QString()}));
    ASSERT_TRUE(sheet.ReadColumn(values, u("名称"), false));
    EXPECT_EQ(values, (QStringList{u("名称"), u("a"), u("b")}));
    EXPECT_FALSE(sheet.ReadColumn(values, u("重量"), false));
    EXPECT_EQ(sheet.GetLastError(), u("Invalid field name or column alphabet\n"));
    EXPECT_FALSE(sheet.ReadColumn(values, short(0)));
    EXPECT_EQ(sheet.GetLastError(), u("Column cannot be zero\n"));

    QString value;
    // No head is called "B", so it is taken as a column letter.
    EXPECT_TRUE(sheet.ReadCell(value, u("B"), 2));
    EXPECT_EQ(value, u("1"));
    // The old content shows that a failed read empties the output and does not leave the caller
    // with an earlier value.
    value = u("stale");
    EXPECT_FALSE(sheet.ReadCell(value, short(2), 3));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(sheet.ReadCell(value, short(1), 9));
    EXPECT_EQ(sheet.GetLastError(), u("Error reading row\n"));
    // The failed read of row 9 has not carried the position away: it stands at 4, just past the
    // last row.
    EXPECT_EQ(sheet.GetCurrentRow(), 4);
}

TEST(SpreadSheet, ColumnLettersGiveColumnNumbers)
{
    // In a text file a cell may go anywhere, so the letters show where they point.
    const struct {
        // Letters count in base 26 with A as 1: "AA" is 26 + 1 = 27, "ab" is 26 + 2 = 28 and "IV"
        // is 9 * 26 + 22 = 256.
        const char* letters;
        int column;
    } cases[] = {{"a", 1}, {"Z", 26}, {"AA", 27}, {"ab", 28}, {"IV", 256}};
    CSpreadSheet sheet(testsupport::makeTempDir() + u("/t.csv"), u(","), false);
    sheet.BeginTransaction();
    for (const auto& c : cases) {
        // Row 0 starts a new row for each case, and true asks for letters. The row is filled with
        // blanks up to the cell, so its length equals the column number.
        ASSERT_TRUE(sheet.AddCell(u("v"), u(c.letters), 0, true)) << c.letters;
        QStringList values;
        ASSERT_TRUE(sheet.ReadRow(values, sheet.GetTotalRows()));
        EXPECT_EQ(values.size(), c.column) << c.letters;
        EXPECT_EQ(values.value(c.column - 1), u("v")) << c.letters;
    }
    // The widest row sets the number of columns. Three letters are refused even where a text file
    // would have room.
    EXPECT_EQ(sheet.GetTotalColumns(), 256);
    EXPECT_FALSE(sheet.AddCell(u("v"), u("ABC"), 0, true));
    EXPECT_EQ(sheet.GetLastError(), u("Invalid field name or column alphabet\n"));
}

// Text files have looser rules than workbooks: the heads are two wide, the rows four, and the
// column count follows the widest row.
TEST(SpreadSheet, DelimitedTextKeepsEveryValueAsGiven)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + u("/表.txt");
    {
        CSpreadSheet sheet(path, u(","), false);
        sheet.BeginTransaction();
        ASSERT_TRUE(sheet.AddHeaders({u("a"), u("b")}, true));
        for (const QStringList& row : kRows)
            ASSERT_TRUE(sheet.AddRow(row));
        ASSERT_TRUE(sheet.Commit());
    }
    // UTF-16LE lines ended by CR LF, every value quoted.
    EXPECT_EQ(testsupport::readFile(path).left(20).toHex(' '), QByteArray("22 00 61 00 22 00 2c 00 22 00 62 00 22 00 0d 00 0a 00 22 00"));

    CSpreadSheet sheet(path, u(","), true);
    EXPECT_TRUE(sheet.GetBackupStatus());
    QList<QStringList> expected = kRows;
    expected.prepend({u("a"), u("b")});
    // Line breaks and separators inside values survive because the values are quoted; a reader
    // that split at line ends first would find more than 5 rows.
    EXPECT_EQ(allRows(sheet), expected);
    EXPECT_EQ(testsupport::readFile(path + u(".bak")), testsupport::readFile(path));
    EXPECT_EQ(sheet.GetTotalColumns(), 4);

    // Files of older versions: bare values, and quotes inside values not doubled.
    const QString old = dir + u("/old.txt");
    // A quote in the middle of a value does not end it unless a separator or a line end follows,
    // so "O"Neil" gives O"Neil. The empty line counts as a row with one empty value, and the last
    // line needs no line end: 4 rows, and the position ends at 5.
    const QString oldText = u("x;y;z\r\n\"O\"Neil\";\"2\"\r\n\r\nlast");
    // Writes the UTF-16 units as raw bytes, two for each unit, with no byte order mark in front.
    ASSERT_TRUE(testsupport::writeFile(old, QByteArray(reinterpret_cast<const char*>(oldText.utf16()), 2 * oldText.size())));
    CSpreadSheet oldSheet(old, u(";"), false);
    EXPECT_EQ(allRows(oldSheet), (QList<QStringList>{{u("x"), u("y"), u("z")}, {u("O\"Neil"), u("2")}, {QString()}, {u("last")}}));
    EXPECT_EQ(oldSheet.GetCurrentRow(), 5);

    CSpreadSheet missing(dir + u("/none.txt"), u(","), false);
    EXPECT_EQ(missing.GetLastError(), u("Error in opening file\n"));
    EXPECT_FALSE(missing.ReplaceRows({}, {}));
    EXPECT_EQ(missing.GetLastError(), u("Function not available for text delimited file\n"));
}

// ReplaceRows matches rows by their old values, and the number 2.0 in the third row has to match
// the text "2".
TEST(SpreadSheet, ReplacesRowsAndDeletesSheets)
{
    const QString path = testsupport::makeTempDir() + u("/book.xlsx");
    Workbook old;
    old.sheets = {WorkbookSheet{u("Sheet1"), cells({u("编号"), u("名称"), u("数量")}),
                                {cells({u("1"), u("钢梁"), u("3")}), cells({u("2"), u("钢柱"), u("4")}), {2.0, u("钢柱")}}},
                  WorkbookSheet{u("其他"), {u("甲")}, {}}};
    ASSERT_TRUE(old.save(path));

    CSpreadSheet sheet(path, u("Sheet1"), false);
    sheet.BeginTransaction();
    // This pending row is gone after ReplaceRows: the total of 4 is the head row and the three
    // rows of the file.
    ASSERT_TRUE(sheet.AddRow({u("uncommitted")}));
    // The last old value is not compared: both rows "2","钢柱" change.
    ASSERT_TRUE(sheet.ReplaceRows({u("2"), u("钢柱 GZ"), u("8")}, {u("2"), u("钢柱"), u("whatever")})) << sheet.GetLastError().toStdString();
    EXPECT_EQ(sheet.GetTotalRows(), 4);
    EXPECT_EQ(allRows(sheet).value(2), (QStringList{u("2"), u("钢柱 GZ"), u("8")}));
    EXPECT_EQ(allRows(sheet).value(3), (QStringList{u("2"), u("钢柱 GZ"), u("8")}));
    EXPECT_EQ(allRows(sheet).value(1), (QStringList{u("1"), u("钢梁"), u("3")}));
    // Four new values do not fit a table of three columns.
    EXPECT_FALSE(sheet.ReplaceRows({u("1"), u("2"), u("3"), u("4")}, {u("1"), u("x")}));

    EXPECT_FALSE(sheet.DeleteSheet(u("无此表")));
    EXPECT_EQ(sheet.GetTotalRows(), 4);
    // With no name the object's own sheet is deleted, in the file as well as in memory. The other
    // sheet stays, and a second call fails because there is nothing left to delete.
    ASSERT_TRUE(sheet.DeleteSheet()) << sheet.GetLastError().toStdString();
    EXPECT_EQ(sheet.GetTotalRows(), 0);
    EXPECT_EQ(sheet.GetTotalColumns(), 0);
    const Workbook left = loaded(path);
    ASSERT_EQ(left.sheets.size(), 1);
    EXPECT_EQ(left.sheets[0].name, u("其他"));
    EXPECT_FALSE(sheet.DeleteSheet());
    EXPECT_EQ(sheet.GetLastError(), u("Error deleting sheet\n"));
}

// The argument of Convert is read by the kind of the target: a separator when a workbook becomes
// text, a sheet name when text becomes a workbook. The new file stands beside the old one under
// the same base name.
TEST(SpreadSheet, ConvertsBetweenWorkbookAndText)
{
    const QString dir = testsupport::makeTempDir();
    {
        CSpreadSheet book(dir + u("/报表.xlsx"), u("Sheet1"), false);
        ASSERT_TRUE(exportTable(book, kHeads, kRows));
        ASSERT_TRUE(book.Convert(u("\t"))) << book.GetLastError().toStdString();
        // The second call is refused because the first has already made the text file, whose
        // content is checked below.
        EXPECT_FALSE(book.Convert(u("\t")));
    }
    CSpreadSheet text(dir + u("/报表.csv"), u("\t"), false);
    QList<QStringList> expected = kRows;
    expected.prepend(kHeads);
    EXPECT_EQ(allRows(text), expected);

    // Back to a workbook beside it: 报表.csv gives 报表.xlsx, which holds a table already.
    EXPECT_FALSE(text.Convert(u("Sheet1")));
    ASSERT_TRUE(QFile::remove(dir + u("/报表.xlsx")));
    ASSERT_TRUE(text.Convert(u("转换"))) << text.GetLastError().toStdString();
    const Workbook converted = loaded(dir + u("/报表.xlsx"));
    EXPECT_EQ(converted.sheets.value(0).name, u("转换"));
    EXPECT_EQ(converted.sheets.value(0).header, cells(kHeads));
    EXPECT_EQ(converted.sheets.value(0).rows.size(), kRows.size());

    // Repeated heads become column numbers and the first row becomes data.
    CSpreadSheet repeated(dir + u("/rep.txt"), u(","), false);
    // A text file accepts a first row with repeated values, which workbook heads may not have.
    // Converting puts "1" and "2" above it as heads, so both original rows end up as data.
    ASSERT_TRUE(repeated.AddRow({u("x"), u("x")}, 1));
    ASSERT_TRUE(repeated.AddRow({u("1"), u("2")}));
    ASSERT_TRUE(repeated.Convert(u("Sheet1")));
    const WorkbookSheet numbered = loaded(dir + u("/rep.xlsx")).sheets.value(0);
    EXPECT_EQ(numbered.header, cells({u("1"), u("2")}));
    EXPECT_EQ(numbered.rows, (QList<WorkbookRow>{cells({u("x"), u("x")}), cells({u("1"), u("2")})}));

    // A row wider than the heads cannot go into a workbook: no file then.
    CSpreadSheet wide(dir + u("/wide.txt"), u(","), false);
    ASSERT_TRUE(wide.AddRow({u("a")}, 1));
    ASSERT_TRUE(wide.AddRow({u("1"), u("2")}));
    EXPECT_FALSE(wide.Convert(u("Sheet1")));
    EXPECT_FALSE(QFile::exists(dir + u("/wide.xlsx")));
}
