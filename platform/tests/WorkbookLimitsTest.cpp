#include "platform/testsupport/TestEnvironment.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Workbook;
using platform::WorkbookCell;
using platform::WorkbookRow;
using platform::WorkbookSheet;

namespace {

using testsupport::u;

// `count` characters made of `piece` repeated and cut.
QString filled(const QString& piece, qsizetype count)
{
    QString text;
    while (text.size() < count)
        text += piece;
    text.truncate(count);
    return text;
}

WorkbookRow roundTrip(const WorkbookRow& row, QString* error)
{
    const QString path = testsupport::makeTempDir() + u("/limits.xlsx");
    Workbook book;
    book.sheets = {WorkbookSheet{u("Sheet1"), {u("value")}, {row}}};
    if (!book.save(path, error))
        return {};
    Workbook read;
    if (!read.load(path, error) || read.sheets.size() != 1 || read.sheets[0].rows.size() != 1)
        return {};
    return read.sheets[0].rows[0];
}

// Excel's limit is on the text: escapes that make it longer in the file do not count.
TEST(WorkbookLimits, TextsUpToTheLimitSurviveWhateverTheyHold)
{
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"escape-like sequences", filled(u("_x0041_"), 32767)},
        {"control characters", filled(u("a\x01\x02\r\x1f"), 32767)},
        {"NUL and non-characters", filled(QString(QChar(0)) + QChar(0xFFFF) + QChar(0xFFFE) + u("钢"), 32767)},
        {"XML markup", filled(u("<&>\""), 32767)},
        {"a lone surrogate", filled(QString(QChar(0xD800)) + u("x"), 32767)},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.text.size(), 32767);
        QString error;
        const WorkbookRow row = roundTrip({c.text}, &error);
        ASSERT_EQ(row.size(), 1) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(row[0].isText()) << c.what;
        EXPECT_EQ(row[0].text(), c.text) << c.what;
    }

    Workbook tooLong;
    tooLong.sheets = {WorkbookSheet{u("Sheet1"), {u("value")}, {{u("ok"), filled(u("a"), 32768)}}}};
    const QString path = testsupport::makeTempDir() + u("/long.xlsx");
    QString error;
    EXPECT_FALSE(tooLong.save(path, &error));
    EXPECT_TRUE(error.contains(u("B2"))) << error.toStdString();
    EXPECT_TRUE(error.contains(u("32767"))) << error.toStdString();
}

TEST(WorkbookLimits, EveryFiniteDoubleReadsBackTheSame)
{
    const double cases[] = {
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        -0.0,
        9007199254740993.0, // 2^53 + 1, which a double holds as 2^53
        9007199254740995.0,
        0.1 + 0.2, // needs 17 digits
        1e-7,
        123456789012.0,
    };
    WorkbookRow row;
    for (double value : cases)
        row << value;
    QString error;
    const WorkbookRow read = roundTrip(row, &error);
    ASSERT_EQ(read.size(), row.size()) << error.toStdString();
    for (qsizetype i = 0; i < row.size(); ++i) {
        ASSERT_TRUE(read[i].isNumber()) << i;
        EXPECT_EQ(read[i].number(), row[i].number()) << i << ": " << read[i].toString().toStdString();
        EXPECT_EQ(std::signbit(read[i].number()), std::signbit(row[i].number())) << i;
    }
}

// Another program's number text beyond a double (written by hand into the sheet's XML)
// is a problem of that cell, not of the workbook. The first sheet ends with an inline
// text, the second holds only numbers: readers may take different ways through them.
TEST(WorkbookLimits, ANumberNoDoubleHoldsIsACellProblem)
{
    Workbook book;
    QString error;
    QStringList problems;
    ASSERT_TRUE(book.load(u("data/out-of-range.xlsx"), &error, &problems)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.sheets[0].header, WorkbookRow{u("value")});
    EXPECT_EQ(book.sheets[1].header, WorkbookRow{1.0});
    EXPECT_EQ(book.sheets[0].rows.value(4), WorkbookRow{u("end")});
    for (const WorkbookSheet& sheet : book.sheets) {
        ASSERT_GE(sheet.rows.size(), 4) << sheet.name.toStdString();
        EXPECT_EQ(sheet.rows[0], (WorkbookRow{u("1e999"), 12.5}));
        EXPECT_EQ(sheet.rows[1], (WorkbookRow{u("-1.8e308")}));
        EXPECT_EQ(sheet.rows[2], (WorkbookRow{2500.0}));
        EXPECT_EQ(sheet.rows[3], (WorkbookRow{u("1e-400")}));
    }
    ASSERT_EQ(problems.size(), 6) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].contains(u("\"Numbers\", cell A2"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains(u("A3"))) << problems[1].toStdString();
    EXPECT_TRUE(problems[2].contains(u("A5"))) << problems[2].toStdString();
    EXPECT_TRUE(problems[3].contains(u("\"Plain\", cell A2"))) << problems[3].toStdString();

    // Callers that do not ask for the problems get the cells all the same.
    Workbook again;
    EXPECT_TRUE(again.load(u("data/out-of-range.xlsx")));
    EXPECT_EQ(again.sheets, book.sheets);
}

// Sheets that name one part share its cells; each counts against the workbook's cells.
TEST(WorkbookLimits, SheetsSharingAPartShareItsCells)
{
    Workbook book;
    QString error;
    ASSERT_TRUE(book.load(u("data/shared-small.xlsx"), &error)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.sheets[0].name, u("S1"));
    EXPECT_EQ(book.sheets[1].name, u("S2"));
    EXPECT_EQ(book.sheets[0].header, (WorkbookRow{1.0, WorkbookCell(), 1.0}));
    EXPECT_EQ(book.sheets[1].header, book.sheets[0].header);
    EXPECT_EQ(book.sheets[1].rows, book.sheets[0].rows);
    ASSERT_EQ(book.sheets[0].rows.size(), 2);
    // Shared, not read twice: both sheets hold the same row storage until one is changed.
    EXPECT_EQ(book.sheets[0].rows[0].constData(), book.sheets[1].rows[0].constData());
}

// A 4 KB file whose four sheets name one part of 257 rows reaching column XFD: 16.8 million
// cells in all, more than a workbook may hold. The load fails with a message and without
// reading the part four times; run in a child so that its peak memory can be measured.
TEST(WorkbookLimits, SharedSheetsBeyondTheWorkbookCellsAreRefusedInBoundedMemory)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Workbook book;
        book.sheets = {WorkbookSheet{u("kept"), {}, {}}};
        QString error;
        const bool loaded = book.load(u("data/shared-sheets.xlsx"), &error);
        const bool said = error.contains(u("more than 16777216 cells")) && error.contains(u("shared-sheets.xlsx"));
        _exit(!loaded && said && book.sheets.size() == 1 ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the workbook was read, or refused without the message";
    // One read of the part holds 4.2 million cells (about 180 MB); four reads held 720 MB.
    EXPECT_LT(usage.ru_maxrss, 400 * 1024) << "peak kB";
}

} // namespace
