#include "formwell/model/FormulaFile.h"

#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/codepage/AnsiCodePage.h"

#include <QByteArray>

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

    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        const qsizetype units = (bytes.size() - 2) / 2;
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), units);
    } else {
        text = platform::fromAnsi(bytes);
    }
    if (!complete) {
        // The line the error cut into is not known whole: drop it.
        const qsizetype lastFeed = text.lastIndexOf(u'\n');
        text.truncate(lastFeed + 1);
    }
    return splitLines(text);
}

} // namespace formu
