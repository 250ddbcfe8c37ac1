#pragma once

#include "corestone/CorestoneExport.h"

class QString;

// The formula with every whole-word occurrence of `name` replaced by `replacement`. Both are
// taken literally; word characters are the ASCII letters, digits and the underscore, so a
// name next to a Chinese character or an operator is a whole word. An empty name replaces
// nothing.
CORESTONE_EXPORT QString ReplaceStrOfFormuByStr(const QString& formula, const QString& name,
                                                const QString& replacement);
