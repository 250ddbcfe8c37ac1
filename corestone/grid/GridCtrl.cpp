/*
 * Builds the grid widget and gives access to its cells by row and column. A cell is an object in
 * its row's vector, a record in m_records until something needs an object, or, in virtual mode,
 * one shared cell filled on request by a callback or the owner. Access to single values works on
 * the record where it can and otherwise falls back on GetCell, which turns a record into an
 * object. Setters that may alter a row's height have it resolved before the change unless
 * m_bRowsToBeResized is set. Selection is held both in m_SelectedCellMap and in the cells' state
 * bits, and SetItemState keeps the two in step.
 */
#include "corestone/grid/GridCtrl.h"

#include "platform/gdi/GdiPaint.h"
#include "platform/text/NumberText.h"
#include "corestone/grid/GridTitleTip.h"
#include "corestone/grid/InPlaceEdit.h"

#include <QApplication>
#include <QFrame>
#include <QScrollBar>

namespace UI::grid {

using namespace UI::gdi;

namespace {

// Whether a cell's height depends on its text: wrapped over lines, or turned on its side. A
// one-line text is as tall as its font whatever it says.
bool heightFollowsText(const CGridCellBase& cell, DWORD format)
{
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
        return true;
    // Escapement is in tenths of a degree, so 900 and -900 are quarter turns, where the length of
    // the text becomes its height.
    const UI::LOGFONTW* font = cell.GetFont();
    return font && (font->lfEscapement == 900 || font->lfEscapement == -900);
}

} // namespace

IGridNotifySink::~IGridNotifySink() = default;

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_pRtcDefault(cellClassOf<CGridCell>())
    , m_pTitleTip(std::make_unique<CGridTitleTip>())
{
    setObjectName(QStringLiteral("VlGridCtrl"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(SB_VERT, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(SB_HORZ, action); });
    // The grid shows and hides its scroll bars itself (always on or off). The scroll area's
    // own answer to a range change is a queued relayout per change, which piles up one
    // event per row when rows are added by the thousand.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        disconnect(bar, SIGNAL(rangeChanged(int,int)), this, SLOT(_q_showOrHideScrollBars()));

    m_crWindowText = sysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = sysColor(COLOR_WINDOW);
    m_cr3DFace = sysColor(COLOR_3DFACE);
    m_crShadow = sysColor(COLOR_3DSHADOW);
    m_crGridLineColour = RGB(192, 192, 192);
    ReadRowsPerWheelNotch();

    // Ordinary cells start with the window colour behind them, the three kinds of fixed cell with
    // the 3D face colour.
    for (CGridDefaultCell* cell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
        cell->SetGrid(this);
        cell->SetTextClr(m_crWindowText);
        cell->SetBackClr(cell == &m_cellDefault ? m_crWindowColour : m_cr3DFace);
    }
    m_crGridBkColour = m_crShadow;

    // The default cells are ready by now. The totals come before the fixed counts, because fixed
    // rows and columns are counted among them.
    SetRowCount(nRows);
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);

    m_pTitleTip->SetParentWnd(this);
}

CGridCtrl::~CGridCtrl()
{
    // An open editor is closed without reporting to a grid that is going away.
    for (CInPlaceEdit* edit : viewport()->findChildren<CInPlaceEdit*>()) {
        // findChildren returned a list of its own, so deleting an editor, which takes it out of
        // the viewport's children, does not disturb the loop.
        edit->Abandon();
        delete edit;
    }
    DeleteAllItems();
    if (m_pTitleTip)
        m_pTitleTip->DestroyWindow();
}

bool CGridCtrl::Create(const QRect& rect, QWidget* parent, int id)
{
    // Qt hides a widget whose parent changes, so the grid has to be shown after this call.
    setParent(parent);
    setGeometry(rect);
    m_nCtrlId = id;
    // Rows and columns made before have their sizes already; only the bars need the window.
    ResetScrollBars();
    return true;
}

// Takes a copy of the desktop setting, so a later change to it is not seen until this runs again.
void CGridCtrl::ReadRowsPerWheelNotch() { m_nRowsPerWheelNotch = QApplication::wheelScrollLines(); }

// ---- notices

long CGridCtrl::SendMessageToParent(int row, int col, int code)
{
    GV_NOTIFYINFO info;
    info.hdr.hwndFrom = this;
    info.hdr.idFrom = m_nCtrlId;
    info.hdr.code = code;
    info.row = row;
    info.col = col;
    // An owner set explicitly comes before the parent widget, and the parent counts only if it
    // implements the sink. With neither, the result is 0, the same as from an owner that answers
    // 0. The notice lives on the stack, so a receiver must not keep the pointer.
    IGridNotifySink* owner = m_pOwner ? m_pOwner : dynamic_cast<IGridNotifySink*>(parentWidget());
    return owner ? owner->OnGridNotify(m_nCtrlId, &info.hdr) : 0;
}

long CGridCtrl::SendDisplayRequestToParent(GV_DISPINFO* info)
{
    // The owner writes its answer into the caller's structure, which GetCell reads back
    // afterwards; the row and column asked for are already in it.
    info->hdr.hwndFrom = this;
    info->hdr.idFrom = m_nCtrlId;
    info->hdr.code = GVN_GETDISPINFO;
    IGridNotifySink* owner = m_pOwner ? m_pOwner : dynamic_cast<IGridNotifySink*>(parentWidget());
    return owner ? owner->OnGridNotify(m_nCtrlId, &info->hdr) : 0;
}

long CGridCtrl::SendCacheHintToParent(const CCellRange& range)
{
    // Carries a whole range instead of one cell; nothing is read back from the structure.
    GV_CACHEHINTINFO info;
    info.hdr.hwndFrom = this;
    info.hdr.idFrom = m_nCtrlId;
    info.hdr.code = GVN_ODCACHEHINT;
    info.range = range;
    IGridNotifySink* owner = m_pOwner ? m_pOwner : dynamic_cast<IGridNotifySink*>(parentWidget());
    return owner ? owner->OnGridNotify(m_nCtrlId, &info.hdr) : 0;
}

// ---- cells and items

CGridCellBase* CGridCtrl::GetCell(int row, int col)
{
    // Outside virtual mode this hands out a lasting object, so asking for a cell kept as a record
    // converts it for good. Code that merely reads should use CellForReading or the getters for
    // single values, which leave the record alone.
    if (!IsValid(row, col))
        return nullptr;
    if (!m_bVirtualMode) {
        if (row >= static_cast<int>(m_RowData.size()))
            return nullptr;
        const RowCells& rowData = m_RowData[static_cast<size_t>(row)];
        // A row kept as records may have an empty vector, or one with gaps, so a missing object
        // here is no proof that the cell is missing.
        if (col < static_cast<int>(rowData.cells.size()))
            if (CGridCellBase* cell = rowData.cells[static_cast<size_t>(col)])
                return cell;
        const std::uint32_t record = RecordOf(row, col);
        return record == CGridCellRecords::none ? nullptr : MakeRecordCell(row, col, record);
    }

    // The request starts from the look of the matching default cell, so whoever answers it need
    // fill in only what differs.
    CGridCellBase* def = GetDefaultCell(row < m_nFixedRows, col < m_nFixedCols);
    GV_ITEM& item = m_dispInfo.item;
    item = GV_ITEM();
    item.row = row;
    item.col = col;
    item.mask = GVIF_ALL;
    item.nState = 0;
    item.nFormat = def->GetFormat();
    item.iImage = def->GetImage();
    item.crBkClr = def->GetBackClr();
    item.crFgClr = def->GetTextClr();
    item.lParam = def->GetData();
    item.lfFont = *def->GetFont();
    item.nMargin = def->GetMargin();
    item.strText = QString();
    // In virtual mode IsCellSelected looks in the selection map. Asking GetItemState instead would
    // come back into GetCell without end.
    if (IsCellSelected(row, col))
        item.nState |= GVIS_SELECTED;
    if (row < m_nFixedRows)
        item.nState |= GVIS_FIXED | GVIS_FIXEDROW;
    if (col < m_nFixedCols)
        item.nState |= GVIS_FIXED | GVIS_FIXEDCOL;
    if (CCellID(row, col) == m_idCurrentCell)
        item.nState |= GVIS_FOCUSED;

    // A callback takes the place of the notice; the owner is not asked as well.
    if (m_pfnCallback)
        m_pfnCallback(&m_dispInfo, m_lParam);
    else
        SendDisplayRequestToParent(&m_dispInfo);

    // One cell serves all virtual places, so the pointer returned is good until the next GetCell
    // call refills it. Two cells cannot be held side by side; copy what is needed from the first.
    m_virtualCell.SetState(item.nState);
    m_virtualCell.SetImage(item.iImage);
    m_virtualCell.SetFormat(item.nFormat);
    m_virtualCell.SetData(item.lParam);
    m_virtualCell.SetBackClr(item.crBkClr);
    m_virtualCell.SetTextClr(item.crFgClr);
    m_virtualCell.SetFont(&item.lfFont);
    m_virtualCell.SetMargin(item.nMargin);
    m_virtualCell.SetText(item.strText);
    m_virtualCell.SetGrid(this);
    return &m_virtualCell;
}

bool CGridCtrl::SetCell(int row, int col, CGridCellBase* cell)
{
    if (m_bVirtualMode || !IsValid(row, col) || row >= static_cast<int>(m_RowData.size()))
        return false;
    RowCells& rowData = m_RowData[static_cast<size_t>(row)];
    // A row on records gets its full vector of places, and the record is dropped so that it cannot
    // reappear if the place is emptied with a null cell.
    if (rowData.records != CGridCellRecords::none) {
        rowData.cells.resize(static_cast<size_t>(m_nCols), nullptr);
        m_records.Drop(rowData.records + static_cast<std::uint32_t>(col));
    }
    if (col >= static_cast<int>(rowData.cells.size()))
        return false;
    if (cell)
        cell->SetCoords(row, col);
    // The object that held the place before is replaced in the vector but not freed here; that is
    // left to the caller.
    rowData.cells[static_cast<size_t>(col)] = cell;
    return true;
}

// Goes by the fixed bits in the state and not by position, so the attributes alone are enough.
CGridCellBase& CGridCtrl::RecordDefaultCell(const CGridCellRecords::Attributes& attributes)
{
    return *GetDefaultCell(attributes.state & GVIS_FIXEDROW, attributes.state & GVIS_FIXEDCOL);
}

// Returns none for virtual mode, places out of range, cells that are objects and dropped records.
// Another result can therefore be used on m_records at once, without further checks, as long as
// the store is not changed in between.
std::uint32_t CGridCtrl::RecordOf(int row, int col) const
{
    if (m_bVirtualMode || !IsValid(row, col) || row >= static_cast<int>(m_RowData.size()))
        return CGridCellRecords::none;
    const RowCells& rowData = m_RowData[static_cast<size_t>(row)];
    // An object takes precedence over a record at the same place.
    if (rowData.records == CGridCellRecords::none
        || (col < static_cast<int>(rowData.cells.size()) && rowData.cells[static_cast<size_t>(col)]))
        return CGridCellRecords::none;
    // The records of a row lie side by side in column order: with the first at 1000, column 3 is
    // record 1003.
    const std::uint32_t record = rowData.records + static_cast<std::uint32_t>(col);
    return m_records.IsDropped(record) ? CGridCellRecords::none : record;
}

// Sets the five values a record keeps. Text is not among them, so callers that need it set it
// themselves.
void CGridCtrl::ApplyAttributes(CGridCellBase& cell, const CGridCellRecords::Attributes& attributes)
{
    cell.SetFormat(attributes.format);
    cell.SetTextClr(attributes.fg);
    cell.SetBackClr(attributes.bk);
    cell.SetImage(attributes.image);
    cell.SetState(attributes.state);
}

CGridCellBase* CGridCtrl::MakeRecordCell(int row, int col, std::uint32_t record)
{
    RowCells& rowData = m_RowData[static_cast<size_t>(row)];
    // The other places become null and go on being read from their records, so a row can mix
    // objects and records.
    rowData.cells.resize(static_cast<size_t>(m_nCols), nullptr);
    CGridCellBase* cell = CreateCell(row, col);
    if (!cell)
        return nullptr;
    const QStringView text = m_records.Text(record);
    if (!text.isEmpty())
        cell->SetText(text.toString());
    ApplyAttributes(*cell, m_records.AttributesOf(record));
    rowData.cells[static_cast<size_t>(col)] = cell;
    // Dropped last, once text and attributes are copied and the object is in place. If CreateCell
    // gives nothing, the record is still live and the cell is not lost.
    m_records.Drop(record);
    return cell;
}

// Applies a change to the attributes of a cell kept as a record. False means there is no such
// record, and the caller goes on to the object; it does not mean that the change failed.
template <typename Change>
bool CGridCtrl::ChangeRecord(int row, int col, Change change)
{
    const std::uint32_t record = RecordOf(row, col);
    if (record == CGridCellRecords::none)
        return false;
    // Worked on as a copy, because the set in the table is shared with other records, which must
    // keep their values.
    CGridCellRecords::Attributes attributes = m_records.AttributesOf(record);
    change(attributes);
    // With the attribute table full, the cell becomes an object and takes the changed values
    // there.
    if (!m_records.SetAttributes(record, attributes))
        if (CGridCellBase* cell = MakeRecordCell(row, col, record))
            ApplyAttributes(*cell, attributes);
    return true;
}

// Shows a record through one shared cell, so painting or measuring a long table need not create
// objects. The next call for a record overwrites that cell, and changes made to it do not reach
// the record. For a place that holds an object, the object itself is returned.
CGridCellBase* CGridCtrl::CellForReading(int row, int col)
{
    const std::uint32_t record = RecordOf(row, col);
    if (record == CGridCellRecords::none)
        return GetCell(row, col);
    m_recordCell.SetText(m_records.Text(record).toString());
    ApplyAttributes(m_recordCell, m_records.AttributesOf(record));
    m_recordCell.SetGrid(this);
    return &m_recordCell;
}

CGridCellBase* CGridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol)
{
    // The corner is tested first, or it would be taken for an ordinary fixed row cell.
    if (fixedRow && fixedCol)
        return &m_cellFixedRowColDef;
    if (fixedRow)
        return &m_cellFixedRowDef;
    if (fixedCol)
        return &m_cellFixedColDef;
    return &m_cellDefault;
}

