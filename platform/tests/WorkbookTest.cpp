/*
 * Exercises saving and loading .xlsx workbooks on real files in temporary folders. The sheet from
 * quantitySheet is saved and loaded again, read by a Python script, cut and corrupted, and used as
 * the old file that a failing save must leave byte for byte as it was. Those failures come from
 * cells or names that cannot be written, a folder without write permission and a file size limit.
 * parseCsv serves the LibreOffice test, which compares an exported CSV with the cells written.
 * Data files are found relative to the working directory, so the tests must start in the folder
 * that holds data.
 */
#include "platform/testsupport/TestEnvironment.h"
#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

using platform::Workbook;
using platform::WorkbookCell;
using platform::WorkbookRow;
using platform::WorkbookSheet;

namespace {

using testsupport::u;

// Puts # before a number, so that the number 12 and the text "12" look different in a failure
// message.
std::string show(const WorkbookRow& row)
{
    QStringList texts;
    for (const WorkbookCell& cell : row)
        texts << (cell.isEmpty() ? QStringLiteral("<empty>") : cell.isNumber() ? QStringLiteral("#") + cell.toString() : cell.text());
    return texts.join(u'|').toStdString();
}

void expectSameSheet(const WorkbookSheet& actual, const WorkbookSheet& expected)
{
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.header, expected.header) << show(actual.header);
    // Stops this helper before the loop can index past the shorter list. ASSERT_EQ returns from
    // the helper only; the calling test goes on.
    ASSERT_EQ(actual.rows.size(), expected.rows.size()) << expected.name.toStdString();
    for (qsizetype r = 0; r < expected.rows.size(); ++r)
        EXPECT_EQ(actual.rows[r], expected.rows[r]) << "row " << r << ": " << show(actual.rows[r]);
}

// A quantity table with the texts that break naive writers: separators, quotes, line
// breaks, blanks at the ends, XML characters and text that looks like an escape.
WorkbookSheet quantitySheet()
{
    WorkbookSheet sheet;
    sheet.name = u("钢材用量表");
    sheet.header = {u("构件名称"), u("规格"), u("数量"), u("重量(kg)")};
    // The header takes row 1 of the written sheet and these seven take rows 2 to 8, so a row
    // appended by a test lands on row 9. Other tests count on this: the cell names B9, A9 and C9
    // in the failed-write cases, and index 6 for the row ending in an empty text. Adding or
    // removing a row here means changing them too.
    sheet.rows = {
        {u("钢柱 GZ-1"), u("H400×200×8×13"), 4.0, 2581.76},
        {u("钢梁, 主梁"), u("HN300\t150"), 12.0, -0.5},
        {u("说明\"含引号\""), u("O'Neil"), 0.1, 1e-7},
        {u("第一行\n第二行"), u("a\r\nb"), 123456789012.0, 3.0},
        {},
        {u("  前后空格  "), u("<&>"), WorkbookCell(), u("_x0041_")},
        {u("控制\x01字符"), QString(QChar(0)) + u("零"), u("")},
    };
    return sheet;
}

} // namespace

TEST(Workbook, WritesAndReadsBackSheetsOfTextsAndNumbers)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + u("/用量.xlsx");
    Workbook book;
    // The second sheet's only row starts with two empty cells, so its number comes back in the
    // third column only if the gaps keep their place.
    book.sheets = {quantitySheet(), WorkbookSheet{u("Sheet2"), {u("A")}, {{WorkbookCell(), WorkbookCell(), 7.0}}}};
    QString error;
    ASSERT_TRUE(book.save(path, &error)) << error.toStdString();

    Workbook read;
    ASSERT_TRUE(read.load(path, &error)) << error.toStdString();
    ASSERT_EQ(read.sheets.size(), 2);
    WorkbookSheet expected = quantitySheet();
    expected.rows[6].removeLast(); // an empty text is no cell
    expectSameSheet(read.sheets[0], expected);
    expectSameSheet(read.sheets[1], book.sheets[1]);
    // Sheet names are looked up without regard to case; an unknown name gives -1.
    EXPECT_EQ(read.indexOf(u("sheet2")), 1);
    EXPECT_EQ(read.indexOf(u("Sheet3")), -1);

    // Changing it: read whole, add rows, write anew; the other sheet stays.
    read.sheets[0].rows.append({u("新增构件"), u("L50×5"), 2.0, 7.5});
    // Saves over the very file it was loaded from, so the load must not depend on that file
    // staying as it was.
    ASSERT_TRUE(read.save(path, &error)) << error.toStdString();
    Workbook again;
    ASSERT_TRUE(again.load(path, &error)) << error.toStdString();
    ASSERT_EQ(again.sheets.size(), 2);
    expected.rows.append({u("新增构件"), u("L50×5"), 2.0, 7.5});
    expectSameSheet(again.sheets[0], expected);
    expectSameSheet(again.sheets[1], book.sheets[1]);
    // The second save must have replaced the first file under its own name and left no other
    // visible file beside it.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{u("用量.xlsx")});
}

