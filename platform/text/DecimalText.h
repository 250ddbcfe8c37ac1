#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// The shortest text in plain decimal notation (no exponent) that reads back as exactly
// `value`: 100000 gives "100000", 0.0005 "0.0005", -2.5e-8 "-0.000000025"; both zeros give
// "0". For texts that go into expressions, whose numbers have no exponent. A value that is
// not finite gives "inf", "-inf" or "nan", which no expression accepts.
PLATFORM_EXPORT QString plainNumberText(double value);
// The same of `value` rounded to `significant` digits first, so that the noise of binary
// arithmetic does not show: 1.23456 * 1000 * -2 gives "-2469.12", not "-2469.1200000000003".
PLATFORM_EXPORT QString plainNumberText(double value, int significant);

// "%g" of `value` as a person reads it: the exponent has at least two digits, as C prints it
// ("1.23457e+07"), where the old runtime's stored texts have three. For texts that are only shown.
PLATFORM_EXPORT QString shownNumberText(double value);

// The number check of an MFC dialog field: white space around, an optional sign, digits with
// at most one point, an optional exponent, and a finite value. "nan", "inf", "1,000", "0x10"
// and a number too large for a double give nothing.
PLATFORM_EXPORT std::optional<double> parseFieldNumber(QStringView text);

} // namespace platform
