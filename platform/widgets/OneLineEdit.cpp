/*
 * Turns text into a single line and applies that to a line edit after each change by the user.
 */
#include "platform/widgets/OneLineEdit.h"

#include <QLineEdit>

namespace platform {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

} // namespace

QString oneLineText(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Tested before the category, since tabs and most line breaks are control characters too
        // and would be dropped.
        if (isLineBreak(c)) {
            line += u' ';
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c.category() != QChar::Other_Control) {
            line += c;
        }
    }
    return line;
}

void keepOneLine(QLineEdit* edit)
{
    // setText does not emit textEdited, so the correction below does not call this again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString line = oneLineText(text);
        if (line == text)
            return;
        // Taken before setText, which moves the caret.
        const qsizetype caret = oneLineText(text.left(edit->cursorPosition())).size();
        edit->setText(line);
        edit->setCursorPosition(static_cast<int>(caret));
    });
}

} // namespace platform
