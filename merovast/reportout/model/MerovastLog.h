#pragma once

#include <QString>

namespace merovast {

// One line to the log writer of registry slot 13; nothing while the process has none.
void LogLine(const QString& text);

} // namespace merovast
