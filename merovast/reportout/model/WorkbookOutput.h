#pragma once

#include "platform/file/WriteError.h"

#include <QString>

namespace report {
class IPrintTblContent;
}

namespace merovast {

// The workbook a typed name gives: "<name>.xls" is written as "<name>.xlsx" beside it, any
// other name gets ".xlsx" unless it ends so already.
QString WorkbookFileName(const QString& typed);

// Why a workbook output failed.
struct WorkbookOutputFailure {
    // In the user's words: the disk's refusal, or what of the table a workbook cannot take.
    QString reason;
    // The writer's own account, for the log.
    QString detail;
    // Set when the disk refused the write.
    platform::WriteError writeError;
};

// Writes the table as the sheet "Sheet1" of a new workbook at `path`: the column heads in
// row 1, then the rows; nothing of a workbook there before is read or kept. The file is
// replaced through the platform's writer, as every other file is, so an old file stays as it
// was on failure and a link, a pipe or a device named as the workbook is written as any save
// writes it. False with `failure` filled when the table has no columns, a workbook cannot
// hold it, or the file cannot be written.
bool WriteTableToWorkbook(report::IPrintTblContent& table, const QString& path, WorkbookOutputFailure* failure = nullptr);

} // namespace merovast
