// The mouse: clicks, dragging out a selection, resizing rows and columns, auto-scrolling.
#include "corestone/grid/GridCtrl.h"

#include "corestone/grid/GridTitleTip.h"
#include "corestone/grid/VirtualKeys.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimerEvent>

namespace UI::grid {

namespace {
// Pressed state of the mouse buttons as the handlers need it.
bool hasCtrl(Qt::KeyboardModifiers keys) { return keys & Qt::ControlModifier; }
bool hasShift(Qt::KeyboardModifiers keys) { return keys & Qt::ShiftModifier; }
} // namespace

// Only the fixed rows at the top react, and there only a strip at either edge of the cell under
// the point. With a capture range of 3 and a column starting at x 100 that is 50 wide, x 100 to
// 102 and 148 to 149 count as the divider. Column 0 has no left strip, because no column lies
// before it to be sized.
bool CGridCtrl::MouseOverColumnResizeArea(QPoint& point)
{
    if (point.y() >= GetFixedRowHeight())
        return false;
    const CCellID cell = GetCellFromPt(point);
    QPoint start;
    if (!GetCellOrigin(cell, &start))
        return false;
    const int endX = start.x() + GetColumnWidth(cell.col);
    return (point.x() - start.x() < m_nResizeCaptureRange && cell.col != 0) || endX - point.x() < m_nResizeCaptureRange;
}

// The row counterpart, tested inside the fixed columns only: the top strip of a cell belongs to
// the row above, the bottom strip to the cell's own row, and row 0 has no top strip.
bool CGridCtrl::MouseOverRowResizeArea(QPoint& point)
{
    if (point.x() >= GetFixedColumnWidth())
        return false;
    const CCellID cell = GetCellFromPt(point);
    QPoint start;
    if (!GetCellOrigin(cell, &start))
        return false;
    const int endY = start.y() + GetRowHeight(cell.row);
    return (point.y() - start.y() < m_nResizeCaptureRange && cell.row != 0) || endY - point.y() < m_nResizeCaptureRange;
}

// The column left of the divider under the point.
int CGridCtrl::SizedColumnAt(const QPoint& point)
{
    const CCellID cell = GetCellFromPt(point);
    QRect visRect;
    GetVisibleNonFixedCellRange(&visRect);
    // A last column thinner than the capture range, down to a hidden one of width 0, is hard or
    // impossible to hit with the point. Being close to the right edge of the visible cells
    // therefore counts as grabbing it.
    if (m_nCols > 0 && GetColumnWidth(m_nCols - 1) < m_nResizeCaptureRange
        && std::abs(point.x() - visRect.right()) < m_nResizeCaptureRange)
        return m_nCols - 1;
    QPoint start;
    if (!GetCellOrigin(cell, &start))
        return -1;
    int col = cell.col;
    // Just right of a divider the point is already in the next column, while the divider sizes the
    // one before it.
    if (point.x() - start.x() < m_nResizeCaptureRange && col > 0)
        --col;
    // Unless m_bHiddenColUnhide is set, zero-width columns are stepped over. If column 2 is
    // hidden, a press at the left edge of column 3 first gives 2 and then 1, so the drag sizes a
    // column that can be seen. With the flag set the result stays 2 and the drag opens the hidden
    // column. The walk stops at column 0 whatever its width.
    if (!m_bHiddenColUnhide)
        while (col > 0 && GetColumnWidth(col) == 0)
            --col;
    return col;
}

// The row above the divider under the point.
int CGridCtrl::SizedRowAt(const QPoint& point)
{
    const CCellID cell = GetCellFromPt(point);
    QRect visRect;
    GetVisibleNonFixedCellRange(&visRect);
    // As for columns, a last row too thin to hit is caught by its distance from the bottom of the
    // visible cells.
    if (m_nRows > 0 && GetRowHeight(m_nRows - 1) < m_nResizeCaptureRange
        && std::abs(point.y() - visRect.bottom()) < m_nResizeCaptureRange)
        return m_nRows - 1;
    QPoint start;
    if (!GetCellOrigin(cell, &start))
        return -1;
    int row = cell.row;
    if (point.y() - start.y() < m_nResizeCaptureRange && row > 0)
        --row;
    // Hidden rows are passed over upwards unless m_bHiddenRowUnhide lets the drag reopen them.
    if (!m_bHiddenRowUnhide)
        while (row > 0 && GetRowHeight(row) == 0)
            --row;
    return row;
}

// Nothing is drawn here: the position is stored and its strip invalidated, and paintEvent draws
// the line while m_nResizeLine is not negative. The old line must be erased before the members
// change, because EraseResizeLine finds its strip from the old position and direction.
void CGridCtrl::DrawResizeLine(QPoint at, bool vertical)
{
    EraseResizeLine();
    m_bResizeLineVertical = vertical;
    m_nResizeLine = vertical ? at.x() : at.y();
    const QRect client = ClientRect();
    viewport()->update(vertical ? QRect(m_nResizeLine, 0, 2, client.bottom()) : QRect(0, m_nResizeLine, client.right(), 2));
}

// A position of -1 means that no line is shown, so calling this twice does no harm. The strip is
// invalidated before the position is lost, and the repaint that follows finds -1 and leaves the
// line out.
void CGridCtrl::EraseResizeLine()
{
    if (m_nResizeLine < 0)
        return;
    const QRect client = ClientRect();
    viewport()->update(
        m_bResizeLineVertical ? QRect(m_nResizeLine, 0, 2, client.bottom()) : QRect(0, m_nResizeLine, client.right(), 2));
    m_nResizeLine = -1;
}

// Timer id 0 stands for no timer running, which makes repeated calls harmless.
void CGridCtrl::StopAutoScroll()
{
    if (m_nTimerID) {
        killTimer(m_nTimerID);
        m_nTimerID = 0;
    }
}

// Decides from the cell, the keys and the current mode what the press begins, and leaves that in
// m_MouseMode for OnMouseMove and OnLButtonUp to carry on. The press point and cell are stored
// before the validity check, so the release can tell that a press missed the cells.
void CGridCtrl::OnLButtonDown(Qt::KeyboardModifiers keys, QPoint point)
{
    setFocus(Qt::MouseFocusReason);
    m_LeftClickDownPoint = point;
    m_bLMouseButtonDown = true;
    m_LeftClickDownCell = GetCellFromPt(point);
    if (!IsValid(m_LeftClickDownCell))
        return;

    // With Shift the earlier start cell stays, so the selection stretches from there to the
    // pressed cell. If there is none yet, the current cell serves as the start.
    if (hasShift(keys)) {
        if (!IsValid(m_SelectionStartCell))
            m_SelectionStartCell = m_idCurrentCell;
    } else {
        m_SelectionStartCell = m_LeftClickDownCell;
    }

    EndEditing();
    CGridCellBase* cell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
    if (cell)
        cell->OnClickDown(GetPointClicked(m_LeftClickDownCell.row, m_LeftClickDownCell.col, point));
    QRect textRect;
    const bool inTextRect = GetTextRect(m_LeftClickDownCell, &textRect) && point.x() >= textRect.left()
        && point.x() <= textRect.right() && point.y() >= textRect.top() && point.y() <= textRect.bottom();

    // A plain press on the text of the cell that already has the focus only arms editing. The
    // editor opens in OnLButtonUp, and moving the mouse first turns the press into a drag instead.
    if (m_LeftClickDownCell == m_idCurrentCell && !hasCtrl(keys) && inTextRect && IsCellEditable(m_LeftClickDownCell)) {
        m_MouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    if (IsCellSelected(m_LeftClickDownCell)) {
        SetFocusCell(m_LeftClickDownCell);
        if (hasCtrl(keys)) {
            if (m_bListMode)
                SelectRows(m_LeftClickDownCell, true, false);
            else
                SelectCells(m_LeftClickDownCell, true, false);
            return;
        }
        // The selection is left alone for now, since the user may be about to drag all of it. If
        // the button comes up without a drag, OnLButtonUp reduces the selection to this cell.
        if (m_bAllowDragAndDrop)
            m_MouseMode = MOUSE_PREPARE_DRAG;
    } else if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
        // A press on a fixed cell hands SetFocusCell a default CCellID rather than the cell
        // itself. The divider modes skip this branch, so starting to size a column does not move
        // the focus.
        const bool scrollable = m_LeftClickDownCell.row >= m_nFixedRows && m_LeftClickDownCell.col >= m_nFixedCols;
        SetFocusCell(scrollable ? m_LeftClickDownCell : CCellID());
    }

    // Qt grabs the mouse for the viewport while the button is held.
    if (m_MouseMode == MOUSE_NOTHING) {
        // Normally hovering has already set the divider mode. This repeats the test for a press
        // that arrives while the mode is still MOUSE_NOTHING, with columns taking precedence over
        // rows.
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
            viewport()->setCursor(Qt::SizeHorCursor);
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
            viewport()->setCursor(Qt::SizeVerCursor);
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }

    // Being over a divider becomes sizing it; from here OnMouseMove only moves the line, and the
    // width or height changes on release.
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        m_MouseMode = MOUSE_SIZING_COL;
        DrawResizeLine(point, true);
    } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        m_MouseMode = MOUSE_SIZING_ROW;
        DrawResizeLine(point, false);
    } else if (m_MouseMode != MOUSE_PREPARE_DRAG) {
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
        // Only a press with Ctrl keeps a copy of the cells selected so far; any other press leaves
        // the map empty.
        m_PrevSelectedCellMap.clear();
        if (hasCtrl(keys))
            m_PrevSelectedCellMap = m_SelectedCellMap;
        // The row is tested first, so the corner where fixed rows and fixed columns meet is
        // handled as a fixed row click.
        if (m_LeftClickDownCell.row < m_nFixedRows) {
            OnFixedRowClick(m_LeftClickDownCell);
        } else if (m_LeftClickDownCell.col < m_nFixedCols) {
            OnFixedColumnClick(m_LeftClickDownCell);
        } else {
            // The mode goes in before OnSelecting, which is given only the cell; the two fixed
            // click handlers keep the same order.
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(m_LeftClickDownCell);
            // A timer still running must be stopped before its id is overwritten. Otherwise it
            // would go on ticking under an id that StopAutoScroll no longer knows.
            StopAutoScroll();
            m_nTimerID = startTimer(m_nTimerInterval);
        }
    }
    m_LastMousePoint = point;
}

