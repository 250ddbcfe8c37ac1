// Printing the grid on pages with a header, column headings, row headings and a footer. Page
// coordinates are logical units scaled to the paper, as one screen pixel is to a grid pixel.
#include "corestone/grid/GridCtrl.h"

#include "platform/gdi/GdiPaint.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace UI::grid {

using namespace UI::gdi;

namespace {

// Runs a print job from the choice of printer to the last page. Print calls OnBeginPrinting once,
// OnPrint for each page and OnEndPrinting last; the first has to come before the others because it
// creates m_pPrinterFont and works out the character size, logical page size, room for data and
// page count they use. OnPrint derives the starting row and column from the page number alone,
// leaves them in m_nCurrPrintRow and m_nPrintColumn, and calls helpers that draw from there.
// Between the parts of a page it shifts the painter's window, so each part can draw from its own
// zero point.
const QString sampleText = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");

// The text of the nearest window up the parent chain that has one.
QString ancestorText(const QWidget* widget)
{
    // The search starts with the widget itself, so a title set on the grid wins over those of its
    // parents.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty())
            return w->windowTitle();
    return QString();
}

// Moves the zero point by dx and dy relative to where it is now. The window is the logical area
// mapped to the paper, so it has to shift the opposite way: with its top at 0 and dy 24, the top
// becomes -24 and logical y 0 is drawn 24 units further down.
void moveOrigin(QPainter* p, int dx, int dy)
{
    QRect window = p->window();
    window.translate(-dx, -dy);
    p->setWindow(window);
}

// Sets the logical coordinates of the page's top left corner outright, whatever moveOrigin did
// before; the window size, and with it the scale, stays the same.
void setOrigin(QPainter* p, int x, int y)
{
    QRect window = p->window();
    window.moveTopLeft(QPoint(x, y));
    p->setWindow(window);
}

} // namespace

// A negative argument keeps the current value, so a caller can change one setting alone. Header,
// footer and gap are counted in text lines and left and right in characters; OnBeginPrinting and
// OnPrint multiply them by m_CharSize.
void CGridCtrl::SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom, int gap)
{
    if (header >= 0)
        m_nHeaderHeight = header;
    if (footer >= 0)
        m_nFooterHeight = footer;
    if (left >= 0)
        m_nLeftMargin = left;
    if (right >= 0)
        m_nRightMargin = right;
    if (top >= 0)
        m_nTopMargin = top;
    if (bottom >= 0)
        m_nBottomMargin = bottom;
    if (gap >= 0)
        m_nGap = gap;
}

void CGridCtrl::GetPrintMarginInfo(int& header, int& footer, int& left, int& right, int& top, int& bottom, int& gap) const
{
    header = m_nHeaderHeight;
    footer = m_nFooterHeight;
    left = m_nLeftMargin;
    right = m_nRightMargin;
    top = m_nTopMargin;
    bottom = m_nBottomMargin;
    gap = m_nGap;
}

void CGridCtrl::Print(QPrinter* printer)
{
    // Owns the printer only when the caller passed none. It is declared before the painter, so the
    // painter is destroyed first and never outlives its device.
    std::unique_ptr<QPrinter> own;
    if (!printer) {
        own = std::make_unique<QPrinter>();
        QPrintDialog dialog(own.get(), this);
        // The loop below goes through every page from the minimum to the maximum and looks at no
        // range or selection, so the dialog does not offer them.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialog.exec() != QDialog::Accepted)
            return;
        printer = own.get();
    }
    QString docName = QApplication::applicationDisplayName();
    if (docName.isEmpty())
        docName = ancestorText(this);
    printer->setDocName(docName);

    QPainter painter;
    if (!painter.begin(printer))
        return;
    CPrintInfo info;
    info.m_pPrinter = printer;
    const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
    info.m_rectDraw = makeRect(0, 0, page.width(), page.height());
    OnBeginPrinting(&painter, &info);
    bool complete = true;
    for (int pageNo = info.GetMinPage(); pageNo <= info.GetMaxPage(); ++pageNo) {
        // begin() has already opened the first page, so newPage() is called only from the second
        // on; calling it for the first too would put out a blank sheet.
        if (pageNo > info.GetMinPage() && !printer->newPage()) {
            complete = false;
            break;
        }
        info.m_nCurPage = pageNo;
        OnPrint(&painter, &info);
    }
    // Runs after a failed newPage() as well, so the printer font is released either way. The abort
    // has to come before end(), which would otherwise finish the incomplete document.
    OnEndPrinting(&painter, &info);
    if (!complete)
        printer->abort();
    painter.end();
}