bool CGridCtrl::SetItem(const GV_ITEM* item)
{
    if (!item || m_bVirtualMode)
        return false;
    if (!m_bRowsToBeResized && IsValid(item->row, item->col))
        ResolveRowHeight(item->row); // sized as it was before the change
    // This makes an object of a record whatever the mask asks for, so the calls below can work on
    // the one pointer.
    CGridCellBase* cell = GetCell(item->row, item->col);
    if (!cell)
        return false;
    SetModified(true, item->row, item->col);
    if (item->mask & GVIF_TEXT)
        cell->SetText(item->strText);
    if (item->mask & GVIF_PARAM)
        cell->SetData(item->lParam);
    if (item->mask & GVIF_IMAGE)
        cell->SetImage(item->iImage);
    // Goes through SetItemState and not the cell, to keep the selection map in step. It replaces
    // the whole state, so nState must hold each bit that is to stay.
    if (item->mask & GVIF_STATE)
        SetItemState(item->row, item->col, item->nState);
    if (item->mask & GVIF_FORMAT)
        cell->SetFormat(item->nFormat);
    if (item->mask & GVIF_BKCLR)
        cell->SetBackClr(item->crBkClr);
    if (item->mask & GVIF_FGCLR)
        cell->SetTextClr(item->crFgClr);
    if (item->mask & GVIF_FONT)
        cell->SetFont(&item->lfFont);
    if (item->mask & GVIF_MARGIN)
        cell->SetMargin(item->nMargin);
    return true;
}

