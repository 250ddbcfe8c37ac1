#include "merovast/reportout/model/WorkbookOutput.h"

#include "corestone/report/ReportTblCols.h"
#include "corestone/services/SpreadSheet.h"
#include "include/IPrintTblContent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>
#include <vector>

using namespace Qt::StringLiterals;

namespace merovast {

QString WorkbookFileName(const QString& typed)
{
    if (typed.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return typed;
    if (typed.endsWith(u".xls"_s, Qt::CaseInsensitive))
        return typed + u'x';
    return typed + u".xlsx"_s;
}

bool WriteTableToWorkbook(report::IPrintTblContent& table, const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    report::CReportTblCols cols;
    table.GetCols(&cols);
    QStringList heads;
    for (const report::TblCol& col : cols.m_cols)
        heads << col.caption;
    if (heads.isEmpty())
        return fail(u"the table has no columns"_s);

    // A fresh workbook in a private folder beside the target: the spreadsheet would otherwise
    // read an old file and keep its rows, and the old file must survive a failure.
    const QFileInfo target(path);
    QTemporaryDir scratch(target.absolutePath() + u"/.merovast-output-XXXXXX"_s);
    if (!scratch.isValid())
        return fail(u"cannot write in %1: %2"_s.arg(QDir::toNativeSeparators(target.absolutePath()), scratch.errorString()));
    const QString written = scratch.filePath(u"output.xlsx"_s);

    misc::CSpreadSheet sheet(written, u"Sheet1"_s, false);
    sheet.BeginTransaction();
    if (!sheet.AddHeaders(heads, true))
        return fail(sheet.GetLastError());
    std::vector<QString> cells;
    std::vector<QString> totals;
    table.GetRows(0, table.GetRowCount(), &cells, &totals);
    const std::size_t width = static_cast<std::size_t>(heads.size());
    for (std::size_t first = 0; first < cells.size(); first += width) {
        const std::size_t last = std::min(cells.size(), first + width);
        QStringList row;
        row.reserve(static_cast<qsizetype>(width));
        for (std::size_t i = first; i < last; ++i)
            row << cells[i];
        if (!sheet.AddRow(row, 0, false))
            return fail(u"row %1: %2"_s.arg(first / width + 2).arg(sheet.GetLastError()));
    }
    if (!sheet.Commit())
        return fail(sheet.GetLastError());
    std::error_code renameError;
    std::filesystem::rename(QFile::encodeName(written).toStdString(), QFile::encodeName(path).toStdString(), renameError);
    if (renameError)
        return fail(u"cannot replace %1: %2"_s.arg(QDir::toNativeSeparators(path), QString::fromStdString(renameError.message())));
    return true;
}

} // namespace merovast
