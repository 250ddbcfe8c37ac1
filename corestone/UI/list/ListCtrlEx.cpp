/*
 * Paints rows itself while m_bOwnerDraw is set: drawRow hands the row to drawItem, which reads
 * state, text and images back through the base list. Mouse positions take another path:
 * HitTestRowCol finds the cell, GetCellRect its rectangle, and ShowTitleTip passes them to the
 * tip. Those methods count columns by display position, while drawItem and the base list use
 * logical numbers, so the two must not be mixed once a column has been moved.
 */
#include "corestone/UI/list/ListCtrlEx.h"

#include "corestone/UI/gdi/ImageList.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTimer>

namespace UI {

CListCtrlEx::CListCtrlEx(QWidget* parent)
    : CListCtrl(parent)
    , m_clrText(fromQColor(QApplication::palette().color(QPalette::WindowText)))
    , m_clrTextBk(fromQColor(QApplication::palette().color(QPalette::Base)))
    , m_clrBkgnd(fromQColor(QApplication::palette().color(QPalette::Base)))
{
    // Without tracking, moves arrive only while a button is down, and mouseMoveEvent shows the tip
    // only when none is.
    setMouseTracking(true);
    m_titleTip.Create(viewport());
    m_titleTip.SetBackground(QBrush(toQColor(m_clrBkgnd)));
}

CListCtrlEx::~CListCtrlEx()
{
    m_titleTip.Hide();
}

bool CListCtrlEx::SetFullRowSel(bool fullRow)
{
    const bool changed = m_bOwnerDraw != fullRow;
    m_bFullRowSel = fullRow;
    m_bOwnerDraw = fullRow;
    if (changed)
        viewport()->update();
    return changed;
}

namespace {

void setPaletteColour(QWidget& widget, QPalette::ColorRole role, COLORREF colour)
{
    QPalette pal = widget.palette();
    pal.setColor(role, toQColor(colour));
    widget.setPalette(pal);
}

} // namespace

void CListCtrlEx::SetTextColor(COLORREF colour)
{
    m_clrText = colour;
    setPaletteColour(*this, QPalette::Text, colour);
}

// No palette role takes this colour, so the repaint has to be asked for.
void CListCtrlEx::SetTextBkColor(COLORREF colour)
{
    m_clrTextBk = colour;
    viewport()->update();
}

void CListCtrlEx::SetBkColor(COLORREF colour)
{
    m_clrBkgnd = colour;
    setPaletteColour(*this, QPalette::Base, colour);
}

void CListCtrlEx::SetCurSel(int row)
{
    // m_nCurSel is written only in this method, while GetCurSel asks the live selection, so after
    // a click the two can differ.
    if (m_nCurSel >= 0)
        SetItemState(m_nCurSel, 0, LVIS_SELECTED);
    if (row >= 0 && row < GetItemCount())
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    m_nCurSel = row;
    viewport()->update();
}

int CListCtrlEx::GetCurSel() const
{
    return GetNextSelectedItem(-1);
}

void CListCtrlEx::ShowText(int row, int col, const QString& text)
{
    SetItemText(row, col, text);
}

void CListCtrlEx::HideTitleTip()
{
    m_titleTip.Hide();
}

int CListCtrlEx::GetTrueColumnWidth(int pos) const
{
    const int logical = pos >= 0 && pos < columnCount() ? header()->logicalIndex(pos) : -1;
    return logical >= 0 ? columnWidth(logical) : 0;
}

QString CListCtrlEx::GetTrueItemText(int row, int pos) const
{
    const int logical = pos >= 0 && pos < columnCount() ? header()->logicalIndex(pos) : -1;
    if (logical < 0)
        return QStringLiteral("We better never fall through to here!");
    return GetItemText(row, logical);
}

bool CListCtrlEx::HitTestRowCol(QPoint point, int& row, int& pos) const
{
    row = HitTest(point);
    pos = -1;
    // Turns the viewport x into a content x, then takes off widths until one covers it: with
    // widths 50 and 80 and a scroll of 20, point 70 gives 90, then 40, which is below 80, so
    // position 1.
    int x = point.x() + header()->offset();
    for (int p = 0; p < columnCount(); ++p) {
        const int width = GetTrueColumnWidth(p);
        if (x - width < 0) {
            pos = p;
            break;
        }
        x -= width;
    }
    return row >= 0 && pos >= 0;
}

QRect CListCtrlEx::GetCellRect(int row, int pos) const
{
    QRect bounds = GetItemRect(row, LVIR_BOUNDS);
    if (bounds.isNull() || pos < 0 || pos >= columnCount())
        return {};
    // The reverse sum: with the same widths and scroll, position 1 starts at -20 + 50 = 30 and
    // ends at 109; a 100-pixel viewport cuts that to 99.
    int left = -header()->offset();
    for (int p = 0; p < pos; ++p)
        left += GetTrueColumnWidth(p);
    QRect cell(left, bounds.top(), GetTrueColumnWidth(pos), bounds.height());
    if (cell.right() > viewport()->width() - 1)
        cell.setRight(viewport()->width() - 1);
    return cell;
}

void CListCtrlEx::ShowTitleTip(QPoint point)
{
    int row = -1;
    int pos = -1;
    // A point off the cells leaves a tip on show alone; the tip's own event filter takes it down.
    if (!HitTestRowCol(point, row, pos))
        return;
    QRect cell = GetCellRect(row, pos);
    if (pos == 0)
        cell.setLeft(cell.left() - 2);
    cell.translate(0, -1);
    const QPalette pal = QApplication::palette();
    if (GetItemState(row, LVIS_SELECTED)) {
        m_titleTip.SetBkColor(fromQColor(pal.color(QPalette::Highlight)));
        m_titleTip.SetTextColor(fromQColor(pal.color(QPalette::HighlightedText)));
    } else {
        m_titleTip.SetBkColor(m_clrTextBk);
        m_titleTip.SetTextColor(m_clrText);
    }
    m_titleTip.Show(cell, GetTrueItemText(row, pos), 5);
}

void CListCtrlEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_bOwnerDraw) {
        CListCtrl::drawRow(painter, option, index);
        return;
    }
    painter->save();
    drawItem(painter, index.row(), option.rect);
    painter->restore();
}

