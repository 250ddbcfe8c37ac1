#pragma once

#include "corestone/CorestoneExport.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QPrinter;
class QPushButton;

namespace report {

class CPreviewPageView;
class CReportPageJob;
class CReportPrint;
class IPrintTblContent;

// The print preview of a report table. Only the page count is worked out on opening; each
// page is painted when it comes into view, exactly as the printer will paint it. Its bar
// holds print, next and previous page, one or two pages, zoom in and out, and close; the
// print button asks for the printer and prints the whole job on it, and stays open, telling
// the user, when that printer cannot be opened or its file cannot be written. The pages keep
// the layout they opened with whatever paper the print chose.
class CORESTONE_EXPORT CReportPreview : public QDialog {
    Q_OBJECT
public:
    // None of the arguments is owned; all must outlive the dialog.
    CReportPreview(IPrintTblContent* content, const QString& projectPath, QPrinter& printer,
        CReportPrint* engine = nullptr, QWidget* parent = nullptr);
    ~CReportPreview() override;

    CPreviewPageView& View() { return *m_view; }
    // The print dialog; false when cancelled. Tests answer it.
    void SetAskPrinter(std::function<bool(QPrinter&)> ask) { m_askPrinter = std::move(ask); }
    // Where a failed print is logged besides the message to the user; none by default.
    void SetLog(std::function<void(const QString&)> log) { m_log = std::move(log); }

private:
    void print();
    void toggleTwoPages();
    void zoomBy(int steps);
    void updateBar();
    QPushButton* addButton(const QString& name, const QString& text);

    IPrintTblContent* m_content;
    QString m_projectPath;
    QPrinter& m_printer;
    CReportPrint* m_engine;
    std::unique_ptr<CReportPageJob> m_job;
    CPreviewPageView* m_view = nullptr;
    QHBoxLayout* m_bar = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_twoPages = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
    std::function<bool(QPrinter&)> m_askPrinter;
    std::function<void(const QString&)> m_log;
};

} // namespace report
