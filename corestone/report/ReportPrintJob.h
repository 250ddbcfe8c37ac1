#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

class QPrinter;
class QWidget;

namespace report {

class CReportPrint;
class IPrintTblContent;

// Runs one job of the report printer on a printer: the pages of the printer's page range
// (all pages when none is chosen). Returns the number of pages printed; 0 when the printer
// cannot be opened.
CORESTONE_EXPORT int PrintReport(QPrinter& printer, IPrintTblContent* content, const QString& projectPath,
    CReportPrint* engine = nullptr);

// The print preview of the content; printing from it runs the same job. The printer, when
// given, keeps the chosen page and printer settings. Returns the dialog's result.
CORESTONE_EXPORT int PreviewReport(IPrintTblContent* content, const QString& projectPath, QWidget* parent = nullptr,
    QPrinter* printer = nullptr, CReportPrint* engine = nullptr);

} // namespace report
