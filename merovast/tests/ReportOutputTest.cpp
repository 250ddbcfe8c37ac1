/*
 * Runs the report commands from the chooser to the finished PDF or workbook, with the dialogs
 * answered by code. AnsweredOutput takes its answers from queues filled by the test and creates
 * PdfJob objects, which print to a file. The chosen table reaches the output through the
 * TYPE_REPORT slot of vlSingleton, and the mode through CReportExportType; both are shared by the
 * whole process. The end of a print job is posted to the event loop, so a test must call
 * processEvents() before it can see the chooser come back. The results are then read back from
 * disk, partly with external tools.
 */
#include "ReportTestSupport.h"

#include "corestone/UI/tree/TreeCtrl.h"
#include "corestone/report/PreviewPageView.h"
#include "corestone/report/ReportPreview.h"
#include "corestone/report/ReportTblCols.h"
#include "merovast/reportout/dialogs/DlgSelReport.h"
#include "merovast/reportout/dialogs/ReportOutput.h"
#include "merovast/reportout/model/WorkbookOutput.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/workbook/Workbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <optional>

namespace reportouttest {

using testsupport::readFile;
using testsupport::writeFile;

// Selects the contents item of a table id; false when there is none.
bool selectTable(CDlgSelReport& dlg, int id)
{
    UI::CTreeCtrl* tree = dlg.Tree();
    // An empty pattern is contained in every text, so together with MatchRecursive this lists the
    // items at all depths.
    QList<QTreeWidgetItem*> items = tree->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : items)
        if (tree->GetItemData(item) == std::uint32_t(id)) {
            tree->SelectItem(item);
            return true;
        }
    return false;
}

// A job whose print dialog chooses a PDF file, or is cancelled.
class PdfJob : public merovast::CReportPrintJob {
public:
    // Inside the initialisers pdf and choose in parentheses mean the parameters, not the members
    // of the same name.
    PdfJob(QString pdf, bool choose, std::function<void()> ended)
        : CReportPrintJob(nullptr, QStringLiteral("/项目/样例.vlp"), std::move(ended))
        , pdf(std::move(pdf))
        , choose(choose)
    {
    }

protected:
    bool AskPrinter(QPrinter&) override { return choose; }
    // Sets up the base class's printer on every request, so whoever asks for it gets one that
    // writes to pdf. The format is set explicitly because a target such as /dev/full has no .pdf
    // suffix to derive it from.
    QPrinter& Printer() override
    {
        QPrinter& printer = CReportPrintJob::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return printer;
    }
    // Returns at once, as a modal preview would wait for a user. A test that needs the real
    // preview has to use CReportPrintJob itself.
    int RunPreview(report::IPrintTblContent*) override { return QDialog::Rejected; }

    QString pdf;
    bool choose;
};

// The report commands with every dialog answered.
class AnsweredOutput : public merovast::ReportOutput {
public:
    AnsweredOutput() : ReportOutput(nullptr, [] { return QStringLiteral("/项目/样例.vlp"); }) {}

    // Table ids to choose, one per showing of the chooser; 0 closes it.
    std::vector<int> choices;
    // The text of the OK button at each showing; it differs between print, preview and workbook
    // output and so tells which mode the chooser was in.
    QStringList shows;
    QStringList workbookNames;
    QStringList overwritePrompts;
    bool overwrite = true;
    QString pdf;
    bool choosePrinter = true;
    int jobs = 0;

protected:
    int ShowSelReport() override
    {
        CDlgSelReport& dlg = SelReport();
        dlg.Prepare();
        shows << dlg.OkButton()->text();
        // An empty queue counts as closing the chooser, so a chooser that keeps coming back cannot
        // loop for ever.
        const int id = choices.empty() ? 0 : choices.front();
        if (!choices.empty())
            choices.erase(choices.begin());
        if (id == 0 || !selectTable(dlg, id))
            return QDialog::Rejected;
        // The same dialog object is used for every showing. Without the reset, an Accepted from an
        // earlier showing would be returned when OnOK() refuses the selection.
        dlg.setResult(QDialog::Rejected);
        dlg.OnOK();
        return dlg.result();
    }
    // An empty name stands for a cancelled file dialog.
    QString AskWorkbookName() override { return workbookNames.isEmpty() ? QString() : workbookNames.takeFirst(); }
    bool ConfirmOverwrite(const QString& path) override
    {
        overwritePrompts << path;
        return overwrite;
    }
    // The callback captures this, so the output object must still exist when the job reports its
    // end. It posts the end instead of handling it directly, which is why the chooser returns in a
    // later event.
    std::unique_ptr<merovast::CReportPrintJob> MakeJob() override
    {
        ++jobs;
        return std::make_unique<PdfJob>(pdf, choosePrinter, [this] { PostPrintJobEnded(); });
    }
};