// The caller fills in row, column and mask; fields outside the mask are left untouched. Reading a
// record this way turns it into an object, which the getters for single values avoid.
bool CGridCtrl::GetItem(GV_ITEM* item)
{
    if (!item)
        return false;
    CGridCellBase* cell = GetCell(item->row, item->col);
    if (!cell)
        return false;
    if (item->mask & GVIF_TEXT)
        item->strText = GetItemText(item->row, item->col);
    if (item->mask & GVIF_PARAM)
        item->lParam = cell->GetData();
    if (item->mask & GVIF_IMAGE)
        item->iImage = cell->GetImage();
    if (item->mask & GVIF_STATE)
        item->nState = cell->GetState();
    if (item->mask & GVIF_FORMAT)
        item->nFormat = cell->GetFormat();
    if (item->mask & GVIF_BKCLR)
        item->crBkClr = cell->GetBackClr();
    if (item->mask & GVIF_FGCLR)
        item->crFgClr = cell->GetTextClr();
    // Without a font of its own to report, the cell leaves lfFont as the caller had it.
    if ((item->mask & GVIF_FONT) && cell->GetFont())
        item->lfFont = *cell->GetFont();
    if (item->mask & GVIF_MARGIN)
        item->nMargin = cell->GetMargin();
    return true;
}

