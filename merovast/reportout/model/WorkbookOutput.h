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

// Writes the table as the sheet "Sheet1" of a new workbook at `path`: the column heads in
// row 1, then the rows. The workbook is made whole beside the target and only then renamed
// over it, so a failure leaves an old file as it was and no other file behind. False with
// `error` (for the log) when any row cannot be added or the file cannot be written; when
// the disk refused, `writeError` also holds the reason, for the user.
bool WriteTableToWorkbook(report::IPrintTblContent& table, const QString& path, QString* error,
                          platform::WriteError* writeError = nullptr);

} // namespace merovast
