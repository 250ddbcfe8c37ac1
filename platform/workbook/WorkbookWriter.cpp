/*
 * Turns a workbook's sheets into the bytes of an .xlsx package and puts them in place of the file
 * at a path. Workbook::save calls buildPackage, which checks names and cells first, then lets
 * CSheetWriter write each sheet through CZipWriter into a MemoryStream. While the sheets are
 * written, their texts become indexes into one CSharedTexts table, so the table, the content types
 * and the relationships can only follow the sheets. CZipWriter keeps the first failure, turns
 * later part writes into no-ops and reports the failure from close(). The finished bytes go to the
 * disk in one replaceFileContents call.
 */
#include "platform/workbook/Workbook.h"
#include "platform/file/FileReplacer.h"
#include "platform/workbook/XlsxText.h"

#include <QDateTime>
#include <QHash>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

// The package is written here rather than through a workbook library: the library at hand
// prints numbers with 16 digits, which loses doubles and writes the largest one beyond the
// range, and it counts a text's length after escaping, refusing texts Excel holds.
namespace platform {

namespace {

constexpr int kMaxSheetName = 31;
// The row and column limits are counts, while rows and columns in this code start at 0: the last
// allowed pair is row 1048575, column 16383, which Excel shows as XFD1048576.
constexpr qsizetype kMaxRows = 1048576;
constexpr qsizetype kMaxColumns = 16384;
// Excel's limit, on the text itself: escapes written for it in the file do not count.
constexpr qsizetype kMaxCellText = 32767;
// The XML of a part goes to the zip in pieces of this size.
constexpr qsizetype kChunk = 1 << 20;

constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelationshipNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Returns an empty string when the name can be used, otherwise the reason for the message. The
// index is the sheet's own place in the list and limits the search for duplicates.
QString sheetNameProblem(const QString& name, const QList<WorkbookSheet>& sheets, qsizetype index)
{
    if (name.isEmpty())
        return QStringLiteral("a sheet needs a name");
    // QString::size() counts UTF-16 units, so a character outside the basic plane counts as two;
    // 31 units pass and 32 are refused.
    if (name.size() > kMaxSheetName)
        return QStringLiteral("sheet name \"%1\" is longer than %2 characters").arg(name).arg(kMaxSheetName);
    for (QChar c : name) {
        if (QStringView(u"[]:*?/\\").contains(c))
            return QStringLiteral("sheet name \"%1\" holds '%2', which Excel does not allow").arg(name, c);
    }
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return QStringLiteral("sheet name \"%1\" may not begin or end with an apostrophe").arg(name);
    if (name.compare(u"History", Qt::CaseInsensitive) == 0)
        return QStringLiteral("sheet name \"%1\" is reserved by Excel").arg(name);
    // Only earlier sheets are compared, so a sheet never clashes with itself and the second of a
    // pair is the one refused. Case is ignored: "Data" followed by "data" is a duplicate.
    for (qsizetype i = 0; i < index; ++i) {
        if (sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("sheet name \"%1\" is used twice").arg(name);
    }
    return {};
}

void appendColumnLetters(QByteArray& out, qsizetype column)
{
    // Three letters reach column 16383, the last one checkRow lets through, so four places are
    // enough.
    char letters[4];
    int count = 0;
    // Column letters are base 26 without a zero digit, hence the c - 1 in both places. Letters
    // come out last first: column 27 starts as c = 28, gives 'B', goes on with c = 1, gives 'A',
    // and the loop below reverses them to "AB".
    for (qsizetype c = column + 1; c > 0; c = (c - 1) / 26)
        letters[count++] = char('A' + (c - 1) % 26);
    while (count > 0)
        out.append(letters[--count]);
}

void appendNumber(QByteArray& out, qsizetype number)
{
    // A 64-bit integer takes at most 20 characters with its sign, so to_chars cannot run out of
    // room and its error code needs no look.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end - digits);
}

// The name a user sees in Excel, for messages: row 2 and column 27, both counted from 0, give
// "AB3".
QString cellName(qsizetype row, qsizetype column)
{
    QByteArray name;
    appendColumnLetters(name, column);
    appendNumber(name, row + 1);
    return QString::fromLatin1(name);
}

// An attribute value: the character data escapes and the quote.
QByteArray attributeText(const QString& text)
{
    QByteArray out;
    xlsxtext::appendXml(out, text);
    // The quote is replaced after the other escapes; done before them, the '&' of "&quot;" would
    // be escaped a second time.
    return out.replace('"', "&quot;");
}

// The XML declaration and the root element's start in the main namespace, and with
// `relationships` the namespace of relationship ids; open for more attributes.
QByteArray partStart(const char* root, bool relationships)
{
    QByteArray xml(kXmlHead);
    xml += '<';
    xml += root;
    xml += " xmlns=\"";
    xml += kMainNamespace;
    if (relationships) {
        xml += "\" xmlns:r=\"";
        xml += kRelationshipNamespace;
    }
    // The '>' is left to the caller: sheets and styles add it at once, the shared texts first add
    // their two counts.
    xml += '"';
    return xml;
}

// The package is built in memory: minizip seeks back to finish each part's header, and the
// only write to the disk is then the replacer's, whose failure says why.
struct MemoryStream {
    // The position stays between 0 and the size of the bytes: memorySeek refuses anything else,
    // and memoryWrite relies on it.
    QByteArray bytes;
    qint64 position = 0;
    bool failed = false;
};

// minizip passes the opaque pointer from the function table here and hands the result to the other
// callbacks as their stream, so the MemoryStream itself serves as the open file. Name and mode do
// not matter.
voidpf ZCALLBACK memoryOpen(voidpf opaque, const void*, int)
{
    return opaque;
}

// The archive is always created new, never appended to, so there is nothing to read back.
uLong ZCALLBACK memoryRead(voidpf, voidpf, void*, uLong)
{
    return 0;
}

// Returning fewer bytes than asked for is how minizip learns of a failed write. The exception must
// be caught here, because it may not travel through the C code of the library.
uLong ZCALLBACK memoryWrite(voidpf, voidpf stream, const void* data, uLong size)
{
    auto* memory = static_cast<MemoryStream*>(stream);
    try {
        const char* bytes = static_cast<const char*>(data);
        if (memory->position == memory->bytes.size()) {
            memory->bytes.append(bytes, qsizetype(size));
        } else {
            // After a seek back, a write may overlap the end: with 100 bytes held, 20 bytes at
            // position 90 grow the array to 110 before the copy.
            if (memory->position + qint64(size) > memory->bytes.size())
                memory->bytes.resize(memory->position + qint64(size));
            std::memcpy(memory->bytes.data() + memory->position, bytes, size);
        }
    } catch (const std::bad_alloc&) {
        memory->failed = true;
        return 0;
    }
    memory->position += qint64(size);
    return size;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<MemoryStream*>(stream)->position);
}

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* memory = static_cast<MemoryStream*>(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = memory->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = memory->bytes.size();
    // Offsets arrive unsigned; the cast to a signed type turns a wrapped negative offset back into
    // a step backwards. A target before the start or past the end fails and leaves the position as
    // it was.
    const qint64 position = base + qint64(offset);
    if (position < 0 || position > memory->bytes.size())
        return -1;
    memory->position = position;
    return 0;
}

// Nothing is released: the MemoryStream belongs to buildPackage, which takes its bytes after the
// archive is closed.
int ZCALLBACK memoryClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf stream)
{
    return static_cast<MemoryStream*>(stream)->failed ? 1 : 0;
}

// One zip archive being written into memory; the first failure is kept and ends the writing.
class CZipWriter {
public:
    // The memory must outlive the writer, since closing the archive still writes to it. The
    // archive name is only a label, as memoryOpen ignores it.
    explicit CZipWriter(MemoryStream& memory)
        : m_functions{memoryOpen, memoryRead, memoryWrite, memoryTell, memorySeek, memoryClose, memoryError, &memory}
        , m_zip(zipOpen2_64("workbook.xlsx", APPEND_STATUS_CREATE, nullptr, &m_functions))
    {
        if (!m_zip)
            m_problem = QStringLiteral("cannot create the file");
        const QDateTime now = QDateTime::currentDateTime();
        const QDate date = now.date();
        const QTime time = now.time();
        // Months count from 0 here, so January is 0. A zip date keeps the year in 7 bits from 1980
        // on, which ends at 2107, so a clock outside that range is clamped. All parts share this
        // one time.
        m_info.tmz_date = {uInt(time.second()), uInt(time.minute()), uInt(time.hour()), uInt(date.day()), uInt(date.month() - 1),
            uInt(std::clamp(date.year(), 1980, 2107))};
    }
    // Closes the archive only if close() was not reached, for instance when an exception leaves
    // buildPackage; close() clears the handle so it is not freed twice.
    ~CZipWriter()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
    }
    // A copy would hold the same zip handle and close it a second time.
    CZipWriter(const CZipWriter&) = delete;
    CZipWriter& operator=(const CZipWriter&) = delete;

