/*
 * Keeps a table of texts in memory and moves it between there and either one sheet of an .xlsx
 * workbook or a UTF-16LE delimited text file. Loading fills m_rows, whose first row is also held
 * as the header in m_fieldNames. The add calls edit that memory and then rewrite the file, unless
 * a transaction is open, in which case the writing waits for Commit. A write that fails outside a
 * transaction puts the earlier table back. Rows and columns count from 1 for callers; row 0 means
 * append when adding and the current row when reading. ReplaceRows and the deletion of a named
 * workbook sheet change the stored workbook directly instead.
 */
#include "corestone/services/SpreadSheet.h"

#include "platform/file/FileReplacer.h"
#include "platform/workbook/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <climits>

namespace misc {

namespace {

// The constructor adds its backup under this name and refuses when the workbook already has such a
// sheet, so an earlier backup is not overwritten.
const QString kBackupSheet = QStringLiteral("CSpreadSheetBackup");

short clampColumns(qsizetype count)
{
    // Column numbers are kept as short; without the limit a width of 40000 would wrap to a
    // negative number instead of stopping at 32767.
    return short(std::min<qsizetype>(count, SHRT_MAX));
}

// Every value is quoted and a quote inside a value doubled, so delimiters, quotes and
// line breaks in the values survive.
QString delimitedRecord(const QStringList& values, const QString& delimiter)
{
    QStringList quoted;
    quoted.reserve(values.size());
    // Taken by value because replace changes the string in place; a"b goes out as "a""b".
    for (QString value : values)
        quoted << u'"' + value.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return quoted.join(delimiter);
}

// Single pass over a text: each field method starts at m_pos and leaves it just behind what it
// consumed. Text and delimiter are held by reference, so both must outlive the parser.
class CDelimitedParser {
public:
    CDelimitedParser(const QString& text, const QString& delimiter)
        : m_text(text)
        , m_delimiter(delimiter)
    {
    }

    // Records may differ in length. A line end at the very end of the text starts no further
    // record, an empty line gives a record with one empty field, and an empty text gives no
    // records.
    QList<QStringList> records()
    {
        QList<QStringList> records;
        while (m_pos < m_text.size()) {
            QStringList fields;
            for (;;) {
                fields << (m_text[m_pos] == u'"' ? quotedField() : plainField());
                if (atDelimiter(m_pos)) {
                    m_pos += m_delimiter.size();
                    // The next round would read m_text[m_pos] past the end, so the empty field
                    // after a final delimiter is added here: "a," gives "a" and an empty text.
                    if (m_pos >= m_text.size()) {
                        fields << QString();
                        break;
                    }
                    continue;
                }
                skipLineEnd();
                break;
            }
            records << fields;
        }
        return records;
    }

private:
    bool atDelimiter(qsizetype at) const
    {
        // Every text starts with an empty delimiter, so without the first test records() would
        // match without advancing and loop for ever. With no delimiter, each line is a single
        // field.
        return !m_delimiter.isEmpty() && QStringView(m_text).mid(at).startsWith(m_delimiter);
    }
    bool atLineEnd(qsizetype at) const
    {
        // The end of the text counts as a line end. A \r without a following \n does not, and
        // stays part of the value.
        return at >= m_text.size() || m_text[at] == u'\n' || (m_text[at] == u'\r' && at + 1 < m_text.size() && m_text[at + 1] == u'\n');
    }
    void skipLineEnd()
    {
        // Called where a field has stopped at a line end, so a \r found here belongs to a \r\n
        // pair. At the end of the text nothing is skipped.
        if (m_pos < m_text.size() && m_text[m_pos] == u'\r')
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == u'\n')
            ++m_pos;
    }