// OnLButtonDown sends only cells below the fixed rows here, so for its calls the mode becomes
// MOUSE_SELECT_ROW.
void CGridCtrl::OnFixedColumnClick(CCellID& cell)
{
    if (!IsValid(cell) || !m_bFixedRowSelection)
        return;
    m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
}

// Sorting and column selection are separate settings, and one click can do both, the sort first.
void CGridCtrl::OnFixedRowClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    if (m_bSortOnClick) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A click on the column already sorted flips the direction, and any other column starts
        // ascending. With column 2 sorted ascending, clicking 2 sorts descending, while clicking 3
        // sorts 3 ascending.
        const bool ascending = cell.col != m_nSortColumn || !m_bAscending;
        SortItems(cell.col, ascending, 0);
        viewport()->update();
        QApplication::restoreOverrideCursor();
    }
    if (m_bFixedColumnSelection) {
        // A click above the fixed columns selects everything, one above a scrollable column
        // selects that column.
        m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        OnSelecting(cell);
    }
}

// Continues what the press began while the left button is held, and otherwise tracks dividers,
// cell hovering and title tips.
void CGridCtrl::OnMouseMove(Qt::MouseButtons buttons, QPoint point)
{
    const QRect client = ClientRect();
    const bool inside = point.x() >= client.left() && point.x() < client.right() && point.y() >= client.top()
        && point.y() < client.bottom();
    // Moves outside the client area are dropped except during a drag. A selection pulled past the
    // edge is carried on by OnTimer, which reads the m_CursorPoint that mouseMoveEvent stores
    // before calling here.
    if (!inside && m_MouseMode != MOUSE_DRAGGING)
        return;

    if ((buttons & Qt::LeftButton) && m_bLMouseButtonDown && m_MouseMode != MOUSE_NOTHING
        && IsValid(m_LeftClickDownCell)) {
        switch (m_MouseMode) {
        case MOUSE_SELECT_COL:
        case MOUSE_SELECT_ROW:
        case MOUSE_SELECT_CELLS: {
            const CCellID cell = GetCellFromPt(point);
            if (!IsValid(cell))
                return;
            // Moves that stay within the current cell change nothing, which saves selecting again
            // for each pixel.
            if (cell != m_idCurrentCell) {
                OnSelecting(cell);
                // While selecting cells the focus does not enter the fixed rows or columns; in row
                // and column mode it follows the pointer there too.
                if ((cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) || m_MouseMode == MOUSE_SELECT_COL
                    || m_MouseMode == MOUSE_SELECT_ROW)
                    SetFocusCell(cell);
            }
            break;
        }
        case MOUSE_SIZING_ROW:
            DrawResizeLine(point, false);
            break;
        case MOUSE_SIZING_COL:
            DrawResizeLine(point, true);
            break;
        case MOUSE_PREPARE_EDIT:
        case MOUSE_PREPARE_DRAG:
            // An armed edit is overwritten here, so a press that turns into a movement no longer
            // opens the editor on release.
            m_MouseMode = MOUSE_PREPARE_DRAG;
            OnBeginDrag();
            break;
        default:
            break;
        }
    } else {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
            // The cursor is set only when the mode changes, not on each move along the divider.
            if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
                viewport()->setCursor(Qt::SizeHorCursor);
                m_MouseMode = MOUSE_OVER_COL_DIVIDE;
            }
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
            if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
                viewport()->setCursor(Qt::SizeVerCursor);
                m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
            }
        } else if (m_MouseMode != MOUSE_NOTHING) {
            viewport()->setCursor(Qt::ArrowCursor);
            m_MouseMode = MOUSE_NOTHING;
        }

        // In virtual mode the cell is fetched on hover only if title tips need it.
        if (m_MouseMode == MOUSE_NOTHING && (!m_bVirtualMode || m_bTitleTips)) {
            const CCellID id = GetCellFromPt(point);
            CGridCellBase* cell = IsValid(id) ? GetCell(id.row, id.col) : nullptr;
            if (cell)
                cell->OnMouseOver();
            if (m_bTitleTips && !m_bRMouseButtonDown && cell) {
                const QString tip = cell->GetTipText();
                QRect cellRect;
                if (!tip.isEmpty() && !cell->IsEditing() && GetCellRect(id, &cellRect)) {
                    QRect textRect = cellRect;
                    const UI::LOGFONTW* font = cell->GetFont();
                    const UI::LOGFONTW fontCopy = font ? *font : UI::LOGFONTW();
                    // The text rectangle starts as the whole cell and the cell may adjust it; if
                    // it returns false, no tip is shown. Show gets a null font when the cell has
                    // none of its own.
                    if (cell->GetTipTextRect(&textRect))
                        m_pTitleTip->Show(textRect, tip, 0, &cellRect, font ? &fontCopy : nullptr, m_crTTipTextClr,
                            m_crTTipBackClr);
                }
            }
        }
    }
    m_LastMousePoint = point;
}

