// Placing cells on the window: sizes, positions, scroll bars, the wheel and fitting.
#include "corestone/grid/GridCtrl.h"

#include "platform/gdi/GdiPaint.h"
#include "corestone/grid/GridTitleTip.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace UI::grid {

using UI::gdi::makeRect;

namespace {

// Walks the lines (rows or columns) shown from first on, starting at edge (the end of the fixed
// lines), until one reaches clientEdge; returns the last line walked, *reached the edge it got to.
template <typename Size>
int lastShownLine(int first, int count, int edge, int clientEdge, Size size, int* reached)
{
    int line = first;
    for (; line < count; ++line) {
        edge += size(line);
        if (edge >= clientEdge)
            break;
    }
    *reached = edge;
    // When the lines run out before the edge, line equals count and is brought back to the last
    // one. With no scrolled lines first equals count, so the result is first - 1 and the caller's
    // range is empty.
    return std::min(line, count - 1);
}

// The line under coord along one axis: among the fixed lines when it lies within their extent
// (only with allowFixed), else among the scrolled lines from first on; -1 when none.
template <typename Size>
int lineAt(int coord, int fixedExtent, int fixedCount, int first, int count, bool allowFixed, Size size)
{
    if (coord < 0 || (!allowFixed && coord < fixedExtent))
        return -1;
    // Fixed lines are walked from 0, scrolled ones from first with the fixed extent already added,
    // since the lines scrolled away take no room on the window.
    const bool inFixed = coord < fixedExtent;
    int edge = inFixed ? 0 : fixedExtent;
    const int end = inFixed ? fixedCount : count;
    for (int line = inFixed ? 0 : first; line < end; ++line) {
        edge += size(line);
        if (edge > coord)
            return line;
    }
    return -1;
}

// The offset of a line's start: from 0 over the fixed lines before it, or, for a scrolled line,
// from the end of the fixed lines over the shown lines from first up to it. The walk stops once
// it reaches limit, so asking about a line far off the window costs no more than the window.
template <typename Size>
int lineStart(int line, int fixedCount, int first, int fixedExtent, Size size, int limit = INT_MAX)
{
    // For a fixed line neither first nor fixedExtent is used, so callers may pass placeholder
    // values for them.
    const bool fixed = line < fixedCount;
    int start = fixed ? 0 : fixedExtent;
    for (int i = fixed ? 0 : first; i < line && start < limit; ++i)
        start += size(i);
    // When the walk was cut short this is some value at or past limit, not the real start. Such a
    // result is good for comparing with limit and not for placing anything.
    return start;
}

} // namespace

QRect CGridCtrl::ClientRect() const { return makeRect(0, 0, viewport()->width(), viewport()->height()); }

// ---- sizes

int CGridCtrl::GetRowHeight(int row) const
{
    if (row < 0 || row >= m_nRows)
        return -1;
    ResolveRowHeight(row);
    return static_cast<int>(m_arRowHeights[static_cast<size_t>(row)]);
}

// Widths are stored values with no measuring on demand, unlike row heights. The result is -1
// outside the grid.
int CGridCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < m_nCols ? static_cast<int>(m_arColWidths[static_cast<size_t>(col)]) : -1;
}

// A height of 0 is accepted and hides the row; negative ones are refused before the cast to
// unsigned would turn them into huge sizes.
bool CGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_nRows || height < 0)
        return false;
    m_arRowHeights.set(static_cast<size_t>(row), static_cast<unsigned>(height));
    ResetScrollBars();
    return true;
}

bool CGridCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_nCols || width < 0)
        return false;
    m_arColWidths.set(static_cast<size_t>(col), static_cast<unsigned>(width));
    ResetScrollBars();
    return true;
}

// Fixed rows that still hold an estimate are measured on the way, so a call can change the stored
// total height.
int CGridCtrl::GetFixedRowHeight() const
{
    int height = 0;
    for (int row = 0; row < m_nFixedRows; ++row)
        height += GetRowHeight(row);
    return height;
}

int CGridCtrl::GetFixedColumnWidth() const
{
    int width = 0;
    for (int col = 0; col < m_nFixedCols; ++col)
        width += GetColumnWidth(col);
    return width;
}

// Rows not yet measured count at their estimate, so this sum can change as rows come into view.
// Code that needs exact heights calls ResolveAllRowHeights first, as ExpandRowsToFit does.
long CGridCtrl::GetVirtualHeight() const
{
    return static_cast<long>(m_arRowHeights.total());
}

long CGridCtrl::GetVirtualWidth() const
{
    return static_cast<long>(m_arColWidths.total());
}

// ---- positions

