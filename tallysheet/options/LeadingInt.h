#pragma once

#include "platform/text/NumberText.h"

#include <QStringView>

namespace opt {

// The integer at the start of a text as the C runtime reads it (leading blanks, a sign,
// digits); 0 when the text does not start with a number or the number is beyond any real
// width or item count.
inline int leadingInt(QStringView text)
{
    const int value = platform::wtoi(text);
    return value > 100'000'000 || value < -100'000'000 ? 0 : value;
}

} // namespace opt
