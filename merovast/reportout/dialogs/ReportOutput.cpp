/*
 * Runs the report commands: choose a table, then print, preview or write it to a workbook. A
 * command sets the export kind, shows the shared chooser and starts a short-lived CReportPrintJob
 * on the shared printer. When the job ends, it posts OnPrintJobEnded, which reads the kind and
 * opens the chooser again, so the user can go from report to report until the chooser is
 * cancelled. Excel output has no job and loops inside OnExcel instead. The chosen table is not
 * passed along; the jobs and the workbook writer fetch the content object from the singleton.
 */
#include "merovast/reportout/dialogs/ReportOutput.h"

#include "corestone/report/ReportPrintJob.h"
#include "formwell/model/vlSingleton.h"
#include "include/IPrintTblContent.h"
#include "ledgerbook/reports/ReportTblOpt.h"
#include "merovast/reportout/dialogs/DlgSelReport.h"
#include "merovast/reportout/model/WorkbookOutput.h"
#include "platform/msgbox/MessageBox.h"
#include "plotpad/dialogs/DialogRunner.h"
#include "platform/text/NumberText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace merovast {

// A null printer is allowed: Printer() then makes one that the job owns. A printer passed in is
// only borrowed and must outlive the job.
CReportPrintJob::CReportPrintJob(QWidget* parent, QString projectPath, std::function<void()> ended, QPrinter* printer)
    : m_parent(parent)
    , m_projectPath(std::move(projectPath))
    , m_ended(std::move(ended))
    , m_printer(printer)
{
}

CReportPrintJob::~CReportPrintJob() = default;

// Null when the singleton's slot cannot be had. Print and Preview then skip their work but still
// report the end.
report::IPrintTblContent* CReportPrintJob::Content()
{
    try {
        return static_cast<report::IPrintTblContent*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_REPORT));
    } catch (const std::overflow_error&) {
        return nullptr;
    }
}

QPrinter& CReportPrintJob::Printer()
{
    if (!m_printer) {
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer = m_ownPrinter.get();
    }
    return *m_printer;
}

// The dialog writes the user's settings straight into the printer, so they are still there for the
// next job that uses it.
bool CReportPrintJob::AskPrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, m_parent);
    return plotpad::runDialog(dialog) == QDialog::Accepted;
}

int CReportPrintJob::RunPreview(report::IPrintTblContent* content)
{
    return report::PreviewReport(content, m_projectPath, m_parent, &Printer(), nullptr, singleton::LogLine);
}

bool CReportPrintJob::Print(bool askPrinter)
{
    // Reset first, so that a cancelled or skipped run returns false and not the result of an
    // earlier one.
    m_pages = 0;
    QPrinter& printer = Printer();
    report::IPrintTblContent* content = Content();
    // The content is tested first: without a report the user is not asked for a printer.
    if (content && (!askPrinter || AskPrinter(printer))) {
        platform::WriteError fileError;
        m_pages = report::PrintReport(printer, content, m_projectPath, nullptr, &fileError);
        // No pages after a real attempt counts as a failure and is told to the user; a cancelled
        // printer dialog never gets here and stays silent.
        if (m_pages == 0)
            report::TellFailedPrint(printer, fileError, QString(), m_parent, singleton::LogLine);
    }
    // Called after success, failure and cancelling alike, because the chooser returns by way of
    // this call.
    if (m_ended)
        m_ended();
    return m_pages > 0;
}

int CReportPrintJob::Preview()
{
    report::IPrintTblContent* content = Content();
    // Without content the result is 0, and the end is still reported below.
    const int result = content ? RunPreview(content) : 0;
    if (m_ended)
        m_ended();
    return result;
}

// ---- the commands

ReportOutput::ReportOutput(QWidget* frame, std::function<QString()> projectPath)
    : m_frame(frame)
    , m_projectPath(std::move(projectPath))
{
}

ReportOutput::~ReportOutput()
{
    // Without a frame nobody else deletes the chooser.
    if (!m_frame)
        delete m_dialog.data();
}

// Made on first use and then kept, so the table, the scope and the ticked kinds last from one
// command to the next.
CDlgSelReport& ReportOutput::SelReport()
{
    if (!m_dialog)
        m_dialog = new CDlgSelReport(m_frame);
    return *m_dialog;
}

int ReportOutput::ShowSelReport()
{
    return SelReport().DoModal();
}

// One printer serves page setup and all jobs made here, which is how the settings of OnPrintSetup
// reach the printing.
QPrinter& ReportOutput::GetPrinter()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

std::unique_ptr<CReportPrintJob> ReportOutput::MakeJob()
{
    // The project path is read when the job is made. The callback holds this object, so the job
    // must not outlive it.
    return std::make_unique<CReportPrintJob>(m_frame, m_projectPath ? m_projectPath() : QString(),
                                             [this] { PostPrintJobEnded(); }, &GetPrinter());
}

void ReportOutput::OnPrintSetup()
{
    QPageSetupDialog dialog(&GetPrinter(), m_frame);
    plotpad::runDialog(dialog);
}

