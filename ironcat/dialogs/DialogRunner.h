#pragma once

#include "ironcat/IroncatExport.h"

#include <functional>

class QDialog;

namespace VL_MAT {

// Every modal dialog of the library runs through here, so tests can drive one (fill it
// and close it) instead of blocking on it. Returns the dialog's result.
IRONCAT_EXPORT int RunModalDialog(QDialog& dialog);

using DialogHook = std::function<void(QDialog&)>;
// Installs the driver, which must close the dialog (accept, reject or done); returns the
// previous one. An empty hook runs dialogs for real.
IRONCAT_EXPORT DialogHook SetDialogHook(DialogHook hook);

} // namespace VL_MAT
