#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/grid/GridCell.h"
#include "corestone/grid/GridCellRecords.h"
#include "corestone/grid/GridDefs.h"
#include "corestone/grid/GridLineSizes.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPoint>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QPainter;
class QPrinter;
class CGridTitleTip;

namespace UI {
class CImageList;
}

namespace UI::grid {

class CInPlaceEdit;

// What one printing run knows: the pages and the page being printed, and the drawing
// rectangle of the part of the page being printed.
struct CPrintInfo {
    QPrinter* m_pPrinter = nullptr;
    int m_nCurPage = 1;
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;
    QRect m_rectDraw;
    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }
};

// Compare function for sorting: two CGridCellBase* (either may be null) and the caller's value.
using PFNLVCOMPARE = int (*)(LPARAM cell1, LPARAM cell2, LPARAM data);

// Mouse modes.
enum {
    MOUSE_NOTHING = 0,
    MOUSE_SELECT_ALL = 1,
    MOUSE_SELECT_COL = 2,
    MOUSE_SELECT_ROW = 3,
    MOUSE_SELECT_CELLS = 4,
    MOUSE_OVER_ROW_DIVIDE = 6,
    MOUSE_SIZING_ROW = 7,
    MOUSE_OVER_COL_DIVIDE = 8,
    MOUSE_SIZING_COL = 9,
    MOUSE_PREPARE_EDIT = 10,
    MOUSE_PREPARE_DRAG = 11,
    MOUSE_DRAGGING = 12,
};

// Flags of GetNextItem.
enum {
    GVNI_FOCUSED = 0x0001,
    GVNI_SELECTED = 0x0002,
    GVNI_DROPHILITED = 0x0004,
    GVNI_READONLY = 0x0008,
    GVNI_FIXED = 0x0010,
    GVNI_MODIFIED = 0x0020,
    GVNI_ABOVE = 0x0100,
    GVNI_BELOW = 0x0200,
    GVNI_TOLEFT = 0x0400,
    GVNI_TORIGHT = 0x0800,
    GVNI_ALL = GVNI_BELOW | GVNI_TORIGHT | GVNI_TOLEFT,
    GVNI_AREA = GVNI_BELOW | GVNI_TORIGHT,
};

// Window-message scroll codes, kept so scrolling can be driven the way the keyboard, the
// wheel and EnsureVisible drive it.
enum {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};
enum { SB_HORZ = 0, SB_VERT = 1, SB_BOTH = 3 };

// Creates a cell object; stands for the cell's run-time class.
using CellClass = CGridCellBase* (*)();
template <class Cell>
CellClass cellClassOf()
{
    static_assert(std::is_base_of_v<CGridCellBase, Cell>);
    return []() -> CGridCellBase* { return new Cell; };
}

