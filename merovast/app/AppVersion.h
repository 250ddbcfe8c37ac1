#pragma once

#include <QString>

namespace merovast {

// The running program's version as "%i.%i.%i.%i", read once from the program's own file;
// "0.0.0.0" when the file carries none.
QString GetAppVersionString();

// The same rule for any text read from a file's version section: four dotted numbers, missing
// or unreadable ones 0.
QString NormaliseVersion(const QString& text);

} // namespace merovast