    QString plainField()
    {
        const qsizetype start = m_pos;
        while (!atLineEnd(m_pos) && !atDelimiter(m_pos))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // A quote closes the field only before a delimiter or the end of the line; anywhere
    // else it belongs to the value, as files of older versions left quotes undoubled.
    QString quotedField()
    {
        QString value;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u'"') {
                // The doubled quote has to be tested before the closing one. In "a""b" the pair
                // gives one quote and the value a"b; in "a"b" the middle quote is followed by b,
                // so it neither pairs nor closes, and the value is again a"b.
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'"') {
                    value += c;
                    m_pos += 2;
                    continue;
                }
                if (atDelimiter(m_pos + 1) || atLineEnd(m_pos + 1)) {
                    ++m_pos;
                    return value;
                }
            }
            value += c;
            ++m_pos;
        }
        // Without a closing quote the value runs to the end of the text, line breaks and
        // delimiters included.
        return value;
    }

    const QString& m_text;
    const QString& m_delimiter;
    qsizetype m_pos = 0;
};

QStringList textsOf(const platform::WorkbookRow& cells, qsizetype width)
{
    QStringList texts;
    texts.reserve(width);
    for (const platform::WorkbookCell& cell : cells)
        texts << cell.toString();
    // Short rows are padded but longer ones are not cut; OpenWorkbook passes the widest row's
    // size, so its rows all come out equally long.
    while (texts.size() < width)
        texts << QString();
    return texts;
}

platform::WorkbookRow cellsOf(const QStringList& texts)
{
    platform::WorkbookRow cells;
    cells.reserve(texts.size());
    for (const QString& text : texts)
        cells << platform::WorkbookCell(text);
    return cells;
}

// The first name that appears again later in `names`, or -1.
qsizetype firstRepeated(const QStringList& names)
{
    // Counting first and scanning afterwards finds the earliest name that has a twin: for a, b, c,
    // b the answer is 1. Names differing in case are different names.
    QHash<QString, qsizetype> counts;
    counts.reserve(names.size());
    for (const QString& name : names)
        ++counts[name];
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (counts.value(names[i]) > 1)
            return i;
    }
    return -1;
}

bool endsWithIgnoringCase(const QString& text, QStringView suffix)
{
    return text.endsWith(suffix, Qt::CaseInsensitive);
}

} // namespace

// The file suffix chooses the mode, and the mode decides whether the second argument is a sheet
// name or a delimiter. A failed opening is not fatal: the object remains usable for building a new
// table.
CSpreadSheet::CSpreadSheet(const QString& file, const QString& sheetOrDelimiter, bool backup)
    : m_file(file)
    , m_path(file)
    , m_backup(backup)
{
    if (endsWithIgnoringCase(file, u".xlsx")) {
        m_excel = true;
    } else if (endsWithIgnoringCase(file, u".xls")) {
        // Old binary workbooks cannot be written here; the table goes beside them.
        m_excel = true;
        // Reading and writing go through m_path, data.xlsx for data.xls, while m_file keeps the
        // name as given; Convert derives its target from that.
        m_path = file + u'x';
        m_lastError = QStringLiteral("The workbook is written as %1\n").arg(m_path);
    }
    if (m_excel)
        m_sheet = sheetOrDelimiter;
    else
        m_delimiter = sheetOrDelimiter;

    // Only a table that was really loaded is backed up: a workbook gets an extra sheet in the same
    // file, a text file a copy with .bak appended to its name.
    if (Open() && m_backup && m_hasContent) {
        bool saved = false;
        if (m_excel) {
            platform::Workbook book;
            QString error;
            if (!book.load(m_path, &error)) {
                m_lastError = error + u'\n';
            } else if (book.indexOf(kBackupSheet) >= 0) {
                m_lastError = QStringLiteral("The sheet %1 already exists\n").arg(kBackupSheet);
            } else {
                platform::WorkbookSheet copy{kBackupSheet, cellsOf(m_fieldNames), {}};
                // Starts at 1 because m_rows[0] is the header, which the copy already received
                // from m_fieldNames.
                for (qsizetype r = 1; r < m_rows.size(); ++r)
                    copy.rows << cellsOf(m_rows[r]);
                book.sheets << copy;
                saved = saveWorkbook(book);
            }
        } else {
            saved = CommitText(m_path + QStringLiteral(".bak"));
        }
        // A failed backup does not stop the work on the table; it switches m_backup off and leaves
        // the reason in m_lastError.
        if (!saved)
            m_backup = false;
    }
    if (m_excel)
        m_currentRow = 1;
}

CSpreadSheet::~CSpreadSheet() = default;

