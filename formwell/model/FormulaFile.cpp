#include "formwell/model/FormulaFile.h"

#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/codepage/AnsiCodePage.h"

#include <QByteArray>
#include <QStringDecoder>

namespace formu {
namespace {

QStringList splitLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // What follows the last line feed is a line only when it holds something.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace

QStringList ReadFormulaFileLines(platform::CFile& file, QString* error)
{
    QByteArray bytes;
    bool complete = true;
    try {
        char buffer[16384];
        for (;;) {
            const auto count = file.Read(buffer, sizeof buffer);
            if (count == 0)
                break;
            bytes.append(buffer, static_cast<qsizetype>(count));
        }
    } catch (const platform::CException& e) {
        complete = false;
        if (error)
            *error = e.GetErrorMessage();
    }

    // Only the UTF-16LE mark makes a Unicode file; anything else is an ANSI (CP936) file. Behind
    // it the text is UTF-16 whose byte order a further mark may still set.
    QString text;
    if (bytes.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringDecoder::Utf16).decode(bytes.mid(2));
    else
        text = platform::fromAnsi(bytes);
    if (!complete) {
        // The line the error cut into is not known whole: drop it.
        const qsizetype lastFeed = text.lastIndexOf(u'\n');
        text.truncate(lastFeed + 1);
    }
    return splitLines(text);
}

} // namespace formu
