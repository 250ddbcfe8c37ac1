#include "ledgerbook/model/CurCalcItem.h"

#include "ledgerbook/model/CalItem.h"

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

} // namespace cur
