#pragma once

#include "formwell/FormwellExport.h"

#include "tallysheet/grid/TallysheetCtrl.h"

namespace UI {

// The name and value grid of a formula's variables: an index column, the name and the value;
// only values are typed, and the Enter walk stops on value cells only. Its column widths are
// kept in the section "CParamGrid" of the settings file.
class FORMWELL_EXPORT CParamGrid : public CTallysheetCtrl {
    Q_OBJECT
public:
    explicit CParamGrid(QWidget* parent = nullptr);
    ~CParamGrid() override;

    // Deletes every row below the head row.
    void DoDelContent();
    // Writes `value` into the value cell of the variable's row; nothing when there is none.
    void ReplaceVal(const QString& name, const QString& value);
    // The row whose name is `name` exactly, the last such; 0 when none.
    int FindRow(const QString& name);

    void GetHeadNames(QStringList& names) const override;
    int GetHeadCount() const override { return 3; }
    bool GetColDock(int row, int col) const override { return col == 2; }
    bool GetColReadOnly(int row, int subRow, int col) const override { return col != 2; }
    std::pair<DWORD, DWORD> GetColTextColor(int row, int subRow, int col) const override;
};

} // namespace UI
