#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/grid/GridCtrl.h"
#include "platform/file/WriteError.h"

#include <QRect>
#include <QString>
#include <functional>

class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace report {

class CReportPrint;
class IPrintTblContent;

// One job of the report printer for a printer's page geometry: the layout pass fixes the
// page count once, then any page is painted on demand, on the printer itself or, for the
// preview, on another device standing for the printable area. Texts are measured on the
// printer either way, so a page is the same on screen and on paper. The engine is shared
// by the process: another job (a print from the preview) may lay out its own pages while
// this one lives, so the job keeps its page height and rows per page and paints with them.
class CORESTONE_EXPORT CReportPageJob {
public:
    // None of the arguments is owned; all must outlive the job. The layout pass runs here.
    CReportPageJob(IPrintTblContent* content, const QString& projectPath, const QPaintDevice& printer,
        CReportPrint* engine = nullptr);
    // Ends the job.
    ~CReportPageJob();
    CReportPageJob(const CReportPageJob&) = delete;
    CReportPageJob& operator=(const CReportPageJob&) = delete;

    int PageCount() const { return m_info.GetMaxPage(); }
    // The printable area in 0.01 mm, y up: (0, 0) to (width, -height).
    const QRect& DrawRect() const { return m_info.m_rectDraw; }
    // Page 1 to PageCount on an active painter whose device maps the printable area.
    void PaintPage(int page, QPainter& painter);

private:
    IPrintTblContent* m_content;
    QString m_projectPath;
    const QPaintDevice& m_printer;
    CReportPrint* m_engine;
    UI::grid::CPrintInfo m_info;
    int m_pageHeightMm = 0;
    int m_rowsPerPage = 0;
};

// Runs one job of the report printer on a printer: the pages of the printer's page range
// (all pages when none is chosen). A printer with an output file gets a PDF that replaces
// an earlier file only once it is whole. Returns the number of pages printed; 0 when the
// printer cannot be opened or the file cannot be written, which `fileError` then tells (the
// earlier file is left as it was).
CORESTONE_EXPORT int PrintReport(QPrinter& printer, IPrintTblContent* content, const QString& projectPath,
    CReportPrint* engine = nullptr, platform::WriteError* fileError = nullptr);
// The printer a print went to, as messages name it: its name or the file it writes.
CORESTONE_EXPORT QString PrinterDescription(const QPrinter& printer);
// What the user is told of a print that printed nothing: the file that could not be written
// and why, or else the printer that could not be opened.
CORESTONE_EXPORT QString FailedPrintMessage(const QPrinter& printer, const platform::WriteError& fileError = {});
// The log line of a print that printed nothing.
CORESTONE_EXPORT QString FailedPrintLogLine(const QPrinter& printer, const platform::WriteError& fileError = {});
// Logs (when `log` is given) and tells the user, in a message box over `parent`, a print
// that printed nothing.
CORESTONE_EXPORT void TellFailedPrint(const QPrinter& printer, const platform::WriteError& fileError,
    const QString& title, QWidget* parent, const std::function<void(const QString&)>& log);

// The print preview of the content (CReportPreview), modal; printing from it runs the same
// job. The printer, when given, keeps the chosen page and printer settings; `log`, when
// given, receives a print that failed. Returns the dialog's result.
CORESTONE_EXPORT int PreviewReport(IPrintTblContent* content, const QString& projectPath, QWidget* parent = nullptr,
    QPrinter* printer = nullptr, CReportPrint* engine = nullptr, std::function<void(const QString&)> log = {});

} // namespace report
