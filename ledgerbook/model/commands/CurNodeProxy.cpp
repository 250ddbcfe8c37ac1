/*
 * Carries out the user's operations on the document tree around one piece of shared state, the
 * current node m_cur. Edits take one of two paths: selection, moves to another parent, locks and
 * changes to several rows are recorded first and then run by DoLast, while property, parameter and
 * single-row edits change the tree directly and are recorded without DoLast. Property and
 * parameter edits work on a clone, which enters the node-id registry before it takes the old
 * node's place. Commands call back through the pointer form of SetCurCps and through
 * ReplaceNodeNotify, so m_cur follows undo and redo as well.
 */
#include "ledgerbook/model/commands/CurNodeProxy.h"

#include "corestone/services/TreeNode.h"
#include "formwell/model/vlSingleton.h"
#include "include/IChangeUIShowFrmDoc.h"
#include "ledgerbook/model/CurCalcItem.h"
#include "ledgerbook/model/CalItem.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"
#include "ledgerbook/model/commands/NodeCmd.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/tree/EaRCps.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/ElementResult.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "platform/archive/CException.h"
#include "traitboard/model/PropInfo.h"

#include <algorithm>

using ELEMENT::CEaRCps;
using ELEMENT::CEleAndRstBase;

namespace {

// Fetched afresh for each notice instead of being kept, so callers must test for null: an edit
// goes through whether or not a view listens.
IChangeUIShowFrmDoc* sink()
{
    return ELEMENT::NotifySink();
}

// Null and result rows both give null, so callers need one test, and the static cast is reached
// only by nodes that are not results.
CEaRCps* asComposite(CEleAndRstBase* node)
{
    return node && !node->IsResult() ? static_cast<CEaRCps*>(node) : nullptr;
}

} // namespace

CCurNodeProxy::CCurNodeProxy(CNodeCmdMng& cmds) : m_cmds(cmds)
{
    FillSlots();
}

// The slots hold plain pointers, which would dangle once the proxy is gone.
CCurNodeProxy::~CCurNodeProxy()
{
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CUR_NODE, nullptr);
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CHANGE_FORMU, nullptr);
}

void CCurNodeProxy::FillSlots()
{
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CUR_NODE, this);
    // This slot gets the address of the IChangeFormu base, whereas the one above gets the proxy
    // itself.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_CHANGE_FORMU, static_cast<IChangeFormu*>(this));
}

// The current node is tried first, which spares a search of the tree. Otherwise id 0 stands for
// the root and any other id is searched from the root down; null means that no node has it.
CEleAndRstBase* CCurNodeProxy::Find(std::uint32_t id) const
{
    if (m_cur && m_cur->GetId() == id)
        return m_cur;
    return id == 0 ? GetRootCps() : GetRootCps()->FindById(id);
}

// 0 also stands for "no current node", and Find reads that same 0 as the root, so test GetCurCps
// when the difference matters.
std::uint32_t CCurNodeProxy::GetCurID() const { return m_cur ? m_cur->GetId() : 0; }
bool CCurNodeProxy::IsFolder() const { return m_cur && m_cur->IsFolder(); }
CEaRCps* CCurNodeProxy::GetRootCps() const { return ELEMENT::CTreeHolder::Singleton().GetRoot(); }

// Joins the parent path and the node's own name with a backslash: path A\B and name C give A\B\C.
// With an empty path the name stands alone, without a leading backslash.
QString CCurNodeProxy::GetFullName() const
{
    if (!m_cur)
        return {};
    const QString parent = m_cur->GetParentPath();
    return parent.isEmpty() ? m_cur->GetPlainName() : parent + u'\\' + m_cur->GetPlainName();
}

QString CCurNodeProxy::GetNodeName(std::uint32_t id) const
{
    const CEleAndRstBase* node = Find(id);
    return node ? node->GetName() : QString();
}

void CCurNodeProxy::GetTreeNodes(std::uint32_t id, std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) const
{
    if (const CEleAndRstBase* node = Find(id))
        node->GetTreeNodes(parentId, nodes);
}

void CCurNodeProxy::GetPropertys(std::uint32_t id, std::vector<CPropInfo>& rows) const
{
    // Id 0 is handled before Find, which would go to the root even while another node is current.
    // An id that belongs to a result row adds nothing, because asComposite turns it into null.
    CEleAndRstBase* node = id == 0 ? (m_cur ? m_cur : GetRootCps()) : Find(id);
    if (const CEaRCps* composite = asComposite(node))
        composite->GetPropertys(rows);
}

