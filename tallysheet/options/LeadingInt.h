#pragma once

#include <QStringView>

namespace opt {

// The integer at the start of a text as the C runtime reads it (leading blanks, a sign,
// digits); 0 when the text does not start with a number or the number is beyond any real
// width or item count.
inline int leadingInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 1'000'000'000 / 10)
            return 0;
    }
    return negative ? -value : value;
}

} // namespace opt
