/*
 * Reads an .xlsx file, a zip archive of XML parts, into sheets of cells. Workbook::load hands the
 * path to readWorkbook, which follows the relationship parts to the workbook part, reads the
 * shared texts, lists the worksheets and gives the bytes of a sheet part to a CSheetReader. The
 * shared texts come before the sheets because cells name them by index. Two budgets run through
 * the whole load: CZip counts the inflated bytes, and one count of cell slots is passed from sheet
 * to sheet. The result is built aside and moved into the workbook as the last step.
 */
#include "platform/workbook/Workbook.h"
#include "platform/workbook/XlsxText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <unzip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>

namespace platform {

namespace {

constexpr qint64 kMaxPartSize = 512LL * 1024 * 1024;
// All parts together, inflated: a small file must not make us hold gigabytes.
constexpr qint64 kMaxInflatedSize = 512LL * 1024 * 1024;
// Rows and columns are counted from zero in this code, so the last valid ones are 1,048,575 and
// 16,383, which is column XFD.
constexpr qsizetype kMaxRows = 1048576;
constexpr qsizetype kMaxColumns = 16384;
// Cells the whole workbook may make room for, sheets that share a part counting each time;
// bounds what a small, hostile file can make us (and the callers, sheet by sheet) allocate.
constexpr qsizetype kMaxCellSlots = 16 * 1024 * 1024;

QString tooManyCells()
{
    return QStringLiteral("the workbook holds more than %1 cells").arg(kMaxCellSlots);
}

// Owns the archive handle. The handle has one current entry, which locate moves, so a part has to
// be located, opened, read and closed before the next one is touched; read does all of this in one
// call.
class CZip {
public:
    explicit CZip(const QString& path)
        : m_zip(unzOpen64(QFile::encodeName(path).constData()))
    {
    }
    ~CZip()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    // A copy would close the same handle a second time in its destructor.
    CZip(const CZip&) = delete;
    CZip& operator=(const CZip&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    bool contains(const QString& part) { return locate(part); }

    // Replaces the bytes with the whole inflated part. On failure the problem is set and the bytes
    // may hold a piece of the data. An entry that was opened is closed on each way out, so that
    // another part can be read afterwards.
    bool read(const QString& part, QByteArray& bytes, QString* problem)
    {
        if (!locate(part)) {
            *problem = QStringLiteral("the part %1 is missing").arg(part);
            return false;
        }
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(m_zip) != UNZ_OK) {
            *problem = QStringLiteral("the part %1 cannot be opened").arg(part);
            return false;
        }
        // The first test keeps the stated size small enough for the cast in the second. Comparing
        // with the room left avoids a sum that could overflow: with 500 MiB already inflated, a
        // part of 13 MiB is refused, as 12 are left.
        if (info.uncompressed_size > quint64(kMaxPartSize) || qint64(info.uncompressed_size) > kMaxInflatedSize - m_inflated) {
            unzCloseCurrentFile(m_zip);
            *problem = QStringLiteral("the part %1 is too large (%2 bytes)").arg(part).arg(info.uncompressed_size);
            return false;
        }
        bytes.clear();
        bytes.reserve(qsizetype(info.uncompressed_size));
        char buffer[65536];
        for (;;) {
            // A positive result is the number of bytes read, 0 is the end of the entry, and a
            // negative one is an error code.
            const int got = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
            if (got < 0) {
                unzCloseCurrentFile(m_zip);
                *problem = QStringLiteral("the part %1 is damaged (unzip error %2)").arg(part).arg(got);
                return false;
            }
            if (got == 0)
                break;
            // The size stated in the archive need not be the real one, so both limits are tested
            // again before each piece is added.
            if (bytes.size() + got > kMaxPartSize || m_inflated + bytes.size() + got > kMaxInflatedSize) {
                unzCloseCurrentFile(m_zip);
                *problem = QStringLiteral("the part %1 is too large").arg(part);
                return false;
            }
            bytes.append(buffer, got);
        }
        m_inflated += bytes.size();
        // Minizip compares the checksum when an entry read to its end is closed, so damage that
        // still inflates shows up here.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK) {
            *problem = QStringLiteral("the part %1 is damaged (checksum)").arg(part);
            return false;
        }
        return true;
    }

private:
    bool locate(const QString& part)
    {
        const QByteArray name = part.toUtf8();
        // An exact match is tried first, then one that ignores case, so a part is still found when
        // the relationship spells its name in another case.
        return unzLocateFile(m_zip, name.constData(), 1) == UNZ_OK || unzLocateFile(m_zip, name.constData(), 2) == UNZ_OK;
    }

