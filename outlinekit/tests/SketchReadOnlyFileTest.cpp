// A sketch file its owner made read-only, saved by an ordinary user.
#include "SketchTestSupport.h"

#include "outlinekit/model/SketchPLineDomain.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <sys/stat.h>

using namespace sketchtest;

// Not replaced: the user is told why, and the sketch and its folder stay as they were. Run as
// an ordinary user, whom the permissions bind.
TEST(SketchReadOnlyFile, IsToldAndKept)
{
    const auto run = testsupport::runAsOrdinaryUser([](const QString& folder, testsupport::ChildChecks& check) {
        FakeEditHost host;
        host.path = folder + QStringLiteral("/plan.skc");
        CSketchPLineDomain earlier(startingSquare());
        earlier.SetEditHost(&host);
        check.expect(earlier.Save() && ::chmod(QFile::encodeName(host.path).constData(), 0444) == 0,
                     QStringLiteral("no read-only sketch"));
        const QByteArray before = testsupport::readFile(host.path);
        const QStringList entries = testsupport::folderFiles(folder);
        auto nodes = startingSquare();
        nodes[3] = node(80, 100, 300, -260.0004);
        CSketchPLineDomain changed(nodes);
        changed.SetEditHost(&host);
        testsupport::MessageBoxRecorder boxes;
        check.expect(!changed.Save(), QStringLiteral("a read-only sketch was written"));
        check.expectEqual(boxes.texts(), {QStringLiteral("不能保存草图文件“%1”：没有写入权限。").arg(host.path)},
                          QStringLiteral("told"));
        check.expectEqual(testsupport::readFile(host.path), before, QStringLiteral("the sketch"));
        check.expectEqual(testsupport::folderFiles(folder), entries, QStringLiteral("the folder"));
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}
