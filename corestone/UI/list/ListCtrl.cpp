/*
 * Works a QTreeWidget as a flat table: each row is a top-level item, and columns go by logical
 * number, which stays put when the user drags the heads. Selection and focus live in the selection
 * model, the image number and drop highlight as data on column 0, and the column format on the
 * header item, from where InsertItem aligns new cells. Lookups through row() give null outside the
 * list, so callers must test the result.
 */
#include "corestone/UI/list/ListCtrl.h"

#include "corestone/UI/gdi/ImageList.h"
#include "corestone/UI/tree/ImageListPixmap.h"

#include <QHeaderView>
#include <QPainter>

namespace UI {
namespace {

constexpr int ImageRole = Qt::UserRole;
constexpr int DropHiliteRole = Qt::UserRole + 1;
constexpr int FormatRole = Qt::UserRole + 2;

Qt::Alignment alignmentOf(int format)
{
    // Only the low two bits choose the alignment: 0x11 & 3 is 1, so right; 0 and 3 both end up
    // left.
    switch (format & 3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

CListCtrl::CListCtrl(QWidget* parent)
    : QTreeWidget(parent)
{
    // A QTreeWidget starts with one column; from zero, the first InsertColumn makes column 0
    // rather than a second one.
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
}

CListCtrl::~CListCtrl() = default;

QTreeWidgetItem* CListCtrl::row(int index) const
{
    return index >= 0 && index < topLevelItemCount() ? topLevelItem(index) : nullptr;
}

// A position outside the range is clamped, so -1 inserts at the front and a large number appends;
// the result is the place used.
int CListCtrl::InsertColumn(int column, const QString& heading, int format, int width)
{
    const int count = columnCount();
    column = std::clamp(column, 0, count);
    setColumnCount(count + 1);
    // Later columns move one to the right, texts and heads alike.
    QTreeWidgetItem* head = headerItem();
    // Runs from the right so that a column is read before it is overwritten: with 3 columns and an
    // insert at 1, 2 goes to 3, then 1 to 2. Images stay on column 0, since they belong to the
    // row.
    for (int c = count; c > column; --c) {
        head->setText(c, head->text(c - 1));
        head->setData(c, FormatRole, head->data(c - 1, FormatRole));
        head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c - 1)));
        setColumnWidth(c, columnWidth(c - 1));
        for (int r = 0; r < topLevelItemCount(); ++r) {
            topLevelItem(r)->setText(c, topLevelItem(r)->text(c - 1));
            topLevelItem(r)->setTextAlignment(c, Qt::Alignment(topLevelItem(r)->textAlignment(c - 1)));
        }
    }
    head->setText(column, heading);
    head->setData(column, FormatRole, format);
    head->setTextAlignment(column, alignmentOf(format));
    for (int r = 0; r < topLevelItemCount(); ++r) {
        topLevelItem(r)->setText(column, QString());
        topLevelItem(r)->setTextAlignment(column, alignmentOf(format));
    }
    if (width >= 0)
        setColumnWidth(column, width);
    return column;
}

bool CListCtrl::DeleteColumn(int column)
{
    const int count = columnCount();
    if (column < 0 || column >= count)
        return false;
    QTreeWidgetItem* head = headerItem();
    // Runs from the left, the reverse of InsertColumn: with 4 columns and 1 deleted, 2 goes to 1
    // and 3 to 2, and the spare last column is cut off below.
    for (int c = column; c + 1 < count; ++c) {
        head->setText(c, head->text(c + 1));
        head->setData(c, FormatRole, head->data(c + 1, FormatRole));
        head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c + 1)));
        setColumnWidth(c, columnWidth(c + 1));
        for (int r = 0; r < topLevelItemCount(); ++r) {
            topLevelItem(r)->setText(c, topLevelItem(r)->text(c + 1));
            topLevelItem(r)->setTextAlignment(c, Qt::Alignment(topLevelItem(r)->textAlignment(c + 1)));
        }
    }
    setColumnCount(count - 1);
    return true;
}

int CListCtrl::GetColumnFormat(int column) const
{
    return column >= 0 && column < columnCount() ? headerItem()->data(column, FormatRole).toInt() : LVCFMT_LEFT;
}

int CListCtrl::InsertItem(int index, const QString& text, int image)
{
    auto* item = new QTreeWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
    for (int c = 0; c < columnCount(); ++c)
        item->setTextAlignment(c, alignmentOf(GetColumnFormat(c)));
    item->setText(0, text);
    item->setData(0, ImageRole, image);
    applyIcon(item);
    if (index < 0 || index > topLevelItemCount())
        index = topLevelItemCount();
    insertTopLevelItem(index, item);
    return index;
}

bool CListCtrl::DeleteItem(int index)
{
    QTreeWidgetItem* item = row(index);
    // A QTreeWidgetItem takes itself out of its tree when deleted, and later rows move up by one;
    // deleting null does nothing.
    delete item;
    return item != nullptr;
}

bool CListCtrl::DeleteAllItems()
{
    clear();
    return true;
}

QString CListCtrl::GetItemText(int index, int column) const
{
    QTreeWidgetItem* item = row(index);
    return item ? item->text(column) : QString();
}