bool CGridCtrl::SetItemText(int row, int col, const QString& text)
{
    if (m_bVirtualMode)
        return false;
    if (const std::uint32_t record = RecordOf(row, col); record != CGridCellRecords::none) {
        const CGridCellRecords::Attributes& attributes = m_records.AttributesOf(record);
        if (!m_bRowsToBeResized && heightFollowsText(RecordDefaultCell(attributes), attributes.format))
            ResolveRowHeight(row); // sized as it was before the change
        m_records.SetText(record, text);
        SetModified(true, row, col);
        // Comes last because the record number and the attribute reference taken above are not
        // needed any more.
        TidyRecords();
        return true;
    }
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    if (!m_bRowsToBeResized && heightFollowsText(*cell, cell->GetFormat()))
        ResolveRowHeight(row); // sized as it was before the change
    cell->SetText(text);
    SetModified(true, row, col);
    return true;
}

// Read-only keeps just the focus and selection bits, so the modified mark set on the line before
// goes again. For example, selected and fixed becomes selected and read-only, while for a writable
// cell it becomes selected, fixed and modified.
UINT CGridCtrl::ContentsState(UINT state, bool readOnly)
{
    state |= GVIS_MODIFIED;
    return readOnly ? (state & (GVIS_FOCUSED | GVIS_SELECTED)) | GVIS_READONLY : state & ~GVIS_READONLY;
}

