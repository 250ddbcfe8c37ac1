/*
 * Opens the print preview on a fake table and an A4 printer, works its buttons, and compares what
 * it shows with PDFs printed by the same engine. The fixture owns the table, engine and printer,
 * and the preview works on these objects, so a table is set before the preview is opened. The
 * table's call list then tells which rows were read. Printing goes through a replaceable printer
 * prompt, by which a test names the output file, cancels, or picks a target that fails. Pages are
 * compared by their ink, the distance between ruled lines, or the number of lines.
 */
#include "ReportPdfSupport.h"

#include "corestone/report/PreviewPageView.h"
#include "corestone/report/ReportPreview.h"
#include "corestone/report/ReportPrint.h"
#include "corestone/report/ReportPrintJob.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace reporttest;
using report::CPreviewPageView;
using report::CReportPreview;

namespace {

// 127 dots per inch: five pixels to the millimetre, so the printable area of the A4 page
// (margins 10 and 5 mm) starts at a whole pixel.
constexpr int Dpi = 127;

// Looks a bar button up by object name, because the text of "twoPages" changes with the mode.
// findChild gives null for an unknown name, so the name must exist wherever the result is clicked
// at once.
QPushButton* button(CReportPreview& preview, const char* name)
{
    return preview.findChild<QPushButton*>(QString::fromLatin1(name));
}

QString pageLabel(CReportPreview& preview) { return preview.findChild<QLabel*>(QStringLiteral("page"))->text(); }

// Shows the preview and waits until `page` is on the screen.
bool showUntilPainted(CReportPreview& preview, int page)
{
    // The slot is connected before show(), so the first paint cannot be missed. When the dialog is
    // already visible, update() asks for another paint, which lets a test call this again after
    // moving to another page.
    std::set<int> shown;
    QObject::connect(&preview.View(), &CPreviewPageView::pageShown, &preview, [&shown](int p) { shown.insert(p); });
    preview.show();
    preview.View().viewport()->update();
    // Runs the event loop until the page has been reported or five seconds are over; on a timeout
    // the caller gets false.
    const bool painted = QTest::qWaitFor([&] { return shown.count(page) > 0; }, 5000);
    // The slot writes to the local set, so the connection must end before this function returns; a
    // later paint would otherwise write to a dead object.
    QObject::disconnect(&preview.View(), &CPreviewPageView::pageShown, &preview, nullptr);
    return painted;
}

// The printable area of a printed page, rendered by another reader.
QImage printedPage(const QString& pdf, int page)
{
    // With -singlefile pdftoppm adds no page number of its own, so the prefix carries it: page 3
    // of report.pdf goes to report.pdf-3.png, and two pages of one PDF do not overwrite each
    // other.
    const QString prefix = pdf + QStringLiteral("-%1").arg(page);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, prefix});
    // If no picture was made, the null image is handed on for the caller to assert. Otherwise the
    // paper's margins are cut off: the crop starts at 10 × 5 = 50 and 5 × 5 = 25 pixels and is 950
    // by 1435 pixels large, the size RenderPage gives within a pixel.
    const QImage sheet(prefix + QStringLiteral(".png"));
    return sheet.isNull() ? sheet : sheet.copy(10 * 5, 5 * 5, 190 * 5, 287 * 5);
}

// A position outside the image counts as blank. inkMismatch relies on this when it looks one pixel
// past an edge, and when the two images differ by a pixel in size.
bool inkAt(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 160;
}

// The share of the dark pixels of both images that have no dark pixel in the other image
// within one pixel: rasterisers differ in their edges, not in what they draw where.
double inkMismatch(const QImage& a, const QImage& b)
{
    long ink = 0, unmatched = 0;
    // Both directions are walked: ink that the second image has and the first lacks is found only
    // from the second one's side.
    for (const auto& [one, other] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        for (int y = 0; y < one->height(); ++y) {
            for (int x = 0; x < one->width(); ++x) {
                if (!inkAt(*one, x, y))
                    continue;
                ++ink;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = inkAt(*other, x + dx, y + dy);
                unmatched += near ? 0 : 1;
            }
        }
    }
    // Two blank images give 1.0, the worst value, so pages on which nothing was drawn do not pass
    // as equal. With 40 unmatched out of 1000 dark pixels the result is 0.04.
    return ink ? static_cast<double>(unmatched) / ink : 1.0;
}