// Finishes whatever m_MouseMode says the press and the moves led to, then returns the grid to
// MOUSE_NOTHING. The timer stops first, so no further tick extends the selection.
void CGridCtrl::OnLButtonUp(Qt::KeyboardModifiers, QPoint point)
{
    m_bLMouseButtonDown = false;
    StopAutoScroll();

    switch (m_MouseMode) {
    case MOUSE_PREPARE_EDIT:
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, GetPointClicked(m_idCurrentCell.row, m_idCurrentCell.col, point),
            VK_LBUTTON);
        break;
    case MOUSE_PREPARE_DRAG: {
        // A click on a selected cell without moving selects that cell alone and keeps it the focus.
        const CCellID clicked = m_LeftClickDownCell;
        if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            cell->OnClick(GetPointClicked(m_idCurrentCell.row, m_idCurrentCell.col, point));
        SendMessageToParent(clicked.row, clicked.col, NM_CLICK);
        // The parent hears GVN_SELCHANGING before the old selection is dropped and GVN_SELCHANGED
        // once the new one stands. The start cell and the mode are set in between, ahead of
        // OnSelecting.
        SendMessageToParent(clicked.row, clicked.col, GVN_SELCHANGING);
        ResetSelectedRange();
        m_SelectionStartCell = clicked;
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        OnSelecting(clicked);
        SetFocusCell(clicked);
        SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
        break;
    }
    case MOUSE_SIZING_COL: {
        EraseResizeLine();
        // The column comes from the press point, because by now the pointer may be over a
        // different one.
        const int col = SizedColumnAt(m_LeftClickDownPoint);
        QPoint start;
        // Any visible row will do for finding the column's left edge: row 0 if it is fixed,
        // otherwise the top visible row, since row 0 may be scrolled away.
        const int originRow = m_nFixedRows > 0 ? 0 : GetTopleftNonFixedCell().row;
        // A release on the very point of the press is a click on the divider and leaves the width
        // as it was.
        if (point != m_LeftClickDownPoint && point != QPoint(0, 0) && col >= 0 && GetCellOrigin(originRow, col, &start)) {
            const int minWidth = m_bAllowColHide ? 0 : 1;
            // The new width runs from the column's left edge to the pointer. For a column starting
            // at x 100, a release at 160 gives 60, and one at 80 gives -20, which is raised to 1,
            // or to 0 if columns may be hidden.
            SetColumnWidth(col, std::max(minWidth, point.x() - start.x()));
            ResetScrollBars();
            viewport()->update();
        }
        break;
    }
    case MOUSE_SIZING_ROW: {
        EraseResizeLine();
        const int row = SizedRowAt(m_LeftClickDownPoint);
        QPoint start;
        // The top edge is measured in column 0 if that is fixed, otherwise in the leftmost visible
        // column.
        const int originCol = m_nFixedCols > 0 ? 0 : GetTopleftNonFixedCell().col;
        if (point != m_LeftClickDownPoint && point != QPoint(0, 0) && row >= 0 && GetCellOrigin(row, originCol, &start)) {
            const int minHeight = m_bAllowRowHide ? 0 : 1;
            SetRowHeight(row, std::max(minHeight, point.y() - start.y()));
            ResetScrollBars();
            viewport()->update();
        }
        break;
    }
    default:
        // Ends the selecting modes and plain clicks. GVN_SELCHANGED names the focus cell, where a
        // dragged selection ended, while NM_CLICK names the cell that was pressed.
        SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
        if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            cell->OnClick(GetPointClicked(m_idCurrentCell.row, m_idCurrentCell.col, point));
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
        break;
    }
    m_MouseMode = MOUSE_NOTHING;
    viewport()->setCursor(Qt::ArrowCursor);
    // Emitted after the mode is reset, so a connected slot finds the grid idle. A press that hit
    // no cell emits nothing.
    if (IsValid(m_LeftClickDownCell))
        Q_EMIT clicked(m_nCtrlId);
}