TEST(Workbook, AnotherReaderFindsTheSameCells)
{
    if (!QFile::exists(u("/usr/bin/python3")))
        GTEST_SKIP() << "no /usr/bin/python3";
    const QString path = testsupport::makeTempDir() + u("/book.xlsx");
    Workbook book;
    book.sheets = {quantitySheet()};
    ASSERT_TRUE(book.save(path));

    QProcess python;
    python.start(u("/usr/bin/python3"), {QDir::currentPath() + u("/data/dump_xlsx.py"), path});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The script prints one JSON object: sheet names as keys, each with an array of rows, and each
    // row an array of cells.
    const QJsonObject dumped = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    ASSERT_EQ(dumped.keys(), QStringList{u("钢材用量表")});
    const QJsonArray rows = dumped.value(u("钢材用量表")).toArray();

    const WorkbookSheet sheet = quantitySheet();
    QList<WorkbookRow> all = sheet.rows;
    // The dump does not set the header apart, so it goes in front to make row indexes match.
    all.prepend(sheet.header);
    ASSERT_EQ(rows.size(), all.size());
    for (qsizetype r = 0; r < all.size(); ++r) {
        const QJsonArray cells = rows[r].toArray();
        for (qsizetype c = 0; c < all[r].size(); ++c) {
            const WorkbookCell& cell = all[r][c];
            const QJsonValue value = cells.at(c);
            if (cell.isNumber())
                EXPECT_DOUBLE_EQ(value.toDouble(), cell.number()) << r << "," << c;
            else if (cell.isText())
                EXPECT_EQ(value.toString(), cell.text()) << r << "," << c;
            else
                EXPECT_TRUE(value.isNull() || value.isUndefined()) << r << "," << c;
        }
    }
}

TEST(Workbook, ReadsWorkbooksOfOtherMakers)
{
    // Relationship targets off the usual paths, prefixed elements, rich text with phonetic
    // hints, inline strings, cells without references, formula results, booleans,
    // escapes, styled blank cells, and a chart sheet that holds no cells.
    Workbook book;
    QString error;
    ASSERT_TRUE(book.load(u("data/foreign.xlsx"), &error)) << error.toStdString();
    // The chart sheet is left out of the list rather than read as an empty sheet.
    ASSERT_EQ(book.sheets.size(), 1);
    // The blank row in the middle must stay, or the row after it would move up. The boolean is
    // expected as the text TRUE, not as a number.
    const WorkbookSheet expected{
        u("清单"),
        {u("构件"), u("重量 kg")},
        {{u("钢梁 GL-1"), 125.0}, {}, {WorkbookCell(), u("钢梁 GL-1x"), u("TRUE"), u("a\r\nb_x0041_")}},
    };
    expectSameSheet(book.sheets[0], expected);
}