    // Parts are written one after another: begin, any number of writes, then end. The part name is
    // kept for the message check() may build.
    bool begin(const char* part)
    {
        if (!m_problem.isEmpty())
            return false;
        m_part = QString::fromLatin1(part);
        return check(zipOpenNewFileInZip64(m_zip, part, &m_info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_SPEED, 0));
    }
    bool write(const QByteArray& bytes)
    {
        return m_problem.isEmpty() && (bytes.isEmpty() || check(zipWriteInFileInZip(m_zip, bytes.constData(), unsigned(bytes.size()))));
    }
    // Hands the XML gathered to the part once it makes a chunk, so it never grows large.
    bool writeWhenFull(QByteArray& xml)
    {
        if (xml.size() < kChunk)
            return true;
        // The buffer is emptied whether or not the write succeeded; after a failure its content is
        // of no more use.
        const bool written = write(xml);
        xml.clear();
        return written;
    }
    bool end() { return m_problem.isEmpty() && check(zipCloseFileInZip(m_zip)); }
    bool part(const char* name, const QByteArray& bytes) { return begin(name) && write(bytes) && end(); }

    // Writes the central directory; false with the problem when anything failed.
    bool close(QString* problem)
    {
        // The handle is closed even after an earlier failure, because that also frees it, but the
        // earlier problem stays the one reported.
        if (m_zip && zipClose(m_zip, nullptr) != ZIP_OK && m_problem.isEmpty())
            m_problem = QStringLiteral("cannot finish the file");
        m_zip = nullptr;
        *problem = m_problem;
        return m_problem.isEmpty();
    }

private:
    // Returns the outcome of this one call, while m_problem keeps only the first failure, which is
    // the one that explains the rest.
    bool check(int result)
    {
        if (result != ZIP_OK && m_problem.isEmpty())
            m_problem = QStringLiteral("cannot write the part %1 (zip error %2)").arg(m_part).arg(result);
        return result == ZIP_OK;
    }

