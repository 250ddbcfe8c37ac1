/*
 * Converts between price tables and the bytes of a price file. Reading is lenient: lines that do
 * not fit are passed over and the rest still load. Writing is strict: the whole table is formatted
 * in memory first, and one name that cannot be encoded stops the save before the file on disk is
 * touched.
 */
#include "ledgerbook/model/prices/PriceFile.h"

#include "corestone/services/SplitStr.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/file/FileReplacer.h"
#include "platform/text/NumberText.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace prices {
namespace {

// A line whose name is quoted: the name up to the closing quote (doubled quotes are one),
// then the price field up to the next comma. False when the quote is not closed or no
// comma follows it.
bool parseQuotedLine(const QString& line, PriceEntry* entry)
{
    // The caller has checked the opening quote, so the scan starts at 1. For "a""b",5,, it stops
    // at the closing quote at index 5 with the name a"b, and the price is the text from index 7 up
    // to the comma at 8.
    QString name;
    qsizetype i = 1;
    for (;; ++i) {
        if (i >= line.size())
            return false;
        if (line[i] == u'"') {
            if (i + 1 < line.size() && line[i + 1] == u'"') {
                name += u'"';
                // Steps over the second quote of the pair; the loop's own increment then moves to
                // the next character.
                ++i;
                continue;
            }
            break;
        }
        name += line[i];
    }
    if (i + 1 >= line.size() || line[i + 1] != u',')
        return false;
    // The entry is filled from here on, after the checks, so a false result leaves it untouched.
    // Without a further comma the length -1 takes the rest of the line.
    const qsizetype start = i + 2;
    const qsizetype end = line.indexOf(u',', start);
    entry->name = name;
    entry->price = platform::wtof(QStringView(line).mid(start, end < 0 ? -1 : end - start));
    return true;
}

bool needsQuotes(const QString& name)
{
    return name.contains(u',') || name.contains(u'"');
}

} // namespace

std::vector<PriceEntry> CPriceFile::Parse(const QByteArray& bytes)
{
    std::vector<PriceEntry> entries;
    const QString text = platform::fromAnsi(bytes);
    for (QStringView view : QStringView(text).split(u'\n')) {
        if (view.endsWith(u'\r'))
            view.chop(1);
        const QString line = view.toString();
        PriceEntry entry;
        // A line that opens with a quote but does not parse as quoted falls through to the plain
        // split, so a name that merely begins with a quote can still be read.
        if (line.startsWith(u'"') && parseQuotedLine(line, &entry)) {
            entries.push_back(std::move(entry));
            continue;
        }
        const misc::CSplitStr fields(line, u',');
        if (fields.size() < 2)
            continue;
        entries.push_back({fields[0], platform::wtof(fields[1])});
    }
    return entries;
}

std::optional<std::vector<PriceEntry>> CPriceFile::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Parse(file.readAll());
}

bool CPriceFile::Format(const CPriceTable& table, QByteArray* bytes, QString* error)
{
    // On failure the buffer holds the entries before the bad name, so callers must use it only
    // after a true result.
    bytes->clear();
    for (const PriceEntry& entry : table.Entries()) {
        const QByteArray name = platform::toAnsi(entry.name);
        // The round trip detects characters lost in encoding, which would otherwise save the price
        // under a different name.
        if (platform::fromAnsi(name) != entry.name) {
            *error = platform::formatText(u"名称“%s”含有信息价文件的编码 (GB2312) 不能表示的字符", entry.name);
            return false;
        }
        if (needsQuotes(entry.name)) {
            // Doubling quotes after encoding cannot split a character, because the second byte of
            // a CP936 pair is never the quote's 0x22.
            QByteArray quoted = name;
            quoted.replace('"', "\"\"");
            *bytes += '"' + quoted + '"';
        } else {
            *bytes += name;
        }
        *bytes += ',' + platform::formatText(u"%.2f", entry.price).toLatin1() + ",,\r\n";
    }
    return true;
}

bool CPriceFile::Write(const QString& path, const CPriceTable& table, QString* error)
{
    QByteArray bytes;
    if (!Format(table, &bytes, error))
        return false;
    platform::WriteError failure;
    if (!platform::replaceFileContents(path, bytes, &failure)) {
        *error = failure.reason();
        return false;
    }
    return true;
}

} // namespace prices
