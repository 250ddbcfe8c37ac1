#include "ledgerbook/reports/StatTblBase.h"

#include "formwell/model/vlSingleton.h"
#include "ledgerbook/model/body/StatPersistObj.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "ledgerbook/reports/ReportTblOpt.h"

#include <numeric>

report::IContentsTree::~IContentsTree() = default;

void CStatTblBase::InsertTreeItem(report::IContentsTree* tree, report::ContentsItems* items)
{
    if (!tree)
        return;
    report::IContentsTree::Item item = tree->InsertItem(GetTitle(), GetImage(), GetSelectedImage(), tree->GetSelectedItem());
    tree->SetItemData(item, m_index);
    if (items)
        (*items)[m_index] = item;
}

void CStatTblBase::SaveState(CStatPersistObj* state)
{
    if (!state)
        return;
    state->SetName(GetClassName());
    state->SetFlag(m_stale);
}

void CStatTblBase::LoadState(const CStatPersistObj*)
{
    m_stale = true;
}

std::vector<double> CStatTblBase::WidthShares(const std::vector<double>& weights)
{
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<double> shares;
    shares.reserve(weights.size());
    for (double weight : weights)
        shares.push_back(sum > 0.0 ? weight / sum : 0.0);
    return shares;
}

namespace {

// Where a pass over the report options starts, and with which path and factor.
struct PassStart {
    ELEMENT::CEleAndRstBase* node;
    QString path;
    double factor;
};

PassStart passStart(bool whole)
{
    ELEMENT::CEleAndRstBase* node = whole ? nullptr : report::CurrentNode();
    if (!node)
        return {ELEMENT::CTreeHolder::Singleton().GetRoot(), QString(), 1.0};
    // The walk adds the node's own name to the path it is given.
    return {node, node->GetParentPath(), node->GetAncestorCoef()};
}

} // namespace

void CStatTblBase::TotalSheets(IElementSink* sink)
{
    if (!sink)
        return;
    const CReportTblOpt& opt = CReportTblOpt::Singleton();
    const PassStart start = passStart(opt.m_selectAll);
    start.node->SheetWalk(*sink, start.path, start.factor, opt.m_statTypes);
}

void CStatTblBase::TotalFolders(IFolderSink* sink)
{
    if (!sink)
        return;
    const CReportTblOpt& opt = CReportTblOpt::Singleton();
    const PassStart start = passStart(opt.m_selectAll);
    start.node->FolderWalk(*sink, start.path, start.factor, opt.m_statTypes);
}


void CStatTblBase::RunItemPass(IItemSink& items, ICategorySink* category)
{
    report::InstallPassSinks(items, category);
    CReportTblOpt::Singleton().Total();
}

void CStatTblBase::RunItemPass(IItemSink& items, ICategorySink* category, bool whole, const CStatType& kinds)
{
    report::InstallPassSinks(items, category);
    report::TotalPass(whole, kinds);
}