void CCurNodeProxy::GetAllResult(QStringList& cells) const
{
    if (m_cur)
        m_cur->GetAllResult(cells);
}

void CCurNodeProxy::GetAllResult(platform::CTextTable& cells) const
{
    if (m_cur)
        m_cur->GetAllResult(cells);
}

void CCurNodeProxy::GetResultAt(int row, QStringList& cells) const
{
    if (const CEleAndRstBase* child = m_cur ? m_cur->ChildAt(row) : nullptr)
        child->GetAllResult(cells);
}

bool CCurNodeProxy::IsDirectEditFormula(int itemRow, int subRow) const
{
    CEleAndRstBase* child = m_cur ? m_cur->ChildAt(itemRow) : nullptr;
    // IsResult must come before the cast: a folder's children are nodes of another type, for which
    // the answer is false.
    return child && child->IsResult() && static_cast<CElementResult*>(child)->IsDirectEditFormula(subRow);
}

// The id of a result row is ignored, as only a composite can be current. m_cur is not set here:
// the recorded command does that through the pointer overload, and so undo can bring the former
// node back.
void CCurNodeProxy::SetCurCps(std::uint32_t id, bool)
{
    if (m_cur && m_cur->GetId() == id)
        return;
    CEaRCps* node = asComposite(GetRootCps()->FindById(id));
    if (!node)
        return;
    m_cmds.RecordSelect(m_cur, node);
    m_cmds.DoLast();
}

void CCurNodeProxy::SetCurItem(int itemRow, int subRow)
{
    if (m_cur)
        m_cur->SetCurItem(itemRow, subRow);
}

// InsertChild receives the undo manager, so nothing is recorded here. A negative index from it
// means the node was refused and still belongs to the caller. No view is told, unlike in
// PasteInElementOrFolder.
bool CCurNodeProxy::AddCps(CEleAndRstBase* node)
{
    if (!m_cur || !node || !m_cur->AcceptsNesting(node))
        return false;
    return m_cur->InsertChild(node, -1, &m_cmds) >= 0;
}

void CCurNodeProxy::DelCurCps()
{
    if (m_cur)
        m_cur->DeleteSelf(&m_cmds);
}

void CCurNodeProxy::DelCps(std::uint32_t id)
{
    if (m_cur)
        m_cur->DeleteChildById(&m_cmds, id);
}

// Both nodes are looked up from the root, so the current node plays no part. Every test comes
// before the recording, so a refused move leaves no step to undo.
void CCurNodeProxy::MoveNode(std::uint32_t id, std::uint32_t targetId)
{
    CEleAndRstBase* node = GetRootCps()->FindById(id);
    CEaRCps* target = asComposite(GetRootCps()->FindById(targetId));
    if (!node || !target || node == target || !target->AcceptsNesting(node))
        return;
    m_cmds.RecordMoveNode(node, target);
    m_cmds.DoLast();
}

// Both ids are ignored: it is the current node that moves up or down.
void CCurNodeProxy::MoveNode(std::uint32_t, std::uint32_t, bool up)
{
    if (m_cur)
        m_cur->MoveUpDown(up, &m_cmds);
}

void CCurNodeProxy::OnNewProject()
{
    m_cur = ELEMENT::CTreeHolder::Singleton().NewProject();
}

void CCurNodeProxy::DeleteContents()
{
    // Cleared before the tree is emptied, so that m_cur never points to a node that is gone.
    m_cur = nullptr;
    ELEMENT::CTreeHolder::Singleton().DeleteContents();
}

void CCurNodeProxy::SerializeRoot(platform::CArchive& ar, bool)
{
    ELEMENT::CTreeHolder::Singleton().SerializeRoot(ar);
    // The selection goes to the root, whatever was current before. HasRoot is asked first because
    // there may be no root to go to.
    if (ELEMENT::CTreeHolder::Singleton().HasRoot())
        m_cur = GetRootCps();
}

// Returns the index at which the new row went in, or -1 when there is no current node or it makes
// no row.
int CCurNodeProxy::InsResultToCurElement(int row)
{
    if (!m_cur)
        return -1;
    std::unique_ptr<CElementResult> made = m_cur->NewResultRow();
    if (!made)
        return -1;
    return m_cur->InsertChild(made.release(), row, &m_cmds);
}

