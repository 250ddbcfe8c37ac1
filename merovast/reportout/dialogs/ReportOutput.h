#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class CDlgSelReport;
class QPrinter;
class QWidget;

namespace report {
class IPrintTblContent;
}

namespace merovast {

// One print or preview of the chosen report table, as the result view runs it: the print
// dialog (its print to file gives a PDF), then the report printer's steps on the printer;
// or the preview, which prints through the same steps. Each job that ends, and a print
// dialog that is cancelled, tells `ended`.
class CReportPrintJob {
public:
    // `printer` (not owned) keeps the user's printer settings from job to job; without one
    // the job has its own.
    CReportPrintJob(QWidget* parent, QString projectPath, std::function<void()> ended, QPrinter* printer = nullptr);
    virtual ~CReportPrintJob();

    // With `askPrinter` the print dialog comes first; false when nothing was printed. A print
    // that fails (a printer that cannot be opened, a file that cannot be written) is logged
    // and told the user.
    bool Print(bool askPrinter = true);
    // The preview dialog's result.
    int Preview();
    // The pages of the last print.
    int PrintedPages() const { return m_pages; }

    // The table printed: the report content of registry slot 11; null when there is none.
    static report::IPrintTblContent* Content();

protected:
    // The print dialog; false when cancelled. Tests choose a PDF file instead.
    virtual bool AskPrinter(QPrinter& printer);
    // The printer of the jobs; tests name their own output file.
    virtual QPrinter& Printer();
    virtual int RunPreview(report::IPrintTblContent* content);

    QWidget* m_parent;

private:
    QString m_projectPath;
    std::function<void()> m_ended;
    QPrinter* m_printer;
    std::unique_ptr<QPrinter> m_ownPrinter;
    int m_pages = 0;
};

// The report commands of the main frame. The frame calls the command functions; the end of
// every print or preview job comes back as a queued call (message 0x4B4), which shows the
// chooser again until the user closes it. The frame owns this object; the chooser is a child
// of the frame.
//
//   32793 打印                OnPrint           32794 打印预览           OnPreview
//   32859 打印指定节点         OnPrintCurrent    32860 打印预览指定节点   OnPreviewCurrent
//   32814 输出到 Excel        OnExcel           57607 (tool bar)        OnDirectPrint, or
//                                               OnViewPrint while the result view is active
//   57606 打印设置             OnPrintSetup
class ReportOutput : public QObject {
    Q_OBJECT
public:
    // `projectPath` gives the document's path name for the page header.
    ReportOutput(QWidget* frame, std::function<QString()> projectPath);
    ~ReportOutput() override;

    void OnPrint();
    void OnPreview();
    void OnPrintCurrent();
    void OnPreviewCurrent();
    void OnExcel();
    void OnDirectPrint();
    // The result view's print: the last chosen table, with the print dialog.
    void OnViewPrint();
    // The page setup of the printer the jobs share, so the next print keeps it.
    void OnPrintSetup();

    // The printer kept from job to job.
    QPrinter& GetPrinter();

    // Message 0x4B4: a print or preview job ended (or its print dialog was cancelled).
    Q_INVOKABLE void OnPrintJobEnded();
    // Posts OnPrintJobEnded to this object's event queue.
    void PostPrintJobEnded();

    CDlgSelReport& SelReport();

    // Writes the chosen table to the workbook a typed name gives and tells the user; the
    // result of the output.
    bool WriteWorkbook(const QString& typedName);

protected:
    // The chooser, modal; tests answer it.
    virtual int ShowSelReport();
    // The save dialog for the workbook: the typed name, or empty when cancelled.
    virtual QString AskWorkbookName();
    // The overwrite prompt for the file that will be written.
    virtual bool ConfirmOverwrite(const QString& path);
    // A job over the frame; tests answer its print dialog.
    virtual std::unique_ptr<CReportPrintJob> MakeJob();

private:
    // A print command: the radio preset (-1 leaves it), the kind set, the chooser, the job.
    void RunCommand(int radio, bool print);

    QWidget* m_frame;
    std::function<QString()> m_projectPath;
    QPointer<CDlgSelReport> m_dialog;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace merovast
