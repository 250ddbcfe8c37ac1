#pragma once

#include "corestone/CorestoneExport.h"

class QDialog;
class QDialogButtonBox;

namespace UI {

// The "确定" (default) and "取消" buttons of a dialog, wired to accept and reject.
CORESTONE_EXPORT QDialogButtonBox* makeOkCancelButtons(QDialog* dialog);

} // namespace UI
