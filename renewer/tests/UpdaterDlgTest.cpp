// The updater's window driven through whole runs: the real job against the test server for a
// download, scripted jobs through the same notifier for an installation and for closes.
#include "RenewerTestSupport.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testsupport/TestEnvironment.h"
#include "renewer/app/UpdaterDlg.h"
#include "renewer/model/DownloadPack.h"
#include "renewer/model/PackageSignature.h"
#include "renewer/model/ProgressNotifier.h"
#include "renewer/model/UpdateLog.h"

#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

using namespace renewer_test;

namespace {

// Adds to the base fixture a view of the log limited to the current test, and a way to run the
// window's event loop under a time limit.
class UpdaterDlgTest : public RenewerTest {
protected:
    void SetUp() override
    {
        RenewerTest::SetUp();
        // The day's log is shared by all runs of that day, so its length now marks where this
        // test's lines begin.
        m_logStart = TodayLog().size();
        // Otherwise Qt could end the loop with code 0 when the last window closes, and a run would
        // look finished without the updater having ended it.
        qApp->setQuitOnLastWindowClosed(false);
    }

    QByteArray TodayLog() const { return FileBytes(CUpdateLog::DayFilePath(QDateTime::currentDateTime())); }
    // The lines this test wrote, in the log's code page.
    QByteArray NewLog() const { return TodayLog().mid(m_logStart); }
    static QByteArray Ansi(const QString& text) { return platform::toAnsi(text); }

    // Runs the program's event loop until the window ends it, as the updater's main does.
    static bool RunUntilClosed(CUpdaterDlg& dialog)
    {
        // The guard keeps a window that never ends from hanging the tests: after 60 seconds it
        // leaves the loop with code 1, and the run counts as failed.
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QApplication::exit(1);
        });
        guard.start(60000);
        dialog.Start();
        return QApplication::exec() == 0 && !timedOut;
    }

    // The pointer is not checked, so the dialog must have its tray icon.
    static QSystemTrayIcon& Tray(CUpdaterDlg& dialog) { return *dialog.findChild<QSystemTrayIcon*>(); }

    qsizetype m_logStart = 0;
};

} // namespace

TEST_F(UpdaterDlgTest, DownloadRunsHiddenWithProgressInTheTipAndEndsItself)
{
    // The installed main program is older than the page's version.
    ASSERT_TRUE(QFile::copy(QStringLiteral(STANDIN_OLD), m_program + QStringLiteral("/merovast")));
    TestHttpServer server;
    // The bytes need not form an archive, since this run downloads and checks the package but does
    // not unpack it.
    QByteArray package(300000, '\0');
    for (auto& byte : package)
        byte = char(QRandomGenerator::global()->bounded(256));
    const QString file = testsupport::makeTempDir() + QStringLiteral("/pkg.zip");
    ASSERT_TRUE(testsupport::writeFile(file, package));
    // Signing works on a file, so the package is written to disk first; the server then offers the
    // same bytes and the signature from memory. The signature's address is the package's with
    // ".sig" added.
    Sign(file);
    server.SetFile("/pkg.zip", package);
    server.SetFile("/pkg.zip.sig", FileBytes(file + QStringLiteral(".sig")));
    server.SetFile("/page.html", Page(QStringLiteral("6.0.11.0"), {server.Url(QStringLiteral("/pkg.zip"))},
                                      QString::fromLatin1(Md5(package))));
    WriteIni(server.Url(QStringLiteral("/page.html")));

    CUpdaterDlg dialog([] { CDownloadPack().Run(); });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("松岚升级管理"));
    ASSERT_NE(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("升级程序正在运行..."));
    ASSERT_NE(dialog.findChild<QSystemTrayIcon*>(), nullptr);
    EXPECT_EQ(Tray(dialog).toolTip(), QStringLiteral("松岚升级管理"));

    // Collects the tray's tip at each progress report. The check below that all tips carry a
    // percentage holds only if the window's own handler has set the tip before this one reads it.
    QStringList tips;
    QObject::connect(&CProgressNotifier::Singleton(), &CProgressNotifier::progressChanged, &dialog,
                     [&] { tips << Tray(dialog).toolTip(); });
    ASSERT_TRUE(RunUntilClosed(dialog));

    EXPECT_FALSE(dialog.isVisible()) << "a download never brings the window out";
    EXPECT_EQ(FileBytes(PackagePath(QStringLiteral("6.0.11.0"))), package);
    ASSERT_FALSE(tips.isEmpty());
    EXPECT_EQ(tips.back(), QStringLiteral("松岚升级管理\n已经完成下载 100%"));
    for (const QString& tip : tips)
        EXPECT_TRUE(tip.startsWith(QStringLiteral("松岚升级管理\n已经完成下载 "))) << tip.toStdString();
    const QByteArray log = NewLog();
    EXPECT_TRUE(log.contains(Ansi(QStringLiteral("已经完成下载 100%"))));
    // The closing message has to come after the 100% line; the comparison of positions checks the
    // order, not just that both are there.
    const qsizetype done = log.indexOf(Ansi(QStringLiteral("升级文件下载已经完成,主程序将在下次启动时完成升级。")));
    EXPECT_GT(done, log.indexOf(Ansi(QStringLiteral("已经完成下载 100%"))));
    // This line is written when the window comes out of the tray, so its absence confirms that the
    // window stayed hidden throughout.
    EXPECT_FALSE(log.contains(Ansi(QStringLiteral("CSystemTray::MaximiseFromTray..."))));
}

