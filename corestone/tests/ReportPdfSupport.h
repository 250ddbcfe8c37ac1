/*
 * Supplies a fixed table, an A4 printer setup and a runner for command-line tools, so that a test
 * can print a report to PDF and read the result back. Tests that inspect the PDF with the poppler
 * tools ask havePoppler() first and skip when a tool is absent.
 */
#pragma once

// Tables and printers shared by the tests of printed and previewed reports.
#include "ReportTestSupport.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace reporttest {

using report::TblCol;

// Both texts go into the 材质 column, 0.15 of the table's width, where the second would need a third
// line.
inline const QString WrapsOnce = QStringLiteral("低合金高强度结构钢材");
inline const QString WrapsTwice = QStringLiteral("低合金高强度结构钢材料热轧H型钢翼缘板");
inline const QString Spanning = QStringLiteral("焊接H型钢柱（含加劲板与连接板）");

inline FakeTable steelTable()
{
    FakeTable table;
    // The width shares add up to 1.
    table.cols = {{QStringLiteral("序号"), 0.08, TblCol::AlignCenter}, {QStringLiteral("构件名称"), 0.3, TblCol::AlignLeft},
        {QStringLiteral("规格"), 0.17, TblCol::AlignLeft}, {QStringLiteral("材质"), 0.15, TblCol::AlignLeft},
        {QStringLiteral("数量"), 0.1, TblCol::AlignRight}, {QStringLiteral("质量(kg)"), 0.2, TblCol::AlignRight}};
    for (int r = 1; r <= 57; ++r) {
        table.rows.push_back({QString::number(r), QStringLiteral("构件%1").arg(r, 2, 10, QLatin1Char('0')),
            QStringLiteral("H300×150×6.5×9"), QStringLiteral("Q235B"), QString::number(r % 7 + 1),
            QStringLiteral("%1.25").arg(100 + r)});
    }
    // Index 2 is row 3, so rows 3 to 5 leave the pattern. Emptying the cell after Spanning gives
    // that text room to run on, and no row is named 构件05.
    table.rows[2][3] = WrapsOnce;
    table.rows[3][3] = WrapsTwice;
    table.rows[4][1] = Spanning;
    table.rows[4][2].clear();
    // The totals are fixed texts, not sums taken from the rows.
    table.pageTotals = {QStringLiteral("小计"), QString(), QString(), QString(), QString(), QStringLiteral("2800.00")};
    table.finalTotals = {QStringLiteral("合计"), QString(), QString(), QString(), QString(), QStringLiteral("7419.25")};
    return table;
}

inline void setUpA4(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The margins are left, top, right and bottom, leaving 190 by 287 mm.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 5, 10, 5),
        QPageLayout::Millimeter));
}

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // An empty result covers a tool that did not start, ran past 30 seconds or returned an error,
    // so a caller looking for text in it fails too.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline bool havePoppler()
{
    for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm", "pdffonts"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

} // namespace reporttest
