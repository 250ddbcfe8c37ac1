#pragma once

#include "merovast/views/StlTipTexts.h"

#include "tallysheet/grid/TallysheetCtrl.h"

#include <QPointer>
#include <QString>

#include <QMenu>

// The result grid of the current component: one calculation item per group of rows (the item
// row and its sub-rows) in the columns 序号, 名称/部位, 类型, 规格, 材质, 工程量计算公式,
// 个数计算公式, 计算结果, 注释. Type, specification and grade are chosen from tip lists (or
// their dialogs) on an unlocked item row; the quantity formula is typed only where the
// current node says it is edited directly; the result is computed by the model.
class CStlStructGridCtrl : public UI::CTallysheetCtrl {
    Q_OBJECT
public:
    enum Column { colIndex, colName, colType, colSpec, colGrade, colFormula, colCountFormula, colResult, colNote, columnCount };

    explicit CStlStructGridCtrl(QWidget* parent = nullptr);
    ~CStlStructGridCtrl() override;

    // The default widths with the index column made wide enough for the lock image and the
    // number of item 9999 at the grid's font, applied unless the user's widths are stored.
    // Called once the grid has its image list.
    void ApplyDefaultWidths();

    // The pop-up menu of the right button (not owned; its actions go to the main window).
    void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }
    QMenu* GetContextMenu() const { return m_contextMenu; }

    void OnMyUpdateEditCopy(UI::CMyCmdUI* cmdUI) override;
    void OnMyUpdateEditCut(UI::CMyCmdUI* cmdUI) override;
    void OnMyUpdateEditPaste(UI::CMyCmdUI* cmdUI) override;
    void OnMyEditCopy() override;
    void OnMyEditCut() override;
    void OnMyEditPaste() override;
    bool EditByDlg() override;
    void OnUpdateEditDlg(UI::CMyCmdUI* cmdUI) override;
    void GetHeadNames(QStringList& names) const override;
    int GetHeadCount() const override;
    bool GetColDock(int row, int col) const override;
    DWORD GetColFormat(int col) const override;
    bool GetColReadOnly(int row, int subRow, int col) const override;
    std::pair<DWORD, DWORD> GetColTextColor(int row, int subRow, int col) const override;
    CellLook GetColLook(int row, int subRow, int col) const override;
    void DoSelectCell(int row, int col) override;

    CTypeTipText& TypeTips() { return m_typeTips; }
    CSpecTipText& SpecTips() { return m_specTips; }
    CGradeTipText& GradeTips() { return m_gradeTips; }

protected:
    // A value chosen in the tip list goes into the cell before the Enter walk moves on.
    void ShowTipFiniNotify() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The tip list's choice into the focus cell of an unlocked item row: the type,
    // specification and grade cells are read-only to typing, and the list is their input.
    void ApplyTipChoice();
    // Whether the grid row is the first row of an item.
    bool IsItemRow(int row) const;
    // Whether the current node lets the item's quantity formula be typed.
    bool IsDirectEditFormula(int row, int subRow) const;
    // The selected items to the node clipboard, taken away when cut.
    void ItemsToClipboard(bool cut);
    // The item of the grid's focus row, -1 without one.
    int CurrentItem();
    bool CanCopy() const;

    CTypeTipText m_typeTips;
    CSpecTipText m_specTips;
    CGradeTipText m_gradeTips;
    QPointer<QMenu> m_contextMenu;
    // The node clipboard's format, asked once.
    QString m_clipFormat;
    bool m_clipFormatKnown = false;
};
