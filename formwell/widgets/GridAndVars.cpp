/*
 * Keeps a map of variable values beside the grid that shows them. The map outlives the rows:
 * another formula refills the grid, while values typed earlier stay remembered. CellChange carries
 * an edited row into the map and then has the dialog refresh the drawing; SetVarVal writes a value
 * to both grid and map. SaveGridVal cuts the map down to the rows shown before ChangeFormuToParam
 * sends it.
 */
#include "formwell/widgets/GridAndVars.h"

#include "formwell/model/FormulaMng.h"
#include "formwell/model/vlSingleton.h"
#include "formwell/widgets/ParamGrid.h"
#include "formwell/widgets/TallysheetParamFill.h"

#include "include/IChangeFormu.h"

namespace UI {

IRefreshPldVarVal::~IRefreshPldVarVal() = default;

CGridAndVars::CGridAndVars()
    : m_grid(new CParamGrid)
{
}

CGridAndVars::~CGridAndVars()
{
    // The grid goes with its values, whether or not a dialog holds it.
    if (m_grid) {
        // The receiver is taken off first, so that the grid cannot call back into this object
        // while it is being deleted.
        m_grid->InitMsgRecive(nullptr);
        delete m_grid.data();
    }
}

void CGridAndVars::Init(QWidget* dialog, IRefreshPldVarVal* refresh)
{
    m_grid->setParent(dialog);
    m_grid->InitInDialog(dialog, this);
    m_refresh = refresh;
}

void CGridAndVars::RefreshGrid(quintptr formula)
{
    m_grid->DoDelContent();
    if (formula) {
        formu::CCurFormu::Singleton().SetCur(formula);
        formu::CTallysheetParamFill fill(*m_grid);
        formu::CCurFormu::Singleton().FillGrid(&fill, m_values);
    }
    m_grid->viewport()->update();
}

void CGridAndVars::Clear()
{
    m_grid->DoDelContent();
    m_values.clear();
}

void CGridAndVars::InitVarVals(const formu::ValueMap& values)
{
    m_values = values;
}

void CGridAndVars::SaveGridVal()
{
    // Built anew, so names without a row are dropped: with a and b remembered and only a shown,
    // only a is kept. Of two rows with one name, the lower wins.
    formu::ValueMap values;
    for (int row = 1; row < m_grid->GetRowCount(); ++row)
        values[m_grid->GetItemText(row, 1)] = m_grid->GetItemText(row, 2);
    m_values = std::move(values);
}

void CGridAndVars::ChangeFormuToParam(int itemRow, int subRow, quintptr group, quintptr formula)
{
    singleton::GetChangeFormu()->ChangeFormuToParam(itemRow, subRow, group, formula, m_values);
}

void CGridAndVars::EnableWindow(bool enable)
{
    m_grid->setEnabled(enable);
}

void CGridAndVars::CreateNewRow()
{
    if (m_grid->GetRowCount() > 1)
        m_grid->SelectCell(1, 2);
    if (m_refresh)
        m_refresh->FocusOnOK();
}

void CGridAndVars::CellChange(CTallysheetCtrl*, int row, int, int, int, const QString&)
{
    m_values[m_grid->GetItemText(row, 1)] = m_grid->GetItemText(row, 2);
    if (m_refresh)
        m_refresh->RefreshVarVal();
}

bool CGridAndVars::IsVarExist(const QString& name) const
{
    return m_values.find(name) != m_values.end();
}

QString CGridAndVars::GetVarVal(const QString& name) const
{
    const auto found = m_values.find(name);
    return found != m_values.end() ? found->second : QString();
}

void CGridAndVars::SetVarVal(const QString& name, const QString& value)
{
    // Does nothing when the shown formula lacks the variable, but the value is still remembered.
    m_grid->ReplaceVal(name, value);
    m_values[name] = value;
}

} // namespace UI