// On a divider the column or row is fitted to its contents, found with the same lookup as for
// dragging. In MOUSE_NOTHING the cell itself is double-clicked, and in other modes the event has
// no effect.
void CGridCtrl::OnLButtonDblClk(Qt::KeyboardModifiers, QPoint point)
{
    const CCellID cell = GetCellFromPt(point);
    if (!IsValid(cell))
        return;
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        const int col = SizedColumnAt(point);
        if (col >= 0) {
            AutoSizeColumn(col, m_nAutoSizeColumnStyle);
            viewport()->update();
        }
    } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        const int row = SizedRowAt(point);
        if (row >= 0) {
            AutoSizeRow(row);
            viewport()->update();
        }
    } else if (m_MouseMode == MOUSE_NOTHING) {
        const QPoint relative = GetPointClicked(cell.row, cell.col, point);
        QRect textRect;
        // Editing needs a scrollable cell and a hit on its text. OnDblClick and NM_DBLCLK follow
        // in any case, for fixed cells too.
        if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols && IsValid(m_LeftClickDownCell)
            && GetTextRect(cell, &textRect) && point.x() >= textRect.left() && point.x() <= textRect.right()
            && point.y() >= textRect.top() && point.y() <= textRect.bottom())
            OnEditCell(cell.row, cell.col, relative, VK_LBUTTON);
        if (CGridCellBase* c = GetCell(cell.row, cell.col))
            c->OnDblClick(relative);
        SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
    }
}

