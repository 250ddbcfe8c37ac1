/*
 * Keeps an ordered list of child nodes and carries whole-tree work down through it: saving,
 * loading, totals, walks and lookups. The children are plain pointers owned by the node registry,
 * and changes of membership are reported to the tree index. Lookups ask that index when this node
 * is in the indexed tree and otherwise search the children recursively. Each level multiplies its
 * own coefficient into the totals, so nested counts multiply. A record holds a node, its child
 * count and then the child records, and a depth limit stops the reader on nesting that is too
 * deep.
 */
#include "ledgerbook/model/tree/EaRCps.h"

#include "corestone/services/TreeNode.h"
#include "formwell/model/vlSingleton.h"
#include "ironcat/model/StatType.h"
#include "traitboard/model/PropInfo.h"
#include "ledgerbook/model/body/TreeHolder.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "ledgerbook/model/tree/ElementFolder.h"
#include "ledgerbook/model/tree/ElementResult.h"
#include "ledgerbook/model/tree/INodeCmdMng.h"
#include "ledgerbook/model/tree/IParamGridView.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "ledgerbook/model/tree/TreeIndex.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

using platform::CArchive;

namespace ELEMENT {

PLATFORM_IMPLEMENT_SERIAL(CEaRCps, CEleAndRstBase, platform::VERSIONABLE_SCHEMA | 1)

namespace {

// Records nest once per folder level; a damaged file must not run the reader out of stack.
constexpr int kMaxRecordDepth = CEaRCps::MaxRecordDepth;
// Kept per thread, so loads on different threads count their own depth.
thread_local int t_recordDepth = 0;

class DepthGuard {
public:
    explicit DepthGuard(const CArchive& ar)
    {
        // The count is taken back before the throw because a constructor that throws gets no
        // destructor call; otherwise the depth would stay one too high for later loads on this
        // thread. Level 1000 passes and level 1001 throws.
        if (++t_recordDepth > kMaxRecordDepth) {
            --t_recordDepth;
            throw platform::CArchiveException(platform::CArchiveException::genericException, ar.m_strFileName,
                                              QStringLiteral("node records nested too deeply"));
        }
    }
    ~DepthGuard() { --t_recordDepth; }
};

// The levels of composite records in `node`'s subtree (0 for a row).
int recordHeight(const CEleAndRstBase* node)
{
    const auto* composite = dynamic_cast<const CEaRCps*>(node);
    if (!composite)
        return 0;
    // A composite with only rows, or with no children, has height 1; one that holds such a
    // composite has height 2.
    int below = 0;
    for (const CEleAndRstBase* child : composite->Children())
        below = std::max(below, recordHeight(child));
    return below + 1;
}

} // namespace

CEaRCps::CEaRCps() = default;

// Only checks and reports. InsertChild does not call it, so a caller that wants the limit kept
// must ask first.
bool CEaRCps::AcceptsNesting(const CEleAndRstBase* node) const
{
    // The root folder counts as level 1 and each composite from this node up to it adds one. For a
    // folder directly under the root the level is 2, and a node of height 3 placed in it would
    // reach level 5.
    int level = 1;
    for (const CEaRCps* p = this; p && !dynamic_cast<const CRootFolder*>(p); p = p->GetParent())
        ++level;
    if (level + recordHeight(node) <= MaxRecordDepth)
        return true;
    VL_RESULT::ILedgerbookUI::Get().ShowMessage(
        QStringLiteral("构件夹最多嵌套%1层，不能再放入更深的一层。").arg(MaxRecordDepth));
    return false;
}

CEaRCps::CEaRCps(const QString& name) : m_name(name) {}

void CEaRCps::Serialize(CArchive& ar)
{
    // Name and coefficient go in the same order both ways. The children are not part of this;
    // SaveRecord and LoadRecord handle them.
    if (ar.IsStoring())
        ar << m_name << m_coef;
    else
        ar >> m_name >> m_coef;
}

void CEaRCps::LoadRecord(CArchive& ar)
{
    // The guard lives until the child loop ends, so a composite read inside that loop counts one
    // level deeper.
    DepthGuard depth(ar);
    LoadBlock(ar);
    std::uint32_t count = 0;
    ar >> count;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The unique_ptr holds the child through loading and upgrading, so an exception there
        // frees it. Only its final form is released, entered in the registry, listed and reported
        // to the index.
        std::unique_ptr<CEleAndRstBase> child = MakeNodeFromRecord(ar);
        child->LoadRecord(ar);
        // Older layouts are replaced step by step; each step keeps the id and the rows.
        while (std::unique_ptr<CEleAndRstBase> newer = child->Upgrade())
            child = std::move(newer);
        CEleAndRstBase* node = child.release();
        CNodeIdRegistry::Singleton().Enter(node);
        m_children.push_back(node);
        CTreeIndex::Singleton().ChildAdded(this, node);
    }
}

