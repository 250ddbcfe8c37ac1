#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/file/WriteError.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Workbook;
}

namespace misc {

// A table kept whole in memory and written in one go: one sheet of an .xlsx workbook
// (a file name ending in ".xlsx" or ".xls") or a delimited text file (any other name).
// Row 1 is the header row. A name ending in ".xls" is read and written as the .xlsx
// workbook beside it (Book1.xls gives Book1.xlsx); GetFileName() gives that file.
//
// Changes made during a transaction stay in memory until Commit. An add that fails during
// a transaction makes the Commit fail too, with the add's message, and nothing is
// written: an export that lost a row is no export. RollBack starts afresh.
class CORESTONE_EXPORT CSpreadSheet {
public:
    // `sheetOrDelimiter` is the sheet name for a workbook, else the field delimiter.
    // With `backup`, a table already there is first copied: into the sheet
    // "CSpreadSheetBackup" of the workbook, or into the file "<file>.bak".
    CSpreadSheet(const QString& file, const QString& sheetOrDelimiter, bool backup);
    ~CSpreadSheet();
    CSpreadSheet(const CSpreadSheet&) = delete;
    CSpreadSheet& operator=(const CSpreadSheet&) = delete;

    void BeginTransaction() { m_transaction = true; }
    // Writes the whole table; a workbook keeps its other sheets.
    bool Commit();
    // Reads the file again and ends the transaction.
    bool RollBack();

    // Without `replace`, a table that has heads gets `names` added after them.
    bool AddHeaders(const QStringList& names, bool replace = false);
    // Row 1 is the header row; row 0 appends; a row beyond the table is reached through
    // empty rows. Without `replace` the values are inserted before `row`.
    bool AddRow(const QStringList& values, long row = 0, bool replace = false);
    bool AddCell(const QString& value, short column, long row = 0);
    // `column` is a head, or with `alphabet` also a column letter pair ("A", "AA", "IV").
    bool AddCell(const QString& value, const QString& column, long row = 0, bool alphabet = true);

    // Row 0 reads the current row; every read moves it on by one.
    bool ReadRow(QStringList& values, long row = 0);
    bool ReadColumn(QStringList& values, short column);
    bool ReadColumn(QStringList& values, const QString& column, bool alphabet = true);
    bool ReadCell(QString& value, short column, long row = 0);
    bool ReadCell(QString& value, const QString& column, long row = 0, bool alphabet = true);

    // Workbooks only, and on the file, not on the table in memory, which is read anew
    // afterwards: the data rows whose first values equal `oldValues` without its last
    // value get `newValues`.
    bool ReplaceRows(const QStringList& newValues, const QStringList& oldValues);
    // Removes the sheet from the workbook, or empties the text file.
    bool DeleteSheet();
    // Removes another sheet of the workbook; the table in memory is emptied all the same.
    bool DeleteSheet(const QString& sheet);
    // Writes the table into "<name>.csv" (from a workbook) or a workbook with the last
    // four characters of the name replaced by ".xlsx", unless that holds a table already.
    bool Convert(const QString& sheetOrDelimiter);

    void GetFieldNames(QStringList& names) const { names = m_fieldNames; }
    short GetTotalColumns() const { return m_totalColumns; }
    long GetTotalRows() const { return long(m_rows.size()); }
    long GetCurrentRow() const { return m_currentRow; }
    bool GetBackupStatus() const { return m_backup; }
    bool GetTransactionStatus() const { return m_transaction; }
    QString GetLastError() const { return m_lastError; }
    // Why the last write of the file failed (set only when the disk refused it, else empty):
    // for telling the user the reason in a message of the caller's own.
    const platform::WriteError& GetWriteError() const { return m_writeError; }
    // The file read and written: the given name, or for ".xls" the ".xlsx" beside it.
    QString GetFileName() const { return m_path; }

private:
    bool Open();
    bool OpenWorkbook();
    bool OpenText();
    bool CommitWorkbook();
    bool CommitText(const QString& path);
    bool saveWorkbook(const platform::Workbook& book);
    // What an add changes.
    struct Table {
        QStringList fieldNames;
        QList<QStringList> rows;
        short totalColumns = 0;
    };
    // Empty during a transaction, which needs no undo: a copy shared with the table would
    // make every add copy the whole table.
    Table table() const { return m_transaction ? Table{} : Table{m_fieldNames, m_rows, m_totalColumns}; }
    // Outside a transaction, writes the table; when that fails the table is `before` again,
    // so a refused add leaves nothing behind to fail the next one.
    bool CommitIfNoTransaction(const Table& before);
    // Reads the workbook and finds `sheet` in it; false with the message when either fails.
    bool loadSheet(platform::Workbook& book, const QString& sheet, int& index);
    bool addRow(const QStringList& values, long row, bool replace);
    QStringList rowValues(long row) const;
    short CalculateColumnNumber(const QString& column, bool alphabet);
    bool failAdd(const QString& message);
    bool checkDuplicates(const QStringList& names);
    QStringList emptyRow() const;

    QString m_file;
    QString m_path;
    bool m_excel = false;
    QString m_sheet;
    QString m_delimiter;
    QString m_lastError;
    platform::WriteError m_writeError;
    QStringList m_fieldNames;
    QList<QStringList> m_rows;
    long m_currentRow = 1;
    short m_totalColumns = 0;
    bool m_hasContent = false;
    bool m_backup = false;
    bool m_transaction = false;
    bool m_addFailed = false;
    QString m_addFailure;
};

} // namespace misc