bool CSpreadSheet::Open()
{
    return m_excel ? OpenWorkbook() : OpenText();
}

bool CSpreadSheet::OpenWorkbook()
{
    // A workbook or sheet that is not there yet is no error: the commit makes it.
    if (!QFileInfo::exists(m_path))
        return false;
    platform::Workbook book;
    QString error;
    if (!book.load(m_path, &error)) {
        m_lastError = error + u'\n';
        return false;
    }
    const int index = book.indexOf(m_sheet);
    if (index < 0)
        return false;
    const platform::WorkbookSheet& sheet = book.sheets[index];
    // Data rows can be wider than the header, so the widest one sets the width. A header of two
    // names above a row of three cells gets an empty third name.
    qsizetype width = sheet.header.size();
    for (const platform::WorkbookRow& row : sheet.rows)
        width = std::max(width, row.size());
    m_totalColumns = clampColumns(width);
    if (width != 0) {
        m_hasContent = true;
        m_fieldNames = textsOf(sheet.header, width);
        m_rows.clear();
        // The header is stored as the first row, which makes row 1 the header for callers in both
        // modes.
        m_rows << m_fieldNames;
        for (const platform::WorkbookRow& row : sheet.rows)
            m_rows << textsOf(row, width);
    }
    m_currentRow = 1;
    return true;
}

bool CSpreadSheet::OpenText()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Error in opening file\n");
        return false;
    }
    // The same encoding that CommitText writes; the two must change together.
    QStringDecoder decode(QStringDecoder::Utf16LE);
    const QString text = decode(file.readAll());
    m_rows = CDelimitedParser(text, m_delimiter).records();
    // value(0) gives an empty list for an empty file, where indexing would be out of range. Text
    // rows keep their own lengths, and m_totalColumns holds the longest.
    m_fieldNames = m_rows.value(0);
    qsizetype width = 0;
    for (const QStringList& row : std::as_const(m_rows))
        width = std::max(width, row.size());
    m_totalColumns = clampColumns(width);
    // The current row starts one past the last, so ReadRow with row 0 finds nothing until a read
    // by number moves it or a row is added.
    m_currentRow = long(m_rows.size()) + 1;
    m_hasContent = m_totalColumns != 0;
    return true;
}

bool CSpreadSheet::Commit()
{
    m_writeError = {};
    // An add that failed during the transaction blocks the commit, so an incomplete set of edits
    // is not written. RollBack clears the mark.
    if (m_addFailed) {
        m_lastError = m_addFailure;
        return false;
    }
    const bool written = m_excel ? CommitWorkbook() : CommitText(m_path);
    if (written) {
        m_transaction = false;
        // An error of an earlier step (a file not there yet to open) is over now.
        m_lastError.clear();
    }
    return written;
}

bool CSpreadSheet::CommitWorkbook()
{
    if (m_fieldNames.isEmpty()) {
        m_lastError = QStringLiteral("No header row. Add header row first\n");
        return false;
    }
    platform::Workbook book;
    QString error;
    // The stored workbook is loaded again so that its other sheets survive the rewrite. A missing
    // file gives a new workbook, but one that cannot be loaded stops the commit rather than being
    // replaced.
    if (QFileInfo::exists(m_path) && !book.load(m_path, &error)) {
        m_lastError = error + u'\n';
        return false;
    }
    platform::WorkbookSheet sheet{m_sheet, cellsOf(m_fieldNames), {}};
    for (qsizetype r = 1; r < m_rows.size(); ++r) {
        // Checked before anything is saved, so a row that is too wide leaves the file untouched.
        // The message counts as callers do, with the header as row 1: r = 4 is reported as row 5.
        if (m_rows[r].size() > m_fieldNames.size()) {
            m_lastError = QStringLiteral("Error writing row %1: %2 values for %3 columns\n")
                              .arg(r + 1)
                              .arg(m_rows[r].size())
                              .arg(m_fieldNames.size());
            return false;
        }
        sheet.rows << cellsOf(m_rows[r]);
    }
    // An existing sheet is replaced at its index and so keeps its place among the others.
    const int index = book.indexOf(m_sheet);
    if (index >= 0)
        book.sheets[index] = sheet;
    else
        book.sheets << sheet;
    if (!saveWorkbook(book))
        return false;
    m_hasContent = true;
    m_totalColumns = clampColumns(m_fieldNames.size());
    return true;
}

