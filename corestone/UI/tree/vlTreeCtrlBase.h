#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/UI/tree/TreeCtrl.h"
#include "corestone/services/TreeNode.h"

#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace UI {

// A tree filled and updated by node id, never by item: each item carries its node's id as
// item data, and the id map finds the item of an id. The map holds exactly the ids of the
// items in the tree: every deletion, whatever its path, forgets the ids of the removed subtree
// (the derived control passes its delete notices to ForgetItem).
// An image index i stands for the image pair 2i (normal) and 2i+1 (selected).
class CORESTONE_EXPORT vlTreeCtrlBase {
public:
    vlTreeCtrlBase();
    vlTreeCtrlBase(const vlTreeCtrlBase&) = default;
    vlTreeCtrlBase& operator=(const vlTreeCtrlBase&) = default;
    virtual ~vlTreeCtrlBase();

    virtual void Clear();
    virtual void DeleteNode(std::uint32_t id);
    // Refills from parallel vectors; entries beyond the shortest vector are ignored.
    virtual void FillNodes(const std::vector<QString>& names, const std::vector<std::uint32_t>& ids,
        const std::vector<std::uint32_t>& parentIds, const std::vector<std::int32_t>& images);
    virtual std::uint32_t GetCurNode();
    virtual void InsertNewNode(const std::vector<misc::TreeNode>& nodes, long index);
    virtual void InsertNewNode(const misc::TreeNode& node, long index);
    virtual void InsertNewNode(const QString& text, std::uint32_t id, std::uint32_t parentId, std::int32_t image,
        long index);
    virtual void MoveNode(std::uint32_t id, bool up);
    virtual void MoveNodeByIndex(std::uint32_t parentId, long index, bool up);
    virtual void RefreshNodeText(std::uint32_t id, const QString& text);
    virtual void SelectNode(std::uint32_t id);
    virtual CTreeCtrl* GetPtrTreeCtrl() = 0;

    void InsertNode(const misc::TreeNode& node, long index) { InsertNewNode(node, index); }
    bool IsCanUpDown(bool up);
    void ReInit(std::vector<misc::TreeNode>& nodes);

    // The item of an id, through the map; ids 0 and 1 that are not in it stand for the first
    // top-level item.
    HTREEITEM FindItem(std::uint32_t id);
    bool HasId(std::uint32_t id) const { return m_ids.count(id) != 0; }
    std::size_t GetIdCount() const { return m_ids.size(); }

protected:
    // To be called for every item the control deletes.
    void ForgetItem(HTREEITEM item);

private:
    void moveItem(HTREEITEM item, bool up);
    void collectSubtree(HTREEITEM item, std::vector<misc::TreeNode>& nodes);

    HTREEITEM m_lastParent = TVI_ROOT;
    HTREEITEM m_lastItem = TVI_ROOT;
    std::map<std::uint32_t, std::pair<HTREEITEM, std::uint32_t>> m_ids;
};

} // namespace UI
