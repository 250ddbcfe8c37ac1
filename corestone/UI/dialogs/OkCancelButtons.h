#pragma once

#include "corestone/CorestoneExport.h"

class QDialog;
class QDialogButtonBox;
class QPushButton;

namespace UI {

// The "确定" (default) and "取消" buttons of a dialog, wired to accept and reject.
CORESTONE_EXPORT QDialogButtonBox* makeOkCancelButtons(QDialog* dialog);
// The "确定" button of such a box.
CORESTONE_EXPORT QPushButton* acceptButton(QDialogButtonBox* buttons);

} // namespace UI
