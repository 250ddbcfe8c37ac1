#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/storage/nodetree/CNodeInfo.h"
#include "platform/archive/CObject.h"

#include <memory>
#include <vector>

namespace db {

class CTreeNode;

// An item of the node tree; CTreeNode is a folder. A node is a folder exactly when its
// run-time class is CTreeNode. Searches by id go through the children in order, depth first.
class CORESTONE_EXPORT CTreeNodeBase : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CTreeNodeBase)
public:
    CTreeNodeBase();
    explicit CTreeNodeBase(const CNodeInfo& info);
    ~CTreeNodeBase() override;

    std::uint32_t GetId() const { return m_info->GetId(); }
    const QString& GetName() const { return m_info->GetName(); }
    std::int32_t GetCount() const { return m_info->GetCount(); }
    std::int32_t GetType() const { return m_info->GetType(); }
    bool IsFolder() const;
    void SetName(const QString& name) { m_info->SetName(name); }

    // A folder takes the node as its last child; an item destroys it.
    virtual void Add(std::unique_ptr<CTreeNodeBase> node);
    // Destroys the node with this id below this one; false when there is none.
    virtual bool DeleteSub(std::uint32_t id);
    // Appends the ids of the items (not folders) of this subtree.
    virtual void GetAllIdsNotFolder(std::vector<std::uint32_t>& ids) const;
    // The folder holding the node with this id, `parent` standing for this node's own
    // folder; null when the id is not in this subtree or is this node's without a parent.
    virtual CTreeNode* GetParent(std::uint32_t id, CTreeNode* parent);
    // Throws CInvalidArgException for an index out of range; an item has no children.
    virtual const CTreeNodeBase* GetAt(int index) const;
    virtual int GetSize() const;
    // Puts the node just before the node with this id below this one. On failure (false)
    // the node stays with the caller.
    virtual bool MoveIn(std::unique_ptr<CTreeNodeBase>& node, std::uint32_t id);
    // Takes the node with this id out of this subtree without destroying it; null when absent.
    virtual std::unique_ptr<CTreeNodeBase> MoveOut(std::uint32_t id);
    // Destroys the node when it is a direct child.
    virtual void Remove(const CTreeNodeBase* node);
    virtual CTreeNodeBase* Find(std::uint32_t id);
    const CTreeNodeBase* Find(std::uint32_t id) const { return const_cast<CTreeNodeBase*>(this)->Find(id); }

    void Serialize(platform::CArchive& ar) override;

protected:
    const CNodeInfo& GetNodeInfo() const { return *m_info; }
    void UpdateNodeInfo(const CNodeInfo& info) { *m_info = info; }

private:
    std::shared_ptr<CNodeInfo> m_info;
};

class CORESTONE_EXPORT CTreeNode : public CTreeNodeBase {
    PLATFORM_DECLARE_SERIAL(CTreeNode)
public:
    CTreeNode() = default;
    explicit CTreeNode(const CNodeInfo& info) : CTreeNodeBase(info) {}
    ~CTreeNode() override;

    void Add(std::unique_ptr<CTreeNodeBase> node) override;
    bool DeleteSub(std::uint32_t id) override;
    void GetAllIdsNotFolder(std::vector<std::uint32_t>& ids) const override;
    CTreeNode* GetParent(std::uint32_t id, CTreeNode* parent) override;
    const CTreeNodeBase* GetAt(int index) const override;
    int GetSize() const override { return static_cast<int>(m_children.size()); }
    bool MoveIn(std::unique_ptr<CTreeNodeBase>& node, std::uint32_t id) override;
    std::unique_ptr<CTreeNodeBase> MoveOut(std::uint32_t id) override;
    void Remove(const CTreeNodeBase* node) override;
    CTreeNodeBase* Find(std::uint32_t id) override;
    using CTreeNodeBase::Find;

    void Serialize(platform::CArchive& ar) override;

protected:
    void Clear() { m_children.clear(); }
    std::vector<std::unique_ptr<CTreeNodeBase>>& children() { return m_children; }

private:
    std::vector<std::unique_ptr<CTreeNodeBase>> m_children;
};

} // namespace db
