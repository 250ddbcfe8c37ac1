#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/UI/tree/TreeCtrl.h"

#include <QString>
#include <cstdint>

// The node tree shown in a tree control: each item's text is its node's name, its item data
// the node's id, its images 2·type and 2·type + 1. The control is only a view; these operations
// change the tree and the control together.
namespace db {

class CNodeInfo;
class CTreeNodeBase;
class CRootTreeNode;

// Ask for a new name with the rename dialog; false, unchanged, when it is cancelled.
CORESTONE_EXPORT bool Rename(CNodeInfo& info);
CORESTONE_EXPORT bool Rename(CTreeNodeBase& node);

// One item for the node under `parent` after `after`.
CORESTONE_EXPORT UI::HTREEITEM DoInsertNode(const CTreeNodeBase& node, UI::CTreeCtrl& tree, UI::HTREEITEM parent,
    UI::HTREEITEM after);
// The items of the node's subtree; with `foldersOnly` items (not folders) are left out. Gives
// the node's own item (none for a left-out item).
CORESTONE_EXPORT UI::HTREEITEM InsertNode(const CTreeNodeBase& node, UI::CTreeCtrl& tree, UI::HTREEITEM parent,
    UI::HTREEITEM after, bool foldersOnly);
// Sets the item's data and images from the node (not its text).
CORESTONE_EXPORT void Update(const CTreeNodeBase& node, UI::CTreeCtrl& tree, UI::HTREEITEM item);

CORESTONE_EXPORT void FillTree(const CRootTreeNode& root, UI::CTreeCtrl& tree, bool foldersOnly);
// The item with this id in the subtree of `start`, or none.
CORESTONE_EXPORT UI::HTREEITEM FindTreeItem(const UI::CTreeCtrl& tree, UI::HTREEITEM start, std::uint32_t id);
// Selects the item of the id (0: the remembered selection), or the first item when none has it.
CORESTONE_EXPORT void SelectItem(const CRootTreeNode& root, UI::CTreeCtrl& tree, std::uint32_t id);
// A new folder in the folder of the selected node, shown and selected. Gives its id; 0 (with
// nothing inserted) when nothing is selected.
CORESTONE_EXPORT std::uint32_t NewFolder(CRootTreeNode& root, UI::CTreeCtrl& tree, const QString& name,
    std::int32_t count, std::int32_t type);
// Deletes the selected node with its subtree and selects its next sibling, else its previous
// sibling, else its parent. The root stays.
CORESTONE_EXPORT void Delete(CRootTreeNode& root, UI::CTreeCtrl& tree);
// Renames the selected node through the rename dialog.
CORESTONE_EXPORT bool Rename(CRootTreeNode& root, UI::CTreeCtrl& tree);
// Moves the dragged node into the target folder (last) or just before the target item, and
// selects its new item. Nothing for the root, a target inside the dragged subtree or the
// dragged item itself.
CORESTONE_EXPORT void MoveTo(CRootTreeNode& root, UI::HTREEITEM dragged, UI::HTREEITEM target, UI::CTreeCtrl* tree);

} // namespace db
