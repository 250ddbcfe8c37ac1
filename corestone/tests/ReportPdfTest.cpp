/*
 * Prints and previews the 57-row steel table and checks the outcome from several sides: the page
 * count returned, the row ranges the engine asked the table for, and the text, properties and
 * pixels of the PDF as the poppler tools report them. The printing tests hand a printer, the table
 * and a CReportPrint to PrintReport, then look at the file and at the calls the table recorded.
 * The preview test goes through the modal dialog instead, and the last test draws on a
 * CPainterCanvas directly and compares images. Only the checks that need poppler are skipped
 * without it.
 */
#include "ReportPdfSupport.h"

#include "corestone/report/PreviewPageView.h"
#include "corestone/report/PrintCanvas.h"
#include "corestone/report/ReportPrint.h"
#include "corestone/report/ReportPreview.h"
#include "corestone/report/ReportPrintJob.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace reporttest;
namespace {

// Rows of the image that are dark over at least `share` of the width between x0 and x1,
// counted once per run of neighbouring rows.
int ruledLines(const QImage& image, int x0, int x1, double share)
{
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = x0; x < x1; ++x)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        // A ruled line has to cover nearly the whole strip, whereas text and the column rules
        // darken only a small part of a pixel row. inLine carries over to the next row, so a line
        // two pixels thick still counts once.
        const bool line = dark >= share * (x1 - x0);
        if (line && !inLine)
            ++lines;
        inLine = line;
    }
    return lines;
}

} // namespace

TEST(ReportPdf, FiftySevenRowsPrintOnThreePages)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("reportpdf"));
    const QString file = dir + QStringLiteral("/report.pdf");
    FakeTable table = steelTable();
    report::CReportPrint engine;
    {
        QPrinter printer(QPrinter::HighResolution);
        setUpA4(printer, file);
        // A4 is 297 mm high, less 5 mm of margin at the top and the bottom.
        ASSERT_EQ(printer.heightMM(), 287);
        EXPECT_EQ(report::PrintReport(printer, &table, QStringLiteral("/home/est/工程/工程1.kqd"), &engine), 3);
    }
    EXPECT_EQ(engine.RowsPerPage(), 28);
    // The ranges are half open and advance by RowsPerPage. The last one is not cut to the 57 rows,
    // so a table has to cope with an end past its last row.
    EXPECT_EQ(table.calls, (std::vector<std::pair<int, int>> {{0, 28}, {28, 56}, {56, 84}}));
    ASSERT_TRUE(testsupport::readFile(file).startsWith("%PDF"));

    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {file}).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    EXPECT_TRUE(run(QStringLiteral("pdffonts"), {file}).contains(QStringLiteral("WenQuanYi")));

    // pdftotext ends each page with a form feed, so splitting there gives one text a page; the
    // empty piece after the last feed is dropped.
    const QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
                                  .split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    const QRegularExpression time(QStringLiteral("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}"));
    for (int p = 0; p < 3; ++p) {
        const QString& page = pages[p];
        EXPECT_TRUE(page.contains(QStringLiteral("钢材汇总表"))) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("构件名称"))) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("质量(kg)"))) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("第 %1 页, 共 3 页").arg(p + 1))) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("工程文件：工程1.kqd"))) << p;
        EXPECT_TRUE(page.contains(time)) << p;
        // The grand total replaces the page total on the last page, so no page shows both.
        EXPECT_EQ(page.contains(QStringLiteral("合计")), p == 2) << p;
        EXPECT_EQ(page.contains(QStringLiteral("小计")), p != 2) << p;
    }
    // Each row once, on its page.
    for (int r = 1; r <= 57; ++r) {
        if (r == 5)
            continue; // named Spanning
        const QString name = QStringLiteral("构件%1").arg(r, 2, 10, QLatin1Char('0'));
        // With 28 rows a page, rows 1 to 28 and 29 to 56 fill two pages and row 57 stands alone on
        // the third.
        const int page = r <= 28 ? 0 : r <= 56 ? 1 : 2;
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(pages[p].count(name), p == page ? 1 : 0) << r << " " << p;
    }
    // A text spanning the empty cell after it stays on one line; texts wider than their
    // cell wrap to two lines, the second shortened with "..." when a third would be needed.
    EXPECT_TRUE(pages[0].contains(Spanning));
    EXPECT_FALSE(pages[0].contains(WrapsOnce));
    EXPECT_TRUE(pages[0].contains(WrapsOnce.left(4)));
    EXPECT_TRUE(pages[0].contains(WrapsOnce.right(2)));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("...")));
    EXPECT_FALSE(pages[0].contains(WrapsTwice.right(3)));

    // The first page as an image: 31 ruled lines of the table and the header and footer lines.
    const QString prefix = dir + QStringLiteral("/page");
    // The output of run() is not looked at: a failed conversion shows as a null image below. The
    // tool adds the page number to the prefix, hence -1.png.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), file, prefix});
    QImage image(prefix + QStringLiteral("-1.png"));
    ASSERT_FALSE(image.isNull());
    // 210 mm is the width of A4. At 72 dots per inch the image is about 595 pixels wide, or 2.83
    // pixels per mm.
    const double pxPerMm = image.width() / 210.0;
    // Between the table edges (20 mm and 190 mm from the page edge).
    const int x0 = static_cast<int>(25 * pxPerMm), x1 = static_cast<int>(185 * pxPerMm);
    // The 28 rows, the column titles and the page total make 30 table rows, bounded by 31 lines;
    // the header and footer lines bring the count to 33. The strip stays 5 mm inside the table, so
    // small shifts of its edges do not matter.
    EXPECT_EQ(ruledLines(image, x0, x1, 0.95), 33);
    // Dark glyphs of the title, centred between 25.5 mm and 30 mm from the top of the page.
    int titleInk = 0;
    for (int y = static_cast<int>(21 * pxPerMm); y < static_cast<int>(30 * pxPerMm); ++y) {
        for (int x = static_cast<int>(80 * pxPerMm); x < static_cast<int>(130 * pxPerMm); ++x)
            titleInk += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(titleInk, 50);
}

