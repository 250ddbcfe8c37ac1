#pragma once

#include <QDialog>
#include <QThread>
#include <functional>

class QSystemTrayIcon;

// The updater's window: hidden in the notification area while the worker runs the job; it
// shows the download progress in the icon's tip, one balloon when a download is done, and
// comes out when an installation starts.
class CUpdaterDlg : public QDialog {
    Q_OBJECT
public:
    // `job` runs on the worker thread.
    explicit CUpdaterDlg(std::function<void()> job, QWidget* parent = nullptr);
    ~CUpdaterDlg() override;

    // Starts the worker; the window closes itself when the job has ended.
    void Start();
    void BringForward();

    // A close while the job runs waits this long for it, unless it is installing.
    static constexpr int kCloseWaitMs = 5000;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnProgress(int percent);
    void OnDone();
    void OnRestore();

    QSystemTrayIcon* m_tray = nullptr;
    QThread* m_worker = nullptr;
    bool m_installing = false;
};
