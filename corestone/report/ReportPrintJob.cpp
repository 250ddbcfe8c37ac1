#include "corestone/report/ReportPrintJob.h"

#include "corestone/grid/GridCtrl.h"
#include "corestone/report/PrintCanvas.h"
#include "corestone/report/ReportPrint.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

namespace report {

int PrintReport(QPrinter& printer, IPrintTblContent* content, const QString& projectPath, CReportPrint* engine)
{
    if (!engine)
        engine = CReportPrint::GetObj();
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    CPainterCanvas canvas(painter);
    UI::grid::CPrintInfo info;
    info.m_pPrinter = &printer;
    engine->BeforePrint(content, projectPath, &info, &canvas);
    engine->CalPageCount();
    int first = 1;
    int last = info.GetMaxPage();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = std::min(last, printer.toPage());
    }
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        if (printed > 0 && !printer.newPage())
            break;
        info.m_nCurPage = page;
        engine->OnPrepareDC();
        info.m_rectDraw = canvas.DrawRect();
        engine->OnPrint();
        ++printed;
    }
    engine->AfterPrint();
    painter.end();
    return printed;
}

int PreviewReport(IPrintTblContent* content, const QString& projectPath, QWidget* parent, QPrinter* printer,
    CReportPrint* engine)
{
    QPrinter ownPrinter(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(printer ? printer : &ownPrinter, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&](QPrinter* target) { PrintReport(*target, content, projectPath, engine); });
    return dialog.exec();
}

} // namespace report