    // Must stay declared before m_zip: members are initialised in this order, and opening the
    // archive already uses the table.
    zlib_filefunc64_def m_functions;
    zipFile m_zip;
    zip_fileinfo m_info{};
    QString m_part;
    QString m_problem;
};

// Texts of all sheets, each once, in the order first met.
class CSharedTexts {
public:
    // Returns the text's place in the table, adding it when new. The texts "a", "b", "a" give 0,
    // 1, 0, with three uses and two entries.
    int indexOf(const QString& text)
    {
        ++m_uses;
        auto found = m_index.constFind(text);
        if (found != m_index.constEnd())
            return *found;
        const int index = int(m_texts.size());
        m_index.insert(text, index);
        m_texts.append(text);
        return index;
    }
    bool isEmpty() const { return m_texts.isEmpty(); }

    bool write(CZipWriter& zip) const
    {
        QByteArray xml = partStart("sst", false);
        // Here count is the number of cells that refer to a text and uniqueCount the number of
        // entries, so both are right only after all sheets are written.
        xml += " count=\"";
        appendNumber(xml, m_uses);
        xml += "\" uniqueCount=\"";
        appendNumber(xml, m_texts.size());
        xml += "\">";
        if (!zip.begin("xl/sharedStrings.xml"))
            return false;
        for (const QString& text : m_texts) {
            const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
            // Without the attribute, a reader may drop blanks at either end of the text. front()
            // and back() need a text of at least one character.
            xml += blank(text.front()) || blank(text.back()) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            xlsxtext::appendXml(xml, text);
            xml += "</t></si>";
            if (!zip.writeWhenFull(xml))
                return false;
        }
        xml += "</sst>";
        return zip.write(xml) && zip.end();
    }

private:
    QHash<QString, int> m_index;
    QStringList m_texts;
    qsizetype m_uses = 0;
};

