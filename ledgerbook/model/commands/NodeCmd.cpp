/*
 * Implements the undoable changes to the document tree, with Do and Undo as mirror images that
 * often share one helper. The commands call the tree without passing an undo manager, so running
 * one never records another. After a change they tell the view, if there is one, using the indices
 * the tree reports back. The tree may have been edited directly before a command was recorded;
 * then Undo is the first call it gets. Nodes are held by plain pointer and stay alive in the
 * registry while they are out of the tree.
 */
#include "ledgerbook/model/commands/NodeCmd.h"

#include "include/IChangeUIShowFrmDoc.h"
#include "ledgerbook/model/CurCalcItem.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/tree/EaRCps.h"
#include "ledgerbook/model/tree/TotalSinks.h"

#include <algorithm>
#include <set>

using ELEMENT::CEaRCps;
using ELEMENT::CEleAndRstBase;

namespace {

IChangeUIShowFrmDoc* sink()
{
    return ELEMENT::NotifySink();
}

std::vector<IChangeUIShowFrmDoc::RowAt> rowsAt(const std::vector<std::pair<int, CEleAndRstBase*>>& rows)
{
    std::vector<IChangeUIShowFrmDoc::RowAt> notes;
    notes.reserve(rows.size());
    for (const auto& [index, row] : rows)
        notes.push_back({index, row->GetId()});
    return notes;
}

// Gets the rows that InsertChildren reports, not those that were asked for, and sends nothing when
// that list is empty.
void notifyInserted(const CEaRCps& component, const std::vector<std::pair<int, CEleAndRstBase*>>& rows)
{
    if (IChangeUIShowFrmDoc* s = sink(); s && !rows.empty())
        s->InsertRowsFrmInner(component.GetId(), rowsAt(rows));
}

void notifyRemoved(const CEaRCps& component, const std::vector<std::pair<int, CEleAndRstBase*>>& rows)
{
    if (IChangeUIShowFrmDoc* s = sink(); s && !rows.empty())
        s->DelRowsFrmInner(component.GetId(), rowsAt(rows));
}

} // namespace

CInsertRowsCmd::CInsertRowsCmd(CEaRCps* component, std::vector<CEleAndRstBase*> rows, int start)
    : m_component(component), m_rows(std::move(rows)), m_start(start)
{
}

// Rows go in and out together, with one notice: a view that refreshed for each row would cost
// the square of their number.
void CInsertRowsCmd::Do(CCurNodeProxy*)
{
    // m_start stays -1, so a redo finds the end anew. With 5 children and 3 rows the places are 5,
    // 6 and 7, as places.size() grows with each row added.
    const int start = m_start < 0 ? m_component->ChildCount() : m_start;
    std::vector<std::pair<int, CEleAndRstBase*>> places;
    places.reserve(m_rows.size());
    for (CEleAndRstBase* row : m_rows)
        places.emplace_back(start + static_cast<int>(places.size()), row);
    notifyInserted(*m_component, m_component->InsertChildren(places));
}

void CInsertRowsCmd::Undo(CCurNodeProxy*)
{
    // Rows are found by pointer, so their indices at this moment do not matter.
    notifyRemoved(*m_component, m_component->RemoveChildren(m_rows));
}

CDelRowsCmd::CDelRowsCmd(CEaRCps* component, const std::vector<unsigned>& indices) : m_component(component)
{
    // The pointers are looked up now, while the indices still fit the component; after the removal
    // they would name other rows. Of {4, 1, 4} the second 4 is dropped.
    std::set<unsigned> seen;
    for (unsigned index : indices) {
        CEleAndRstBase* row = component->ChildAt(static_cast<int>(index));
        if (row && seen.insert(index).second)
            m_rows.emplace_back(static_cast<int>(index), row);
    }
}

void CDelRowsCmd::Do(CCurNodeProxy*)
{
    std::vector<CEleAndRstBase*> rows;
    rows.reserve(m_rows.size());
    for (const auto& [original, row] : m_rows)
        rows.push_back(row);
    notifyRemoved(*m_component, m_component->RemoveChildren(rows));
}