CCellID CGridCtrl::GetTopleftNonFixedCell(bool forceRecalculation)
{
    // A negative row or column marks the cached cell as stale. Code that moves the position or
    // changes sizes resets it to CCellID() to force the walk below.
    if (m_idTopLeftCell.row >= 0 && m_idTopLeftCell.col >= 0 && !forceRecalculation)
        return m_idTopLeftCell;
    const int vertPos = GetScrollPos32(SB_VERT);
    const int horzPos = GetScrollPos32(SB_HORZ);
    int col = m_nFixedCols;
    // Columns are passed until the position is reached, so a column the position falls inside is
    // skipped whole. With columns of 50 and a position of 60, right goes 50, 100 and the second
    // column after the first scrolled one is returned. The last column is never passed.
    for (int right = 0; right < horzPos && col < m_nCols - 1;)
        right += GetColumnWidth(col++);
    // The first row whose top is at or below the position, by the prefix sums: rows not yet
    // measured count at their estimate, so scrolling far down measures nothing on the way.
    int row = m_nFixedRows;
    if (vertPos > 0 && row < m_nRows - 1) {
        // Scroll positions count from the end of the fixed rows while the prefix sums count from
        // row 0, hence the offset. The sum is 64-bit.
        const std::int64_t target = m_arRowHeights.prefix(static_cast<size_t>(m_nFixedRows)) + vertPos;
        row = std::clamp(static_cast<int>(m_arRowHeights.lineReaching(target)), m_nFixedRows, m_nRows - 1);
    }
    m_idTopLeftCell = CCellID(row, col);
    return m_idTopLeftCell;
}

// The last row and column of the range may be cut by the window's edge;
// GetUnobstructedNonFixedCellRange leaves such lines out. The rectangle is optional and starts at
// 0, 0, so it takes in the fixed cells as well. Rows walked here get measured.
CCellRange CGridCtrl::GetVisibleNonFixedCellRange(QRect* rect, bool forceRecalculation)
{
    const QRect client = ClientRect();
    const CCellID topLeft = GetTopleftNonFixedCell(forceRecalculation);
    int bottom = 0, right = 0;
    const int maxRow = lastShownLine(topLeft.row, m_nRows, GetFixedRowHeight(), client.bottom(),
        [this](int row) { return GetRowHeight(row); }, &bottom);
    const int maxCol = lastShownLine(topLeft.col, m_nCols, GetFixedColumnWidth(), client.right(),
        [this](int col) { return GetColumnWidth(col); }, &right);
    if (rect)
        *rect = makeRect(0, 0, std::min(right, client.right()), std::min(bottom, client.bottom()));
    return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

CCellRange CGridCtrl::GetUnobstructedNonFixedCellRange(bool forceRecalculation)
{
    const QRect client = ClientRect();
    const CCellID topLeft = GetTopleftNonFixedCell(forceRecalculation);
    int bottom = 0, right = 0;
    int maxRow = lastShownLine(topLeft.row, m_nRows, GetFixedRowHeight(), client.bottom(),
        [this](int row) { return GetRowHeight(row); }, &bottom);
    int maxCol = lastShownLine(topLeft.col, m_nCols, GetFixedColumnWidth(), client.right(),
        [this](int col) { return GetColumnWidth(col); }, &right);
    // A last line cut by the edge is not unobstructed, unless it is the very first one.
    if (maxRow > 0 && bottom > client.bottom())
        --maxRow;
    if (maxCol > 0 && right > client.right())
        --maxCol;
    return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

// Fails for an invalid cell and for one scrolled off above or to the left. A cell past the right
// or bottom edge still succeeds and gets coordinates outside the window, which EnsureVisible
// relies on to see how far it has to go.
bool CGridCtrl::GetCellOrigin(int row, int col, QPoint* p)
{
    if (!IsValid(row, col))
        return false;
    CCellID topLeft;
    // With both row and column fixed the top-left cell is not looked up: the test below and
    // lineStart then ignore it.
    if (row >= m_nFixedRows || col >= m_nFixedCols)
        topLeft = GetTopleftNonFixedCell();
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col))
        return false;
    const int x = lineStart(col, m_nFixedCols, topLeft.col, GetFixedColumnWidth(),
        [this](int i) { return GetColumnWidth(i); });
    const int y = row < m_nFixedRows ? lineStart(row, m_nFixedRows, topLeft.row, 0, [this](int i) { return GetRowHeight(i); })
                                      : ScrolledRowStart(row, topLeft.row, GetFixedRowHeight(), ClientRect().bottom());
    if (p)
        *p = QPoint(x, y);
    return true;
}

int CGridCtrl::ScrolledRowStart(int row, int topRow, int fixedHeight, int limit)
{
    // Rows inside the window are walked with their measured heights; past limit the rest comes
    // from prefix sums, estimates included. From row 10 to row 1000, fixed height 20, limit 400
    // and rows of 20, the walk stops at row 29 with y 400, and the 971 rows left add 19420, giving
    // 19820.
    std::int64_t y = fixedHeight;
    int i = topRow;
    for (; i < row && y < limit; ++i)
        y += GetRowHeight(i);
    // The prefixes are read after the walk because the walk may change heights. Changes to rows
    // before i are in both sums and cancel out.
    if (i < row)
        y += m_arRowHeights.prefix(static_cast<size_t>(row)) - m_arRowHeights.prefix(static_cast<size_t>(i));
    // The sum is kept in 64 bits and cut at INT_MAX, so a far row in a tall grid cannot wrap to a
    // negative position.
    return static_cast<int>(std::min<std::int64_t>(y, INT_MAX));
}

