#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>

class QWidget;

namespace prices {

// The price file dialog ("信息价文件(*.csv)", extension "csv", `current` preset): opening picks
// an existing file; saving asks before an existing file is replaced, and "否" goes back to
// the dialog. The chosen path, or an empty text when cancelled.
LEDGERBOOK_EXPORT QString ChoosePriceFileDlg(const QString& current, bool forSaving, QWidget* parent = nullptr);

} // namespace prices