// The grid window: rows and columns of cell objects with fixed heading rows and columns at
// the top and left. The viewport is the client area; cell rectangles end on the cell's last
// pixel column and row, where its grid line lies.
class CORESTONE_EXPORT CGridCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0, QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // Places the grid in its parent with the control id by which its notices name it.
    bool Create(const QRect& rect, QWidget* parent, int id);

    // ---- notices to the owner
    // The owner answers the notices; without one the parent widget answers when it
    // implements the sink.
    void SetOwner(IGridNotifySink* owner) { m_pOwner = owner; }
    IGridNotifySink* GetOwner() const { return m_pOwner; }
    void SetDlgCtrlID(int id) { m_nCtrlId = id; }
    int GetDlgCtrlID() const { return m_nCtrlId; }

    // ---- rows and columns
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    bool SetRowCount(int nRows = 10);
    bool SetColumnCount(int nCols = 10);
    bool SetFixedRowCount(int nFixedRows = 1);
    bool SetFixedColumnCount(int nFixedCols = 1);
    int InsertRow(const QString& heading, int row = -1);
    // What count InsertRow(heading) calls in a row do, in one step; the first new row, or -1
    // when nothing was added.
    int AppendRows(const QString& heading, int count);
    int InsertColumn(const QString& heading, UINT format = gridDefaultFormat(), int col = -1);
    bool DeleteRow(int row);
    // Many rows in one step, as InsertRow(QString(), row) and DeleteRow(row) for each in turn
    // leave the grid, at a cost that grows with the rows of the grid, not with their product:
    // `rows` ascending and distinct, the places the new rows are to have (past the last row
    // appends), or the rows to take out. False when nothing was inserted or deleted.
    bool InsertRows(const std::vector<int>& rows);
    bool DeleteRows(const std::vector<int>& rows);
    bool DeleteColumn(int col);
    bool DeleteNonFixedRows();
    bool DeleteAllItems();

    bool SetDefaultCellType(CellClass cellClass);
    bool SetCellType(int row, int col, CellClass cellClass);

    // ---- sizes and positions
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    bool SetRowHeight(int row, int height);
    bool SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    long GetVirtualHeight() const;
    long GetVirtualWidth() const;

    bool GetCellOrigin(int row, int col, QPoint* p);
    bool GetCellOrigin(const CCellID& cell, QPoint* p) { return GetCellOrigin(cell.row, cell.col, p); }
    bool GetCellRect(int row, int col, QRect* rect);
    bool GetCellRect(const CCellID& cell, QRect* rect) { return GetCellRect(cell.row, cell.col, rect); }
    bool GetTextRect(int row, int col, QRect* rect);
    bool GetTextRect(const CCellID& cell, QRect* rect) { return GetTextRect(cell.row, cell.col, rect); }
    bool IsCellVisible(int row, int col);
    bool IsCellVisible(CCellID cell) { return IsCellVisible(cell.row, cell.col); }
    void EnsureVisible(int row, int col);
    void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
    CCellID GetCellFromPt(QPoint point, bool allowFixed = true);

    QSize GetTextExtent(int row, int col, const QString& text);
    QSize GetCellTextExtent(int row, int col);

    bool AutoSizeColumn(int col, UINT autoSizeStyle = GVS_DEFAULT, bool resetScroll = true);
    bool AutoSizeRow(int row, bool resetScroll = true);
    void AutoSizeColumns(UINT autoSizeStyle = GVS_DEFAULT);
    // Rows are measured when first asked for (shown, printed, copied, scrolled over); until
    // then the scroll range counts them at the height of the first one.
    void AutoSizeRows();
    void AutoSize(UINT autoSizeStyle = GVS_DEFAULT);
    void ExpandColumnsToFit(bool expandFixed = true);
    void ExpandRowsToFit(bool expandFixed = true);
    void ExpandLastColumn();
    void ExpandToFit(bool expandFixed = true);

    // ---- cells and items
    CGridCellBase* GetCell(int row, int col);
    CGridCellBase* GetDefaultCell(bool fixedRow, bool fixedCol);
    bool SetItem(const GV_ITEM* item);
    bool GetItem(GV_ITEM* item);
    bool SetItemText(int row, int col, const QString& text);
    template <class... Args>
    bool SetItemTextFmt(int row, int col, QStringView format, const Args&... args);
    QString GetItemText(int row, int col);
    bool SetItemData(int row, int col, LPARAM data);
    LPARAM GetItemData(int row, int col);
    bool SetItemImage(int row, int col, int image);
    int GetItemImage(int row, int col);
    bool SetItemState(int row, int col, UINT state);
    UINT GetItemState(int row, int col);
    bool SetItemFormat(int row, int col, UINT format);
    UINT GetItemFormat(int row, int col);
    bool SetItemBkColour(int row, int col, COLORREF clr = CLR_DEFAULT);
    COLORREF GetItemBkColour(int row, int col);
    bool SetItemFgColour(int row, int col, COLORREF clr = CLR_DEFAULT);
    COLORREF GetItemFgColour(int row, int col);
    bool SetItemFont(int row, int col, const UI::LOGFONTW* font);
    const UI::LOGFONTW* GetItemFont(int row, int col);
    void SetModified(bool modified = true, int row = -1, int col = -1);
    bool GetModified(int row = -1, int col = -1);
    bool IsValid(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
    bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CCellRange& range) const;
    bool IsCellFixed(int row, int col) const { return row < m_nFixedRows || col < m_nFixedCols; }
    bool IsCellEditable(int row, int col);
    bool IsCellEditable(const CCellID& cell) { return IsCellEditable(cell.row, cell.col); }
    bool IsCellSelected(int row, int col);
    bool IsCellSelected(const CCellID& cell) { return IsCellSelected(cell.row, cell.col); }
    CCellRange GetCellRange() const { return CCellRange(0, 0, m_nRows - 1, m_nCols - 1); }
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.size()); }

    // ---- focus and selection
    CCellID SetFocusCell(CCellID cell);
    CCellID SetFocusCell(int row, int col) { return SetFocusCell(CCellID(row, col)); }
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRedraw = false, bool selectCells = true);
    void SetSelectedRange(const CCellRange& range, bool forceRedraw = false, bool selectCells = true);
    // The bounding range of the selected cells; (row count, column count, -1, -1) when none.
    CCellRange GetSelectedCellRange() const;
    void ClearCells(CCellRange range);
    CCellID GetNextItem(CCellID& cell, int flags);
    void OnRButtonDown(QPoint point);

    // ---- editing
    bool IsItemEditing(int row, int col);
    // Opens the editor of a cell. point is relative to the cell or (-1, -1); nChar is the
    // typed character or the key that started editing (see VirtualKeys.h).
    virtual void OnEditCell(int row, int col, QPoint point, UINT nChar);
    virtual void OnEndEditCell(int row, int col, QString text);
    virtual bool ValidateEdit(int row, int col, const QString& text);

    // ---- clipboard and drag and drop
    virtual void CutSelectedText();
    // The selection as tab-separated text lines; null when nothing is selected. The caller owns it.
    virtual QMimeData* CopyTextFromGrid();
    virtual bool PasteTextToGrid(CCellID cell, const QMimeData* data, bool selectPasted = true);
    virtual void OnBeginDrag();
    virtual Qt::DropAction OnDragEnter(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);
    virtual Qt::DropAction OnDragOver(const QMimeData* data, Qt::KeyboardModifiers keys, QPoint point);
    virtual void OnDragLeave();
    virtual bool OnDrop(const QMimeData* data, Qt::DropAction effect, QPoint point);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    bool OnUpdateEditCopy();
    bool OnUpdateEditCut();
    bool OnUpdateEditPaste();
    bool OnUpdateEditSelectAll();
    // An image of the focus cell; size receives its width and height. The caller owns it.
    virtual UI::CImageList* CreateDragImage(QPoint* size);

    // ---- sorting
    bool SortItems(int col, bool ascending, LPARAM data = 0);
    bool SortItems(PFNLVCOMPARE compare, int col, bool ascending, LPARAM data = 0);
    bool SortTextItems(int col, bool ascending, LPARAM data = 0);
    void SetCompareFunction(PFNLVCOMPARE compare) { m_pfnCompare = compare; }

    // ---- printing, saving and loading
    // Prints every page on the printer; without one the user chooses a printer.
    void Print(QPrinter* printer = nullptr);
    virtual void OnBeginPrinting(QPainter* pDC, CPrintInfo* info);
    virtual void OnPrint(QPainter* pDC, CPrintInfo* info);
    virtual void OnEndPrinting(QPainter* pDC, CPrintInfo* info);
    void SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom, int gap);
    void GetPrintMarginInfo(int& header, int& footer, int& left, int& right, int& top, int& bottom, int& gap) const;
    bool Save(const QString& fileName, QChar delimiter = u',');
    bool Load(const QString& fileName, QChar delimiter = u',');
    void AutoFill();

    // ---- virtual mode
    void SetVirtualMode(bool virtualMode);
    bool GetVirtualMode() const { return m_bVirtualMode; }
    void SetCallbackFunc(GRIDCALLBACK callback, LPARAM param)
    {
        m_pfnCallback = callback;
        m_lParam = param;
    }
    GRIDCALLBACK GetCallbackFunc() const { return m_pfnCallback; }

    // ---- options
    void SetGridBkColor(COLORREF clr) { m_crGridBkColour = clr; }
    COLORREF GetGridBkColor() const { return m_crGridBkColour; }
    void SetBkColor(COLORREF clr) { SetGridBkColor(clr); }
    COLORREF GetBkColor() const { return GetGridBkColor(); }
    void SetGridLineColor(COLORREF clr) { m_crGridLineColour = clr; }
    COLORREF GetGridLineColor() const { return m_crGridLineColour; }
    void SetGridColor(COLORREF clr) { SetGridLineColor(clr); }
    COLORREF GetGridColor() const { return GetGridLineColor(); }
    void SetTextColor(COLORREF clr) { m_cellDefault.SetTextClr(clr); }
    COLORREF GetTextColor() { return m_cellDefault.GetTextClr(); }
    void SetTextBkColor(COLORREF clr) { m_cellDefault.SetBackClr(clr); }
    COLORREF GetTextBkColor() { return m_cellDefault.GetBackClr(); }
    void SetFixedTextColor(COLORREF clr);
    COLORREF GetFixedTextColor() { return m_cellFixedRowDef.GetTextClr(); }
    void SetFixedBkColor(COLORREF clr);
    COLORREF GetFixedBkColor() { return m_cellFixedRowDef.GetBackClr(); }
    void SetDefCellMargin(int margin);
    int GetDefCellMargin() { return static_cast<int>(m_cellDefault.GetMargin()); }
    void SetDefCellHeight(int height);
    int GetDefCellHeight() { return m_cellDefault.GetHeight(); }
    void SetDefCellWidth(int width);
    int GetDefCellWidth() { return m_cellDefault.GetWidth(); }
    void SetTitleTipBackClr(COLORREF clr = CLR_DEFAULT) { m_crTTipBackClr = clr; }
    COLORREF GetTitleTipBackClr() const { return m_crTTipBackClr; }
    void SetTitleTipTextClr(COLORREF clr = CLR_DEFAULT) { m_crTTipTextClr = clr; }
    COLORREF GetTitleTipTextClr() const { return m_crTTipTextClr; }
    void SetGridLines(int whichLines = GVL_BOTH);
    int GetGridLines() const { return m_nGridLines; }
    void SetEditable(bool editable = true) { m_bEditable = editable; }
    bool IsEditable() const { return m_bEditable; }
    void SetListMode(bool listMode = true);
    bool GetListMode() const { return m_bListMode; }
    void SetSingleRowSelection(bool single = true) { m_bSingleRowSelection = single; }
    bool GetSingleRowSelection() const { return m_bSingleRowSelection && m_bListMode; }
    void SetSingleColSelection(bool single = true) { m_bSingleColSelection = single; }
    bool GetSingleColSelection() const { return m_bSingleColSelection; }
    void EnableSelection(bool enable = true);
    bool IsSelectable() const { return m_bEnableSelection; }
    void SetFixedRowSelection(bool select) { m_bFixedRowSelection = select; }
    bool GetFixedRowSelection() const { return m_bFixedRowSelection; }
    void SetFixedColumnSelection(bool select) { m_bFixedColumnSelection = select; }
    bool GetFixedColumnSelection() const { return m_bFixedColumnSelection; }
    void EnableDragAndDrop(bool allow = true) { m_bAllowDragAndDrop = allow; }
    bool GetDragAndDrop() const { return m_bAllowDragAndDrop; }
    void SetRowResize(bool resize = true) { m_bAllowRowResize = resize; }
    bool GetRowResize() const { return m_bAllowRowResize; }
    void SetColumnResize(bool resize = true) { m_bAllowColumnResize = resize; }
    bool GetColumnResize() const { return m_bAllowColumnResize; }
    void SetHeaderSort(bool sortOnClick = true) { m_bSortOnClick = sortOnClick; }
    bool GetHeaderSort() const { return m_bSortOnClick; }
    void SetHandleTabKey(bool handle = true) { m_bHandleTabKey = handle; }
    bool GetHandleTabKey() const { return m_bHandleTabKey; }
    // Qt always paints through a back buffer; the option is kept for callers that set it.
    void SetDoubleBuffering(bool buffer = true) { m_bDoubleBuffer = buffer; }
    bool GetDoubleBuffering() const { return m_bDoubleBuffer; }
    void EnableTitleTips(bool enable = true) { m_bTitleTips = enable; }
    bool GetTitleTips() const { return m_bTitleTips; }
    void SetSortColumn(int col);
    int GetSortColumn() const { return m_nSortColumn; }
    void SetSortAscending(bool ascending) { m_bAscending = ascending; }
    bool GetSortAscending() const { return m_bAscending; }
    void SetTrackFocusCell(bool track) { m_bTrackFocusCell = track; }
    bool GetTrackFocusCell() const { return m_bTrackFocusCell; }
    void SetFrameFocusCell(bool frame) { m_bFrameFocus = frame; }
    bool GetFrameFocusCell() const { return m_bFrameFocus; }
    void SetAutoSizeStyle(UINT style = GVS_BOTH) { m_nAutoSizeColumnStyle = style; }
    UINT GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
    void EnableHiddenColUnhide(bool enable = true) { m_bHiddenColUnhide = enable; }
    bool GetHiddenColUnhide() const { return m_bHiddenColUnhide; }
    void EnableHiddenRowUnhide(bool enable = true) { m_bHiddenRowUnhide = enable; }
    bool GetHiddenRowUnhide() const { return m_bHiddenRowUnhide; }
    void EnableColumnHide(bool enable = true) { m_bAllowColHide = enable; }
    bool GetColumnHide() const { return m_bAllowColHide; }
    void EnableRowHide(bool enable = true) { m_bAllowRowHide = enable; }
    bool GetRowHide() const { return m_bAllowRowHide; }
    void EnableWysiwygPrinting(bool enable = true) { m_bWysiwygPrinting = enable; }
    bool GetWysiwygPrinting() const { return m_bWysiwygPrinting; }
    void SetShadedPrintOut(bool enable = true) { m_bShadedPrintOut = enable; }
    bool GetShadedPrintOut() const { return m_bShadedPrintOut; }
    void SetImageList(UI::CImageList* list) { m_pImageList = list; }
    UI::CImageList* GetImageList() const { return m_pImageList; }
    int GetRowsPerWheelNotch() const { return m_nRowsPerWheelNotch; }

    // ---- painting
    void Refresh();
    void SetRedraw(bool allow, bool resetScrollBars = false);
    bool RedrawCell(int row, int col, QPainter* pDC = nullptr);
    bool RedrawCell(const CCellID& cell, QPainter* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
    bool RedrawRow(int row);
    bool RedrawColumn(int col);
    // The font handle of the normal default cell.
    const QFont* GetGridFont() { return m_cellDefault.GetFontObject(); }

    // Printing on a device of two colours: the text colour of a cell without a background.
    static COLORREF TwoColourPrintText(COLORREF clr);

    // ---- overridable operations
    // Ends the grid's open editor, its text stored as when it loses the keyboard; the keyboard
    // stays in the grid when the editor had it.
    virtual void EndEditing();
    // Whether an editor is open on a cell (the user is typing into the grid).
    bool IsEditing() const;
    virtual void OnFixedColumnClick(CCellID& cell);
    virtual void OnFixedRowClick(CCellID& cell);
    virtual void OnDraw(QPainter* pDC);
    virtual CGridCellBase* CreateCell(int row, int col);
    virtual void DestroyCell(int row, int col);

    // The grid's own title tip (shown over cells whose text is cut).
    CGridTitleTip* TitleTip() const { return m_pTitleTip.get(); }

    // Scroll as the scroll-bar messages do (SB_* codes).
    void OnVScroll(int sbCode);
    void OnHScroll(int sbCode);
    int GetScrollPos32(int bar, bool getTrackPos = false);
    bool SetScrollPos32(int bar, int pos, bool redraw = true);
    bool IsVisibleVScroll() const { return m_nBarState & 0x2; }
    bool IsVisibleHScroll() const { return m_nBarState & 0x1; }
    void ResetScrollBars();

    // Compare functions for sorting: by text, by the texts' integer values.
    static int pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM);
    static int pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM);

