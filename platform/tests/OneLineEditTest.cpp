/*
 * Checks that text is brought onto one line, first by oneLineText alone, then by a paste into a
 * QLineEdit prepared with keepOneLine. Pasted text is changed; text given to setText is not.
 */
#include "platform/widgets/OneLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(OneLineText, BreaksBecomeOneSpaceAndOtherControlCharactersGo)
{
    // CR LF is one break and gives one space, but LF CR is two breaks and gives two.
    const struct {
        QString text;
        QString line;
    } cases[] = {
        {u"9\n1"_s, u"9 1"_s},
        {u"9\r\n1"_s, u"9 1"_s},
        {u"9\n\r1"_s, u"9  1"_s},
        {u"柱\tA\r2"_s, u"柱 A 2"_s},
        {u"a\u2028b\u2029c\u0085d\vf\fg"_s, u"a b c d f g"_s},
        {u"a\u0000b\u0007c\u001bd\u007fe\u009ff"_s, u"abcdef"_s},
        {u"\n"_s, u" "_s},
        {u"\r"_s, u" "_s},
        // Joiners and marks are no control characters: they stay.
        {u"a\u200db\u0301"_s, u"a\u200db\u0301"_s},
        {u"(1200-2*12)"_s, u"(1200-2*12)"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::oneLineText(c.text), c.line) << c.text.toStdString();
}

TEST(OneLineEdit, APasteComesInAsOneLineWithTheCaretAfterIt)
{
    QLineEdit edit;
    platform::keepOneLine(&edit);
    // caretAfter counts from the start of the field: pasting at 1 in ab inserts a space, 柱, a
    // space and A, so the caret ends at 1 + 4 = 5. A paste that loses all its characters leaves
    // text and caret alone.
    const struct {
        QString before;
        int caret;
        QString pasted;
        QString after;
        int caretAfter;
    } cases[] = {
        {QString(), 0, u"9\n1"_s, u"9 1"_s, 3},
        {u"ab"_s, 1, u"\r\n柱\tA\u0001"_s, u"a 柱 Ab"_s, 5},
        {u"ab"_s, 2, u"\u0007"_s, u"ab"_s, 2},
    };
    for (const auto& c : cases) {
        edit.setText(c.before);
        edit.setCursorPosition(c.caret);
        QGuiApplication::clipboard()->setText(c.pasted);
        edit.paste();
        EXPECT_EQ(edit.text(), c.after) << c.pasted.toStdString();
        EXPECT_EQ(edit.cursorPosition(), c.caretAfter) << c.pasted.toStdString();
    }
    // Text set by the program is left as it is.
    edit.setText(u"a\nb"_s);
    EXPECT_EQ(edit.text(), u"a\nb"_s);
}
