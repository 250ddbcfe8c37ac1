/*
 * Implements the tree as items and folders that share one virtual interface. A folder owns its
 * children and answers a request by checking them in order and passing it on to each, while an
 * item gives the fixed answer that ends the recursion. Storing follows the same shape: a node
 * writes its data first, and a folder then writes its child count and children. Loading has to
 * read these parts in the same order.
 */
#include "corestone/storage/nodetree/CTreeNode.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

namespace db {

PLATFORM_IMPLEMENT_SERIAL(CNodeInfo, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CTreeNodeBase, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CTreeNode, CTreeNodeBase, platform::VERSIONABLE_SCHEMA | 1)

CNodeInfo::CNodeInfo(const QString& name, std::int32_t count, std::uint32_t id, std::int32_t type)
    : m_count(count), m_name(name), m_id(id), m_type(type)
{
}

// The order count, name, id, type is the stored layout, so both branches must change together.
void CNodeInfo::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_count << m_name << m_id << m_type;
    else
        ar >> m_count >> m_name >> m_id >> m_type;
}

CTreeNodeBase::CTreeNodeBase()
    : m_info(std::make_shared<CNodeInfo>())
{
}

CTreeNodeBase::CTreeNodeBase(const CNodeInfo& info)
    : m_info(std::make_shared<CNodeInfo>(info))
{
}

CTreeNodeBase::~CTreeNodeBase() = default;

bool CTreeNodeBase::IsFolder() const
{
    // Compares the exact class record, so a derived class with a record of its own would not count
    // as a folder. CRootTreeNode declares none and therefore passes.
    return GetRuntimeClass() == &CTreeNode::class_record();
}

void CTreeNodeBase::Add(std::unique_ptr<CTreeNodeBase>)
{
}

bool CTreeNodeBase::DeleteSub(std::uint32_t)
{
    return false;
}

void CTreeNodeBase::GetAllIdsNotFolder(std::vector<std::uint32_t>& ids) const
{
    ids.push_back(GetId());
}

CTreeNode* CTreeNodeBase::GetParent(std::uint32_t id, CTreeNode* parent)
{
    // An item can match only itself, so the answer is the folder its caller passed down.
    return id == GetId() ? parent : nullptr;
}

const CTreeNodeBase* CTreeNodeBase::GetAt(int) const
{
    // One shared empty folder serves every item and index. It belongs to this function and must
    // not be deleted; loops bounded by GetSize() do not get here.
    static const CTreeNode empty;
    return &empty;
}

int CTreeNodeBase::GetSize() const
{
    return 0;
}

bool CTreeNodeBase::MoveIn(std::unique_ptr<CTreeNodeBase>&, std::uint32_t)
{
    return false;
}

std::unique_ptr<CTreeNodeBase> CTreeNodeBase::MoveOut(std::uint32_t)
{
    return nullptr;
}

void CTreeNodeBase::Remove(const CTreeNodeBase*)
{
}

CTreeNodeBase* CTreeNodeBase::Find(std::uint32_t id)
{
    return id == GetId() ? this : nullptr;
}

// The node's data is a one-element object list holding its CNodeInfo.
void CTreeNodeBase::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(1);
        ar.WriteObject(m_info.get());
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    if (count == 0)
        throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.m_strFileName, QStringLiteral("node without data"));
    // The new data stays in a local until all reads have succeeded, so a failure keeps the old
    // m_info.
    std::unique_ptr<CNodeInfo> info = ar.ReadOwned<CNodeInfo>();
    if (!info)
        throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.m_strFileName, QStringLiteral("node without data"));
    // Further entries are read and dropped, only to bring the archive to the end of the list,
    // where a folder's child count follows.
    for (std::uint64_t i = 1; i < count; ++i)
        ar.ReadOwnedObject(nullptr);
    m_info = std::shared_ptr<CNodeInfo>(std::move(info));
}

CTreeNode::~CTreeNode() = default;

void CTreeNode::Add(std::unique_ptr<CTreeNodeBase> node)
{
    if (node)
        m_children.push_back(std::move(node));
}

bool CTreeNode::DeleteSub(std::uint32_t id)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if ((*it)->GetId() == id) {
            // erase invalidates the iterator, so the loop must end here.
            m_children.erase(it);
            return true;
        }
        if ((*it)->DeleteSub(id))
            return true;
    }
    return false;
}

void CTreeNode::GetAllIdsNotFolder(std::vector<std::uint32_t>& ids) const
{
    for (const auto& child : m_children)
        child->GetAllIdsNotFolder(ids);
}

CTreeNode* CTreeNode::GetParent(std::uint32_t id, CTreeNode* parent)
{
    // With a null parent the node's own id is not answered here; the search goes on below and, ids
    // being unique, ends in null.
    if (id == GetId() && parent)
        return parent;
    for (const auto& child : m_children) {
        // Passing `this` makes each child report this folder as its parent, and a match further
        // down reports the folder nearest to it.
        if (CTreeNode* found = child->GetParent(id, this))
            return found;
    }
    return nullptr;
}

const CTreeNodeBase* CTreeNode::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        throw platform::CInvalidArgException(QStringLiteral("child %1 of %2").arg(index).arg(GetSize()));
    return m_children[static_cast<std::size_t>(index)].get();
}

bool CTreeNode::MoveIn(std::unique_ptr<CTreeNodeBase>& node, std::uint32_t id)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if ((*it)->GetId() == id) {
            // For children 2, 3, 4 and id 3 the result is 2, the new node, 3, 4. The node is moved
            // from only at this point, so a search without a match leaves it with the caller.
            m_children.insert(it, std::move(node));
            return true;
        }
        if ((*it)->MoveIn(node, id))
            return true;
    }
    return false;
}

std::unique_ptr<CTreeNodeBase> CTreeNode::MoveOut(std::uint32_t id)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if ((*it)->GetId() == id) {
            // Ownership is taken before the erase, which then removes just the emptied slot; the
            // node keeps its whole subtree.
            std::unique_ptr<CTreeNodeBase> node = std::move(*it);
            m_children.erase(it);
            return node;
        }
        if (auto node = (*it)->MoveOut(id))
            return node;
    }
    return nullptr;
}

void CTreeNode::Remove(const CTreeNodeBase* node)
{
    // Matches by address among the direct children only, and the caller's pointer dangles after a
    // match.
    std::erase_if(m_children, [node](const auto& child) { return child.get() == node; });
}

CTreeNodeBase* CTreeNode::Find(std::uint32_t id)
{
    // The search includes this node itself, unlike DeleteSub, MoveIn and MoveOut, which look only
    // below it.
    if (id == GetId())
        return this;
    for (const auto& child : m_children) {
        if (CTreeNodeBase* found = child->Find(id))
            return found;
    }
    return nullptr;
}

void CTreeNode::Serialize(platform::CArchive& ar)
{
    // On loading this replaces the node's own data at once, so a failure while reading the
    // children leaves new data beside the old children.
    CTreeNodeBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(m_children.size());
        for (const auto& child : m_children)
            ar.WriteObject(child.get());
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    // The count comes from the archive, so it is checked before memory is reserved by it.
    ar.CheckAvailable(count * 2);
    std::vector<std::unique_ptr<CTreeNodeBase>> loaded;
    loaded.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        std::unique_ptr<CTreeNodeBase> child = ar.ReadOwned<CTreeNodeBase>();
        if (!child)
            throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.m_strFileName, QStringLiteral("empty child"));
        loaded.push_back(std::move(child));
    }
    m_children = std::move(loaded);
}

} // namespace db
