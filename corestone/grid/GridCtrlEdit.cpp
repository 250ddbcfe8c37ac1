// Editing cells in place: opening the editor, the owner's veto, storing the text.
#include "corestone/grid/GridCtrl.h"

#include "corestone/grid/GridTitleTip.h"
#include "corestone/grid/InPlaceEdit.h"
#include "corestone/grid/VirtualKeys.h"

#include <QGuiApplication>

namespace UI::grid {

// Opens an in-place editor on a cell, takes its text back and stores it, and also lets other code
// change a cell's text without an editor. OnEditCell opens the editor; when it closes,
// OnEndInPlaceEdit stores the text through OnEndEditCell and, after a navigation key, EditOnByKey
// opens the next cell. Both storing paths write the new text first, then ask ValidateEdit and the
// owner, and put the old text back on refusal. The owner may alter the grid while it is asked, so
// the cell is looked up again before the old text is restored.
bool CGridCtrl::IsItemEditing(int row, int col)
{
    if (RecordOf(row, col) != CGridCellRecords::none)
        return false; // an editor is only ever opened on a cell object
    CGridCellBase* cell = GetCell(row, col);
    return cell && cell->IsEditing();
}

void CGridCtrl::OnEditCell(int row, int col, QPoint point, UINT nChar)
{
    m_pTitleTip->Hide();
    if (!IsValid(row, col) || !m_bEditable)
        return;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell || (cell->GetState() & GVIS_READONLY))
        return;
    // Scroll first: the rectangle the editor is placed in is only right once the cell has reached
    // its final position.
    EnsureVisible(row, col);
    QRect rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, &rect))
        return;
    // A negative answer from the owner forbids the edit.
    if (SendMessageToParent(row, col, GVN_BEGINLABELEDIT) < 0)
        return;
    // The owner may have changed the grid while it was asked.
    cell = GetCell(row, col);
    if (!cell)
        return;
    cell->Edit(row, col, rect, point, IDC_INPLACE_EDIT, nChar);
}

void CGridCtrl::EndEditing()
{
    // Whichever cell it is on: the focus cell may have moved away from an open editor.
    for (CInPlaceEdit* edit : viewport()->findChildren<CInPlaceEdit*>(Qt::FindDirectChildrenOnly)) {
        // A hidden editor would hand the keyboard on to whatever widget comes next.
        if (edit->hasFocus())
            setFocus(Qt::OtherFocusReason);
        edit->EndEdit();
    }
}

// True for an editor on whichever cell, whereas IsItemEditing asks about one particular cell.
bool CGridCtrl::IsEditing() const
{
    return !viewport()->findChildren<CInPlaceEdit*>(Qt::FindDirectChildrenOnly).isEmpty();
}

// A position without a cell object counts as valid, since there is nothing that could object.
bool CGridCtrl::ValidateEdit(int row, int col, const QString& text)
{
    CGridCellBase* cell = GetCell(row, col);
    return !cell || cell->ValidateEdit(text);
}

void CGridCtrl::OnEndEditCell(int row, int col, QString text)
{
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return;
    const QString old = cell->GetText();
    // Unchanged text is neither validated nor reported, and does not mark the cell as modified.
    if (old != text) {
        // Stored before asking, so the owner can read the new text from the cell. If "12" becomes
        // "abc" and that is refused, "12" is put back below.
        cell->SetText(text);
        if (ValidateEdit(row, col, text) && SendMessageToParent(row, col, GVN_ENDLABELEDIT) >= 0) {
            SetModified(true, row, col);
        } else if ((cell = GetCell(row, col))) {
            cell->SetText(old);
        }
    }
    // The cell is told that editing ended whether the text was kept, refused or unchanged, unless
    // it disappeared meanwhile.
    if (cell)
        cell->OnEndEdit();
    RedrawCell(row, col);
}

// Changes a cell without an editor but with the same questions to the owner. Returns true also
// when the text was already the same, and false when the cell is not editable or the change was
// refused.
bool CGridCtrl::ValidateAndModifyCellContents(int row, int col, const QString& text)
{
    if (!IsCellEditable(row, col))
        return false;
    if (SendMessageToParent(row, col, GVN_BEGINLABELEDIT) < 0)
        return false;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    const QString old = cell->GetText();
    if (old == text)
        return true;
    cell->SetText(text);
    if (ValidateEdit(row, col, text) && SendMessageToParent(row, col, GVN_ENDLABELEDIT) >= 0) {
        SetModified(true, row, col);
        RedrawCell(row, col);
        return true;
    }
    if ((cell = GetCell(row, col)))
        cell->SetText(old);
    return false;
}

// Keys that close an editor and carry on in the next cell. Others, such as Enter, only end the
// edit.
bool CGridCtrl::GoesOnEditing(UINT key)
{
    switch (key) {
    case VK_TAB:
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
    case VK_NEXT:
    case VK_PRIOR:
    case VK_HOME:
    case VK_END:
        return true;
    default:
        return false;
    }
}

void CGridCtrl::EditOnByKey(UINT key)
{
    // Moves the focus cell first, so the editor opens on the new one. The live modifiers are read
    // because the key alone does not tell Tab from Shift+Tab.
    OnKeyDown(key, QGuiApplication::keyboardModifiers());
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, QPoint(-1, -1), editStartKey(key));
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* header, long* result)
{
    if (result)
        *result = 0;
    if (!header || header->code != GVN_ENDLABELEDIT)
        return;
    // A copy, so nothing below depends on the header while the owner is being called.
    const GV_ITEM item = reinterpret_cast<GV_DISPINFO*>(header)->item;
    OnEndEditCell(item.row, item.col, item.strText);
    // lParam carries the key that ended the edit.
    const UINT key = static_cast<UINT>(item.lParam);
    if (GoesOnEditing(key))
        EditOnByKey(key);
}

} // namespace UI::grid
