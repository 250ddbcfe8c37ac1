// The wait dialog runs a job on a worker thread and cannot be closed before it ends.
#include "corestone/UI/dialogs/ShowWaitDlg.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace UI;

namespace {

struct Job : IProgressDlgCallBack {
    std::function<bool(CShowWaitDlg*)> body;
    QThread* thread = nullptr;
    bool Run(CShowWaitDlg* owner) override
    {
        thread = QThread::currentThread();
        return body(owner);
    }
};

// Waits, on the worker, until the user-interface thread has set the flag.
bool waitFor(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 1000 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return flag.load();
}

} // namespace

TEST(WaitDlg, ShowsTheTipThenClosesWithTheJobsResult)
{
    std::atomic<bool> checked{false};
    QString shown, title;
    bool stillOpen = false;
    QTimer poll;
    // On the user-interface thread: once the tip shows, try every way of closing the dialog.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || checked)
            return;
        auto* edit = dlg->findChild<QLineEdit*>();
        if (!edit || edit->text().isEmpty())
            return;
        shown = edit->text();
        title = dlg->windowTitle();
        dlg->close();
        dlg->reject();
        dlg->accept();
        QTest::keyClick(dlg, Qt::Key_Escape);
        QTest::keyClick(dlg, Qt::Key_Return);
        stillOpen = dlg->isVisible();
        checked = true;
    });
    poll.start(10);

    Job job;
    job.body = [&](CShowWaitDlg* owner) {
        owner->SetTip(QStringLiteral("正在计算"));
        return waitFor(checked);
    };
    CShowWaitDlg wait;
    EXPECT_TRUE(wait.DoRun(QStringLiteral("最小矩形"), &job));
    EXPECT_EQ(shown, QStringLiteral("正在计算"));
    EXPECT_EQ(title, QStringLiteral("最小矩形"));
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(job.thread, QThread::currentThread());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(WaitDlg, FalseNoJobAndAThrowingJob)
{
    CShowWaitDlg wait;
    Job fails;
    fails.body = [](CShowWaitDlg*) { return false; };
    EXPECT_FALSE(wait.DoRun(QStringLiteral("a"), &fails));
    EXPECT_FALSE(wait.DoRun(QStringLiteral("b"), nullptr));
    Job throws;
    throws.body = [](CShowWaitDlg*) -> bool { throw std::runtime_error("broken"); };
    EXPECT_FALSE(wait.DoRun(QStringLiteral("c"), &throws));
    // The dialog serves the next job as before.
    Job succeeds;
    succeeds.body = [](CShowWaitDlg*) { return true; };
    EXPECT_TRUE(wait.DoRun(QStringLiteral("d"), &succeeds));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