void CGridCtrl::OnBeginPrinting(QPainter* pDC, CPrintInfo* info)
{
    if (!pDC || !info)
        return;
    auto* printer = dynamic_cast<QPrinter*>(pDC->device());
    const int printerDpiX = pDC->device()->logicalDpiX();
    const int printerDpiY = pDC->device()->logicalDpiY();
    const int screenDpiX = logicalDpiX();
    const int screenDpiY = logicalDpiY();

    // Frees a font left by an earlier call that had no matching OnEndPrinting.
    delete m_pPrinterFont;
    m_pPrinterFont = new QFont(QStringLiteral("Arial"));
    m_pPrinterFont->setPixelSize(10);
    m_pPrinterFont->setWeight(QFont::Normal);
    const QFontMetrics fm(*m_pPrinterFont);
    m_CharSize = QSize(fm.horizontalAdvance(sampleText) / 52, fm.height());

    // On a device that is not a QPrinter the whole surface counts as the page.
    const QRect page = printer ? printer->pageRect(QPrinter::DevicePixel).toRect()
                               : QRect(0, 0, pDC->device()->width(), pDC->device()->height());
    m_PaperSize = page.size();

    if (m_bWysiwygPrinting) {
        // Converts paper pixels to screen pixels and then takes three quarters, in whole numbers
        // from left to right. A width of 4960 at 600 dpi on a 96 dpi screen gives 793 and then
        // 594. Multiplying first matters: 96 / 600 alone would be 0.
        m_LogicalPageSize.setWidth(m_PaperSize.width() * screenDpiX / printerDpiX * 3 / 4);
        m_LogicalPageSize.setHeight(m_PaperSize.height() * screenDpiY / printerDpiY * 3 / 4);
    } else {
        // Here the page is made as wide as the grid with its side margins, and the paper scales to
        // that. The height follows the paper's proportions: a logical width of 1000 on paper of
        // 5000 by 7000 gives 1400. The product is taken in 64 bits so it cannot overflow an int.
        m_LogicalPageSize.setWidth(
            m_CharSize.width() * (m_nLeftMargin + m_nRightMargin) + static_cast<int>(GetVirtualWidth()));
        m_LogicalPageSize.setHeight(static_cast<int>(
            static_cast<long long>(m_LogicalPageSize.width()) * m_PaperSize.height() / std::max(1, m_PaperSize.width())));
    }

    // Height left for data rows once header, footer, both gaps and the fixed rows are taken off.
    // With a logical height of 1400, two lines each for header and footer, a gap of one, lines of
    // 12 and fixed rows of 20, this is 1400 - 6 * 12 - 20 = 1308.
    m_nPageHeight = m_LogicalPageSize.height()
        - (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_CharSize.height() - GetFixedRowHeight();

    int pages = 1;
    int total = 0;
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        total += GetRowHeight(row);
        // The row that no longer fits opens the next page, so its height starts the new total.
        // With room for 100 and rows of 40, the third row brings the total to 120 and begins page
        // 2 with 40. OnPrint repeats this count to find where a page starts, so the two must
        // change together.
        if (total > m_nPageHeight) {
            ++pages;
            total = GetRowHeight(row);
        }
    }

    m_nPageWidth = m_LogicalPageSize.width() - GetFixedColumnWidth()
        - m_CharSize.width() * (m_nLeftMargin + m_nRightMargin);
    m_nPageMultiplier = 1;
    // Only here can the columns spill over onto further sheets. They are split the way the rows
    // are, and each band of rows then takes m_nPageMultiplier sheets side by side. In the other
    // mode the multiplier stays 1.
    if (m_bWysiwygPrinting) {
        int width = 0;
        for (int col = m_nFixedCols; col < m_nCols; ++col) {
            width += GetColumnWidth(col);
            if (width > m_nPageWidth) {
                ++m_nPageMultiplier;
                width = GetColumnWidth(col);
            }
        }
        pages *= m_nPageMultiplier;
    }
    info->SetMaxPage(pages);
    info->m_nCurPage = 1;
}

