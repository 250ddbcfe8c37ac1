/*
 * Holds the report choices that the tables share and starts the item pass they describe. The
 * caller sets the kinds and the scope, installs the receivers in the registry, and only then runs
 * the pass, because the walk is given a factor and kinds but no receivers. The export type is a
 * separate choice that only supplies dialog texts.
 */
#include "ledgerbook/reports/ReportTblOpt.h"

#include "formwell/model/vlSingleton.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/tree/EaRCps.h"
#include "ledgerbook/model/tree/ElementFolder.h"

#include <stdexcept>

CReportTblOpt& CReportTblOpt::Singleton()
{
    static CReportTblOpt opt;
    return opt;
}

void CReportTblOpt::SetStatType(const std::vector<int>& ids)
{
    m_statTypes = CStatTypeArray(ids);
}

void CReportTblOpt::Total() const
{
    report::TotalPass(m_selectAll, m_statTypes);
}

namespace report {

ELEMENT::CEleAndRstBase* CurrentNode()
{
    // An overflow_error thrown by the lookup is turned into null, so callers handle it just like a
    // missing proxy or current node.
    try {
        const auto* proxy = static_cast<const CCurNodeProxy*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_CUR_NODE));
        return proxy ? proxy->GetCurCps() : nullptr;
    } catch (const std::overflow_error&) {
        return nullptr; // no document open
    }
}

void TotalPass(bool whole, const CStatType& kinds)
{
    ELEMENT::CEleAndRstBase* node = whole ? nullptr : CurrentNode();
    if (!node) {
        ELEMENT::CTreeHolder::Singleton().GetRoot()->TotalWalk(1.0, kinds);
        return;
    }
    // The node may lie below folders that are themselves repeated, so its walk starts from their
    // product: under coefficients 2 and 3 it starts with 6.
    node->TotalWalk(node->GetAncestorCoef(), kinds);
}

void InstallPassSinks(IItemSink& items, ICategorySink* category, INamePath* path)
{
    vlSingleton& registry = vlSingleton::Singleton();
    // Each pointer is converted to its interface before it is stored, because a reader casting the
    // slot back to that interface needs exactly that address. All three slots are written on each
    // call, so no sink of an earlier pass stays behind. The sinks must outlive the pass.
    registry.Set(vlSingleton::TYPE_TOTAL_VISITOR, static_cast<IItemSink*>(&items));
    registry.Set(vlSingleton::TYPE_TOTAL_A, static_cast<INamePath*>(path ? path : &ELEMENT::SilentNamePath()));
    registry.Set(vlSingleton::TYPE_TOTAL_B,
                 static_cast<ICategorySink*>(category ? category : &ELEMENT::SilentCategorySink()));
}

void CNamePathStack::Pop()
{
    // An unmatched Pop on an empty stack does nothing.
    if (!m_names.isEmpty())
        m_names.removeLast();
}

QString CNamePathStack::GetPath(wchar_t separator) const
{
    return m_names.join(QChar(static_cast<char16_t>(separator)));
}

} // namespace report

CReportExportType& CReportExportType::Singleton()
{
    static CReportExportType type;
    return type;
}

QString CReportExportType::ShowTitle(const QString& title) const
{
    static const char16_t* const prefixes[] = {u"预览", u"打印", u"输出", u"预览"};
    // Kind is the index into the table, so its order must follow the enum; a value of 4 or more
    // falls back to entry 0.
    return QString::fromUtf16(prefixes[m_kind < 4 ? m_kind : 0]) + title;
}

QString CReportExportType::ShowText() const
{
    static const char16_t* const texts[] = {u"开始预览", u"开始打印", u"开始输出", u"开始预览"};
    return QString::fromUtf16(texts[m_kind < 4 ? m_kind : 0]);
}
