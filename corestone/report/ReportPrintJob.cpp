#include "corestone/report/ReportPrintJob.h"

#include "corestone/report/PrintCanvas.h"
#include "corestone/report/ReportPreview.h"
#include "corestone/report/ReportPrint.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace report {

CReportPageJob::CReportPageJob(IPrintTblContent* content, const QString& projectPath, const QPaintDevice& printer,
    CReportPrint* engine)
    : m_content(content)
    , m_projectPath(projectPath)
    , m_printer(printer)
    , m_engine(engine ? engine : CReportPrint::GetObj())
{
    // The page count needs the printer's page only: nothing is drawn yet.
    QPainter idle;
    CPainterCanvas canvas(idle, &m_printer);
    m_engine->BeforePrint(m_content, m_projectPath, &m_info, &canvas);
    m_engine->CalPageCount();
    m_engine->BeforePrint(m_content, m_projectPath, &m_info, nullptr);
    m_info.m_rectDraw = CPainterCanvas::DrawRectOf(m_printer);
}

CReportPageJob::~CReportPageJob() { m_engine->AfterPrint(); }

void CReportPageJob::PaintPage(int page, QPainter& painter)
{
    CPainterCanvas canvas(painter, &m_printer);
    // The engine keeps the canvas of the page being painted only.
    m_engine->BeforePrint(m_content, m_projectPath, &m_info, &canvas);
    m_info.m_nCurPage = page;
    m_engine->OnPrepareDC();
    m_engine->OnPrint();
    m_engine->BeforePrint(m_content, m_projectPath, &m_info, nullptr);
}

int PrintReport(QPrinter& printer, IPrintTblContent* content, const QString& projectPath, CReportPrint* engine)
{
    CReportPageJob job(content, projectPath, printer, engine);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    int first = 1;
    int last = job.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = std::min(last, printer.toPage());
    }
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        if (printed > 0 && !printer.newPage())
            break;
        job.PaintPage(page, painter);
        ++printed;
    }
    painter.end();
    return printed;
}

QString PrinterDescription(const QPrinter& printer)
{
    return printer.printerName() + printer.outputFileName();
}

QString FailedPrintLogLine(const QPrinter& printer)
{
    return QStringLiteral("打印失败: 打印机无法打开 ") + PrinterDescription(printer);
}

int PreviewReport(IPrintTblContent* content, const QString& projectPath, QWidget* parent, QPrinter* printer,
    CReportPrint* engine, std::function<void(const QString&)> log)
{
    QPrinter ownPrinter(QPrinter::HighResolution);
    CReportPreview preview(content, projectPath, printer ? *printer : ownPrinter, engine, parent);
    preview.SetLog(std::move(log));
    return preview.exec();
}

} // namespace report