bool CListCtrl::SetItemText(int index, int column, const QString& text)
{
    QTreeWidgetItem* item = row(index);
    // Column 0 is accepted even with no columns yet, matching InsertItem, which writes its text
    // there regardless.
    if (!item || column < 0 || column >= std::max(1, columnCount()))
        return false;
    item->setText(column, text);
    return true;
}

int CListCtrl::GetItemImage(int index) const
{
    QTreeWidgetItem* item = row(index);
    return item ? item->data(0, ImageRole).toInt() : -1;
}

unsigned CListCtrl::GetItemState(int index, unsigned mask) const
{
    QTreeWidgetItem* item = row(index);
    if (!item)
        return 0;
    unsigned state = 0;
    if (item->isSelected())
        state |= LVIS_SELECTED;
    if (currentItem() == item)
        state |= LVIS_FOCUSED;
    if (item->data(0, DropHiliteRole).toBool())
        state |= LVIS_DROPHILITED;
    return state & mask;
}

bool CListCtrl::SetItemState(int index, unsigned state, unsigned mask)
{
    QTreeWidgetItem* item = row(index);
    if (!item)
        return false;
    // Only bits in the mask are touched: state 0 with mask LVIS_SELECTED | LVIS_FOCUSED clears
    // both, and a drop highlight stays.
    if (mask & LVIS_SELECTED)
        item->setSelected(state & LVIS_SELECTED);
    // NoUpdate moves the current item without changing the selection, so focus and selection stay
    // independent.
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED)
            selectionModel()->setCurrentIndex(indexFromItem(item), QItemSelectionModel::NoUpdate);
        else if (currentItem() == item)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    if (mask & LVIS_DROPHILITED)
        item->setData(0, DropHiliteRole, bool(state & LVIS_DROPHILITED));
    RedrawItems(index, index);
    return true;
}

int CListCtrl::GetNextSelectedItem(int start) const
{
    for (int r = std::max(0, start + 1); r < topLevelItemCount(); ++r)
        if (topLevelItem(r)->isSelected())
            return r;
    return -1;
}

int CListCtrl::HitTest(QPoint point) const
{
    if (columnCount() == 0 || !viewport()->rect().contains(point))
        return -1;
    // A row is hit anywhere across its width, as in report view.
    const int first = header()->logicalIndex(0);
    // Probes one pixel inside the column shown first, so a point right of the last column still
    // finds its row.
    const QModelIndex index = indexAt(QPoint(columnViewportPosition(first) + 1, point.y()));
    return index.isValid() ? index.row() : -1;
}

QRect CListCtrl::GetItemRect(int index, int part) const
{
    QTreeWidgetItem* item = row(index);
    if (!item)
        return {};
    if (part == LVIR_BOUNDS)
        return visualItemRect(item);
    // The icon is a slice at the left of column 0 and the label the rest: with the column at 0..99
    // and 16-pixel images, 0..15 and 16..99. Without an image list the icon has no width.
    const QRect first = visualRect(indexFromItem(item, 0));
    const int iconWidth = m_images ? m_images->GetImageSize().width() : 0;
    if (part == LVIR_ICON)
        return QRect(first.left(), first.top(), iconWidth, first.height());
    return first.adjusted(iconWidth, 0, 0, 0);
}

void CListCtrl::SetImageList(const CImageList* images)
{
    // The list is not copied or owned, and GetItemRect reads it later, so it must outlive its use
    // here.
    m_images = images;
    if (images)
        setIconSize(images->GetImageSize());
    for (int r = 0; r < topLevelItemCount(); ++r)
        applyIcon(topLevelItem(r));
}

void CListCtrl::applyIcon(QTreeWidgetItem* item) const
{
    const QPixmap image = ImageListPixmap(m_images, item->data(0, ImageRole).toInt());
    item->setIcon(0, image.isNull() ? QIcon() : QIcon(image));
}

void CListCtrl::SetExtendedStyle(unsigned style)
{
    m_exStyle = style;
    viewport()->update();
}

void CListCtrl::RedrawItems(int first, int last)
{
    for (int r = std::max(0, first); r <= last && r < topLevelItemCount(); ++r)
        viewport()->update(visualItemRect(topLevelItem(r)));
}

void CListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem rowOption(option);
    // The drop highlight borrows the selected look for this painting only; the selection model is
    // unchanged.
    if (index.siblingAtColumn(0).data(DropHiliteRole).toBool())
        rowOption.state |= QStyle::State_Selected | QStyle::State_Active;
    QTreeWidget::drawRow(painter, rowOption, index);
    // Drawn after the cells so that their backgrounds do not cover the lines. A column at 100 with
    // width 80 gets its line on its last pixel, 179.
    if (m_exStyle & LVS_EX_GRIDLINES) {
        painter->save();
        painter->setPen(palette().color(QPalette::Midlight));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        for (int c = 0; c < columnCount(); ++c) {
            const int x = columnViewportPosition(c) + columnWidth(c) - 1;
            painter->drawLine(x, option.rect.top(), x, option.rect.bottom());
        }
        painter->restore();
    }
}

} // namespace UI