void CDelRowsCmd::Undo(CCurNodeProxy*)
{
    // Ascending, so that every row before a row's own index is back when it goes in.
    auto byIndex = m_rows;
    std::sort(byIndex.begin(), byIndex.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    notifyInserted(*m_component, m_component->InsertChildren(byIndex));
}

CLockRowsCmd::CLockRowsCmd(CEaRCps* component, std::vector<unsigned> rows, bool lock)
    : m_component(component), m_rows(std::move(rows)), m_lock(lock)
{
}

void CLockRowsCmd::Apply(bool lock)
{
    // Indices that name no row are skipped, though the notice below still carries the full list.
    for (unsigned index : m_rows)
        if (CEleAndRstBase* row = m_component->ChildAt(static_cast<int>(index)))
            row->SetLock(lock);
    if (IChangeUIShowFrmDoc* s = sink())
        s->RefreshLockFlagNotify(m_rows, lock);
}

void CLockRowsCmd::Do(CCurNodeProxy*) { Apply(m_lock); }
void CLockRowsCmd::Undo(CCurNodeProxy*) { Apply(!m_lock); }

CSelectCmd::CSelectCmd(CEleAndRstBase* oldNode, CEleAndRstBase* newNode) : m_old(oldNode), m_new(newNode) {}

void CSelectCmd::Select(CCurNodeProxy* proxy, CEleAndRstBase* node)
{
    // The cast picks the overload that just sets the pointer; the one taking an id would record a
    // new selection. A null node, when nothing was selected before, clears the selection without a
    // notice.
    proxy->SetCurCps(static_cast<CEaRCps*>(node));
    if (!node)
        return;
    if (IChangeUIShowFrmDoc* s = sink())
        s->SelectNodeNotify(node->GetId(), false);
}

void CSelectCmd::Do(CCurNodeProxy* proxy) { Select(proxy, m_new); }
void CSelectCmd::Undo(CCurNodeProxy* proxy) { Select(proxy, m_old); }

CMoveRowsCmd::CMoveRowsCmd(CEaRCps* composite, std::vector<unsigned> indices, bool up, bool isResult)
    : m_composite(composite), m_indices(std::move(indices)), m_up(up), m_isResult(isResult)
{
}

// One index that cannot move refuses the whole list. With 4 children, 0 cannot go up, 3 cannot go
// down and 4 fails either way. Testing index < count first also covers a component without
// children.
bool CMoveRowsCmd::CanMove(const CEaRCps& composite, const std::vector<unsigned>& indices, bool up)
{
    if (indices.empty())
        return false;
    const unsigned count = static_cast<unsigned>(composite.ChildCount());
    return std::all_of(indices.begin(), indices.end(),
                       [&](unsigned index) { return index < count && (up ? index > 0 : index + 1 < count); });
}

void CMoveRowsCmd::Move(const std::vector<unsigned>& indices, bool up)
{
    if (up) {
        // Relies on ascending indices. Moving {2, 3} up in A B C D gives A C B D and then A C D B;
        // starting with 3 would end in A D B C.
        for (unsigned index : indices)
            m_composite->MoveChild(static_cast<int>(index), true);
    } else {
        // Downwards the last goes first, for the same reason: a row must not jump over a neighbour
        // that is still to move.
        for (auto it = indices.rbegin(); it != indices.rend(); ++it)
            m_composite->MoveChild(static_cast<int>(*it), false);
    }
    if (IChangeUIShowFrmDoc* s = sink())
        s->MoveNodeNotify(m_composite->GetId(), indices, up, m_isResult);
}

void CMoveRowsCmd::Do(CCurNodeProxy*)
{
    // The first row cannot go up nor the last down: then nothing moves, in the view or here.
    m_moved = CanMove(*m_composite, m_indices, m_up);
    if (m_moved)
        Move(m_indices, m_up);
}

void CMoveRowsCmd::Undo(CCurNodeProxy*)
{
    if (!m_moved)
        return;
    // The rows now stand one place further on: {2, 3} moved up are at {1, 2}, and from there they
    // go down again.
    std::vector<unsigned> now = m_indices;
    for (unsigned& index : now)
        index = m_up ? index - 1 : index + 1;
    Move(now, !m_up);
    // A second Undo without a Do in between would otherwise move the rows once more.
    m_moved = false;
}

CMoveNodeCmd::CMoveNodeCmd(CEleAndRstBase* node, CEleAndRstBase* target) : m_node(node), m_target(target) {}

void CMoveNodeCmd::Do(CCurNodeProxy*)
{
    // The node goes to the end of the target. MoveTo hands back the place it came from, which Undo
    // needs and which is known only once Do has run.
    const auto [parent, index] = m_node->MoveTo(m_target, -1);
    m_oldParent = parent;
    m_oldIndex = index;
}

void CMoveNodeCmd::Undo(CCurNodeProxy*)
{
    // Without an old parent there is no place to go back to.
    if (m_oldParent)
        m_node->MoveTo(m_oldParent, m_oldIndex);
}

CNodeAtCmd::CNodeAtCmd(CEleAndRstBase* node, CEaRCps* parent, int index)
    : m_node(node), m_parent(parent), m_index(index)
{
}

void CNodeAtCmd::Insert()
{
    const int index = m_parent->InsertChild(m_node, m_index);
    // Reports the index InsertChild returned, since m_index may be -1 for the end.
    if (IChangeUIShowFrmDoc* s = sink())
        s->InsertFrmInner(m_parent->GetId(), index, m_node->GetId(), m_node->IsResult());
}

void CNodeAtCmd::Remove()
{
    // The node is found by pointer, so changes among its siblings do no harm. A negative index
    // means it was not there, and the view hears nothing.
    const int index = m_parent->RemoveChild(m_node);
    if (index < 0)
        return;
    if (IChangeUIShowFrmDoc* s = sink())
        s->DelFrmInner(index, m_node->GetId(), m_node->IsResult());
}

CReplaceNodeCmd::CReplaceNodeCmd(CEleAndRstBase* newNode, CEleAndRstBase* oldNode, CEaRCps* parent)
    : m_new(newNode), m_old(oldNode), m_parent(parent)
{
}

void CReplaceNodeCmd::PutInPlace(CCurNodeProxy* proxy, CEleAndRstBase* in, CEleAndRstBase* out)
{
    // When `out` is no longer a child of the parent, nothing is swapped and neither the selection
    // nor the view changes.
    const int index = m_parent->ReplaceChild(out, in);
    if (index < 0)
        return;
    // The rows take the parameters of the node put in place whether or not anyone listens.
    CEleAndRstBase* selected = in->IsResult() ? m_parent : in;
    const bool bound = selected->BindParams(nullptr);
    if (IChangeUIShowFrmDoc* s = sink())
        s->SelectNodeNotify(selected->GetId(), bound);
    // Comes last and makes a composite put in place the proxy's current node, which would
    // otherwise remain the one just taken out.
    proxy->ReplaceNodeNotify(m_parent->GetId(), index, in, in->IsResult());
}

void CReplaceNodeCmd::Do(CCurNodeProxy* proxy) { PutInPlace(proxy, m_new, m_old); }
void CReplaceNodeCmd::Undo(CCurNodeProxy* proxy) { PutInPlace(proxy, m_old, m_new); }

CReplaceFormulaCmd::CReplaceFormulaCmd(VL_RESULT::FormulatePtr newFormula, VL_RESULT::FormulatePtr oldFormula,
                                       int itemRow, int subRow, CEaRCps* component)
    : m_new(std::move(newFormula)), m_old(std::move(oldFormula)), m_itemRow(itemRow), m_subRow(subRow),
      m_component(component)
{
}

void CReplaceFormulaCmd::Put(CCurNodeProxy*, const VL_RESULT::FormulatePtr& formula)
{
    // The row is looked up by index each time, so the command also works if the row object was
    // replaced meanwhile. A child of another type ends the call before anything changes.
    auto* row = dynamic_cast<CSSResult60*>(m_component->ChildAt(m_itemRow));
    if (!row)
        return;
    // ReplaceFormulate is not told which cell to use, so the cell must be made current first. The
    // value is recomputed after the swap and before the notice, so the view reads the new result.
    m_component->SetCurItem(m_itemRow, m_subRow);
    cur::CCurCalcItem::Singleton().ReplaceFormulate(formula);
    row->GetItem().RecomputeAt(m_subRow);
    if (IChangeUIShowFrmDoc* s = sink())
        s->ReplaceFrmInner(m_itemRow, row->GetId(), true);
}

void CReplaceFormulaCmd::Do(CCurNodeProxy* proxy) { Put(proxy, m_new); }
void CReplaceFormulaCmd::Undo(CCurNodeProxy* proxy) { Put(proxy, m_old); }