// The distance in pixels between neighbouring ruled lines of the table on the screen: the
// median gap between the rows that hold a dark run of at least `minRun` pixels (the page
// header line, the footer line and the paper's shadow are the odd gaps out).
double ruledLineSpacing(const QImage& screen, int minRun)
{
    std::vector<int> lines;
    bool previousIsLine = false;
    for (int y = 0; y < screen.height(); ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < screen.width(); ++x) {
            // A light pixel sets the run back to 0, so a row of text, broken by the gaps between
            // its strokes, stays short while a ruled line reaches minRun.
            run = qGray(screen.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        const bool isLine = longest >= minRun;
        // A line a few pixels thick counts once.
        if (isLine && !previousIsLine)
            lines.push_back(y);
        previousIsLine = isLine;
    }
    std::vector<int> gaps;
    for (std::size_t i = 1; i < lines.size(); ++i)
        gaps.push_back(lines[i] - lines[i - 1]);
    // Too few gaps to tell the usual one from the odd ones. The 0 then fails the caller's
    // comparison with the scale.
    if (gaps.size() < 3)
        return 0;
    // nth_element puts just the middle value in its place, which is enough for a median. Gaps of
    // 40, 75, 40, 62 and 40 pixels give 40, untouched by the two odd ones.
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return gaps[gaps.size() / 2];
}

// Rows of the image that are dark over most of the table's width (20 mm to 190 mm from the
// edge of the paper), counted once per run of neighbouring rows.
int tableLines(const QImage& printable)
{
    // Measured from the printable area, which starts 10 mm into the paper: 15 × 127 × 10 / 254 =
    // 75 and, likewise, 875 pixels. Both ends lie 5 mm inside the table's edges, so a shift of a
    // pixel does not matter. The division comes last to keep the integers exact.
    const int x0 = 15 * Dpi * 10 / 254, x1 = 175 * Dpi * 10 / 254;
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < printable.height(); ++y) {
        int dark = 0;
        for (int x = x0; x < x1; ++x)
            dark += inkAt(printable, x, y) ? 1 : 0;
        // At least 760 of the 800 pixels scanned must be dark. The rest allows for small breaks in
        // a line, while a row of text stays far below.
        const bool line = dark >= 0.95 * (x1 - x0);
        lines += line && !inLine ? 1 : 0;
        inLine = line;
    }
    return lines;
}

// Makes a table that fills the given number of A4 portrait pages exactly, at 28 rows to the page,
// by repeating the rows of the steel table in turn.
FakeTable pagesOfSteel(int pages)
{
    FakeTable table = steelTable();
    // A copy, because the table's own rows are cleared before they are filled again. It must not
    // be empty: the row number is taken modulo its size.
    const std::vector<std::vector<QString>> sample = table.rows;
    table.rows.clear();
    for (int r = 0; r < pages * 28; ++r)
        table.rows.push_back(sample[static_cast<size_t>(r) % sample.size()]);
    return table;
}

// The preview of a table on A4 (three pages of steel unless a test sets another table).
class ReportPreview : public ::testing::Test {
protected:
    // No output file yet. A test that prints names one in the printer prompt or sets the printer
    // up again.
    ReportPreview() { setUpA4(printer, QString()); }

    // The title, the printer and the engine are the ones the tests also pass to PrintReport, so
    // both ways of output start from the same input. A second call builds the new preview before
    // the old one is destroyed.
    CReportPreview& open()
    {
        preview = std::make_unique<CReportPreview>(&table, QStringLiteral("工程1.kqd"), printer, &engine);
        return *preview;
    }