// Takes the row out at once and records that afterwards, together with its old index for undo. A
// DoLast here would try to remove the row a second time. The pointer stays usable after the
// removal because the registry, not the tree, owns the node.
void CCurNodeProxy::DelResult(int row)
{
    if (CEleAndRstBase* child = m_cur ? m_cur->ChildAt(row) : nullptr) {
        m_cur->RemoveChild(child);
        m_cmds.RecordDelNode(child, m_cur, row);
    }
}

void CCurNodeProxy::DelResult(const std::vector<unsigned>& rows)
{
    if (!m_cur)
        return;
    // Only a command that deletes something is recorded, and only a recorded one is done.
    const bool any = std::any_of(rows.begin(), rows.end(),
                                 [this](unsigned row) { return static_cast<int>(row) < m_cur->ChildCount(); });
    if (!any)
        return;
    // One index in range is enough to get here: with 4 rows, the list {2, 9} passes because of 2,
    // and the delete command leaves out 9 by itself.
    m_cmds.RecordDelRows(m_cur, &rows);
    m_cmds.DoLast();
}

void CCurNodeProxy::MoveResult(const std::vector<unsigned>& rows, bool up)
{
    // The same test that the command makes in Do, made here as well so that a move which cannot
    // happen never becomes an undo step.
    if (!m_cur || !CMoveRowsCmd::CanMove(*m_cur, rows, up))
        return;
    m_cmds.RecordMoveRows(m_cur, rows, up, true);
    m_cmds.DoLast();
}

void CCurNodeProxy::LockItem(const std::vector<unsigned>& rows, bool lock)
{
    if (!m_cur || rows.empty())
        return;
    m_cmds.RecordLock(m_cur, rows, lock);
    m_cmds.DoLast();
}

void CCurNodeProxy::PasteInResult(const std::vector<CEleAndRstBase*>& rows, int row)
{
    if (!m_cur || rows.empty())
        return;
    m_cmds.RecordInsertRows(m_cur, rows, row);
    m_cmds.DoLast();
}

void CCurNodeProxy::SetResultVal(int itemRow, int subRow, int col, const QString& text)
{
    // A parametric component edits its own cells and gets the manager to record with. Without a
    // current node the dynamic cast gives null too, and the test below ends the call.
    if (auto* parametric = dynamic_cast<CElmntStlStct60*>(m_cur)) {
        parametric->EditResultCell(itemRow, subRow, col, text, &m_cmds);
        return;
    }
    CEleAndRstBase* old = m_cur ? m_cur->ChildAt(itemRow) : nullptr;
    if (!old)
        return;
    // The text goes into a clone, so the old row keeps its former values and can simply be put
    // back on undo.
    std::unique_ptr<CEleAndRstBase> copy = old->Clone();
    m_cur->SetResultVal(copy.get(), subRow, col, text);
    // The plain pointer is taken before the move empties `copy`. The registry must own the clone
    // before the component refers to it, since the tree holds nodes without owning them.
    CEleAndRstBase* edited = copy.get();
    ELEMENT::CNodeIdRegistry::Singleton().Enter(std::move(copy));
    m_cur->ReplaceChild(old, edited);
    m_cmds.RecordReplaceNode(edited, old, m_cur);
}

bool CCurNodeProxy::EditItemByDlg(int row, int col)
{
    CEleAndRstBase* old = m_cur ? m_cur->ChildAt(row) : nullptr;
    if (!old)
        return false;
    std::unique_ptr<CEleAndRstBase> edited = m_cur->EditItemByDlg(row, col);
    // No copy means there is nothing to put in place: the row stays as it is and no command is
    // recorded.
    if (!edited)
        return false;
    CEleAndRstBase* copy = edited.get();
    ELEMENT::CNodeIdRegistry::Singleton().Enter(std::move(edited));
    m_cur->ReplaceChild(old, copy);
    m_cmds.RecordReplaceNode(copy, old, m_cur);
    return true;
}

// Needs a current node, which the callers have tested, and a clone of it, which makes the cast
// below valid.
void CCurNodeProxy::PutEditedCopy(std::unique_ptr<CEleAndRstBase> copy)
{
    CEleAndRstBase* edited = copy.get();
    ELEMENT::CNodeIdRegistry::Singleton().Enter(std::move(copy));
    m_cur->ReplaceSelf(edited, &m_cmds);
    // The replaced node lives on for undo but is out of the tree. If m_cur stayed on it, later
    // edits would change a node nobody sees.
    m_cur = static_cast<CEaRCps*>(edited);
}

