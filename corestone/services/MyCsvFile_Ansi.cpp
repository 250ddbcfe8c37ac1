/*
 * Loads a whole file at construction, converts it from the ANSI code page and splits it in one
 * pass over the characters. Parts gather in a vector, which endLine moves into a new row at each
 * line break outside quotes.
 */
#include "corestone/services/MyCsvFile_Ansi.h"

#include "corestone/services/SplitStr.h"
#include "platform/codepage/AnsiCodePage.h"

#include <QFile>

namespace myfile {

CMyCsvFile_Ansi::CMyCsvFile_Ansi(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString text = platform::fromAnsi(file.readAll());

    std::vector<QString> parts;
    QString field;
    bool quoted = false;      // the current field began with a quote
    bool insideQuotes = false;
    auto endLine = [&] {
        // A line holding just "" has set quoted, so it still gives a row with one empty part.
        if (parts.empty() && field.isEmpty() && !quoted)
            return;
        parts.push_back(field);
        m_rows.push_back(std::make_unique<misc::CSplitStr>(std::move(parts)));
        parts.clear();
        field.clear();
        quoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (insideQuotes) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                insideQuotes = false;
        } else if (c == u'"' && field.isEmpty() && !quoted) {
            // A quote opens a quoted field only at the field's start; in a"b it is kept as text.
            quoted = insideQuotes = true;
        } else if (c == u',') {
            parts.push_back(field);
            field.clear();
            quoted = false;
        } else if (c == u'\n') {
            endLine();
        } else {
            field += c;
        }
    }
    // Stores a last line that has no line break; after a final break it adds nothing.
    endLine();
}

CMyCsvFile_Ansi::~CMyCsvFile_Ansi() = default;

} // namespace myfile