    // Shows the preview and prints from it to `target`, which fails: the preview must stay
    // open, tell the failure once and log it once.
    void printFailing(const QString& target)
    {
        // Uses the preview the test has opened, if there is one, so a test can take the opening
        // out of what it measures.
        CReportPreview& shown = preview ? *preview : open();
        // A fatal assertion leaves just this helper, not the test that called it; "told" and
        // "logged" then stay empty and the caller's own checks fail as well.
        ASSERT_TRUE(showUntilPainted(shown, 1));
        shown.SetAskPrinter([&](QPrinter& chosen) {
            chosen.setOutputFileName(target);
            return true;
        });
        shown.SetLog([this](const QString& line) { logged << line; });
        testsupport::MessageBoxRecorder boxes;
        button(shown, "print")->click();
        // Copied here because the recorder ends with this function, while the tests compare the
        // texts after it has returned.
        told = boxes.texts();
        EXPECT_TRUE(shown.isVisible());
        EXPECT_NE(shown.result(), QDialog::Accepted);
    }

    // The order matters: members are destroyed from the last to the first, so the preview goes
    // before the printer, the engine and the table it was given.
    FakeTable table = steelTable();
    report::CReportPrint engine;
    QPrinter printer {QPrinter::HighResolution};
    std::unique_ptr<CReportPreview> preview;
    QStringList told;
    QStringList logged;
};

} // namespace

TEST_F(ReportPreview, OpensReadableOnPageOneWithoutPaintingTheOtherPages)
{
    table = pagesOfSteel(400);
    CReportPreview& preview = open();
    EXPECT_EQ(preview.View().PageCount(), 400);
    EXPECT_TRUE(table.calls.empty()) << "counting the pages reads no page";

    ASSERT_TRUE(showUntilPainted(preview, 1));
    EXPECT_EQ(pageLabel(preview), QStringLiteral("第 1 页"));
    ASSERT_FALSE(table.calls.empty());
    // The view may show part of a neighbouring page and may paint more than once, hence a limit
    // and not an exact count. A first row below 3 × 28 = 84 means one of the first three pages out
    // of 400.
    EXPECT_LE(table.calls.size(), 6u) << "only the pages in view are painted";
    for (const auto& [first, last] : table.calls)
        EXPECT_LT(first, 3 * 28);

    // Most of the screen's height, the page as wide as the view: 3.5 mm text is readable.
    const QRect free = preview.screen()->availableGeometry();
    EXPECT_GE(preview.height(), free.height() * 85 / 100);
    EXPECT_EQ(preview.View().GetZoom(), CPreviewPageView::FitWidth);
    // A4 is 210 mm wide, so the page must take up at least nine tenths of the view. The next check
    // asks 10 pixels for 3.5 mm, a scale of about 2.9 pixels to the millimetre or more.
    EXPECT_GE(preview.View().PixelsPerMm() * 210, preview.View().viewport()->width() * 0.9);
    EXPECT_GE(preview.View().PixelsPerMm() * 3.5, 10.0);
}

TEST_F(ReportPreview, LastPageIsThePageThePrinterPrints)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString pdf = testsupport::makeTempDir(QStringLiteral("previewlast")) + QStringLiteral("/report.pdf");
    // A text of its own in the last row marks page 3 and must turn up in both the print and the
    // preview.
    table.rows.back()[1] = QStringLiteral("末页的构件");
    setUpA4(printer, pdf);
    ASSERT_EQ(report::PrintReport(printer, &table, QStringLiteral("工程1.kqd"), &engine), 3);
    const QImage printedLast = printedPage(pdf, 3);
    const QImage printedSecond = printedPage(pdf, 2);
    ASSERT_FALSE(printedLast.isNull());

    CReportPreview& preview = open();
    ASSERT_TRUE(showUntilPainted(preview, 1));
    int clicks = 0;
    // The limit of 10 ends the loop if the button stays enabled after the last page. From page 1
    // of 3, two clicks are right.
    while (button(preview, "next")->isEnabled() && clicks < 10) {
        button(preview, "next")->click();
        ++clicks;
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(preview.View().CurrentPage(), 3);
    EXPECT_EQ(pageLabel(preview), QStringLiteral("第 3 页"));
    EXPECT_TRUE(button(preview, "previous")->isEnabled());
    // Drops the reads made for the first pages, so that the first call found below belongs to the
    // page now shown.
    table.calls.clear();
    ASSERT_TRUE(showUntilPainted(preview, 3));
    // Rows count from 0 and the end is not included: page 3 starts at 2 × 28 = 56 and ends before
    // 84.
    EXPECT_EQ(table.calls.front(), std::pair(56, 84));

    // Rendered at the resolution given to pdftoppm, so the two pictures can be laid over each
    // other without scaling. Rounding may cost a pixel in width or height.
    const QImage previewed = preview.View().RenderPage(3, Dpi);
    EXPECT_NEAR(previewed.width(), printedLast.width(), 1);
    EXPECT_NEAR(previewed.height(), printedLast.height(), 1);
    const double same = inkMismatch(previewed, printedLast);
    // The measure tells pages apart: the second printed page is not the third.
    const double other = inkMismatch(previewed, printedSecond);
    EXPECT_LT(same, 0.05) << other;
    EXPECT_GT(other, 0.2) << same;
}