// The id is ignored and the current node is edited. SetProperty is tried on a clone, which is
// simply destroyed when the value is refused.
void CCurNodeProxy::SetNodeProperty(std::uint32_t, const CPropInfo& row)
{
    if (!m_cur)
        return;
    std::unique_ptr<CEleAndRstBase> copy = m_cur->Clone();
    // A refused value changes nothing, so there is nothing to undo either.
    if (static_cast<CEaRCps*>(copy.get())->SetProperty(row.GetName(), row.GetValue()))
        PutEditedCopy(std::move(copy));
}

void CCurNodeProxy::SetParamVal(int row, const QString& text)
{
    if (!m_cur)
        return;
    std::unique_ptr<CEleAndRstBase> copy = m_cur->Clone();
    static_cast<CEaRCps*>(copy.get())->SetParamVal(row, text);
    PutEditedCopy(std::move(copy));
}

bool CCurNodeProxy::EditMarcoParam()
{
    if (!m_cur)
        return false;
    std::unique_ptr<CEleAndRstBase> copy = m_cur->Clone();
    // On false the clone dies with its unique_ptr, and the tree and the undo list stay untouched.
    if (!static_cast<CEaRCps*>(copy.get())->EditMarcoParam())
        return false;
    PutEditedCopy(std::move(copy));
    return true;
}

void CCurNodeProxy::RefreshCacheSpec() { GetRootCps()->RefreshCacheSpec(); }

void CCurNodeProxy::ShowParamProperty(IParamGridView* grid)
{
    if (m_cur)
        m_cur->ShowParamProperty(grid);
}

// A walk over the whole tree starts at the root with factor 1.0. A walk from the current node does
// not pass through the nodes above it, so it starts with the factor they contribute.
void CCurNodeProxy::Total(bool whole, const CStatType& kind)
{
    if (whole)
        GetRootCps()->TotalWalk(1.0, kind);
    else if (m_cur)
        m_cur->TotalWalk(m_cur->GetAncestorCoef(), kind);
}

bool CCurNodeProxy::PasteInElementOrFolder(CEleAndRstBase* node)
{
    if (!m_cur || !node || !m_cur->AcceptsNesting(node))
        return false;
    if (m_cur->InsertChild(node, -1, &m_cmds) < 0)
        return false;
    // The insertion was made directly, so the view is told here and not by a command. Index -1
    // stands for the end, as in InsertChild.
    if (IChangeUIShowFrmDoc* s = sink())
        s->InsertFrmInner(m_cur->GetId(), -1, node->GetId(), false);
    return true;
}

bool CCurNodeProxy::Copy2Clipboard(const std::vector<unsigned>* rows)
{
    if (!m_cur)
        return false;
    CLedgerbookClipFormat& format = CLedgerbookClipFormat::Singleton();
    const auto* root = dynamic_cast<const CRootFolder*>(m_cur);
    if (!root || (rows && !rows->empty()))
        return format.Copy(m_cur, rows);
    // The root folder is not a folder one can paste: it goes as a plain folder with the
    // project's name and the same children, which stay where they are.
    CElementFolder named;
    named.SetName(root->GetProjectName());
    // No manager is passed, so lending the children to the temporary folder records nothing for
    // undo.
    for (CEleAndRstBase* child : root->Children())
        named.InsertChild(child, -1);
    const bool copied = format.Copy(&named, nullptr);
    // The children still belong to the real root and must be let go before `named` is destroyed on
    // return.
    named.ClearChildren();
    return copied;
}

bool CCurNodeProxy::IsCanPaste() const
{
    if (!m_cur)
        return false;
    switch (CLedgerbookClipFormat::Singleton().GetKind()) {
    case CLedgerbookClipFormat::kindFolder:
    case CLedgerbookClipFormat::kindComponent:
        return m_cur->IsFolder();
    case CLedgerbookClipFormat::kindRows:
        return !m_cur->IsFolder();
    default:
        return false;
    }
}

bool CCurNodeProxy::PasteFrmClipboard(int row)
{
    return CLedgerbookClipFormat::Singleton().Paste(*this, row);
}

void CCurNodeProxy::SetChangeNotify(IChangeUIShowFrmDoc* notify)
{
    vlSingleton::Singleton().Set(vlSingleton::TYPE_DOC_NOTIFY, notify);
}

