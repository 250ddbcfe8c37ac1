// Painting the grid: the order of cells and lines, the background, redrawing and invalidation.
#include "corestone/grid/GridCtrl.h"

#include "platform/gdi/GdiPaint.h"
#include "corestone/grid/GridTitleTip.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace UI::grid {

using namespace UI::gdi;

namespace {

// The painter's clip box as a GDI rectangle; without clipping, the whole device.
QRect clipBox(QPainter* p)
{
    // Qt's right() is the last pixel inside, while a GDI rectangle ends one past it, hence left
    // plus width: an area from 0 that is 100 wide ends at 100, not 99.
    QRect r = p->hasClipping() ? p->clipBoundingRect().toAlignedRect() : QRect(0, 0, p->device()->width(), p->device()->height());
    return makeRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

} // namespace

void CGridCtrl::Refresh()
{
    if (m_bAllowDraw)
        viewport()->update();
}

// Switching drawing back on repaints the whole viewport once, making up for the updates dropped
// meanwhile. The flag has to be set before Refresh, which does nothing while it is off. Passing
// true when drawing is already on repaints nothing.
void CGridCtrl::SetRedraw(bool allow, bool resetScrollBars)
{
    if (allow && !m_bAllowDraw) {
        m_bAllowDraw = true;
        Refresh();
    }
    m_bAllowDraw = allow;
    if (resetScrollBars)
        ResetScrollBars();
}

// Takes a GDI rectangle, one past the last pixel at right and bottom, and drops the request if it
// is empty or drawing is off.
void CGridCtrl::InvalidateClient(const QRect& gdiRect)
{
    if (m_bAllowDraw && !isEmptyRect(gdiRect))
        viewport()->update(area(gdiRect));
}

bool CGridCtrl::InvalidateCellRect(int row, int col)
{
    if (!m_bAllowDraw || !IsValid(row, col) || !IsCellVisible(row, col))
        return false;
    QRect rect;
    if (!GetCellRect(row, col, &rect))
        return false;
    // A cell's rectangle ends on its last pixel, but InvalidateClient expects one past it. Without
    // the extra pixel the right and bottom edges, where the grid lines run, would stay stale.
    InvalidateClient(rect.adjusted(0, 0, 1, 1));
    return true;
}

bool CGridCtrl::InvalidateCellRect(const CCellRange& range)
{
    if (!m_bAllowDraw)
        return false;
    // Cells scrolled out of view and fixed cells are cut away, so only the visible scrollable part
    // of the range is invalidated.
    const CCellRange cut = range.Intersect(GetVisibleNonFixedCellRange());
    QRect rect;
    if (!GetCellRangeRect(cut, &rect))
        return false;
    InvalidateClient(rect.adjusted(0, 0, 1, 1));
    return true;
}

// With a painter the cell is drawn at once, followed by its own grid lines; without one it is only
// invalidated and true is returned. False means that drawing is off, the cell is not visible or
// its Draw failed.
bool CGridCtrl::RedrawCell(int row, int col, QPainter* pDC)
{
    QRect rect;
    if (!m_bAllowDraw || !IsCellVisible(row, col) || !GetCellRect(row, col, &rect))
        return false;
    // Outside a paint event Qt paints nothing directly: the cell is invalidated instead.
    if (!pDC) {
        InvalidateCellRect(row, col);
        return true;
    }
    bool result = true;
    if (CGridCellBase* cell = CellForReading(row, col)) {
        cell->SetCoords(row, col);
        // The last argument is true here and false in OnDraw, where EraseBkgnd has already filled
        // the background.
        result = cell->Draw(pDC, row, col, rect, true);
    }
    // The lines lie on the last pixel row and column of the cell, where OnDraw puts them too.
    // Fixed cells get none here.
    if (row >= m_nFixedRows && col >= m_nFixedCols) {
        if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH)
            line(*pDC, QPoint(rect.left(), rect.bottom()), QPoint(rect.right() + 1, rect.bottom()), m_crGridLineColour);
        if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH)
            line(*pDC, QPoint(rect.right(), rect.top()), QPoint(rect.right(), rect.bottom() + 1), m_crGridLineColour);
    }
    return result;
}