TEST_F(ReportPreview, ZoomStepsAndTwoPages)
{
    CReportPreview& preview = open();
    ASSERT_TRUE(showUntilPainted(preview, 1));
    CPreviewPageView& view = preview.View();

    // Starts on page 2, because a zoom step that jumped back to the beginning would go unnoticed
    // on page 1.
    view.GoToPage(2);
    const double fitWidth = view.PixelsPerMm();
    // The steps run from the whole page over the page's width to double that width. The button at
    // either end of the row is disabled, which the checks of zoomOut here and zoomIn below pin
    // down.
    button(preview, "zoomOut")->click();
    EXPECT_EQ(view.GetZoom(), CPreviewPageView::FitPage);
    EXPECT_FALSE(button(preview, "zoomOut")->isEnabled());
    EXPECT_LE(view.PixelsPerMm() * 297, view.viewport()->height());
    EXPECT_LE(view.PixelsPerMm(), fitWidth);
    button(preview, "zoomIn")->click();
    button(preview, "zoomIn")->click();
    EXPECT_EQ(view.GetZoom(), CPreviewPageView::Double);
    EXPECT_FALSE(button(preview, "zoomIn")->isEnabled());
    EXPECT_NEAR(view.PixelsPerMm(), 2 * fitWidth, 0.1);
    EXPECT_EQ(view.CurrentPage(), 2) << "zooming keeps the page";
    EXPECT_TRUE(showUntilPainted(preview, 2));

    // Two steps back lead from double width to the whole page. Page 2 belongs to the pair 1-2, so
    // the label names both pages after the switch.
    button(preview, "zoomOut")->click();
    button(preview, "zoomOut")->click();
    button(preview, "twoPages")->click();
    EXPECT_EQ(view.PagesAcross(), 2);
    // The button names the mode it leads to, so in two-page mode it offers one page.
    EXPECT_EQ(button(preview, "twoPages")->text(), QStringLiteral("一页(&T)"));
    EXPECT_EQ(pageLabel(preview), QStringLiteral("第 1-2 页"));
    EXPECT_TRUE(showUntilPainted(preview, 2));
    // Three pages make the pair 1-2 and page 3 alone. Going back makes the pair's first page the
    // current one, so leaving two-page mode ends on page 1, not on page 2 where the mode was
    // entered.
    button(preview, "next")->click();
    EXPECT_EQ(pageLabel(preview), QStringLiteral("第 3 页"));
    EXPECT_FALSE(button(preview, "next")->isEnabled());
    button(preview, "previous")->click();
    EXPECT_EQ(view.CurrentPage(), 1);
    button(preview, "twoPages")->click();
    EXPECT_EQ(view.PagesAcross(), 1);
    EXPECT_EQ(pageLabel(preview), QStringLiteral("第 1 页"));
}