// Writes text, format, colours and read-only state in one go. While rows still wait to be sized, a
// record is written directly and stays a record; in the other cases the cell becomes an object
// first.
bool CGridCtrl::SetItemContents(int row, int col, QStringView text, UINT format, COLORREF fg, COLORREF bk,
                                bool readOnly)
{
    if (m_bVirtualMode)
        return false;
    if (m_bRowsToBeResized) {
        if (const std::uint32_t record = RecordOf(row, col); record != CGridCellRecords::none) {
            // Starting from the present attributes keeps the image, which the caller does not
            // pass.
            CGridCellRecords::Attributes attributes = m_records.AttributesOf(record);
            attributes.state = ContentsState(attributes.state, readOnly);
            attributes.format = format;
            attributes.fg = fg;
            attributes.bk = bk;
            return WriteFoundCell(row, col, record, text, attributes);
        }
    }
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    if (!m_bRowsToBeResized) {
        // A row already sized is measured before each change, as the single setters do.
        SetItemText(row, col, text.toString());
        SetItemFormat(row, col, format);
        cell->SetBackClr(bk);
        cell->SetTextClr(fg);
    } else {
        cell->SetText(text.toString());
        // SetModified for the cell; its state is set once below.
        if (col == m_nSortColumn) {
            // The repaint has to be asked for before the column number is forgotten. Changed
            // contents mean the column can no longer be shown as sorted.
            InvalidateCellRect(0, m_nSortColumn);
            m_nSortColumn = -1;
        }
        m_bModified = true;
        cell->SetState(cell->GetState() | GVIS_MODIFIED);
        cell->SetFormat(format);
        cell->SetBackClr(bk);
        cell->SetTextClr(fg);
    }
    // The state goes through SetItemState so that the selection map follows it.
    return SetItemState(row, col, ContentsState(cell->GetState(), readOnly));
}

// Serves the getters for single values without making an object of a record. Where there is no
// cell, state, format and both colours are 0 and the image is -1, unlike a default-built
// Attributes, whose colours are CLR_DEFAULT.
CGridCellRecords::Attributes CGridCtrl::CellAttributes(int row, int col)
{
    if (const std::uint32_t record = RecordOf(row, col); record != CGridCellRecords::none)
        return m_records.AttributesOf(record);
    CGridCellRecords::Attributes attributes {0, 0, 0, 0, -1};
    if (CGridCellBase* cell = GetCell(row, col))
        attributes = {cell->GetState(), cell->GetFormat(), cell->GetTextClr(), cell->GetBackClr(), cell->GetImage()};
    return attributes;
}

// Replaces text and attributes together. The record is looked up once here and passed on, which
// saves the repeated search that separate setters would make.
bool CGridCtrl::WriteCell(int row, int col, QStringView text, CGridCellRecords::Attributes attributes)
{
    if (m_bVirtualMode || !IsValid(row, col))
        return false;
    return WriteFoundCell(row, col, RecordOf(row, col), text, attributes);
}

// The record must come fresh from RecordOf for the same place, with none standing for an object.
// Text, format and image may all change, so the row is resolved without first asking whether its
// height depends on the text.
bool CGridCtrl::WriteFoundCell(int row, int col, std::uint32_t record, QStringView text,
                               CGridCellRecords::Attributes attributes)
{
    if (!m_bRowsToBeResized)
        ResolveRowHeight(row); // sized as it was before the change
    // The selection map decides, whatever selection bit the caller passed, so a rewrite cannot
    // select or deselect a cell. The isEmpty test spares the lookup when nothing is selected.
    const bool selected = !m_SelectedCellMap.isEmpty() && m_SelectedCellMap.contains(SelectionKey(row, col));
    attributes.state = selected ? attributes.state | GVIS_SELECTED : attributes.state & ~GVIS_SELECTED;
    if (attributes.state & GVIS_MODIFIED) {
        if (col == m_nSortColumn) {
            InvalidateCellRect(0, m_nSortColumn);
            m_nSortColumn = -1;
        }
        m_bModified = true;
    }
    if (record != CGridCellRecords::none) {
        m_records.SetText(record, text);
        // The result is kept until after the tidying. If it is false, GetCell below looks the
        // place up again and does not rely on the old record number.
        const bool kept = m_records.SetAttributes(record, attributes);
        TidyRecords();
        if (kept)
            return true;
    }
    // An object, or a record the attribute table has no room for.
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetText(text.toString());
    ApplyAttributes(*cell, attributes);
    return true;
}

