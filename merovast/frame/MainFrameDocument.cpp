// What the frame does with its document: the ten-minute save, the emergency save, the recent
// files of the File menu.
#include "merovast/frame/MainFrame.h"

#include "corestone/mylog/WriteLog.h"
#include "formwell/model/vlSingleton.h"
#include "merovast/doc/MerovastDoc.h"
#include "merovast/frame/CommandIds.h"
#include "merovast/frame/EmergencySave.h"
#include "merovast/panes/MyPropView.h"
#include "merovast/panes/ParamView.h"
#include "merovast/views/MerovastView.h"
#include "merovast/views/StlStructGridCtrl.h"
#include "traitboard/widgets/PropCtrl.h"
#include "traitboard/widgets/PropGrid.h"
#include "platform/msgbox/MessageBox.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QMenu>

#include <stdexcept>

namespace merovast {

// Each pane is tested for null because the layout may not have made it yet.
void CMainFrame::EndOpenEdits()
{
    if (CMerovastView* view = GetResultView(); view && view->GetGrid())
        view->GetGrid()->EndEditing();
    if (CMyPropView* properties = GetPropView())
        properties->GetPropCtrl().Grid().EndEdit();
    if (CParamView* parameters = GetParamView())
        parameters->GetGrid()->EndEditing();
}

// Covers the same three editors as EndOpenEdits. An editor added to one must be added to the
// other, or the timed save would not know that an edit is open.
bool CMainFrame::IsEditing() const
{
    const CMerovastView* view = GetResultView();
    const CMyPropView* properties = GetPropView();
    const CParamView* parameters = GetParamView();
    return (view && view->GetGrid() && view->GetGrid()->IsEditing())
        || (properties && properties->GetPropCtrl().Grid().IsEditing())
        || (parameters && parameters->GetGrid()->IsEditing());
}

bool CMainFrame::OnAutoSaveTimer()
{
    const bool acted = m_autoSave.OnTimer();
    // While an open editor holds the save back, its end is looked for often.
    const int interval = m_autoSave.IsWaiting() ? CAutoSave::kWaitMs : CAutoSave::kPeriodMs;
    // The timer is replaced only when the interval really changes, since a running one cannot be
    // given a new period. An id of 0 means that it has not started or that OnDestroy has stopped
    // it, and then it stays off.
    if (m_timerId != 0 && interval != m_timerInterval) {
        killTimer(m_timerId);
        m_timerInterval = interval;
        m_timerId = startTimer(m_timerInterval);
    }
    return acted;
}

bool CMainFrame::IsModified() const
{
    return m_document && m_document->IsModified();
}

bool CMainFrame::HasPathName() const
{
    return m_document && !m_document->GetPathName().isEmpty();
}

// The timed save takes the same way as File/Save; its result is not passed back.
void CMainFrame::Save()
{
    if (m_application)
        m_application->DoFileSave();
}

void CMainFrame::Remind()
{
    platform::messageBox(QStringLiteral("请及时保存您的工作成果！"), QStringLiteral("Merovast"), platform::MB_OK, this);
}

// Needs a modified document that already has a path, because the copy is named after it. An empty
// result covers both nothing to save and a failed write.
QString CMainFrame::EmergencySave()
{
    if (!m_document || !m_document->IsModified() || m_document->GetPathName().isEmpty())
        return QString();
    const QString path = EmergencySavePath(m_document->GetPathName(), QDateTime::currentDateTime());
    if (!m_document->OnSaveDocument(path))
        return QString();
    return path;
}

void CMainFrame::FillRecentFiles()
{
    // Deleting an action also takes it out of the menu, so the old entries vanish before the new
    // ones are added.
    for (QAction* action : std::as_const(m_recentActions))
        delete action;
    m_recentActions.clear();
    const QStringList files = m_application ? m_application->GetRecentFiles() : QStringList();
    if (files.isEmpty()) {
        // A disabled placeholder keeps the section visible while there is nothing to list.
        auto* none = new QAction(QStringLiteral("最近的文件"), m_fileMenu);
        none->setEnabled(false);
        m_fileMenu->insertAction(m_recentMenuAnchor, none);
        m_recentActions << none;
        return;
    }
    for (int i = 0; i < files.size(); ++i) {
        // The first file reads "&1 path", which makes its number the access key. The path is
        // filled in last, so a percent sign in it is not taken for a place marker.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])), m_fileMenu);
        // The captured index refers to the list as just fetched; rebuilding at each opening of the
        // menu keeps the two in step.
        connect(action, &QAction::triggered, this, [this, i] {
            if (m_application)
                m_application->OpenRecentFile(i);
        });
        m_fileMenu->insertAction(m_recentMenuAnchor, action);
        m_recentActions << action;
    }
}

} // namespace merovast