bool CSpreadSheet::CommitText(const QString& path)
{
    QString text;
    for (const QStringList& row : std::as_const(m_rows))
        text += delimitedRecord(row, m_delimiter) + QStringLiteral("\r\n");
    QStringEncoder encode(QStringEncoder::Utf16LE);
    const QByteArray bytes = encode(text);
    // Reset here as well as in Commit, because the constructor calls this directly for the .bak
    // copy.
    m_writeError = {};
    if (!platform::replaceFileContents(path, bytes, &m_writeError)) {
        m_lastError = QStringLiteral("Error writing file %1: %2\n").arg(path, m_writeError.reason());
        return false;
    }
    return true;
}

bool CSpreadSheet::saveWorkbook(const platform::Workbook& book)
{
    m_writeError = {};
    QString error;
    if (!book.save(m_path, &error, &m_writeError)) {
        m_lastError = error + u'\n';
        return false;
    }
    return true;
}

// Needs a snapshot taken before the first change, since that is what a failed write restores.
// Inside a transaction it answers true without writing, and the edits stay in memory.
bool CSpreadSheet::CommitIfNoTransaction(const Table& before)
{
    if (m_transaction || Commit())
        return true;
    m_fieldNames = before.fieldNames;
    m_rows = before.rows;
    m_totalColumns = before.totalColumns;
    return false;
}

// Drops the edits by reading the file again and lifts the block a failed add put on Commit. It
// needs a stored table to return to and answers false when Open finds none.
bool CSpreadSheet::RollBack()
{
    m_transaction = false;
    m_addFailed = false;
    m_addFailure.clear();
    if (!Open()) {
        m_lastError = QStringLiteral("Error in returning to previous state\n");
        return false;
    }
    return true;
}

// Answers false in every case, so callers can return its result directly. Inside a transaction the
// message is also kept, for Commit to refuse with; outside one only m_lastError changes.
bool CSpreadSheet::failAdd(const QString& message)
{
    m_lastError = message;
    if (m_transaction) {
        m_addFailed = true;
        m_addFailure = message;
    }
    return false;
}

bool CSpreadSheet::checkDuplicates(const QStringList& names)
{
    const qsizetype repeated = firstRepeated(names);
    if (repeated >= 0)
        return failAdd(QStringLiteral("Duplicate header row field:%1\n").arg(names[repeated]));
    return true;
}

QStringList CSpreadSheet::emptyRow() const
{
    // As wide as the table: with three columns a workbook row holds three single spaces, a text
    // row three empty texts.
    return QStringList(m_totalColumns, m_excel ? QStringLiteral(" ") : QString());
}

// The row must lie in 1 to m_rows.size(); callers check that first. A row without fields reads as
// one empty text.
QStringList CSpreadSheet::rowValues(long row) const
{
    const QStringList& values = m_rows[row - 1];
    return values.isEmpty() ? QStringList{QString()} : values;
}

// Changes memory only; the public callers commit or restore. All checks come before the first
// change, so a refusal leaves the table as this method found it.
bool CSpreadSheet::addRow(const QStringList& values, long row, bool replace)
{
    if (row < 0)
        return failAdd(QStringLiteral("Invalid row number\n"));
    if (row == 1) {
        if (m_excel) {
            if (!checkDuplicates(values))
                return false;
            // A workbook header may grow but not shrink, because CommitWorkbook refuses data rows
            // wider than the header.
            if (values.size() < m_totalColumns)
                return failAdd(QStringLiteral("Number of columns in new header row cannot be less than the number of columns in previous header row"));
            m_totalColumns = clampColumns(values.size());
        }
        m_fieldNames = values;
    } else if (m_excel) {
        if (m_totalColumns == 0)
            return failAdd(QStringLiteral("No header row. Add header row first\n"));
        if (values.size() > m_fieldNames.size())
            return failAdd(QStringLiteral("Number of columns to be added cannot be greater than the number of fields\n"));
    } else {
        m_totalColumns = std::max(m_totalColumns, clampColumns(values.size()));
    }

    if (row == 0) {
        m_rows << values;
    } else if (row <= m_rows.size()) {
        if (replace)
            m_rows[row - 1] = values;
        else
            m_rows.insert(row - 1, values);
    } else {
        // Fills the gap up to the wanted row: with 3 rows and row 6, empty rows 4 and 5 are added
        // and the values become row 6.
        while (m_rows.size() < row - 1)
            m_rows << emptyRow();
        m_rows << values;
    }
    return true;
}