QString CGridCtrl::GetItemText(int row, int col)
{
    // A record is read where it lies; the text is copied out because the view does not outlast
    // changes to the character block.
    if (const std::uint32_t record = RecordOf(row, col); record != CGridCellRecords::none) {
        const QStringView text = m_records.Text(record);
        return text.isEmpty() ? QStringLiteral("") : text.toString();
    }
    CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetText() : QString();
}

// A record has no room for a value and stands for 0, so setting 0 leaves it a record and another
// value makes it an object.
bool CGridCtrl::SetItemData(int row, int col, LPARAM data)
{
    if (m_bVirtualMode)
        return false;
    if (!data && RecordOf(row, col) != CGridCellRecords::none) {
        SetModified(true, row, col); // a record's value is 0
        return true;
    }
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetData(data);
    SetModified(true, row, col);
    return true;
}

LPARAM CGridCtrl::GetItemData(int row, int col)
{
    if (RecordOf(row, col) != CGridCellRecords::none)
        return 0;
    CGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetData() : 0;
}

// The row is resolved whatever the format, since an image can count towards the height even where
// the text does not.
bool CGridCtrl::SetItemImage(int row, int col, int image)
{
    if (m_bVirtualMode)
        return false;
    if (!m_bRowsToBeResized && IsValid(row, col))
        ResolveRowHeight(row); // sized as it was before the change
    if (ChangeRecord(row, col, [image](auto& attributes) { attributes.image = image; })) {
        SetModified(true, row, col);
        return true;
    }
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetImage(image);
    SetModified(true, row, col);
    return true;
}

int CGridCtrl::GetItemImage(int row, int col) { return CellAttributes(row, col).image; }

// Packs column and row into one number: row 5, column 2 gives 2 * 4294967296 + 5 = 8589934597. The
// casts to 32 unsigned bits keep a negative row from spreading its sign over the column half.
quint64 CGridCtrl::SelectionKey(int row, int col)
{
    return (static_cast<quint64>(static_cast<quint32>(col)) << 32) | static_cast<quint32>(row);
}

// Replaces the whole state, so callers that change one bit read the state first. The old selection
// is read before the write, and the map is touched only when it differs.
bool CGridCtrl::SetItemState(int row, int col, UINT state)
{
    const bool selected = IsCellSelected(row, col);
    if (selected && !(state & GVIS_SELECTED))
        m_SelectedCellMap.remove(SelectionKey(row, col));
    else if (!selected && (state & GVIS_SELECTED))
        m_SelectedCellMap.insert(SelectionKey(row, col), CCellID(row, col));
    // In virtual mode the map is the one place selection is kept. It has been updated by now,
    // although the result is false.
    if (m_bVirtualMode)
        return false;
    if (ChangeRecord(row, col, [state](auto& attributes) { attributes.state = state; }))
        return true;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetState(state);
    return true;
}

UINT CGridCtrl::GetItemState(int row, int col) { return CellAttributes(row, col).state; }

bool CGridCtrl::SetItemFormat(int row, int col, UINT format)
{
    if (m_bVirtualMode)
        return false;
    if (const std::uint32_t record = RecordOf(row, col); record != CGridCellRecords::none) {
        const CGridCellRecords::Attributes& attributes = m_records.AttributesOf(record);
        const CGridCellBase& plain = RecordDefaultCell(attributes);
        // Both formats count: going from one line to word wrap changes the height as much as going
        // back.
        if (!m_bRowsToBeResized && (heightFollowsText(plain, attributes.format) || heightFollowsText(plain, format)))
            ResolveRowHeight(row); // sized as it was before the change
        return ChangeRecord(row, col, [format](auto& attributes) { attributes.format = format; });
    }
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    if (!m_bRowsToBeResized && (heightFollowsText(*cell, cell->GetFormat()) || heightFollowsText(*cell, format)))
        ResolveRowHeight(row); // sized as it was before the change
    cell->SetFormat(format);
    return true;
}

UINT CGridCtrl::GetItemFormat(int row, int col) { return CellAttributes(row, col).format; }

