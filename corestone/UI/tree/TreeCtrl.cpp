/*
 * Wraps QTreeWidget in an interface modelled on the Win32 tree control, with items as handles and
 * their number and image indexes kept in item data roles. Insertion and image changes go through
 * applyIcon, which turns the stored indexes into an icon; deletion goes through tellDeleted, which
 * reports each item before it is freed. The mouse handlers note the pressed item and call
 * OnBeginDrag once the cursor has moved far enough. The drop highlight is drawn by drawRow and
 * stays apart from the selection.
 */
#include "corestone/UI/tree/TreeCtrl.h"

#include "corestone/UI/gdi/ImageList.h"
#include "corestone/UI/tree/ImageListPixmap.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

namespace UI {
namespace {

constexpr int DataRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int SelectedImageRole = Qt::UserRole + 2;

} // namespace

CTreeCtrl::CTreeCtrl(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own drag and drop stays off, as mouseMoveEvent starts drags through OnBeginDrag.
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
}

CTreeCtrl::~CTreeCtrl() = default;

void CTreeCtrl::SetImageList(const CImageList* images)
{
    m_images = images;
    if (images)
        setIconSize(images->GetImageSize());
    // Items keep only indexes, so the icons already set have to be made again from the new list;
    // without a list they become empty.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        applyIcon(*it);
}

void CTreeCtrl::applyIcon(HTREEITEM item) const
{
    const QPixmap normal = ImageListPixmap(m_images, item->data(0, ImageRole).toInt());
    if (normal.isNull()) {
        item->setIcon(0, QIcon());
        return;
    }
    QIcon icon(normal);
    const QPixmap selected = ImageListPixmap(m_images, item->data(0, SelectedImageRole).toInt());
    if (!selected.isNull())
        icon.addPixmap(selected, QIcon::Selected);
    item->setIcon(0, icon);
}

HTREEITEM CTreeCtrl::InsertItem(const QString& text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, ImageRole, image);
    item->setData(0, SelectedImageRole, selectedImage);
    item->setData(0, DataRole, 0u);
    applyIcon(item);

    const int count = parent ? parent->childCount() : topLevelItemCount();
    int position = count;
    if (after == TVI_FIRST) {
        position = 0;
    } else if (after != TVI_LAST && after) {
        // The index is -1 for an item from elsewhere, and the new item then goes last; after the
        // item at index 2 it goes to position 3.
        const int index = parent ? parent->indexOfChild(after) : indexOfTopLevelItem(after);
        if (index >= 0)
            position = index + 1;
    }
    if (parent)
        parent->insertChild(position, item);
    else
        insertTopLevelItem(position, item);
    return item;
}

void CTreeCtrl::tellDeleted(HTREEITEM item)
{
    // Children are told before their parent, and nothing is freed until the walk is over. The loop
    // goes by index, so OnDeleteItem must not add or remove items.
    for (int i = 0; i < item->childCount(); ++i)
        tellDeleted(item->child(i));
    // The kept pointers are dropped here, or drawRow and mouseMoveEvent would go on using a freed
    // item.
    if (item == m_dropHilite)
        m_dropHilite = nullptr;
    if (item == m_pressItem)
        m_pressItem = nullptr;
    OnDeleteItem(item);
}

bool CTreeCtrl::DeleteItem(HTREEITEM item)
{
    // TVI_FIRST and TVI_LAST mark positions rather than items, so they are ruled out before
    // treeWidget() is called.
    if (!item || item == TVI_FIRST || item == TVI_LAST || item->treeWidget() != this)
        return false;
    tellDeleted(item);
    delete item;
    return true;
}

bool CTreeCtrl::DeleteAllItems()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        tellDeleted(topLevelItem(i));
    clear();
    return true;
}

std::uint32_t CTreeCtrl::GetItemData(HTREEITEM item) const
{
    // Zero comes back for no item as well as for an item that was never given data.
    return item ? item->data(0, DataRole).toUInt() : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, std::uint32_t data)
{
    if (!item)
        return false;
    item->setData(0, DataRole, data);
    return true;
}

QString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return item ? item->text(0) : QString();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const QString& text)
{
    if (!item)
        return false;
    item->setText(0, text);
    return true;
}

bool CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!item)
        return false;
    image = item->data(0, ImageRole).toInt();
    selectedImage = item->data(0, SelectedImageRole).toInt();
    return true;
}

bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    if (!item)
        return false;
    item->setData(0, ImageRole, image);
    item->setData(0, SelectedImageRole, selectedImage);
    applyIcon(item);
    return true;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    // A null item stands for the level above the top-level items, whose first child is the root
    // item.
    if (!item)
        return GetRootItem();
    return item->childCount() > 0 ? item->child(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    if (HTREEITEM parent = item->parent()) {
        const int index = parent->indexOfChild(item) + 1;
        return index < parent->childCount() ? parent->child(index) : nullptr;
    }
    const int index = indexOfTopLevelItem(item) + 1;
    // An item that is not found has index -1, which makes 0 here, so index > 0 turns it away.
    return index > 0 && index < topLevelItemCount() ? topLevelItem(index) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    const int index = item->parent() ? item->parent()->indexOfChild(item) : indexOfTopLevelItem(item);
    if (index <= 0)
        return nullptr;
    return item->parent() ? item->parent()->child(index - 1) : topLevelItem(index - 1);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    return item ? item->parent() : nullptr;
}

int CTreeCtrl::GetCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<CTreeCtrl*>(this)); *it; ++it)
        ++count;
    return count;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    // The caret is the selected item, as in a Win32 tree; Qt's selection may be empty beside it.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? currentItem() : selected.front();
}

bool CTreeCtrl::SelectItem(HTREEITEM item)
{
    if (!item) {
        // Both steps are needed: in single selection selectionCommand answers NoUpdate for an
        // invalid index, so setCurrentItem(nullptr) alone would leave the selection, and with only
        // the selection cleared GetSelectedItem would still return the current item.
        clearSelection();
        setCurrentItem(nullptr);
        return true;
    }
    if (item->treeWidget() != this)
        return false;
    // The ancestors are opened first so that the item has a visible row to scroll to.
    for (HTREEITEM parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
    return true;
}

bool CTreeCtrl::Expand(HTREEITEM item)
{
    if (!item)
        return false;
    item->setExpanded(true);
    return true;
}

bool CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    if (!item)
        return false;
    scrollToItem(item);
    return true;
}

HTREEITEM CTreeCtrl::HitTest(QPoint point) const
{
    return itemAt(point);
}

bool CTreeCtrl::SelectDropTarget(HTREEITEM item)
{
    if (item == m_dropHilite)
        return true;
    // The old row is repainted to lose its highlight and the new one to get it; drawRow runs later
    // and then sees the new m_dropHilite.
    if (m_dropHilite)
        viewport()->update(visualItemRect(m_dropHilite));
    m_dropHilite = item;
    if (item)
        viewport()->update(visualItemRect(item));
    return true;
}

QPixmap CTreeCtrl::CreateDragImage(HTREEITEM item) const
{
    if (!item)
        return {};
    const QRect rect = visualItemRect(item);
    // An item under a collapsed parent has an empty rectangle and gives a null pixmap.
    return rect.isEmpty() ? QPixmap() : viewport()->grab(rect);
}

QItemSelectionModel::SelectionFlags CTreeCtrl::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Only another item replaces the selected one: a click on empty space or a Ctrl+click on the
    // selected item leaves it selected.
    const QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
    if (selectionMode() == SingleSelection && (!index.isValid() || (command & QItemSelectionModel::Deselect)))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void CTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    if (!itemAt(event->position().toPoint()) && selectionMode() == SingleSelection) {
        // Empty space below the items: the tree takes the focus and keeps its selection.
        m_pressItem = nullptr;
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // A press with another button clears the item, so it cannot begin a drag.
    m_pressItem = event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : nullptr;
    m_pressPoint = event->position().toPoint();
    QTreeWidget::mousePressEvent(event);
}

void CTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: with a start distance of 10, 6 across and 4 down is
    // enough.
    if (m_pressItem && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        HTREEITEM item = m_pressItem;
        // Cleared before the call, so one press begins at most one drag, even if further moves
        // arrive while OnBeginDrag runs.
        m_pressItem = nullptr;
        OnBeginDrag(item, m_pressPoint);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressItem = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
}

void CTreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_dropHilite && itemFromIndex(index) == m_dropHilite) {
        // The state is changed in a copy, so the row is drawn as selected while the selection
        // itself stays as it is.
        QStyleOptionViewItem hilite(option);
        hilite.state |= QStyle::State_Selected | QStyle::State_Active;
        QTreeWidget::drawRow(painter, hilite, index);
        return;
    }
    QTreeWidget::drawRow(painter, option, index);
}

} // namespace UI
