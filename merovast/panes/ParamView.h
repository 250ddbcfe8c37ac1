#pragma once

#include "include/IGridMsgRecive.h"
#include "ledgerbook/model/params/ParamGrid.h"
#include "ledgerbook/model/tree/IParamGridView.h"
#include "tallysheet/grid/TallysheetCtrl.h"

#include <QWidget>

// The parameter grid of a parametric component: name (with description and unit) and value of
// each parameter; only the value is typed. The model fills it row by row.
class CParamViewGrid : public UI::CTallysheetCtrl, public IParamGridView, public ELEMENT::IParamGrid {
    Q_OBJECT
public:
    explicit CParamViewGrid(QWidget* parent = nullptr);
    ~CParamViewGrid() override;

    void GetHeadNames(QStringList& names) const override;
    int GetHeadCount() const override;
    bool GetColDock(int row, int col) const override;
    bool GetColReadOnly(int row, int subRow, int col) const override;
    std::pair<DWORD, DWORD> GetColTextColor(int row, int subRow, int col) const override;

    // IParamGridView and ELEMENT::IParamGrid
    bool HasWindow() const override;
    void SetRowCount(int rows) override;
    void FillText(const QStringList& cells, int row, int col) override;
    void SetItemText(int row, int col, const QString& text) override;
    void Repaint() override;
};

// The parameter pane "参数": the parameter grid of the current node (empty unless it is a
// parametric component); a typed value goes to the node controller, which re-sizes the items.
//
// Wiring by the main frame: GetParamGrid returns GetGrid (the model reaches it as
// IParamGridView).
class CParamView : public QWidget, public IGridMsgRecive {
    Q_OBJECT
public:
    enum { IDD = 146, IDC_GRID = 1037 };

    explicit CParamView(QWidget* parent = nullptr);
    ~CParamView() override;

    CParamViewGrid* GetGrid() const { return m_grid; }

    // IGridMsgRecive
    void CreateNewRow() override;
    void CellChange(UI::CTallysheetCtrl* grid, int row, int col, int item, int subRow, const QString& text) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CParamViewGrid* m_grid;
};
