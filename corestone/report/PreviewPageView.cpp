/*
 * Shows report pages as sheets in a scrolling view and has the job paint a page when it comes into
 * sight. Viewport size, zoom and pages across determine dpi(), from which page size, row height
 * and page positions derive, so a change to one of them calls relayout. m_current follows user
 * scrolling through scrollContentsBy, while GoToPage sets it directly; m_moving keeps the view's
 * own scroll bar changes out of the first path. paintEvent picks the visible rows and takes their
 * images from a cache held at one scale.
 */
#include "corestone/report/PreviewPageView.h"

#include "corestone/report/ReportPrintJob.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

namespace report {

namespace {

constexpr int Gap = 12;
constexpr int ShadowOffset = 3;
constexpr double MmPerInch = 25.4;
constexpr int MinDpi = 8;
constexpr int MaxDpi = 1200;
// Two screens of pages in two-page mode and some to scroll back to.
constexpr std::size_t CachedPages = 16;

int toPixels(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / MmPerInch)); }

} // namespace

CPreviewPageView::CPreviewPageView(CReportPageJob& job, QSizeF paper, QMarginsF margins, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_job(job)
    , m_paper(paper)
    , m_margins(margins)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // A scroll bar that came and went would change the width a page is fitted to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

CPreviewPageView::~CPreviewPageView() = default;

// Reports at least one page, so clamping to 1..PageCount() stays valid for an empty job.
int CPreviewPageView::PageCount() const { return std::max(1, m_job.PageCount()); }

int CPreviewPageView::dpi() const
{
    // The gaps at both sides and between pages come off first. A viewport 818 wide with one 210 mm
    // sheet leaves 794 pixels, or 96.04 dpi, floored to 96; Double gives 192.
    const double width = viewport()->width() - (m_across + 1) * Gap;
    double result = width / (m_across * m_paper.width()) * MmPerInch;
    if (m_zoom == FitPage)
        result = std::min(result, (viewport()->height() - 2.0 * Gap) / m_paper.height() * MmPerInch);
    else if (m_zoom == Double)
        result *= 2;
    // A viewport smaller than the gaps gives a negative figure, which the lower bound turns into a
    // usable scale.
    return std::clamp(static_cast<int>(std::floor(result)), MinDpi, MaxDpi);
}

double CPreviewPageView::PixelsPerMm() const { return dpi() / MmPerInch; }

QSize CPreviewPageView::pageSize() const
{
    const int d = dpi();
    return QSize(toPixels(m_paper.width(), d), toPixels(m_paper.height(), d));
}

int CPreviewPageView::rowHeight() const { return pageSize().height() + Gap; }

// Rounds up: 5 pages two across make (5 + 1) / 2 = 3 rows.
int CPreviewPageView::rowCount() const { return (PageCount() + m_across - 1) / m_across; }

// The result is in viewport coordinates, with the scroll offsets taken off. Two across, page 4 has
// index 3 and so sits in column 1 of row 1.
QRect CPreviewPageView::pageRect(int page) const
{
    const QSize size = pageSize();
    const int contentWidth = Gap + m_across * (size.width() + Gap);
    const int centring = std::max(0, (viewport()->width() - contentWidth) / 2);
    const int index = page - 1;
    const int x = centring + Gap + (index % m_across) * (size.width() + Gap) - horizontalScrollBar()->value();
    const int y = Gap + (index / m_across) * rowHeight() - verticalScrollBar()->value();
    return QRect(QPoint(x, y), size);
}

void CPreviewPageView::relayout()
{
    const QSize size = pageSize();
    const QSize view = viewport()->size();
    // Computed in 64 bits because many tall pages can exceed an int; the scroll range is then
    // capped at INT_MAX.
    const qint64 height = Gap + static_cast<qint64>(rowCount()) * rowHeight();
    const int width = Gap + m_across * (size.width() + Gap);
    // setRange can clamp the value and so trigger scrollContentsBy, which would change m_current
    // before GoToPage below returns to it.
    m_moving = true;
    verticalScrollBar()->setRange(0, static_cast<int>(std::clamp<qint64>(height - view.height(), 0, INT_MAX)));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    m_moving = false;
    GoToPage(m_current);
}

void CPreviewPageView::GoToPage(int page)
{
    page = std::clamp(page, 1, PageCount());
    // The first page of its row stands for the row.
    page -= (page - 1) % m_across;
    m_moving = true;
    // Near the end the bar stops short of this value; m_current still becomes the requested page,
    // since scrollContentsBy is held off.
    verticalScrollBar()->setValue((page - 1) / m_across * rowHeight());
    m_moving = false;
    // Needed when the bar's value did not change, as after a zoom on page 1, where no scrolling
    // would trigger a repaint.
    viewport()->update();
    if (page != m_current) {
        m_current = page;
        Q_EMIT currentPageChanged(page);
    }
}

void CPreviewPageView::SetPagesAcross(int pages)
{
    pages = std::clamp(pages, 1, 2);
    if (pages == m_across)
        return;
    m_across = pages;
    relayout();
}

void CPreviewPageView::SetZoom(Zoom zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    relayout();
}

void CPreviewPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void CPreviewPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (m_moving)
        return;
    // The row whose start is nearest counts as current: with rows 1135 high, a value of 600 rounds
    // to row 1, which is page 3 two across.
    const int row = static_cast<int>(std::lround(static_cast<double>(verticalScrollBar()->value()) / rowHeight()));
    const int page = std::clamp(row * m_across + 1, 1, PageCount());
    if (page != m_current) {
        m_current = page;
        Q_EMIT currentPageChanged(page);
    }
}

