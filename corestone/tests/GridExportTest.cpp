// The grid's texts saved to a delimited file over an earlier one, on a disk that cannot take it.
#include "GridTestSupport.h"

#include "platform/file/FileReplacer.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

using namespace gridtest;
using testsupport::u;

namespace {

// A grid of a few hundred bytes: far below what Qt buffers before its last flush.
std::unique_ptr<CGridCtrl> smallGrid()
{
    auto grid = std::make_unique<CGridCtrl>(3, 3);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            grid->SetItemText(row, col, u("新%1,%2").arg(row).arg(col));
    return grid;
}

const QByteArray kEarlier = "key,tag\nh0,\"a,b\"\nh1,c\n";

} // namespace

TEST(GridExport, AFullDiskLeavesTheEarlierFileAndTellsWhy)
{
    testsupport::MessageBoxRecorder boxes;
    testsupport::SmallDisk disk;
    const QString path = disk.path() + u("/钢材表.csv");
    ASSERT_TRUE(testsupport::writeFile(path, kEarlier));
    std::optional<testsupport::RefusedWrites> noRoom(std::in_place, disk, testsupport::Refusal::noRoom);
    SCOPED_TRACE(disk.how().toStdString());

    EXPECT_FALSE(smallGrid()->Save(path));
    EXPECT_EQ(testsupport::readFile(path), kEarlier);
    EXPECT_EQ(disk.files(), QStringList{u("钢材表.csv")});
    EXPECT_EQ(boxes.texts(), QStringList{u("Unable to save grid list\n无法保存文件“") + path + u("”：磁盘空间不足。")});

    // With room again the same grid replaces the file whole.
    noRoom.reset();
    disk.empty();
    ASSERT_TRUE(smallGrid()->Save(path, u'\t'));
    EXPECT_EQ(testsupport::readFile(path),
        u("新0,0\t新0,1\t新0,2\n新1,0\t新1,1\t新1,2\n新2,0\t新2,1\t新2,2\n").toUtf8());
    EXPECT_EQ(disk.files(), QStringList{u("钢材表.csv")});
    EXPECT_EQ(boxes.texts().size(), 1);
}

// A file that cannot be made beside the old one is the file's failure; one that cannot take
// the old one's place is the list's.
TEST(GridExport, ARefusedWriteLeavesTheEarlierFileAndTellsWhy)
{
    using Step = platform::FileReplacer::Step;
    const struct {
        const char* name;
        Step step;
        int code;
        const char* headline;
    } cases[] = {
        {"read-only disk", Step::create, EROFS, ""},
        {"rename refused", Step::rename, EPERM, "Unable to save grid list\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MessageBoxRecorder boxes;
        testsupport::SmallDisk disk;
        const QString path = disk.path() + u("/钢材表.csv");
        ASSERT_TRUE(testsupport::writeFile(path, kEarlier));
        struct HookReset {
            ~HookReset() { platform::FileReplacer::SetFaultHook({}); }
        } reset;
        const bool realDisk = c.step == Step::create && disk.remountReadOnly();
        if (!realDisk)
            platform::FileReplacer::SetFaultHook(
                [&](Step step, const QString&, qint64, qint64) { return step == c.step ? c.code : 0; });
        SCOPED_TRACE(realDisk ? disk.how().toStdString() : std::string("the replacer's fault hook"));

        EXPECT_FALSE(smallGrid()->Save(path));
        EXPECT_EQ(testsupport::readFile(path), kEarlier);
        EXPECT_EQ(disk.files(), QStringList{u("钢材表.csv")});
        EXPECT_EQ(boxes.texts(), QStringList{u(c.headline) + u("无法保存文件“") + path + u("”：没有写入权限。")});
    }
}

// A list file its owner made read-only is not replaced, and the user is told why. Run as an
// ordinary user, whom the permissions bind.
TEST(GridExport, AReadOnlyFileIsRefusedAndTold)
{
    const auto run = testsupport::runAsOrdinaryUser([](const QString& folder, testsupport::ChildChecks& check) {
        const QString path = folder + u("/钢材表.csv");
        check.expect(testsupport::writeFile(path, kEarlier) && ::chmod(QFile::encodeName(path).constData(), 0444) == 0,
                     u("no read-only file"));
        const QStringList entries = testsupport::folderFiles(folder);
        testsupport::MessageBoxRecorder boxes;
        check.expect(!smallGrid()->Save(path), u("a read-only file was written"));
        check.expectEqual(testsupport::readFile(path), kEarlier, u("the file"));
        check.expectEqual(testsupport::folderFiles(folder), entries, u("the folder"));
        check.expectEqual(boxes.texts(), {u("无法保存文件“") + path + u("”：没有写入权限。")}, u("told"));
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}
