// Selection, keys and mouse of the result grid, the Enter walk and the reports to the owner.
#include "tallysheet/grid/TallysheetCtrl.h"

#include "include/IGridMsgRecive.h"
#include "tallysheet/tip/DlgShowTipImp.h"

#include "corestone/grid/VirtualKeys.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <set>

namespace UI {

using namespace UI::grid;

namespace {

bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- selection

void CTallysheetCtrl::SelectCell(int row, int col)
{
    if (isVisible())
        setFocus();
    ClearPrevSelection();
    SetMouseMode(GetListMode() ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS);
    SetSelectionStartCell(CCellID(row, col));
    OnSelecting(CCellID(row, col));
    SetMouseMode(MOUSE_NOTHING);
    if (!IsValid(row, col))
        SetSelectedRange(-1, -1, -1, -1, false, true);
    SetFocusCell(row, col);
    DoSelectCell(row, col);
}

void CTallysheetCtrl::SelectItem(int first, int last)
{
    const int firstRow = GridRowFrmItemRow(first);
    const int lastRow = GridRowFrmItemRow(last);
    if (firstRow < 0 || lastRow < 0)
        return;
    const CCellRange current = GetSelectedCellRange();
    int minCol = current.GetMinCol();
    int maxCol = current.GetMaxCol();
    if (!current.IsValid()) {
        minCol = 1;
        maxCol = GetColumnCount() - 1;
    }
    SetSelectedRange(std::min(firstRow, lastRow), minCol, std::max(firstRow, lastRow), maxCol, false, true);
}

void CTallysheetCtrl::SelChange()
{
    const CCellID focus = GetFocusCell();
    DoSelectCell(focus.row, focus.col);
    setFocus();
}

void CTallysheetCtrl::MoveSelectRange(int rows)
{
    const CCellRange range = GetSelectedCellRange();
    if (!range.IsValid())
        return;
    SetSelectedRange(range.GetMinRow() + rows, range.GetMinCol(), range.GetMaxRow() + rows, range.GetMaxCol(), false, true);
}

bool CTallysheetCtrl::IsCanUpDown(bool up)
{
    const CCellRange range = GetSelectedCellRange();
    if (!range.IsValid())
        return false;
    if (up) {
        for (int row = 2; row <= range.GetMinRow() && row < GetRowCount(); ++row)
            if (IsHeadRow(row))
                return true;
        return false;
    }
    for (int row = range.GetMaxRow() + 1; row < GetRowCount(); ++row)
        if (IsHeadRow(row))
            return true;
    return false;
}

std::vector<unsigned> CTallysheetCtrl::GetSelectIndexs()
{
    std::vector<unsigned> items;
    const CCellRange range = GetSelectedCellRange();
    if (GetRowCount() < 2 || !range.IsValid())
        return items;
    std::set<unsigned> found;
    // One walk down: the first row's item, then each item row met.
    const int first = std::max(1, range.GetMinRow());
    for (int row = first; row <= range.GetMaxRow() && row < GetRowCount(); ++row) {
        if (row != first && !IsHeadRow(row))
            continue;
        const int item = ItemRowFrmGridRow(row);
        if (item >= 0)
            found.insert(static_cast<unsigned>(item));
    }
    items.assign(found.begin(), found.end());
    return items;
}

// ---- keys and mouse

void CTallysheetCtrl::WatchChild(QObject* child)
{
    if (auto* widget = qobject_cast<QWidget*>(child)) {
        widget->installEventFilter(this);
        for (QObject* grandChild : widget->children())
            WatchChild(grandChild);
    }
}

void CTallysheetCtrl::childEvent(QChildEvent* event)
{
    CGridCtrl::childEvent(event);
    if (event->added())
        WatchChild(event->child());
}

bool CTallysheetCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Editors are made on the viewport; watch them as they come.
    if (event->type() == QEvent::ChildAdded && watched != this)
        WatchChild(static_cast<QChildEvent*>(event)->child());
    // Enter in the editor or another control inside the grid walks; a window the grid owns (a
    // dialog, a message box, the tip list) handles its own Enter.
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent*>(event))) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget->window() == window()) {
            UserKeyInEnter();
            return true;
        }
    }
    return CGridCtrl::eventFilter(watched, event);
}

void CTallysheetCtrl::keyPressEvent(QKeyEvent* event)
{
    if (isEnterKey(event)) {
        UserKeyInEnter();
        return;
    }
    // Backspace reaches the tip's text box as any typed character does, so that a filter typed
    // in a read-only tip cell can be corrected without leaving the grid.
    const bool backspace = event->key() == Qt::Key_Backspace;
    const QString text = backspace ? QStringLiteral("\b") : event->text();
    const bool typed = (backspace || (!text.isEmpty() && text.at(0).isPrint()))
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && m_pTip && m_pTip->IsCreated())
        m_pTip->Edit()->TypeChar(text);
    CGridCtrl::keyPressEvent(event);
    if (isNavigationKey(event->key()))
        SelChange();
}

void CTallysheetCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    CGridCtrl::mouseReleaseEvent(event);
    const CCellID focus = GetFocusCell();
    DoSelectCell(focus.row, focus.col);
}

void CTallysheetCtrl::focusOutEvent(QFocusEvent* event)
{
    CGridCtrl::focusOutEvent(event);
    viewport()->update();
}

// ---- end of an edit

void CTallysheetCtrl::OnEndInPlaceEdit(NMHDR* header, long* result)
{
    if (result)
        *result = 0;
    if (!header || header->code != GVN_ENDLABELEDIT) {
        CGridCtrl::OnEndInPlaceEdit(header, result);
        return;
    }
    const GV_ITEM item = reinterpret_cast<GV_DISPINFO*>(header)->item;
    const bool valid = IsValid(item.row, item.col);
    const QString before = valid ? GetItemText(item.row, item.col) : QString();
    OnEndEditCell(item.row, item.col, item.strText);
    // The owner hears of the change before editing goes on: its recalculation may rewrite rows
    // and move the keyboard, which must not touch the editor the key opens next. The stored
    // text, not the typed one, counts: a veto or a failed check changes nothing.
    if (valid && GetItemText(item.row, item.col) != before)
        CallCellChange(item.row, item.col, GetItemText(item.row, item.col));
    const UINT key = static_cast<UINT>(item.lParam);
    if (GoesOnEditing(key)) {
        EditOnByKey(key);
    } else if (key == VK_RETURN) {
        UserKeyInEnter();
    }
    const CCellID focus = GetFocusCell();
    DoSelectCell(focus.row, focus.col);
}

// ---- the Enter walk

void CTallysheetCtrl::ShowTipFiniNotify() { UserKeyInEnter(); }

void CTallysheetCtrl::UserKeyInEnter()
{
    setFocus();
    // The editor ends on losing the focus; without an active window it never loses it.
    EndEditing();
    CCellID focus = GetFocusCell();
    int row = focus.row;
    int col = focus.col;
    if (row < 0 || col < 0)
        return;

    if (m_pTip && m_pTip->isVisible()) {
        const QString chosen = m_pTip->GetChosenText();
        if (!chosen.isEmpty())
            ChangeCellLikeTyping(row, col, chosen);
    }

    SetSelectedRange(-1, 1, -1, GetColumnCount() - 1, false, true);
    if (GetNextStopLoc(row, col)) {
        m_pReceiver->CreateNewRow();
        return;
    }
    SelectCell(row, col);
    EnsureVisible(row, col);
    setFocus();
}

bool CTallysheetCtrl::GetNextGridCell(int& row, int& col) const
{
    if (row < 0 || col < 0)
        return false;
    const int rows = CGridCtrl::GetRowCount();
    const int cols = CGridCtrl::GetColumnCount();
    if (col + 1 < cols) {
        ++col;
        return true;
    }
    if (row + 1 < rows && cols > 1) {
        ++row;
        col = 1;
        return true;
    }
    return false;
}

bool CTallysheetCtrl::GetNextStopLoc(int& row, int& col) const
{
    int r = row;
    int c = col;
    while (GetNextGridCell(r, c)) {
        if (GetColDock(r, c)) {
            row = r;
            col = c;
            return false;
        }
    }
    return true;
}

std::pair<int, int> CTallysheetCtrl::GetCurItemIndex(int row)
{
    int count = 0;
    for (int r = row; r >= 1 && r < GetRowCount(); --r, ++count)
        if (IsHeadRow(r))
            return {ItemRowFrmGridRow(r), count};
    return {0, count};
}

void CTallysheetCtrl::CallCellChange(int row, int col, const QString& text)
{
    const auto [item, subRow] = GetCurItemIndex(row);
    if (m_pDragReports)
        m_pDragReports->push_back(CCellID(row, col));
    m_pReceiver->CellChange(this, row, col, item, subRow, text);
}

bool CTallysheetCtrl::ChangeCellLikeTyping(int row, int col, const QString& text)
{
    if (!IsValid(row, col))
        return false;
    const QString before = GetItemText(row, col);
    if (before == text)
        return false;
    ValidateAndModifyCellContents(row, col, text);
    const QString after = GetItemText(row, col);
    if (after == before)
        return false;
    CallCellChange(row, col, after);
    return true;
}

} // namespace UI