void ReportOutput::PostPrintJobEnded()
{
    // Queued, so the handler runs from the event loop after the job has returned and been
    // destroyed. A direct call would open the next chooser inside the job that is just ending, one
    // level deeper for every report. The method is found by its name at run time, so renaming it
    // means changing this string too.
    QMetaObject::invokeMethod(this, "OnPrintJobEnded", Qt::QueuedConnection);
}

void ReportOutput::RunCommand(int radio, bool print)
{
    // A negative radio leaves the scope as the user last set it.
    if (radio >= 0)
        SelReport().SetRadio(radio);
    // The kind goes in before the chooser opens, because Prepare reads its texts from it, and it
    // stays set for OnPrintJobEnded to read.
    CReportExportType& kind = CReportExportType::Singleton();
    print ? kind.SetPrintType() : kind.SetPreviewType();
    // Cancelling here makes no job, so nothing is posted and the round of chooser and job ends.
    if (ShowSelReport() != QDialog::Accepted)
        return;
    std::unique_ptr<CReportPrintJob> job = MakeJob();
    if (print)
        job->Print();
    else
        job->Preview();
}

void ReportOutput::OnPrint() { RunCommand(0, true); }
void ReportOutput::OnPreview() { RunCommand(0, false); }
void ReportOutput::OnPrintCurrent() { RunCommand(1, true); }
void ReportOutput::OnPreviewCurrent() { RunCommand(1, false); }

void ReportOutput::OnDirectPrint()
{
    CReportExportType::Singleton().SetDirectPrintType();
    ShowSelReport();
}

void ReportOutput::OnViewPrint()
{
    MakeJob()->Print();
}

void ReportOutput::OnPrintJobEnded()
{
    CReportExportType& kind = CReportExportType::Singleton();
    // The kind left by the last command decides what follows: after a print or a preview the same
    // command starts again with its chooser.
    switch (kind.GetKind()) {
    case CReportExportType::print:
        OnPrint();
        break;
    case CReportExportType::preview:
        OnPreview();
        break;
    case CReportExportType::directPrint:
        kind.SetDirectPrintType();
        MakeJob()->Print(false);
        // The job just run has posted another OnPrintJobEnded. By the time that arrives the kind
        // is preview, so it opens the preview chooser; left at directPrint it would print again
        // without end.
        kind.SetPreviewType();
        break;
    default:
        break;
    }
}

void ReportOutput::OnExcel()
{
    CReportExportType::Singleton().SetExcelType();
    if (ShowSelReport() != QDialog::Accepted)
        return;
    // Each round writes one workbook. A refused overwrite goes back to the name only, while a
    // finished or failed write goes back to the chooser for the next table; cancelling either
    // dialog leaves.
    for (;;) {
        const QString typed = AskWorkbookName();
        if (typed.isEmpty())
            return;
        const QString path = WorkbookFileName(typed);
        // The test is made on the name that will be written, which can differ from the one typed.
        if (QFileInfo::exists(path) && !ConfirmOverwrite(path))
            continue;
        WriteWorkbook(typed);
        if (ShowSelReport() != QDialog::Accepted)
            return;
    }
}

bool ReportOutput::WriteWorkbook(const QString& typedName)
{
    const QString path = WorkbookFileName(typedName);
    // Filled in beforehand for the case without content, where the writer is never called and
    // could not give a reason.
    WorkbookOutputFailure failure{u"没有报表"_s, u"没有报表"_s, {}};
    report::IPrintTblContent* content = CReportPrintJob::Content();
    const bool written = content && WriteTableToWorkbook(*content, path, &failure);
    const QString caption = u"Merovast"_s;
    if (written) {
        platform::messageBox(u"输出完成！"_s, caption, platform::MB_OK, m_frame);
        return true;
    }
    singleton::LogLine(platform::formatText(u"输出到 Excel 失败: %s: %s", path, failure.detail));
    // The log keeps the writer's own account; the user is told the file and the reason in
    // their own words.
    platform::messageBox(platform::formatText(u"输出失败：无法写入文件“%s”：%s。", QDir::toNativeSeparators(path), failure.reason),
                         caption, platform::MB_OK | platform::MB_ICONERROR, m_frame);
    return false;
}

// Empty when the dialog is cancelled or yields no file, which OnExcel takes as the end of the
// command.
QString ReportOutput::AskWorkbookName()
{
    QFileDialog dialog(m_frame, QString(), u"Book1.xlsx"_s, u"Excel 工作簿(*.xlsx)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"xlsx"_s);
    // The prompt names the file written, which a typed ".xls" name is not.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(u"Book1.xlsx"_s);
    if (plotpad::runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Only a clear yes replaces the file; any other answer counts as no.
bool ReportOutput::ConfirmOverwrite(const QString& path)
{
    return platform::messageBox(platform::formatText(u"%s 已存在。\n要替换它吗?", path), u"另存为"_s,
                                platform::MB_YESNO | platform::MB_ICONWARNING, m_frame) == platform::IDYES;
}

} // namespace merovast