// Colours have no part in a row's height, so nothing is resolved first.
bool CGridCtrl::SetItemBkColour(int row, int col, COLORREF clr)
{
    if (m_bVirtualMode)
        return false;
    if (ChangeRecord(row, col, [clr](auto& attributes) { attributes.bk = clr; }))
        return true;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetBackClr(clr);
    return true;
}

COLORREF CGridCtrl::GetItemBkColour(int row, int col) { return CellAttributes(row, col).bk; }

bool CGridCtrl::SetItemFgColour(int row, int col, COLORREF clr)
{
    if (m_bVirtualMode)
        return false;
    if (ChangeRecord(row, col, [clr](auto& attributes) { attributes.fg = clr; }))
        return true;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetTextClr(clr);
    return true;
}

COLORREF CGridCtrl::GetItemFgColour(int row, int col) { return CellAttributes(row, col).fg; }

// A record cannot hold a font, so this makes an object of the cell.
bool CGridCtrl::SetItemFont(int row, int col, const UI::LOGFONTW* font)
{
    if (m_bVirtualMode)
        return false;
    if (!m_bRowsToBeResized && IsValid(row, col))
        ResolveRowHeight(row); // sized as it was before the change
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetFont(font);
    return true;
}

const UI::LOGFONTW* CGridCtrl::GetItemFont(int row, int col)
{
    // Records use the font of their default cell, so the getter can answer without creating an
    // object.
    if (const std::uint32_t record = RecordOf(row, col); record != CGridCellRecords::none)
        return RecordDefaultCell(m_records.AttributesOf(record)).GetFont();
    CGridCellBase* cell = GetCell(row, col);
    if (cell)
        return cell->GetFont();
    // With no cell at the place, its position picks the default cell.
    return GetDefaultCell(row < m_nFixedRows, col < m_nFixedCols)->GetFont();
}

// A negative row or column addresses the grid as a whole. Marking one cell also marks the grid,
// but unmarking one cell leaves the grid's own flag as it is. Changing the sorted column, or the
// whole grid, removes the sort mark.
void CGridCtrl::SetModified(bool modified, int row, int col)
{
    if (col < 0 || col == m_nSortColumn) {
        if (m_nSortColumn >= 0)
            InvalidateCellRect(0, m_nSortColumn);
        m_nSortColumn = -1;
    }
    if (row < 0 || col < 0) {
        m_bModified = modified;
    } else if (modified) {
        SetItemState(row, col, GetItemState(row, col) | GVIS_MODIFIED);
        m_bModified = true;
    } else {
        SetItemState(row, col, GetItemState(row, col) & ~GVIS_MODIFIED);
    }
    if (!m_bModified && !m_bVirtualMode) {
        // Records whose attribute sets leave no room for their unmodified forms become objects.
        if (!m_records.ClearStateBits(GVIS_MODIFIED))
            MakeAllRecordCells();
        // Runs after the records are dealt with, so that objects just made from them lose the mark
        // too.
        for (RowCells& rowData : m_RowData)
            for (CGridCellBase* cell : rowData.cells)
                if (cell)
                    cell->SetState(cell->GetState() & ~GVIS_MODIFIED);
    }
}

bool CGridCtrl::GetModified(int row, int col)
{
    if (row < 0 || col < 0)
        return m_bModified;
    return GetItemState(row, col) & GVIS_MODIFIED;
}

bool CGridCtrl::IsValid(const CCellRange& range) const
{
    return range.IsValid() && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols;
}

bool CGridCtrl::IsCellEditable(int row, int col)
{
    return m_bEditable && !(GetItemState(row, col) & GVIS_READONLY);
}

// With selection disabled the answer is false whatever the state bits say. Outside virtual mode
// the bit in the cell's state is used, and the map is not consulted.
bool CGridCtrl::IsCellSelected(int row, int col)
{
    if (!m_bEnableSelection)
        return false;
    if (m_bVirtualMode)
        return m_SelectedCellMap.contains(SelectionKey(row, col));
    return GetItemState(row, col) & GVIS_SELECTED;
}

// ---- virtual mode

void CGridCtrl::SetVirtualMode(bool virtualMode)
{
    // The old contents go while the old mode is still set, since lookups and setters take
    // different paths in the two modes.
    DeleteAllItems();
    m_bVirtualMode = virtualMode;
    // Turning virtual mode off again does not restore these options; the caller sets them anew.
    if (virtualMode) {
        m_bEditable = false;
        m_bSortOnClick = false;
        m_nAutoSizeColumnStyle = GVS_HEADER;
        m_bFixedColumnSelection = false;
        m_bFixedRowSelection = false;
    }
}

// ---- options

