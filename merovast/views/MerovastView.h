#pragma once

#include "merovast/panes/PaneSupport.h"

#include "corestone/UI/gdi/ImageList.h"
#include "include/IGridMsgRecive.h"
#include "stagehand/ui/IResultRowsUI.h"

#include <QWidget>

class CStlStructGridCtrl;
class QMenu;

// The right-hand pane: the result grid of the current component, or, while no component is
// current, a grey background with the studio's name.
//
// Wiring by the main frame: the frame's GetResultRowsUI returns this view (as IResultRowsUI)
// and its ShowResultCtrl calls ShowResultCtrl here; while the view is the active pane the
// frame offers it the commands of ICommandPane (cut, copy, paste, delete, up, down, lock,
// unlock, edit cell by dialog) before handling them itself; SetContextMenu gives the grid the
// frame's pop-up menu of the result grid (新增一项, 插入一项, 删除所选, 上移, 下移, 编辑格子属性).
// CurrentItem, RowCount and Remember/RestoreFocusCell serve the frame's 插入一项 and its
// material library command.
class CMerovastView : public QWidget, public IGridMsgRecive, public IResultRowsUI, public panes::ICommandPane {
    Q_OBJECT
public:
    // The studio's name drawn on the empty view.
    static const QString BackgroundText;

    explicit CMerovastView(QWidget* parent = nullptr);
    ~CMerovastView() override;

    // False when the grid could not be made (the view then stays empty).
    bool IsCreated() const { return m_grid != nullptr; }
    CStlStructGridCtrl* GetGrid() const { return m_grid; }
    // The grid while it is shown, else null.
    CStlStructGridCtrl* GetShownGrid() const { return m_shown; }
    void ShowResultCtrl(bool show);
    void SetContextMenu(QMenu* menu);

    // The item of the grid's current row, -1 without a shown grid.
    int CurrentItem() const;
    // Grid rows with the heading row, 0 without a shown grid.
    int RowCount() const;
    // Remembers the focus cell and moves the focus to the heading cell (0, 0), so that nothing
    // is being edited while a dialog changes the material library; Restore selects it again.
    void RememberFocusCell();
    void RestoreFocusCell();

    // IResultRowsUI
    void DeleteRow(int item) override;
    void GetSelectedCols(int cols[2]) override;
    void InsertRow(int item, const QStringList& texts) override;
    void InsertRows(const std::vector<int>& items, const std::vector<QStringList>& texts) override;
    void DeleteRows(const std::vector<int>& items) override;
    void FillText(const QStringList& texts) override;
    void FillText(const platform::CTextTable& texts) override;
    void SetRow(int item, const QStringList& texts) override;
    void SelectItem(int first, int last) override;
    void SetSelectedRange(const int cols[2]) override;

    // IGridMsgRecive
    void CreateNewRow() override;
    void CellChange(UI::CTallysheetCtrl* grid, int row, int col, int item, int subRow, const QString& text) override;

    // panes::ICommandPane
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, UI::CMyCmdUI* cmdUI) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnEditDelete();
    void OnMove(bool up);
    void OnLock(bool lock);

    UI::CImageList m_images;
    CStlStructGridCtrl* m_grid = nullptr;
    CStlStructGridCtrl* m_shown = nullptr;
    int m_focusRow = -1;
    int m_focusCol = -1;
};
