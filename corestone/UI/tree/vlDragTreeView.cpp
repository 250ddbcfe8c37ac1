/*
 * Runs an item drag through mouse events: OnBeginDrag starts it, moves shift the drag image and
 * the drop highlight, and the release ends the drag and carries out the drop. vlDragTreeView
 * follows the cursor across tree views and list controls, and remembers the window last under it
 * so that a highlight there can be removed when the cursor leaves. CDragDropTreeCtrl takes drops
 * only on its own items. While no drag is on, both leave mouse events to their base class.
 */
#include "corestone/UI/tree/vlDragTreeView.h"

#include "corestone/UI/list/ListCtrl.h"

#include <QApplication>
#include <QMouseEvent>

namespace UI {
namespace {

// The tree view or list control under a screen point, or none.
QWidget* dropWindowAt(QPoint globalPoint)
{
    // The widget under the cursor is often a viewport, so the walk climbs to the control that
    // holds it. It stops at the first window, since a dialog's parent can be another window that
    // is not under the cursor.
    for (QWidget* w = QApplication::widgetAt(globalPoint); w; w = w->parentWidget()) {
        if (qobject_cast<vlTreeView*>(w) || qobject_cast<CListCtrl*>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QPoint globalOf(const CTreeCtrl& tree, const QMouseEvent* event)
{
    // Mouse events of a scroll area arrive in viewport coordinates, so the viewport does the
    // mapping, not the tree.
    return tree.viewport()->mapToGlobal(event->position().toPoint());
}

} // namespace

vlDragTreeView::vlDragTreeView() = default;
vlDragTreeView::~vlDragTreeView() = default;

void vlDragTreeView::DoDragMoveNode(CTreeCtrl*, HTREEITEM, HTREEITEM) {}

void vlDragTreeView::OnBeginDrag(HTREEITEM item, QPoint point)
{
    if (m_drag.Begin(*this, item, point))
        m_windowUnder = this;
}

void vlDragTreeView::OnDeleteItem(HTREEITEM item)
{
    m_drag.Forget(item);
    // The base class drops the item from the id map; without this call its id would still lead to
    // a deleted item.
    vlTreeView::OnDeleteItem(item);
}

void vlDragTreeView::removeFeedback()
{
    // The QPointer reads null once the window is destroyed; both casts then give null and only the
    // two fields are reset.
    if (auto* tree = qobject_cast<vlTreeView*>(m_windowUnder.data()); tree && m_drag.m_target)
        tree->SelectDropTarget(nullptr);
    if (auto* list = qobject_cast<CListCtrl*>(m_windowUnder.data()); list && m_drag.m_listIndex >= 0) {
        list->SetItemState(m_drag.m_listIndex, 0, LVIS_DROPHILITED);
        list->viewport()->repaint();
    }
    m_drag.m_target = nullptr;
    m_drag.m_listIndex = -1;
}

void vlDragTreeView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag.IsDragging()) {
        vlTreeView::mouseMoveEvent(event);
        return;
    }
    const QPoint global = globalOf(*this, event);
    CDragImage* image = m_drag.Image();
    image->DragMove(global);
    // Hidden while the highlights below are redrawn, and shown again at the end.
    image->DragShowNolock(false);

    QWidget* under = dropWindowAt(global);
    if (under != m_windowUnder) {
        removeFeedback();
        m_windowUnder = under;
    }
    if (auto* tree = qobject_cast<vlTreeView*>(under)) {
        m_drag.m_target = tree->HitTest(tree->viewport()->mapFromGlobal(global));
        tree->SelectDropTarget(m_drag.m_target);
    } else if (auto* list = qobject_cast<CListCtrl*>(under)) {
        if (m_drag.m_listIndex >= 0)
            list->SetItemState(m_drag.m_listIndex, 0, LVIS_DROPHILITED);
        m_drag.m_listIndex = list->HitTest(list->viewport()->mapFromGlobal(global));
        if (m_drag.m_listIndex >= 0)
            list->SetItemState(m_drag.m_listIndex, LVIS_DROPHILITED, LVIS_DROPHILITED);
        list->viewport()->repaint();
    }
    image->DragShowNolock(true);
}

void vlDragTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag.IsDragging()) {
        const QPoint global = globalOf(*this, event);
        m_drag.End(*this);
        QWidget* under = dropWindowAt(global);
        // Clears a highlight in the window left behind and resets the row index, so that
        // dropOnList does not apply one list's row number to another list.
        if (under != m_windowUnder)
            removeFeedback();
        SelectDropTarget(nullptr);
        if (auto* tree = qobject_cast<vlTreeView*>(under)) {
            if (HTREEITEM target = m_drag.DropTarget(*tree, global, tree == this))
                DoDragMoveNode(tree, m_drag.m_dragged, target);
        } else if (auto* list = qobject_cast<CListCtrl*>(under)) {
            dropOnList(*list, global);
        }
        m_windowUnder = nullptr;
        m_drag.m_target = nullptr;
        m_drag.m_listIndex = -1;
    }
    vlTreeView::mouseReleaseEvent(event);
}

