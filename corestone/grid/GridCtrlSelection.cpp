// The focus cell and the selection of cells, rows and columns.
#include "corestone/grid/GridCtrl.h"

#include <QApplication>
#include <QCursor>

namespace UI::grid {

// Keeps the focus cell in m_idCurrentCell and the selection as GVIS_SELECTED bits in the cell
// states, with m_SelectedCellMap as the list of selected cells. While the mouse is selecting,
// OnSelecting picks the method for the current mouse mode; that method builds a range between
// m_SelectionStartCell and the given cell, and SetSelectedRange applies it. The start cell
// therefore has to be set beforehand. When the focus moves, the headings of the old and new cell
// are redrawn only for the row or column that changed, and only if m_bTrackFocusCell is on.
void CGridCtrl::RedrawFocusHeadings(const CCellID& cell, const CCellID& other)
{
    if (!m_bTrackFocusCell)
        return;
    if (cell.col != other.col)
        for (int row = 0; row < m_nFixedRows; ++row)
            RedrawCell(row, cell.col);
    if (cell.row != other.row)
        for (int col = 0; col < m_nFixedCols; ++col)
            RedrawCell(cell.row, col);
}

// Moves the focus and returns the cell that had it before. A coordinate of -1 is kept and stands
// for no focus, while one inside the fixed rows or columns is moved to the first one after them.
CCellID CGridCtrl::SetFocusCell(CCellID cell)
{
    if (cell == m_idCurrentCell)
        return m_idCurrentCell;
    const CCellID prev = m_idCurrentCell;
    if (cell.row != -1 && cell.row < m_nFixedRows)
        cell.row = m_nFixedRows;
    if (cell.col != -1 && cell.col < m_nFixedCols)
        cell.col = m_nFixedCols;
    m_idCurrentCell = cell;

    // The old cell is cleared before the new one is marked, because both can be the same: with one
    // fixed row and column and the focus on (1, 1), a call with (0, 0) passes the first check and
    // is then moved to (1, 1). In the other order the cell would lose its focus bit.
    if (IsValid(prev)) {
        SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~GVIS_FOCUSED);
        RedrawCell(prev);
        RedrawFocusHeadings(prev, m_idCurrentCell);
    }
    if (IsValid(m_idCurrentCell)) {
        SetItemState(m_idCurrentCell.row, m_idCurrentCell.col,
            GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) | GVIS_FOCUSED);
        RedrawCell(m_idCurrentCell);
        RedrawFocusHeadings(m_idCurrentCell, prev);
    }
    return prev;
}

void CGridCtrl::SetSelectedRange(const CCellRange& range, bool forceRedraw, bool selectCells)
{
    SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), forceRedraw, selectCells);
}

