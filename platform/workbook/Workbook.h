#pragma once

#include "platform/PlatformExport.h"
#include "platform/file/WriteError.h"
#include "platform/workbook/WorkbookCell.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

using WorkbookRow = QList<WorkbookCell>;

// A sheet is its first row (the column heads) and the rows below it. Rows may be
// shorter than the header; empty rows keep their place between others, but empty cells
// at the end of a row and empty rows at the end of a sheet are not in the file.
struct PLATFORM_EXPORT WorkbookSheet {
    QString name;
    WorkbookRow header;
    QList<WorkbookRow> rows;

    friend bool operator==(const WorkbookSheet&, const WorkbookSheet&) = default;
};

// An .xlsx workbook held whole in memory. Only the cell values are kept: formats,
// formulas (their last results are read) and charts are not, so changing a workbook
// means reading it, changing the sheets and saving all of them anew.
class PLATFORM_EXPORT Workbook {
public:
    QList<WorkbookSheet> sheets;

    // Sheet names compare ignoring case, as in Excel. -1 when there is none.
    int indexOf(const QString& sheetName) const;

    // Reads every worksheet of the file. On failure returns false with a message naming the
    // file and the part that is wrong, and leaves the sheets as they were. A number cell
    // whose value no double holds (another program's, beyond the range) keeps its text and
    // is listed in `cellProblems` by sheet and cell; the workbook is read all the same.
    bool load(const QString& path, QString* error = nullptr, QStringList* cellProblems = nullptr);

    // Writes all sheets (texts as texts, numbers in the shortest form that reads back as the
    // same double) through the file replacer, so the old file is replaced only by a whole
    // new one. Any failure (a sheet name Excel refuses, a text of more than 32,767 characters,
    // a number that is not finite, too many rows) returns false with a message naming the
    // sheet, row and column, and leaves the old file untouched; a failed write also fills
    // `writeError` with its reason. A workbook without sheets is written with one empty
    // sheet "Sheet1", as a workbook needs one.
    bool save(const QString& path, QString* error = nullptr, WriteError* writeError = nullptr) const;
};

} // namespace platform