void CGridCtrl::OnPrint(QPainter* pDC, CPrintInfo* info)
{
    if (!pDC || !info || !m_pPrinterFont)
        return;
    pDC->save();
    pDC->setFont(*m_pPrinterFont);
    const int cw = m_CharSize.width();
    const int ch = m_CharSize.height();
    // The viewport is in paper pixels and the window in logical units, so the painter scales all
    // drawing from one to the other. Starting the window at minus the left margin puts x 0 at the
    // inner edge of that margin.
    pDC->setViewport(0, 0, m_PaperSize.width(), m_PaperSize.height());
    pDC->setWindow(-m_nLeftMargin * cw, 0, m_LogicalPageSize.width(), m_LogicalPageSize.height());

    info->m_rectDraw = makeRect(0, 0, m_LogicalPageSize.width() - (m_nLeftMargin + m_nRightMargin) * cw,
        m_nHeaderHeight * ch);
    PrintHeader(pDC, info);
    // Leaves the zero point below the header, the gap and the space for the column headings, where
    // the row headings and data rows begin.
    moveOrigin(pDC, 0, m_nHeaderHeight * ch);
    moveOrigin(pDC, 0, m_nGap * ch);
    moveOrigin(pDC, 0, GetFixedRowHeight());

    const int multiplier = std::max(1, m_nPageMultiplier);
    // Sheets are numbered across first, then down. With a multiplier of 3, page 5 has remainder 2,
    // so it is the second band of rows at offset 1; page 6 has remainder 0 and is the last sheet
    // of that same band, at offset 2.
    const int remainder = info->m_nCurPage % multiplier;
    const int verticalPage = info->m_nCurPage / multiplier + (remainder ? 1 : 0);
    const int horizontalOffset = (remainder == 0 ? multiplier : remainder) - 1;

    m_nCurrPrintRow = m_nFixedRows;
    int page = 1;
    int total = 0;
    // Walks the rows from the top until the wanted band is reached. The break comes before the
    // increment, so m_nCurrPrintRow stays on the row that overflowed the band before, which is the
    // first one of this page.
    while (m_nCurrPrintRow < m_nRows && page < verticalPage) {
        total += GetRowHeight(m_nCurrPrintRow);
        if (total > m_nPageHeight) {
            ++page;
            if (page == verticalPage)
                break;
            total = GetRowHeight(m_nCurrPrintRow);
        }
        ++m_nCurrPrintRow;
    }

    // Skips one sheet's worth of columns per offset. The column that does not fit ends the inner
    // loop without being passed over, so it opens the next sheet.
    m_nPrintColumn = m_nFixedCols;
    for (int h = 0; h < horizontalOffset; ++h) {
        int width = 0;
        while (m_nPrintColumn < m_nCols) {
            width += GetColumnWidth(m_nPrintColumn);
            if (width > m_nPageWidth)
                break;
            ++m_nPrintColumn;
        }
    }

    PrintRowButtons(pDC, info);

    info->m_rectDraw.setBottom(GetFixedRowHeight());
    // Steps back up over the fixed rows to draw the column headings, then the later move goes down
    // again and right past the fixed columns to the data cells. The three parts line up only while
    // these shifts balance.
    moveOrigin(pDC, 0, -GetFixedRowHeight());
    // The headings start with the fixed columns on every page, so the page is as much wider
    // for them; otherwise the last data column of a page would lose its heading.
    m_nPageWidth += GetFixedColumnWidth();
    // On the leftmost sheet the headings can run from column 0 in one go. Setting the column to 0
    // keeps PrintColumnHeadings from drawing the fixed columns separately first; it is put back
    // because the data loop starts from it.
    if (m_nPrintColumn == m_nFixedCols) {
        m_nPrintColumn = 0;
        PrintColumnHeadings(pDC, info);
        m_nPrintColumn = m_nFixedCols;
    } else {
        PrintColumnHeadings(pDC, info);
    }
    m_nPageWidth -= GetFixedColumnWidth();
    moveOrigin(pDC, GetFixedColumnWidth(), GetFixedRowHeight());

    QRect rect = makeRect(0, 0, 0, -1);
    const bool horz = m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH;
    const bool vert = m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH;
    const COLORREF black = RGB(0, 0, 0);
    for (int row = m_nCurrPrintRow; row < m_nRows; ++row) {
        rect.setTop(rect.bottom() + 1);
        rect.setBottom(rect.top() + GetRowHeight(row) - 1);
        if (rect.bottom() > m_nPageHeight)
            break;
        // Rectangles include their last pixel, so a right edge of -1 makes the first cell start at
        // 0. Columns of 50 and 30 then cover 0 to 49 and 50 to 79.
        rect.setRight(-1);
        for (int col = m_nPrintColumn; col < m_nCols; ++col) {
            rect.setLeft(rect.right() + 1);
            rect.setRight(rect.left() + GetColumnWidth(col) - 1);
            if (rect.right() > m_nPageWidth)
                break;
            // A missing cell prints nothing, but its grid lines are still drawn below.
            if (CGridCellBase* cell = CellForReading(row, col))
                cell->PrintCell(pDC, row, col, rect);
            if (horz) {
                line(*pDC, QPoint(rect.left() - (col ? 1 : 0), rect.bottom()), QPoint(rect.right() + 1, rect.bottom()), black);
                // Data rows start at m_nFixedRows, so row 0 gets here only in a grid without fixed
                // rows, where no heading has drawn the top line. The check for column 0 below does
                // the same for the left line.
                if (row == 0)
                    line(*pDC, QPoint(rect.left() - (col ? 1 : 0), rect.top()), QPoint(rect.right() + 1, rect.top()), black);
            }
            if (vert) {
                line(*pDC, QPoint(rect.right(), rect.top() - (row != m_nCurrPrintRow ? 1 : 0)),
                    QPoint(rect.right(), rect.bottom() + 1), black);
                if (col == 0)
                    line(*pDC, QPoint(rect.left(), rect.top()), QPoint(rect.left(), rect.bottom() + 1), black);
            }
        }
    }

    info->m_rectDraw.setTop(0);
    info->m_rectDraw.setBottom(m_nFooterHeight * ch);
    // Puts y 0 at the footer's height above the bottom of the page. With a logical height of 1400
    // and a footer of 24 the window starts at -1376, which leaves 24 units below the zero point.
    setOrigin(pDC, -m_nLeftMargin * cw, m_nFooterHeight * ch - m_LogicalPageSize.height());
    PrintFooter(pDC, info);
    setOrigin(pDC, 0, 0);
    pDC->restore();
}

