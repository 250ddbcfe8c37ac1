/*
 * Applies changes to the node tree and mirrors them in the tree control, with the node id in the
 * item data as the link between the two. NewFolder, Delete and MoveTo change the node tree first
 * and touch the control only when that succeeded, so a refused change leaves the control as it
 * was. FillTree builds the items through InsertNode, which calls itself for a folder's children.
 */
#include "corestone/UI/tree/NodeTreeCtrl.h"

#include "corestone/UI/dialogs/DlgRename.h"
#include "corestone/UI/dialogs/ResourceHandleGuard.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"

namespace db {
namespace {

template <class Named>
bool askName(Named& named)
{
    // The guard is built before the dialog and destroyed after it, so it covers the dialog's whole
    // life.
    CResourceHandleGuard guard;
    CDlgRename dlg(named.GetName(), nullptr);
    if (dlg.DoModal() != 1)
        return false;
    named.SetName(dlg.m_strName);
    return true;
}

} // namespace

bool Rename(CNodeInfo& info)
{
    return askName(info);
}

bool Rename(CTreeNodeBase& node)
{
    return askName(node);
}

UI::HTREEITEM DoInsertNode(const CTreeNodeBase& node, UI::CTreeCtrl& tree, UI::HTREEITEM parent, UI::HTREEITEM after)
{
    UI::HTREEITEM item = tree.InsertItem(node.GetName(), 2 * node.GetType(), 2 * node.GetType() + 1, parent, after);
    tree.SetItemData(item, node.GetId());
    return item;
}

UI::HTREEITEM InsertNode(const CTreeNodeBase& node, UI::CTreeCtrl& tree, UI::HTREEITEM parent, UI::HTREEITEM after,
    bool foldersOnly)
{
    if (!node.IsFolder())
        return foldersOnly ? nullptr : DoInsertNode(node, tree, parent, after);
    UI::HTREEITEM item = DoInsertNode(node, tree, parent, after);
    // Children always follow in order under their new item, whatever place the node took.
    for (int i = 0; i < node.GetSize(); ++i)
        InsertNode(*node.GetAt(i), tree, item, UI::TVI_LAST, foldersOnly);
    return item;
}

void Update(const CTreeNodeBase& node, UI::CTreeCtrl& tree, UI::HTREEITEM item)
{
    tree.SetItemData(item, node.GetId());
    tree.SetItemImage(item, 2 * node.GetType(), 2 * node.GetType() + 1);
}

void FillTree(const CRootTreeNode& root, UI::CTreeCtrl& tree, bool foldersOnly)
{
    tree.setUpdatesEnabled(false);
    // This deletes every old item, so an HTREEITEM kept from before the call must not be used
    // afterwards.
    tree.DeleteAllItems();
    InsertNode(root, tree, UI::TVI_ROOT, UI::TVI_LAST, foldersOnly);
    tree.setUpdatesEnabled(true);
    tree.viewport()->repaint();
}

UI::HTREEITEM FindTreeItem(const UI::CTreeCtrl& tree, UI::HTREEITEM start, std::uint32_t id)
{
    if (!start)
        return nullptr;
    // The search goes depth first with the parent before its children, so the first match wins if
    // an id occurs twice.
    if (tree.GetItemData(start) == id)
        return start;
    for (UI::HTREEITEM child = tree.GetChildItem(start); child; child = tree.GetNextSiblingItem(child))
        if (UI::HTREEITEM found = FindTreeItem(tree, child, id))
            return found;
    return nullptr;
}

void SelectItem(const CRootTreeNode& root, UI::CTreeCtrl& tree, std::uint32_t id)
{
    if (id == 0)
        id = root.GetSelId();
    UI::HTREEITEM first = tree.GetRootItem();
    UI::HTREEITEM found = FindTreeItem(tree, first, id);
    // In an empty tree both are null, and SelectItem(nullptr) clears the selection.
    tree.SelectItem(found ? found : first);
}

std::uint32_t NewFolder(CRootTreeNode& root, UI::CTreeCtrl& tree, const QString& name, std::int32_t count,
    std::int32_t type)
{
    UI::HTREEITEM selected = tree.GetSelectedItem();
    if (!selected)
        return 0;
    const std::uint32_t selectedId = tree.GetItemData(selected);
    const bool intoSelected = root.IsFolder(selectedId);
    const std::uint32_t id = root.NewFolder(selectedId, name, count, type);
    const CTreeNodeBase* folder = id ? root.Find(id) : nullptr;
    if (!folder)
        return 0;
    // For a selected folder the new item goes under it, otherwise beside the selected item under
    // the same parent.
    UI::HTREEITEM item = DoInsertNode(*folder, tree, intoSelected ? selected : tree.GetParentItem(selected), UI::TVI_LAST);
    tree.SelectItem(item);
    return id;
}

void Delete(CRootTreeNode& root, UI::CTreeCtrl& tree)
{
    UI::HTREEITEM selected = tree.GetSelectedItem();
    if (!selected || !root.DeleteSub(tree.GetItemData(selected)))
        return;
    // The successor is looked up while the selected item still exists, since DeleteItem frees it.
    UI::HTREEITEM next = tree.GetNextSiblingItem(selected);
    if (!next)
        next = tree.GetPrevSiblingItem(selected);
    if (!next)
        next = tree.GetParentItem(selected);
    if (tree.DeleteItem(selected))
        tree.SelectItem(next);
}

bool Rename(CRootTreeNode& root, UI::CTreeCtrl& tree)
{
    UI::HTREEITEM selected = tree.GetSelectedItem();
    CTreeNodeBase* node = selected ? root.Find(tree.GetItemData(selected)) : nullptr;
    if (!node || !Rename(*node))
        return false;
    tree.SetItemText(selected, node->GetName());
    return true;
}

void MoveTo(CRootTreeNode& root, UI::HTREEITEM dragged, UI::HTREEITEM target, UI::CTreeCtrl* tree)
{
    if (!tree || !dragged || !target)
        return;
    const std::uint32_t draggedId = tree->GetItemData(dragged);
    const std::uint32_t targetId = tree->GetItemData(target);
    if (!root.MoveTo(draggedId, targetId))
        return;
    const CTreeNodeBase* node = root.Find(draggedId);
    // Removes the items of the whole subtree; InsertNode below builds them again from the node.
    tree->DeleteItem(dragged);
    UI::HTREEITEM item = nullptr;
    if (root.IsFolder(targetId)) {
        item = InsertNode(*node, *tree, target, UI::TVI_LAST, false);
    } else {
        // Looked up after the dragged item is gone, as that item could itself be the previous
        // sibling. Among items A, B and C, moving C onto B finds A and inserts after it; moving A
        // onto B finds nothing, and TVI_FIRST puts it at the front.
        UI::HTREEITEM previous = tree->GetPrevSiblingItem(target);
        item = InsertNode(*node, *tree, tree->GetParentItem(target), previous ? previous : UI::TVI_FIRST, false);
    }
    tree->SelectItem(item);
}

} // namespace db
