/*
 * Builds the preview dialog around a page job and a view that paints from it, and keeps the button
 * bar in step with the view. The constructor lays out the job first, since the view takes it by
 * reference together with the paper size and margins. Buttons change the view's page, zoom or
 * pages across, and updateBar then reads the view back to set the label and the enabled buttons.
 * Printing runs a second job on the same engine and printer, while the preview's own job stays
 * alive for further painting.
 */
#include "corestone/report/ReportPreview.h"

#include "corestone/report/PreviewPageView.h"
#include "corestone/report/ReportPrintJob.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace report {

namespace {

// Of the screen's free area, so that a page can be read without the window covering it all.
constexpr double ScreenShare = 0.9;
// The frames, margins and the space around a page, besides the scroll bar.
constexpr int ViewChrome = 40;

} // namespace

CReportPreview::CReportPreview(IPrintTblContent* content, const QString& projectPath, QPrinter& printer,
    CReportPrint* engine, QWidget* parent)
    : QDialog(parent)
    , m_content(content)
    , m_projectPath(projectPath)
    , m_printer(printer)
    , m_engine(engine)
    , m_job(std::make_unique<CReportPageJob>(content, projectPath, printer, engine))
    , m_askPrinter([this](QPrinter& target) {
        // The dialog stores the user's choices in the printer it is given, so the caller needs
        // only the yes or no.
        QPrintDialog dialog(&target, this);
        return dialog.exec() == QDialog::Accepted;
    })
{
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    const QPageLayout layout = printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    QMarginsF margins;
    // A full-page printer draws from the paper's edge, so its margins stay zero. Otherwise each
    // margin is the gap between paper and printable area: paper 210 mm wide, printable from 10 to
    // 200, gives 10 mm left and right.
    if (!printer.fullPage()) {
        const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
        margins = QMarginsF(printable.left() - paper.left(), printable.top() - paper.top(),
            paper.right() - printable.right(), paper.bottom() - printable.bottom());
    }
    m_view = new CPreviewPageView(*m_job, paper.size(), margins, this);

    // Must exist before the first addButton call, which appends to it.
    m_bar = new QHBoxLayout;
    QHBoxLayout* bar = m_bar;
    connect(addButton(QStringLiteral("print"), QStringLiteral("打印(&P)...")), &QPushButton::clicked, this,
        &CReportPreview::print);
    m_next = addButton(QStringLiteral("next"), QStringLiteral("下一页(&N)"));
    // Moves by as many pages as are shown side by side, so two-page view goes from 1-2 to 3-4.
    // updateBar disables the button when the last page is already in view.
    connect(m_next, &QPushButton::clicked, this, [this] { m_view->GoToPage(m_view->CurrentPage() + m_view->PagesAcross()); });
    m_previous = addButton(QStringLiteral("previous"), QStringLiteral("上一页(&V)"));
    connect(m_previous, &QPushButton::clicked, this, [this] { m_view->GoToPage(m_view->CurrentPage() - m_view->PagesAcross()); });
    m_twoPages = addButton(QStringLiteral("twoPages"), QStringLiteral("两页(&T)"));
    connect(m_twoPages, &QPushButton::clicked, this, &CReportPreview::toggleTwoPages);
    m_zoomIn = addButton(QStringLiteral("zoomIn"), QStringLiteral("放大(&I)"));
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { zoomBy(1); });
    m_zoomOut = addButton(QStringLiteral("zoomOut"), QStringLiteral("缩小(&O)"));
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { zoomBy(-1); });
    connect(addButton(QStringLiteral("close"), QStringLiteral("关闭(&C)")), &QPushButton::clicked, this, &QDialog::reject);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("page"));
    bar->addSpacing(12);
    bar->addWidget(m_pageLabel);
    bar->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(bar);
    column->addWidget(m_view, 1);
    connect(m_view, &CPreviewPageView::currentPageChanged, this, &CReportPreview::updateBar);

    // Tall as most of the screen and wide enough for a page at its real size: one page can be
    // read at once.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        // Millimetres to inches to screen pixels: 210 mm at 96 dpi gives 793 pixels, to which the
        // scroll bar is added.
        const int pageWidth = static_cast<int>(paper.width() / 25.4 * m_view->logicalDpiX())
            + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize size(std::min(static_cast<int>(free.width() * ScreenShare), pageWidth + ViewChrome),
            static_cast<int>(free.height() * ScreenShare));
        resize(size);
        move(free.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    // Fills the label and button states for the first time; later updates come from the signal and
    // the button handlers.
    updateBar();
}

// The view is deleted by hand because Qt would delete it as a child only in the base class
// destructor, after the member m_job is already gone.
CReportPreview::~CReportPreview()
{
    // The view paints from the job.
    delete m_view;
}

QPushButton* CReportPreview::addButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default otherwise, and Enter could then start a print.
    button->setAutoDefault(false);
    m_bar->addWidget(button);
    return button;
}

// Asks for the printer, prints the whole job and closes the dialog only if at least one page came
// out. The print's own job ends by clearing the engine's print info and canvas; the preview
// survives this because its job hands both to the engine again for each page it paints.
void CReportPreview::print()
{
    if (!m_askPrinter(m_printer))
        return;
    // New for each attempt, so an earlier file error is not reported again.
    platform::WriteError fileError;
    if (PrintReport(m_printer, m_content, m_projectPath, m_engine, &fileError) > 0) {
        accept();
        return;
    }
    // The user may choose another printer or file and try again without opening the preview anew.
    TellFailedPrint(m_printer, fileError, windowTitle(), this, m_log);
}

void CReportPreview::toggleTwoPages()
{
    m_view->SetPagesAcross(m_view->PagesAcross() == 1 ? 2 : 1);
    updateBar();
}

void CReportPreview::zoomBy(int steps)
{
    // Treats the zoom levels as whole numbers running from FitPage to Double; a step beyond either
    // end stays at that end.
    const int zoom = std::clamp(m_view->GetZoom() + steps, static_cast<int>(CPreviewPageView::FitPage),
        static_cast<int>(CPreviewPageView::Double));
    m_view->SetZoom(static_cast<CPreviewPageView::Zoom>(zoom));
    updateBar();
}

void CReportPreview::updateBar()
{
    const int page = m_view->CurrentPage();
    const int count = m_view->PageCount();
    // Last page in view, cut off at the page count: with two across and 5 pages, page 3 shows 3-4,
    // while page 5 gives min(5, 6) = 5 and the label names a single page.
    const int last = std::min(count, page + m_view->PagesAcross() - 1);
    m_pageLabel->setText(last > page ? QStringLiteral("第 %1-%2 页").arg(page).arg(last) : QStringLiteral("第 %1 页").arg(page));
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(last < count);
    // One key for both texts, so that it switches back and forth; 缩小 holds O.
    m_twoPages->setText(m_view->PagesAcross() == 1 ? QStringLiteral("两页(&T)") : QStringLiteral("一页(&T)"));
    // Stays enabled while two pages are shown, whatever the count, so that the user can get back
    // to one.
    m_twoPages->setEnabled(count > 1 || m_view->PagesAcross() == 2);
    m_zoomIn->setEnabled(m_view->GetZoom() < CPreviewPageView::Double);
    m_zoomOut->setEnabled(m_view->GetZoom() > CPreviewPageView::FitPage);
}

} // namespace report