// With selectCells true the range replaces the selection; with false only the cells of the range
// are deselected and the rest is untouched. A negative bound combined with true clears everything,
// which is how ResetSelectedRange uses it.
void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRedraw, bool selectCells)
{
    if (!m_bEnableSelection)
        return;
    // Qt paints only in paint events: an immediate redraw is an invalidation here as well.
    (void)forceRedraw;
    const CCellRange visible = GetVisibleNonFixedCellRange();
    // Cells scrolled out of view only change their state and cause no repaint.
    auto redraw = [&](int row, int col) {
        if (visible.InRange(row, col))
            InvalidateCellRect(row, col);
    };

    // Negative bounds are left alone because they mean that no range is given. Others are pushed
    // out of the headings, so with one fixed row a range of rows 0 to 0 becomes 1 to 1.
    if (minRow >= 0 && minRow < m_nFixedRows)
        minRow = m_nFixedRows;
    if (maxRow >= 0 && maxRow < m_nFixedRows)
        maxRow = m_nFixedRows;
    if (minCol >= 0 && minCol < m_nFixedCols)
        minCol = m_nFixedCols;
    if (maxCol >= 0 && maxCol < m_nFixedCols)
        maxCol = m_nFixedCols;
    const bool allSet = minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0;
    const CCellRange range(minRow, minCol, maxRow, maxCol);

    if (selectCells) {
        // Works on a copy of the keys, as the loop removes entries from the map.
        const QList<quint64> keys = m_SelectedCellMap.keys();
        for (quint64 key : keys) {
            const CCellID cell = m_SelectedCellMap.value(key);
            if (!IsValid(cell)) {
                m_SelectedCellMap.remove(key);
                continue;
            }
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_SELECTED);
            m_SelectedCellMap.remove(key);
            // A cell inside the new range is not redrawn here but left to the steps that select it
            // again.
            if (!allSet || !range.InRange(cell))
                redraw(cell.row, cell.col);
        }
        // Brings back the cells held in m_PrevSelectedCellMap, so a new range can add to an
        // earlier selection. This is skipped for single row selection and when the call only
        // clears.
        if (!GetSingleRowSelection() && allSet) {
            for (const CCellID& cell : std::as_const(m_PrevSelectedCellMap))
                if (IsValid(cell)) {
                    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_SELECTED);
                    redraw(cell.row, cell.col);
                }
        }
    }

    // A range that is reversed or reaches past the grid selects nothing, though the old selection
    // is already gone by now. SelectAllCells on a grid with one fixed row and no others ends here:
    // its last row 0 was raised to 1, which is not below m_nRows.
    if (allSet && maxRow < m_nRows && maxCol < m_nCols && minRow <= maxRow && minCol <= maxCol) {
        for (int row = minRow; row <= maxRow; ++row)
            for (int col = minCol; col <= maxCol; ++col) {
                const bool selected = IsCellSelected(row, col);
                if (selected == selectCells)
                    continue;
                const UINT state = GetItemState(row, col);
                SetItemState(row, col, selectCells ? (state | GVIS_SELECTED) : (state & ~GVIS_SELECTED));
                redraw(row, col);
            }
    }
}

void CGridCtrl::ResetSelectedRange()
{
    // Without this, the next range selected would bring the remembered cells back.
    m_PrevSelectedCellMap.clear();
    SetSelectedRange(-1, -1, -1, -1, false, true);
    SetFocusCell(-1, -1);
}

void CGridCtrl::SelectAllCells()
{
    if (!m_bEnableSelection)
        return;
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, false, true);
}

// Selects whole columns from the start cell to the given one in either direction: start 5 and cell
// 2 give 2 to 5. A start column of -1 would become the lower bound, and SetSelectedRange would
// then clear instead of select.
void CGridCtrl::SelectColumns(CCellID cell, bool forceRedraw, bool selectCells)
{
    if (!m_bEnableSelection || cell.col < m_nFixedCols || !IsValid(cell))
        return;
    if (m_bSingleColSelection)
        SetSelectedRange(m_nFixedRows, cell.col, m_nRows - 1, cell.col, forceRedraw, selectCells);
    else
        SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, cell.col), m_nRows - 1,
            std::max(m_SelectionStartCell.col, cell.col), forceRedraw, selectCells);
}

// Same scheme as SelectColumns, by rows; in single row selection the start cell is ignored and
// just the given row is taken.
void CGridCtrl::SelectRows(CCellID cell, bool forceRedraw, bool selectCells)
{
    if (!m_bEnableSelection || cell.row < m_nFixedRows || !IsValid(cell))
        return;
    if (GetSingleRowSelection())
        SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1, forceRedraw, selectCells);
    else
        SetSelectedRange(std::min(m_SelectionStartCell.row, cell.row), m_nFixedCols,
            std::max(m_SelectionStartCell.row, cell.row), m_nCols - 1, forceRedraw, selectCells);
}

void CGridCtrl::SelectCells(CCellID cell, bool forceRedraw, bool selectCells)
{
    if (!m_bEnableSelection || cell.row < m_nFixedRows || cell.col < m_nFixedCols || !IsValid(cell))
        return;
    SetSelectedRange(std::min(m_SelectionStartCell.row, cell.row), std::min(m_SelectionStartCell.col, cell.col),
        std::max(m_SelectionStartCell.row, cell.row), std::max(m_SelectionStartCell.col, cell.col), forceRedraw,
        selectCells);
}

