#include "traitboard/model/NumberValue.h"

#include "platform/text/NumberText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace traitboard {

const QRegularExpression& numberPattern()
{
    static const QRegularExpression pattern(u"^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"_s);
    return pattern;
}

std::optional<QString> numberRowText(const QString& typed)
{
    if (!numberPattern().match(typed).hasMatch())
        return std::nullopt;
    const double value = platform::wtof(typed);
    if (!std::isfinite(value))
        return std::nullopt;
    // A zero with a sign reads back the same as zero.
    return platform::formatText(u"%.15g", value == 0 ? 0.0 : value);
}

} // namespace traitboard