using favreport::TableCells;
using favreport::tableCells;

class ReportOutputTest : public favreport::ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        dir = testsupport::makeTempDir(QStringLiteral("report"));
    }
    // Looks the slot up on each call, so it follows a replaced table. The slot holds an untyped
    // pointer: whatever is stored there must first be cast to IPrintTblContent, or this cast back
    // would be wrong.
    static report::IPrintTblContent& content()
    {
        return *static_cast<report::IPrintTblContent*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_REPORT));
    }
    QString dir;
};

TEST_F(ReportOutputTest, TheChooserHandsTheTableTheScopeAndTheKindsToTheReports)
{
    buildSample();
    proxy().SetCurCps(b2->GetId());
    CReportExportType::Singleton().SetPrintType();
    CDlgSelReport dlg;
    dlg.Prepare();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("打印报表选择"));
    EXPECT_EQ(dlg.OkButton()->text(), QStringLiteral("开始打印"));
    EXPECT_EQ(dlg.NodeNameEdit()->text(), proxy().GetFullName());
    EXPECT_TRUE(dlg.NodeNameEdit()->text().contains(QStringLiteral("B2")));
    UI::CTreeCtrl* tree = dlg.Tree();
    UI::HTREEITEM root = tree->GetRootItem();
    ASSERT_TRUE(root);
    EXPECT_EQ(tree->GetItemText(root), QStringLiteral("目录"));
    EXPECT_EQ(root->childCount(), 6);
    EXPECT_TRUE(dlg.OkButton()->isEnabled()) << "the first table is selected";

    tree->SelectItem(root);
    EXPECT_FALSE(dlg.OkButton()->isEnabled()) << "a group is not a table";
    // Called directly, past the disabled button, to show that OnOK() itself also refuses a group;
    // the chosen table stays 0.
    dlg.OnOK();
    EXPECT_EQ(dlg.GetChosenTable(), 0);

    ASSERT_TRUE(selectTable(dlg, 4));
    // Radio 1 limits the report to the current node, which is seen below as IsSelectAll() being
    // false.
    dlg.SetRadio(1);
    // With boxes 1, 3 and 4 off, the kinds handed on are 0 and 2, in that order.
    dlg.StatCheck(1)->setChecked(false);
    dlg.StatCheck(3)->setChecked(false);
    dlg.StatCheck(4)->setChecked(false);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetChosenTable(), 4);
    EXPECT_FALSE(CReportTblOpt::Singleton().IsSelectAll());
    const CStatTypeArray kinds = CReportTblOpt::Singleton().GetStatType();
    ASSERT_EQ(kinds.GetCount(), 2);
    EXPECT_EQ(kinds.GetAt(0).GetCoefStorageVal(), 0);
    EXPECT_EQ(kinds.GetAt(1).GetCoefStorageVal(), 2);
    // Table ids count from 1 and the catalogue's list from 0, so id 4 is entry 3.
    EXPECT_EQ(content().GetTitle(), CReportCatalogue::Singleton().GetTables()[3]->GetTitle());

    // Opened again for a workbook: the last choice is selected once more.
    CReportExportType::Singleton().SetExcelType();
    dlg.Prepare();
    EXPECT_EQ(dlg.OkButton()->text(), QStringLiteral("开始输出"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("输出报表选择"));
    EXPECT_EQ(tree->GetItemData(tree->GetSelectedItem()), 4u);
    EXPECT_EQ(dlg.GetRadio(), 1);
}

