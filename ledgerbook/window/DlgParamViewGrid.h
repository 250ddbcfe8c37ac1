#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/params/ParamGrid.h"

#include "tallysheet/grid/TallysheetCtrl.h"

// The grid of the parameter list dialog: a blank index column, the parameter ("描述(单位) 名称")
// and its value; only values are typed and the Enter walk stops on them alone. Its column
// widths are kept in the section "CDlgParamViewGrid" of the settings file.
class LEDGERBOOK_EXPORT CDlgParamViewGrid : public UI::CTallysheetCtrl {
    Q_OBJECT
public:
    explicit CDlgParamViewGrid(QWidget* parent = nullptr);
    ~CDlgParamViewGrid() override;

    // The grid as a parameter collection fills it.
    ELEMENT::IParamGrid& Cells() { return m_cells; }

    void GetHeadNames(QStringList& names) const override;
    int GetHeadCount() const override { return 3; }
    bool GetColDock(int row, int col) const override { return col == 2; }
    bool GetColReadOnly(int row, int subRow, int col) const override { return col != 2; }
    std::pair<DWORD, DWORD> GetColTextColor(int row, int subRow, int col) const override;

private:
    // Cells written by a collection take their column's colours and read-only state.
    class CCells final : public ELEMENT::IParamGrid {
    public:
        explicit CCells(CDlgParamViewGrid& grid) : m_grid(grid) {}
        void SetRowCount(int rows) override { m_grid.SetRowCount(rows); }
        void SetItemText(int row, int col, const QString& text) override;
        void Repaint() override;

    private:
        CDlgParamViewGrid& m_grid;
    };

    CCells m_cells {*this};
};