void vlDragTreeView::dropOnList(CListCtrl& list, QPoint globalPoint)
{
    // Must come before InsertItem, which can shift the row numbers.
    if (m_drag.m_listIndex >= 0)
        list.SetItemState(m_drag.m_listIndex, 0, LVIS_DROPHILITED);
    HTREEITEM dragged = m_drag.m_dragged;
    if (!dragged)
        return;
    int image = 0;
    int selected = 0;
    GetItemImage(dragged, image, selected);
    const int index = list.HitTest(list.viewport()->mapFromGlobal(globalPoint));
    // A drop on row 2 inserts at row 2; a drop on no row gives a negative index and appends. The
    // text is cut to 255 characters.
    const int row = list.InsertItem(index >= 0 ? index : list.GetItemCount(), GetItemText(dragged).left(255), image);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Comes last because the row's text and image are read from the item.
    if (m_deleteOnListDrop)
        DeleteItem(dragged);
}

CDragDropTreeCtrl::CDragDropTreeCtrl(QWidget* parent)
    : CTreeCtrl(parent)
{
}

CDragDropTreeCtrl::~CDragDropTreeCtrl() = default;

void CDragDropTreeCtrl::DoDragMoveNode(CTreeCtrl*, HTREEITEM, HTREEITEM) {}

void CDragDropTreeCtrl::OnBeginDrag(HTREEITEM item, QPoint point)
{
    m_drag.Begin(*this, item, point);
}

void CDragDropTreeCtrl::OnDeleteItem(HTREEITEM item)
{
    m_drag.Forget(item);
}

bool CDragDropTreeCtrl::isOverSelf(QPoint globalPoint) const
{
    QWidget* under = QApplication::widgetAt(globalPoint);
    return under && (under == this || isAncestorOf(under));
}

void CDragDropTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag.IsDragging()) {
        CTreeCtrl::mouseMoveEvent(event);
        return;
    }
    const QPoint global = globalOf(*this, event);
    CDragImage* image = m_drag.Image();
    image->DragMove(global);
    image->DragShowNolock(false);
    if (isOverSelf(global)) {
        m_drag.m_target = HitTest(event->position().toPoint());
        SelectDropTarget(m_drag.m_target);
        // Shown again only over this control; elsewhere the image stays hidden.
        image->DragShowNolock(true);
    }
}

void CDragDropTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag.IsDragging()) {
        const QPoint global = globalOf(*this, event);
        m_drag.End(*this);
        // Outside the control the target is null, so the release ends the drag without a move.
        HTREEITEM target = isOverSelf(global) ? m_drag.DropTarget(*this, global, true) : nullptr;
        SelectDropTarget(nullptr);
        m_drag.m_target = nullptr;
        if (target)
            DoDragMoveNode(this, m_drag.m_dragged, target);
    }
    CTreeCtrl::mouseReleaseEvent(event);
}

} // namespace UI
