#include "merovast/reportout/model/WorkbookOutput.h"

#include "corestone/report/ReportTblCols.h"
#include "include/IPrintTblContent.h"
#include "platform/workbook/Workbook.h"

#include <algorithm>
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

bool WriteTableToWorkbook(report::IPrintTblContent& table, const QString& path, WorkbookOutputFailure* failure)
{
    report::CReportTblCols cols;
    table.GetCols(&cols);
    // Every cell is a text, as the report shows it; an empty text is no cell.
    platform::WorkbookSheet sheet{u"Sheet1"_s, {}, {}};
    for (const report::TblCol& col : cols.m_cols)
        sheet.header << platform::WorkbookCell(col.caption);
    if (sheet.header.isEmpty()) {
        if (failure)
            *failure = {u"报表没有列"_s, u"the table has no columns"_s, {}};
        return false;
    }
    std::vector<QString> cells;
    std::vector<QString> totals;
    table.GetRows(0, table.GetRowCount(), &cells, &totals);
    const std::size_t width = static_cast<std::size_t>(sheet.header.size());
    sheet.rows.reserve(static_cast<qsizetype>((cells.size() + width - 1) / width));
    for (std::size_t first = 0; first < cells.size(); first += width) {
        const std::size_t last = std::min(cells.size(), first + width);
        platform::WorkbookRow row;
        row.reserve(static_cast<qsizetype>(last - first));
        for (std::size_t i = first; i < last; ++i)
            row << platform::WorkbookCell(cells[i]);
        sheet.rows << std::move(row);
    }

    platform::Workbook book;
    book.sheets << std::move(sheet);
    QString detail;
    platform::WriteError writeError;
    if (book.save(path, &detail, &writeError))
        return true;
    if (failure) {
        // Short of the disk, only a table beyond a workbook's limits (a text longer than a cell
        // holds, more rows or columns than a sheet has) is refused.
        failure->reason = writeError.isSet() ? writeError.reason() : u"表格超出工作簿的容量"_s;
        failure->detail = detail;
        failure->writeError = writeError;
    }
    return false;
}

} // namespace merovast