TEST_F(ReportOutputTest, EachPrintOrPreviewBringsTheChooserBackInItsMode)
{
    buildSample();
    const struct {
        void (merovast::ReportOutput::*command)();
        // False cancels the print dialog: a cancelled print must bring the chooser back just as a
        // finished one does.
        bool choosePrinter;
        const char* text;
        int radio;
    } cases[] = {
        {&merovast::ReportOutput::OnPrint, false, "开始打印", 0},
        {&merovast::ReportOutput::OnPreview, true, "开始预览", 0},
        {&merovast::ReportOutput::OnPrintCurrent, false, "开始打印", 1},
        {&merovast::ReportOutput::OnPreviewCurrent, true, "开始预览", 1},
    };
    for (const auto& c : cases) {
        AnsweredOutput output;
        output.choosePrinter = c.choosePrinter;
        // The first showing picks table 1 and the second, after the job, closes the chooser and
        // ends the round.
        output.choices = {1, 0};
        (output.*c.command)();
        EXPECT_EQ(output.SelReport().GetRadio(), c.radio) << c.text;
        EXPECT_EQ(output.shows.size(), 1) << "the end of the job comes back queued";
        QCoreApplication::processEvents();
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(output.shows, (QStringList{text, text}));
        EXPECT_EQ(output.jobs, 1);
    }
    // Closing the chooser at its first showing creates no job, so nothing is posted that could
    // bring it back.
    AnsweredOutput closed;
    closed.choices = {0};
    closed.OnPrint();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed.jobs, 0);
    EXPECT_EQ(closed.shows.size(), 1);
}

TEST_F(ReportOutputTest, ADirectPrintPrintsWithoutTheDialogWhenItsJobEnds)
{
    buildSample();
    AnsweredOutput output;
    output.pdf = dir + QStringLiteral("/direct.pdf");
    output.choosePrinter = false; // a print dialog would cancel
    output.choices = {3};
    output.OnDirectPrint();
    // A direct print shows the chooser with the preview text and creates no job yet. The chosen
    // table is printed when OnPrintJobEnded() is called, and the kind then goes back to preview.
    EXPECT_EQ(output.shows, QStringList{QStringLiteral("开始预览")});
    EXPECT_EQ(CReportExportType::Singleton().GetKind(), unsigned(CReportExportType::directPrint));
    EXPECT_EQ(output.jobs, 0);

    // Answers the showing that follows the print; the 3 was used up by OnDirectPrint().
    output.choices = {0};
    output.OnPrintJobEnded();
    EXPECT_EQ(output.jobs, 1);
    EXPECT_TRUE(QFileInfo::exists(output.pdf)) << "printed without asking";
    EXPECT_EQ(CReportExportType::Singleton().GetKind(), unsigned(CReportExportType::preview));
    QCoreApplication::processEvents();
    EXPECT_EQ(output.shows, (QStringList{QStringLiteral("开始预览"), QStringLiteral("开始预览")}));

    // After a workbook there is no job to come back from.
    CReportExportType::Singleton().SetExcelType();
    output.OnPrintJobEnded();
    QCoreApplication::processEvents();
    EXPECT_EQ(output.shows.size(), 2);
    EXPECT_EQ(output.jobs, 1);
}

