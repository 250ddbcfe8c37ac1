/*
 * Gives report tables their shared behaviour: entering the contents tree, saving state, sharing
 * out column widths and running passes over the project tree. Sheet and folder walks receive their
 * sink as an argument, while the item pass finds its sinks in the registry, so they are installed
 * just before it starts. Unless a caller passes its own scope and kinds, the shared report options
 * decide where a pass begins and what it totals.
 */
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
    // The new item is not selected here, so tables inserted one after another become siblings
    // under the same selected item.
    report::IContentsTree::Item item = tree->InsertItem(GetTitle(), GetImage(), GetSelectedImage(), tree->GetSelectedItem());
    // The table's index is stored in the item, so a selected item can be traced back to its table.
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
    // The saved flag is deliberately not consulted: a loaded table counts as stale whatever its
    // state was when saved.
    m_stale = true;
}

std::vector<double> CStatTblBase::WidthShares(const std::vector<double>& weights)
{
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<double> shares;
    shares.reserve(weights.size());
    // Weights 1, 1 and 2 give 0.25, 0.25 and 0.5. A sum of 0 gives shares of 0 instead of dividing
    // by it; an empty list gives an empty list.
    for (double weight : weights)
        shares.push_back(sum > 0.0 ? weight / sum : 0.0);
    return shares;
}

namespace {

// Runs `walk` (node, path, factor, kinds) from where the report options start a pass.
template<class Walk>
void walkFromOptions(Walk walk)
{
    const CReportTblOpt& opt = CReportTblOpt::Singleton();
    // Follows the same rule as report::TotalPass, so sheet, folder and item passes with the same
    // options start at the same node. The two must be changed together.
    ELEMENT::CEleAndRstBase* node = opt.m_selectAll ? nullptr : report::CurrentNode();
    if (!node)
        walk(*ELEMENT::CTreeHolder::Singleton().GetRoot(), QString(), 1.0, opt.m_statTypes);
    else // the walk adds the node's own name to the path it is given
        walk(*node, node->GetParentPath(), node->GetAncestorCoef(), opt.m_statTypes);
}

} // namespace

void CStatTblBase::TotalSheets(IElementSink* sink)
{
    if (sink)
        walkFromOptions([sink](ELEMENT::CEleAndRstBase& node, const QString& path, double factor,
                               const CStatTypeArray& kinds) { node.SheetWalk(*sink, path, factor, kinds); });
}

void CStatTblBase::TotalFolders(IFolderSink* sink)
{
    if (sink)
        walkFromOptions([sink](ELEMENT::CEleAndRstBase& node, const QString& path, double factor,
                               const CStatTypeArray& kinds) { node.FolderWalk(*sink, path, factor, kinds); });
}

void CStatTblBase::RunItemPass(IItemSink& items, ICategorySink* category)
{
    // No path is passed, so the silent name path replaces whatever an earlier pass had installed.
    report::InstallPassSinks(items, category);
    CReportTblOpt::Singleton().Total();
}

void CStatTblBase::RunItemPass(IItemSink& items, ICategorySink* category, bool whole, const CStatType& kinds)
{
    report::InstallPassSinks(items, category);
    // Scope and kinds come from the caller, and the shared options are neither read nor changed.
    report::TotalPass(whole, kinds);
}