std::unique_ptr<CEleAndRstBase> CEaRCps::Clone() const
{
    // The defaulted copy takes the child pointers as they are: the clone lists the same child
    // nodes, and no child is cloned here.
    return std::unique_ptr<CEleAndRstBase>(new CEaRCps(*this));
}

void CEaRCps::GetTreeNodes(std::uint32_t parentId, std::vector<misc::TreeNode>& nodes) const
{
    // The node goes in before its children, so an entry for a parent precedes the entries that
    // refer to its id.
    nodes.emplace_back(GetName(), GetId(), parentId, GetImageIndex());
    for (const CEleAndRstBase* child : m_children)
        child->GetTreeNodes(GetId(), nodes);
}

CEaRCps* CEaRCps::FindParent(const CEleAndRstBase* node)
{
    const CTreeIndex& index = CTreeIndex::Singleton();
    if (index.InTree(this)) {
        // The index knows parents across the whole tree, so its answer counts only when that
        // parent is this node or lies below it. A node in another branch gives null.
        CEaRCps* parent = index.InTree(node) ? index.ParentOf(node) : nullptr;
        return parent && (parent == this || index.IsBelow(parent, this)) ? parent : nullptr;
    }
    // Outside the indexed tree the direct children are compared first, then each child's subtree
    // is searched in display order.
    if (std::find(m_children.begin(), m_children.end(), node) != m_children.end())
        return this;
    for (CEleAndRstBase* child : m_children)
        if (CEaRCps* parent = child->FindParent(node))
            return parent;
    return nullptr;
}

CEleAndRstBase* CEaRCps::FindById(std::uint32_t id)
{
    if (id == GetId())
        return this;
    const CTreeIndex& index = CTreeIndex::Singleton();
    if (index.InTree(this)) {
        // When the index reports the id as ambiguous its answer is dropped, and the search below
        // returns the first match in display order. Otherwise the answer is final, and a node
        // outside this subtree gives null.
        bool ambiguous = false;
        CEleAndRstBase* found = index.Find(id, &ambiguous);
        if (!ambiguous)
            return found && index.IsBelow(found, this) ? found : nullptr;
    }
    for (CEleAndRstBase* child : m_children)
        if (CEleAndRstBase* found = child->FindById(id))
            return found;
    return nullptr;
}

const CEleAndRstBase* CEaRCps::FindById(std::uint32_t id) const
{
    // Shares the search of the other overload, which changes nothing in the node.
    return const_cast<CEaRCps*>(this)->FindById(id);
}

void CEaRCps::SaveRecord(CArchive& ar)
{
    CEleAndRstBase::SaveRecord(ar);
    // The count is written as 32 bits because LoadRecord reads that width, and the children follow
    // in list order so that the display order survives a save.
    ar << static_cast<std::uint32_t>(m_children.size());
    for (CEleAndRstBase* child : m_children)
        child->SaveRecord(ar);
}

CStatTypeAmountAry CEaRCps::GetStatAmounts(const CStatTypeArray& kinds) const
{
    CStatTypeAmountAry sum;
    for (const CEleAndRstBase* child : m_children)
        sum = sum + child->GetStatAmounts(kinds);
    // The coefficient is applied once per level to the finished sum. Rows adding up to 10 in a
    // node with coefficient 3, itself in a folder with coefficient 2, give 30 and then 60.
    return sum * m_coef;
}