void CGridCtrl::SetFixedTextColor(COLORREF clr)
{
    m_cellFixedRowDef.SetTextClr(clr);
    m_cellFixedColDef.SetTextClr(clr);
    m_cellFixedRowColDef.SetTextClr(clr);
}

void CGridCtrl::SetFixedBkColor(COLORREF clr)
{
    m_cellFixedRowDef.SetBackClr(clr);
    m_cellFixedColDef.SetBackClr(clr);
    m_cellFixedRowColDef.SetBackClr(clr);
}

void CGridCtrl::SetDefCellMargin(int margin)
{
    // Rows still waiting to be measured are sized with the old margin before it changes.
    ResolveAllRowHeights();
    for (CGridDefaultCell* cell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
        cell->SetMargin(static_cast<UINT>(margin));
}

void CGridCtrl::SetDefCellHeight(int height)
{
    for (CGridDefaultCell* cell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
        cell->SetHeight(height);
}

void CGridCtrl::SetDefCellWidth(int width)
{
    for (CGridDefaultCell* cell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
        cell->SetWidth(width);
}

void CGridCtrl::SetGridLines(int whichLines)
{
    m_nGridLines = whichLines;
    Refresh();
}

void CGridCtrl::SetListMode(bool listMode)
{
    // The selection is cleared before the mode changes, and the sort mark is taken off while its
    // column is still known.
    ClearSelectionState();
    if (m_nSortColumn >= 0)
        InvalidateCellRect(0, m_nSortColumn);
    m_nSortColumn = -1;
    m_bFixedRowSelection = false;
    m_bListMode = listMode;
    Refresh();
}

void CGridCtrl::EnableSelection(bool enable)
{
    // Cleared first while the old setting holds: once selection is disabled, IsCellSelected
    // answers false for every cell and the selected ones could not be told apart.
    ResetSelectedRange();
    m_bEnableSelection = enable;
    ResetSelectedRange();
}

// Only records which column is marked and repaints row 0 of the old and the new one; the rows are
// not sorted here. A negative column removes the mark.
void CGridCtrl::SetSortColumn(int col)
{
    if (m_nSortColumn >= 0)
        InvalidateCellRect(0, m_nSortColumn);
    m_nSortColumn = col;
    if (col >= 0)
        InvalidateCellRect(0, col);
}

// Clears the kept selection, the selection and the focus, as structure changes do.
void CGridCtrl::ClearSelectionState()
{
    m_PrevSelectedCellMap.clear();
    ResetSelectedRange();
    SetFocusCellNone();
}

void CGridCtrl::SetFocusCellNone()
{
    // The current cell may be unset or lie outside the grid, in which case there is no state to
    // change. Otherwise its focus bit is cleared and its repaint requested before the position is
    // forgotten.
    if (IsValid(m_idCurrentCell)) {
        SetItemState(m_idCurrentCell.row, m_idCurrentCell.col,
            GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) & ~GVIS_FOCUSED);
        InvalidateCellRect(m_idCurrentCell);
    }
    m_idCurrentCell = CCellID();
}

// Scales red, green and blue separately and cuts off the fraction; the results are not added up to
// one grey. White, 255 in each, becomes 76, 150 and 28.
COLORREF CGridCtrl::TwoColourPrintText(COLORREF clr)
{
    return RGB(static_cast<int>(0.30 * GetRValue(clr)), static_cast<int>(0.59 * GetGValue(clr)),
        static_cast<int>(0.11 * GetBValue(clr)));
}

// The parameters are cell pointers packed into integers, so both cells must be objects and not
// records. Case counts, by character code: "B" comes before "a". If either pointer is null, the
// result is 0.
int CGridCtrl::pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    auto* cell1 = reinterpret_cast<CGridCellBase*>(lParam1);
    auto* cell2 = reinterpret_cast<CGridCellBase*>(lParam2);
    if (!cell1 || !cell2)
        return 0;
    return QString::compare(cell1->GetText(), cell2->GetText(), Qt::CaseSensitive);
}

int CGridCtrl::pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    auto* cell1 = reinterpret_cast<CGridCellBase*>(lParam1);
    auto* cell2 = reinterpret_cast<CGridCellBase*>(lParam2);
    if (!cell1 || !cell2)
        return 0;
    // Compares the numbers the texts stand for, so "9" comes before "10", which the text
    // comparison puts the other way round.
    const int n1 = platform::wtoi(cell1->GetText());
    const int n2 = platform::wtoi(cell2->GetText());
    // Compared and not subtracted, as the difference between a large negative and a large positive
    // number would overflow an int.
    return n1 < n2 ? -1 : (n1 == n2 ? 0 : 1);
}

} // namespace UI::grid
