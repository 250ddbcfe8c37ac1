// The frame's own command handlers and their enabling.
#include "merovast/frame/MainFrame.h"

#include "corestone/UI/frame/FrameWnd.h"
#include "corestone/UI/tree/vlTreeCtrlBase.h"
#include "corestone/report/ReportPrint.h"
#include "formwell/model/vlSingleton.h"
#include "ironcat/library/IroncatSingle.h"
#include "ledgerbook/model/templates/ElementTemplate.h"
#include "merovast/doc/MerovastDoc.h"
#include "merovast/favorites/dialogs/DlgFavorite.h"
#include "merovast/frame/CommandIds.h"
#include "merovast/panes/ProjectTreeView.h"
#include "merovast/reportout/dialogs/DlgOption.h"
#include "merovast/reportout/dialogs/DlgSeekFind.h"
#include "merovast/reportout/dialogs/ReportOutput.h"
#include "merovast/views/MerovastView.h"
#include "stagehand/control/ControlMV.h"

#include <QApplication>
#include <QStatusBar>
#include <QToolBar>

#include <optional>
#include <stdexcept>

namespace merovast {
using namespace cmd;

void CMainFrame::SetModified()
{
    if (m_document)
        m_document->SetModifiedFlag(true);
}

// Also false when the tree pane does not exist, so callers need no null check of their own.
bool CMainFrame::IsSelectedTreeItemComponent()
{
    CProjectTreeView* tree = GetTreeView();
    return tree && tree->IsComponentSelected();
}

// Run before a node is created, so that the creation starts from the parent when a component is
// selected. Other selections are left to the tree.
void CMainFrame::SelectParentWhenComponent()
{
    if (CProjectTreeView* tree = GetTreeView())
        tree->SelectParentOfComponent();
}

void CMainFrame::ActivateTreeView()
{
    if (QWidget* tree = GetTreeView())
        UI::SetActiveView(this, tree, true);
}

void CMainFrame::ActivateResultView()
{
    if (QWidget* view = GetResultView())
        UI::SetActiveView(this, view, true);
}

// NewFolder is given no parent, which is why the active view and the selection are settled before
// the call.
void CMainFrame::OnNewFolder()
{
    ActivateTreeView();
    SelectParentWhenComponent();
    CControlMV::Singleton().GetControlNode().NewFolder();
}

void CMainFrame::OnNewElement()
{
    ActivateTreeView();
    SelectParentWhenComponent();
    CControlMV::Singleton().GetControlNode().NewElement(QStringLiteral("新构件"));
}

// A result row needs a component to belong to, so one is created first when none is selected; a
// single command can therefore add both.
void CMainFrame::OnNewResult(bool insert)
{
    if (!IsSelectedTreeItemComponent())
        OnNewElement();
    ActivateResultView();
    int row = -1;
    if (insert) {
        CMerovastView* view = GetResultView();
        // The position is read after any new element has been made. With five rows and item 3
        // current, row becomes 3; with one row or none it stays -1, which names no particular
        // position, just as for a plain new result.
        if (view && view->RowCount() > 1)
            row = view->CurrentItem();
    }
    CControlMV::Singleton().InsResultToCurElement(row);
}

void CMainFrame::OnUndoRedo(bool undo)
{
    // Takes the focus away from the panes before the model changes beneath them.
    setFocus();
    if (undo)
        CControlMV::Singleton().GetControlUndoRedo().Undo();
    else
        CControlMV::Singleton().GetControlUndoRedo().Redo();
}

// The focus cell is noted before the library editor opens and restored afterwards, so the user
// returns to the same place in the result grid. Without a result view the editor still opens.
void CMainFrame::OnEditUserMatLib()
{
    CMerovastView* view = GetResultView();
    if (view)
        view->RememberFocusCell();
    CIroncatSingle::GetObj().EditUserMatLib();
    if (view)
        view->RestoreFocusCell();
}

// The frame is out of sight for as long as the call runs. The command is in no menu or tool bar
// and is reached by its key.
void CMainFrame::OnEditSystemMatLib()
{
    hide();
    CIroncatSingle::GetObj().EditSystemMatLib();
    show();
}

void CMainFrame::OnNewParamElement()
{
    // Asked before anything else changes: an empty name leaves the active view, the selection and
    // the project as they were.
    const QString name = ELEMENT::kxElementTemplate::Singleton().ShowParamSelDlg();
    if (name.isEmpty())
        return;
    ActivateTreeView();
    SelectParentWhenComponent();
    CControlMV::Singleton().GetControlNode().NewParamElement(name);
    // Needed here because OnFrameCommand returns straight after this handler and skips its shared
    // SetModified.
    SetModified();
}

// The settings go to the report setting file and not into the project, so the document is not
// marked as modified.
void CMainFrame::OnPageHeadFoot()
{
    report::CReportPrint* printer = report::CReportPrint::GetObj();
    printer->PageHeadFootSetting();
    printer->Save(m_reportSettings.get());
}

void CMainFrame::OnElementFavorites()
{
    const std::optional<FavoriteChoice> chosen = ShowFavoriteDlg(this);
    // No choice means no change: neither the view nor the modified flag is touched.
    if (!chosen)
        return;
    ActivateTreeView();
    SelectParentWhenComponent();
    CControlMV::Singleton().GetControlNode().AddFrmEleFav(chosen->name, chosen->bytes);
    SetModified();
}

// Takes the output commands out of OnFrameCommand's hands. They return before its SetModified,
// since printing or exporting does not alter the project.
bool CMainFrame::OnReportCommand(int id)
{
    ReportOutput& output = *m_reportOutput;
    switch (id) {
    case ID_PRINT_ALL:
        output.OnPrint();
        return true;
    case ID_PREVIEW_ALL:
        output.OnPreview();
        return true;
    case ID_PRINT_NODE:
        output.OnPrintCurrent();
        return true;
    case ID_PREVIEW_NODE:
        output.OnPreviewCurrent();
        return true;
    case ID_OUTPUT_EXCEL:
        output.OnExcel();
        return true;
    case ID_FILE_PRINT:
        // The one report command that depends on the active view: with the result view active that
        // view is printed, otherwise the direct print runs. The null test keeps a missing result
        // view from matching a missing active view.
        if (GetResultView() && UI::GetActiveView(this) == GetResultView())
            output.OnViewPrint();
        else
            output.OnDirectPrint();
        return true;
    case ID_FILE_PRINT_SETUP:
        output.OnPrintSetup();
        return true;
    default:
        return false;
    }
}

// How a case ends decides the modified flag: break leads to SetModified below, while return true
// reports the command as handled without it. A new case that changes the project must use break or
// call SetModified in its handler, or the project could close without a save prompt.
bool CMainFrame::OnFrameCommand(int id)
{
    if (OnReportCommand(id))
        return true;
    switch (id) {
    case ID_EDIT_UNDO:
        OnUndoRedo(true);
        break;
    case ID_EDIT_REDO:
        OnUndoRedo(false);
        break;
    case ID_NEW_FOLDER:
        OnNewFolder();
        break;
    case ID_NEW_ELEMENT:
        OnNewElement();
        break;
    case ID_NEW_RESULT:
        OnNewResult(false);
        break;
    case ID_INSERT_RESULT:
        OnNewResult(true);
        break;
    case ID_ELEMENT_PARAMS:
        // The parameters may have changed: the project must not close without the save prompt.
        CControlMV::Singleton().GetControlNode().EditMarcoParam();
        break;
    case ID_EDIT_USER_MATLIB:
        OnEditUserMatLib();
        return true;
    case ID_EDIT_SYSTEM_MATLIB:
        OnEditSystemMatLib();
        return true;
    case ID_SKETCH_CALCULATOR:
        singleton::GetCmd4UI()->ShowSketchDialog();
        return true;
    case ID_REFRESH_SCALE: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor restores the cursor on every way out, also when RefreshScale throws.
        // Override cursors stack in Qt, so each one set needs exactly one restore.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        singleton::GetCmd4UI()->RefreshScale();
        break;
    }
    case ID_PAGE_HEAD_FOOT:
        OnPageHeadFoot();
        return true;
    case ID_ELEMENT_FAVORITES:
        OnElementFavorites();
        return true;
    case ID_REVERSE_LOOKUP:
        ShowSeekFindDlg(this);
        return true;
    case ID_OPTIONS:
        ShowOptionDlg(this);
        return true;
    case ID_NEW_PARAM_ELEMENT:
        OnNewParamElement();
        return true;
    case ID_VIEW_TOOLBAR:
        // Only the visibility is switched here; the check mark follows in the UpdateCommandUI call
        // that ends RunCommand.
        m_toolBar->setVisible(!m_toolBar->isVisible());
        return true;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    default:
        return false;
    }
    SetModified();
    return true;
}

