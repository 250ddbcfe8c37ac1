#include "platform/file/WriteError.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"
#include "platform/workbook/Workbook.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace workbookdisk {

using platform::Workbook;
using platform::WorkbookSheet;
using testsupport::u;

Workbook smallBook(int rows)
{
    Workbook book;
    WorkbookSheet sheet{u("用量"), {u("构件"), u("重量")}, {}};
    for (int i = 0; i < rows; ++i)
        sheet.rows.append({QString::number(i) + u("号钢梁"), double(i) * 1.5});
    book.sheets = {sheet};
    return book;
}

// A workbook far smaller than Qt's write buffer, over an earlier one, on a disk with no room
// or one mounted read-only: the case in which a save used to report success and leave an
// empty file.
TEST(WorkbookDisk, AFailedWriteKeepsTheEarlierWorkbookAndSaysWhy)
{
    for (const testsupport::Refusal refusal : testsupport::kRefusals) {
        testsupport::SmallDisk disk;
        const QString path = disk.path() + u("/报表.xlsx");
        ASSERT_TRUE(smallBook(3).save(path));
        const QByteArray before = testsupport::readFile(path);
        ASSERT_FALSE(before.isEmpty());

        const testsupport::RefusedWrites refused(disk, refusal);
        SCOPED_TRACE(std::string(refused.what()) + ", " + disk.how().toStdString());

        QString error;
        platform::WriteError writeError;
        EXPECT_FALSE(smallBook(20).save(path, &error, &writeError));
        EXPECT_EQ(writeError.code, refused.code());
        EXPECT_EQ(writeError.path, path);
        EXPECT_EQ(writeError.reason(), refused.reason());
        EXPECT_TRUE(error.contains(path) && error.contains(refused.reason())) << error.toStdString();
        EXPECT_EQ(testsupport::readFile(path), before);
        EXPECT_EQ(disk.files(), QStringList{u("报表.xlsx")});
    }
}

} // namespace workbookdisk
