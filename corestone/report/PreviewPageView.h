#pragma once

#include "corestone/CorestoneExport.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <list>
#include <utility>

namespace report {

class CReportPageJob;

// The pages of a report job one below the other (or two side by side), on grey like paper
// on a desk. A page is painted by the job only when it comes into view, at the zoom of the
// moment, and a few painted pages are kept for scrolling back.
class CORESTONE_EXPORT CPreviewPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The zoom steps, smallest first: the whole page in the view, the page as wide as the
    // view (the preview opens so that this is about its real size), and twice that.
    enum Zoom { FitPage, FitWidth, Double };

    // `paper` is the sheet in millimetres, `margins` where the printable area lies on it.
    CPreviewPageView(CReportPageJob& job, QSizeF paper, QMarginsF margins, QWidget* parent = nullptr);
    ~CPreviewPageView() override;

    int PageCount() const;
    // The page at the top of the view (the first of the pair in two-page mode).
    int CurrentPage() const { return m_current; }
    void GoToPage(int page);
    int PagesAcross() const { return m_across; }
    void SetPagesAcross(int pages);
    Zoom GetZoom() const { return m_zoom; }
    void SetZoom(Zoom zoom);
    // Screen pixels per millimetre of paper at the present zoom.
    double PixelsPerMm() const;

    // The printable area of a page as the view paints it, `dpi` dots per inch.
    QImage RenderPage(int page, int dpi) const;

Q_SIGNALS:
    void currentPageChanged(int page);
    // A page was drawn on the screen.
    void pageShown(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int dpi() const;
    QSize pageSize() const;
    int rowHeight() const;
    int rowCount() const;
    QRect pageRect(int page) const;
    void relayout();
    const QImage& pageImage(int page);

    CReportPageJob& m_job;
    QSizeF m_paper;
    QMarginsF m_margins;
    Zoom m_zoom = FitWidth;
    int m_across = 1;
    int m_current = 1;
    bool m_moving = false;
    // Newest first, all painted at m_cacheDpi: a page painted at another scale is never
    // shown in a sheet of this one, whatever changed the scale (zoom, pages across, size).
    std::list<std::pair<int, QImage>> m_cache;
    int m_cacheDpi = 0;
};

} // namespace report