TEST_F(ReportPreview, BarTextsAreChinese)
{
    CReportPreview& preview = open();
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("打印预览"));
    // In Qt the letter after "&" becomes the button's access key with Alt, so the expected texts
    // fix the keys too.
    const std::pair<const char*, QString> texts[] = {
        {"print", QStringLiteral("打印(&P)...")},
        {"next", QStringLiteral("下一页(&N)")},
        {"previous", QStringLiteral("上一页(&V)")},
        {"twoPages", QStringLiteral("两页(&T)")},
        {"zoomIn", QStringLiteral("放大(&I)")},
        {"zoomOut", QStringLiteral("缩小(&O)")},
        {"close", QStringLiteral("关闭(&C)")},
    };
    for (const auto& [name, text] : texts) {
        QPushButton* found = button(preview, name);
        // Stops the test before a null pointer is used for the text.
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->text(), text) << name;
    }
    EXPECT_FALSE(button(preview, "previous")->isEnabled());
    button(preview, "close")->click();
    EXPECT_EQ(preview.result(), QDialog::Rejected);
}

TEST_F(ReportPreview, PrintButtonPrintsTheWholeJobOnTheChosenPrinter)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("previewprint"));
    // The reference PDF comes from a printer of its own, which leaves the fixture's printer as the
    // preview expects it.
    QPrinter direct(QPrinter::HighResolution);
    setUpA4(direct, dir + QStringLiteral("/direct.pdf"));
    ASSERT_EQ(report::PrintReport(direct, &table, QStringLiteral("工程1.kqd"), &engine), 3);

    CReportPreview& preview = open();
    ASSERT_TRUE(showUntilPainted(preview, 1));
    int asked = 0;
    bool choose = false;
    // "choose" is captured by reference, so the same prompt refuses at the first click and agrees
    // at the second. It sets the file name even when it refuses: a preview that printed after a
    // cancel would leave preview.pdf behind.
    preview.SetAskPrinter([&](QPrinter& chosen) {
        ++asked;
        EXPECT_EQ(&chosen, &printer);
        chosen.setOutputFileName(dir + QStringLiteral("/preview.pdf"));
        return choose;
    });
    button(preview, "print")->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(preview.isVisible()) << "a cancelled print dialog leaves the preview open";
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/preview.pdf")));

    choose = true;
    // Forgets the rows read for painting, so the list below holds the print's reads: one per page,
    // in page order.
    table.calls.clear();
    button(preview, "print")->click();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.result(), QDialog::Accepted);
    EXPECT_EQ(table.calls, (std::vector<std::pair<int, int>> {{0, 28}, {28, 56}, {56, 84}}));
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    // Times are cut out of both texts, since the two jobs may fall into different minutes.
    const QRegularExpression time(QStringLiteral("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}"));
    const auto text = [&](const QString& name) {
        return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dir + name, QStringLiteral("-")}).replace(time, QString());
    };
    const QString printed = text(QStringLiteral("/preview.pdf"));
    // pdftotext ends a page with a form feed, so the count is the number of pages.
    EXPECT_EQ(printed.count(u'\f'), 3);
    EXPECT_TRUE(printed.contains(QStringLiteral("钢材汇总表")));
    EXPECT_EQ(printed, text(QStringLiteral("/direct.pdf")));
}

TEST_F(ReportPreview, EveryZoomStepRedrawsAtTheNewScaleAfterAResize)
{
    for (const auto zoom : {CPreviewPageView::FitPage, CPreviewPageView::FitWidth, CPreviewPageView::Double}) {
        SCOPED_TRACE(zoom);
        CReportPreview& preview = open();
        CPreviewPageView& view = preview.View();
        view.SetZoom(zoom);
        preview.resize(500, 500);
        // Page 1 is painted, and kept, at the small scale.
        ASSERT_TRUE(showUntilPainted(preview, 1));
        const double small = view.PixelsPerMm();

        preview.resize(1200, 1000);
        // The larger size takes effect in the event loop, hence the wait. The scale must grow by
        // more than 1.3 times, so that a sheet still drawn at the old one is clearly seen: its
        // lines would be less than 77 % of the expected distance apart, far outside the 3 %
        // allowed below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.PixelsPerMm() > small * 1.3; }, 5000)) << view.PixelsPerMm();
        const double scale = view.PixelsPerMm();
        const QImage shown = view.viewport()->grab().toImage();
        // The table's rows are 8 mm apart on paper.
        const double rowPixels = ruledLineSpacing(shown, static_cast<int>(40 * scale));
        EXPECT_NEAR(rowPixels / 8, scale, scale * 0.03) << "a sheet of " << scale << " pixels to the mm, before "
                                                         << small;
        // The local reference hides the member, hence "this". Without the reset, the old dialog
        // would still exist while open() builds the next one.
        this->preview.reset();
    }
}

