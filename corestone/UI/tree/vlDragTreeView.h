#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/UI/tree/DragImage.h"
#include "corestone/UI/tree/vlTreeCtrl.h"

#include <QPointer>

namespace UI {

class CListCtrl;

// The tree view whose items the user drags onto an item of any tree view or into a list
// control. It moves nothing itself: each sensible drop on a tree item goes to DoDragMoveNode,
// which the owner overrides. A drop into a list adds a row with the item's text and image; the
// item stays in the tree unless the owner asks for its deletion.
class CORESTONE_EXPORT vlDragTreeView : public vlTreeView {
    Q_OBJECT
public:
    Q_INVOKABLE vlDragTreeView();
    ~vlDragTreeView() override;

    void SetDeleteOnListDrop(bool deleteItem) { m_deleteOnListDrop = deleteItem; }
    bool IsDragging() const { return m_drag.IsDragging(); }
    const CDragImage* DragImage() const { return m_drag.Image(); }

protected:
    void OnBeginDrag(HTREEITEM item, QPoint point) override;
    void OnDeleteItem(HTREEITEM item) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // `tree` is the tree dropped on (this one for a drop inside it), `dragged` an item of this
    // tree, `target` an item of `tree`.
    virtual void DoDragMoveNode(CTreeCtrl* tree, HTREEITEM dragged, HTREEITEM target);

    void removeFeedback();
    void dropOnList(CListCtrl& list, QPoint globalPoint);

    CTreeDrag m_drag;
    QPointer<QWidget> m_windowUnder;
    bool m_deleteOnListDrop = false;
};

// A tree control whose items are dragged onto other items of the same control; each sensible
// drop goes to DoDragMoveNode.
class CORESTONE_EXPORT CDragDropTreeCtrl : public CTreeCtrl {
    Q_OBJECT
public:
    explicit CDragDropTreeCtrl(QWidget* parent = nullptr);
    ~CDragDropTreeCtrl() override;

    bool IsDragging() const { return m_drag.IsDragging(); }
    const CDragImage* DragImage() const { return m_drag.Image(); }

protected:
    void OnBeginDrag(HTREEITEM item, QPoint point) override;
    void OnDeleteItem(HTREEITEM item) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    virtual void DoDragMoveNode(CTreeCtrl* tree, HTREEITEM dragged, HTREEITEM target);

    bool isOverSelf(QPoint globalPoint) const;

    CTreeDrag m_drag;
};

} // namespace UI
