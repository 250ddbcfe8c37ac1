#include "ReportTestSupport.h"

#include "merovast/reportout/dialogs/ReportOutput.h"
#include "merovast/reportout/model/WorkbookOutput.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/file/WriteError.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"

#include <QDir>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace workbookoutputfailuretest {

using testsupport::u;

// Every message box with its caption and type, answered OK.
class BoxRecorder {
public:
    BoxRecorder()
        : m_previous(platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            requests.push_back(request);
            return int(platform::IDOK);
        }))
    {
    }
    ~BoxRecorder() { platform::setMessageBoxHandler(m_previous); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<platform::MessageBoxRequest> requests;

private:
    platform::MessageBoxHandler m_previous;
};

class WorkbookOutputFailureTest : public favreport::ProjectFixture {
protected:
    static report::IPrintTblContent& content()
    {
        return *static_cast<report::IPrintTblContent*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_REPORT));
    }
    // Writes the workbook as 输出到 Excel does and expects the one box it shows for a write
    // the disk refused.
    void expectToldFailure(const QString& path, const QString& reason)
    {
        merovast::ReportOutput output(nullptr, [] { return u("/项目/样例.vlp"); });
        BoxRecorder boxes;
        favreport::LogRecorder log;
        EXPECT_FALSE(output.WriteWorkbook(path));
        ASSERT_EQ(boxes.requests.size(), 1u);
        EXPECT_EQ(boxes.requests[0].text, u("输出失败：") + reason + u("。"));
        EXPECT_EQ(boxes.requests[0].type, platform::MB_OK | platform::MB_ICONERROR);
        EXPECT_EQ(boxes.requests[0].caption, u("Merovast"));
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].contains(path)) << log.lines[0].toStdString();
    }
};

// A small table over an earlier workbook, on a disk with no room and on one mounted
// read-only: the output used to say "输出完成！" and leave an empty workbook.
TEST_F(WorkbookOutputFailureTest, ARefusedWriteKeepsTheEarlierWorkbookAndTellsWhy)
{
    buildSample();
    for (const testsupport::Refusal refusal : testsupport::kRefusals) {
        testsupport::SmallDisk disk;
        const QString path = disk.path() + u("/汇总.xlsx");
        ASSERT_TRUE(merovast::WriteTableToWorkbook(content(), path, nullptr));
        const QByteArray before = testsupport::readFile(path);
        ASSERT_FALSE(before.isEmpty());

        const testsupport::RefusedWrites refused(disk, refusal);
        SCOPED_TRACE(std::string(refused.what()) + ", " + disk.how().toStdString());

        expectToldFailure(path, refused.reason());
        EXPECT_EQ(testsupport::readFile(path), before);
        EXPECT_EQ(disk.files(), QStringList{u("汇总.xlsx")});

        platform::WriteError error;
        EXPECT_FALSE(merovast::WriteTableToWorkbook(content(), path, nullptr, &error));
        EXPECT_EQ(error.code, refused.code());
        EXPECT_EQ(error.path, path);
    }
}

// The finished workbook is put in place through the platform's rename: a refusal there (a
// file another user owns in a shared folder) is told the same way, and a folder that is not
// there is named as such.
TEST_F(WorkbookOutputFailureTest, ARefusedRenameOrAMissingFolderIsToldByItsReason)
{
    buildSample();
    const QString dir = testsupport::makeTempDir(u("workbook"));
    const QString path = dir + u("/汇总.xlsx");
    ASSERT_TRUE(merovast::WriteTableToWorkbook(content(), path, nullptr));
    const QByteArray before = testsupport::readFile(path);
    {
        testsupport::FailingRenames refused(u("汇总.xlsx"), EPERM);
        expectToldFailure(path, u("没有写入权限"));
    }
    EXPECT_EQ(testsupport::readFile(path), before);
    EXPECT_EQ(testsupport::folderFiles(dir), QStringList{u("汇总.xlsx")});

    expectToldFailure(dir + u("/没有的文件夹/汇总.xlsx"), u("文件夹不存在"));
    EXPECT_EQ(testsupport::folderFiles(dir), QStringList{u("汇总.xlsx")});
}

// A workbook its owner made read-only is not replaced by 输出到 Excel: told, kept, nothing
// beside it. Run as an ordinary user, whom the permissions bind.
TEST_F(WorkbookOutputFailureTest, AReadOnlyWorkbookIsToldAndKept)
{
    buildSample();
    const auto run = testsupport::runAsOrdinaryUser([&](const QString& folder, testsupport::ChildChecks& check) {
        const QString path = folder + u("/汇总.xlsx");
        check.expect(merovast::WriteTableToWorkbook(content(), path, nullptr)
                         && ::chmod(QFile::encodeName(path).constData(), 0444) == 0,
                     u("no read-only workbook"));
        const QByteArray before = testsupport::readFile(path);
        const QStringList entries = testsupport::folderFiles(folder);
        merovast::ReportOutput output(nullptr, [] { return u("/项目/样例.vlp"); });
        BoxRecorder boxes;
        favreport::LogRecorder log;
        check.expect(!output.WriteWorkbook(path), u("a read-only workbook was written"));
        QStringList told;
        for (const auto& request : boxes.requests)
            told << request.text;
        check.expectEqual(told, {u("输出失败：没有写入权限。")}, u("told"));
        check.expectEqual(testsupport::readFile(path), before, u("the workbook"));
        check.expectEqual(testsupport::folderFiles(folder), entries, u("the folder"));
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

} // namespace workbookoutputfailuretest