// Checks or writes one sheet. It keeps only references, so the sheet and the shared table must
// outlive it. write() expects check() to have passed.
class CSheetWriter {
public:
    CSheetWriter(const WorkbookSheet& sheet, CSharedTexts& texts)
        : m_sheet(sheet)
        , m_texts(texts)
    {
    }

    // Checks every cell before anything is written, so the message names the first cell
    // that cannot be stored.
    bool check(QString* problem) const
    {
        if (!checkRow(0, m_sheet.header, problem))
            return false;
        // The header is always row 0, so the sheet's own rows start one lower, at Excel's row 2,
        // even when the header is empty.
        for (qsizetype r = 0; r < m_sheet.rows.size(); ++r) {
            if (!checkRow(r + 1, m_sheet.rows[r], problem))
                return false;
        }
        return true;
    }

    bool write(CZipWriter& zip, const char* part, bool selected)
    {
        qsizetype lastRow = -1;
        qsizetype lastColumn = -1;
        // Looks from the right for the row's last filled cell. Rows are measured in rising order,
        // so the latest hit is the last row, while the column needs the maximum.
        const auto measure = [&](qsizetype row, const WorkbookRow& cells) {
            for (qsizetype c = cells.size() - 1; c >= 0; --c) {
                if (!cells[c].isEmpty()) {
                    lastRow = row;
                    lastColumn = std::max(lastColumn, c);
                    break;
                }
            }
        };
        measure(0, m_sheet.header);
        for (qsizetype r = 0; r < m_sheet.rows.size(); ++r)
            measure(r + 1, m_sheet.rows[r]);

        QByteArray xml = partStart("worksheet", true);
        xml += "><dimension ref=\"A1";
        // A sheet with no values, or only A1, keeps the plain "A1"; a last row of 2 and last
        // column of 1 give "A1:B3".
        if (lastRow >= 0 && (lastRow > 0 || lastColumn > 0)) {
            xml += ":";
            appendColumnLetters(xml, lastColumn);
            appendNumber(xml, lastRow + 1);
        }
        xml += selected ? "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                        : "\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>";
        xml += "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>";
        if (!zip.begin(part))
            return false;
        writeRow(0, m_sheet.header, xml);
        for (qsizetype r = 0; r < m_sheet.rows.size(); ++r) {
            writeRow(r + 1, m_sheet.rows[r], xml);
            // Checked after each whole row, so the buffer holds less than one chunk plus one row.
            if (!zip.writeWhenFull(xml))
                return false;
        }
        xml += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
        return zip.write(xml) && zip.end();
    }

private:
    bool checkRow(qsizetype row, const WorkbookRow& cells, QString* problem) const
    {
        // Rows without cells may lie beyond the limit, since writeRow produces nothing for them.
        if (row >= kMaxRows && !cells.isEmpty()) {
            *problem = QStringLiteral("sheet \"%1\": row %2 is beyond the last row of a sheet (%3)").arg(m_sheet.name).arg(row + 1).arg(kMaxRows);
            return false;
        }
        if (cells.size() > kMaxColumns) {
            *problem = QStringLiteral("sheet \"%1\", row %2: %3 cells are more than a sheet row holds (%4)")
                           .arg(m_sheet.name).arg(row + 1).arg(cells.size()).arg(kMaxColumns);
            return false;
        }
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const WorkbookCell& cell = cells[column];
            if (cell.isText() && cell.text().size() > kMaxCellText) {
                *problem = QStringLiteral("sheet \"%1\", cell %2: the text of %3 characters is longer than a cell holds (%4)")
                               .arg(m_sheet.name, cellName(row, column)).arg(cell.text().size()).arg(kMaxCellText);
                return false;
            }
            // to_chars would print infinity or NaN as words, which are not numbers to a reader of
            // the cell value.
            if (cell.isNumber() && !std::isfinite(cell.number())) {
                *problem = QStringLiteral("sheet \"%1\", cell %2: the number %3 cannot be stored in a workbook")
                               .arg(m_sheet.name, cellName(row, column), cell.toString());
                return false;
            }
        }
        return true;
    }

    // Adds the row's filled cells to the XML and enters their texts in the shared table as it
    // goes.
    void writeRow(qsizetype row, const WorkbookRow& cells, QByteArray& xml)
    {
        bool open = false;
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const WorkbookCell& cell = cells[column];
            if (cell.isEmpty())
                continue;
            // The row element is opened by its first filled cell, so a row without values leaves
            // no trace. Gaps are harmless because rows and cells carry their own position.
            if (!open) {
                xml += "<row r=\"";
                appendNumber(xml, row + 1);
                xml += "\">";
                open = true;
            }
            xml += "<c r=\"";
            appendColumnLetters(xml, column);
            appendNumber(xml, row + 1);
            if (cell.isText()) {
                // Type "s" makes the value an index into the shared texts rather than a number.
                xml += "\" t=\"s\"><v>";
                appendNumber(xml, m_texts.indexOf(cell.text()));
            } else {
                // The shortest form that reads back as the same double.
                char digits[32];
                // The shortest form of a double takes at most 24 characters, so the buffer cannot
                // overflow.
                const auto end = std::to_chars(digits, digits + sizeof digits, cell.number()).ptr;
                xml += "\"><v>";
                xml.append(digits, end - digits);
            }
            xml += "</v></c>";
        }
        if (open)
            xml += "</row>";
    }

    const WorkbookSheet& m_sheet;
    CSharedTexts& m_texts;
};

