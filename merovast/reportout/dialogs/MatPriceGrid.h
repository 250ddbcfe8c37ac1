#pragma once

#include "ledgerbook/reports/ItemCollector.h"
#include "tallysheet/grid/TallysheetCtrl.h"

// The price grid of the project's items: number, name, the user's price, the default price
// unit, the information price and the supplier. Only the unit is typed. Its column widths
// are kept in the section "CMatPriceGrid" of the settings file.
class CMatPriceGrid : public UI::CTallysheetCtrl, public report::IGrid4PrjItemNames {
    Q_OBJECT
public:
    enum Column { colNo = 0, colName = 1, colPrice = 2, colUnit = 3, colInfoPrice = 4, colSupplier = 5 };

    explicit CMatPriceGrid(QWidget* parent = nullptr);
    ~CMatPriceGrid() override;

    void SetItemCount(int rows) override;
    void SetNo(int row, const QString& text) override;
    void SetItemName(int row, const QString& text) override;
    void SetDefPriceUnit(int row, const QString& priceUnit) override;

    // The colours and the read-only cells of every row below the heading.
    void ApplyColumnStyles();

    void GetHeadNames(QStringList& names) const override;
    int GetHeadCount() const override { return 6; }
    bool GetColDock(int row, int col) const override { return col == colUnit; }
    bool GetColReadOnly(int row, int subRow, int col) const override { return col != colUnit; }
    std::pair<DWORD, DWORD> GetColTextColor(int row, int subRow, int col) const override;
};
