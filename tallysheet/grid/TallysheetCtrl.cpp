/*
 * Keeps a grid whose rows are grouped into items, with the grouping held in the grid itself: a row
 * with text in column 0 begins an item, and blank rows below it belong to that item. Set-up takes
 * the columns and headings from virtual hooks, and the filling methods ask further hooks for each
 * cell's format, colours and read-only state. Methods that add or remove whole items change the
 * rows first, then write the texts, then renumber column 0. That last step matters because items
 * are found again by the number printed there. The optional tip window and the receiver are
 * attached to the grid separately from its contents.
 */
#include "tallysheet/grid/TallysheetCtrl.h"

#include "include/IGridMsgRecive.h"
#include "tallysheet/tip/DlgShowTipImp.h"
#include "tallysheet/tip/ShowTipText.h"
#include "tallysheet/options/LeadingInt.h"

#include "corestone/UI/controls/MyCmdUI.h"
#include "platform/msgbox/MessageBox.h"

#include <QLineEdit>
#include <new>

namespace UI {

using namespace UI::grid;

namespace {

// Stands in while the owner has set no receiver.
class CNullGridMsgRecive final : public IGridMsgRecive {
public:
    void CreateNewRow() override {}
    void CellChange(CTallysheetCtrl*, int, int, int, int, const QString&) override {}
};

IGridMsgRecive& nullReceiver()
{
    // One stateless object serves all grids, so m_pReceiver is never null and can be called
    // without a test.
    static CNullGridMsgRecive receiver;
    return receiver;
}

QString textAt(const QStringList& texts, qsizetype index)
{
    // An index past the end gives an empty text, so a heading list shorter than the column count
    // leaves the remaining headings blank.
    return index >= 0 && index < texts.size() ? texts[index] : QString();
}

} // namespace

CTallysheetCtrl::CTallysheetCtrl(bool withTip, QWidget* parent)
    : CGridCtrl(0, 0, 0, 0, parent)
    , m_pReceiver(&nullReceiver())
{
    // Result tables run to hundreds of thousands of rows, mostly only read and shown.
    SetCellRecords(true);
    if (withTip)
        m_pTip = std::make_unique<CDlgShowTipImp>();
    // Children made while the base constructor runs do not reach this class's childEvent, so the
    // viewport has to be watched explicitly.
    WatchChild(viewport());
}

CTallysheetCtrl::~CTallysheetCtrl()
{
    m_colWidths.SaveColumnWidth(this);
    if (m_pTip) {
        // The tip must not call back into a grid that is being destroyed.
        m_pTip->SetNotify(nullptr);
        m_pTip->hide();
    }
}

// ---- set-up

bool CTallysheetCtrl::InitByDialog(QWidget* parent)
{
    if (m_pTip && !m_pTip->IsCreated())
        m_pTip->Create(this); // a window of its own, living as long as the grid
    SetListMode(false);
    // GetHeadCount and GetHeadNames are virtual, so this cannot move into the constructor, where a
    // derived grid's overrides would not yet be called.
    CGridCtrl::SetColumnCount(std::max(0, GetHeadCount()));
    SetFixedRowCount(1);
    SetFixedColumnCount(1);

    QStringList names;
    GetHeadNames(names);
    // A grid that names no headings also skips the stored column widths and the row sizing.
    if (!names.isEmpty()) {
        for (int col = 0; col < GetColumnCount(); ++col) {
            SetItemText(0, col, textAt(names, col));
            SetItemFormat(0, col, HeadingFormat);
        }
        m_colWidths.SetColumnWidth(this);
        AutoSizeRows();
    }
    return true;
}

bool CTallysheetCtrl::InitByView(const QRect& rect, QWidget* parent, UINT id, DWORD style)
{
    // Both failures return false, but only running out of memory is shown to the user here.
    try {
        if (!Create(rect, parent, static_cast<int>(id)))
            return false;
    } catch (const std::bad_alloc&) {
        platform::messageBox(QStringLiteral("内存不足。"), {}, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return InitByDialog(parent);
}

void CTallysheetCtrl::InitInDialog(QWidget* dialog, IGridMsgRecive* receiver)
{
    InitByDialog(dialog);
    SetEditable(true);
    EnableDragAndDrop(false);
    EnableTitleTips(false);
    SetListMode(false);
    InitMsgRecive(receiver);
}

void CTallysheetCtrl::InitMsgRecive(IGridMsgRecive* receiver) { m_pReceiver = receiver ? receiver : &nullReceiver(); }

// Pairs with HideCtrl: showing makes this grid the tip's listener and hiding ends that, so a
// choice in the tip cannot start the Enter walk in a hidden grid.
void CTallysheetCtrl::ShowCtrl()
{
    show();
    if (m_pTip)
        m_pTip->SetNotify(this);
}

void CTallysheetCtrl::HideCtrl()
{
    hide();
    if (m_pTip) {
        m_pTip->HideTip();
        m_pTip->SetNotify(nullptr);
    }
}

// ---- hooks: what a grid that shapes nothing does

void CTallysheetCtrl::OnMyUpdateEditCopy(UI::CMyCmdUI*) {}
void CTallysheetCtrl::OnMyUpdateEditCut(UI::CMyCmdUI*) {}
void CTallysheetCtrl::OnMyUpdateEditPaste(UI::CMyCmdUI*) {}
void CTallysheetCtrl::OnMyEditCopy() {}
void CTallysheetCtrl::OnMyEditCut() {}
void CTallysheetCtrl::OnMyEditPaste() {}
bool CTallysheetCtrl::EditByDlg() { return false; }
// Disabled to match EditByDlg, which does nothing here; a grid that overrides one needs to
// override the other.
void CTallysheetCtrl::OnUpdateEditDlg(UI::CMyCmdUI* cmdUI)
{
    if (cmdUI)
        cmdUI->Enable(false);
}
void CTallysheetCtrl::GetHeadNames(QStringList&) const {}
int CTallysheetCtrl::GetHeadCount() const { return 0; }
// With no stop cell at all, the Enter walk runs straight to the end and asks the receiver for a
// new row.
bool CTallysheetCtrl::GetColDock(int, int) const { return false; }
CTallysheetCtrl::DWORD CTallysheetCtrl::GetColFormat(int) const { return DefaultColFormat; }
bool CTallysheetCtrl::GetColReadOnly(int, int, int) const { return false; }
std::pair<CTallysheetCtrl::DWORD, CTallysheetCtrl::DWORD> CTallysheetCtrl::GetColTextColor(int, int, int) const
{
    return {UI::RGB(0, 0, 0), UI::RGB(255, 255, 255)};
}

CTallysheetCtrl::CellLook CTallysheetCtrl::GetColLook(int row, int subRow, int col) const
{
    const auto [text, back] = GetColTextColor(row, subRow, col);
    return {text, back, GetColReadOnly(row, subRow, col)};
}

void CTallysheetCtrl::DoSelectCell(int, int) {}

// ---- items

void CTallysheetCtrl::WriteRowCells(int row, int subRow, const platform::CTextTable& texts, qsizetype first,
                                    bool locked, bool invalidate)
{
    const int heads = GetHeadCount();
    // Column 0 belongs to the index cell, so a table of one column has no data cells to write.
    if (heads <= 1)
        return;
    for (int col = 1; col < heads; ++col) {
        if (!IsValid(row, col))
            continue;
        // The cell's text lies at first + col: with 4 heads, the third data row starts at text 8
        // and its column 2 shows text 10. A locked item makes the cell read-only whatever the hook
        // answers.
        const CellLook look = GetColLook(row, subRow, col);
        SetItemContents(row, col, texts.at(first + col), GetColFormat(col), look.text, look.back,
                        locked || look.readOnly);
        if (invalidate)
            InvalidateCellRect(row, col);
    }
}

void CTallysheetCtrl::SetIndexCell(int row, int number, bool locked)
{
    // Starting from the cell's present attributes keeps those not set here. The image doubles as
    // the lock's storage: IsLockedRow reads it back, 1 meaning locked and 0 unlocked, while
    // sub-rows carry -1.
    UI::grid::CGridCellRecords::Attributes index = CellAttributes(row, 0);
    index.state |= GVIS_MODIFIED;
    index.format = IndexFormat;
    index.image = locked ? 1 : 0;
    WriteCell(row, 0, QString::number(number), index);
}

void CTallysheetCtrl::FillText(const QStringList& texts, int row, int col)
{
    FillText(platform::CTextTable::fromList(texts), row, col);
}

void CTallysheetCtrl::FillText(const platform::CTextTable& texts, int row, int col)
{
    // Only whole rows count: 10 texts with 4 heads give 2 rows, and the last 2 texts are ignored.
    // SetRowText, in contrast, rounds up. With no heads the grid is cut to its heading row.
    const int heads = GetHeadCount();
    const int rows = heads > 0 ? static_cast<int>(texts.size() / heads) : 0;
    SetRowsToBeResized(true);
    SetRowCount(rows + 1);
    HideImportTip();
    // Every text, and each row's index number in place of its marker: the store is not
    // copied to a larger one midway.
    ReserveRecordText(static_cast<std::size_t>(texts.charCount())
                      + static_cast<std::size_t>(rows) * static_cast<std::size_t>(QString::number(rows).size()));

    // Markers "0", "", "1" give index cells 1, blank and 2, with subRow running 0, 1, 0. A sub-row
    // keeps the locked value of the item row above it; rows before the first item row count as
    // unlocked.
    int number = 1;
    int subRow = 0;
    bool locked = false;
    for (int r = 0; r < rows; ++r) {
        const int gridRow = r + 1;
        const qsizetype first = qsizetype(r) * heads;
        const QStringView marker = texts.at(first);
        if (marker.isEmpty()) {
            // Below an item's first row the index cell is empty and without an image.
            ++subRow;
            UI::grid::CGridCellRecords::Attributes index = CellAttributes(gridRow, 0);
            index.state |= GVIS_MODIFIED;
            index.image = -1;
            WriteCell(gridRow, 0, {}, index);
        } else {
            subRow = 0;
            locked = marker != u"0";
            SetIndexCell(gridRow, number++, locked);
        }
        // The whole window is repainted below.
        WriteRowCells(gridRow, subRow, texts, first, locked, false);
    }

    if (GetRowCount() > 0 && GetColumnCount() > 0) {
        // Drops the focus and selection left from the old contents. Each SelectCell also calls
        // DoSelectCell, so a derived grid's hook runs for (-1, -1), for (1, 1) and for the final
        // target.
        SelectCell(-1, -1);
        SelectCell(1, 1);
        AutoSizeRows();
    }
    SetRowsToBeResized(false);
    // The requested cell may no longer exist after the refill, so it is clamped: row 9 in a grid
    // of 5 rows becomes row 4.
    const CCellID target = GetRightCell(row, col);
    SelectCell(target.row, target.col);
    viewport()->update();
}

// Gives the row just past the item, which is the next item's first row or, for the last item, the
// row count.
int CTallysheetCtrl::ItemEndRow(int itemRow)
{
    int end = itemRow + 1;
    while (end < GetRowCount() && !IsHeadRow(end))
        ++end;
    return end;
}

bool CTallysheetCtrl::SetRowText(int row, const QStringList& texts, int start)
{
    const int heads = GetHeadCount();
    // The row must already be marked as an item row, so callers adding an item write its index
    // cell first. All refusals come before anything is changed.
    if (heads <= 0 || start < 0 || start >= texts.size() || row < 1 || row >= GetRowCount() || !IsHeadRow(row))
        return false;
    const bool locked = texts[start] != u"0";
    SetItemImage(row, 0, locked ? 1 : 0);
    SetItemFormat(row, 0, IndexFormat);

    // The rows of the item are the texts from start on, a row begun counting as a whole one.
    const int wanted = std::max(1, static_cast<int>((texts.size() - start + heads - 1) / heads));
    // The item grows or shrinks in place. With 4 heads, 9 texts need (9 + 3) / 4 = 3 rows, so an
    // item of 2 rows gains one at its end; 4 texts need 1 row, so it loses one.
    int have = ItemEndRow(row) - row;
    for (; have < wanted; ++have) {
        // Inserting at the item's end pushes later items down. The single space counts as blank in
        // IsHeadRow, so the new row stays a sub-row.
        const int at = row + have;
        if (at < GetRowCount())
            InsertRow(QStringLiteral(" "), at);
        else
            InsertRow(QStringLiteral(" "));
    }
    for (; have > wanted; --have)
        DeleteRow(row + wanted);

    const platform::CTextTable table = platform::CTextTable::fromList(texts);
    for (int i = 0; i < wanted; ++i) {
        const int r = row + i;
        if (i > 0) {
            SetItemText(r, 0, QStringLiteral(" "));
            SetItemImage(r, 0, -1);
        }
        WriteRowCells(r, i, table, start + qsizetype(i) * heads, locked);
        RedrawRow(r);
    }
    return true;
}

// Needed after items are added or removed, since GridRowFrmItemRow searches for the printed
// number. Sub-rows are left alone.
void CTallysheetCtrl::Renumber()
{
    int number = 1;
    for (int row = 1; row < GetRowCount(); ++row)
        if (IsHeadRow(row))
            SetItemText(row, 0, QString::number(number++));
}

void CTallysheetCtrl::InsertResult(const QStringList& texts, int start, int item)
{
    const int heads = GetHeadCount();
    if (heads <= 0 || start < 0 || start >= texts.size() || GetColumnCount() == 0)
        return;
    const int rows = std::max(1, static_cast<int>((texts.size() - start + heads - 1) / heads));
    // An item number not found, such as one past the last, gives -1, and the rows are then
    // appended.
    const int target = item >= 0 ? GridRowFrmItemRow(item) : -1;

    int first = target;
    for (int i = 0; i < rows; ++i) {
        const int at = InsertRow(QString(), first);
        if (at < 0)
            return;
        // Later rows go in at the place of the first, so the block stays together: if the first is
        // appended as row 6, the second is also inserted at 6 and the item covers rows 6 and 7.
        first = at;
    }
    // Marks the item before SetRowText, which refuses a row that is not an item row. The number
    // may duplicate another one until Renumber runs.
    SetIndexCell(first, item + 1, false);
    SetRowText(first, texts, start);
    AutoSizeRows();
    Renumber();

    const CCellID cell = GetRightCell(first, 1);
    SelectCell(cell.row, cell.col);
    EnsureVisible(cell.row, cell.col);
    viewport()->update();
}

void CTallysheetCtrl::DeleteOneResult(int item)
{
    // Read before the rows go, since deleting them may move the focus.
    const int col = GetFocusCell().col;
    const int row = GridRowFrmItemRow(item);
    if (row < 0)
        return;
    DeleteRow(row);
    // The next row moves up into the same position, so row stays fixed until another item row or
    // the end of the grid arrives there.
    while (row < GetRowCount() && !IsHeadRow(row))
        DeleteRow(row);
    Renumber();
    if (GetRowCount() > 1)
        SelectCell(std::min(row, GetRowCount() - 1), col);
    viewport()->update();
}

// A row's position in the result is its 0-based item number, counted from the top rather than read
// from the index cells.
std::vector<int> CTallysheetCtrl::ItemRows()
{
    std::vector<int> rows;
    for (int row = 1; row < GetRowCount(); ++row)
        if (IsHeadRow(row))
            rows.push_back(row);
    return rows;
}

void CTallysheetCtrl::InsertResults(const std::vector<int>& items, const std::vector<QStringList>& texts)
{
    const int heads = GetHeadCount();
    if (heads <= 0 || GetColumnCount() == 0 || items.empty() || texts.size() != items.size())
        return;
    // Where each new item's rows go, the items already there keeping their rows.
    const std::vector<int> oldItems = ItemRows();
    std::vector<int> newRows;
    std::vector<int> firstRows;
    firstRows.reserve(items.size());
    int row = oldItems.empty() ? GetRowCount() : oldItems.front();
    std::size_t old = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int item = items[i];
        // Steps over the old items that stay ahead of this one; row counts in the finished grid.
        // With old items at rows 1 and 3 of a 5-row grid, new one-row items 1 and 3 land at rows 3
        // and 6.
        for (; old < oldItems.size() && static_cast<int>(old + i) < item; ++old)
            row += (old + 1 < oldItems.size() ? oldItems[old + 1] : GetRowCount()) - oldItems[old];
        const QStringList& itemTexts = texts[i];
        // Nothing has been inserted yet, so one empty entry leaves the whole grid unchanged.
        if (itemTexts.isEmpty())
            return;
        const int rows = std::max(1, static_cast<int>((itemTexts.size() + heads - 1) / heads));
        firstRows.push_back(row);
        for (int r = 0; r < rows; ++r)
            newRows.push_back(row++);
    }
    if (!InsertRows(newRows))
        return;
    // Every new item is marked before any is written, so that each one's rows end where the
    // next item begins.
    for (std::size_t i = 0; i < items.size(); ++i)
        SetIndexCell(firstRows[i], items[i] + 1, false);
    // Each item already has exactly the rows its texts need, so SetRowText adds or removes none
    // and the later entries of firstRows stay right.
    for (std::size_t i = 0; i < items.size(); ++i)
        SetRowText(firstRows[i], texts[i], 0);
    AutoSizeRows();
    Renumber();

    const CCellID cell = GetRightCell(firstRows.back(), 1);
    SelectCell(cell.row, cell.col);
    EnsureVisible(cell.row, cell.col);
    viewport()->update();
}

void CTallysheetCtrl::DeleteResults(const std::vector<int>& items)
{
    const int col = GetFocusCell().col;
    // Taken before any deletion, so all item numbers refer to the grid as it was.
    const std::vector<int> itemRows = ItemRows();
    std::vector<int> rows;
    // Where the last item began once the items before it are gone: DeleteOneResult for each in
    // turn leaves the focus there.
    int focusRow = -1;
    for (const int item : items) {
        if (item < 0 || item >= static_cast<int>(itemRows.size()))
            continue;
        const int first = itemRows[static_cast<std::size_t>(item)];
        const int end = item + 1 < static_cast<int>(itemRows.size()) ? itemRows[static_cast<std::size_t>(item) + 1]
                                                                       : GetRowCount();
        // Subtracts the rows already listed for deletion: if item 0 covers rows 1 and 2 and item 2
        // begins at row 4, deleting both gives 4 - 2 = 2.
        focusRow = first - static_cast<int>(rows.size());
        for (int r = first; r < end; ++r)
            rows.push_back(r);
    }
    if (!DeleteRows(rows))
        return;
    Renumber();
    if (GetRowCount() > 1)
        SelectCell(std::min(focusRow, GetRowCount() - 1), col);
    viewport()->update();
}

void CTallysheetCtrl::MoveResult(int item, bool up)
{
    const int other = up ? item - 1 : item + 1;
    const int upper = std::min(item, other);
    const int lower = std::max(item, other);
    // Catches moving the first item up; moving the last one down ends below, where its neighbour's
    // row is not found.
    if (upper < 0)
        return;
    const int upperRow = GridRowFrmItemRow(upper);
    const int lowerRow = GridRowFrmItemRow(lower);
    if (upperRow < 0 || lowerRow < 0)
        return;
    const int col = GetFocusCell().col;
    const int heads = GetHeadCount();

    // Each item's texts with its own lock as marker, so a lock moves with its item.
    auto collect = [this, heads](int itemRow) {
        QStringList texts;
        const int end = ItemEndRow(itemRow);
        for (int r = itemRow; r < end; ++r) {
            texts.append(r == itemRow ? (IsLockedRow(itemRow) ? QStringLiteral("1") : QStringLiteral("0")) : QString());
            for (int c = 1; c < heads; ++c)
                texts.append(GetItemText(r, c));
        }
        return texts;
    };
    // Both items are read before either is written, because the first SetRowText overwrites the
    // upper one.
    const QStringList upperTexts = collect(upperRow);
    const QStringList lowerTexts = collect(lowerRow);

    SetRowText(upperRow, lowerTexts, 0);
    // The upper item may have changed length, so the lower one's row is looked up afresh. If a
    // one-row item at row 4 receives 3 rows, the lower item now starts at row 7. The index numbers
    // stay in place while texts and locks swap, so no renumbering is needed.
    SetRowText(ItemEndRow(upperRow), upperTexts, 0);
    SelectCell(GridRowFrmItemRow(other), col);
    viewport()->update();
}

void CTallysheetCtrl::SetRowCount(int rows)
{
    rows = std::max(0, rows);
    // As deleting the rows from the end one by one does, in one step.
    if (GetRowCount() > rows) {
        ResetSelectedRange();
        CGridCtrl::SetRowCount(rows);
    }
    // Rows added here have a single space in column 0, so they begin no item until marked.
    if (GetRowCount() < rows)
        AppendRows(QStringLiteral(" "), rows - GetRowCount());
}

// Keeps the heading row, and leaves a grid without rows as it is.
void CTallysheetCtrl::EmptyGrid() { SetRowCount(std::min(GetRowCount(), 1)); }

// ---- queries

int CTallysheetCtrl::GetCurRow() const { return CGridCtrl::GetRowCount() < 2 ? 0 : GetFocusCell().row; }

bool CTallysheetCtrl::IsHeadRow(int row)
{
    if (row < 1 || row >= GetRowCount())
        return false;
    // A single space counts as blank, because that is what added rows carry. Row 0, the heading,
    // is never an item row.
    return ReadItemText(row, 0, [](QStringView text) { return !text.isEmpty() && text != u" "; });
}

int CTallysheetCtrl::ItemRowFrmGridRow(int row)
{
    // Walks up to the nearest item row, so a sub-row answers for its item; index text "3" gives
    // item 2. A row past the end is treated as the last, and a row above the first item gives -1.
    for (int r = std::min(row, GetRowCount() - 1); r >= 1; --r)
        if (IsHeadRow(r))
            return ReadItemText(r, 0, [](QStringView text) { return opt::leadingInt(text); }) - 1;
    return -1;
}

int CTallysheetCtrl::GridRowFrmItemRow(int item)
{
    // Matches the printed number, not the position, and scans from the top each time, which is why
    // the methods for many items use ItemRows instead.
    for (int row = 1; row < GetRowCount(); ++row)
        if (IsHeadRow(row) && opt::leadingInt(GetItemText(row, 0)) == item + 1)
            return row;
    return -1;
}

int CTallysheetCtrl::GetSubRowIndex(int row)
{
    int count = 0;
    // With the item row at 4, row 6 gives 2. The answer 0 means either the item row itself or no
    // item above.
    for (int r = row; r >= 1; --r, ++count)
        if (IsHeadRow(r))
            return count;
    return 0;
}

bool CTallysheetCtrl::IsLockedRow(int row)
{
    for (int r = std::min(row, GetRowCount() - 1); r >= 1; --r)
        if (IsHeadRow(r))
            return GetItemImage(r, 0) > 0;
    return false;
}

CCellID CTallysheetCtrl::GetRightCell(int row, int col) const
{
    // A negative index means no cell and is passed on as such; it is not moved to the first cell.
    if (row < 0 || col < 0)
        return CCellID(-1, -1);
    return CCellID(std::min(row, CGridCtrl::GetRowCount() - 1), std::min(col, CGridCtrl::GetColumnCount() - 1));
}

QLineEdit* CTallysheetCtrl::GetEditWnd()
{
    const CCellID focus = GetFocusCell();
    CGridCellBase* cell = IsValid(focus) ? GetCell(focus.row, focus.col) : nullptr;
    if (!cell || !cell->IsEditing())
        return nullptr;
    // Null as well when the cell's editor is some other kind of widget.
    return qobject_cast<QLineEdit*>(cell->GetEditWnd());
}

// ---- tip list

void CTallysheetCtrl::ShowImportTip(const QRect& cellRect)
{
    if (!m_pTip || !m_pTip->IsCreated())
        return;
    // A cell's rectangle ends on its last pixel; the client's bottom lies one below its last.
    const int clientBottom = viewport()->height();
    int x = cellRect.right() + 20;
    int y = cellRect.bottom() + 20;
    // Moves the tip up until it ends at the viewport's bottom: with a height of 300, a cell ending
    // at 250 and a tip of 100, y goes from 270 to 200.
    if (y + m_pTip->height() > clientBottom)
        y = clientBottom - m_pTip->height();
    m_nTipX = x;
    m_nTipY = y;
    // The tip is a window of its own, so the viewport position has to be turned into a screen
    // position.
    m_pTip->ShowAt(viewport()->mapToGlobal(QPoint(x, y)));
}

void CTallysheetCtrl::HideImportTip()
{
    if (m_pTip)
        m_pTip->HideTip();
}

void CTallysheetCtrl::SetShowTipText(CShowTipText* provider)
{
    if (m_pTip)
        m_pTip->SetShowTipText(provider);
}

} // namespace UI
