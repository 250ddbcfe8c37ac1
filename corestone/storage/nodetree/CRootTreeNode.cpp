/*
 * Edits a node tree through ids: the editing calls look their nodes up from the root, then change
 * the child list of the folder concerned. New nodes draw their ids from one rising counter, which
 * is stored after the tree, followed by the selection. Loading checks the ids against that
 * counter, because later calls rely on an id naming a single node.
 */
#include "corestone/storage/nodetree/CRootTreeNode.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

#include <algorithm>

namespace db {
namespace {

// Walks the subtree depth first and includes the starting node, so the list holds at least one id
// and front() and back() are valid on it.
void collectIds(const CTreeNodeBase& node, std::vector<std::uint32_t>& ids)
{
    ids.push_back(node.GetId());
    for (int i = 0; i < node.GetSize(); ++i)
        collectIds(*node.GetAt(i), ids);
}

} // namespace

CRootTreeNode::CRootTreeNode()
    : CRootTreeNode(QString(), 1)
{
}

CRootTreeNode::CRootTreeNode(const QString& rootName, std::int32_t count)
    : CTreeNode(CNodeInfo(rootName, count, 1, 0))
{
}

void CRootTreeNode::Load(platform::CArchive& ar)
{
    // Everything is read into a separate tree, so an exception from the archive or from the checks
    // below leaves this one as it was.
    CRootTreeNode loaded;
    loaded.CTreeNode::Serialize(ar);
    ar >> loaded.m_nextId >> loaded.m_selId;

    // The file may come from elsewhere: ids must stay unique and new ids must not collide.
    std::vector<std::uint32_t> ids;
    collectIds(loaded, ids);
    std::sort(ids.begin(), ids.end());
    const auto fail = [&](const QString& why) {
        throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.m_strFileName, why);
    };
    if (ids.front() == 0)
        fail(QStringLiteral("node id 0"));
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        fail(QStringLiteral("repeated node id"));
    // With ids 1, 2 and 5 in the tree, a next id of 5 is refused and 6 is accepted.
    if (loaded.m_nextId <= ids.back())
        fail(QStringLiteral("next id %1 not above id %2").arg(loaded.m_nextId).arg(ids.back()));

    UpdateNodeInfo(loaded.GetNodeInfo());
    children() = std::move(loaded.children());
    m_nextId = loaded.m_nextId;
    m_selId = loaded.m_selId;
}

void CRootTreeNode::Save(platform::CArchive& ar, std::uint32_t selectionId)
{
    m_selId = selectionId;
    CTreeNode::Serialize(ar);
    ar << m_nextId << m_selId;
}

std::uint32_t CRootTreeNode::NewFolder(std::uint32_t selectedId, const QString& name, std::int32_t count, std::int32_t type)
{
    // The id is drawn before the lookup, so a call that returns 0 uses one up as well.
    const std::uint32_t id = takeId();
    CTreeNodeBase* selected = Find(selectedId);
    if (!selected)
        return 0;
    CTreeNode* target = selected->IsFolder() ? static_cast<CTreeNode*>(selected) : GetParent(selectedId, nullptr);
    if (!target)
        return 0;
    target->Add(std::make_unique<CTreeNode>(CNodeInfo(name, count, id, type)));
    return id;
}

std::uint32_t CRootTreeNode::NewItem(std::uint32_t parentId, const QString& name, std::int32_t count, std::int32_t type)
{
    CTreeNodeBase* parent = Find(parentId);
    if (!parent) {
        takeId();
        return 0;
    }
    if (!parent->IsFolder())
        return 0;
    const std::uint32_t id = takeId();
    parent->Add(std::make_unique<CTreeNodeBase>(CNodeInfo(name, count, id, type)));
    return id;
}

bool CRootTreeNode::MoveTo(std::uint32_t draggedId, std::uint32_t targetId)
{
    if (draggedId == GetId() || draggedId == targetId)
        return false;
    CTreeNodeBase* dragged = Find(draggedId);
    CTreeNodeBase* target = Find(targetId);
    // A target inside the dragged subtree would leave the tree together with it, and the node
    // would end up inside itself.
    if (!dragged || !target || dragged->Find(targetId))
        return false;
    std::unique_ptr<CTreeNodeBase> node = MoveOut(draggedId);
    if (!node)
        return false;
    // The target lies outside the dragged subtree, so it survived the move out.
    if (target->IsFolder()) {
        target->Add(std::move(node));
        return true;
    }
    // MoveIn takes the node only when it finds the target. Otherwise `node` is still owned here
    // and goes to the end of the root folder, so it is not destroyed.
    if (MoveIn(node, targetId))
        return true;
    Add(std::move(node));
    return true;
}

bool CRootTreeNode::IsFolder(std::uint32_t id) const
{
    const CTreeNodeBase* node = Find(id);
    return node && node->IsFolder();
}

bool CRootTreeNode::IsFolder(const CTreeNodeBase* node) const
{
    return node && node->IsFolder();
}

std::uint32_t CRootTreeNode::VerifyParId(std::uint32_t id) const
{
    const CTreeNodeBase* node = Find(id);
    if (!node)
        return 0;
    if (node->IsFolder())
        return id;
    // GetParent has no const form; the cast is harmless because the search changes nothing.
    const CTreeNode* parent = const_cast<CRootTreeNode*>(this)->GetParent(id, nullptr);
    return parent ? parent->GetId() : 0;
}

void CRootTreeNode::GetAllIdsNotFolder(std::uint32_t id, std::vector<std::uint32_t>& ids) const
{
    if (const CTreeNodeBase* node = Find(id))
        node->GetAllIdsNotFolder(ids);
}

} // namespace db