bool CGridCtrl::GetCellRect(int row, int col, QRect* rect)
{
    QPoint origin;
    if (!GetCellOrigin(row, col, &origin))
        return false;
    // The far corner is the last pixel inside the cell: x 20 and width 80 give 99. A hidden column
    // therefore yields a right edge one less than its left.
    if (rect)
        *rect = makeRect(origin.x(), origin.y(), origin.x() + GetColumnWidth(col) - 1, origin.y() + GetRowHeight(row) - 1);
    return true;
}

// Both corner cells need an origin, so a range whose first row or column is scrolled off fails as
// a whole instead of being clipped to the window.
bool CGridCtrl::GetCellRangeRect(const CCellRange& range, QRect* rect)
{
    QPoint minOrigin, maxOrigin;
    if (!GetCellOrigin(range.GetMinRow(), range.GetMinCol(), &minOrigin)
        || !GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), &maxOrigin))
        return false;
    if (rect)
        *rect = makeRect(minOrigin.x(), minOrigin.y(), maxOrigin.x() + GetColumnWidth(range.GetMaxCol()) - 1,
            maxOrigin.y() + GetRowHeight(range.GetMaxRow()) - 1);
    return true;
}

// Here rect is required. It is filled with the cell's rectangle first and then handed to the cell,
// which works from that content.
bool CGridCtrl::GetTextRect(int row, int col, QRect* rect)
{
    CGridCellBase* cell = GetCell(row, col);
    if (!cell || !rect || !GetCellRect(row, col, rect))
        return false;
    return cell->GetTextRect(rect);
}

// Turns a viewport point into one relative to the cell's corner. A cell without an origin gives
// (0, 0), which a caller cannot tell from a click on the corner itself.
QPoint CGridCtrl::GetPointClicked(int row, int col, const QPoint& point)
{
    QPoint origin;
    if (!GetCellOrigin(row, col, &origin))
        return QPoint(0, 0);
    return point - origin;
}

// A cell counts as visible when its start lies before the far edge, even if the rest is cut off.
// The edges are passed as limits, so rows beyond the window are not measured to answer this.
bool CGridCtrl::IsCellVisible(int row, int col)
{
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col))
        return false;
    const QRect client = ClientRect();
    return lineStart(col, m_nFixedCols, topLeft.col, GetFixedColumnWidth(), [this](int i) { return GetColumnWidth(i); },
               client.right())
            < client.right()
        && lineStart(row, m_nFixedRows, topLeft.row, GetFixedRowHeight(), [this](int i) { return GetRowHeight(i); },
               client.bottom())
            < client.bottom();
}

CCellID CGridCtrl::GetCellFromPt(QPoint point, bool allowFixed)
{
    const CCellID topLeft = GetTopleftNonFixedCell();
    CCellID cell;
    // Without fixed cells allowed, a grid with no scrolled cell has nothing to hit. With them
    // allowed the search goes on, since a fixed row or column can still be found.
    if (!allowFixed && !IsValid(topLeft))
        return cell;

    // Column and row are looked up independently, so a point to the right of the last column but
    // level with a row returns col -1 with a valid row. Callers have to check both.
    cell.col = lineAt(point.x(), GetFixedColumnWidth(), m_nFixedCols, topLeft.col, m_nCols, allowFixed,
        [this](int col) { return GetColumnWidth(col); });
    cell.row = lineAt(point.y(), GetFixedRowHeight(), m_nFixedRows, topLeft.row, m_nRows, allowFixed,
        [this](int row) { return GetRowHeight(row); });
    return cell;
}

// ---- measuring

QSize CGridCtrl::GetTextExtent(int row, int col, const QString& text)
{
    CGridCellBase* cell = CellForReading(row, col);
    return cell ? cell->GetTextExtent(text) : QSize(0, 0);
}

QSize CGridCtrl::GetCellTextExtent(int row, int col)
{
    CGridCellBase* cell = CellForReading(row, col);
    return cell ? cell->GetTextExtent(cell->GetText()) : QSize(0, 0);
}

// ---- scroll bars

int CGridCtrl::GetScrollPos32(int bar, bool getTrackPos)
{
    const QScrollBar* sb = bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
    // The slider position can run ahead of the value, as while the thumb is dragged without
    // tracking or while Qt is handling a slider action.
    return getTrackPos ? sb->sliderPosition() : sb->value();
}

bool CGridCtrl::SetScrollPos32(int bar, int pos, bool redraw)
{
    // The cached cell is dropped before setValue, because the value change runs its handlers at
    // once and they may ask for the top-left cell. setValue also bounds pos to the bar's range, so
    // callers may pass a position beyond the end.
    m_idTopLeftCell = CCellID();
    QScrollBar* sb = bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
    sb->setValue(pos);
    return true;
}

