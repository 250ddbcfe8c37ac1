/*
 * Runs the update job on a worker thread and reports it through a tray icon, a log and a small
 * window. The worker's notifications arrive as blocking queued signals, so the slots run on the
 * window's thread while the worker stands still. When the thread finishes, the dialog closes, and
 * its close handler ends the application. Closing earlier waits for the job, for a limited time
 * unless an installation has begun.
 */
#include "renewer/app/UpdaterDlg.h"

#include "renewer/model/ProgressNotifier.h"
#include "renewer/model/UpdateLog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

const QString kTitle = QStringLiteral("松岚升级管理");

// Paints the icon at run time, a white arrow on a disc, so no image file is needed. QPixmap
// requires the QApplication to exist already.
QIcon programIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2e, 0x7d, 0x32));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 28, 28);
    painter.setBrush(Qt::white);
    const QPointF arrow[] = {{16, 7}, {25, 17}, {19, 17}, {19, 25}, {13, 25}, {13, 17}, {7, 17}};
    painter.drawPolygon(arrow, 7);
    return QIcon(pixmap);
}

} // namespace

CUpdaterDlg::CUpdaterDlg(std::function<void()> job, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(kTitle);
    setWindowIcon(programIcon());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("升级程序正在运行..."), this));
    resize(300, 80);

    // Without a notification area the icon keeps its tip unseen.
    m_tray = new QSystemTrayIcon(programIcon(), this);
    m_tray->setToolTip(kTitle);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();

    // The worker waits until the window has handled each of these.
    CProgressNotifier& notifier = CProgressNotifier::Singleton();
    // A blocking queued signal must come from another thread; emitted on the window's own thread
    // it would deadlock.
    connect(&notifier, &CProgressNotifier::progressChanged, this, &CUpdaterDlg::OnProgress,
            Qt::BlockingQueuedConnection);
    connect(&notifier, &CProgressNotifier::downloadDone, this, &CUpdaterDlg::OnDone, Qt::BlockingQueuedConnection);
    connect(&notifier, &CProgressNotifier::restoreRequested, this, &CUpdaterDlg::OnRestore,
            Qt::BlockingQueuedConnection);

    // This creates the thread without running it, so the finished signal is connected before the
    // job can end.
    m_worker = QThread::create(std::move(job));
    connect(m_worker, &QThread::finished, this, &QDialog::close);
}

CUpdaterDlg::~CUpdaterDlg()
{
    // Qt aborts the program when a running QThread is destroyed, so a running worker is left
    // alone.
    if (m_worker && m_worker->isFinished())
        delete m_worker;
}

void CUpdaterDlg::Start()
{
    m_worker->start();
}

void CUpdaterDlg::BringForward()
{
    showNormal();
    raise();
    activateWindow();
}

void CUpdaterDlg::OnProgress(int percent)
{
    m_tray->setToolTip(CProgressNotifier::TrayTip(percent));
    WriteUpdateLog(CProgressNotifier::ProgressText(percent));
}

void CUpdaterDlg::OnDone()
{
    m_tray->showMessage(QString(), QStringLiteral("升级文件下载已经完成\n主程序将在下次启动时完成升级。"),
                        QSystemTrayIcon::NoIcon, 10 * 1000);
    WriteUpdateLog(QStringLiteral("升级文件下载已经完成,主程序将在下次启动时完成升级。"));
}

void CUpdaterDlg::OnRestore()
{
    WriteUpdateLog(QStringLiteral("CSystemTray::MaximiseFromTray..."));
    // From here the job installs: a close now waits for it to end.
    m_installing = true;
    BringForward();
    WriteUpdateLog(QStringLiteral("CSystemTray::MaximiseFromTray...ok"));
}

void CUpdaterDlg::closeEvent(QCloseEvent* event)
{
    if (m_worker->isRunning()) {
        // Wait with the events flowing: the worker may be waiting on this window itself.
        QEventLoop loop;
        connect(m_worker, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer timer;
        timer.setSingleShot(true);
        // The flag is read when the timer fires, not when the close began. If the close starts at
        // 0 ms and installing starts at 3000 ms, the timeout at 5000 ms does not quit the loop,
        // and the end of the worker does.
        connect(&timer, &QTimer::timeout, &loop, [&] {
            if (!m_installing)
                loop.quit();
        });
        timer.start(kCloseWaitMs);
        // Both conditions are tested again whenever the loop returns, so a quit from elsewhere
        // does not cut the wait short.
        while (m_worker->isRunning() && (timer.isActive() || m_installing))
            loop.exec();
    }
    m_tray->hide();
    event->accept();
    if (m_worker->isRunning()) {
        // The worker ends with the process; a cut download leaves its ".part" for a later run.
        CUpdateLog::Singleton().Finish();
        // _Exit runs no destructors or exit handlers, so the running thread object is not
        // destroyed; it is also why the log is finished by hand just before.
        std::_Exit(0);
    }
    // main turns off quitting on the last closed window, so the event loop has to be ended here.
    QCoreApplication::quit();
}
