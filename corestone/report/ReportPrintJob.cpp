#include "corestone/report/ReportPrintJob.h"

#include "corestone/report/PrintCanvas.h"
#include "corestone/report/ReportPreview.h"
#include "corestone/report/ReportPrint.h"
#include "platform/file/FileReplacer.h"
#include "platform/msgbox/MessageBox.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace report {

namespace {

// The printer's page as it was when the job was laid out: a print from the preview may set
// the same printer up for other paper while the preview's job lives.
class JobCanvas : public CPainterCanvas {
public:
    JobCanvas(QPainter& painter, const QPaintDevice* attributes, int pageHeightMm)
        : CPainterCanvas(painter, attributes)
        , m_pageHeightMm(pageHeightMm)
    {
    }
    int GetVertSize() const override { return m_pageHeightMm; }

private:
    int m_pageHeightMm;
};

// The pages of the printer's range on `target`: the printer itself or the writer of its file.
int paintPages(CReportPageJob& job, const QPrinter& printer, QPagedPaintDevice& target)
{
    QPainter painter;
    if (!painter.begin(&target))
        return 0;
    int first = 1;
    int last = job.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = std::min(last, printer.toPage());
    }
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        if (printed > 0 && !target.newPage())
            break;
        job.PaintPage(page, painter);
        ++printed;
    }
    painter.end();
    return printed;
}

// Qt's own PDF output writes the file in place and passes over failed writes: a full disk
// left a PDF without its end where the earlier one was. The same pages go to a writer set
// up as the printer is, whose file takes the earlier one's place only when whole.
int printToFile(CReportPageJob& job, const QPrinter& printer, platform::WriteError* fileError)
{
    platform::FileReplacer file(printer.outputFileName());
    int printed = 0;
    if (file.open()) {
        QPdfWriter writer(file.device());
        writer.setPdfVersion(printer.pdfVersion());
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        printed = paintPages(job, printer, writer);
    }
    if (printed > 0 && file.commit())
        return printed;
    if (fileError)
        *fileError = file.error();
    return 0;
}

} // namespace

CReportPageJob::CReportPageJob(IPrintTblContent* content, const QString& projectPath, const QPaintDevice& printer,
    CReportPrint* engine)
    : m_content(content)
    , m_projectPath(projectPath)
    , m_printer(printer)
    , m_engine(engine ? engine : CReportPrint::GetObj())
    , m_pageHeightMm(printer.heightMM())
{
    // The page count needs the printer's page only: nothing is drawn yet.
    QPainter idle;
    JobCanvas canvas(idle, &m_printer, m_pageHeightMm);
    m_engine->BeforePrint(m_content, m_projectPath, &m_info, &canvas);
    m_engine->CalPageCount();
    m_rowsPerPage = m_engine->RowsPerPage();
    m_engine->BeforePrint(m_content, m_projectPath, &m_info, nullptr);
    m_info.m_rectDraw = CPainterCanvas::DrawRectOf(m_printer);
}

CReportPageJob::~CReportPageJob() { m_engine->AfterPrint(); }

void CReportPageJob::PaintPage(int page, QPainter& painter)
{
    JobCanvas canvas(painter, &m_printer, m_pageHeightMm);
    // The engine keeps the canvas of the page being painted only.
    m_engine->BeforePrint(m_content, m_projectPath, &m_info, &canvas);
    m_engine->SetRowsPerPage(m_rowsPerPage);
    m_info.m_nCurPage = page;
    m_engine->OnPrepareDC();
    m_engine->OnPrint();
    m_engine->BeforePrint(m_content, m_projectPath, &m_info, nullptr);
}

int PrintReport(QPrinter& printer, IPrintTblContent* content, const QString& projectPath, CReportPrint* engine,
    platform::WriteError* fileError)
{
    CReportPageJob job(content, projectPath, printer, engine);
    if (!printer.outputFileName().isEmpty())
        return printToFile(job, printer, fileError);
    return paintPages(job, printer, printer);
}

QString PrinterDescription(const QPrinter& printer)
{
    return printer.printerName() + printer.outputFileName();
}

QString FailedPrintMessage(const QPrinter& printer, const platform::WriteError& fileError)
{
    if (fileError.isSet())
        return QStringLiteral("打印失败：") + fileError.message(QStringLiteral("无法写入文件"));
    return QStringLiteral("打印失败: 打印机无法打开。\n") + PrinterDescription(printer);
}

QString FailedPrintLogLine(const QPrinter& printer, const platform::WriteError& fileError)
{
    if (fileError.isSet())
        return FailedPrintMessage(printer, fileError);
    return QStringLiteral("打印失败: 打印机无法打开 ") + PrinterDescription(printer);
}

void TellFailedPrint(const QPrinter& printer, const platform::WriteError& fileError, const QString& title,
    QWidget* parent, const std::function<void(const QString&)>& log)
{
    if (log)
        log(FailedPrintLogLine(printer, fileError));
    platform::messageBox(FailedPrintMessage(printer, fileError), title, platform::MB_OK | platform::MB_ICONERROR, parent);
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
