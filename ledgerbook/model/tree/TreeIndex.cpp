/*
 * Keeps the tree's parent links as marks on the nodes themselves and an id table beside them.
 * ChildAdded, ChildRemoved and ChildReplaced decide whether a change touches the tree; Attach and
 * Detach then update marks and table for a whole subtree. A mark counts only while its epoch
 * equals the index's, which lets Reset forget all nodes without visiting them.
 */
#include "ledgerbook/model/tree/TreeIndex.h"

#include "ledgerbook/model/tree/EaRCps.h"

#include <algorithm>

namespace ELEMENT {

namespace {
// 16,777,216: ids below it index the vector, the others go to the hash map, so one huge id cannot
// blow the vector up.
constexpr std::uint32_t kDenseIds = 1u << 24;

// The composite's children, or none for a leaf.
const std::vector<CEleAndRstBase*>* childrenOf(const CEleAndRstBase* node)
{
    // The cast rests on every node that is not a result being a CEaRCps.
    return node->IsResult() ? nullptr : &static_cast<const CEaRCps*>(node)->Children();
}
} // namespace

CTreeIndex& CTreeIndex::Singleton()
{
    static CTreeIndex index;
    return index;
}

void CTreeIndex::SetTop(const CEaRCps* top)
{
    // Children the new top already has are not indexed by this; they count once they are reported
    // through ChildAdded.
    Reset();
    m_top = top;
}

bool CTreeIndex::InTree(const CEleAndRstBase* node) const
{
    // The top has no parent, so it is known by its address. Any other node needs both marks:
    // Detach clears only the parent, Reset outdates only the epoch.
    return node && (node == m_top || (node->m_treeParent && node->m_treeEpoch == m_epoch));
}

CEaRCps* CTreeIndex::ParentOf(const CEleAndRstBase* node) const
{
    return node && node->m_treeEpoch == m_epoch ? node->m_treeParent : nullptr;
}

bool CTreeIndex::Holds(const CEleAndRstBase* child, const CEleAndRstBase* parent) const
{
    return child->m_treeParent == parent && child->m_treeEpoch == m_epoch;
}

bool CTreeIndex::IsBelow(const CEleAndRstBase* node, const CEleAndRstBase* ancestor) const
{
    // Starts at the parent, so a node is not below itself.
    for (const CEaRCps* up = ParentOf(node); up; up = ParentOf(up))
        if (up == ancestor)
            return true;
    return false;
}

CEleAndRstBase** CTreeIndex::Slot(std::uint32_t id, bool grow)
{
    if (id < kDenseIds) {
        if (id >= m_byId.size()) {
            if (!grow)
                return nullptr;
            // Doubling keeps rising ids from reallocating each time: with size 100, id 100 grows
            // it to 200 and id 500 to 501. Growth moves the entries, so a slot pointer must not be
            // kept across a later call with `grow`.
            m_byId.resize(std::max<std::size_t>(id + 1, m_byId.size() * 2), nullptr);
        }
        return &m_byId[id];
    }
    if (!grow) {
        const auto found = m_sparse.find(id);
        return found == m_sparse.end() ? nullptr : &found->second;
    }
    return &m_sparse[id];
}

CEleAndRstBase* CTreeIndex::Find(std::uint32_t id, bool* ambiguous) const
{
    *ambiguous = !m_ambiguous.empty() && m_ambiguous.count(id) != 0;
    // Null here does not mean absent; the caller has to look at the flag.
    if (*ambiguous)
        return nullptr;
    CEleAndRstBase* const* slot = const_cast<CTreeIndex*>(this)->Slot(id, false);
    return slot ? *slot : nullptr;
}

void CTreeIndex::MapId(CEleAndRstBase* node)
{
    CEleAndRstBase** slot = Slot(node->GetId(), true);
    // The first node with an id keeps the slot; a second one only marks the id ambiguous.
    if (!*slot)
        *slot = node;
    else if (*slot != node)
        m_ambiguous.insert(node->GetId());
}

void CTreeIndex::UnmapId(const CEleAndRstBase* node)
{
    CEleAndRstBase** slot = Slot(node->GetId(), false);
    // A duplicate that never got the slot must not clear it. The ambiguous mark stays until Reset,
    // even after one of the two nodes has left.
    if (slot && *slot == node)
        *slot = nullptr;
}

void CTreeIndex::Attach(CEleAndRstBase* node, CEaRCps* parent)
{
    // A loop rather than recursion: a whole loaded subtree can come in at once.
    m_work.clear();
    // The work list is a member shared with Detach to reuse its room, so neither may be started
    // from inside the other's loop.
    m_work.emplace_back(node, parent);
    while (!m_work.empty()) {
        const auto [child, holder] = m_work.back();
        m_work.pop_back();
        child->m_treeParent = holder;
        child->m_treeEpoch = m_epoch;
        MapId(child);
        if (const auto* children = childrenOf(child))
            for (CEleAndRstBase* grandChild : *children)
                m_work.emplace_back(grandChild, static_cast<CEaRCps*>(child));
    }
}

void CTreeIndex::Detach(CEleAndRstBase* node)
{
    m_work.clear();
    m_work.emplace_back(node, nullptr);
    while (!m_work.empty()) {
        CEleAndRstBase* child = m_work.back().first;
        m_work.pop_back();
        UnmapId(child);
        if (const auto* children = childrenOf(child))
            for (CEleAndRstBase* grandChild : *children)
                if (Holds(grandChild, child))
                    m_work.emplace_back(grandChild, nullptr);
        child->m_treeParent = nullptr;
    }
}

void CTreeIndex::ChildAdded(CEaRCps* parent, CEleAndRstBase* child)
{
    // A subtree built outside the tree is ignored until its root is hung in; Attach then brings in
    // all of it.
    if (child && InTree(parent))
        Attach(child, parent);
}

void CTreeIndex::ChildRemoved(const CEaRCps* parent, CEleAndRstBase* child)
{
    if (child && InTree(parent) && Holds(child, parent))
        Detach(child);
}

void CTreeIndex::ChildReplaced(CEaRCps* parent, CEleAndRstBase* oldChild, CEleAndRstBase* newChild)
{
    if (oldChild == newChild || !InTree(parent))
        return;
    if (!oldChild || !Holds(oldChild, parent)) {
        ChildAdded(parent, newChild);
        return;
    }
    // Must come before MapId: a replacement with the same id would otherwise find the slot taken
    // and be marked ambiguous.
    UnmapId(oldChild);
    if (newChild) {
        newChild->m_treeParent = parent;
        newChild->m_treeEpoch = m_epoch;
        MapId(newChild);
        // An edited copy of a composite shares its children: they only change parent.
        if (const auto* children = childrenOf(newChild)) {
            // For shared children one level is enough, since the nodes further down keep their
            // parents.
            for (CEleAndRstBase* child : *children) {
                if (Holds(child, oldChild))
                    child->m_treeParent = static_cast<CEaRCps*>(newChild);
                else
                    Attach(child, static_cast<CEaRCps*>(newChild));
            }
        }
    }
    // Must follow the loop above: children that moved to the new node no longer count as held by
    // the old one, so only those left behind are detached.
    if (const auto* children = childrenOf(oldChild))
        for (CEleAndRstBase* child : *children)
            if (Holds(child, oldChild))
                Detach(child);
    oldChild->m_treeParent = nullptr;
}

void CTreeIndex::Reset()
{
    // Marks set under epoch 1 stop matching once it is 2. The vector is blanked but keeps its size
    // for the next fill.
    ++m_epoch;
    std::fill(m_byId.begin(), m_byId.end(), nullptr);
    m_sparse.clear();
    m_ambiguous.clear();
}

} // namespace ELEMENT