TEST_F(ReportPreview, APrinterThatCannotBeOpenedIsReportedAndThePreviewStaysOpen)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("previewfail"));
    CReportPreview& preview = open();
    ASSERT_TRUE(showUntilPainted(preview, 1));
    // The prompt below reads this variable by reference, so a new value later in the test sends
    // the next print elsewhere.
    QString target = dir + QStringLiteral("/no/such/folder/report.pdf");
    preview.SetAskPrinter([&](QPrinter& chosen) {
        chosen.setOutputFileName(target);
        return true;
    });
    // Hides the fixture's list of the same name; the log function set here fills this one.
    QStringList logged;
    preview.SetLog([&](const QString& line) { logged << line; });

    testsupport::MessageBoxRecorder boxes;
    button(preview, "print")->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().contains(QStringLiteral("打印失败"))) << boxes.texts().front().toStdString();
    EXPECT_TRUE(boxes.texts().front().contains(target));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.front().contains(QStringLiteral("打印失败")) && logged.front().contains(target))
        << logged.front().toStdString();
    EXPECT_TRUE(preview.isVisible());
    EXPECT_NE(preview.result(), QDialog::Accepted);

    // Another printer from the same preview prints and closes it.
    target = dir + QStringLiteral("/report.pdf");
    button(preview, "print")->click();
    // The recorder and the list cover both prints, so unchanged counts show that the successful
    // one raised no message. QFileInfo gives size 0 for a missing file, so the size check covers
    // existence too.
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(logged.size(), 1);
    EXPECT_GT(QFileInfo(target).size(), 0);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.result(), QDialog::Accepted);
}

TEST_F(ReportPreview, EveryBarButtonHasAnAccessKeyOfItsOwn)
{
    CReportPreview& preview = open();
    CPreviewPageView& view = preview.View();
    preview.show();
    preview.activateWindow();
    // Access keys work in the active window, so the key presses at the end of the test depend on
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    const QList<QPushButton*> buttons = preview.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 7);
    // Both modes are checked because the text of "twoPages" changes. The order leaves the preview
    // in two-page mode, which the key presses after the loop need.
    for (const int across : {1, 2}) {
        if (view.PagesAcross() != across)
            button(preview, "twoPages")->click();
        ASSERT_EQ(view.PagesAcross(), across);
        std::map<QKeySequence, QString> keys;
        for (const QPushButton* found : buttons) {
            const QKeySequence key = QKeySequence::mnemonic(found->text());
            EXPECT_FALSE(key.isEmpty()) << found->text().toStdString();
            // emplace keeps an entry that is already there and returns it, so on a clash "holder"
            // is the button that took the key first and the message names both.
            const auto [holder, fresh] = keys.emplace(key, found->text());
            EXPECT_TRUE(fresh) << holder->second.toStdString() << " and " << found->text().toStdString();
        }
    }

    // In two-page mode the keys of zooming out and of going back to one page both act (a
    // button's key clicks it after showing it pressed for a moment).
    ASSERT_EQ(view.GetZoom(), CPreviewPageView::FitWidth);
    // Sent to the window and not to a button, so the key has to find its button through Qt's
    // shortcuts: Alt+O is zoomOut, Alt+T is twoPages.
    QTest::keyClick(preview.windowHandle(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.GetZoom() == CPreviewPageView::FitPage; }, 2000));
    EXPECT_EQ(view.PagesAcross(), 2);
    QTest::keyClick(preview.windowHandle(), Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.PagesAcross() == 1; }, 2000));
}