    unzFile m_zip;
    qint64 m_inflated = 0;
};

// Qt's reader is about twice as fast over a device, which it reads in pieces, as over
// one large array.
void attach(QXmlStreamReader& xml, QBuffer& device, const QByteArray& bytes)
{
    // The reader keeps a pointer to the device, so callers declare the device first and it
    // outlives the reader. The data is set before opening because an open QBuffer does not take
    // new data.
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    xml.setDevice(&device);
}

QString xmlProblem(const QString& part, const QXmlStreamReader& xml)
{
    return QStringLiteral("the part %1 is damaged at line %2, column %3: %4")
        .arg(part)
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

// The target has already gone through resolveTarget and can be passed straight to CZip::read.
struct Relationship {
    QString type;
    QString target;
};

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
QString relsPartOf(const QString& part)
{
    // Without a slash lastIndexOf gives -1, so left(0) is empty and mid(0) is the whole name. The
    // empty name, which stands for the package itself, thus gives "_rels/.rels".
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString resolveTarget(const QString& sourcePart, const QString& target)
{
    // A leading slash counts from the archive's root, anything else from the folder of the source
    // part: "worksheets/sheet1.xml" named by "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml".
    // cleanPath folds "../" steps, as entries are looked up by plain names.
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    return QDir::cleanPath(sourcePart.left(slash + 1) + target);
}

// Walks every start element of a document, handing each to `visit`.
template <typename Visit>
bool walk(QXmlStreamReader& xml, Visit visit)
{
    // The visitor may read on through the element it was given; the walk continues from where it
    // leaves the reader. False means either damaged XML or a visitor that stopped the walk, which
    // hasError() tells apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && !visit())
            return false;
    }
    return !xml.hasError();
}

bool readRelationships(CZip& zip, const QString& sourcePart, QHash<QString, Relationship>& out, QString* problem)
{
    const QString part = relsPartOf(sourcePart);
    QByteArray bytes;
    if (!zip.read(part, bytes, problem))
        return false;
    QBuffer device;
    QXmlStreamReader xml;
    attach(xml, device, bytes);
    const bool ok = walk(xml, [&] {
        const auto attributes = xml.attributes();
        // External targets lie outside the archive and name no part. If an Id is repeated, the
        // last one counts.
        if (xml.name() == u"Relationship" && attributes.value(QLatin1StringView("TargetMode")) != u"External")
            out.insert(attributes.value(QLatin1StringView("Id")).toString(),
                       {attributes.value(QLatin1StringView("Type")).toString(), resolveTarget(sourcePart, attributes.value(QLatin1StringView("Target")).toString())});
        return true;
    });
    if (!ok) {
        *problem = xmlProblem(part, xml);
        return false;
    }
    return true;
}

// The text of an <si> or <is> element: its <t> and the <t> of its runs, but not the
// phonetic hints.
QString readRichText(QXmlStreamReader& xml)
{
    QString text;
    // The element's own start tag has been read already, so the depth begins at 1 and the loop
    // ends with the matching end tag. A run with the text "ab" followed by an rPh with the text
    // "x" gives "ab".
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has consumed the end tag of the t, so the loop will not see it
                // and the depth is taken back here.
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == u"rPh")
                --phonetic;
        }
    }
    return xlsxtext::decode(text);
}

bool readSharedStrings(CZip& zip, const QString& part, QStringList& out, QString* problem)
{
    QByteArray bytes;
    if (!zip.read(part, bytes, problem))
        return false;
    QBuffer device;
    QXmlStreamReader xml;
    attach(xml, device, bytes);
    const bool ok = walk(xml, [&] {
        // Cells refer to a text by its position, so an empty si is appended too; leaving it out
        // would shift all later indices.
        if (xml.name() == u"si")
            out.append(readRichText(xml));
        return true;
    });
    if (!ok) {
        *problem = xmlProblem(part, xml);
        return false;
    }
    return true;
}

// These let columnOfReference take text from the XML reader as well as raw bytes from the scan.
// The step through unsigned char keeps a byte such as 0x80 from being sign-extended to 0xFF80.
inline char16_t unitOf(QChar c) { return c.unicode(); }
inline char16_t unitOf(char c) { return static_cast<unsigned char>(c); }