// While the flag is set, OnMouseMove shows no title tips.
void CGridCtrl::OnRButtonDown(QPoint) { m_bRMouseButtonDown = true; }

void CGridCtrl::OnRButtonUp(QPoint point)
{
    m_bRMouseButtonDown = false;
    CCellID cell = GetCellFromPt(point);
    EndEditing();
    if (IsValid(cell)) {
        SetFocusCell(-1, -1);
        // The focus is dropped and then set anew, moved out of the fixed area if need be. With one
        // fixed row and one fixed column, a click on row 0, column 3 focuses row 1, column 3,
        // while OnRClick and NM_RCLICK still get the cell that was clicked.
        SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
        if (CGridCellBase* c = GetCell(cell.row, cell.col))
            c->OnRClick(GetPointClicked(cell.row, cell.col, point));
        SendMessageToParent(cell.row, cell.col, NM_RCLICK);
    } else {
        SendMessageToParent(-1, -1, NM_RCLICK);
    }
}

// Divider modes set their own cursor and a drag keeps the one it has. Otherwise the cell under
// m_LastMousePoint chooses, or the arrow is used in virtual mode and where there is no cell.
void CGridCtrl::OnSetCursor()
{
    switch (m_MouseMode) {
    case MOUSE_OVER_ROW_DIVIDE: viewport()->setCursor(Qt::SizeVerCursor); return;
    case MOUSE_OVER_COL_DIVIDE: viewport()->setCursor(Qt::SizeHorCursor); return;
    case MOUSE_DRAGGING: return;
    default: break;
    }
    if (!m_bVirtualMode) {
        const CCellID id = GetCellFromPt(m_LastMousePoint);
        if (CGridCellBase* cell = GetCell(id.row, id.col)) {
            cell->OnSetCursor();
            return;
        }
    }
    viewport()->setCursor(Qt::ArrowCursor);
}