void CGridCtrl::EnableScrollBars(int bar, bool show)
{
    if (bar == SB_HORZ || bar == SB_BOTH) {
        // The policy is changed only when the bar's state differs, since a change makes Qt lay the
        // viewport out again and can bring a resize event. In m_nBarState bit 0x1 is the
        // horizontal bar and 0x2 the vertical one.
        if (show != IsVisibleHScroll()) {
            setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            m_nBarState = show ? (m_nBarState | 0x1) : (m_nBarState & ~0x1);
        }
    }
    if (bar == SB_VERT || bar == SB_BOTH) {
        if (show != IsVisibleVScroll()) {
            setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            m_nBarState = show ? (m_nBarState | 0x2) : (m_nBarState & ~0x2);
        }
    }
}

void CGridCtrl::ResetScrollBars()
{
    // This comes before the early return, so a size change made while drawing is off still
    // invalidates the top-left cell.
    m_idTopLeftCell = CCellID();
    if (!m_bAllowDraw || viewport()->width() <= 0 || viewport()->height() <= 0)
        return;
    // The area the viewport would have without scroll bars. Not maximumViewportSize(),
    // which takes off the bars shown and asks the style for their size every time.
    const QMargins margins = viewportMargins();
    const int frame = 2 * frameWidth();
    const QSize area = size() - QSize(frame + margins.left() + margins.right(), frame + margins.top() + margins.bottom());
    int width = area.width();
    int height = area.height();
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    // The fixed cells fill the area, so there is no room in which the others could scroll and both
    // bars go.
    if (fixedWidth >= width || fixedHeight >= height) {
        EnableScrollBars(SB_BOTH, false);
        return;
    }
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The fixed heights were read above, which measured those rows, so the total already holds the
    // same heights and the subtraction leaves just the scrolled rows.
    const long nonFixedHeight = GetVirtualHeight() - fixedHeight;
    const long nonFixedWidth = GetVirtualWidth() - fixedWidth;
    // A bar takes room from the other direction and can make the second bar necessary. With an
    // area of 200 by 100, fixed cells of 20 by 20, scrolled content 170 wide and 300 high and bars
    // of 16, the vertical bar cuts the width to 184; the 164 left is less than 170, so the height
    // drops to 84.
    if (height - fixedHeight < nonFixedHeight)
        width -= extent;
    if (width - fixedWidth < nonFixedWidth)
        height -= extent;

    // Tested again because the height may have shrunk for the horizontal bar since the first
    // comparison.
    const bool showV = height - fixedHeight < nonFixedHeight;
    const bool showH = width - fixedWidth < nonFixedWidth;
    m_nVScrollMax = showV ? static_cast<int>(nonFixedHeight - 1) : 0;
    m_nHScrollMax = showH ? static_cast<int>(nonFixedWidth - 1) : 0;
    EnableScrollBars(SB_VERT, showV);
    EnableScrollBars(SB_HORZ, showH);

    // Qt's maximum is the last position, the Windows one the last pixel: they differ by a page.
    const int pageV = m_nVScrollMax ? height - fixedHeight : 0;
    const int pageH = m_nHScrollMax ? width - fixedWidth : 0;
    verticalScrollBar()->setPageStep(std::max(1, pageV));
    // With 300 pixels of scrolled rows and 64 visible, m_nVScrollMax is 299 and the range 0 to
    // 236; at 236 the final 64 pixels fill the page.
    verticalScrollBar()->setRange(0, showV ? std::max(0, m_nVScrollMax + 1 - pageV) : 0);
    horizontalScrollBar()->setPageStep(std::max(1, pageH));
    horizontalScrollBar()->setRange(0, showH ? std::max(0, m_nHScrollMax + 1 - pageH) : 0);
    // New policies and ranges can move the values and run handlers that fill the cache again in
    // between, so it is dropped once more at the end.
    m_idTopLeftCell = CCellID();
}

