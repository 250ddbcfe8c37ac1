#pragma once

#include "corestone/CorestoneExport.h"

#include <QTreeWidget>
#include <cstdint>

namespace UI {

class CImageList;

// Item states of a list row.
constexpr unsigned LVIS_FOCUSED = 0x0001;
constexpr unsigned LVIS_SELECTED = 0x0002;
constexpr unsigned LVIS_DROPHILITED = 0x0008;
constexpr unsigned LVIS_STATEIMAGEMASK = 0xF000;

// Column formats.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;

// Extended styles.
constexpr unsigned LVS_EX_GRIDLINES = 0x0001;
constexpr unsigned LVS_EX_FULLROWSELECT = 0x0020;

// Parts of a row for GetItemRect.
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;

// A report list control worked by row and column numbers, as the Win32 list in report view:
// rows of cells under a header whose columns the user may reorder, an image per row from the
// small image list, and the item states selected, focused and drop-highlighted.
class CORESTONE_EXPORT CListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CListCtrl(QWidget* parent = nullptr);
    ~CListCtrl() override;

    int InsertColumn(int column, const QString& heading, int format = LVCFMT_LEFT, int width = 80);
    // Later columns move one to the left; false for a column that does not exist.
    bool DeleteColumn(int column);
    int GetColumnCount() const { return columnCount(); }
    int GetColumnFormat(int column) const;
    int GetColumnWidth(int column) const { return columnWidth(column); }

    // Inserts a row at `index` (the end when out of range); gives its index.
    int InsertItem(int index, const QString& text, int image = -1);
    bool DeleteItem(int row);
    bool DeleteAllItems();
    int GetItemCount() const { return topLevelItemCount(); }
    QString GetItemText(int row, int column) const;
    bool SetItemText(int row, int column, const QString& text);
    int GetItemImage(int row) const;

    unsigned GetItemState(int row, unsigned mask) const;
    bool SetItemState(int row, unsigned state, unsigned mask);
    // The first selected row after `start` (-1 to search from the top); -1 when none.
    int GetNextSelectedItem(int start = -1) const;

    // The row at a point of the item area; -1 when none.
    int HitTest(QPoint point) const;
    QRect GetItemRect(int row, int part) const;

    void SetImageList(const CImageList* images);
    const CImageList* GetImageList() const { return m_images; }
    unsigned GetExtendedStyle() const { return m_exStyle; }
    void SetExtendedStyle(unsigned style);
    void RedrawItems(int first, int last);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QTreeWidgetItem* row(int index) const;

private:
    void applyIcon(QTreeWidgetItem* item) const;

    const CImageList* m_images = nullptr;
    unsigned m_exStyle = 0;
};

} // namespace UI