TEST(Workbook, DamagedOrMissingFilesFailWithAMessage)
{
    const QString dir = testsupport::makeTempDir();
    Workbook good;
    good.sheets = {quantitySheet()};
    ASSERT_TRUE(good.save(dir + u("/good.xlsx")));
    const QByteArray bytes = testsupport::readFile(dir + u("/good.xlsx"));

    const auto write = [&](const QString& name, const QByteArray& content) {
        // The file object is destroyed when the lambda returns, which flushes and closes it, so
        // the content is on disk before load opens the returned path.
        QFile file(dir + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    QByteArray flipped = bytes;
    // Changes every seventh byte but leaves the first 200 and about the last 200 alone, so the
    // file still begins and ends like a zip archive and the damage lies between. XOR with a mask
    // that is not zero changes each byte it touches.
    for (qsizetype i = 200; i < flipped.size() - 200; i += 7)
        flipped[i] = char(flipped[i] ^ 0x5A);
    // The messages keep two cases apart: content that was never a workbook, such as plain text or
    // a script, and a workbook that was cut or corrupted.
    const struct {
        QString path;
        const char* expectedInMessage;
    } cases[] = {
        {dir + u("/missing.xlsx"), "does not exist"},
        {write(u("text.xlsx"), "a,b\r\n1,2\r\n"), "not an .xlsx workbook"},
        {write(u("half.xlsx"), bytes.left(bytes.size() / 2)), "Cannot read the workbook"},
        {write(u("flipped.xlsx"), flipped), "Cannot read the workbook"},
        {u("data/dump_xlsx.py"), "not an .xlsx workbook"},
    };
    for (const auto& c : cases) {
        Workbook book;
        // A sheet already in the book shows whether a failed load leaves the earlier contents in
        // place.
        book.sheets = {WorkbookSheet{u("kept"), {}, {}}};
        QString error;
        EXPECT_FALSE(book.load(c.path, &error)) << c.path.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expectedInMessage))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
        ASSERT_EQ(book.sheets.size(), 1);
        EXPECT_EQ(book.sheets[0].name, u("kept"));
    }
}

TEST(Workbook, AFailedWriteLeavesTheOldWorkbookUntouched)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + u("/报表.xlsx");
    Workbook old;
    old.sheets = {quantitySheet()};
    ASSERT_TRUE(old.save(path));
    const QByteArray before = testsupport::readFile(path);

    // The added row is the only thing wrong with this book, so a refusal must come from that row.
    const auto withRow = [](const WorkbookRow& row) {
        Workbook book;
        book.sheets = {quantitySheet()};
        book.sheets[0].rows.append(row);
        return book;
    };
    const auto named = [](const QString& first, const QString& second) {
        Workbook book;
        book.sheets = {WorkbookSheet{first, {u("A")}, {}}, WorkbookSheet{second, {u("B")}, {}}};
        return book;
    };
    // Each message must point to the culprit. The long text is the second cell of row 9, hence B9;
    // the infinity follows two empty cells, hence C9. The 32-character name is one over the limit
    // of 31, and of two names that clash the second is reported.
    const struct {
        const char* what;
        Workbook book;
        const char* expectedInMessage;
    } cases[] = {
        {"text longer than a cell holds", withRow({u("ok"), QString(40000, u'长')}), "B9"},
        {"number that is not finite", withRow({std::numeric_limits<double>::quiet_NaN()}), "A9"},
        {"infinite number", withRow({WorkbookCell(), WorkbookCell(), HUGE_VAL}), "C9"},
        {"sheet name with a slash", named(u("钢/材"), u("b")), "钢/材"},
        {"sheet name too long", named(u("a"), QString(32, u'表')), "31"},
        {"sheet names equal but for case", named(u("Sheet1"), u("SHEET1")), "SHEET1"},
        {"unnamed sheet", named(u("a"), QString()), "name"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(c.book.save(path, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expectedInMessage))) << c.what << ": " << error.toStdString();
        EXPECT_EQ(testsupport::readFile(path), before) << c.what;
    }
    // Hidden files are listed as well, so a temporary file with a leading dot would also be
    // noticed.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{u("报表.xlsx")});
}

TEST(Workbook, AFolderThatCannotBeWrittenLeavesTheOldWorkbook)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + u("/book.xlsx");
    Workbook old;
    old.sheets = {quantitySheet()};
    ASSERT_TRUE(old.save(path));
    const QByteArray before = testsupport::readFile(path);
    // Without write permission on the folder no file can be created or renamed in it, although the
    // old workbook itself stays writable.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    // Root passes this check whatever the permission bits say; the save is then not tried and the
    // test is skipped.
    const bool folderRefuses = ::access(QFile::encodeName(dir).constData(), W_OK) != 0;
    Workbook changed = old;
    changed.sheets[0].rows.clear();
    QString error;
    const bool saved = folderRefuses ? changed.save(path, &error) : false;
    // Permissions come back before the skip and the checks below, since GTEST_SKIP leaves the test
    // at once and would otherwise leave the folder read-only.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!folderRefuses)
        GTEST_SKIP() << "this user may write a read-only folder";
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(testsupport::readFile(path), before);
}