TEST_F(ReportOutputTest, ADirectPrintToAFileThatCannotBeWrittenIsToldLoggedAndKeepsTheEarlierFile)
{
    buildLong(60);
    testsupport::SmallDisk disk(512);
    SCOPED_TRACE(disk.how().toStdString());
    const QString folder = disk.mounted() ? disk.path() : dir;
    const QString earlier = folder + QStringLiteral("/报表.pdf");
    // Declared outside the loop so that the simulated failure lasts beyond the block that sets it
    // up and is still active while the report prints.
    std::optional<testsupport::FailingWrites> failing;
    // A device that refuses every write, and a full disk holding an earlier PDF.
    const struct {
        QString target;
        bool earlierPdf;
    } cases[] = {{QStringLiteral("/dev/full"), false}, {earlier, true}};
    ASSERT_TRUE(testsupport::writtenInPlace(QStringLiteral("/dev/full")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        AnsweredOutput output;
        output.pdf = c.target;
        output.choosePrinter = false;
        QByteArray before;
        if (c.earlierPdf) {
            // Smaller than the report's: written over in place, the new file would find the
            // earlier one's room and more, and still not fit.
            {
                QPrinter earlier(QPrinter::HighResolution);
                earlier.setOutputFormat(QPrinter::PdfFormat);
                earlier.setOutputFileName(c.target);
                // Declared after the printer and so destroyed before it, which finishes the PDF at
                // the closing brace. Only then can its bytes be read for the later comparison.
                QPainter painter(&earlier);
                painter.drawLine(0, 0, 1000, 1000);
            }
            before = readFile(c.target);
            ASSERT_TRUE(before.startsWith("%PDF"));
            // Space is taken away only now, because the earlier PDF had to be written first. Where
            // no small disk could be mounted, writes to the target are made to fail with ENOSPC
            // instead.
            if (disk.mounted())
                ASSERT_TRUE(disk.fill(4096));
            else
                failing.emplace(4096, ENOSPC, c.target);
        }
        output.choices = {2};
        output.OnDirectPrint();
        output.choices = {0};
        // Both recorders start after the chooser has been answered, so they hold just what the
        // print itself reports.
        testsupport::MessageBoxRecorder boxes;
        favreport::LogRecorder log;
        output.OnPrintJobEnded();
        QCoreApplication::processEvents();

        // Writing to /dev/full also fails with ENOSPC, so both cases expect the same disk-full
        // text and differ only in the path.
        const QString expected = QStringLiteral("打印失败：无法写入文件“%1”：磁盘空间不足。").arg(c.target);
        EXPECT_EQ(boxes.texts(), QStringList {expected}) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(log.lines, QStringList {expected}) << log.lines.join(u'\n').toStdString();
        EXPECT_EQ(output.shows.size(), 2) << "the chooser comes back after a failed print too";
        if (c.earlierPdf) {
            EXPECT_EQ(readFile(c.target), before);
            // The folder may hold nothing but the earlier PDF, so a partly written temporary file
            // left behind would fail here.
            EXPECT_EQ(testsupport::folderFiles(folder), QStringList {QStringLiteral("报表.pdf")});
        }
    }
}

TEST_F(ReportOutputTest, APrintToPdfHoldsTheTitleTheRowsAndThePages)
{
    buildLong(60);
    AnsweredOutput output;
    output.pdf = dir + QStringLiteral("/报表.pdf");
    output.choices = {2, 0};
    output.OnPrint();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFileInfo::exists(output.pdf));

    report::IPrintTblContent& table = content();
    const int rows = table.GetRowCount();
    ASSERT_GE(rows, 60);
    // The final "-" sends the text to standard output, and -layout keeps the cells of a row side
    // by side.
    const std::optional<QByteArray> text = favreport::runTool(QStringLiteral("pdftotext"),
                                                              {QStringLiteral("-layout"), output.pdf, QStringLiteral("-")});
    ASSERT_TRUE(text);
    const QString printed = QString::fromUtf8(*text);
    EXPECT_TRUE(printed.contains(table.GetTitle())) << table.GetTitle().toStdString();
    for (const char* name : {"M1", "M37", "M60"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(name))) << name;
    // pdftotext ends each page with a form feed, so counting them gives the number of pages.
    const int pdfPages = int(printed.count(u'\f'));
    EXPECT_GE(pdfPages, 2);

    // The preview cuts the same pages.
    int previewPages = -1;
    // Must be queued before Preview(), which blocks in its own event loop; the timer fires inside
    // that loop, reads the page count and closes the window. If no preview is active, the count
    // stays -1 and the comparison fails.
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<report::CReportPreview*>(QApplication::activeModalWidget())) {
            previewPages = preview->View().PageCount();
            preview->reject();
        }
    });
    // The plain job, not PdfJob, whose RunPreview() opens no window.
    merovast::CReportPrintJob previewJob(nullptr, QString(), nullptr);
    previewJob.Preview();
    EXPECT_EQ(previewPages, pdfPages);

    const QString png = dir + QStringLiteral("/page");
    // Draws page 1 alone at 40 dpi; -singlefile makes the name exactly page.png, without a page
    // number.
    ASSERT_TRUE(favreport::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("40"),
                                                                QStringLiteral("-png"), QStringLiteral("-singlefile"), output.pdf, png}));
    QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    // The limit is worth four dark lines across the full width: a page 330 pixels wide needs more
    // than 1320 dark pixels, which a blank or nearly blank page does not reach.
    EXPECT_GT(dark, page.width() * 4) << "the page carries its grid and text";
}

