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

// The files of `dir` a user sees, hidden ones included, without the test's filler.
QStringList userFiles(const QString& dir)
{
    QStringList files = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    files.removeAll(QStringLiteral(".filler"));
    return files;
}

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
    const struct {
        const char* what;
        bool readOnly;
        int code;
        const char* reason;
    } cases[] = {
        {"full disk", false, ENOSPC, "磁盘空间不足"},
        {"read-only disk", true, EROFS, "没有写入权限"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SmallDisk disk;
        const QString path = disk.path() + u("/报表.xlsx");
        ASSERT_TRUE(smallBook(3).save(path));
        const QByteArray before = testsupport::readFile(path);
        ASSERT_FALSE(before.isEmpty());

        std::optional<testsupport::FailingWrites> refused;
        const bool prepared = c.readOnly ? disk.remountReadOnly() : disk.fill();
        if (!prepared) {
            ASSERT_FALSE(disk.mounted()) << "the mounted disk could not be filled or remounted";
            refused.emplace(0, c.code);
        }
        SCOPED_TRACE(disk.how().toStdString());

        QString error;
        platform::WriteError writeError;
        EXPECT_FALSE(smallBook(20).save(path, &error, &writeError));
        EXPECT_EQ(writeError.code, c.code);
        EXPECT_EQ(writeError.path, path);
        EXPECT_EQ(writeError.reason(), u(c.reason));
        EXPECT_TRUE(error.contains(path) && error.contains(u(c.reason))) << error.toStdString();
        EXPECT_EQ(testsupport::readFile(path), before);
        EXPECT_EQ(userFiles(disk.path()), QStringList{u("报表.xlsx")});
    }
}

} // namespace workbookdisk
