#pragma once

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
// over it, so a failure leaves an old file as it was. False with `error` when any row
// cannot be added or the file cannot be written.
bool WriteTableToWorkbook(report::IPrintTblContent& table, const QString& path, QString* error);

} // namespace merovast
