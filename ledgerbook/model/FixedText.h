#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>

namespace VL_RESULT {

// "%.<decimals>f" of `value` as the platform formatter writes it (the Windows C runtime's
// digits: 17 significant ones, ties rounded away from zero), without parsing a format or
// building temporary texts: the result grid and the sheets write hundreds of thousands of
// these. Values that are no numbers, and unusually large values or precisions, go through
// the platform formatter itself.
LEDGERBOOK_EXPORT void AppendFixed(QString& out, double value, int decimals);
LEDGERBOOK_EXPORT QString FixedText(double value, int decimals);
// The same with trailing zeros after the point removed, and the point when nothing follows it.
LEDGERBOOK_EXPORT QString TrimmedFixedText(double value, int decimals);

} // namespace VL_RESULT