TEST_F(ReportPreview, APdfToADeviceThatRefusesEveryWriteIsAFailedPrint)
{
    ASSERT_TRUE(testsupport::writtenInPlace(QStringLiteral("/dev/full")));
    // On Linux /dev/full can be opened, but writing to it fails with ENOSPC. The print thus fails
    // while writing, unlike a print into a missing folder, which has no file to open.
    printFailing(QStringLiteral("/dev/full"));
    const QString expected = QStringLiteral("打印失败：无法写入文件“/dev/full”：磁盘空间不足。");
    EXPECT_EQ(told, QStringList {expected}) << told.join(u'\n').toStdString();
    EXPECT_EQ(logged, QStringList {expected}) << logged.join(u'\n').toStdString();
}

// A pipe that nobody reads as the PDF: a failed print told at once, never a wait.
TEST_F(ReportPreview, APdfToAPipeNobodyReadsIsAFailedPrintToldAtOnce)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("pipe"));
    const QString pipe = dir + QStringLiteral("/报表.pdf");
    const testsupport::UnreadPipe unread(pipe);
    ASSERT_TRUE(unread.made());
    // Opened and painted before the clock starts; printFailing finds this preview and uses it, so
    // the second allowed below is for the print and not for building the window.
    CReportPreview& shown = open();
    ASSERT_TRUE(showUntilPainted(shown, 1));
    const auto start = std::chrono::steady_clock::now();
    // Opening a pipe for writing normally blocks until a reader opens it, so a print that opened
    // it in the plain way would hang here.
    printFailing(pipe);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(1));
    const QString expected = QStringLiteral("打印失败：无法写入文件“%1”：没有程序在读取这个管道。").arg(pipe);
    EXPECT_EQ(told, QStringList {expected}) << told.join(u'\n').toStdString();
    EXPECT_EQ(logged, QStringList {expected}) << logged.join(u'\n').toStdString();
}