bool CGridCtrl::RedrawRow(int row)
{
    bool result = true;
    // The call stands before the && so that a false result does not stop the remaining cells from
    // being redrawn. One column out of view is enough to make the whole result false.
    for (int col = 0; col < m_nCols; ++col)
        result = RedrawCell(row, col) && result;
    return result;
}

bool CGridCtrl::RedrawColumn(int col)
{
    bool result = true;
    // Goes through all rows in the same way, so rows scrolled out of view turn the result false.
    for (int row = 0; row < m_nRows; ++row)
        result = RedrawCell(row, col) && result;
    return result;
}

void CGridCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The clip must be set before OnDraw, which reads it back through clipBox to leave out cells
    // that need no painting.
    painter.setClipRegion(event->region());
    OnDraw(&painter);
    // Drawn after the cells so that it inverts their finished pixels.
    if (m_nResizeLine >= 0) {
        // The divider being dragged: a two-pixel inverted line.
        const QRect client = ClientRect();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(m_bResizeLineVertical ? QRect(m_nResizeLine, 0, 2, client.bottom())
                                               : QRect(0, m_nResizeLine, client.right(), 2),
            Qt::white);
    }
}

// Fills the fixed areas, the scrollable cells and the empty space beyond them, each with its own
// colour and only as far as the clip box calls for.
void CGridCtrl::EraseBkgnd(QPainter* pDC)
{
    const QRect clip = clipBox(pDC);
    if (isEmptyRect(clip))
        return;
    QRect vis;
    GetVisibleNonFixedCellRange(&vis);
    const int W = GetFixedColumnWidth();
    const int H = GetFixedRowHeight();
    const int L = clip.left(), T = clip.top(), R = clip.right(), B = clip.bottom();
    if (L < W && T < H)
        fillRect(*pDC, makeRect(L, T, W, H), m_cellFixedRowColDef.GetBackClr());
    if (L < W && T < vis.bottom())
        fillRect(*pDC, makeRect(L, T, W, vis.bottom()), m_cellFixedColDef.GetBackClr());
    if (T < H && R > W && L < vis.right())
        fillRect(*pDC, makeRect(W - 1, T, vis.right(), H), m_cellFixedRowDef.GetBackClr());
    // The overlap of the visible cells, the clip box and the area past the fixed cells. With
    // visible cells from x 40 to 300, a clip from 100 to 500 and 40 pixels of fixed columns, x 100
    // to 300 is filled.
    QRect cells = makeRect(std::max({vis.left(), L, W}), std::max({vis.top(), T, H}), std::min(vis.right(), R),
        std::min(vis.bottom(), B));
    fillRect(*pDC, cells, m_cellDefault.GetBackClr());
    if (vis.right() < R)
        fillRect(*pDC, makeRect(vis.right(), T, R, B), m_crGridBkColour);
    // Stops at the right end of the cells, because the strip to the right of them already reaches
    // down to the bottom of the clip.
    if (vis.bottom() < B && L < vis.right())
        fillRect(*pDC, makeRect(L, vis.bottom(), vis.right(), B), m_crGridBkColour);
}

