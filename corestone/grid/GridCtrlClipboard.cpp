// Copying, cutting and pasting cell text, and dragging it within and between windows.
#include "corestone/grid/GridCtrl.h"

#include "corestone/UI/gdi/ImageList.h"
#include "corestone/grid/InPlaceEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

namespace UI::grid {

namespace {
// Turns the selected cells into tab-separated text and writes such text back, for the clipboard
// and for drag and drop alike. CopyTextFromGrid builds the data and PasteTextToGrid spreads it
// over the cells, while the OnEdit commands and the drag handlers decide when and where. Changes
// to cell text go through ValidateAndModifyCellContents, so the owner can refuse them one by one.
// A drag within one grid runs source and target code nested: OnBeginDrag waits in DoDragDrop while
// OnDrop pastes, and m_bDragging with m_PastedCells tells the source which cells were just filled.
// m_LastDragOverCell carries the target from the enter and move events to the drop.
const QString textMime = QStringLiteral("text/plain");
} // namespace

// Empties the selected cells without touching the clipboard. A cell that is not editable, or whose
// change the owner refuses, keeps its text.
void CGridCtrl::CutSelectedText()
{
    if (!m_bEditable)
        return;
    // Work on a copy of the ids: the owner is called for the cells and may change the selection
    // during the loop.
    const QList<CCellID> cells = m_SelectedCellMap.values();
    for (const CCellID& cell : cells)
        ValidateAndModifyCellContents(cell.row, cell.col, QString());
}

// Walks the rectangle around the selection, skipping hidden rows and columns. A cell inside it
// that is not selected gives an empty field, so columns stay aligned: with A selected at (1,1) and
// B at (2,2) the text is "A", tab, line break, tab, "B". Returns null without a valid selection;
// otherwise the caller owns the result.
QMimeData* CGridCtrl::CopyTextFromGrid()
{
    const CCellRange range = GetSelectedCellRange();
    if (!IsValid(range))
        return nullptr;
    // In virtual mode the owner hears which range is about to be read before the first cell is
    // asked for; the hint after the loop replaces it with a default range.
    if (m_bVirtualMode)
        SendCacheHintToParent(range);
    QString text;
    bool firstLine = true;
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
        if (!IsRowShown(row))
            continue;
        // The break goes before each shown row except the first, so the text never ends in one and
        // hidden rows leave no blank line.
        if (!firstLine)
            text += QStringLiteral("\r\n");
        firstLine = false;
        bool firstField = true;
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
            if (GetColumnWidth(col) <= 0)
                continue;
            if (!firstField)
                text += u'\t';
            firstField = false;
            CGridCellBase* cell = CellForReading(row, col);
            if (cell && (cell->GetState() & GVIS_SELECTED))
                text += cell->GetText();
        }
    }
    if (m_bVirtualMode)
        SendCacheHintToParent(CCellRange());
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

// Writes the lines downwards and the fields rightwards from the given cell, stepping over hidden
// rows and columns. What falls beyond the last row or column is dropped. Returns false, with
// nothing changed, if the start cell is invalid or not editable or the data holds no text.
bool CGridCtrl::PasteTextToGrid(CCellID cell, const QMimeData* data, bool selectPasted)
{
    if (!IsValid(cell) || !m_bEditable || !IsCellEditable(cell) || !data || !data->hasText())
        return false;
    const QString text = data->text();

    CCellRange pasted(cell.row, cell.col, cell.row, cell.col);
    const QStringList lines = text.split(u'\n');
    int lineCount = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Splitting at the line feed leaves the carriage return of a Windows line end on the line,
        // where it would become part of the last field.
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // lineCount counts grid rows, not text lines, because hidden rows add to it. Pasting two
        // lines at row 5 with row 6 hidden fills rows 5 and 7: the second line starts at 5 + 1 and
        // is pushed on by one.
        int targetRow = cell.row + lineCount;
        while (targetRow < m_nRows && !IsRowShown(targetRow)) {
            ++targetRow;
            ++lineCount;
        }
        // Fields are separated by tabs only: a comma belongs to the text ("1,234"). A line
        // without text changes nothing, and neither does a tab at its end.
        QStringView rest(line);
        int colCount = 0;
        // An empty field in front of a tab does count: "a", tab, tab, "b" writes an empty text to
        // the middle cell. The loop ends once nothing is left after a tab.
        while (!rest.isEmpty()) {
            const qsizetype tab = rest.indexOf(u'\t');
            const QStringView field = tab < 0 ? rest : rest.left(tab);
            rest = tab < 0 ? QStringView() : rest.mid(tab + 1);
            int targetCol = cell.col + colCount;
            while (targetCol < m_nCols && GetColumnWidth(targetCol) == 0) {
                ++targetCol;
                ++colCount;
            }
            if (IsValid(targetRow, targetCol)) {
                ValidateAndModifyCellContents(targetRow, targetCol, field.trimmed().toString());
                SetItemState(targetRow, targetCol, GetItemState(targetRow, targetCol) & ~GVIS_SELECTED);
                pasted.SetMaxRow(std::max(pasted.GetMaxRow(), targetRow));
                pasted.SetMaxCol(std::max(pasted.GetMaxCol(), targetCol));
                // Only a drop coming from this same grid is recorded, so that OnBeginDrag does not
                // empty these cells afterwards.
                if (m_bDragging)
                    m_PastedCells.append(CCellID(targetRow, targetCol));
            }
            ++colCount;
        }
        ++lineCount;
    }

    if (selectPasted) {
        SetSelectedRange(pasted, true, true);
    } else {
        ResetSelectedRange();
        Refresh();
    }
    return true;
}