void CListCtrlEx::drawItem(QPainter* painter, int row, const QRect&) const
{
    const unsigned state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
    // A selected row loses its highlight when the list loses focus, so both focus handlers
    // repaint; a drop target is highlighted either way.
    const bool highlighted = (state & LVIS_DROPHILITED) || ((state & LVIS_SELECTED) && hasFocus());
    const QRect bounds = GetItemRect(row, LVIR_BOUNDS);
    const QRect label = GetItemRect(row, LVIR_LABEL);
    const QRect icon = GetItemRect(row, LVIR_ICON);
    const QFontMetrics metrics(font());
    const int space = 2 * metrics.horizontalAdvance(u' ');

    // Starts at the label, so the fill leaves the icon strip alone, and reaches the viewport's
    // right edge when m_bClientWidthSel is set.
    QRect rowRect(label.left(), bounds.top(), bounds.right() - label.left() + 1, bounds.height());
    const int clientRight = viewport()->width() - 1;
    if (m_bClientWidthSel && rowRect.right() < clientRight)
        rowRect.setRight(clientRight);

    const QPalette pal = palette();
    QColor textColour = toQColor(m_clrText);
    if (highlighted) {
        textColour = pal.color(QPalette::Active, QPalette::HighlightedText);
        painter->fillRect(rowRect, pal.color(QPalette::Active, QPalette::Highlight));
    } else {
        painter->fillRect(rowRect, toQColor(m_clrTextBk));
    }

    if (const CImageList* images = GetImageList()) {
        // A highlighted row gets a half-faded icon; opacity goes back to 1.0 or the text would
        // fade too. An image number of -1 draws nothing.
        painter->setOpacity(highlighted ? 0.5 : 1.0);
        images->Draw(painter, GetItemImage(row), icon.topLeft());
        painter->setOpacity(1.0);
    }

    painter->setPen(textColour);
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter;
    const QRect firstText = label.adjusted(space / 2 - 1, 0, -space, 0);
    painter->drawText(firstText, flags | Qt::AlignLeft,
        metrics.elidedText(GetItemText(row, 0), Qt::ElideRight, std::max(0, firstText.width())));
    for (int column = 1; column < columnCount(); ++column) {
        const int x = columnViewportPosition(column);
        // With a 4-pixel space character, space is 8, so a column of 16 pixels or less has no room
        // left and is skipped.
        const QRect cell(x + space, bounds.top(), columnWidth(column) - 2 * space, bounds.height());
        if (cell.width() <= 0)
            continue;
        const int format = GetColumnFormat(column) & 3;
        const int align = format == LVCFMT_RIGHT ? Qt::AlignRight : format == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
        painter->drawText(cell, flags | align, metrics.elidedText(GetItemText(row, column), Qt::ElideRight, cell.width()));
    }

    if ((state & LVIS_FOCUSED) && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rowRect;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
}

void CListCtrlEx::focusInEvent(QFocusEvent* event)
{
    CListCtrl::focusInEvent(event);
    viewport()->update();
}

void CListCtrlEx::focusOutEvent(QFocusEvent* event)
{
    CListCtrl::focusOutEvent(event);
    HideTitleTip();
    viewport()->update();
}

void CListCtrlEx::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier)
        ShowTitleTip(event->position().toPoint());
    CListCtrl::mouseMoveEvent(event);
}

void CListCtrlEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CListCtrl::mousePressEvent(event);
        return;
    }
    // Returns before the base press handler, so Alt+click neither changes the selection nor
    // notifies the owner. The editor opens from the event loop, once this press is over, and on
    // column 0 whichever cell was hit; the row is looked up again because it may be gone by then.
    // editItem needs ItemIsEditable, which InsertItem does not give.
    if (event->modifiers() & Qt::AltModifier) {
        int row = -1;
        int pos = -1;
        if (HitTestRowCol(event->position().toPoint(), row, pos)) {
            setFocus(Qt::MouseFocusReason);
            QTimer::singleShot(0, this, [this, row] {
                if (QTreeWidgetItem* item = this->row(row)) {
                    item->setFlags(item->flags() | Qt::ItemIsEditable);
                    editItem(item, 0);
                }
            });
        }
        return;
    }
    // The base list updates the selection first, so the tip picks its colours and the owner reads
    // the rows from the new state.
    CListCtrl::mousePressEvent(event);
    ShowTitleTip(event->position().toPoint());
    Q_EMIT SelectionNotify(this, LVN_SELCHANGED_EX);
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event)
{
    CListCtrl::keyPressEvent(event);
    // The key may have moved the rows under the tip. The notice below goes out whether or not the
    // selection changed.
    HideTitleTip();
    Q_EMIT SelectionNotify(this, LVN_SELCHANGED_EX);
}

} // namespace UI