// Paints in layers: background, the fixed corner, fixed columns, fixed rows, scrollable cells and
// last the grid lines, which would otherwise be covered by the cells.
void CGridCtrl::OnDraw(QPainter* pDC)
{
    if (!m_bAllowDraw)
        return;
    const QRect clip = clipBox(pDC);
    if (isEmptyRect(clip))
        return;
    EraseBkgnd(pDC);

    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    const CCellID topLeft = GetTopleftNonFixedCell();
    QRect visRect;
    const CCellRange visible = GetVisibleNonFixedCellRange(&visRect);
    // In virtual mode the parent learns the visible range before any cell is read, and gets an
    // empty range once painting is done.
    if (m_bVirtualMode)
        SendCacheHintToParent(visible);

    auto drawCell = [&](int row, int col, const QRect& rect) {
        if (CGridCellBase* cell = CellForReading(row, col)) {
            cell->SetCoords(row, col);
            cell->Draw(pDC, row, col, rect, false);
        }
    };
    // Rows firstRow..lastRow from y, columns firstCol..lastCol from x, culled by the clip box.
    auto drawBlock = [&](int firstRow, int lastRow, int y, int firstCol, int lastCol, int x0, bool cull) {
        for (int row = firstRow; row <= lastRow; ++row) {
            const int height = GetRowHeight(row);
            // Both ends are inclusive: a row at y 20 that is 18 high covers 20 to 37, and the next
            // starts at 38.
            const QRect rowRect = makeRect(0, y, 0, y + height - 1);
            // Advanced before the checks below, so that rows skipped above the clip box still push
            // the later ones down.
            y += height;
            // Past the bottom of the clip no later row can show, so the loop ends; a row above it,
            // or a hidden one, is merely skipped.
            if (cull && rowRect.top() > clip.bottom())
                break;
            if (height <= 0 || (cull && rowRect.bottom() < clip.top()))
                continue;
            int x = x0;
            for (int col = firstCol; col <= lastCol; ++col) {
                const int width = GetColumnWidth(col);
                const QRect rect = makeRect(x, rowRect.top(), x + width - 1, rowRect.bottom());
                x += width;
                if (cull && rect.left() > clip.right())
                    break;
                if (width <= 0 || (cull && rect.right() < clip.left()))
                    continue;
                drawCell(row, col, rect);
            }
        }
    };

    // The corner is drawn without culling. With no fixed rows the last row is -1 and the loop does
    // not run.
    drawBlock(0, m_nFixedRows - 1, 0, 0, m_nFixedCols - 1, 0, false);
    drawBlock(topLeft.row, visible.GetMaxRow(), fixedHeight, 0, m_nFixedCols - 1, 0, true);
    drawBlock(0, m_nFixedRows - 1, 0, topLeft.col, visible.GetMaxCol(), fixedWidth, true);
    drawBlock(topLeft.row, visible.GetMaxRow(), fixedHeight, topLeft.col, visible.GetMaxCol(), fixedWidth, true);

    if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
        int x = fixedWidth;
        for (int col = topLeft.col; col <= visible.GetMaxCol(); ++col) {
            const int width = GetColumnWidth(col);
            // A hidden column adds no width, and a line for it would only land on the one before.
            if (width <= 0)
                continue;
            x += width;
            // On the last pixel of the column: after 40 pixels of fixed columns and a column 60
            // wide, x is 100 and the line is at 99.
            line(*pDC, QPoint(x - 1, fixedHeight), QPoint(x - 1, visRect.bottom()), m_crGridLineColour);
        }
    }
    if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
        int y = fixedHeight;
        for (int row = topLeft.row; row <= visible.GetMaxRow(); ++row) {
            const int height = GetRowHeight(row);
            if (height <= 0)
                continue;
            y += height;
            line(*pDC, QPoint(fixedWidth, y - 1), QPoint(visRect.right(), y - 1), m_crGridLineColour);
        }
    }
    if (m_bVirtualMode)
        SendCacheHintToParent(CCellRange());
}

void CGridCtrl::OnFontChange()
{
    const UI::LOGFONTW lf = UI::fromQFont(font());
    // Has to come before the default cells get the new font.
    ResolveAllRowHeights(); // existing rows keep the sizes they had
    for (CGridDefaultCell* cell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
        cell->SetFont(&lf);
    Refresh();
}

// Only colours still equal to the remembered system colour are replaced, so a colour that was set
// differently survives the change.
void CGridCtrl::OnSysColorChange()
{
    const COLORREF windowText = sysColor(COLOR_WINDOWTEXT);
    const COLORREF window = sysColor(COLOR_WINDOW);
    const COLORREF face = sysColor(COLOR_3DFACE);
    const COLORREF shadow = sysColor(COLOR_3DSHADOW);
    for (CGridDefaultCell* cell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
        if (cell->GetTextClr() == m_crWindowText)
            cell->SetTextClr(windowText);
        if (cell->GetBackClr() == m_crWindowColour)
            cell->SetBackClr(window);
    }
    if (m_crGridBkColour == m_crShadow)
        m_crGridBkColour = shadow;
    // Updated last, since the comparisons above need the old values to recognise which colours
    // came from the system.
    m_crWindowText = windowText;
    m_crWindowColour = window;
    m_cr3DFace = face;
    m_crShadow = shadow;
    Refresh();
}

void CGridCtrl::OnSettingChange()
{
    OnSysColorChange();
    ReadRowsPerWheelNotch();
}

void CGridCtrl::changeEvent(QEvent* event)
{
    // The base class handles the event first; then a new font or palette is passed on to the
    // default cells.
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        OnFontChange();
    else if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        OnSysColorChange();
}

} // namespace UI::grid