// The clipboard takes ownership of the data. Without a valid selection it keeps its former
// content.
void CGridCtrl::OnEditCopy()
{
    if (QMimeData* data = CopyTextFromGrid())
        QApplication::clipboard()->setMimeData(data);
}

void CGridCtrl::OnEditCut()
{
    if (!m_bEditable)
        return;
    // The text must be taken before the cells are emptied, and nothing is emptied when there was
    // nothing to copy.
    if (QMimeData* data = CopyTextFromGrid()) {
        QApplication::clipboard()->setMimeData(data);
        CutSelectedText();
    }
}

void CGridCtrl::OnEditPaste()
{
    if (!m_bEditable)
        return;
    CCellID cell;
    // The paste starts at the top left of the selection, else at the focus cell, else at the first
    // cell outside the headings.
    const CCellRange range = GetSelectedCellRange();
    if (IsValid(range))
        cell = range.GetTopLeft();
    else if (IsValid(m_idCurrentCell))
        cell = m_idCurrentCell;
    else
        cell = GetTopleftNonFixedCell();
    if (!IsValid(cell))
        return;
    // While the target cell has an open editor the text belongs into that editor, not over the
    // whole cell.
    if (CGridCellBase* c = GetCell(cell.row, cell.col))
        if (c->IsEditing())
            if (auto* edit = qobject_cast<CInPlaceEdit*>(c->GetEditWnd())) {
                edit->paste();
                return;
            }
    PasteTextToGrid(cell, QApplication::clipboard()->mimeData(), true);
}

void CGridCtrl::OnEditSelectAll()
{
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
    SelectAllCells();
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
}

// The OnUpdate functions only answer whether a command is available; they change nothing.
bool CGridCtrl::OnUpdateEditCopy() { return GetSelectedCount() > 0; }
bool CGridCtrl::OnUpdateEditCut() { return m_bEditable && GetSelectedCount() > 0; }
bool CGridCtrl::OnUpdateEditPaste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return IsValid(m_idCurrentCell) && IsCellEditable(m_idCurrentCell) && data && data->hasText();
}
bool CGridCtrl::OnUpdateEditSelectAll() { return m_bEnableSelection; }

// ---- drag and drop

