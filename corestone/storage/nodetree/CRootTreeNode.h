#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/storage/nodetree/CTreeNode.h"

#include <QString>

namespace platform {
class CArchive;
}

namespace db {

// The root folder of a node tree, with the id counter and the remembered selection. It
// reports and stores itself as a CTreeNode. Ids are unique in the tree and never reused;
// the root is 1 and 0 means none.
class CORESTONE_EXPORT CRootTreeNode : public CTreeNode {
public:
    CRootTreeNode();
    CRootTreeNode(const QString& rootName, std::int32_t count);

    // Restores tree, next id and selection. Input with a repeated id or a next id at or
    // below one in use throws CArchiveException and leaves this tree unchanged.
    void Load(platform::CArchive& ar);
    // Writes the tree, the next id and `selectionId`, which becomes the remembered one.
    void Save(platform::CArchive& ar, std::uint32_t selectionId);

    std::uint32_t GetNextId() const { return m_nextId; }
    std::uint32_t GetSelId() const { return m_selId; }

    // A new folder in the folder of `selectedId` (the node's own folder when it names an
    // item). Returns its id, or 0 when `selectedId` is not in the tree.
    std::uint32_t NewFolder(std::uint32_t selectedId, const QString& name, std::int32_t count, std::int32_t type);
    // A new item in the folder `parentId`. Returns its id; 0 when the parent is not in the
    // tree (the id is used up all the same) or is an item (then nothing changes).
    std::uint32_t NewItem(std::uint32_t parentId, const QString& name, std::int32_t count, std::int32_t type);
    // Moves the dragged node into the target folder (last), or just before the target item.
    // False, with nothing changed, for the root, a missing id, or a target that is the
    // dragged node or lies inside it.
    bool MoveTo(std::uint32_t draggedId, std::uint32_t targetId);

    bool IsFolder(std::uint32_t id) const;
    bool IsFolder(const CTreeNodeBase* node) const;
    // The id when it names a folder, else the id of the item's folder; 0 when missing.
    std::uint32_t VerifyParId(std::uint32_t id) const;
    // The item ids of the subtree of `id` (nothing when missing).
    void GetAllIdsNotFolder(std::uint32_t id, std::vector<std::uint32_t>& ids) const;
    using CTreeNode::GetAllIdsNotFolder;

private:
    std::uint32_t takeId() { return m_nextId++; }

    std::uint32_t m_nextId = 2;
    std::uint32_t m_selId = 1;
};

} // namespace db