// The position a scroll code leads to; false when it leaves the position alone.
bool CGridCtrl::ScrollTo(int bar, int sbCode, int* newPos)
{
    const bool vert = bar == SB_VERT;
    const QScrollBar* sb = vert ? verticalScrollBar() : horizontalScrollBar();
    const int pos = sb->value();
    const int max = sb->maximum();
    const CCellID topLeft = GetTopleftNonFixedCell();
    const QRect client = ClientRect();
    const int count = vert ? m_nRows : m_nCols;
    const int fixedCount = vert ? m_nFixedRows : m_nFixedCols;
    const int first = vert ? topLeft.row : topLeft.col;
    // A page is the window less the fixed lines, which stay in place while the rest scrolls.
    const int page = vert ? client.bottom() - GetFixedRowHeight() : client.right() - GetFixedColumnWidth();
    auto size = [&](int i) { return vert ? GetRowHeight(i) : GetColumnWidth(i); };

    switch (sbCode) {
    case SB_LINEDOWN: {
        if (pos >= max)
            return false;
        // Hidden lines at the top are stepped over, as moving by a size of 0 would leave the view
        // where it is. The new position may exceed max; the bar bounds it when it is set.
        int i = first;
        while (i < count && size(i) == 0)
            ++i;
        if (i >= count)
            return false;
        *newPos = pos + size(i);
        return true;
    }
    case SB_LINEUP: {
        if (pos <= 0 || first <= fixedCount)
            return false;
        // The step is the size of the nearest shown line before the first one, so a line of 35
        // moves the position back by 35. The search stops at the first scrolled line and does not
        // reach the fixed ones.
        int i = first - 1;
        while (i > fixedCount && size(i) == 0)
            --i;
        *newPos = std::max(0, pos - size(i));
        return true;
    }
    case SB_PAGEDOWN:
        if (pos >= max)
            return false;
        *newPos = std::min(max, pos + page);
        return true;
    case SB_PAGEUP:
        if (pos <= 0)
            return false;
        *newPos = std::max(0, pos - page);
        return true;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        *newPos = sb->sliderPosition();
        return true;
    case SB_TOP:
        if (pos <= 0)
            return false;
        *newPos = 0;
        return true;
    case SB_BOTTOM:
        if (pos >= max)
            return false;
        *newPos = max;
        return true;
    default:
        return false;
    }
}

void CGridCtrl::OnVScroll(int sbCode)
{
    // Editing ends and the tip goes before the cells move under them, even when the code then
    // turns out not to change the position.
    EndEditing();
    m_pTitleTip->Hide();
    int pos = 0;
    if (ScrollTo(SB_VERT, sbCode, &pos))
        SetScrollPos32(SB_VERT, pos);
}

void CGridCtrl::OnHScroll(int sbCode)
{
    EndEditing();
    m_pTitleTip->Hide();
    int pos = 0;
    if (ScrollTo(SB_HORZ, sbCode, &pos))
        SetScrollPos32(SB_HORZ, pos);
}

// The bars' own actions go the same way as the scroll codes: a line is one row or column.
void CGridCtrl::OnScrollAction(int bar, int action)
{
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    EndEditing();
    m_pTitleTip->Hide();
    QScrollBar* sb = bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
    if (code == SB_THUMBTRACK)
        return; // Qt already moved the thumb
    // Qt raises an action with the slider position already moved and the value still the old one.
    // Starting from the value and setting the slider position replaces Qt's pixel step by a whole
    // line or page; if ScrollTo declines, pos is unchanged and Qt's own step is undone.
    int pos = sb->value();
    ScrollTo(bar, code, &pos);
    sb->setSliderPosition(pos);
}

// Qt calls this when a bar's value changes. The area is repainted rather than shifted by dx and
// dy, because the view starts at a whole row and column and a pixel delta need not match the
// distance the cells move.
void CGridCtrl::scrollContentsBy(int dx, int dy)
{
    m_idTopLeftCell = CCellID();
    const QRect client = ClientRect();
    // The strip starts below the fixed rows but spans the full width, since the fixed columns move
    // along with a vertical scroll. The horizontal case mirrors this.
    if (dy)
        InvalidateClient(makeRect(0, GetFixedRowHeight(), client.right(), client.bottom()));
    if (dx)
        InvalidateClient(makeRect(GetFixedColumnWidth(), 0, client.right(), client.bottom()));
}

void CGridCtrl::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // A setting of -1 means one page per notch. One notch is 120 units, and what does not make a
    // full notch is kept for the next event.
    if (m_nRowsPerWheelNotch == -1) {
        m_nWheelRemainder += delta;
        const int pages = m_nWheelRemainder / 120;
        m_nWheelRemainder -= pages * 120;
        for (int i = 0; i < std::abs(pages); ++i)
            OnVScroll(pages > 0 ? SB_PAGEUP : SB_PAGEDOWN);
    } else {
        // Fine wheels send small deltas; keep what does not yet make a line.
        m_nWheelRemainder += delta * m_nRowsPerWheelNotch;
        // With 3 rows per notch, a delta of 30 adds 90 and scrolls nothing; the next 30 brings
        // 180, which is one line with 60 kept. Division truncates toward zero, so a downward
        // remainder keeps its sign.
        const int lines = m_nWheelRemainder / 120;
        m_nWheelRemainder -= lines * 120;
        for (int i = 0; i < std::abs(lines); ++i)
            OnVScroll(lines > 0 ? SB_LINEUP : SB_LINEDOWN);
    }
    event->accept();
}