bool CEaRCps::IsResult() const { return false; }

void CEaRCps::TotalWalk(double factor, const CStatType& kind)
{
    // The name path is shared with the walks of the children, so this name must stay on it until
    // AfterChildren has run, and each push needs its pop.
    INamePath& path = CurrentNamePath();
    path.Push(m_name);
    // Both virtual hooks receive the factor with this node's coefficient already in it: 2 coming
    // in with a coefficient of 3 gives 6. An override must not multiply it in again.
    const double product = factor * m_coef;
    for (CEleAndRstBase* child : m_children)
        VisitChild(child, product, kind);
    AfterChildren(product, kind);
    path.Pop();
}

namespace {
QString extendPath(const QString& path, const QString& name)
{
    // The first name takes no leading separator: an empty path and A give A, and adding B gives
    // A\B.
    return path.isEmpty() ? name : path + u'\\' + name;
}
} // namespace

void CEaRCps::FolderWalk(IFolderSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds)
{
    // The root folder adds no name, so paths start at the level below it, but its coefficient
    // still enters the factor.
    const QString own = GetNodeType() == nodeRoot ? path : extendPath(path, m_name);
    for (CEleAndRstBase* child : m_children)
        child->FolderWalk(visitor, own, factor * m_coef, kinds);
}

void CEaRCps::SheetWalk(IElementSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds)
{
    const QString own = GetNodeType() == nodeRoot ? path : extendPath(path, m_name);
    for (CEleAndRstBase* child : m_children)
        child->SheetWalk(visitor, own, factor * m_coef, kinds);
}

void CEaRCps::DescribeTo(CAmountCell& sink, int quantity)
{
    // The quantity goes down unchanged; this node's coefficient is not multiplied in.
    for (CEleAndRstBase* child : m_children)
        child->DescribeTo(sink, quantity);
}

QString CEaRCps::GetName() const { return NameWithCoef(); }

QString CEaRCps::NameWithCoef() const { return platform::formatText(u"%s*%g", m_name, m_coef); }

void CEaRCps::RefreshCacheSpec()
{
    for (CEleAndRstBase* child : m_children)
        child->RefreshCacheSpec();
}

int CEaRCps::GetImageIndex() const { return 0; }
bool CEaRCps::IsFolder() const { return true; }

void CEaRCps::GetPropertys(std::vector<CPropInfo>& rows) const
{
    // The plain name is listed, not GetName, so the "*coefficient" ending cannot get into the
    // stored name on an edit. The first text of each entry is the name SetProperty compares, while
    // the label comes from a virtual method and may differ by class.
    rows.emplace_back(QStringLiteral("名称"), m_name, GetNameLabel(), CPropInfo::text, nullptr, true);
    rows.emplace_back(QStringLiteral("个数"), m_coef, GetCountLabel(), CPropInfo::number, true);
}

bool CEaRCps::SetProperty(const QString& name, const QString& value)
{
    if (name == u"名称") {
        m_name = value;
        return true;
    }
    if (name == u"个数") {
        // A text that is not a number would silently make every total of the node 0.
        bool ok = false;
        const double coef = value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(coef))
            return false;
        m_coef = coef;
        return true;
    }
    return false;
}

void CEaRCps::SetParamVal(int, const QString&) {}

void CEaRCps::ShowParamProperty(IParamGridView* grid)
{
    if (!grid || !grid->HasWindow())
        return;
    grid->SetRowCount(1);
    grid->Repaint();
}

bool CEaRCps::EditMarcoParam() { return false; }
std::unique_ptr<CElementResult> CEaRCps::NewResultRow() const { return nullptr; }
std::unique_ptr<CEleAndRstBase> CEaRCps::EditItemByDlg(int, int) { return nullptr; }
QString CEaRCps::GetCountLabel() const { return QStringLiteral("构件夹个数"); }
QString CEaRCps::GetNameLabel() const { return QStringLiteral("构件夹名称"); }

void CEaRCps::VisitChild(CEleAndRstBase* child, double factor, const CStatType& kind)
{
    child->TotalWalk(factor, kind);
}

