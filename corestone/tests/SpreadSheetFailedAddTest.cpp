#include "corestone/services/SpreadSheet.h"
#include "platform/testsupport/TestEnvironment.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

using misc::CSpreadSheet;

namespace {

using testsupport::u;

// Outside a transaction every add is written at once; one that cannot be written (a cell
// longer than a workbook holds) must not stay in the table and fail every later add.
TEST(SpreadSheetFailedAdd, ARefusedRowLeavesNothingBehind)
{
    const QString path = testsupport::makeTempDir() + u("/book.xlsx");
    CSpreadSheet sheet(path, u("Sheet1"), false);
    ASSERT_TRUE(sheet.AddHeaders({u("名称"), u("说明")}, true)) << sheet.GetLastError().toStdString();

    EXPECT_FALSE(sheet.AddRow({u("钢梁"), QString(40000, u'长')}));
    EXPECT_TRUE(sheet.GetLastError().contains(u("B2"))) << sheet.GetLastError().toStdString();
    EXPECT_EQ(sheet.GetTotalRows(), 1);

    ASSERT_TRUE(sheet.AddRow({u("钢柱"), u("GZ-1")})) << sheet.GetLastError().toStdString();
    EXPECT_EQ(sheet.GetTotalRows(), 2);
    platform::Workbook book;
    QString error;
    ASSERT_TRUE(book.load(path, &error)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets[0].rows, (QList<platform::WorkbookRow>{{u("钢柱"), u("GZ-1")}}));
}

TEST(SpreadSheetFailedAdd, ASuccessfulCommitEndsAnOldError)
{
    const QString path = testsupport::makeTempDir() + u("/new.txt");
    CSpreadSheet sheet(path, u(","), false);
    EXPECT_EQ(sheet.GetLastError(), u("Error in opening file\n"));
    ASSERT_TRUE(sheet.AddHeaders({u("a"), u("b")}, true));
    EXPECT_EQ(sheet.GetLastError(), QString());
}

} // namespace
