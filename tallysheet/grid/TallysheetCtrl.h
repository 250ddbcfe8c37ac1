#pragma once

#include "tallysheet/TallysheetExport.h"
#include "tallysheet/options/ColWidths.h"
#include "tallysheet/tip/DlgShowTipFini.h"

#include "corestone/grid/GridCtrl.h"
#include "platform/text/TextTable.h"

#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class IGridMsgRecive;
class CShowTipText;
class CDlgShowTipImp;
class QLineEdit;
class QMimeData;

namespace UI {

class CMyCmdUI;

// The grid on which result and parameter tables are typed: rows grouped into items (an item
// row and its sub-rows), a fixed heading row, a fixed index column numbering the items from 1
// with a lock image on locked items, an Enter walk from stop cell to stop cell that asks the
// owner for a new item at the end, and a tip list of candidate values beside the typed cell.
//
// The owner fills the grid from a flat list of texts, GetHeadCount() per row: text 0 of a row
// is its marker ("" a sub-row of the item above, "0" an unlocked item row, anything else a
// locked item row), texts 1.. are the cells of columns 1... Item numbers are 0-based.
class TALLYSHEET_EXPORT CTallysheetCtrl : public UI::grid::CGridCtrl, public IDlgShowTipFini {
    Q_OBJECT
public:
    using DWORD = UI::grid::DWORD;
    using UINT = UI::grid::UINT;

    // Text format of an item row's index cell, of heading cells and the default of data cells.
    static constexpr UINT IndexFormat = 0x8826;
    static constexpr UINT HeadingFormat = 0x11;
    static constexpr DWORD DefaultColFormat = 0x8825;

    explicit CTallysheetCtrl(bool withTip = true, QWidget* parent = nullptr);
    ~CTallysheetCtrl() override;

    // ---- set-up
    bool InitByDialog(QWidget* parent);
    bool InitByView(const QRect& rect, QWidget* parent, UINT id, DWORD style = 0);
    // A grid typed into inside a dialog or pane: editable, no drag and drop, no title tips,
    // its cell changes going to `receiver`.
    void InitInDialog(QWidget* dialog, IGridMsgRecive* receiver);
    // Null restores the receiver that ignores everything.
    void InitMsgRecive(IGridMsgRecive* receiver);
    IGridMsgRecive* GetMsgRecive() const { return m_pReceiver; }
    void ShowCtrl();
    void HideCtrl();

    // ---- items
    void FillText(const QStringList& texts, int row, int col);
    void FillText(const platform::CTextTable& texts, int row, int col);
    void InsertResult(const QStringList& texts, int start, int item);
    // False when row is not an item row; texts from start hold the item's rows.
    bool SetRowText(int row, const QStringList& texts, int start);
    void DeleteOneResult(int item);
    // Many items in one step, leaving the grid as InsertResult (texts from 0) or DeleteOneResult
    // for each in turn leaves it, at a cost that grows with the rows, not with their product:
    // the items ascending, as they are once inserted (each with its texts) or were before they
    // were deleted.
    void InsertResults(const std::vector<int>& items, const std::vector<QStringList>& texts);
    void DeleteResults(const std::vector<int>& items);
    void MoveResult(int item, bool up);
    // The row count, heading row included; new rows are blank.
    void SetRowCount(int rows);
    void EmptyGrid();

    // ---- queries
    int GetCurRow() const;
    int ItemRowFrmGridRow(int row);
    int GridRowFrmItemRow(int item);
    bool IsHeadRow(int row);
    int GetSubRowIndex(int row);
    bool IsCanUpDown(bool up);
    std::vector<unsigned> GetSelectIndexs();
    bool IsLockedRow(int row);

    // ---- selection
    void SelectCell(int row, int col);
    void SelectItem(int first, int last);

    // ---- the column widths of this grid class
    opt::CColWidths& ColWidths() { return m_colWidths; }

    // ---- tip list
    CDlgShowTipImp* TipDialog() const { return m_pTip.get(); }
    void ShowImportTip(const QRect& cellRect);
    void HideImportTip();
    void SetShowTipText(CShowTipText* provider);

    // ---- hooks of derived grids
    virtual void OnMyUpdateEditCopy(UI::CMyCmdUI* cmdUI);
    virtual void OnMyUpdateEditCut(UI::CMyCmdUI* cmdUI);
    virtual void OnMyUpdateEditPaste(UI::CMyCmdUI* cmdUI);
    virtual void OnMyEditCopy();
    virtual void OnMyEditCut();
    virtual void OnMyEditPaste();
    // True when the dialog changed something.
    virtual bool EditByDlg();
    virtual void OnUpdateEditDlg(UI::CMyCmdUI* cmdUI);
    virtual void GetHeadNames(QStringList& names) const;
    virtual int GetHeadCount() const;
    // Whether the Enter walk stops in the cell.
    virtual bool GetColDock(int row, int col) const;
    virtual DWORD GetColFormat(int col) const;
    virtual bool GetColReadOnly(int row, int subRow, int col) const;
    // (text colour, background colour).
    virtual std::pair<DWORD, DWORD> GetColTextColor(int row, int subRow, int col) const;
    // A written cell's colours and whether it is read-only: GetColTextColor and GetColReadOnly,
    // for a grid whose two answers share a costly look-up to give at once.
    struct CellLook {
        DWORD text;
        DWORD back;
        bool readOnly;
    };
    virtual CellLook GetColLook(int row, int subRow, int col) const;
    virtual void DoSelectCell(int row, int col);

protected:
    // The tip list chose a line: the Enter walk.
    void ShowTipFiniNotify() override;
    UI::grid::CCellID GetRightCell(int row, int col) const;
    QLineEdit* GetEditWnd();

    // Clipboard and drop: Unicode text out; in, the whole text into one cell, checked like
    // typing and reported to the owner.
    QMimeData* CopyTextFromGrid() override;
    void CutSelectedText() override;
    bool PasteTextToGrid(UI::grid::CCellID cell, const QMimeData* data, bool selectPasted) override;
    // A move out of the grid empties its source cells: each one emptied is reported.
    void OnBeginDrag() override;

    // The edit's text is stored by the grid; a change is reported, and Enter walks on.
    void OnEndInPlaceEdit(UI::grid::NMHDR* header, long* result) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void WriteRowCells(int row, int subRow, const platform::CTextTable& texts, qsizetype first, bool locked,
                       bool invalidate = true);
    void SetIndexCell(int row, int number, bool locked);
    void Renumber();
    int ItemEndRow(int itemRow);
    // The first row of each item, in one walk down the grid.
    std::vector<int> ItemRows();
    void WatchChild(QObject* child);

    void SelChange();
    void MoveSelectRange(int rows);

    // Enter walk and reports.
    void UserKeyInEnter();
    bool GetNextStopLoc(int& row, int& col) const;
    bool GetNextGridCell(int& row, int& col) const;
    void CallCellChange(int row, int col, const QString& text);
    std::pair<int, int> GetCurItemIndex(int row);
    // Sets a cell's text the way typing would (editable, not read-only, the owner's consent)
    // and reports a change to the receiver; false when nothing changed.
    bool ChangeCellLikeTyping(int row, int col, const QString& text);

    IGridMsgRecive* m_pReceiver;
    int m_nTipX = 0;
    int m_nTipY = 0;
    std::unique_ptr<CDlgShowTipImp> m_pTip;
    opt::CColWidths m_colWidths;
    // While a drag runs: the cells already reported, so a drop into the grid is told once.
    std::vector<UI::grid::CCellID>* m_pDragReports = nullptr;
};

} // namespace UI