QImage CPreviewPageView::RenderPage(int page, int dotsPerInch) const
{
    const QRect& draw = m_job.DrawRect();
    // DrawRect is in 0.01 mm with a negative bottom, hence the division by 100 and the sign. The
    // minimum of one pixel keeps the image from being null.
    const QSize size(std::max(1, toPixels(draw.right() / 100.0, dotsPerInch)),
        std::max(1, toPixels(-draw.bottom() / 100.0, dotsPerInch)));
    QImage image(size, QImage::Format_RGB32);
    // The canvas maps millimetres through the image's resolution.
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_job.PaintPage(page, painter);
    return image;
}

// Keeps the most recently used page at the front and drops the back one beyond CachedPages. The
// returned reference holds until a later call evicts that page or clears the list on a scale
// change.
const QImage& CPreviewPageView::pageImage(int page)
{
    const int d = dpi();
    if (d != m_cacheDpi) {
        m_cache.clear();
        m_cacheDpi = d;
    }
    const auto found = std::find_if(m_cache.begin(), m_cache.end(), [page](const auto& entry) { return entry.first == page; });
    if (found != m_cache.end()) {
        m_cache.splice(m_cache.begin(), m_cache, found);
        return m_cache.front().second;
    }
    m_cache.emplace_front(page, RenderPage(page, d));
    if (m_cache.size() > CachedPages)
        m_cache.pop_back();
    return m_cache.front().second;
}

void CPreviewPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int d = dpi();
    const QPoint printable(toPixels(m_margins.left(), d), toPixels(m_margins.top(), d));
    const int top = verticalScrollBar()->value();
    // Taking off Gap keeps a row of which only the shadow is still visible: with rows 1135 high
    // and top at 1135, (1135 - 12) / 1135 gives row 0.
    const int firstRow = std::max(0, (top - Gap) / rowHeight());
    const int lastRow = std::min(rowCount() - 1, (top + viewport()->height()) / rowHeight());
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < m_across; ++column) {
            const int page = row * m_across + column + 1;
            if (page > PageCount())
                break;
            const QRect sheet = pageRect(page);
            if (!event->rect().intersects(sheet.adjusted(0, 0, ShadowOffset, ShadowOffset)))
                continue;
            painter.fillRect(sheet.translated(ShadowOffset, ShadowOffset), Qt::black);
            // Only the paper's shadow may show.
            if (!event->rect().intersects(sheet))
                continue;
            painter.fillRect(sheet, Qt::white);
            painter.save();
            // The image holds just the printable area and is shifted by the margins; the clip
            // stops it from running over the sheet's edge.
            painter.setClipRect(sheet);
            painter.drawImage(sheet.topLeft() + printable, pageImage(page));
            painter.restore();
            // Sent at each repaint of the sheet, so listeners can get the same page repeatedly.
            Q_EMIT pageShown(page);
        }
    }
}

} // namespace report
