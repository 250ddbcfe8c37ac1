#pragma once

#include "traitboard/TraitboardExport.h"

#include <QRegularExpression>
#include <QString>
#include <optional>

namespace traitboard {

// What a number row accepts: a decimal number with an optional sign and exponent, blanks
// around it allowed.
TRAITBOARD_EXPORT const QRegularExpression& numberPattern();

// The value text a number row keeps for what the user typed, or nothing when it is not a finite
// number. Up to 15 significant digits survive, so a typed value is never rounded away, and
// equal numbers give equal texts ("2.50" and "2.5" are both "2.5").
TRAITBOARD_EXPORT std::optional<QString> numberRowText(const QString& typed);

} // namespace traitboard
