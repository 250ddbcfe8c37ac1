// The print preview of a 7,000-page report: from opening it to the first page on the
// screen. The table makes its rows when a page asks for them, as the report tables do; the
// preview of the Qt print support (every page recorded before one is shown) runs the same
// job for comparison.
#include "corestone/report/PreviewPageView.h"
#include "corestone/report/ReportPreview.h"
#include "corestone/report/ReportPrint.h"
#include "corestone/report/ReportPrintJob.h"
#include "corestone/report/ReportTblCols.h"
#include "include/IPrintTblContent.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <benchmark/benchmark.h>

namespace {

// With 28 rows a page this makes a table of 196,000 rows.
constexpr int Pages = 7000;
// Rows of an A4 page with 5 mm top and bottom margins, less the total row.
constexpr int RowsPerPage = 28;

// A table that stores nothing: each text is made from its row number when asked for, so a page
// costs the same wherever it lies in the report.
class DetailSheet : public report::IPrintTblContent {
public:
    void Reserved(int) override {}
    void SelectTbl(int) override {}
    QString GetTitle() override { return QStringLiteral("详细计算书"); }
    void GetCols(report::CReportTblCols* cols) override
    {
        using report::TblCol;
        // The widths are shares of the table width and add up to 1. The eight columns must agree
        // with GetColCount and with the eight texts a row that GetRows appends.
        cols->m_cols = {{QStringLiteral("序号"), 0.07, TblCol::AlignCenter}, {QStringLiteral("构件名称"), 0.18, TblCol::AlignLeft},
            {QStringLiteral("规格"), 0.15, TblCol::AlignLeft}, {QStringLiteral("材质"), 0.08, TblCol::AlignLeft},
            {QStringLiteral("计算式"), 0.24, TblCol::AlignLeft}, {QStringLiteral("数量"), 0.08, TblCol::AlignRight},
            {QStringLiteral("单位"), 0.08, TblCol::AlignCenter}, {QStringLiteral("质量(kg)"), 0.12, TblCol::AlignRight}};
    }
    int GetTotalRowCount() override { return 1; }
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>* totals) override
    {
        // last is exclusive, and a range that runs past the end of the table is cut off there.
        for (int r = first; r < last && r < GetRowCount(); ++r) {
            // Cells are appended row after row in column order. Row 250, for example, gives number
            // 251, the name ending in 2, the formula 4*36.7*1.05, count 6 and mass 350.25.
            rows->insert(rows->end(), {QString::number(r + 1), QStringLiteral("钢柱GZ-%1").arg(r / 100),
                QStringLiteral("H300×150×6.5×9"), QStringLiteral("Q235B"), QStringLiteral("%1*36.7*1.05").arg(r % 13 + 1),
                QString::number(r % 7 + 1), QStringLiteral("kg"), QStringLiteral("%1.25").arg(100 + r % 900)});
        }
        // One total row, as GetTotalRowCount says. Its value is fixed text and not a sum of the
        // rows.
        totals->insert(totals->end(), {QStringLiteral("小计"), QString(), QString(), QString(), QString(), QString(),
            QString(), QStringLiteral("28000.00")});
    }
    int GetRowCount() override { return Pages * RowsPerPage; }
    int GetColCount() override { return 8; }
};

// Shared by both previews so that they lay out the same pages. PDF output makes the result
// independent of the printers installed, and the margins are those RowsPerPage is worked out for.
void setUpA4(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 5, 10, 5),
        QPageLayout::Millimeter));
}

void BM_PreviewFirstPage(benchmark::State& state)
{
    DetailSheet sheet;
    QPrinter printer(QPrinter::HighResolution);
    setUpA4(printer);
    for (auto _ : state) {
        bool shown = false;
        {
            report::CReportPreview preview(&sheet, QStringLiteral("工程1.kqd"), printer);
            // Connected before show(), since a signal sent earlier would be missed and the loop
            // below would wait without end.
            QObject::connect(&preview.View(), &report::CPreviewPageView::pageShown, &preview, [&shown] { shown = true; });
            preview.show();
            // Sleeps until an event arrives instead of spinning.
            while (!shown)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Paused while the preview is still open, so that neither the page count check nor
            // closing the preview at the end of the block is timed.
            state.PauseTiming();
            // Guards the comparison: if the layout put another number of rows on a page, the
            // timing would be for a different job.
            if (preview.View().PageCount() != Pages)
                state.SkipWithError("wrong page count");
        }
        state.ResumeTiming();
    }
}
// Real time, because time spent waiting for events does not show up as processor time.
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Marks the first paint of a widget.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Once set, the flag stays set through later events.
        painted = painted || event->type() == QEvent::Paint;
        // Lets the event go on to the widget, which would otherwise not be painted.
        return false;
    }
};

void BM_PreviewFirstPageRecordingEveryPage(benchmark::State& state)
{
    DetailSheet sheet;
    QPrinter printer(QPrinter::HighResolution);
    setUpA4(printer);
    for (auto _ : state) {
        {
            QPrintPreviewDialog dialog(&printer);
            // The dialog asks for the report through this signal, and PrintReport then writes all
            // of it to the given printer.
            QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                [&sheet](QPrinter* target) { report::PrintReport(*target, &sheet, QStringLiteral("工程1.kqd")); });
            PaintWatch watch;
            // A scroll area is painted on its viewport, so the filter has to sit there and not on
            // the view itself.
            for (QGraphicsView* view : dialog.findChildren<QGraphicsView*>())
                view->viewport()->installEventFilter(&watch);
            dialog.show();
            while (!watch.painted)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
// Held to one iteration, since each one records all 7,000 pages.
BENCHMARK(BM_PreviewFirstPageRecordingEveryPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
