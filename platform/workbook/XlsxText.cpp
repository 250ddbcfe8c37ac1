#include "platform/workbook/XlsxText.h"

namespace platform::xlsxtext {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The code of an escape "_xHHHH_" starting at `at`, or -1.
int escapeAt(const QString& text, qsizetype at)
{
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return -1;
    int code = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

QString escaped(char16_t code)
{
    return QStringLiteral("_x%1_").arg(int(code), 4, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
}

} // namespace

QString encode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'_' && escapeAt(text, i) >= 0)
            out += escaped(u'_');
        else if (c == 0 || c == 0xFFFE || c == 0xFFFF)
            out += escaped(c);
        else
            out += text[i];
    }
    return out;
}

QString decode(const QString& text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = escapeAt(text, i);
        if (code >= 0) {
            out += QChar(char16_t(code));
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace platform::xlsxtext