TEST_F(UpdaterDlgTest, ARefusedDownloadComesOutOnceWithoutTheBalloon)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(STANDIN_OLD), m_program + QStringLiteral("/merovast")));
    TestHttpServer server;
    const QByteArray package(100000, 'p');
    const QString file = testsupport::makeTempDir() + QStringLiteral("/pkg.zip");
    ASSERT_TRUE(testsupport::writeFile(file, package));
    // Signed with the key of another pair: the page's digest fits the package, so the signature is
    // the one thing wrong with it.
    Sign(file, package_signature::MakeKeyPair().secretKey);
    server.SetFile("/pkg.zip", package);
    server.SetFile("/pkg.zip.sig", FileBytes(file + QStringLiteral(".sig")));
    server.SetFile("/page.html", Page(QStringLiteral("6.0.11.0"), {server.Url(QStringLiteral("/pkg.zip"))},
                                      QString::fromLatin1(Md5(package))));
    WriteIni(server.Url(QStringLiteral("/page.html")));

    // Both runs meet the same page and package. The first has to report the refusal in one box
    // over the window; the second has to end without such a box.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        CUpdaterDlg dialog([] { CDownloadPack().Run(); });
        QStringList shownOverTheWindow;
        testsupport::MessageBoxRecorder restoresTheFailingHandler;
        // Boxes count only while the window is visible, which shows that it came out before the
        // message. Answering at once lets the run go on without a user.
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
            if (dialog.isVisible())
                shownOverTheWindow << request.text;
            return platform::IDOK;
        });
        ASSERT_TRUE(RunUntilClosed(dialog));
        EXPECT_EQ(shownOverTheWindow.size(), run == 0 ? 1 : 0);
        if (run == 0) {
            EXPECT_TRUE(shownOverTheWindow.value(0).contains(QStringLiteral("签名校验失败")));
        }
    }
    EXPECT_FALSE(NewLog().contains(Ansi(QStringLiteral("升级文件下载已经完成"))));
    EXPECT_TRUE(NewLog().contains(Ansi(QStringLiteral("安装包签名校验失败，删除该文件。"))));
    // A refused package must not stay in the download folder, where a later start could find it.
    EXPECT_FALSE(QFile::exists(PackagePath(QStringLiteral("6.0.11.0"))));
}

TEST_F(UpdaterDlgTest, AnInstallationComesOutAndTheWindowClosesWhenItEnds)
{
    // This job does nothing but ask for the window and end, which is enough to drive the path an
    // installation takes.
    CUpdaterDlg dialog([] { CProgressNotifier::Singleton().Restore(); });
    // By the end of the run the window is gone again, so its visibility has to be noted while the
    // signal is being handled.
    bool shownOnRestore = false;
    QObject::connect(&CProgressNotifier::Singleton(), &CProgressNotifier::restoreRequested, &dialog,
                     [&] { shownOnRestore = dialog.isVisible(); });
    EXPECT_TRUE(RunUntilClosed(dialog));
    EXPECT_TRUE(shownOnRestore);
    const QByteArray log = NewLog();
    // The line break in the first pattern keeps it from matching the "...ok" line. A missing text
    // gives -1, which the two checks below reject.
    const qsizetype restoring = log.indexOf("CSystemTray::MaximiseFromTray...\n");
    const qsizetype restored = log.indexOf("CSystemTray::MaximiseFromTray...ok");
    EXPECT_GE(restoring, 0);
    EXPECT_GT(restored, restoring);
}

TEST_F(UpdaterDlgTest, ACloseWaitsForTheJob)
{
    for (const bool installing : {false, true}) {
        SCOPED_TRACE(installing ? "installing" : "downloading");
        // The job runs on another thread: `started` tells the test that it is under way, and
        // `release` holds it until the test lets go. These and jobDone are declared before the
        // dialog, so they outlive it and the job can still use them while it closes.
        QSemaphore started;
        QSemaphore release;
        std::atomic<bool> jobDone = false;
        CUpdaterDlg dialog([&] {
            if (installing)
                CProgressNotifier::Singleton().Restore();
            started.release();
            release.acquire();
            jobDone = true;
        });
        // The loop below waits for the job in steps of 10 ms with events handled in between.
        // Waiting without events would leave the restore request unanswered.
        dialog.Start();
        // The window answers the restore while the test waits.
        while (!started.tryAcquire(1, 10))
            QCoreApplication::processEvents();
        // The window is out only for the installing job; a download leaves it hidden.
        EXPECT_EQ(dialog.isVisible(), installing);
        // The user closes the window before the job ends; the job then ends on its own.
        QTimer::singleShot(100, [&] { release.release(); });
        // The job is let go by a timer on this thread 100 ms later. close() must therefore keep
        // handling events while it waits; if it merely blocked, the timer could not fire and the
        // job would never end. It must also not return early, as jobDone is checked directly
        // afterwards.
        dialog.close();
        EXPECT_TRUE(jobDone);
        EXPECT_FALSE(dialog.isVisible());
    }
}