Qt::DropAction CGridCtrl::DoDragDrop(QMimeData* data)
{
    // The drag object needs a parent and the heap, since Qt disposes of it after the operation. It
    // also takes ownership of the data.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    QPoint size;
    // The picture is optional: CreateDragImage returns null when the focus cell is out of view,
    // and the drag then runs without a pixmap of its own.
    if (std::unique_ptr<UI::CImageList> image{CreateDragImage(&size)}; image && image->GetImageCount() > 0) {
        QPixmap pixmap(size.x(), size.y());
        // A new pixmap has undefined content, so it is cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        image->Draw(&painter, 0, QPoint(0, 0));
        painter.end();
        drag->setPixmap(pixmap);
    }
    // Blocks until the drop or cancellation and returns the action the target reported. Move is
    // the default action.
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

// Runs a whole drag from this grid: takes the text, waits for the drop, and after a move empties
// the source cells.
void CGridCtrl::OnBeginDrag()
{
    if (!m_bAllowDragAndDrop)
        return;
    QMimeData* data = CopyTextFromGrid();
    if (!data)
        return;
    const CCellRange range = GetSelectedCellRange();
    SendMessageToParent(range.GetMinRow(), range.GetMinCol(), GVN_BEGINDRAG);
    m_MouseMode = MOUSE_DRAGGING;
    m_bLMouseButtonDown = false;

    // The source cells are noted beforehand because a drop on this grid resets the selection.
    m_DragSourceCells = m_SelectedCellMap.values();
    m_PastedCells.clear();
    m_bDragging = true;
    const Qt::DropAction effect = DoDragDrop(data);
    m_bDragging = false;
    // Dragging rows 1 and 2 of a column onto row 2 fills rows 2 and 3, so only row 1 is emptied.
    // After a drop in another window m_PastedCells is empty and all source cells are cleared, as
    // far as they allow it.
    if (effect == Qt::MoveAction) {
        // Empty the source cells, but not those the drop itself has just filled.
        for (const CCellID& cell : std::as_const(m_DragSourceCells))
            if (!m_PastedCells.contains(cell))
                ValidateAndModifyCellContents(cell.row, cell.col, QString());
    }
    m_DragSourceCells.clear();
    m_PastedCells.clear();
    // OnDrop on this grid has already reset the mode; this covers drags that ended elsewhere or
    // were cancelled.
    if (m_MouseMode == MOUSE_DRAGGING)
        m_MouseMode = MOUSE_NOTHING;
}

// Highlights the cell under the pointer and offers a copy with Ctrl held, otherwise a move.
Qt::DropAction CGridCtrl::OnDragEnter(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point)
{
    if (!m_bAllowDragAndDrop || !data || !data->hasText())
        return Qt::IgnoreAction;
    m_LastDragOverCell = GetCellFromPt(point, false);
    if (!IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell))
        return Qt::IgnoreAction;
    SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
        GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) | GVIS_DROPHILITED);
    RedrawCell(m_LastDragOverCell);
    return (keys & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

Qt::DropAction CGridCtrl::OnDragOver(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point)
{
    if (!m_bAllowDragAndDrop || !m_bEditable || !data || !data->hasText())
        return Qt::IgnoreAction;
    const CCellID cell = GetCellFromPt(point, false);
    if (!IsValid(cell)) {
        // The highlight has to go first, as OnDragLeave finds the cell through m_LastDragOverCell.
        OnDragLeave();
        m_LastDragOverCell = CCellID();
        return Qt::IgnoreAction;
    }
    if (!IsCellEditable(cell))
        return Qt::IgnoreAction;
    // The highlight is moved and redrawn only when the pointer reaches another cell, not at each
    // mouse move.
    if (cell != m_LastDragOverCell) {
        if (IsValid(m_LastDragOverCell)) {
            SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) & ~GVIS_DROPHILITED);
            RedrawCell(m_LastDragOverCell);
        }
        m_LastDragOverCell = cell;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
        RedrawCell(cell);
    }
    return (keys & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

// Removes the highlight but keeps m_LastDragOverCell, which OnDrop still needs after calling this.
void CGridCtrl::OnDragLeave()
{
    if (!IsValid(m_LastDragOverCell))
        return;
    SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
        GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) & ~GVIS_DROPHILITED);
    RedrawCell(m_LastDragOverCell);
}

// Pastes into the cell last highlighted, not at the point passed in. The result tells dropEvent
// whether to accept.
bool CGridCtrl::OnDrop(const QMimeData* data, Qt::DropAction, QPoint)
{
    m_MouseMode = MOUSE_NOTHING;
    if (!m_bAllowDragAndDrop || !m_bEditable)
        return false;
    if (!IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell))
        return false;
    OnDragLeave();
    return PasteTextToGrid(m_LastDragOverCell, data, false);
}

// Draws the focus cell into a one-image list that the caller must delete. Returns null, leaving
// size untouched, if that cell is not in view.
UI::CImageList* CGridCtrl::CreateDragImage(QPoint* size)
{
    QRect rect;
    if (!IsCellVisible(m_idCurrentCell) || !GetCellRect(m_idCurrentCell, &rect))
        return nullptr;
    const QSize cellSize(rect.width(), rect.height());
    if (size)
        *size = QPoint(cellSize.width(), cellSize.height());
    QPixmap pixmap(cellSize);
    pixmap.fill(UI::toQColor(m_cellDefault.GetBackClr()));
    if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col)) {
        QPainter painter(&pixmap);
        // The second corner of a QRect made from two points is inclusive: an 80 by 20 cell runs
        // from (0,0) to (79,19).
        cell->Draw(&painter, m_idCurrentCell.row, m_idCurrentCell.col,
            QRect(QPoint(0, 0), QPoint(cellSize.width() - 1, cellSize.height() - 1)), true);
    }
    auto* list = new UI::CImageList(cellSize);
    list->Add(pixmap);
    return list;
}

void CGridCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction action = OnDragEnter(event->mimeData(), event->modifiers(), event->position().toPoint());
    if (action == Qt::IgnoreAction) {
        // Entering over a heading still lets the drag go on to the cells.
        if (m_bAllowDragAndDrop && event->mimeData()->hasText()) {
            // Qt sends no move events to a widget that ignored the enter event, so it is accepted
            // here with no action.
            event->accept();
            event->setDropAction(Qt::IgnoreAction);
        } else {
            event->ignore();
        }
        return;
    }
    event->setDropAction(action);
    event->accept();
}

// The answer holds for the present position only; a refused cell does not end the drag.
void CGridCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = OnDragOver(event->mimeData(), event->modifiers(), event->position().toPoint());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void CGridCtrl::dragLeaveEvent(QDragLeaveEvent*) { OnDragLeave(); }

void CGridCtrl::dropEvent(QDropEvent* event)
{
    const Qt::DropAction action = (event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    if (OnDrop(event->mimeData(), action, event->position().toPoint())) {
        // This action is what the source's exec returns, and a source grid empties its cells on a
        // move. It is therefore set only after the paste succeeded.
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace UI::grid
