#pragma once

#include "formwell/FormwellExport.h"
#include "formwell/model/Formu.h"
#include "formwell/widgets/ParamGrid.h"

#include "include/IGridMsgRecive.h"
#include "include/INameValMap.h"

#include <QPointer>

class QWidget;

namespace UI {

// What the variables grid asks of its dialog.
class FORMWELL_EXPORT IRefreshPldVarVal {
public:
    virtual ~IRefreshPldVarVal();
    // Hands the values to the drawing again, so that it shows every one anew.
    virtual void RefreshVarVal() = 0;
    virtual void FocusOnOK() = 0;
};

// The variables grid of the formula dialog with the values remembered for the variables,
// which the drawing reads and writes as its name-value map.
class FORMWELL_EXPORT CGridAndVars : public IGridMsgRecive, public INameValMap {
public:
    CGridAndVars();
    ~CGridAndVars() override;
    CGridAndVars(const CGridAndVars&) = delete;
    CGridAndVars& operator=(const CGridAndVars&) = delete;

    // Sets the grid up in `dialog` and makes this its receiver.
    void Init(QWidget* dialog, IRefreshPldVarVal* refresh);
    // The rows of a formula (a combo entry's item data, 0 for none) with the remembered values.
    void RefreshGrid(quintptr formula);
    // No rows and no remembered values.
    void Clear();
    void InitVarVals(const formu::ValueMap& values);
    // The remembered values become exactly the grid's rows.
    void SaveGridVal();
    // Tells registry slot 6 the cell's new formula with the remembered values.
    void ChangeFormuToParam(int itemRow, int subRow, quintptr group, quintptr formula);
    void EnableWindow(bool enable);

    CParamGrid& Grid() { return *m_grid; }
    const formu::ValueMap& Values() const { return m_values; }

    // IGridMsgRecive
    void CreateNewRow() override;
    void CellChange(CTallysheetCtrl* grid, int row, int col, int item, int subRow, const QString& text) override;

    // INameValMap
    bool IsVarExist(const QString& name) const override;
    QString GetVarVal(const QString& name) const override;
    void SetVarVal(const QString& name, const QString& value) override;

private:
    QPointer<CParamGrid> m_grid;
    formu::ValueMap m_values;
    IRefreshPldVarVal* m_refresh = nullptr;
};

} // namespace UI