// Setting the pointer to null also makes OnPrint return at once until OnBeginPrinting has run
// again.
void CGridCtrl::OnEndPrinting(QPainter*, CPrintInfo*)
{
    delete m_pPrinterFont;
    m_pPrinterFont = nullptr;
}

// Draws into the rectangle OnPrint has put in info. The window title goes in the middle and the
// application name on the right; either is left out when empty, while the line beneath is drawn
// regardless.
void CGridCtrl::PrintHeader(QPainter* pDC, CPrintInfo* info)
{
    const QRect rect = info->m_rectDraw;
    QFont bold = m_pPrinterFont ? *m_pPrinterFont : pDC->font();
    bold.setWeight(QFont::Bold);
    pDC->save();
    pDC->setFont(bold);
    pDC->setPen(Qt::black);
    const QString centre = ancestorText(this);
    const QString right = QApplication::applicationDisplayName();
    if (!centre.isEmpty())
        drawText(*pDC, rect, centre, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    if (!right.isEmpty())
        drawText(*pDC, rect, right, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    line(*pDC, QPoint(rect.left(), rect.bottom()), QPoint(rect.right(), rect.bottom()), RGB(0, 0, 0));
    pDC->restore();
}

void CGridCtrl::PrintFooter(QPainter* pDC, CPrintInfo* info)
{
    const QRect rect = info->m_rectDraw;
    QFont bold = m_pPrinterFont ? *m_pPrinterFont : pDC->font();
    bold.setWeight(QFont::Bold);
    pDC->save();
    line(*pDC, QPoint(rect.left(), rect.top()), QPoint(rect.right(), rect.top()), RGB(0, 0, 0));
    pDC->setFont(bold);
    pDC->setPen(Qt::black);
    const QString pages = QStringLiteral("Page %1 of %2").arg(info->m_nCurPage).arg(info->GetMaxPage());
    // The clock is read for each page, so the times within one job can differ.
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yy HH:mm:ss"));
    drawText(*pDC, rect, pages, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    drawText(*pDC, rect, date, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    pDC->restore();
}

// Draws the fixed rows across the sheet. When m_nPrintColumn is at or past the fixed columns,
// those are drawn first and the sheet's own columns follow; rect is not reset between the two
// calls, so the second continues where the first stopped.
void CGridCtrl::PrintColumnHeadings(QPainter* pDC, CPrintInfo*)
{
    if (m_pPrinterFont)
        pDC->setFont(*m_pPrinterFont);
    QRect rect = makeRect(0, 0, 0, -1);
    for (int row = 0; row < m_nFixedRows; ++row) {
        rect.setTop(rect.bottom() + 1);
        rect.setBottom(rect.top() + GetRowHeight(row) - 1);
        rect.setRight(-1);
        bool first = true;
        if (m_nPrintColumn >= m_nFixedCols) {
            PrintFixedRowCells(0, m_nFixedCols, row, rect, pDC, first);
            first = true;
        }
        PrintFixedRowCells(m_nPrintColumn, m_nCols, row, rect, pDC, first);
    }
}

// Draws one stretch of a heading row, moving rect along so that a following call can carry on from
// it. While first is true, the next cell also gets a line on its left, after which the flag is
// cleared. The limit is m_nPageWidth, which OnPrint widens by the fixed columns for the duration
// of the headings.
void CGridCtrl::PrintFixedRowCells(int startCol, int endCol, int& row, QRect& rect, QPainter* pDC, bool& first)
{
    const bool horz = m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH;
    const bool vert = m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH;
    const COLORREF black = RGB(0, 0, 0);
    for (int col = startCol; col < endCol; ++col) {
        rect.setLeft(rect.right() + 1);
        rect.setRight(rect.left() + GetColumnWidth(col) - 1);
        if (rect.right() > m_nPageWidth)
            break;
        if (CGridCellBase* cell = CellForReading(row, col))
            cell->PrintCell(pDC, row, col, rect);
        if (horz) {
            line(*pDC, QPoint(rect.left() - (col ? 1 : 0), rect.bottom()), QPoint(rect.right() + 1, rect.bottom()), black);
            if (row == 0)
                line(*pDC, QPoint(rect.left() - (col ? 1 : 0), rect.top()), QPoint(rect.right() + 1, rect.top()), black);
        }
        if (vert) {
            line(*pDC, QPoint(rect.right(), rect.top() - (row ? 1 : 0)), QPoint(rect.right(), rect.bottom() + 1), black);
            if (first) {
                line(*pDC, QPoint(rect.left() - 1, rect.top() - (row ? 1 : 0)), QPoint(rect.left() - 1, rect.bottom() + 1),
                    black);
                first = false;
            }
        }
    }
}

// Draws the fixed columns beside the data, one column at a time from top to bottom. It starts at
// m_nCurrPrintRow, so OnPrint has to find the page's first row before calling it.
void CGridCtrl::PrintRowButtons(QPainter* pDC, CPrintInfo*)
{
    if (m_pPrinterFont)
        pDC->setFont(*m_pPrinterFont);
    const bool horz = m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH;
    const bool vert = m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH;
    const COLORREF black = RGB(0, 0, 0);
    QRect rect = makeRect(-1, 0, -1, 0);
    for (int col = 0; col < m_nFixedCols; ++col) {
        rect.setLeft(rect.right() + 1);
        rect.setRight(rect.left() + GetColumnWidth(col) - 1);
        rect.setBottom(-1);
        for (int row = m_nCurrPrintRow; row < m_nRows; ++row) {
            rect.setTop(rect.bottom() + 1);
            rect.setBottom(rect.top() + GetRowHeight(row) - 1);
            if (rect.bottom() > m_nPageHeight)
                break;
            if (CGridCellBase* cell = CellForReading(row, col))
                cell->PrintCell(pDC, row, col, rect);
            if (horz) {
                line(*pDC, QPoint(rect.left() - (col ? 1 : 0), rect.bottom()), QPoint(rect.right() + 1, rect.bottom()), black);
                if (row == m_nCurrPrintRow)
                    line(*pDC, QPoint(rect.left() - (col ? 1 : 0), rect.top() - 1), QPoint(rect.right() + 1, rect.top() - 1),
                        black);
            }
            if (vert) {
                line(*pDC, QPoint(rect.right(), rect.top() - (row != m_nCurrPrintRow ? 1 : 0)),
                    QPoint(rect.right(), rect.bottom() + 1), black);
                if (col == 0)
                    line(*pDC, QPoint(rect.left(), rect.top()), QPoint(rect.left(), rect.bottom() + 1), black);
            }
        }
    }
}

} // namespace UI::grid
