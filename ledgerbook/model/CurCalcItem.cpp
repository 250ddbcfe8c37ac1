/*
 * Forwards formula reads and edits to one borrowed quantity, held by a single process-wide object.
 * The edits act on the quantity last passed to Init, which therefore has to be set first and still
 * be alive. The dialog path instead begins by selecting the cell through the command manager's
 * node proxy, and only then looks at the current formula.
 */
#include "ledgerbook/model/CurCalcItem.h"

#include "ledgerbook/model/CalItem.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"

namespace cur {

CCurCalcItem& CCurCalcItem::Singleton()
{
    static CCurCalcItem item;
    return item;
}

QString CCurCalcItem::GetSaveFmtStr() const
{
    return m_item ? m_item->GetFormulate()->GetSaveText() : QString();
}

void CCurCalcItem::UpdateFormu(const QString& text)
{
    if (m_item)
        m_item->SetFormula(text);
}

void CCurCalcItem::ChangeFormuToDirect()
{
    if (m_item)
        m_item->SetFormulate(VL_RESULT::CFormulateFcty::Empty());
}

void CCurCalcItem::ChangeFormuToParam()
{
    if (m_item)
        m_item->SetFormulate(std::make_shared<VL_RESULT::CFormulateParam>());
}

void CCurCalcItem::ReplaceFormulate(VL_RESULT::FormulatePtr formula)
{
    if (m_item)
        m_item->SetFormulate(std::move(formula));
}

void CCurCalcItem::AddReplaceFormulateCmd(ELEMENT::CEaRCps* component, int itemRow, int subRow,
                                          VL_RESULT::FormulatePtr formula)
{
    if (!m_item)
        return;
    CNodeCmdMng::Singleton().RecordReplaceFormula(std::move(formula), m_item->GetFormulate(), itemRow, subRow,
                                                  component);
}

bool CCurCalcItem::EditFormuByDialog(int itemRow, int subRow)
{
    CNodeCmdMng::Singleton().GetCurNodeProxy().SetCurItem(itemRow, subRow);
    // Read after the selection above. The local pointer shares ownership, so the formula outlives
    // the dialog even if the quantity is given another one meanwhile.
    const VL_RESULT::FormulatePtr formula =
        m_item && m_item->GetFormulate() ? m_item->GetFormulate() : VL_RESULT::CFormulateFcty::Empty();
    return formula->EditByDialog(itemRow, subRow);
}

} // namespace cur
