/*
 * Shows a translucent picture at the cursor while a tree item is dragged and works out where it
 * may be dropped. CTreeDrag::Begin creates the picture and grabs the mouse, DropTarget finds the
 * item under a point, and End hides the picture and releases the mouse. End leaves m_dragged and
 * m_target set, so they can still be read for the drop.
 */
#include "corestone/UI/tree/DragImage.h"

#include <QPainter>
#include <QTreeWidgetItem>

namespace UI {

CDragImage::CDragImage(const QPixmap& image, QPoint hotSpot)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    , m_image(image)
    , m_hotSpot(hotSpot)
{
    setObjectName(QStringLiteral("DragImage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    // A null image still gets one pixel, which keeps the widget from having an empty size.
    resize(image.isNull() ? QSize(1, 1) : image.size());
}

CDragImage::~CDragImage() = default;

void CDragImage::DragEnter(QPoint globalPoint)
{
    m_entered = true;
    DragMove(globalPoint);
    show();
}

void CDragImage::DragMove(QPoint globalPoint)
{
    move(globalPoint - m_hotSpot);
}

void CDragImage::DragShowNolock(bool show)
{
    setVisible(show && m_entered);
}

void CDragImage::DragLeave()
{
    m_entered = false;
    hide();
}

void CDragImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(0.6);
    painter.drawPixmap(0, 0, m_image);
}

bool IsValidTreeDrop(HTREEITEM dragged, HTREEITEM target)
{
    if (!dragged || !target || target == dragged || target == dragged->parent())
        return false;
    // Meeting the dragged item on the way up means that the target lies inside its subtree, and
    // the move would put the item under itself.
    for (HTREEITEM up = target->parent(); up; up = up->parent())
        if (up == dragged)
            return false;
    return true;
}

CTreeDrag::CTreeDrag() = default;
CTreeDrag::~CTreeDrag() = default;

bool CTreeDrag::Begin(CTreeCtrl& tree, HTREEITEM item, QPoint point)
{
    if (!item || item == tree.GetRootItem())
        return false;
    m_image = std::make_unique<CDragImage>(tree.CreateDragImage(item), QPoint(8, 8));
    m_image->DragEnter(tree.viewport()->mapToGlobal(point));
    m_dragging = true;
    m_dragged = item;
    m_target = nullptr;
    m_listIndex = -1;
    if (tree.viewport()->isVisible())
        tree.viewport()->grabMouse();
    return true;
}

void CTreeDrag::End(CTreeCtrl& tree)
{
    if (m_image)
        m_image->DragLeave();
    // Begin takes no grab for an invisible viewport, and another widget may have grabbed the mouse
    // since, so only the tree's own grab is released.
    if (QWidget::mouseGrabber() == tree.viewport())
        tree.viewport()->releaseMouse();
    m_dragging = false;
}

void CTreeDrag::Forget(HTREEITEM item)
{
    if (item == m_dragged)
        m_dragged = nullptr;
    if (item == m_target)
        m_target = nullptr;
}

HTREEITEM CTreeDrag::DropTarget(CTreeCtrl& tree, QPoint globalPoint, bool checked) const
{
    HTREEITEM target = tree.HitTest(tree.viewport()->mapFromGlobal(globalPoint));
    // Cleared before the checks, so an old highlight goes even when there is no target.
    tree.SelectDropTarget(nullptr);
    if (!target || !m_dragged || (checked && !IsValidTreeDrop(m_dragged, target)))
        return nullptr;
    return target;
}

} // namespace UI