// A PDF its owner made read-only is not replaced: a failed print, with the message that
// names the file and the reason, the file and its folder as they were. Run as an ordinary
// user, whom the permissions bind (through the print job: the preview's window is not made
// in the forked child).
TEST_F(ReportPreview, AReadOnlyPdfIsAFailedPrintAndKept)
{
    // The checks go through "check" and come back as run.failures, because a gtest failure
    // recorded in the forked child would not reach this process.
    const auto run = testsupport::runAsOrdinaryUser([&](const QString& folder, testsupport::ChildChecks& check) {
        const QString pdf = folder + QStringLiteral("/报表.pdf");
        check.expect(testsupport::writeFile(pdf, "%PDF-1.4 earlier") && ::chmod(QFile::encodeName(pdf).constData(), 0444) == 0,
                     QStringLiteral("no read-only PDF"));
        // Listed before the print, so that a temporary file left behind by the failed job shows as
        // a difference.
        const QStringList entries = testsupport::folderFiles(folder);
        QPrinter direct(QPrinter::HighResolution);
        setUpA4(direct, pdf);
        // PrintReport returns the number of pages printed, 0 for a failure, and leaves the reason
        // here, from which FailedPrintMessage makes the text for the user.
        platform::WriteError fileError;
        check.expect(report::PrintReport(direct, &table, QStringLiteral("工程1.kqd"), &engine, &fileError) == 0,
                     QStringLiteral("pages were printed"));
        check.expectEqual({report::FailedPrintMessage(direct, fileError)},
                          {QStringLiteral("打印失败：无法写入文件“%1”：没有写入权限。").arg(pdf)}, QStringLiteral("told"));
        check.expectEqual(testsupport::readFile(pdf), "%PDF-1.4 earlier", QStringLiteral("the PDF"));
        check.expectEqual(testsupport::folderFiles(folder), entries, QStringLiteral("the folder"));
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

TEST_F(ReportPreview, APdfThatDoesNotFitOnTheDiskLeavesTheEarlierOneAsItWas)
{
    // Uses a real small disk where one can be mounted. Elsewhere the test runs in an ordinary
    // folder and the failing writes are simulated with the same error, ENOSPC, so both ways expect
    // the same message.
    testsupport::SmallDisk disk(512);
    SCOPED_TRACE(disk.how().toStdString());
    const QString dir = disk.mounted() ? disk.path() : testsupport::makeTempDir(QStringLiteral("previewfull"));
    const QString pdf = dir + QStringLiteral("/报表.pdf");
    // An earlier PDF smaller than the report's: written over in place, the new file would
    // find the earlier one's room and more, and still not fit.
    {
        QPrinter earlier(QPrinter::HighResolution);
        setUpA4(earlier, pdf);
        // The painter is declared after the printer and so is destroyed first, which ends the
        // document. The PDF is complete when the block is left and can be read below.
        QPainter painter(&earlier);
        painter.drawLine(0, 0, 1000, 1000);
    }
    const QByteArray before = testsupport::readFile(pdf);
    ASSERT_TRUE(before.startsWith("%PDF"));
    // Room is taken away after the earlier PDF exists, since that one must still be written whole.
    // The optional keeps the simulated failure in force to the end of the test.
    std::optional<testsupport::FailingWrites> failing;
    if (disk.mounted())
        ASSERT_TRUE(disk.fill(4096));
    else
        failing.emplace(4096, ENOSPC, pdf);

    printFailing(pdf);
    const QString expected = QStringLiteral("打印失败：无法写入文件“%1”：磁盘空间不足。").arg(pdf);
    EXPECT_EQ(told, QStringList {expected}) << told.join(u'\n').toStdString();
    EXPECT_EQ(logged, QStringList {expected}) << logged.join(u'\n').toStdString();
    // The old file must be the same byte for byte, and the folder must hold no second file such as
    // a half-written new PDF.
    EXPECT_EQ(testsupport::readFile(pdf), before);
    EXPECT_EQ(testsupport::folderFiles(dir), QStringList {QStringLiteral("报表.pdf")});
}

TEST_F(ReportPreview, AFailedPrintOnOtherPaperLeavesThePreviewsPagesAsTheyWere)
{
    // 84 rows: three full pages of 28 in portrait; a landscape page holds 17.
    table = pagesOfSteel(3);
    CReportPreview& preview = open();
    ASSERT_EQ(preview.View().PageCount(), 3);
    // The 30 ruled rows of a portrait page are bounded by 31 lines; the header line and the footer
    // line, which also cross the scanned width, make 33.
    const int linesBefore = tableLines(preview.View().RenderPage(1, Dpi));
    ASSERT_EQ(linesBefore, 33);
    ASSERT_TRUE(showUntilPainted(preview, 1));

    const QString dir = testsupport::makeTempDir(QStringLiteral("previewpaper"));
    // The prompt turns the very printer the preview was opened with. In landscape the 84 rows
    // would take five pages (84 / 17, rounded up), so the page count and the rows read show which
    // paper the preview goes by.
    preview.SetAskPrinter([&](QPrinter& chosen) {
        chosen.setPageOrientation(QPageLayout::Landscape);
        chosen.setOutputFileName(dir + QStringLiteral("/no/such/folder/report.pdf"));
        return true;
    });
    testsupport::MessageBoxRecorder boxes;
    button(preview, "print")->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    ASSERT_TRUE(preview.isVisible());

    // Cleared so that the list holds the reads of the three renderings below and nothing from the
    // paints before the print.
    table.calls.clear();
    for (int page = 1; page <= 3; ++page) {
        const QImage shown = preview.View().RenderPage(page, Dpi);
        if (page == 1) {
            EXPECT_EQ(tableLines(shown), linesBefore) << "the page's grid is that of its paper";
        }
    }
    EXPECT_EQ(preview.View().PageCount(), 3);
    EXPECT_EQ(table.calls, (std::vector<std::pair<int, int>> {{0, 28}, {28, 56}, {56, 84}}));
}