bool CCurNodeProxy::AddFrmEleFav(const QString& name, const QByteArray& bytes)
{
    if (!m_cur)
        return false;
    std::unique_ptr<CEleAndRstBase> node;
    try {
        node = ELEMENT::LoadObj(bytes);
    } catch (const platform::CException&) {
        return false;
    } catch (const std::exception&) {
        // A node refuses a stored layout it cannot read.
        return false;
    }
    // A favourite stored by an older program goes on to the current layout like a node read
    // from a project file.
    while (std::unique_ptr<CEleAndRstBase> newer = node->Upgrade())
        node = std::move(newer);
    // Taken only after the upgrades: each newer node replaces and destroys the one before it, so
    // an earlier pointer would dangle.
    CEaRCps* composite = asComposite(node.get());
    if (!composite)
        return false;
    if (!m_cur->AcceptsNesting(composite))
        return false;
    composite->SetName(name);
    // The unique_ptr keeps the node during the insertion, so a refused one is destroyed on return.
    // Ownership is given up only after success.
    if (m_cur->InsertChild(node.get(), -1, &m_cmds) < 0)
        return false;
    node.release();
    if (IChangeUIShowFrmDoc* s = sink()) {
        // Inserted first, selected second: the view must know the node before it is asked to
        // select it. m_cur is not changed here.
        s->InsertFrmInner(m_cur->GetId(), -1, composite->GetId(), false);
        s->SelectNodeNotify(composite->GetId(), false);
    }
    return true;
}

void CCurNodeProxy::DelNodeNotify(std::uint32_t, int index, std::uint32_t id, bool isResult)
{
    if (IChangeUIShowFrmDoc* s = sink())
        s->DelFrmInner(index, id, isResult);
}

void CCurNodeProxy::InsertNodeNotify(std::uint32_t parentId, int index, std::uint32_t id, bool isResult)
{
    if (IChangeUIShowFrmDoc* s = sink())
        s->InsertFrmInner(parentId, index, id, isResult);
}

void CCurNodeProxy::ReplaceNodeNotify(std::uint32_t, int index, CEleAndRstBase* node, bool isResult)
{
    // Moves m_cur to the node that came in before the view is told, so a view that asks for the
    // current node gets the new one. A replaced result row leaves the selection alone.
    if (!node->IsResult())
        m_cur = static_cast<CEaRCps*>(node);
    if (IChangeUIShowFrmDoc* s = sink())
        s->ReplaceFrmInner(index, node->GetId(), isResult);
}

void CCurNodeProxy::MoveNodeNotify(std::uint32_t id, int index, bool up, bool isResult)
{
    if (IChangeUIShowFrmDoc* s = sink())
        s->MoveNodeNotify(id, {static_cast<unsigned>(index)}, up, isResult);
}

void CCurNodeProxy::ReplaceFormula(int itemRow, int subRow, VL_RESULT::FormulatePtr formula)
{
    if (!m_cur || !m_cur->ChildAt(itemRow))
        return;
    // The calculation item has to point at this cell first, because the test below and the command
    // both work through it. Returning without one also keeps DoLast from running when nothing was
    // recorded.
    m_cur->SetCurItem(itemRow, subRow);
    if (!cur::CCurCalcItem::Singleton().GetCur())
        return;
    cur::CCurCalcItem::Singleton().AddReplaceFormulateCmd(m_cur, itemRow, subRow, std::move(formula));
    m_cmds.DoLast();
}

// An empty formula takes the place of the cell's formula. All reports are then marked stale, even
// if ReplaceFormula found no cell to change.
void CCurNodeProxy::ChangeFormuToDirect(int itemRow, int subRow)
{
    ReplaceFormula(itemRow, subRow, VL_RESULT::CFormulateFcty::Empty());
    CReportCatalogue::Singleton().SetAllStale(true);
}

void CCurNodeProxy::ChangeFormuToParam(int itemRow, int subRow, quintptr group, quintptr formula,
                                       const std::map<QString, QString>& values)
{
    // Without a chosen formula there is nothing to put in the cell.
    if (!group || !formula)
        return;
    // Reached only with both handles non-zero, so a call without a formula leaves the reports as
    // they are.
    ReplaceFormula(itemRow, subRow, VL_RESULT::CFormulateParam::FromLibrary(group, formula, values));
    CReportCatalogue::Singleton().SetAllStale(true);
}