TEST(ReportPdf, APrintToFileReplacesTheFileWithAWholePdfOnThePrintersPaper)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString dir = testsupport::makeTempDir(QStringLiteral("reportpaper"));
    // What pdfinfo says of a file, by key.
    const auto info = [](const QString& file) {
        std::map<QString, QString> values;
        for (const QString& line : run(QStringLiteral("pdfinfo"), {file}).split(u'\n')) {
            // Only the first colon separates key and value, because values such as times contain
            // colons themselves.
            const qsizetype colon = line.indexOf(u':');
            if (colon > 0)
                values[line.left(colon)] = line.mid(colon + 1).trimmed();
        }
        return values;
    };
    const auto setUp = [](QPrinter& printer, const QString& file, QPageSize::PageSizeId size,
                           QPageLayout::Orientation orientation) {
        // The A4 portrait layout set by setUpA4 is replaced by the case's own, with the same
        // margins. The document name and creator come back as Title and Creator in pdfinfo.
        setUpA4(printer, file);
        printer.setPageLayout(QPageLayout(QPageSize(size), orientation, QMarginsF(10, 5, 10, 5), QPageLayout::Millimeter));
        printer.setDocName(QStringLiteral("钢材汇总表"));
        printer.setCreator(QStringLiteral("Merovast"));
    };
    const struct {
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
        int pages;
    } cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, 3},
        {QPageSize::A4, QPageLayout::Landscape, 4}, // 17 rows a page
        {QPageSize::A3, QPageLayout::Landscape, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QPageSize::name(c.size).toStdString() + (c.orientation == QPageLayout::Landscape ? " landscape" : ""));
        // The paper as Qt's own PDF output of the printer gives it.
        const QString reference = dir + QStringLiteral("/reference.pdf");
        {
            // The inner scope ends the painter and then the printer, so the reference file is
            // complete before pdfinfo reads it.
            QPrinter printer(QPrinter::HighResolution);
            setUp(printer, reference, c.size, c.orientation);
            QPainter painter(&printer);
            painter.drawLine(0, 0, 100, 100);
        }
        const auto expected = info(reference);
        ASSERT_FALSE(expected.empty());
        // The reference must be gone before the directory listing below, which allows one file
        // only.
        QFile::remove(reference);

        const QString file = dir + QStringLiteral("/报表.pdf");
        // Old contents of 300000 bytes show whether the file is really replaced: if any of its
        // tail remained, the new file would not end with %%EOF.
        ASSERT_TRUE(testsupport::writeFile(file, QByteArray(300000, 'x')));
        FakeTable table = steelTable();
        report::CReportPrint engine;
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, file, c.size, c.orientation);
        ASSERT_EQ(report::PrintReport(printer, &table, QString(), &engine), c.pages);

        // Hidden files are listed too, so a temporary file left beside the report would be found.
        // The printer is still alive at this point, so the PDF has to be complete when PrintReport
        // returns.
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {QFileInfo(file).fileName()});
        const QByteArray bytes = testsupport::readFile(file);
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
        const auto written = info(file);
        // The count is asked first because at() throws for a key that is not there.
        EXPECT_EQ(written.count(QStringLiteral("Pages")) ? written.at(QStringLiteral("Pages")).toInt() : 0, c.pages);
        for (const char* key : {"Page size", "Page rot", "Title", "Creator", "PDF version"}) {
            const QString k = QString::fromLatin1(key);
            // Without this check, a property absent from both files would compare as equal.
            ASSERT_EQ(expected.count(k), 1u) << key;
            EXPECT_EQ((written.count(k) ? written.at(k) : QString()).toStdString(), expected.at(k).toStdString()) << key;
        }
        const QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
                                      .split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), c.pages);
        EXPECT_TRUE(pages.back().contains(QStringLiteral("合计")));
        EXPECT_TRUE(pages.back().contains(QStringLiteral("构件57")));
    }
}