TEST(Workbook, AWriteTheDiskRefusesLeavesTheOldWorkbook)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + u("/book.xlsx");
    Workbook old;
    old.sheets = {quantitySheet()};
    ASSERT_TRUE(old.save(path));
    const QByteArray before = testsupport::readFile(path);

    // A file size limit fails writes as a full disk would, for any user.
    Workbook bigger = old;
    // Enough rows to take the file past the 4096 bytes allowed below; a smaller workbook could fit
    // and be saved.
    for (int i = 0; i < 2000; ++i)
        bigger.sheets[0].rows.append({QString::number(i) + u("号构件"), double(i)});
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so a process without privileges can
    // raise the soft one again afterwards.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    const bool written = bigger.save(path, &error);
    // The limit holds for the whole process, including test output sent to a file, so it is lifted
    // before any result is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(testsupport::readFile(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{u("book.xlsx")});
}

namespace {

// Rows of fields of a CSV text. A field in double quotes may hold separators, line breaks and
// doubled quotes; any line break ends a row outside quotes.
QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // For example, the text "a""b",c gives one row of two fields: a"b and c. The doubled quote
    // adds one quote and skips the second, while a single quote ends the quoted part.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            // exchange hands over the finished field and leaves an empty one for the next, so two
            // commas in a row give an empty field.
            row << std::exchange(field, QString());
        } else if (c == u'\r' || c == u'\n') {
            // A carriage return with a line feed after it is one break; taken as two, it would add
            // a row holding one empty field.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            row << std::exchange(field, QString());
            rows << std::exchange(row, QStringList());
        } else {
            field += c;
        }
    }
    // Keeps a last row that has no line break after it. When the text ends with a break both are
    // empty here, and no extra row is added.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

} // namespace

TEST(Workbook, LibreOfficeOpensTheWrittenWorkbook)
{
    // The program may be installed under either name; the test is skipped if neither is found.
    QString office = QStandardPaths::findExecutable(u("soffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(u("libreoffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (make test installs libreoffice-calc-nogui)";

    const QString dir = testsupport::makeTempDir();
    Workbook book;
    book.sheets = {WorkbookSheet{u("钢材"), {u("名称"), u("数量")},
        {{u("钢梁, 主梁"), 12.0}, {u("说明\"引号\""), 2.5}, {u("第一行\n第二行"), -0.5}, {WorkbookCell(), 7.0},
            {u("  前后空格  "), u("<&>")}}}};
    ASSERT_TRUE(book.save(dir + u("/book.xlsx")));

    // A profile folder of its own, so runs never share LibreOffice's lock or settings, and a
    // time limit that also ends the processes LibreOffice starts (timeout kills its group).
    constexpr int limitSeconds = 120;
    QProcess process;
    process.setWorkingDirectory(dir);
    // The export options have to agree with how the result is read below: as UTF-8, with commas
    // between fields and double quotes around them.
    process.start(u("timeout"), {u("--kill-after=10"), QString::number(limitSeconds), office,
                                    u("-env:UserInstallation=file://") + dir + u("/profile"), u("--headless"),
                                    u("--norestore"), u("--convert-to"), u("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                                    u("--outdir"), dir, dir + u("/book.xlsx")});
    // Waits 150 s, longer than the 120 s limit and the 10 s before the forced kill together, so
    // timeout acts first and its exit code can be read.
    ASSERT_TRUE(process.waitForFinished((limitSeconds + 30) * 1000));
    // timeout exits with 124 when the limit ran out; testing this first gives a clearer message
    // than the check for 0.
    ASSERT_NE(process.exitCode(), 124) << "LibreOffice did not finish within " << limitSeconds << " s";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString csv = QString::fromUtf8(testsupport::readFile(dir + u("/book.csv")));
    ASSERT_FALSE(csv.isEmpty()) << "no CSV written: " << process.readAllStandardOutput().toStdString()
                                << process.readAllStandardError().toStdString();
    // The CSV holds texts only, so 12.0 is expected as 12, and the empty cell before 7 as an empty
    // field.
    const QList<QStringList> expected = {
        {u("名称"), u("数量")},
        {u("钢梁, 主梁"), u("12")},
        {u("说明\"引号\""), u("2.5")},
        {u("第一行\n第二行"), u("-0.5")},
        {u(""), u("7")},
        {u("  前后空格  "), u("<&>")},
    };
    EXPECT_EQ(parseCsv(csv), expected) << csv.toStdString();
}