// Scrolls by imitating an arrow key and then selects up to the cell at that edge. The key comes
// first, so the lookup sees the grid after it has moved. Being over the fixed rows or columns
// scrolls as well, not just being outside the window.
void CGridCtrl::OnTimer()
{
    // The last point any mouse event reported, so a pointer held still outside the window keeps
    // scrolling.
    const QPoint pt = m_CursorPoint;
    const QRect client = ClientRect();
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
    // Runs from the selecting press to the release; inside the window a tick does nothing.
    if (pt.y() > client.bottom()) {
        OnKeyDown(VK_DOWN, Qt::NoModifier);
        // The point is pulled back inside before the lookup. In a client area 300 by 200, a
        // pointer at (-40, 500) selects up to the cell at (0, 199).
        OnSelecting(GetCellFromPt(QPoint(clamp(pt.x(), 0, client.right() - 1), client.bottom() - 1)));
    } else if (pt.y() < fixedHeight) {
        OnKeyDown(VK_UP, Qt::NoModifier);
        OnSelecting(GetCellFromPt(QPoint(clamp(pt.x(), 0, client.right() - 1), fixedHeight + 1)));
    }
    // Tested apart from the vertical case, so a pointer beyond a corner scrolls both ways in one
    // tick.
    if (pt.x() > client.right()) {
        OnKeyDown(VK_RIGHT, Qt::NoModifier);
        OnSelecting(GetCellFromPt(QPoint(client.right() - 1, clamp(pt.y(), 0, client.bottom() - 1))));
    } else if (pt.x() < fixedWidth) {
        OnKeyDown(VK_LEFT, Qt::NoModifier);
        OnSelecting(GetCellFromPt(QPoint(fixedWidth + 1, clamp(pt.y(), 0, client.bottom() - 1))));
    }
}

// Ends auto-scrolling and an unfinished drag; other modes are left for the button release to
// finish.
void CGridCtrl::OnCaptureChanged()
{
    StopAutoScroll();
    if (m_MouseMode == MOUSE_DRAGGING)
        m_MouseMode = MOUSE_NOTHING;
}

// ---- Qt events

void CGridCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Stored before the handler runs, because OnTimer takes the pointer position from here.
    m_CursorPoint = point;
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->modifiers(), point);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(point);
    event->accept();
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_CursorPoint = point;
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->modifiers(), point);
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(point);
    event->accept();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_CursorPoint = point;
    if (event->button() == Qt::LeftButton) {
        // Windows sends the second press as a double click only; the press part still counts.
        m_bLMouseButtonDown = true;
        OnLButtonDblClk(event->modifiers(), point);
    }
    event->accept();
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_CursorPoint = point;
    OnMouseMove(event->buttons(), point);
    // Must follow OnMouseMove, whose new mode and last point decide the cursor.
    OnSetCursor();
    event->accept();
}

void CGridCtrl::timerEvent(QTimerEvent* event)
{
    // Timers other than the grid's own belong to the base class and are passed on.
    if (event->timerId() == m_nTimerID && m_nTimerID)
        OnTimer();
    else
        QAbstractScrollArea::timerEvent(event);
}

} // namespace UI::grid