bool CSpreadSheet::AddRow(const QStringList& values, long row, bool replace)
{
    const Table before = table();
    return addRow(values, row, replace) && CommitIfNoTransaction(before);
}

bool CSpreadSheet::AddHeaders(const QStringList& names, bool replace)
{
    const Table before = table();
    if (!m_hasContent) {
        // Set before addRow, whose check against the previous width would otherwise compare with
        // an outdated number.
        m_totalColumns = clampColumns(names.size());
        if (!addRow(names, 1, true))
            return false;
        m_rows.resize(1);
        return CommitIfNoTransaction(before);
    }
    if (replace)
        return AddRow(names, 1, true);

    // This compares the new names with the existing ones; repeats among the new names themselves
    // are caught by checkDuplicates inside addRow. Text files may repeat names.
    if (m_excel) {
        const QSet<QString> heads(m_fieldNames.cbegin(), m_fieldNames.cend());
        for (const QString& name : names) {
            if (heads.contains(name))
                return failAdd(QStringLiteral("Duplicate header row field:%1\n").arg(name));
        }
    }
    const QStringList longer = m_fieldNames + names;
    if (!addRow(longer, 1, true))
        return failAdd(QStringLiteral("Problems with adding headers\n"));
    // For a text file addRow leaves the width alone when row 1 changes, so it is raised here.
    m_totalColumns = std::max(m_totalColumns, clampColumns(longer.size()));
    return CommitIfNoTransaction(before);
}

bool CSpreadSheet::AddCell(const QString& value, short column, long row)
{
    const Table before = table();
    if (column <= 0)
        return failAdd(QStringLiteral("Column cannot be zero\n"));
    if (m_excel) {
        // One column past the last is let through so that a cell in row 1 can add a header. With 3
        // fields, column 4 works in row 1, while in a data row addRow refuses the fourth value.
        if (column > m_fieldNames.size() + 1)
            return failAdd(QStringLiteral("Cell column to be added cannot be greater than the number of fields\n"));
    } else {
        m_totalColumns = std::max(m_totalColumns, column);
    }

    // An existing row is copied, padded up to the column and put back whole. Row 0 and rows past
    // the end start from an empty row instead, and a negative row is refused by addRow.
    if (row >= 1 && row <= m_rows.size()) {
        QStringList values = m_rows[row - 1];
        while (values.size() < column)
            values << QString();
        values[column - 1] = value;
        if (!addRow(values, row, true))
            return false;
    } else {
        QStringList values = emptyRow();
        while (values.size() < column)
            values << (m_excel ? QStringLiteral(" ") : QString());
        values[column - 1] = value;
        if (!addRow(values, row, false))
            return false;
    }
    return CommitIfNoTransaction(before);
}

bool CSpreadSheet::AddCell(const QString& value, const QString& column, long row, bool alphabet)
{
    const short number = CalculateColumnNumber(column, alphabet);
    // Passing the message through failAdd marks the transaction as failed too, which
    // CalculateColumnNumber does not do.
    if (number == 0)
        return failAdd(m_lastError);
    return AddCell(value, number, row);
}

// With alphabet set, one or two letters in either case are a position: A is 1, Z is 26, AB is 26 *
// 1 + 2 = 28. Anything else is looked up as an exact header name. The answer 0 means not found.
short CSpreadSheet::CalculateColumnNumber(const QString& column, bool alphabet)
{
    if (alphabet) {
        const QString upper = column.toUpper();
        const auto letter = [&](qsizetype i) {
            const char16_t c = upper[i].unicode();
            return c >= u'A' && c <= u'Z' ? short(c - u'A' + 1) : short(0);
        };
        if (upper.size() == 1 && letter(0))
            return letter(0);
        if (upper.size() == 2 && letter(0) && letter(1))
            return short(26 * letter(0) + letter(1));
    }
    const qsizetype index = m_fieldNames.indexOf(column);
    if (index >= 0)
        return clampColumns(index + 1);
    m_lastError = QStringLiteral("Invalid field name or column alphabet\n");
    return 0;
}