void CGridCtrl::EnsureVisible(int row, int col)
{
    if (!m_bAllowDraw)
        return;
    // Scrolling ends editing and may move the focus or destroy the focused widget. The QPointer
    // turns null in that case, so the restore at the end does not touch a deleted widget.
    QPointer<QWidget> focus = QApplication::focusWidget();
    CCellRange visible = GetVisibleNonFixedCellRange();
    // A row more than a window away is first brought to the window's edge in one step, the
    // rows passed counting at their estimate as under a dragged thumb: a line at a time would
    // measure every row on the way. The last window goes line by line as before.
    const int page = visible.GetMaxRow() - visible.GetMinRow() + 1;
    // With rows 10 to 29 visible the page is 20, so row 100 lies 71 past the end and takes the
    // jump, to row 80. Row 45 is 16 past and is reached line by line.
    if (page > 0 && row < m_nRows && (row - visible.GetMaxRow() > page || visible.GetMinRow() - row > page)) {
        const int top = row > visible.GetMaxRow() ? row - page : row + page;
        const std::int64_t offset = m_arRowHeights.prefix(static_cast<size_t>(top))
                                    - m_arRowHeights.prefix(static_cast<size_t>(m_nFixedRows));
        // The offset is bounded by the bar's maximum in 64 bits before the cast, so it fits an
        // int.
        SetScrollPos32(SB_VERT, static_cast<int>(std::min<std::int64_t>(offset, verticalScrollBar()->maximum())));
        visible = GetVisibleNonFixedCellRange(nullptr, true);
    }
    // One step is made for each shown column between the range and the target. Hidden ones are not
    // counted, because ScrollTo already passes over them and an extra step would overshoot.
    for (int c = visible.GetMaxCol() + 1; c <= col; ++c)
        if (GetColumnWidth(c) > 0)
            OnHScroll(SB_LINERIGHT);
    for (int c = visible.GetMinCol() - 1; c >= col; --c)
        if (GetColumnWidth(c) > 0)
            OnHScroll(SB_LINELEFT);
    for (int r = visible.GetMaxRow() + 1; r <= row; ++r)
        if (IsRowShown(r))
            OnVScroll(SB_LINEDOWN);
    for (int r = visible.GetMinRow() - 1; r >= row; --r)
        if (IsRowShown(r))
            OnVScroll(SB_LINEUP);

    // The target can still be cut at the far edge, since the visible range includes partly shown
    // lines. The loops below scroll on until it fits, or until its start reaches the fixed cells,
    // where a cell larger than the window would otherwise be pushed out of view.
    QRect rect;
    const QRect client = ClientRect();
    // Each loop ends once a step no longer moves the position (the last page is reached).
    while (GetCellRect(row, col, &rect) && rect.right() > client.right() && rect.left() > GetFixedColumnWidth()
        && IsVisibleHScroll()) {
        const int before = GetScrollPos32(SB_HORZ);
        OnHScroll(SB_LINERIGHT);
        if (GetScrollPos32(SB_HORZ) == before)
            break;
    }
    while (GetCellRect(row, col, &rect) && rect.bottom() > client.bottom() && rect.top() > GetFixedRowHeight()
        && IsVisibleVScroll()) {
        const int before = GetScrollPos32(SB_VERT);
        OnVScroll(SB_LINEDOWN);
        if (GetScrollPos32(SB_VERT) == before)
            break;
    }
    if (focus && focus != QApplication::focusWidget())
        focus->setFocus();
}

void CGridCtrl::resizeEvent(QResizeEvent* event)
{
    // ResetScrollBars can show or hide a bar, which resizes the viewport and may bring another
    // resize event from inside this one. The flag drops it and so stops the recursion.
    if (m_bInResize)
        return;
    m_bInResize = true;
    EndEditing();
    QAbstractScrollArea::resizeEvent(event);
    ResetScrollBars();
    m_bInResize = false;
}

// ---- fitting