void CEaRCps::AfterChildren(double, const CStatType&) {}

bool CEaRCps::RefusesChild(const CEleAndRstBase* node) const
{
    if (IsFolder() || node->IsResult())
        return false;
    singleton::LogLine(QStringLiteral("CEaRCps::InsertChild: 构件\"%1\"下不能放构件或构件夹\"%2\", 已拒绝.")
                           .arg(GetName(), node->GetName()));
    return true;
}

int CEaRCps::InsertChild(CEleAndRstBase* node, int index, INodeCmdMng* cmds)
{
    // A refused node stays the caller's.
    if (RefusesChild(node))
        return -1;
    CNodeIdRegistry::Singleton().Enter(node);
    // With three children, index 3 is still a valid place at the end, while -1 or 4 appends. The
    // index is then rewritten to 3, so the undo record and the return value name the place really
    // taken.
    if (index < 0 || index > ChildCount()) {
        m_children.push_back(node);
        index = ChildCount() - 1;
    } else {
        m_children.insert(m_children.begin() + index, node);
    }
    CTreeIndex::Singleton().ChildAdded(this, node);
    if (cmds) {
        // The undo record also gets the id of this node's own parent, or 0 when there is none.
        const CEaRCps* parent = GetParent();
        cmds->RecordAddNode(node, this, parent ? parent->GetId() : 0, index);
    }
    return index;
}

int CEaRCps::RemoveChild(const CEleAndRstBase* node)
{
    // The node leaves the list but is not deleted, and its registry entry is untouched. A node
    // that is not a child gives -1 and changes nothing.
    const int index = IndexOf(node);
    if (index >= 0) {
        CEleAndRstBase* removed = m_children[static_cast<std::size_t>(index)];
        m_children.erase(m_children.begin() + index);
        CTreeIndex::Singleton().ChildRemoved(this, removed);
    }
    return index;
}

std::vector<std::pair<int, CEleAndRstBase*>> CEaRCps::InsertChildren(
    const std::vector<std::pair<int, CEleAndRstBase*>>& nodes)
{
    // One merge of the old list and the new nodes: inserting them one by one would move the
    // rows after each of them every time.
    std::vector<std::pair<int, CEleAndRstBase*>> taken;
    taken.reserve(nodes.size());
    std::vector<CEleAndRstBase*> merged;
    merged.reserve(m_children.size() + nodes.size());
    std::size_t old = 0;
    for (const auto& [index, node] : nodes) {
        if (RefusesChild(node))
            continue;
        // The indexes refer to the finished list, so old children are copied until the wanted
        // place is reached; a negative index copies all that remain. Children A, B, C with X for 1
        // and Y for 3 become A, X, B, Y, C.
        while (old < m_children.size() && (index < 0 || static_cast<int>(merged.size()) < index))
            merged.push_back(m_children[old++]);
        taken.emplace_back(static_cast<int>(merged.size()), node);
        merged.push_back(node);
    }
    merged.insert(merged.end(), m_children.begin() + static_cast<std::ptrdiff_t>(old), m_children.end());
    m_children = std::move(merged);
    CTreeIndex& index = CTreeIndex::Singleton();
    // The new list is already in place when the registry and the index hear of the nodes, and
    // refused nodes are not among them.
    for (const auto& [at, node] : taken) {
        CNodeIdRegistry::Singleton().Enter(node);
        index.ChildAdded(this, node);
    }
    return taken;
}

std::vector<std::pair<int, CEleAndRstBase*>> CEaRCps::RemoveChildren(const std::vector<CEleAndRstBase*>& nodes)
{
    std::unordered_set<const CEleAndRstBase*> wanted(nodes.begin(), nodes.end());
    std::vector<std::pair<int, CEleAndRstBase*>> removed;
    std::size_t kept = 0;
    // Compacts in place: the write position never passes the read position, so only slots already
    // read are overwritten. Taking B and D from A, B, C, D leaves A, C and returns B with 1 and D
    // with 3. These are places in the old list, so InsertChildren given that result restores the
    // order.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        CEleAndRstBase* child = m_children[i];
        // As RemoveChild, a node listed once goes once.
        if (wanted.erase(child) != 0)
            removed.emplace_back(static_cast<int>(i), child);
        else
            m_children[kept++] = child;
    }
    m_children.resize(kept);
    CTreeIndex& index = CTreeIndex::Singleton();
    for (const auto& [at, node] : removed)
        index.ChildRemoved(this, node);
    return removed;
}

