#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/grid/GridCtrl.h"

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
// by the process; one job runs at a time.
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
};

// Runs one job of the report printer on a printer: the pages of the printer's page range
// (all pages when none is chosen). Returns the number of pages printed; 0 when the printer
// cannot be opened.
CORESTONE_EXPORT int PrintReport(QPrinter& printer, IPrintTblContent* content, const QString& projectPath,
    CReportPrint* engine = nullptr);
// The printer a print went to, as messages name it: its name or the file it writes.
CORESTONE_EXPORT QString PrinterDescription(const QPrinter& printer);
// The log line of a print that printed nothing.
CORESTONE_EXPORT QString FailedPrintLogLine(const QPrinter& printer);

// The print preview of the content (CReportPreview), modal; printing from it runs the same
// job. The printer, when given, keeps the chosen page and printer settings; `log`, when
// given, receives a print that failed. Returns the dialog's result.
CORESTONE_EXPORT int PreviewReport(IPrintTblContent* content, const QString& projectPath, QWidget* parent = nullptr,
    QPrinter* printer = nullptr, CReportPrint* engine = nullptr, std::function<void(const QString&)> log = {});

} // namespace report
