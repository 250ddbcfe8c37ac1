#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Cell texts in the workbook's XML escape characters that XML cannot hold as "_xHHHH_";
// a text that itself looks like such an escape has its underscore escaped ("_x005F_").
namespace platform::xlsxtext {

// Appends the text as XML character data in UTF-8: markup characters as entities, and
// control characters, carriage returns (which XML readers turn into line feeds), lone
// surrogates and the non-characters U+FFFE and U+FFFF as escapes.
void appendXml(QByteArray& out, QStringView text);

// Undoes every "_xHHHH_" escape.
QString decode(const QString& text);

} // namespace platform::xlsxtext