int CEaRCps::ReplaceChild(const CEleAndRstBase* oldNode, CEleAndRstBase* newNode)
{
    const int index = IndexOf(oldNode);
    if (index >= 0)
        SetChildAt(index, newNode);
    return index;
}

void CEaRCps::SetChildAt(int index, CEleAndRstBase* node)
{
    if (index < 0 || index >= ChildCount())
        return;
    // Only the slot and the tree index change here. The new node is not entered in the registry,
    // and the old one is not deleted.
    CEleAndRstBase*& slot = m_children[static_cast<std::size_t>(index)];
    CEleAndRstBase* old = slot;
    slot = node;
    CTreeIndex::Singleton().ChildReplaced(this, old, node);
}

CEleAndRstBase* CEaRCps::ChildAt(int index) const
{
    return index >= 0 && index < ChildCount() ? m_children[static_cast<std::size_t>(index)] : nullptr;
}

int CEaRCps::IndexOf(const CEleAndRstBase* node) const
{
    const auto found = std::find(m_children.begin(), m_children.end(), node);
    return found == m_children.end() ? -1 : static_cast<int>(found - m_children.begin());
}

int CEaRCps::IndexOfId(std::uint32_t id) const
{
    for (int i = 0; i < ChildCount(); ++i)
        if (m_children[static_cast<std::size_t>(i)]->GetId() == id)
            return i;
    return -1;
}

bool CEaRCps::MoveChild(int index, bool up)
{
    const int to = up ? index - 1 : index + 1;
    if (index < 0 || index >= ChildCount() || to < 0 || to >= ChildCount())
        return false;
    // The tree index is not told, since both nodes keep the same parent and only the order
    // changes.
    std::swap(m_children[static_cast<std::size_t>(index)], m_children[static_cast<std::size_t>(to)]);
    return true;
}

bool CEaRCps::DeleteChildById(INodeCmdMng* cmds, std::uint32_t id)
{
    // Looking among the siblings lets a node be asked to delete itself: its own id is not among
    // its children but is found in its parent's list. The holder is then the parent, and the
    // erase, the notice and the undo record must all use it.
    CEaRCps* holder = this;
    int index = IndexOfId(id);
    if (index < 0) {
        holder = GetParent();
        index = holder ? holder->IndexOfId(id) : -1;
    }
    if (index < 0)
        return false;
    CEleAndRstBase* node = holder->ChildAt(index);
    holder->m_children.erase(holder->m_children.begin() + index);
    CTreeIndex::Singleton().ChildRemoved(holder, node);
    // The index is the place the node had before the erase, so the undo record can name its old
    // position.
    if (cmds)
        cmds->RecordDelNode(node, holder, index);
    return true;
}

void CEaRCps::ClearChildren()
{
    CTreeIndex& index = CTreeIndex::Singleton();
    if (index.InTree(this) && !index.ParentOf(this)) {
        // The hidden container: the whole tree goes, and its nodes may be deleted already.
        index.Reset();
    } else if (index.InTree(this)) {
        // The node has a parent and the rest of the tree stays, so each child is reported as
        // removed while the list still names it. A node outside the indexed tree only empties its
        // list.
        for (CEleAndRstBase* child : m_children)
            index.ChildRemoved(this, child);
    }
    m_children.clear();
}

bool CEaRCps::HasSubFolders() const
{
    return std::any_of(m_children.begin(), m_children.end(), [](const CEleAndRstBase* child) {
        // The cast relies on each node that is not a result being a CEaRCps, so a new node class
        // that answers false to IsResult must derive from it. The order of the two tests matters,
        // as a row must not reach the cast. Only direct children are examined.
        return !child->IsResult() && static_cast<const CEaRCps*>(child)->IsFolder();
    });
}

} // namespace ELEMENT
