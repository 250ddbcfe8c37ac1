#include "merovast/reportout/model/WorkbookOutput.h"

#include "corestone/report/ReportTblCols.h"
#include "corestone/services/SpreadSheet.h"
#include "include/IPrintTblContent.h"
#include "platform/file/FileReplacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace merovast {

namespace {

// A private folder beside the target, removed with all it holds. Made here rather than by
// QTemporaryDir so that a refusal keeps its error number, which tells the user why.
class CScratchFolder {
public:
    explicit CScratchFolder(const QString& target)
    {
        QByteArray pattern = QFile::encodeName(QFileInfo(target).absolutePath() + u"/.merovast-output-XXXXXX"_s);
        if (::mkdtemp(pattern.data()))
            m_path = QFile::decodeName(pattern);
        else
            m_code = errno;
    }
    ~CScratchFolder()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    QString path() const { return m_path; }
    int errorCode() const { return m_code; }

private:
    QString m_path;
    int m_code = 0;
};

} // namespace

QString WorkbookFileName(const QString& typed)
{
    if (typed.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return typed;
    if (typed.endsWith(u".xls"_s, Qt::CaseInsensitive))
        return typed + u'x';
    return typed + u".xlsx"_s;
}

bool WriteTableToWorkbook(report::IPrintTblContent& table, const QString& path, QString* error,
                          platform::WriteError* writeError)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The user is told the reason for the file named, not for the scratch file that failed.
    const auto failWrite = [&](int code, const QString& why) {
        if (writeError)
            *writeError = platform::WriteError{code, path};
        return fail(why);
    };
    report::CReportTblCols cols;
    table.GetCols(&cols);
    QStringList heads;
    for (const report::TblCol& col : cols.m_cols)
        heads << col.caption;
    if (heads.isEmpty())
        return fail(u"the table has no columns"_s);

    // A workbook the user may not write is not replaced by the rename below.
    platform::WriteError refused;
    if (!platform::mayReplace(path, &refused))
        return failWrite(refused.code,
                         u"cannot replace %1: %2"_s.arg(QDir::toNativeSeparators(path), refused.reason()));
    // A fresh workbook in a private folder beside the target: the spreadsheet would otherwise
    // read an old file and keep its rows, and the old file must survive a failure.
    const CScratchFolder scratch(path);
    if (scratch.path().isEmpty()) {
        return failWrite(scratch.errorCode(), u"cannot write in %1: %2"_s.arg(
            QDir::toNativeSeparators(QFileInfo(path).absolutePath()), platform::writeFailureReason(scratch.errorCode())));
    }
    const QString written = scratch.path() + u"/output.xlsx"_s;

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
    if (!sheet.Commit()) {
        if (sheet.GetWriteError().isSet())
            return failWrite(sheet.GetWriteError().code, sheet.GetLastError());
        return fail(sheet.GetLastError());
    }
    // The workbook is whole and synced in the scratch folder; a rename on the same disk puts
    // it in place without writing it again.
    platform::WriteError renameError;
    if (!platform::renameFile(written, path, true, &renameError)) {
        return failWrite(renameError.code,
                         u"cannot replace %1: %2"_s.arg(QDir::toNativeSeparators(path), renameError.reason()));
    }
    return true;
}

} // namespace merovast