TEST_F(ReportOutputTest, AWorkbookHoldsTheTableAndAnotherReaderAgrees)
{
    buildSample();
    AnsweredOutput output;
    output.choices = {1, 0};
    // Typed as .xls on purpose: the output has to land in the .xlsx beside it, and no .xls may
    // appear.
    output.workbookNames = {dir + QStringLiteral("/汇总.xls")};
    testsupport::MessageBoxRecorder boxes;
    output.OnExcel();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("输出完成！")});
    EXPECT_EQ(output.shows, (QStringList{QStringLiteral("开始输出"), QStringLiteral("开始输出")}));
    const QString path = dir + QStringLiteral("/汇总.xlsx");
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/汇总.xls")));
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("汇总.xlsx")});

    // Read from the slot after the output, which still holds the table chosen for the workbook.
    const TableCells expected = tableCells(content());
    ASSERT_FALSE(expected.rows.isEmpty());
    platform::Workbook book;
    QString error;
    ASSERT_TRUE(book.load(path, &error)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("Sheet1"));
    const TableCells written = favreport::workbookCells(book.sheets[0]);
    EXPECT_EQ(written.heads, expected.heads);
    EXPECT_EQ(written.rows, expected.rows);

    // A reader independent of platform::Workbook, so an error shared by its writing and loading
    // code does not go unnoticed.
    const std::optional<QByteArray> json = favreport::runTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(MEROVAST_DUMP_XLSX), path});
    ASSERT_TRUE(json);
    const QJsonArray sheet = QJsonDocument::fromJson(*json).object().value(QStringLiteral("Sheet1")).toArray();
    // The first sheet row carries the column heads, hence one row more than the table and the r -
    // 1 below.
    ASSERT_EQ(sheet.size(), expected.rows.size() + 1);
    for (qsizetype r = 0; r < sheet.size(); ++r) {
        const QStringList& want = r == 0 ? expected.heads : expected.rows[r - 1];
        const QJsonArray got = sheet[r].toArray();
        // A row may come back shorter than the table; a missing cell is compared as an empty one.
        for (qsizetype c = 0; c < want.size(); ++c)
            EXPECT_EQ(c < got.size() ? got[c].toString() : QString(), want[c]) << r << "," << c;
    }

    const QString soffice = QStringLiteral("/usr/bin/soffice");
    // LibreOffice is optional: without it this last check is skipped and the test can still pass.
    if (QFileInfo::exists(soffice)) {
        // A profile of its own keeps the conversion away from the user's settings and from an
        // office instance already running.
        const QString profile = QStringLiteral("file://") + dir + QStringLiteral("/lo-profile");
        // The filter numbers ask for a comma (44) as separator, a double quote (34) around text
        // and UTF-8 (76), matching the comma join and the decoding below.
        ASSERT_TRUE(favreport::runTool(soffice, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                                 QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                                 QStringLiteral("--outdir"), dir + QStringLiteral("/csv"), path}));
        const QString csv = QString::fromUtf8(readFile(dir + QStringLiteral("/csv/汇总.csv")));
        EXPECT_TRUE(csv.startsWith(expected.heads.join(u','))) << csv.toStdString();
        EXPECT_TRUE(csv.contains(expected.rows.front().front())) << csv.toStdString();
    }
}

TEST_F(ReportOutputTest, TheOverwritePromptNamesTheFileWritten)
{
    buildSample();
    const QString written = dir + QStringLiteral("/Book1.xlsx");
    ASSERT_TRUE(writeFile(written, "old"));
    AnsweredOutput output;
    output.choices = {1, 0};
    output.overwrite = false;
    // The first name leads to the declined prompt. The name is then asked for again, and the empty
    // second answer cancels.
    output.workbookNames = {dir + QStringLiteral("/Book1.xls"), QString()};
    output.OnExcel();
    EXPECT_EQ(output.overwritePrompts, QStringList{written});
    EXPECT_EQ(readFile(written), QByteArray("old")) << "declined: the dialog asks again";

    output.overwrite = true;
    // Both queues are filled anew, as the first command has taken answers from them.
    output.choices = {1, 0};
    output.workbookNames = {dir + QStringLiteral("/Book1.xls")};
    testsupport::MessageBoxRecorder boxes;
    output.OnExcel();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("输出完成！")});
    platform::Workbook book;
    // The earlier content "old" is no workbook, so a successful load proves that the file was
    // replaced.
    EXPECT_TRUE(book.load(written));
}