bool CSpreadSheet::ReadRow(QStringList& values, long row)
{
    if (row > m_rows.size()) {
        m_lastError = QStringLiteral("Desired row is greater than total number of rows in spreadsheet\n");
        return false;
    }
    if (row < 0) {
        m_lastError = QStringLiteral("Invalid row number\n");
        return false;
    }
    // A numbered read also moves the current row, so reading row 5 and then row 0 gives rows 5 and
    // 6. Running past the last row answers false without setting a message, which ends a reading
    // loop.
    if (row != 0)
        m_currentRow = row;
    else if (m_currentRow < 1 || m_currentRow > m_rows.size())
        return false;
    values = rowValues(m_currentRow);
    ++m_currentRow;
    return true;
}

bool CSpreadSheet::ReadColumn(QStringList& values, short column)
{
    if (column <= 0) {
        m_lastError = QStringLiteral("Column cannot be zero\n");
        return false;
    }
    values.clear();
    // The header comes first, and value() gives an empty text where a row is too short, so the
    // list has one entry for each row of the table.
    for (long row = 1; row <= m_rows.size(); ++row)
        values << rowValues(row).value(column - 1);
    return true;
}

bool CSpreadSheet::ReadColumn(QStringList& values, const QString& column, bool alphabet)
{
    const short number = CalculateColumnNumber(column, alphabet);
    return number != 0 && ReadColumn(values, number);
}

bool CSpreadSheet::ReadCell(QString& value, short column, long row)
{
    if (column <= 0) {
        m_lastError = QStringLiteral("Column cannot be zero\n");
        return false;
    }
    // Unlike ReadRow, this leaves the current row where it is.
    const long wanted = row == 0 ? m_currentRow : row;
    if (wanted < 1 || wanted > m_rows.size()) {
        m_lastError = QStringLiteral("Error reading row\n");
        return false;
    }
    const QStringList values = rowValues(wanted);
    // A column beyond the row's end answers false with an emptied value, but sets no message.
    if (column > values.size()) {
        value.clear();
        return false;
    }
    value = values[column - 1];
    return true;
}

bool CSpreadSheet::ReadCell(QString& value, const QString& column, long row, bool alphabet)
{
    const short number = CalculateColumnNumber(column, alphabet);
    return number != 0 && ReadCell(value, number, row);
}

// Here a missing sheet is an error, unlike in OpenWorkbook, because the callers change a sheet
// that must already be stored. The index is usable only after true.
bool CSpreadSheet::loadSheet(platform::Workbook& book, const QString& sheet, int& index)
{
    QString error;
    if (!book.load(m_path, &error)) {
        m_lastError = error + u'\n';
        return false;
    }
    index = book.indexOf(sheet);
    if (index < 0) {
        m_lastError = QStringLiteral("The sheet %1 does not exist\n").arg(sheet);
        return false;
    }
    return true;
}

// Works on the stored workbook, not on m_rows, and saves at once even inside a transaction; Open
// then loads the result into memory.
bool CSpreadSheet::ReplaceRows(const QStringList& newValues, const QStringList& oldValues)
{
    if (!m_excel) {
        m_lastError = QStringLiteral("Function not available for text delimited file\n");
        return false;
    }
    platform::Workbook book;
    int index = -1;
    if (!loadSheet(book, m_sheet, index))
        return false;
    platform::WorkbookSheet& sheet = book.sheets[index];
    // Rows are picked by their first values: every old value but the last.
    const qsizetype compared = oldValues.size() - 1;
    if (newValues.size() > sheet.header.size() || compared > sheet.header.size()) {
        m_lastError = QStringLiteral("Number of columns to be added cannot be greater than the number of fields\n");
        return false;
    }
    // With old values a, b, x the rows starting with a, b are picked. One old value or none leaves
    // nothing to compare, and without this test a count of 0 would match every row.
    if (compared < 1) {
        m_lastError = QStringLiteral("No values to compare rows with\n");
        return false;
    }
    for (platform::WorkbookRow& row : sheet.rows) {
        bool matches = true;
        for (qsizetype i = 0; i < compared && matches; ++i)
            matches = row.value(i).toString() == oldValues[i];
        if (!matches)
            continue;
        // Short rows grow to take the new values; cells beyond the last new value keep their
        // content.
        if (row.size() < newValues.size())
            row.resize(newValues.size());
        for (qsizetype i = 0; i < newValues.size(); ++i)
            row[i] = platform::WorkbookCell(newValues[i]);
    }
    if (!saveWorkbook(book))
        return false;
    return Open();
}