bool CGridCtrl::AutoSizeColumn(int col, UINT autoSizeStyle, bool resetScroll)
{
    // A hidden column stays hidden: fitting it to its text would make it appear.
    if (col < 0 || col >= m_nCols || GetColumnWidth(col) == 0)
        return false;
    if (autoSizeStyle == GVS_DEFAULT)
        autoSizeStyle = m_nAutoSizeColumnStyle;
    // The style picks the rows that count. With 2 fixed rows out of 10, GVS_HEADER alone gives
    // rows 0 to 1, GVS_DATA alone 2 to 9, and both together 0 to 9.
    const int startRow = (autoSizeStyle & GVS_HEADER) ? 0 : m_nFixedRows;
    const int endRow = (autoSizeStyle & GVS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
    // A virtual grid's owner is told which block is about to be read, so it can prepare the data;
    // the empty range sent afterwards marks the end. The other measuring methods use the same
    // pair.
    if (m_bVirtualMode)
        SendCacheHintToParent(CCellRange(startRow, col, endRow, col));
    int width = 0;
    for (int row = startRow; row <= endRow; ++row)
        if (CGridCellBase* cell = CellForReading(row, col))
            width = std::max(width, cell->GetCellExtent(nullptr).width());
    if (m_bVirtualMode)
        SendCacheHintToParent(CCellRange());
    m_arColWidths.set(static_cast<size_t>(col), static_cast<unsigned>(width));
    if (resetScroll)
        ResetScrollBars();
    return true;
}

// Returns the tallest extent among the row's cells, hidden columns included, and stores nothing:
// writing the height, and any change to the scroll range, is left to the caller.
int CGridCtrl::MeasureRowHeight(int row)
{
    if (m_bVirtualMode)
        SendCacheHintToParent(CCellRange(row, 0, row, m_nCols - 1));
    int height = 0;
    for (int col = 0; col < m_nCols; ++col)
        if (CGridCellBase* cell = CellForReading(row, col))
            height = std::max(height, cell->GetCellExtent(nullptr).height());
    if (m_bVirtualMode)
        SendCacheHintToParent(CCellRange());
    return height;
}

bool CGridCtrl::AutoSizeRow(int row, bool resetScroll)
{
    if (!IsRowShown(row))
        return false;
    m_arRowHeights.set(static_cast<size_t>(row), static_cast<unsigned>(MeasureRowHeight(row)));
    if (resetScroll)
        ResetScrollBars();
    return true;
}

// Replaces an estimate by the measured height the first time the row is really needed. It is const
// so that plain getters can call it, and casts that away because the stored height changes.
void CGridCtrl::ResolveRowHeight(int row) const
{
    if (!m_arRowHeights.isUnmeasured(static_cast<size_t>(row)))
        return;
    auto* self = const_cast<CGridCtrl*>(this);
    const unsigned estimate = m_arRowHeights[static_cast<size_t>(row)];
    const auto height = static_cast<unsigned>(self->MeasureRowHeight(row));
    self->m_arRowHeights.set(static_cast<size_t>(row), height);
    // Rows are measured while painting or walking the window; the scroll range follows once
    // that is done.
    if (height != estimate && !m_bScrollResetQueued) {
        self->m_bScrollResetQueued = true;
        QMetaObject::invokeMethod(
            self,
            [self] {
                self->m_bScrollResetQueued = false;
                self->ResetScrollBars();
                self->viewport()->update();
            },
            Qt::QueuedConnection);
    }
}

// Measures the rows still at their estimate, which in a large grid can mean reading nearly every
// cell. Use it where exact heights matter more than speed.
void CGridCtrl::ResolveAllRowHeights()
{
    if (m_arRowHeights.unmeasuredCount() == 0)
        return;
    for (int row = 0; row < m_nRows; ++row)
        ResolveRowHeight(row);
}

void CGridCtrl::AutoSizeColumns(UINT autoSizeStyle)
{
    // The bars are left alone during the loop and worked out once at the end.
    for (int col = 0; col < m_nCols; ++col)
        if (GetColumnWidth(col) > 0)
            AutoSizeColumn(col, autoSizeStyle, false);
    ResetScrollBars();
}

void CGridCtrl::AutoSizeRows()
{
    // A virtual grid's owner expects its rows asked for here, in one cache hint per row.
    if (m_bVirtualMode) {
        for (int row = 0; row < m_nRows; ++row)
            AutoSizeRow(row, false);
        ResetScrollBars();
        return;
    }
    // Fixed rows are always shown and measured now; the first scrolled row too, and its height
    // stands for the others until they are measured.
    int estimate = -1;
    for (int row = 0; row < m_nRows; ++row) {
        if (!IsRowShown(row))
            continue;
        // With 1 fixed row and 1000 rows in total, rows 0 and 1 are measured now; if row 1 is 22
        // high, rows 2 to 999 get 22 as their estimate. A fixed row's height is not used for this,
        // so estimate stays -1 until a scrolled row is reached.
        if (row < m_nFixedRows || estimate < 0) {
            const int height = MeasureRowHeight(row);
            m_arRowHeights.set(static_cast<size_t>(row), static_cast<unsigned>(height));
            if (row >= m_nFixedRows)
                estimate = height;
        } else {
            m_arRowHeights.setUnmeasured(static_cast<size_t>(row), static_cast<unsigned>(estimate));
        }
    }
    ResetScrollBars();
}

void CGridCtrl::AutoSize(UINT autoSizeStyle)
{
    if (autoSizeStyle == GVS_DEFAULT)
        autoSizeStyle = m_nAutoSizeColumnStyle;
    const int startRow = (autoSizeStyle & GVS_HEADER) ? 0 : m_nFixedRows;
    const int endRow = (autoSizeStyle & GVS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
    if (m_bVirtualMode)
        SendCacheHintToParent(CCellRange(startRow, 0, endRow, m_nCols - 1));
    // Shown rows start from 1 rather than 0, because the loop below takes a height of 0 as hidden
    // and would skip them for good.
    for (int row = startRow; row <= endRow; ++row)
        if (IsRowShown(row))
            m_arRowHeights.set(static_cast<size_t>(row), 1);
    for (int col = 0; col < m_nCols; ++col) {
        if (GetColumnWidth(col) <= 0)
            continue;
        // The width restarts from 0 so that the column can shrink as well as grow; its visibility
        // was checked just before, while the old width was still there.
        m_arColWidths.set(static_cast<size_t>(col), 0);
        for (int row = startRow; row <= endRow; ++row) {
            if (GetRowHeight(row) <= 0)
                continue;
            if (CGridCellBase* cell = CellForReading(row, col)) {
                const QSize size = cell->GetCellExtent(nullptr);
                // Negative extents are raised to 0 before the cast, which would otherwise make
                // them enormous and win the comparison.
                m_arColWidths.set(static_cast<size_t>(col),
                    std::max(m_arColWidths[static_cast<size_t>(col)], static_cast<unsigned>(std::max(0, size.width()))));
                // A row grows as one column after another is read, so its height is final only
                // when the last shown column is done.
                m_arRowHeights.set(static_cast<size_t>(row),
                    std::max(m_arRowHeights[static_cast<size_t>(row)], static_cast<unsigned>(std::max(0, size.height()))));
            }
        }
    }
    if (m_bVirtualMode)
        SendCacheHintToParent(CCellRange());
    ResetScrollBars();
    Refresh();
}

// Spreads the difference between the client size and the content over the shown rows or
// columns. No size falls below one pixel, however small the window.
void CGridCtrl::ExpandToFit(CGridLineSizes& sizes, int fixedCount, bool expandFixed, int clientSize, long virtualSize)
{
    const int start = expandFixed ? 0 : fixedCount;
    const int total = static_cast<int>(sizes.size());
    int count = 0;
    // Hidden lines are left out of the count, so the shown ones share the difference among
    // themselves. With a client of 400, content of 340 and 3 shown lines, share is 20.
    for (int i = start; i < total; ++i)
        if (sizes[static_cast<size_t>(i)] > 0)
            ++count;
    if (count == 0)
        return;
    const long difference = clientSize - virtualSize;
    const long share = difference / count;
    long remainder = std::labs(difference) % count;
    const long step = difference >= 0 ? 1 : -1;
    for (int i = start; i < total; ++i) {
        const unsigned size = sizes[static_cast<size_t>(i)];
        long extra = 0;
        if (remainder > 0) {
            extra = step;
            --remainder;
        }
        if (size == 0)
            continue;
        // The sum is made in signed arithmetic and held at 1 or more, so a line of 5 with a share
        // of -20 becomes 1 instead of wrapping or turning hidden. The content can then stay larger
        // than the client.
        sizes.set(static_cast<size_t>(i), static_cast<unsigned>(std::max(1L, static_cast<long>(size) + share + extra)));
    }
}

void CGridCtrl::ExpandColumnsToFit(bool expandFixed)
{
    if (m_nCols <= 0 || (!expandFixed && m_nCols <= m_nFixedCols))
        return;
    // The bar is taken away on the assumption that the columns will fit. ResetScrollBars at the
    // end decides again from the new widths and brings it back if the one-pixel minimum left them
    // too wide.
    EnableScrollBars(SB_HORZ, false);
    ExpandToFit(m_arColWidths, m_nFixedCols, expandFixed, viewport()->width(), GetVirtualWidth());
    Refresh();
    ResetScrollBars();
}

void CGridCtrl::ExpandRowsToFit(bool expandFixed)
{
    if (m_nRows <= 0 || (!expandFixed && m_nRows <= m_nFixedRows))
        return;
    EnableScrollBars(SB_VERT, false);
    // ExpandToFit works on the stored sizes, so estimates have to be replaced by measured heights
    // first; otherwise both the total and the shares would rest on guesses.
    ResolveAllRowHeights();
    ExpandToFit(m_arRowHeights, m_nFixedRows, expandFixed, viewport()->height(), GetVirtualHeight());
    Refresh();
    ResetScrollBars();
}

void CGridCtrl::ExpandLastColumn()
{
    // Trailing hidden columns are passed over, so the space goes to the last one shown. Column 0
    // is not widened here, even when it is the only one visible.
    int last = m_nCols - 1;
    while (last >= 0 && GetColumnWidth(last) <= 0)
        --last;
    if (last <= 0)
        return;
    EnableScrollBars(SB_HORZ, false);
    const long difference = viewport()->width() - GetVirtualWidth();
    // The column only grows. With a viewport of 500, content of 420 and a last column of 60, it
    // becomes 140; content that is already too wide is left to the scroll bar.
    if (difference > 0) {
        m_arColWidths.set(static_cast<size_t>(last), m_arColWidths[static_cast<size_t>(last)] + static_cast<unsigned>(difference));
        Refresh();
    }
    ResetScrollBars();
}

void CGridCtrl::ExpandToFit(bool expandFixed)
{
    ExpandColumnsToFit(expandFixed);
    ExpandRowsToFit(expandFixed);
    // Fitting the rows can remove the vertical bar and so widen the viewport; the second pass over
    // the columns takes up that width.
    ExpandColumnsToFit(expandFixed);
    Refresh();
}

} // namespace UI::grid