// A table whose one cell is longer than a workbook cell may be.
class OverlongTable : public report::IPrintTblContent {
public:
    void Reserved(int) override {}
    void SelectTbl(int) override {}
    QString GetTitle() override { return QStringLiteral("长"); }
    void GetCols(report::CReportTblCols* cols) override
    {
        cols->m_cols.push_back({QStringLiteral("名称"), 0.5, 0});
        cols->m_cols.push_back({QStringLiteral("说明"), 0.5, 0});
    }
    int GetTotalRowCount() override { return 0; }
    // Fills rows first up to but not including last, as one flat list with two cells per row,
    // matching GetColCount(). For 0 to 3 that is six cells, the fourth of them the overlong one.
    void GetRows(int first, int last, std::vector<QString>* rows, std::vector<QString>*) override
    {
        for (int i = first; i < last; ++i) {
            rows->push_back(QStringLiteral("行%1").arg(i));
            // An xlsx cell holds at most 32767 characters, so 40000 cannot be stored. Row 0 is
            // valid, so the failure comes after the first data row.
            rows->push_back(i == 1 ? QString(40000, u'长') : QStringLiteral("短"));
        }
    }
    int GetRowCount() override { return 3; }
    int GetColCount() override { return 2; }
};

TEST_F(ReportOutputTest, AFailedOutputLeavesTheOldWorkbookAsItWas)
{
    buildSample();
    const QString path = dir + QStringLiteral("/old.xlsx");
    ASSERT_TRUE(merovast::WriteTableToWorkbook(content(), path, nullptr));
    const QByteArray before = readFile(path);

    OverlongTable overlong;
    // The real table is put back right after the call and before the checks: overlong is a local
    // object, and a failed ASSERT would otherwise leave the slot pointing to it.
    void* proxySlot = vlSingleton::Singleton().Get(vlSingleton::TYPE_REPORT);
    vlSingleton::Singleton().Set(vlSingleton::TYPE_REPORT, static_cast<report::IPrintTblContent*>(&overlong));
    AnsweredOutput output;
    testsupport::MessageBoxRecorder boxes;
    favreport::LogRecorder log;
    const bool written = output.WriteWorkbook(path);
    vlSingleton::Singleton().Set(vlSingleton::TYPE_REPORT, proxySlot);
    EXPECT_FALSE(written);
    // The user is told the reason in plain words; the log line carries further detail.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("输出失败：无法写入文件“%1”：表格超出工作簿的容量。").arg(path)});
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains(QStringLiteral("old.xlsx")) && log.lines[0].contains(QStringLiteral("32"))) << log.lines[0].toStdString();
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("old.xlsx")});

    merovast::WorkbookOutputFailure failure;
    // Two things are wrong at once, the table and the missing folder. An unset writeError shows
    // which one was found first.
    EXPECT_FALSE(merovast::WriteTableToWorkbook(overlong, dir + QStringLiteral("/no/such/folder/x.xlsx"), &failure));
    EXPECT_FALSE(failure.detail.isEmpty());
    EXPECT_FALSE(failure.writeError.isSet()) << "the table is refused before the disk is asked";
}

TEST(WorkbookNameTest, ATypedNameGivesTheXlsxBesideIt)
{
    // A typed .xls gets just an x added and keeps its case, so a.XLS becomes a.XLSx. A name ending
    // in .xlsx stays as it is, and one with another or no extension gets .xlsx appended, so e.txt
    // becomes e.txt.xlsx.
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"/d/Book1.xls", "/d/Book1.xlsx"}, {"/d/a.XLS", "/d/a.XLSx"}, {"/d/b.xlsx", "/d/b.xlsx"}, {"/d/c", "/d/c.xlsx"},
                 {"/d/e.txt", "/d/e.txt.xlsx"}};
    for (const auto& c : cases)
        EXPECT_EQ(merovast::WorkbookFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.written)) << c.typed;
}

} // namespace reportouttest
