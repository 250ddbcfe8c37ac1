// Clipboard text of the result grid: Unicode out, one cell in, and every change reported.
#include "tallysheet/grid/TallysheetCtrl.h"

#include <QMimeData>
#include <algorithm>

namespace UI {

using namespace UI::grid;

// Qt's clipboard text is Unicode already, so the grid's own text is the one to give.
QMimeData* CTallysheetCtrl::CopyTextFromGrid() { return CGridCtrl::CopyTextFromGrid(); }

void CTallysheetCtrl::OnBeginDrag()
{
    struct Before {
        CCellID cell;
        QString text;
    };
    std::vector<Before> sources;
    const CCellRange range = GetSelectedCellRange();
    if (range.IsValid())
        for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row)
            for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col)
                if (IsValid(row, col) && IsCellSelected(row, col))
                    sources.push_back({CCellID(row, col), GetItemText(row, col)});
    std::vector<CCellID> reported;
    m_pDragReports = &reported;
    CGridCtrl::OnBeginDrag();
    m_pDragReports = nullptr;
    for (const Before& source : sources) {
        if (std::find(reported.begin(), reported.end(), source.cell) != reported.end())
            continue;
        const QString now = GetItemText(source.cell.row, source.cell.col);
        if (now != source.text)
            CallCellChange(source.cell.row, source.cell.col, now);
    }
}

void CTallysheetCtrl::CutSelectedText()
{
    const CCellID focus = GetFocusCell();
    if (focus.row < 0 || focus.col < 0)
        return;
    struct Before {
        int row;
        int col;
        QString text;
    };
    std::vector<Before> cells;
    const CCellRange range = GetSelectedCellRange();
    if (range.IsValid())
        for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row)
            for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col)
                if (IsValid(row, col) && IsCellSelected(row, col))
                    cells.push_back({row, col, GetItemText(row, col)});
    CGridCtrl::CutSelectedText();
    for (const Before& cell : cells)
        if (GetItemText(cell.row, cell.col) != cell.text)
            CallCellChange(cell.row, cell.col, GetItemText(cell.row, cell.col));
}

bool CTallysheetCtrl::PasteTextToGrid(CCellID cell, const QMimeData* data, bool selectPasted)
{
    if (!IsValid(cell) || !IsCellEditable(cell) || !data || !data->hasText())
        return false;
    QString text = data->text();
    // A text that came with its terminating zero ends there.
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        text.truncate(zero);
    ChangeCellLikeTyping(cell.row, cell.col, text);
    // Refused by a check or the owner: nothing was pasted, so a drag is no move either.
    if (GetItemText(cell.row, cell.col) != text)
        return false;
    NotePastedCell(cell);
    if (selectPasted) {
        SetSelectedRange(cell.row, cell.col, cell.row, cell.col, true, true);
    } else {
        ResetSelectedRange();
        viewport()->update();
    }
    return true;
}

} // namespace UI