void CGridCtrl::OnSelecting(const CCellID& cell)
{
    if (!m_bEnableSelection)
        return;
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(cell, false, true); break;
    case MOUSE_SELECT_ROW: SelectRows(cell, false, true); break;
    case MOUSE_SELECT_CELLS: SelectCells(cell, false, true); break;
    default: break;
    }
}

// Returns the smallest rectangle around the selected cells, which may include unselected ones: (2,
// 3) and (5, 1) give rows 2 to 5 and columns 1 to 3. The starting bounds are reversed so that the
// first cell replaces them all; with nothing selected they come back as they are, with maximums of
// -1.
CCellRange CGridCtrl::GetSelectedCellRange() const
{
    CCellRange range(m_nRows, m_nCols, -1, -1);
    for (const CCellID& cell : m_SelectedCellMap) {
        range.SetMinRow(std::min(range.GetMinRow(), cell.row));
        range.SetMinCol(std::min(range.GetMinCol(), cell.col));
        range.SetMaxRow(std::max(range.GetMaxRow(), cell.row));
        range.SetMaxCol(std::max(range.GetMaxCol(), cell.col));
    }
    return range;
}

// Empties the cells through ValidateAndModifyCellContents instead of setting the text directly.
// Hidden rows and columns of zero width are passed over, so contents the user cannot see are kept.
void CGridCtrl::ClearCells(CCellRange range)
{
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
        if (!IsRowShown(row))
            continue;
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col)
            if (GetColumnWidth(col) > 0)
                ValidateAndModifyCellContents(row, col, QString());
    }
    Refresh();
}

// Finds the next cell whose state has at least one of the wanted bits, and returns a default
// CCellID if there is none. The low bits of flags are compared with the state as they are, while
// GVNI_MODIFIED is translated first. If flags names no state, nothing can match.
CCellID CGridCtrl::GetNextItem(CCellID& cell, int flags)
{
    const DWORD wanted = static_cast<DWORD>(flags & 0x1F) | ((flags & GVNI_MODIFIED) ? DWORD(GVIS_MODIFIED) : DWORD(0));
    auto matches = [&](int row, int col) { return (GetItemState(row, col) & wanted) != 0; };

    if ((flags & GVNI_ALL) == GVNI_ALL) {
        int row = cell.row < 1 ? m_nFixedRows : cell.row;
        int col = cell.col + 1;
        // Goes on in reading order: the rest of the starting row, then each later row from its
        // first column that is not fixed.
        for (; row < m_nRows; ++row, col = m_nFixedCols)
            for (; col < m_nCols; ++col)
                if (matches(row, col))
                    return CCellID(row, col);
        return CCellID();
    }
    if ((flags & GVNI_AREA) == GVNI_AREA) {
        int row = cell.row < 1 ? m_nFixedRows : cell.row;
        const int startCol = cell.col < 0 ? m_nFixedCols : cell.col + 1;
        // Unlike the search above, every row begins at the same column. From cell (2, 3) it looks
        // at columns 4 and up in row 2 and in all rows below.
        for (; row < m_nRows; ++row)
            for (int col = startCol; col < m_nCols; ++col)
                if (matches(row, col))
                    return CCellID(row, col);
        return CCellID();
    }
    // The directions are exclusive, the first one set in this order being used. The starting cell
    // itself is not tested, and the searches up and left stop before the fixed cells.
    if (flags & GVNI_ABOVE) {
        for (int row = cell.row - 1; row >= m_nFixedRows; --row)
            if (matches(row, cell.col))
                return CCellID(row, cell.col);
    } else if (flags & GVNI_BELOW) {
        for (int row = cell.row + 1; row < m_nRows; ++row)
            if (matches(row, cell.col))
                return CCellID(row, cell.col);
    } else if (flags & GVNI_TOLEFT) {
        for (int col = cell.col - 1; col >= m_nFixedCols; --col)
            if (matches(cell.row, col))
                return CCellID(cell.row, col);
    } else if (flags & GVNI_TORIGHT) {
        for (int col = cell.col + 1; col < m_nCols; ++col)
            if (matches(cell.row, col))
                return CCellID(cell.row, col);
    }
    return CCellID();
}

} // namespace UI::grid
