#pragma once

#include <QString>

// Cell texts in the workbook's XML escape characters that XML cannot hold as "_xHHHH_";
// a text that itself looks like such an escape has its underscore escaped ("_x005F_").
namespace platform::xlsxtext {

// Prepares a text for the writer, which escapes control characters itself but leaves
// "_xHHHH_" alone and stops at a NUL.
QString encode(const QString& text);

// Undoes every "_xHHHH_" escape.
QString decode(const QString& text);

} // namespace platform::xlsxtext
