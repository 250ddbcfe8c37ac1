#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

namespace UI {

class CShowWaitDlg;

// A long job run by CShowWaitDlg::DoRun on a worker thread.
class CORESTONE_EXPORT IProgressDlgCallBack {
public:
    // Runs on the worker thread; may call owner->SetTip.
    virtual bool Run(CShowWaitDlg* owner) = 0;
    virtual ~IProgressDlgCallBack();
};

class CWaitFiniDlg;

// Runs a job on a worker thread of the lowest priority while a small modal dialog with a line
// of progress text keeps the window alive. The dialog cannot be closed before the job ends.
class CORESTONE_EXPORT CShowWaitDlg {
public:
    CShowWaitDlg() = default;
    CShowWaitDlg(const CShowWaitDlg&) {}
    CShowWaitDlg& operator=(const CShowWaitDlg&) { return *this; }
    virtual ~CShowWaitDlg();

    // The job's result once the dialog has closed: false for no job, a job that returned false,
    // or a job that threw. Call on the user-interface thread, one job at a time.
    bool DoRun(const QString& title, IProgressDlgCallBack* job);
    // Shows the text in the dialog; callable from the job's thread.
    void SetTip(const QString& text);

private:
    CWaitFiniDlg* m_dlg = nullptr;
};

} // namespace UI
