#pragma once

#include "plotpad/PlotpadExport.h"

#include <functional>

class QDialog;

namespace plotpad {

// Every modal dialog of the library (and of the libraries above it) runs through here, so tests can drive it (fill it and
// close it) instead of blocking on it. Returns the dialog's result.
PLOTPAD_EXPORT int runDialog(QDialog& dialog);

using DialogHook = std::function<void(QDialog&)>;
// Installs the driver; it must close the dialog (done/accept/reject). Returns the previous one.
PLOTPAD_EXPORT DialogHook setDialogHook(DialogHook hook);

} // namespace plotpad