// Declares the type of each part. The sheet numbers must match the part names buildPackage gives,
// and the shared texts are listed only when their part is written.
QByteArray contentTypes(qsizetype sheetCount, bool sharedTexts)
{
    QByteArray xml(kXmlHead);
    xml += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    if (sharedTexts)
        xml += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    for (qsizetype i = 1; i <= sheetCount; ++i) {
        xml += "<Override PartName=\"/xl/worksheets/sheet";
        appendNumber(xml, i);
        xml += ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    xml += "</Types>";
    return xml;
}

QByteArray packageRelationships()
{
    return QByteArray(kXmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
          "</Relationships>";
}

// Lists the sheets in tab order. Sheet i, counted from 1, refers to "rId" plus i, which
// bookRelationships must give to the same sheet's part.
QByteArray bookPart(const QStringList& names)
{
    QByteArray xml = partStart("workbook", true);
    xml += "><bookViews><workbookView/></bookViews><sheets>";
    for (qsizetype i = 0; i < names.size(); ++i) {
        xml += "<sheet name=\"" + attributeText(names[i]) + "\" sheetId=\"";
        appendNumber(xml, i + 1);
        xml += "\" r:id=\"rId";
        appendNumber(xml, i + 1);
        xml += "\"/>";
    }
    xml += "</sheets></workbook>";
    return xml;
}

QByteArray bookRelationships(qsizetype sheetCount, bool sharedTexts)
{
    QByteArray xml(kXmlHead);
    xml += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const auto relationship = [&](qsizetype id, const char* type, const QByteArray& target) {
        xml += "<Relationship Id=\"rId";
        appendNumber(xml, id);
        xml += "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        xml += type;
        xml += "\" Target=\"" + target + "\"/>";
    };
    for (qsizetype i = 1; i <= sheetCount; ++i) {
        QByteArray target("worksheets/sheet");
        appendNumber(target, i);
        relationship(i, "worksheet", target + ".xml");
    }
    // Styles and shared texts take the ids after the sheets, so they cannot collide: with 3 sheets
    // they are rId4 and rId5.
    relationship(sheetCount + 1, "styles", "styles.xml");
    if (sharedTexts)
        relationship(sheetCount + 2, "sharedStrings", "sharedStrings.xml");
    xml += "</Relationships>";
    return xml;
}

// The smallest style sheet Excel accepts: one font, the two fills it requires, one border.
QByteArray stylesPart()
{
    QByteArray xml = partStart("styleSheet", false);
    xml += "><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
    return xml;
}

// The whole file's bytes; nothing of it reaches the disk yet.
bool buildPackage(const QList<WorkbookSheet>& sheets, QByteArray* package, QString* problem)
{
    // A workbook needs at least one sheet, so an empty list is written as a single blank one.
    QList<WorkbookSheet> oneEmpty;
    if (sheets.isEmpty())
        oneEmpty.append(WorkbookSheet{QStringLiteral("Sheet1"), {}, {}});
    const QList<WorkbookSheet>& written = sheets.isEmpty() ? oneEmpty : sheets;

    QStringList names;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QString why = sheetNameProblem(written[i].name, written, i);
        if (!why.isEmpty()) {
            *problem = why;
            return false;
        }
        names << written[i].name;
    }
    CSharedTexts texts;
    // All sheets are checked before the archive is opened, so a bad cell in the last one costs no
    // writing.
    for (const WorkbookSheet& sheet : written) {
        if (!CSheetWriter(sheet, texts).check(problem))
            return false;
    }

    MemoryStream memory;
    // Declared after the memory, so it is destroyed first and can still close into it.
    CZipWriter zip(memory);
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QByteArray part = "xl/worksheets/sheet" + QByteArray::number(i + 1) + ".xml";
        // A failure leaves the loop but not the function: the calls below then do nothing, and
        // close() hands over the problem. Only the first sheet is marked as selected.
        if (!CSheetWriter(written[i], texts).write(zip, part.constData(), i == 0))
            break;
    }
    if (!texts.isEmpty())
        texts.write(zip);
    // The results of these calls can be ignored, since close() returns false if any of them
    // failed.
    zip.part("[Content_Types].xml", contentTypes(written.size(), !texts.isEmpty()));
    zip.part("_rels/.rels", packageRelationships());
    zip.part("xl/workbook.xml", bookPart(names));
    zip.part("xl/_rels/workbook.xml.rels", bookRelationships(written.size(), !texts.isEmpty()));
    zip.part("xl/styles.xml", stylesPart());
    if (!zip.close(problem))
        return false;
    *package = std::move(memory.bytes);
    return true;
}

} // namespace

// Both pointers may be null. The file at the path is not touched until the package is complete,
// and writeError is set only when the replacing fails, not when the sheets cannot be stored.
bool Workbook::save(const QString& path, QString* error, WriteError* writeError) const
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Cannot write the workbook %1: %2").arg(path, why);
        return false;
    };

    QByteArray package;
    QString problem;
    if (!buildPackage(sheets, &package, &problem))
        return fail(problem);
    WriteError failure;
    if (!replaceFileContents(path, package, &failure)) {
        if (writeError)
            *writeError = failure;
        return fail(failure.reason());
    }
    return true;
}

} // namespace platform
