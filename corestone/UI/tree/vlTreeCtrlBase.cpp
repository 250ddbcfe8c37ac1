/*
 * Translates node ids into tree items and keeps the id map in step with the tree. InsertNewNode
 * enters each new item into the map, and ForgetItem takes it out when the control reports a
 * deletion. Filling, reloading and moving all build on InsertNewNode, which looks up the parent in
 * the map, so a parent has to be inserted before its children. A move deletes the subtree and
 * builds it anew, so item handles taken before it no longer hold.
 */
#include "corestone/UI/tree/vlTreeCtrlBase.h"

#include <algorithm>

namespace UI {

vlTreeCtrlBase::vlTreeCtrlBase() = default;
vlTreeCtrlBase::~vlTreeCtrlBase() = default;

HTREEITEM vlTreeCtrlBase::FindItem(std::uint32_t id)
{
    const auto found = m_ids.find(id);
    if (found != m_ids.end())
        return found->second.first;
    // The map is asked first, so a real node with id 1 wins over this fallback.
    if (id == 0 || id == 1)
        return GetPtrTreeCtrl()->GetRootItem();
    return nullptr;
}

void vlTreeCtrlBase::ForgetItem(HTREEITEM item)
{
    const auto found = m_ids.find(GetPtrTreeCtrl()->GetItemData(item));
    // The item is compared as well as the id: if two items were inserted with id 7, the map holds
    // the later one, and deleting the earlier must not erase that entry.
    if (found != m_ids.end() && found->second.first == item)
        m_ids.erase(found);
    if (m_lastItem == item)
        m_lastItem = TVI_ROOT;
    if (m_lastParent == item)
        m_lastParent = TVI_ROOT;
}

void vlTreeCtrlBase::Clear()
{
    GetPtrTreeCtrl()->DeleteAllItems();
    m_lastParent = TVI_ROOT;
    m_lastItem = TVI_ROOT;
    m_ids.clear();
}

void vlTreeCtrlBase::DeleteNode(std::uint32_t id)
{
    CTreeCtrl* tree = GetPtrTreeCtrl();
    HTREEITEM item = tree->GetSelectedItem();
    // The selected item is preferred, which matters when several items carry the same id.
    if (!item || tree->GetItemData(item) != id)
        item = FindItem(id);
    if (!item)
        return;
    // The item to select is chosen before the deletion, while the neighbours can still be reached:
    // next sibling, then previous, then parent.
    HTREEITEM next = tree->GetNextSiblingItem(item);
    if (!next)
        next = tree->GetPrevSiblingItem(item);
    if (!next)
        next = tree->GetParentItem(item);
    tree->DeleteItem(item);
    if (next)
        tree->SelectItem(next);
}

void vlTreeCtrlBase::FillNodes(const std::vector<QString>& names, const std::vector<std::uint32_t>& ids,
    const std::vector<std::uint32_t>& parentIds, const std::vector<std::int32_t>& images)
{
    CTreeCtrl* tree = GetPtrTreeCtrl();
    if (tree->GetCount() > 0)
        Clear();
    const std::size_t count = std::min({ names.size(), ids.size(), parentIds.size(), images.size() });
    // With 5 names but 4 ids, 4 nodes are inserted, each as the last child of its parent.
    for (std::size_t i = 0; i < count; ++i)
        InsertNewNode(names[i], ids[i], parentIds[i], images[i], -1);
    tree->Expand(tree->GetRootItem());
}

std::uint32_t vlTreeCtrlBase::GetCurNode()
{
    CTreeCtrl* tree = GetPtrTreeCtrl();
    HTREEITEM item = tree->GetSelectedItem();
    return item ? tree->GetItemData(item) : 0;
}

void vlTreeCtrlBase::InsertNewNode(const std::vector<misc::TreeNode>& nodes, long index)
{
    // The index places only the first node; the others are appended under their own parents.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        InsertNewNode(nodes[i], i == 0 ? index : -1);
}

void vlTreeCtrlBase::InsertNewNode(const misc::TreeNode& node, long index)
{
    InsertNewNode(node.text, node.id, node.parentId, node.image, index);
}

void vlTreeCtrlBase::InsertNewNode(const QString& text, std::uint32_t id, std::uint32_t parentId, std::int32_t image,
    long index)
{
    // Id 0 names no node: the model made none (it refused the insertion).
    if (id == 0)
        return;
    CTreeCtrl* tree = GetPtrTreeCtrl();
    HTREEITEM parent = TVI_ROOT;
    // An unknown parent id falls back to the first top-level item. In an empty tree that is null,
    // the same as TVI_ROOT, so node 5 with parent 0 becomes top-level, and a following node 6 with
    // parent 0 goes under node 5.
    const auto found = m_ids.find(parentId);
    if (found != m_ids.end())
        parent = found->second.first;
    else
        parent = tree->GetRootItem();

    HTREEITEM after = TVI_LAST;
    if (index == 0) {
        after = TVI_FIRST;
    } else if (index > 0) {
        // Index 2 among 3 children inserts after child 1, making the new item the third. An index
        // above the child count, like a negative one, leaves the item last.
        const int children = parent ? parent->childCount() : tree->topLevelItemCount();
        if (index <= children)
            after = parent ? parent->child(int(index - 1)) : tree->topLevelItem(int(index - 1));
    }
    HTREEITEM item = tree->InsertItem(text, 2 * image, 2 * image + 1, parent, after);
    tree->SetItemData(item, id);
    m_lastItem = item;
    m_lastParent = parent;
    m_ids[id] = { item, parentId };
    tree->viewport()->update();
}

void vlTreeCtrlBase::collectSubtree(HTREEITEM item, std::vector<misc::TreeNode>& nodes)
{
    CTreeCtrl* tree = GetPtrTreeCtrl();
    int image = 0;
    int selected = 0;
    tree->GetItemImage(item, image, selected);
    HTREEITEM parent = tree->GetParentItem(item);
    // Parents are stored before their children, so the list can be replayed through InsertNewNode.
    // Halving undoes the image pair: 6 gives back 3.
    nodes.emplace_back(tree->GetItemText(item), tree->GetItemData(item), parent ? tree->GetItemData(parent) : 0,
        image / 2);
    for (HTREEITEM child = tree->GetChildItem(item); child; child = tree->GetNextSiblingItem(child))
        collectSubtree(child, nodes);
}

void vlTreeCtrlBase::moveItem(HTREEITEM item, bool up)
{
    CTreeCtrl* tree = GetPtrTreeCtrl();
    if (!item)
        return;
    std::vector<misc::TreeNode> subtree;
    collectSubtree(item, subtree);

    // Among A, B, C, moving C up inserts it after A, giving A, C, B; moving A down inserts it
    // after B. An item already at the end it moves towards returns here, before anything is
    // deleted.
    HTREEITEM after = TVI_FIRST;
    if (up) {
        HTREEITEM previous = tree->GetPrevSiblingItem(item);
        if (!previous)
            return;
        if (HTREEITEM beforePrevious = tree->GetPrevSiblingItem(previous))
            after = beforePrevious;
    } else {
        after = tree->GetNextSiblingItem(item);
        if (!after)
            return;
    }
    int image = 0;
    int selected = 0;
    if (!tree->GetItemImage(item, image, selected))
        return;
    const QString text = tree->GetItemText(item);
    const std::uint32_t id = tree->GetItemData(item);
    HTREEITEM parent = tree->GetParentItem(item);

    tree->DeleteItem(item);
    HTREEITEM moved = tree->InsertItem(text, image, selected, parent, after);
    tree->SetItemData(moved, id);
    m_ids[id] = { moved, parent ? tree->GetItemData(parent) : 0 };
    // Entry 0 is the moved item itself, already inserted at its new place. Its map entry is set
    // above so that its children find their new parent.
    for (std::size_t i = 1; i < subtree.size(); ++i)
        InsertNewNode(subtree[i], -1);
    tree->SelectItem(moved);
}

void vlTreeCtrlBase::MoveNode(std::uint32_t id, bool up)
{
    moveItem(FindItem(id), up);
}

void vlTreeCtrlBase::MoveNodeByIndex(std::uint32_t parentId, long index, bool up)
{
    HTREEITEM parent = FindItem(parentId);
    if (!parent || index < 0 || index >= parent->childCount())
        return;
    moveItem(parent->child(int(index)), up);
}

void vlTreeCtrlBase::RefreshNodeText(std::uint32_t id, const QString& text)
{
    if (HTREEITEM item = FindItem(id))
        GetPtrTreeCtrl()->SetItemText(item, text);
}

void vlTreeCtrlBase::SelectNode(std::uint32_t id)
{
    CTreeCtrl* tree = GetPtrTreeCtrl();
    HTREEITEM selected = tree->GetSelectedItem();
    if (selected && tree->GetItemData(selected) == id)
        return;
    if (HTREEITEM item = FindItem(id))
        tree->SelectItem(item);
}

bool vlTreeCtrlBase::IsCanUpDown(bool up)
{
    CTreeCtrl* tree = GetPtrTreeCtrl();
    HTREEITEM item = tree->GetSelectedItem();
    // Top-level items are refused, whatever siblings they have.
    if (!item || !tree->GetParentItem(item))
        return false;
    return (up ? tree->GetPrevSiblingItem(item) : tree->GetNextSiblingItem(item)) != nullptr;
}

void vlTreeCtrlBase::ReInit(std::vector<misc::TreeNode>& nodes)
{
    Clear();
    for (const misc::TreeNode& node : nodes)
        InsertNewNode(node, -1);
    CTreeCtrl* tree = GetPtrTreeCtrl();
    HTREEITEM first = tree->GetRootItem();
    if (!first)
        return;
    tree->SelectItem(first);
    tree->Expand(first);
    for (HTREEITEM child = tree->GetChildItem(first); child; child = tree->GetNextSiblingItem(child))
        tree->Expand(child);
    // Done after the expanding, which changes the rows on view.
    tree->EnsureVisible(first);
}

} // namespace UI
