#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/UI/tree/TreeCtrl.h"

#include <QPixmap>
#include <QPointer>
#include <memory>
#include <QPoint>
#include <QWidget>

namespace UI {

// The picture that follows the cursor during a drag. It takes no input, so the window under
// the cursor is always the one below it.
class CORESTONE_EXPORT CDragImage : public QWidget {
    Q_OBJECT
public:
    CDragImage(const QPixmap& image, QPoint hotSpot);
    ~CDragImage() override;

    void DragEnter(QPoint globalPoint);
    void DragMove(QPoint globalPoint);
    void DragShowNolock(bool show);
    void DragLeave();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    QPoint m_hotSpot;
    bool m_entered = false;
};

// Whether a drop of `dragged` on `target` within one tree makes sense: not on itself, not
// into its own subtree, not on the folder it is already in.
CORESTONE_EXPORT bool IsValidTreeDrop(HTREEITEM dragged, HTREEITEM target);

// The state of one item drag out of a tree: the image, the dragged item, the drop feedback.
class CORESTONE_EXPORT CTreeDrag {
public:
    CTreeDrag();
    ~CTreeDrag();

    // Starts dragging `item` pressed at `point` (item-area coordinates of `tree`): the image of
    // the item follows the cursor and the tree takes the mouse. The first top-level item is
    // never dragged (false).
    bool Begin(CTreeCtrl& tree, HTREEITEM item, QPoint point);
    // Ends the image drag and gives the mouse back.
    void End(CTreeCtrl& tree);
    // The dragged item is going away: the drag goes on without a drop.
    void Forget(HTREEITEM item);
    // The item of `tree` under `globalPoint` on which a drop goes, after clearing the tree's
    // drop highlight; none when there is no item there or, with `checked`, the drop makes no sense.
    HTREEITEM DropTarget(CTreeCtrl& tree, QPoint globalPoint, bool checked) const;

    bool IsDragging() const { return m_dragging; }
    CDragImage* Image() const { return m_image.get(); }

    HTREEITEM m_dragged = nullptr;
    HTREEITEM m_target = nullptr;
    int m_listIndex = -1;

private:
    bool m_dragging = false;
    std::unique_ptr<CDragImage> m_image;
};

} // namespace UI
