#pragma once

#include "formwell/FormwellExport.h"

#include <QString>
#include <QStringList>

namespace platform {
class CFile;
}

namespace formu {

// The lines of the common-formula file "常用公式.txt" from an open file: UTF-16LE after its
// byte-order mark FF FE, or CP936 text when the file has no such mark. Lines end at a line
// feed, a carriage return before it is dropped, and a last line without a line feed counts
// when it is not empty. A read error ends the reading: the complete lines before it are kept
// and `error` (when given) says what happened.
FORMWELL_EXPORT QStringList ReadFormulaFileLines(platform::CFile& file, QString* error = nullptr);

} // namespace formu
