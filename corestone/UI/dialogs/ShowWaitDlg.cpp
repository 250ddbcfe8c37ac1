/*
 * Runs a job on a worker thread while a modal dialog keeps the event loop turning. DoRun builds
 * the dialog on its stack and publishes it through m_dlg, Run starts the thread from inside the
 * modal loop, and Work stores the result, sets m_finished and posts the close. Until that flag is
 * set, the dialog refuses to end. Calls from the worker to the dialog are queued, since widgets
 * may be touched only on their own thread.
 */
#include "corestone/UI/dialogs/ShowWaitDlg.h"

#include "corestone/UI/dialogs/ResourceHandleGuard.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>

namespace UI {

IProgressDlgCallBack::~IProgressDlgCallBack() = default;

// The dialog of one DoRun: it starts the worker when shown and ends only after the job.
class CWaitFiniDlg : public QDialog {
public:
    CWaitFiniDlg(const QString& title, IProgressDlgCallBack* job, CShowWaitDlg* owner)
        : m_edit(new QLineEdit(this))
        , m_job(job)
        , m_owner(owner)
    {
        setWindowTitle(title);
        m_edit->setObjectName(QStringLiteral("edit5000"));
        m_edit->setReadOnly(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_edit);
        resize(270, 80);
    }

    ~CWaitFiniDlg() override
    {
        // A QThread must not be deleted while it runs. After a normal Run this wait returns at
        // once.
        if (m_worker) {
            m_worker->wait();
            delete m_worker;
        }
    }

    bool Run()
    {
        m_worker = QThread::create([this] { Work(); });
        // Started once the modal loop runs, so the worker's close cannot come before it.
        QMetaObject::invokeMethod(this, [this] { m_worker->start(QThread::LowestPriority); }, Qt::QueuedConnection);
        exec();
        // The close is posted before the thread function has returned, so the wait lets the worker
        // finish before the result is read and the dialog goes away.
        m_worker->wait();
        return m_result;
    }

    void ShowTip(const QString& text)
    {
        m_edit->setText(text);
        // With the cursor at the end, the line scrolls to show the tail of a text too long for it.
        m_edit->setCursorPosition(static_cast<int>(text.size()));
    }

    // QDialog's accept and reject both end here, so this one test holds back every such attempt
    // while the job runs.
    void done(int r) override
    {
        if (m_finished.load())
            QDialog::done(r);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!m_finished.load())
            event->ignore();
        else
            QDialog::closeEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Esc and Enter must not end the dialog while the job runs.
        if (!m_finished.load() && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
            return;
        QDialog::keyPressEvent(event);
    }

private:
    void Work()
    {
        bool result = false;
        if (m_job) {
            try {
                result = m_job->Run(m_owner);
            } catch (...) {
                // A job that throws has failed; the exception must not end the process.
                result = false;
            }
        }
        // The result is written before the flag, so whoever sees m_finished set can rely on
        // m_result being final.
        m_result = result;
        m_finished.store(true);
        // Calls the base done directly on the dialog's thread. The Rejected code carries no
        // meaning, as Run returns m_result instead.
        QMetaObject::invokeMethod(this, [this] { QDialog::done(QDialog::Rejected); }, Qt::QueuedConnection);
    }

    QLineEdit* m_edit;
    IProgressDlgCallBack* m_job;
    CShowWaitDlg* m_owner;
    QThread* m_worker = nullptr;
    std::atomic<bool> m_finished{false};
    bool m_result = false;
};

CShowWaitDlg::~CShowWaitDlg() = default;

bool CShowWaitDlg::DoRun(const QString& title, IProgressDlgCallBack* job)
{
    CResourceHandleGuard guard;
    CWaitFiniDlg dlg(title, job, this);
    // The pointer is valid only while Run is active. Run returns after the worker has ended, so
    // the job can no longer call SetTip when it is cleared.
    m_dlg = &dlg;
    const bool result = dlg.Run();
    m_dlg = nullptr;
    return result;
}

// Does nothing when no dialog is running. The text is captured by value because the lambda runs
// later, and with dlg as its context a call still waiting is dropped when the dialog is destroyed.
void CShowWaitDlg::SetTip(const QString& text)
{
    CWaitFiniDlg* dlg = m_dlg;
    if (!dlg)
        return;
    QMetaObject::invokeMethod(dlg, [dlg, text] { dlg->ShowTip(text); }, Qt::QueuedConnection);
}

} // namespace UI
