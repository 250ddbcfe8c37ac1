#include "ReportTestSupport.h"

#include "merovast/reportout/dialogs/ReportOutput.h"
#include "merovast/reportout/model/WorkbookOutput.h"
#include "platform/file/FileReplacer.h"
#include "platform/file/WriteError.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

int fileMode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// What the link `path` holds; empty when it is no link.
QString heldLink(const QString& path)
{
    char held[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), held, sizeof held);
    return size > 0 ? QFile::decodeName(QByteArray(held, size)) : QString();
}

class WorkbookOutputFailureTest : public favreport::ProjectFixture {
protected:
    // The first table of the contents with its masses, as the chooser's defaults give it,
    // whichever table an earlier test chose.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        CReportTblOpt::Singleton().SetStatType({1, 0, 0, 0, 0});
        content().SelectTbl(1);
    }
    static report::IPrintTblContent& content()
    {
        return *static_cast<report::IPrintTblContent*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_REPORT));
    }
    // The box of a failed output: the file and the reason.
    static QString toldFailure(const QString& path, const QString& reason)
    {
        return u("输出失败：无法写入文件“") + path + u("”：") + reason + u("。");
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
        EXPECT_EQ(boxes.requests[0].text, toldFailure(path, reason));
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

        merovast::WorkbookOutputFailure failure;
        EXPECT_FALSE(merovast::WriteTableToWorkbook(content(), path, &failure));
        EXPECT_EQ(failure.writeError.code, refused.code());
        EXPECT_EQ(failure.writeError.path, path);
        EXPECT_EQ(failure.reason, refused.reason());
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
        check.expectEqual(told, {toldFailure(path, u("没有写入权限"))}, u("told"));
        check.expectEqual(testsupport::readFile(path), before, u("the workbook"));
        check.expectEqual(testsupport::folderFiles(folder), entries, u("the folder"));
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

// 输出到 Excel replaces the file its name stands for, as every other save does: a workbook
// kept private stays private, and a link named as the workbook stays a link while the file it
// leads to gets the table. Only the table is in the new workbook: nothing of the old file (its
// rows, its other sheets) is kept.
TEST_F(WorkbookOutputFailureTest, TheOutputReplacesTheFileItsNameStandsFor)
{
    buildSample();
    const favreport::TableCells expected = favreport::tableCells(content());
    ASSERT_FALSE(expected.rows.isEmpty());
    platform::Workbook old;
    old.sheets = {{u("Sheet1"), {platform::WorkbookCell(u("旧表头"))}, {{platform::WorkbookCell(u("旧行"))}}},
                  {u("其他"), {platform::WorkbookCell(u("旧"))}, {}}};

    // In each case's folder, the workbook is named in named/; a link there leads to elsewhere/.
    const struct {
        const char* what;
        int mode;
        const char* link; // what the link named as the workbook holds; none: the workbook itself
    } cases[] = {
        {"a private workbook", 0600, nullptr},
        {"a workbook its group may read", 0640, nullptr},
        {"a link to a private workbook elsewhere", 0600, "<absolute>"},
        {"a relative link", 0600, "../elsewhere/汇总.xlsx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = testsupport::makeTempDir(u("named"));
        ASSERT_TRUE(QDir(root).mkdir(u("named")) && QDir(root).mkdir(u("elsewhere")));
        const QString named = root + u("/named/汇总.xlsx");
        const QString written = c.link ? root + u("/elsewhere/汇总.xlsx") : named;
        ASSERT_TRUE(old.save(written));
        ASSERT_EQ(::chmod(QFile::encodeName(written).constData(), mode_t(c.mode)), 0);
        const QString linkText = !c.link ? QString() : u(c.link) == u("<absolute>") ? written : u(c.link);
        if (c.link) {
            ASSERT_EQ(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(named).constData()), 0);
        }

        merovast::ReportOutput output(nullptr, [] { return u("/项目/样例.vlp"); });
        BoxRecorder boxes;
        EXPECT_TRUE(output.WriteWorkbook(named));
        ASSERT_EQ(boxes.requests.size(), 1u);
        EXPECT_EQ(boxes.requests[0].text, u("输出完成！"));

        EXPECT_EQ(heldLink(named), linkText);
        EXPECT_EQ(fileMode(written), c.mode);
        platform::Workbook book;
        QString error;
        EXPECT_TRUE(book.load(written, &error)) << error.toStdString();
        EXPECT_EQ(book.sheets.size(), 1);
        if (!book.sheets.isEmpty()) {
            EXPECT_EQ(book.sheets[0].name, u("Sheet1"));
            const favreport::TableCells cells = favreport::workbookCells(book.sheets[0]);
            EXPECT_EQ(cells.heads, expected.heads);
            EXPECT_EQ(cells.rows, expected.rows);
        }
        EXPECT_EQ(testsupport::folderFiles(root + u("/named")), QStringList{u("汇总.xlsx")});
        EXPECT_EQ(testsupport::folderFiles(root + u("/elsewhere")), c.link ? QStringList{u("汇总.xlsx")} : QStringList{});
    }
}

// A pipe nobody reads, named as the workbook, is told at once and stays the pipe it is; it
// used to be replaced by a regular file and "输出完成！" shown.
TEST_F(WorkbookOutputFailureTest, APipeNobodyReadsIsToldAtOnceAndKept)
{
    buildSample();
    const QString dir = testsupport::makeTempDir(u("pipe"));
    const QString pipe = dir + u("/汇总.xlsx");
    const testsupport::UnreadPipe unread(pipe);
    ASSERT_TRUE(unread.made());
    const auto start = std::chrono::steady_clock::now();
    expectToldFailure(pipe, u("没有程序在读取这个管道"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(testsupport::folderFiles(dir), QStringList{u("汇总.xlsx")});
}

// An output killed while it writes leaves the earlier workbook and at most the writer's own
// working file, whose marked name the program knows as its own and removes later; an output
// that made a scratch folder of its own left that behind.
TEST_F(WorkbookOutputFailureTest, AKilledOutputLeavesAtMostTheWritersWorkingFile)
{
    buildSample();
    const QString dir = testsupport::makeTempDir(u("killed"));
    const QString path = dir + u("/汇总.xlsx");
    ASSERT_TRUE(merovast::WriteTableToWorkbook(content(), path, nullptr));
    const QByteArray before = testsupport::readFile(path);

    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::FileReplacer::SetFaultHook([](platform::FileReplacer::Step step, const QString&, qint64, qint64) {
            if (step == platform::FileReplacer::Step::write)
                std::raise(SIGKILL);
            return 0;
        });
        merovast::WriteTableToWorkbook(content(), path, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the output was not killed while it wrote";

    EXPECT_EQ(testsupport::readFile(path), before);
    QStringList left = testsupport::folderFiles(dir);
    EXPECT_TRUE(left.removeOne(u("汇总.xlsx")));
    EXPECT_LE(left.size(), 1) << left.join(u' ').toStdString();
    for (const QString& name : left) {
        EXPECT_TRUE(QFileInfo(dir + u'/' + name).isFile()) << name.toStdString();
        EXPECT_EQ(platform::nameBehindTemporary(name), u("汇总.xlsx")) << name.toStdString();
    }
}

} // namespace workbookoutputfailuretest