Q_SIGNALS:
    // A click ended on a cell: the command the grid gives its owner, with its control id.
    void clicked(int ctrlId);

protected:
    bool SetCell(int row, int col, CGridCellBase* cell);
    // Rows added by SetRowCount or AppendRows below the fixed rows keep their cells as records (see
    // GridCellRecords.h) until a cell object is asked for: for grids of standard cells that are
    // filled by the hundred thousand rows and mostly read, shown and measured.
    void SetCellRecords(bool use) { m_bCellRecords = use; }
    // Room for this many more characters of record texts, for a caller about to write them.
    void ReserveRecordText(std::size_t chars) { m_records.ReserveText(chars); }
    // Memory the records hold, for measuring.
    std::size_t RecordBytes() const { return m_records.HeldBytes(); }
    // For a caller that rewrites rows and then sizes every row (AutoSizeRows): rows waiting
    // to be sized need not be measured with their old cells first.
    void SetRowsToBeResized(bool resized) { m_bRowsToBeResized = resized; }
    // What SetItemText, SetItemFormat, SetItemBkColour and SetItemFgColour do in that order,
    // then the state made read-only (keeping only focus and selection) or writable; one look-up
    // of the cell for a table written by the million.
    bool SetItemContents(int row, int col, QStringView text, UINT format, COLORREF fg, COLORREF bk, bool readOnly);
    // The state SetItemContents leaves: modified, and read-only (keeping only focus and
    // selection) or writable.
    static UINT ContentsState(UINT state, bool readOnly);
    // Calls read with the cell's text, without copying a record's text out of the store; the
    // view lasts for the call only.
    template <class Read> auto ReadItemText(int row, int col, Read&& read)
    {
        if (const std::uint32_t record = RecordOf(row, col); record != CGridCellRecords::none)
            return read(m_records.Text(record));
        const QString text = GetItemText(row, col);
        return read(QStringView(text));
    }
    // What a record keeps of a cell; zeros and no image for a cell that does not exist, as the
    // single getters answer.
    CGridCellRecords::Attributes CellAttributes(int row, int col);
    // A cell's text and every attribute a record keeps, in one step and without notices, for
    // tables written by the hundred thousand rows; the cell keeps its selection. A modified
    // state marks the grid modified. False for a cell that does not exist.
    bool WriteCell(int row, int col, QStringView text, CGridCellRecords::Attributes attributes);
    void SetMouseMode(int mode, int* previous = nullptr)
    {
        if (previous)
            *previous = m_MouseMode;
        m_MouseMode = mode;
    }
    int GetMouseMode() const { return m_MouseMode; }
    // For grids that select a cell as a click would: the start of the selection to extend
    // from, and no remembered earlier selection.
    void SetSelectionStartCell(const CCellID& cell) { m_SelectionStartCell = cell; }
    void ClearPrevSelection() { m_PrevSelectedCellMap.clear(); }
    // A derived grid's paste names the cells it filled, so a move within the grid keeps them.
    void NotePastedCell(const CCellID& cell)
    {
        if (m_bDragging)
            m_PastedCells.append(cell);
    }

    void SelectAllCells();
    void SelectColumns(CCellID cell, bool forceRedraw = false, bool selectCells = true);
    void SelectRows(CCellID cell, bool forceRedraw = false, bool selectCells = true);
    void SelectCells(CCellID cell, bool forceRedraw = false, bool selectCells = true);
    void OnSelecting(const CCellID& cell);
    void ResetSelectedRange();
    bool MouseOverRowResizeArea(QPoint& point);
    bool MouseOverColumnResizeArea(QPoint& point);
    bool ValidateAndModifyCellContents(int row, int col, const QString& text);
    // The end-of-edit notice of the in-place editor (a GV_DISPINFO).
    virtual void OnEndInPlaceEdit(NMHDR* header, long* result);
    // Whether an edit ended by the key goes on in the cell the key leads to.
    static bool GoesOnEditing(UINT key);
    // Moves as the key does and opens the editor of the cell it leads to, its text selected.
    void EditOnByKey(UINT key);

    bool SortItems(PFNLVCOMPARE compare, int col, bool ascending, LPARAM data, int low, int high);
    virtual void PrintFixedRowCells(int startCol, int endCol, int& row, QRect& rect, QPainter* pDC, bool& first);
    virtual void PrintColumnHeadings(QPainter* pDC, CPrintInfo* info);
    virtual void PrintHeader(QPainter* pDC, CPrintInfo* info);
    virtual void PrintFooter(QPainter* pDC, CPrintInfo* info);
    virtual void PrintRowButtons(QPainter* pDC, CPrintInfo* info);

    // Message handlers; point is in client coordinates.
    void OnLButtonDown(Qt::KeyboardModifiers keys, QPoint point);
    void OnLButtonUp(Qt::KeyboardModifiers keys, QPoint point);
    void OnLButtonDblClk(Qt::KeyboardModifiers keys, QPoint point);
    void OnMouseMove(Qt::MouseButtons buttons, QPoint point);
    void OnRButtonUp(QPoint point);
    void OnSetCursor();
    void OnTimer();
    void OnKeyDown(UINT nChar, Qt::KeyboardModifiers keys);
    void OnChar(UINT nChar, Qt::KeyboardModifiers keys);
    void OnImeChar(UINT nChar, Qt::KeyboardModifiers keys);
    void OnCaptureChanged();
    // Runs the drag loop of OnBeginDrag; the drop effect it ended with.
    virtual Qt::DropAction DoDragDrop(QMimeData* data);

    CCellID GetTopleftNonFixedCell(bool forceRecalculation = false);
    CCellRange GetVisibleNonFixedCellRange(QRect* rect = nullptr, bool forceRecalculation = false);
    CCellRange GetUnobstructedNonFixedCellRange(bool forceRecalculation = false);
    bool GetCellRangeRect(const CCellRange& range, QRect* rect);
    QPoint GetPointClicked(int row, int col, const QPoint& point);
    void EnableScrollBars(int bar, bool show = true);

    long SendMessageToParent(int row, int col, int code);
    long SendDisplayRequestToParent(GV_DISPINFO* info);
    long SendCacheHintToParent(const CCellRange& range);

    bool InvalidateCellRect(int row, int col);
    bool InvalidateCellRect(const CCellID& cell) { return InvalidateCellRect(cell.row, cell.col); }
    bool InvalidateCellRect(const CCellRange& range);
    void EraseBkgnd(QPainter* pDC);
    void OnSysColorChange();
    void OnSettingChange();
    void OnFontChange();
    // The client area as a GDI rectangle (0, 0, width, height).
    QRect ClientRect() const;
    // Invalidate a GDI rectangle of the client area, when redrawing is allowed.
    void InvalidateClient(const QRect& gdiRect);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class CInPlaceEdit;
    void ClearSelectionState();
    void SetFocusCellNone();
    void StopAutoScroll();
    void RedrawFocusHeadings(const CCellID& cell, const CCellID& other);
    void DrawResizeLine(QPoint at, bool vertical);
    void EraseResizeLine();
    int SizedColumnAt(const QPoint& point);
    int SizedRowAt(const QPoint& point);
    bool ScrollTo(int bar, int sbCode, int* newPos);
    void OnScrollAction(int bar, int action);
    void ReadRowsPerWheelNotch();
    void ExpandToFit(CGridLineSizes& sizes, int fixedCount, bool expandFixed, int clientSize, long virtualSize);
    void DestroyRowCells(int row);
    // The record standing for a cell not made yet, or CGridCellRecords::none.
    std::uint32_t RecordOf(int row, int col) const;
    CGridCellBase* MakeRecordCell(int row, int col, std::uint32_t record);
    // The default cell of a record's cell: its font and what it lacks come from there.
    CGridCellBase& RecordDefaultCell(const CGridCellRecords::Attributes& attributes);
    static void ApplyAttributes(CGridCellBase& cell, const CGridCellRecords::Attributes& attributes);
    // Changes the attributes of a cell that is a record; false when it is not one. A store
    // too full for the change makes the cell an object with the changed attributes.
    template <typename Change>
    bool ChangeRecord(int row, int col, Change change);
    // The records of a new row at row, when its cells may be records; the first column's state
    // gets firstColumnState.
    std::optional<CGridCellRecords::RowPattern> NewRecordRow(int row, DWORD firstColumnState = 0);
    void MakeAllRecordCells();
    // Drops the store when no record is live, copies the live records when most are waste
    // (texts rewritten longer, cells made objects, rows deleted); cheap when neither.
    void TidyRecords();
    // WriteCell for a valid cell whose record (or none) is known.
    bool WriteFoundCell(int row, int col, std::uint32_t record, QStringView text, CGridCellRecords::Attributes attributes);
    // The cell to paint, measure or print: the object, or one standing in for a record that
    // is valid until the next call.
    CGridCellBase* CellForReading(int row, int col);
    // Row sizing deferred by AutoSizeRows: the measured height of a row's cells; the row's
    // real height before anything about it changes; every row's real height.
    int MeasureRowHeight(int row);
    void ResolveRowHeight(int row) const;
    void ResolveAllRowHeights();
    // Whether the row takes space, without measuring it (a row waiting to be sized does).
    bool IsRowShown(int row) const { return row >= 0 && row < m_nRows && m_arRowHeights[static_cast<size_t>(row)] > 0; }
    // The y offset of a scrolled row below the top-left row: measured over the rows within the
    // window, estimated beyond it.
    int ScrolledRowStart(int row, int topRow, int fixedHeight, int limit);
    static quint64 SelectionKey(int row, int col);

    // notices
    IGridNotifySink* m_pOwner = nullptr;
    int m_nCtrlId = 0;

    // colours
    COLORREF m_crGridBkColour;
    COLORREF m_crGridLineColour;
    COLORREF m_crWindowText, m_crWindowColour, m_cr3DFace, m_crShadow;
    COLORREF m_crTTipBackClr = CLR_DEFAULT;
    COLORREF m_crTTipTextClr = CLR_DEFAULT;

    // virtual mode
    bool m_bVirtualMode = false;
    LPARAM m_lParam = 0;
    GRIDCALLBACK m_pfnCallback = nullptr;
    // The display record and cell of virtual mode belong to this grid; a cell read in virtual
    // mode is valid until the next GetCell of this grid.
    GV_DISPINFO m_dispInfo;
    CGridCell m_virtualCell;

    // options
    int m_nGridLines = GVL_BOTH;
    bool m_bEditable = true;
    bool m_bModified = false;
    bool m_bAllowDragAndDrop = false;
    bool m_bListMode = false;
    bool m_bSingleRowSelection = false;
    bool m_bSingleColSelection = false;
    bool m_bAllowDraw = true;
    bool m_bEnableSelection = true;
    bool m_bFixedRowSelection = true;
    bool m_bFixedColumnSelection = true;
    bool m_bSortOnClick = false;
    bool m_bHandleTabKey = true;
    bool m_bDoubleBuffer = true;
    bool m_bTitleTips = true;
    int m_nBarState = 0;
    bool m_bWysiwygPrinting = false;
    bool m_bHiddenColUnhide = true;
    bool m_bHiddenRowUnhide = true;
    bool m_bAllowColHide = true;
    bool m_bAllowRowHide = true;
    bool m_bAllowRowResize = true;
    bool m_bAllowColumnResize = true;
    bool m_bTrackFocusCell = true;
    bool m_bFrameFocus = true;
    UINT m_nAutoSizeColumnStyle = GVS_BOTH;

    // structure
    int m_nRows = 0;
    int m_nFixedRows = 0;
    int m_nCols = 0;
    int m_nFixedCols = 0;
    CGridLineSizes m_arRowHeights;
    CGridLineSizes m_arColWidths;
    bool m_bScrollResetQueued = false;
    bool m_bRowsToBeResized = false;
    int m_nVScrollMax = 0;
    int m_nHScrollMax = 0;
    CellClass m_pRtcDefault;
    CGridDefaultCell m_cellDefault;
    CGridDefaultCell m_cellFixedColDef;
    CGridDefaultCell m_cellFixedRowDef;
    CGridDefaultCell m_cellFixedRowColDef;
    UI::CImageList* m_pImageList = nullptr;
    // A row's cell objects, and the first of its records when it has them. Such a row holds
    // no objects or one slot per column, a null slot standing for the column's record.
    struct RowCells {
        std::vector<CGridCellBase*> cells;
        std::uint32_t records = CGridCellRecords::none;
    };
    std::vector<RowCells> m_RowData;
    bool m_bCellRecords = false;
    CGridCellRecords m_records;
    CGridCell m_recordCell;

    // mouse and focus
    int m_MouseMode = 0;
    bool m_bRMouseButtonDown = false;
    CCellID m_idCurrentCell;
    CCellID m_SelectionStartCell;
    CCellID m_idTopLeftCell;
    int m_nRowsPerWheelNotch = 3;
    int m_nWheelRemainder = 0;
    bool m_bInResize = false;

    // Keys hold row and column in full, so no two cells share a key.
    QHash<quint64, CCellID> m_SelectedCellMap;
    QHash<quint64, CCellID> m_PrevSelectedCellMap;

    std::unique_ptr<CGridTitleTip> m_pTitleTip;

    // mouse
    CCellID m_LeftClickDownCell;
    QPoint m_LeftClickDownPoint;
    QPoint m_LastMousePoint;
    // Where the mouse was last seen, also outside the window while the button is held: the
    // auto-scroll timer reads it.
    QPoint m_CursorPoint;
    bool m_bLMouseButtonDown = false;
    int m_nTimerID = 0;
    int m_nTimerInterval = 25;
    int m_nResizeCaptureRange = 3;
    // The inverted line shown while a divider is dragged: position and direction, or none.
    int m_nResizeLine = -1;
    bool m_bResizeLineVertical = false;

    // drag and drop
    CCellID m_LastDragOverCell;
    // The cells a running drag started from and the cells a drop into this grid filled.
    QList<CCellID> m_DragSourceCells;
    QList<CCellID> m_PastedCells;
    bool m_bDragging = false;
    bool m_bDroppedHere = false;

    // sorting
    bool m_bAscending = true;
    int m_nSortColumn = -1;
    PFNLVCOMPARE m_pfnCompare = nullptr;

    // printing
    bool m_bShadedPrintOut = true;
    QFont* m_pPrinterFont = nullptr;
    QSize m_CharSize;
    int m_nPageHeight = 0;
    QSize m_LogicalPageSize;
    QSize m_PaperSize;
    int m_nHeaderHeight = 2, m_nFooterHeight = 2, m_nLeftMargin = 4, m_nRightMargin = 4, m_nTopMargin = 1,
        m_nBottomMargin = 1, m_nGap = 1;
    int m_nCurrPrintRow = 0;
    int m_nPageWidth = 0;
    int m_nPrintColumn = 0;
    int m_nPageMultiplier = 1;

public:
    static constexpr UINT gridDefaultFormat()
    {
        return 0x0 | 0x4 | 0x20 | 0x800 | 0x8000; // DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS
    }
};

} // namespace UI::grid

#include "platform/text/NumberText.h"

template <class... Args>
bool UI::grid::CGridCtrl::SetItemTextFmt(int row, int col, QStringView format, const Args&... args)
{
    return SetItemText(row, col, platform::formatText(format, args...));
}
