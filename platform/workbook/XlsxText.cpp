/*
 * Writes cell text as UTF-8 XML character data and turns the escapes in such text back into
 * characters. appendXml walks the UTF-16 units once and picks an entity, an escape or one to four
 * UTF-8 bytes for what it finds. Both directions use escapeAt, so the writer tests an underscore
 * by the same rule as the reader. No state is kept between calls, and appendXml adds to the
 * caller's buffer without clearing it.
 */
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
int escapeAt(QStringView text, qsizetype at)
{
    // Seven units must remain, which is checked before any of them is read. The x must be lower
    // case, while the digits may have either case.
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

void appendEscape(QByteArray& out, char16_t code)
{
    static const char digits[] = "0123456789ABCDEF";
    const char escape[] = {'_', 'x', digits[(code >> 12) & 0xF], digits[(code >> 8) & 0xF], digits[(code >> 4) & 0xF], digits[code & 0xF], '_'};
    // The array has no terminating zero, so its length of seven is passed along. A carriage
    // return, 0x0D, becomes "_x000D_".
    out.append(escape, sizeof escape);
}

} // namespace

void appendXml(QByteArray& out, QStringView text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= 0x20 || c == u'\t' || c == u'\n') {
                switch (c) {
                case u'&':
                    out.append("&amp;", 5);
                    break;
                case u'<':
                    out.append("&lt;", 4);
                    break;
                case u'>':
                    out.append("&gt;", 4);
                    break;
                case u'_':
                    // An underscore is replaced only where a full escape begins: "_x0041_" is
                    // written as "_x005F_x0041_", while "a_b" stays as it is.
                    if (escapeAt(text, i) >= 0)
                        appendEscape(out, u'_');
                    else
                        out.append('_');
                    break;
                default:
                    out.append(char(c));
                }
            } else {
                appendEscape(out, c);
            }
        } else if (c < 0x800) {
            const char bytes[] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
            out.append(bytes, 2);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            const char32_t u = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            const char bytes[] = {char(0xF0 | (u >> 18)), char(0x80 | ((u >> 12) & 0x3F)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
            out.append(bytes, 4);
            // The low surrogate is already part of these four bytes, so the loop must not meet it
            // again.
            ++i;
        } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            appendEscape(out, c);
        } else {
            const char bytes[] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
            out.append(bytes, 3);
        }
    }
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
            // With the loop's own step this passes all seven units, and the decoded character is
            // not scanned again: "_x005F_x0041_" gives "_x0041_".
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace platform::xlsxtext
