#pragma once

#include <QString>

namespace VL_MAT {

// One line to the program's log writer; nothing when none is installed.
void LogLine(const QString& text);

} // namespace VL_MAT
