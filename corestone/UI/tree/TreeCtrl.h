#pragma once

#include "corestone/CorestoneExport.h"

#include <QPoint>
#include <QTreeWidget>
#include <cstdint>

namespace UI {

class CImageList;

using HTREEITEM = QTreeWidgetItem*;

// Insertion places besides a sibling item, and the parent that stands for the top level.
inline const HTREEITEM TVI_ROOT = nullptr;
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(~std::uintptr_t(0) - 0xFFFE);
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(~std::uintptr_t(0) - 0xFFFD);

// A tree control worked by item handles: every item carries a 32-bit data word and a pair of
// indexes into the control's image list (normal and selected), shown as one icon. A left-button
// drag of an item is reported through OnBeginDrag; Qt's own drag and drop stays off.
class CORESTONE_EXPORT CTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CTreeCtrl(QWidget* parent = nullptr);
    ~CTreeCtrl() override;

    // Not owned; the icons of all items follow it.
    void SetImageList(const CImageList* images);
    const CImageList* GetImageList() const { return m_images; }

    // `after` is a child of `parent`, TVI_FIRST or TVI_LAST; any other item means last.
    HTREEITEM InsertItem(const QString& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
        HTREEITEM after = TVI_LAST);
    // Deletes the item with its subtree, telling OnDeleteItem of every item first.
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();

    std::uint32_t GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, std::uint32_t data);
    QString GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const QString& text);
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    bool SetItemImage(HTREEITEM item, int image, int selectedImage);

    // The first top-level item.
    HTREEITEM GetRootItem() const;
    // The first child; TVI_ROOT gives the first top-level item.
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    // None for a top-level item.
    HTREEITEM GetParentItem(HTREEITEM item) const;
    bool ItemHasChildren(HTREEITEM item) const { return item && item->childCount() > 0; }
    int GetCount() const;

    // The caret item: it stays selected until another item is chosen.
    HTREEITEM GetSelectedItem() const;
    // Makes the item the caret (selected and current); none clears the selection.
    bool SelectItem(HTREEITEM item);
    bool Expand(HTREEITEM item);
    bool EnsureVisible(HTREEITEM item);

    // The item at a point of the item area (viewport coordinates), or none.
    HTREEITEM HitTest(QPoint point) const;
    bool SelectDropTarget(HTREEITEM item);
    HTREEITEM GetDropHilightItem() const { return m_dropHilite; }
    // The picture of the item's row, for a drag image.
    QPixmap CreateDragImage(HTREEITEM item) const;

protected:
    // A left-button drag of `item` has begun; `point` is the press point in the item area.
    virtual void OnBeginDrag(HTREEITEM item, QPoint point) {}
    // `item` is about to be deleted (every item of a deleted subtree is told).
    virtual void OnDeleteItem(HTREEITEM item) {}

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
        const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void applyIcon(HTREEITEM item) const;
    void tellDeleted(HTREEITEM item);

    const CImageList* m_images = nullptr;
    HTREEITEM m_dropHilite = nullptr;
    HTREEITEM m_pressItem = nullptr;
    QPoint m_pressPoint;
};

} // namespace UI
