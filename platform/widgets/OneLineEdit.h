#pragma once

#include "platform/PlatformExport.h"

#include <QString>

class QLineEdit;

namespace platform {

// A cell holds one line: a tab or a line break (CR LF counts as one) becomes one space, any
// other control character is dropped.
PLATFORM_EXPORT QString oneLineText(const QString& text);

// Brings whatever the user puts into `edit` (typed, pasted, dropped) into one line as it comes,
// the caret kept after what was put in, so that the editor shows what will be stored.
PLATFORM_EXPORT void keepOneLine(QLineEdit* edit);

} // namespace platform