bool CSpreadSheet::DeleteSheet(const QString& sheet)
{
    // A text file holds a single table, so the sheet name plays no part there.
    if (!m_excel)
        return DeleteSheet();
    platform::Workbook book;
    int index = -1;
    if (!loadSheet(book, sheet, index))
        return false;
    book.sheets.removeAt(index);
    if (!saveWorkbook(book))
        return false;
    m_rows.clear();
    m_fieldNames.clear();
    m_totalColumns = 0;
    return true;
}

bool CSpreadSheet::DeleteSheet()
{
    if (m_excel) {
        if (!DeleteSheet(m_sheet)) {
            m_lastError = QStringLiteral("Error deleting sheet\n");
            return false;
        }
        return true;
    }
    const Table before = table();
    m_rows.clear();
    m_fieldNames.clear();
    m_totalColumns = 0;
    // The text file is not removed but rewritten without rows; inside a transaction that waits for
    // Commit.
    const bool committed = CommitIfNoTransaction(before);
    m_hasContent = false;
    return committed;
}

bool CSpreadSheet::Convert(const QString& sheetOrDelimiter)
{
    QString target;
    if (m_excel) {
        // Length of the suffix to cut: data.xlsx and data.xls both become data.csv. In the other
        // direction four characters are dropped, as for .csv, and the limit at 0 covers shorter
        // names.
        const qsizetype suffix = endsWithIgnoringCase(m_file, u".xlsx") ? 5 : 4;
        target = m_file.left(m_file.size() - suffix) + QStringLiteral(".csv");
    } else {
        target = m_file.left(std::max<qsizetype>(0, m_file.size() - 4)) + QStringLiteral(".xlsx");
    }
    CSpreadSheet converted(target, sheetOrDelimiter, false);
    // Opening the target has already loaded whatever is stored there; a table with columns is
    // refused rather than overwritten.
    if (converted.GetTotalColumns() != 0) {
        m_lastError = QStringLiteral("%1 already holds a table\n").arg(converted.GetFileName());
        return false;
    }

    // One commit at the end: a conversion that loses a row leaves no file behind.
    converted.BeginTransaction();
    bool added = true;
    if (m_excel) {
        // The call stands before && added, so the remaining rows are still tried after a failure;
        // the other order would skip them.
        for (long row = 1; row <= m_rows.size(); ++row)
            added = converted.AddRow(rowValues(row), row, false) && added;
    } else {
        const QStringList first = m_rows.isEmpty() ? QStringList() : rowValues(1);
        // A workbook header cannot repeat a name, so column numbers take its place and the first
        // row is kept as data. A first row a, b, a gives the header 1, 2, 3 with a, b, a below it.
        const bool repeated = firstRepeated(first) >= 0;
        long firstData = 2;
        if (repeated) {
            QStringList numbers;
            for (short column = 1; column <= m_totalColumns; ++column)
                numbers << QString::number(column);
            added = converted.AddHeaders(numbers, true);
            firstData = 1;
        } else {
            added = converted.AddHeaders(first, true);
        }
        for (long row = firstData; row <= m_rows.size(); ++row)
            added = converted.AddRow(rowValues(row), 0, false) && added;
    }
    // After a failed add this commit refuses and writes nothing, and its message is handed on to
    // the caller.
    const bool committed = converted.Commit();
    if (!added || !committed)
        m_lastError = converted.GetLastError();
    return added && committed;
}

} // namespace misc