// True means the frame's answer is final; false leaves enabled alone and passes the question to
// the application. A command added to OnFrameCommand needs a case here as well, otherwise its
// enabling depends on the application's answer.
bool CMainFrame::OnUpdateFrameCommand(int id, bool& enabled)
{
    switch (id) {
    case ID_PROJECT_PRICES:
        // The price sheet stays closed whatever the project holds.
        enabled = false;
        return true;
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
        // A failing model ends in the fatal report, named after the handler.
        try {
            CControlUndoRedo& control = CControlMV::Singleton().GetControlUndoRedo();
            enabled = id == ID_EDIT_UNDO ? control.IsUndoCmdValid() : control.IsRedoCmdValid();
        } catch (...) {
            throw std::overflow_error(id == ID_EDIT_UNDO ? "CMainFrame::OnUpdateEditUndo" : "CMainFrame::OnUpdateEditRedo");
        }
        return true;
    case ID_ELEMENT_PARAMS:
        enabled = IsSelectedTreeItemComponent();
        return true;
    // These stay enabled whatever is selected, so their handlers have to cope with an unsuitable
    // selection, as OnNewResult does by creating an element first.
    case ID_NEW_FOLDER:
    case ID_NEW_ELEMENT:
    case ID_NEW_RESULT:
    case ID_INSERT_RESULT:
    case ID_EDIT_USER_MATLIB:
    case ID_EDIT_SYSTEM_MATLIB:
    case ID_SKETCH_CALCULATOR:
    case ID_REFRESH_SCALE:
    case ID_PAGE_HEAD_FOOT:
    case ID_NEW_PARAM_ELEMENT:
    case ID_PRINT_ALL:
    case ID_PREVIEW_ALL:
    case ID_PRINT_NODE:
    case ID_PREVIEW_NODE:
    case ID_OUTPUT_EXCEL:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_SETUP:
    case ID_ELEMENT_FAVORITES:
    case ID_REVERSE_LOOKUP:
    case ID_OPTIONS:
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR:
        enabled = true;
        return true;
    default:
        return false;
    }
}

} // namespace merovast
