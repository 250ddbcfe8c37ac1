/*
 * Edits the result items of the current component. Inserting and cell editing update the grid
 * here, with texts read back from the document, while deleting, moving and locking only call the
 * document and leave the grid to its notices.
 */
#include "stagehand/control/ControlResult.h"

#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "stagehand/ui/IChangeUICtrlOfMVC.h"
#include "stagehand/ui/IResultRowsUI.h"

void CControlResult::InsResultToCurElement(int row)
{
    // The document decides the final place: with -1 passed in, only its return value says where
    // the grid row goes.
    const int newRow = m_doc->InsResultToCurElement(row);
    m_ui->ShowResultCtrl(true);
    InsRow2Ctrl(newRow);
}

void CControlResult::InsRow2Ctrl(int row)
{
    QStringList texts;
    m_doc->GetResultAt(row, texts);
    m_ui->GetResultRowsUI()->InsertRow(row, texts);
}

void CControlResult::DelResultFrmCurElement(const std::vector<unsigned>& items) { m_doc->DelResult(items); }

void CControlResult::MoveResult(const std::vector<unsigned>& items, bool up) { m_doc->MoveResult(items, up); }

void CControlResult::SetCurElementResult(int item, int subRow, int col, const QString& text)
{
    m_doc->SetResultVal(item, subRow, col, text);
    QStringList texts;
    // The whole row is read back, since one edit can change other cells of the item.
    m_doc->GetResultAt(item, texts);
    m_ui->GetResultRowsUI()->SetRow(item, texts);
}

bool CControlResult::EditByDlg(int row, int col)
{
    if (!m_doc->EditItemByDlg(row, col))
        return false;
    QStringList texts;
    m_doc->GetResultAt(row, texts);
    m_ui->GetResultRowsUI()->SetRow(row, texts);
    return true;
}

void CControlResult::LockItem(std::vector<unsigned>* items, bool lock)
{
    // The model locks result items only; without a list there is nothing to lock.
    if (items)
        m_doc->LockItem(*items, lock);
}

void CControlResult::RefreshScale() { m_doc->RefreshCacheSpec(); }

// Works on the frame passed in, not on the stored one, so it must not be null.
void CControlResult::EditProperty(IChangeUICtrlOfMVC* ui, int) { ui->EditProperty(); }