TEST(ReportPdf, PageRangeOfThePrinterIsHonoured)
{
    const QString file = testsupport::makeTempDir(QStringLiteral("reportrange")) + QStringLiteral("/range.pdf");
    FakeTable table = steelTable();
    report::CReportPrint engine;
    QPrinter printer(QPrinter::HighResolution);
    setUpA4(printer, file);
    printer.setPrintRange(QPrinter::PageRange);
    // The range asks for pages 2 to 9 of a report with three. The end is held to the last page, so
    // two pages are printed, and the rows of page 1 are never requested from the table.
    printer.setFromTo(2, 9);
    EXPECT_EQ(report::PrintReport(printer, &table, QString(), &engine), 2);
    EXPECT_EQ(table.calls, (std::vector<std::pair<int, int>> {{28, 56}, {56, 84}}));
}

TEST(ReportPdf, PreviewShowsThePagesOfTheJob)
{
    FakeTable table = steelTable();
    report::CReportPrint engine;
    QPrinter printer(QPrinter::HighResolution);
    setUpA4(printer, QString());
    // An empty file name puts a QPrinter back to its native format, so the PDF format has to be
    // set again after setUpA4.
    printer.setOutputFormat(QPrinter::PdfFormat);
    int previewPages = -1;
    // PreviewReport blocks while its dialog is open. The timer is queued beforehand and fires
    // inside the dialog's event loop, where it reads the page count and closes the dialog so that
    // the call can return. If it never ran, previewPages would still be -1.
    QTimer::singleShot(0, [&previewPages] {
        auto* dialog = qobject_cast<report::CReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        previewPages = dialog->View().PageCount();
        dialog->reject();
    });
    report::PreviewReport(&table, QStringLiteral("工程1.kqd"), nullptr, &printer, &engine);
    EXPECT_EQ(previewPages, 3);
}

TEST(ReportPdf, CanvasMapsHundredthsOfMillimetresAndKeepsTextUpright)
{
    // 254 dots per inch: one pixel is 0.1 mm, ten logical units.
    QImage image(400, 400, QImage::Format_RGB32);
    // 10000 dots per metre are 254 per inch. Both images need the same setting, because the pixel
    // size of a font depends on it.
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    // A new QImage has undefined pixels, so it must be filled before anything is compared.
    image.fill(Qt::white);
    QFont used;
    QSize extent;
    {
        QPainter painter(&image);
        report::CPainterCanvas canvas(painter);
        EXPECT_FALSE(canvas.IsPrinting());
        // SetMapMode returns the mode that was in force before.
        EXPECT_EQ(canvas.SetMapMode(report::MM_HIMETRIC), report::MM_TEXT);
        // Logical y points upwards, so places down the page are negative: -2000 units are 20 mm,
        // or 200 pixels from the top.
        EXPECT_EQ(canvas.ToDevice(1000, -2000), QPointF(100, 200));
        EXPECT_EQ(canvas.DrawRect(), QRect(QPoint(0, 0), QPoint(4000, -4000)));
        canvas.Line(1000, -2000, 3000, -2000);
        UI::CAutoFont font;
        // 500 units are 5 mm or 50 pixels, so the tolerance of 10 on the extent is one pixel.
        font.SetHeight(500);
        canvas.SelectFont(font);
        extent = canvas.GetTextExtent(QStringLiteral("钢"));
        canvas.TextOut(1000, -3000, QStringLiteral("钢"));
        // The font is taken from the painter so that the comparison image uses the very one the
        // canvas selected.
        used = painter.font();
    }
    EXPECT_NEAR(extent.height(), 500, 10) << "a positive height is the cell height";
    EXPECT_LT(qGray(image.pixel(200, 200)), 128);
    EXPECT_EQ(qGray(image.pixel(200, 195)), 255);

    // The same glyph drawn directly with its top edge at the same place, upright.
    QImage expected(400, 400, QImage::Format_RGB32);
    expected.setDotsPerMeterX(10000);
    expected.setDotsPerMeterY(10000);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.drawLine(QPointF(100, 200), QPointF(300, 200));
        painter.setFont(used);
        // drawText places the baseline while TextOut is given the top edge, so the ascent is
        // added. It is measured for this image, whose resolution sets the font's pixel size.
        painter.drawText(QPointF(100, 300 + QFontMetricsF(used, &expected).ascent()), QStringLiteral("钢"));
    }
    EXPECT_EQ(image, expected);
    // All ink of the text lies below its top edge.
    int inkAbove = 0, inkBelow = 0;
    // Starting at row 210 leaves out the line drawn at row 200; the top edge of the text is at row
    // 300.
    for (int y = 210; y < 400; ++y) {
        for (int x = 90; x < 200; ++x)
            (y < 300 ? inkAbove : inkBelow) += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_EQ(inkAbove, 0);
    EXPECT_GT(inkBelow, 20);
}