// "B3" gives column 1, or -1 when the reference holds no letters.
template <typename Text>
qsizetype columnOfReference(const Text& reference)
{
    // Letters are digits from 1 to 26 in base 26: "AA" is 1 * 26 + 1 = 27, hence column 26.
    // Reading stops at the first other character, so the row number in the reference is ignored. A
    // fourth letter gives -1.
    qsizetype column = 0;
    qsizetype letters = 0;
    for (auto c : reference) {
        char16_t u = unitOf(c);
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - u'a' + u'A');
        if (u < u'A' || u > u'Z')
            break;
        column = column * 26 + (u - u'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

QString cellName(qsizetype row, qsizetype column)
{
    QString letters;
    // The reverse of columnOfReference. One is taken off before each division because there is no
    // zero digit: column 27 starts with c = 28 and gives B from 27 % 26 = 1, then c = 1 gives A,
    // so in row 0 the name is "AB1".
    for (qsizetype c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(char16_t(u'A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

// A number as another program may write it: blanks around it, a leading plus sign.
// False for anything else, for non-finite values and for values beyond a double.
bool parseNumber(QByteArrayView text, double& number)
{
    text = text.trimmed();
    // std::from_chars takes no leading plus sign.
    if (text.startsWith('+'))
        text = text.sliced(1);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 without an error
    // and is refused by the test of the stop position. It also accepts "inf" and "nan", which
    // isfinite turns away.
    return !text.isEmpty() && error == std::errc() && stop == end && std::isfinite(number);
}

// Reads the cells of one sheet part in two ways: scan goes over the raw bytes, and where it meets
// something it does not follow, read starts again with Qt's XML reader. Both must agree on what a
// cell means, so a change to scanCell usually needs its counterpart in readCell. Numbers, shared
// texts and the placing of cells go through common methods.
class CSheetReader {
public:
    // `slotsLeft`: the cells the workbook may still make room for; what this sheet takes is
    // subtracted.
    CSheetReader(const QString& part, const QString& sheetName, const QStringList& sharedStrings, QStringList* cellProblems,
                 qsizetype& slotsLeft)
        : m_part(part)
        , m_sheetName(sheetName)
        , m_shared(sharedStrings)
        , m_cellProblems(cellProblems)
        , m_slotsLeft(slotsLeft)
        , m_slotsAtStart(slotsLeft)
    {
    }

    bool read(const QByteArray& bytes, QList<WorkbookRow>& rows, QString* problem)
    {
        // Remembered so that problems noted by an abandoned scan can be cut off again; the second
        // pass would list them twice.
        const qsizetype problemsBefore = m_cellProblems ? m_cellProblems->size() : 0;
        switch (scan(bytes, rows, problem)) {
        case Scan::Read:
            return true;
        case Scan::Failed:
            return false;
        case Scan::Unusual:
            // Read again from the start, by the other way.
            rows.clear();
            // The abandoned scan has charged for cells that the second pass charges again.
            m_slotsLeft = m_slotsAtStart;
            if (m_cellProblems)
                m_cellProblems->resize(problemsBefore);
            break;
        }
        QBuffer device;
        QXmlStreamReader xml;
        attach(xml, device, bytes);
        qsizetype row = -1;
        qsizetype nextColumn = 0;
        const bool ok = walk(xml, [&] {
            // This is the local name, so elements with a namespace prefix are found here too.
            const QStringView name = xml.name();
            if (name == u"c") {
                if (row < 0)
                    return fail(problem, QStringLiteral("a cell stands outside a row"));
                const auto reference = xml.attributes().value(QLatin1StringView("r"));
                // A cell without a reference follows the one before it: after C5 comes column D.
                // The row comes from the row element, not from the reference.
                const qsizetype column = reference.isEmpty() ? nextColumn : columnOfReference(reference);
                if (column < 0 || column >= kMaxColumns)
                    return fail(problem, QStringLiteral("cell reference \"%1\" is out of range").arg(reference));
                nextColumn = column + 1;
                WorkbookCell cell;
                if (!readCell(xml, row, column, cell, problem))
                    return false;
                // An empty cell takes no slot and does not widen its row.
                return !cell.isEmpty() ? place(rows, row, column, cell, problem) : true;
            }
            if (name == u"row") {
                const auto number = xml.attributes().value(QLatin1StringView("r"));
                // The file counts rows from 1. A missing number means the row after the previous
                // one; text that is no number reads as 0, becomes -1 and is refused below.
                row = number.isEmpty() ? row + 1 : number.toLongLong() - 1;
                nextColumn = 0;
                if (row < 0 || row >= kMaxRows)
                    return fail(problem, QStringLiteral("row number \"%1\" is out of range").arg(number));
            }
            return true;
        });
        // A visitor that stopped the walk has set its own message, which stays. readCell relies on
        // this line, as it returns false without a message when the XML is damaged.
        if (!ok && xml.hasError())
            *problem = xmlProblem(m_part, xml);
        return ok;
    }

private:
    enum class Type { Number, Shared, Text, Boolean, Inline };

    // Read means the cells are in place. Failed means the problem is set and the load ends.
    // Unusual means the scan gave up without a message, and the caller must discard what was
    // placed and use the XML reader.
    enum class Scan { Read, Failed, Unusual };

    // The cells of the plain sheet data that workbook writers make, read straight from the
    // bytes: Qt's XML reader would take most of the time of reading a large sheet. Anything
    // else (prefixed names, inline texts, comments, other elements, markup the scan does
    // not follow) is left to that reader, which also reports damaged XML.
    Scan scan(const QByteArray& bytes, QList<WorkbookRow>& rows, QString* problem)
    {
        const char* at = bytes.constData();
        const char* const end = at + bytes.size();
        static constexpr char kOpen[] = "<sheetData";
        const char* start = std::search(at, end, kOpen, kOpen + sizeof kOpen - 1);
        if (start == end || !plainProlog(QByteArrayView(at, start - at)))
            return Scan::Unusual;
        at = start + sizeof kOpen - 1;
        // Refuses a longer element name that merely begins with sheetData.
        if (at >= end || (*at != '>' && *at != ' ' && *at != '/'))
            return Scan::Unusual;
        at = std::find(at, end, '>');
        if (at == end)
            return Scan::Unusual;
        if (at[-1] == '/')
            return Scan::Read; // no cells
        ++at;

        qsizetype row = -1;
        qsizetype nextColumn = 0;
        Tag tag;
        for (;;) {
            if (!nextTag(at, end, tag))
                return Scan::Unusual;
            if (tag.closing && tag.name == "sheetData")
                return Scan::Read;
            if (tag.closing || tag.name != "row")
                return Scan::Unusual;
            const QByteArrayView number = tag.attribute("r");
            row = number.isEmpty() ? row + 1 : QLatin1StringView(number).toLongLong() - 1;
            nextColumn = 0;
            if (row < 0 || row >= kMaxRows) {
                fail(problem, QStringLiteral("row number \"%1\" is out of range").arg(QLatin1StringView(number)));
                return Scan::Failed;
            }
            // A row closed in its own tag has no end tag to wait for, but its number still counts
            // for a following row that has none.
            if (tag.empty)
                continue;
            for (;;) {
                if (!nextTag(at, end, tag))
                    return Scan::Unusual;
                if (tag.closing && tag.name == "row")
                    break;
                if (tag.closing || tag.name != "c")
                    return Scan::Unusual;
                const QByteArrayView reference = tag.attribute("r");
                const qsizetype column = reference.isEmpty() ? nextColumn : columnOfReference(reference);
                // Left to the XML reader, which meets the same reference and writes the message.
                if (column < 0 || column >= kMaxColumns)
                    return Scan::Unusual;
                nextColumn = column + 1;
                const Type type = typeOf(tag.attribute("t"));
                if (type == Type::Inline)
                    return Scan::Unusual;
                WorkbookCell cell;
                // A cell closed in its own tag has no content, and scanCell would run into the
                // tags that follow it.
                if (!tag.empty) {
                    switch (scanCell(at, end, type, row, column, cell, problem)) {
                    case Scan::Read:
                        break;
                    case Scan::Failed:
                        return Scan::Failed;
                    case Scan::Unusual:
                        return Scan::Unusual;
                    }
                }
                if (!cell.isEmpty() && !place(rows, row, column, cell, problem))
                    return Scan::Failed;
            }
        }
    }

    // One tag as views into the sheet's bytes: nothing is copied, and a view taken from a tag
    // stays valid after nextTag has filled the tag anew, as long as the bytes live.
    struct Tag {
        QByteArrayView name;
        bool closing = false;
        bool empty = false;
        // Names and values of the attributes; values with entities make the tag unusual.
        std::array<std::pair<QByteArrayView, QByteArrayView>, 16> attributes;
        int attributeCount = 0;

        // The attribute's value, or null when the tag has none.
        QByteArrayView attribute(QByteArrayView wanted) const
        {
            // Callers treat a missing attribute and an empty one alike, since both views are
            // empty.
            for (int i = 0; i < attributeCount; ++i) {
                if (attributes[i].first == wanted)
                    return attributes[i].second;
            }
            return {};
        }

        // Splits the text behind a tag's name into names and quoted values, with blanks allowed
        // around the equals sign: r="B3" t='s' gives two pairs. A false result makes the scan give
        // up the sheet, so refusing costs time but no data.
        bool parseAttributes(QByteArrayView text)
        {
            attributeCount = 0;
            qsizetype at = 0;
            const auto skipBlanks = [&] {
                while (at < text.size() && isBlank(text[at]))
                    ++at;
            };
            for (skipBlanks(); at < text.size(); skipBlanks()) {
                const qsizetype nameStart = at;
                while (at < text.size() && text[at] != '=' && !isBlank(text[at]))
                    ++at;
                const QByteArrayView name = text.sliced(nameStart, at - nameStart);
                skipBlanks();
                if (at >= text.size() || text[at] != '=')
                    return false;
                ++at;
                skipBlanks();
                if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
                    return false;
                const char quote = text[at++];
                const qsizetype valueStart = at;
                while (at < text.size() && text[at] != quote)
                    ++at;
                // Besides an unclosed quote, this turns away more attributes than the array holds.
                // A value containing '>' ends up here as well, because nextTag ends the tag at the
                // first one and so cuts the quote open.
                if (at >= text.size() || name.isEmpty() || attributeCount == int(attributes.size()))
                    return false;
                const QByteArrayView value = text.sliced(valueStart, at - valueStart);
                // Entities would have to be replaced, which a view into the bytes cannot do.
                if (value.contains('&'))
                    return false;
                attributes[attributeCount++] = {name, value};
                ++at;
            }
            return true;
        }
    };

    // What comes before the sheet data declares UTF-8 (or nothing) and no document type,
    // whose declarations could change what the data means.
    static bool plainProlog(QByteArrayView prolog)
    {
        if (prolog.contains("<!DOCTYPE"))
            return false;
        if (!prolog.startsWith("<?xml"))
            return true;
        const qsizetype close = prolog.indexOf("?>");
        const qsizetype encoding = prolog.indexOf("encoding");
        // A declaration without an encoding means UTF-8. The word may also turn up behind the
        // declaration, where it says nothing about the encoding.
        if (close < 0 || encoding < 0 || encoding > close)
            return close >= 0;
        const QByteArrayView rest = prolog.sliced(encoding, close - encoding);
        return rest.contains("\"UTF-8\"") || rest.contains("'UTF-8'") || rest.contains("\"utf-8\"") || rest.contains("'utf-8'");
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The next tag after blanks; false at anything else (text, comments, the end).
    static bool nextTag(const char*& at, const char* end, Tag& tag)
    {
        // On success the position is behind the '>'. On false it may be anywhere, which does not
        // matter because the callers give up the scan.
        while (at < end && isBlank(*at))
            ++at;
        if (at >= end || *at != '<' || at + 1 >= end)
            return false;
        ++at;
        tag.closing = *at == '/';
        if (tag.closing)
            ++at;
        const char* nameStart = at;
        while (at < end && *at != '>' && *at != '/' && !isBlank(*at)) {
            // A colon marks a prefixed name, '!' a comment or CDATA section and '?' a processing
            // instruction; these are for the XML reader.
            if (*at == ':' || *at == '!' || *at == '?' || *at == '<')
                return false;
            ++at;
        }
        tag.name = QByteArrayView(nameStart, at - nameStart);
        const char* attributesStart = at;
        while (at < end && *at != '>') {
            if (*at == '<')
                return false;
            ++at;
        }
        if (at >= end || tag.name.isEmpty())
            return false;
        // The position is on the '>', so the character before it tells whether the tag closes
        // itself; that slash is kept out of the attributes.
        tag.empty = at[-1] == '/';
        const QByteArrayView attributes(attributesStart, at - attributesStart - (tag.empty ? 1 : 0));
        ++at;
        if (tag.closing)
            return !tag.empty && attributes.trimmed().isEmpty();
        return tag.parseAttributes(attributes);
    }

    // The content of a cell up to its end tag: its value, formulas skipped.
    Scan scanCell(const char*& at, const char* end, Type type, qsizetype row, qsizetype column, WorkbookCell& cell, QString* problem)
    {
        // Starts behind the cell's start tag and, on Read, leaves the position behind its end tag,
        // where scan goes on. Without a value the cell stays empty.
        Tag tag;
        for (;;) {
            if (!nextTag(at, end, tag))
                return Scan::Unusual;
            if (tag.closing && tag.name == "c")
                return Scan::Read;
            if (tag.closing || (tag.name != "v" && tag.name != "f"))
                return Scan::Unusual;
            if (tag.empty)
                continue;
            // Kept apart because the nextTag call below overwrites the tag, whose new name must
            // match this one.
            const QByteArrayView element = tag.name;
            const char* textEnd = std::find(at, end, '<');
            const QByteArrayView text(at, textEnd - at);
            at = textEnd;
            // Entities, and line ends that XML readers turn into line feeds, are left to one.
            if (text.contains('&') || text.contains('\r') || !nextTag(at, end, tag) || !tag.closing || tag.name != element)
                return Scan::Unusual;
            // The formula's last result stands in the v element, which becomes the cell's value.
            if (element == "f")
                continue;
            switch (type) {
            case Type::Number:
            case Type::Shared:
                if (!readValue(type, text, row, column, cell, problem))
                    return Scan::Failed;
                break;
            case Type::Text:
                cell = WorkbookCell(xlsxtext::decode(QString::fromUtf8(text)));
                break;
            case Type::Boolean:
                // A cell has no boolean kind, so the value becomes a text; anything but "1" counts
                // as false.
                cell = WorkbookCell(text.trimmed() == "1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                break;
            case Type::Inline:
                return Scan::Unusual;
            }
        }
    }

    bool fail(QString* problem, const QString& why) const
    {
        *problem = QStringLiteral("%1: %2").arg(m_part, why);
        return false;
    }

    static Type typeOf(QByteArrayView type)
    {
        // A cell without a type is a number, the default of the file format.
        if (type.isEmpty() || type == "n")
            return Type::Number;
        if (type == "s")
            return Type::Shared;
        if (type == "b")
            return Type::Boolean;
        if (type == "inlineStr")
            return Type::Inline;
        return Type::Text; // "str", "e", "d"
    }

    // The text of the element just started. Values are short: kept in `store`, they
    // take no allocation.
    static QStringView elementText(QXmlStreamReader& xml, QVarLengthArray<QChar, 64>& store)
    {
        // The result points into the store and is valid until the store changes. Child elements
        // are skipped together with their text.
        store.clear();
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isCharacters()) {
                const QStringView piece = xml.text();
                store.append(piece.data(), piece.size());
            } else if (xml.isEndElement()) {
                break;
            } else if (xml.isStartElement()) {
                xml.skipCurrentElement();
            }
        }
        return QStringView(store.data(), store.size());
    }

    bool readCell(QXmlStreamReader& xml, qsizetype row, qsizetype column, WorkbookCell& cell, QString* problem)
    {
        const Type type = typeOf(xml.attributes().value(QLatin1StringView("t")).toLatin1());
        QVarLengthArray<QChar, 64> store;
        QString value;
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        // Each child is read or skipped whole, so the end tag found here is the cell's own.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == u"c")
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"v") {
                const QStringView text = elementText(xml, store);
                hasValue = true;
                // Numbers and shared texts are taken straight from the reader's buffer.
                if (type == Type::Number || type == Type::Shared) {
                    // The temporary made by toUtf8 lives until readValue returns, which is long
                    // enough for the view.
                    if (!readValue(type, text.toUtf8(), row, column, cell, problem))
                        return false;
                    value.clear();
                } else {
                    value = text.toString();
                }
            } else if (xml.name() == u"is") {
                inlineText = readRichText(xml);
                hasInline = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            return false;

        // Decided after all children are read: inline text counts when the type says so or when
        // there is no v. Number and shared values were put into the cell by readValue and match no
        // branch here.
        if (type == Type::Inline)
            cell = WorkbookCell(inlineText);
        else if (!hasValue)
            cell = hasInline ? WorkbookCell(inlineText) : WorkbookCell();
        else if (type == Type::Text)
            cell = WorkbookCell(xlsxtext::decode(value));
        else if (type == Type::Boolean)
            cell = WorkbookCell(value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        return true;
    }

    // A number or a shared text's index, in UTF-8.
    bool readValue(Type type, QByteArrayView text, qsizetype row, qsizetype column, WorkbookCell& cell, QString* problem)
    {
        const QByteArrayView trimmed = text.trimmed();
        if (type == Type::Shared) {
            qsizetype index = -1;
            const char* end = trimmed.data() + trimmed.size();
            // The whole trimmed text must be the index of an existing text: with 3 shared texts,
            // "0" to "2" pass, while "3", "-1" and "1.0" fail and end the load.
            const auto [stop, error] = std::from_chars(trimmed.data(), end, index);
            if (trimmed.isEmpty() || error != std::errc() || stop != end || index < 0 || index >= m_shared.size())
                return fail(problem, QStringLiteral("cell %1 names shared text %2, which does not exist").arg(cellName(row, column), QString::fromUtf8(text)));
            cell = WorkbookCell(m_shared[index]);
            return true;
        }
        double number = 0;
        if (parseNumber(trimmed, number)) {
            cell = WorkbookCell(number);
        } else if (trimmed.isEmpty()) {
            cell = WorkbookCell();
        } else {
            // Another program's number beyond a double, or no number at all: the cell
            // keeps its text and the rest of the workbook is read.
            cell = WorkbookCell(QString::fromUtf8(text));
            if (m_cellProblems)
                m_cellProblems->append(QStringLiteral("sheet \"%1\", cell %2: \"%3\" is not a number a double holds; kept as text")
                                           .arg(m_sheetName, cellName(row, column), QString::fromUtf8(text)));
        }
        return true;
    }

    bool place(QList<WorkbookRow>& rows, qsizetype row, qsizetype column, const WorkbookCell& cell, QString* problem)
    {
        // Missing rows in between are added empty, so that an index in the list stays the row's
        // number in the sheet.
        if (rows.size() <= row)
            rows.resize(row + 1);
        WorkbookRow& cells = rows[row];
        if (cells.size() <= column) {
            // Only the growth of the row is charged, gaps included: a row of 3 cells that gets
            // column 5 grows to 6 and costs 3 slots. The charge comes before the resize, so cells
            // beyond the limit are not made.
            m_slotsLeft -= column + 1 - cells.size();
            if (m_slotsLeft < 0)
                return fail(problem, tooManyCells());
            // Rows are mostly as wide as the one before: one allocation instead of several.
            if (cells.isEmpty() && m_lastWidth > column)
                cells.reserve(m_lastWidth);
            cells.resize(column + 1);
            m_lastWidth = std::max(m_lastWidth, column + 1);
        }
        // If a cell is given twice, the later value that is not empty stays.
        cells[column] = cell;
        return true;
    }

    QString m_part;
    QString m_sheetName;
    // The shared texts and the slot count belong to readWorkbook and must outlive the reader.
    const QStringList& m_shared;
    QStringList* m_cellProblems;
    qsizetype& m_slotsLeft;
    const qsizetype m_slotsAtStart;
    // The greatest row width so far; it serves only as a hint for reserve.
    qsizetype m_lastWidth = 0;
};

bool readWorkbook(const QString& path, QList<WorkbookSheet>& sheets, QString* problem, QStringList* cellProblems)
{
    if (!QFileInfo::exists(path)) {
        *problem = QStringLiteral("the file does not exist");
        return false;
    }
    CZip zip(path);
    if (!zip.isOpen()) {
        *problem = QStringLiteral("the file is not an .xlsx workbook (no zip archive)");
        return false;
    }

    // The usual place, used when the package relationships are missing, cannot be read or name no
    // workbook; none of these ends the load.
    QString bookPart = QStringLiteral("xl/workbook.xml");
    QHash<QString, Relationship> packageRels;
    if (zip.contains(QStringLiteral("_rels/.rels")) && readRelationships(zip, QString(), packageRels, problem)) {
        for (const Relationship& rel : std::as_const(packageRels)) {
            if (rel.type.endsWith(u"/officeDocument"))
                bookPart = rel.target;
        }
    }
    QHash<QString, Relationship> bookRels;
    // Needed, unlike the package relationships: without them no sheet could be matched to its
    // part.
    if (!readRelationships(zip, bookPart, bookRels, problem))
        return false;

    QStringList sharedStrings;
    // A workbook may have no shared texts; the list then stays empty, and a cell that names one
    // fails in readValue.
    for (const Relationship& rel : std::as_const(bookRels)) {
        if (rel.type.endsWith(u"/sharedStrings") && !readSharedStrings(zip, rel.target, sharedStrings, problem))
            return false;
    }

    QByteArray bytes;
    if (!zip.read(bookPart, bytes, problem))
        return false;
    struct SheetEntry {
        QString name;
        QString part;
    };
    QList<SheetEntry> entries;
    QBuffer device;
    QXmlStreamReader xml;
    attach(xml, device, bytes);
    bool ok = walk(xml, [&] {
        if (xml.name() != u"sheet")
            return true;
        QString id;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            // The relationship id is the attribute in a namespace, usually written r:id. Asking
            // for the namespace works whatever prefix the file uses.
            if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                id = attribute.value().toString();
        }
        const auto rel = bookRels.constFind(id);
        // Chart sheets and dialog sheets hold no cells.
        if (rel != bookRels.constEnd() && rel->type.endsWith(u"/worksheet"))
            entries.append({xml.attributes().value(QLatin1StringView("name")).toString(), rel->target});
        return true;
    });
    if (!ok) {
        *problem = xmlProblem(bookPart, xml);
        return false;
    }

    QList<WorkbookSheet> read;
    qsizetype slotsLeft = kMaxCellSlots;
    // Sheets may name one part: it is read once and its cells shared, yet each sheet counts
    // against the workbook's cells, as the callers handle each sheet on its own.
    struct ReadPart {
        WorkbookSheet sheet;
        qsizetype slots = 0;
    };
    QHash<QString, ReadPart> readParts;
    for (const SheetEntry& entry : std::as_const(entries)) {
        // A part seen before is not parsed again: its slots are charged once more and the sheet is
        // copied under the new name. Qt shares the lists implicitly, so the copy costs little
        // until one of them is changed.
        if (const auto known = readParts.constFind(entry.part); known != readParts.constEnd()) {
            slotsLeft -= known->slots;
            if (slotsLeft < 0) {
                *problem = QStringLiteral("%1: %2").arg(entry.part, tooManyCells());
                return false;
            }
            WorkbookSheet sheet = known->sheet;
            sheet.name = entry.name;
            read.append(std::move(sheet));
            continue;
        }
        if (!zip.read(entry.part, bytes, problem))
            return false;
        QList<WorkbookRow> rows;
        const qsizetype slotsBefore = slotsLeft;
        CSheetReader reader(entry.part, entry.name, sharedStrings, cellProblems, slotsLeft);
        if (!reader.read(bytes, rows, problem))
            return false;
        // Formatted blank cells and rows carry no value; what is left ends at the last value.
        for (WorkbookRow& cells : rows) {
            while (!cells.isEmpty() && cells.constLast().isEmpty())
                cells.removeLast();
        }
        // Runs after the cells are trimmed, as a row that has lost all its cells counts as empty
        // here.
        while (!rows.isEmpty() && rows.constLast().isEmpty())
            rows.removeLast();
        WorkbookSheet sheet;
        sheet.name = entry.name;
        // Row 1 is the header even when it is empty: in a sheet whose first value stands in row 3,
        // the header is empty and the rows begin with the empty row 2.
        if (!rows.isEmpty())
            sheet.header = rows.takeFirst();
        sheet.rows = std::move(rows);
        // Stored before the move below takes the sheet's contents. The difference is what this
        // part cost: going from 1,000 slots left to 940 makes 60.
        readParts.insert(entry.part, {sheet, slotsBefore - slotsLeft});
        read.append(std::move(sheet));
    }
    sheets = std::move(read);
    return true;
}

} // namespace

int Workbook::indexOf(const QString& sheetName) const
{
    // The first match wins if two names differ only in case.
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (sheets[i].name.compare(sheetName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool Workbook::load(const QString& path, QString* error, QStringList* cellProblems)
{
    // Kept local so that the caller's list is touched only on success, when it is replaced and not
    // added to.
    QString problem;
    QStringList problems;
    try {
        if (readWorkbook(path, sheets, &problem, &problems)) {
            if (cellProblems)
                *cellProblems = problems;
            return true;
        }
    } catch (const std::bad_alloc&) {
        // The sheets are still the old ones here, because readWorkbook assigns them after its last
        // allocation.
        problem = QStringLiteral("there is not enough memory to read it");
    }
    if (error)
        *error = QStringLiteral("Cannot read the workbook %1: %2").arg(path, problem);
    return false;
}

} // namespace platform
