#pragma once

#include <functional>

class QDialog;

namespace plotpad {

// Every modal dialog of the library runs through here, so tests can drive it (fill it and
// close it) instead of blocking on it. Returns the dialog's result.
int runDialog(QDialog& dialog);

using DialogHook = std::function<void(QDialog&)>;
// Installs the driver; it must close the dialog (done/accept/reject). Returns the previous one.
DialogHook setDialogHook(DialogHook hook);

} // namespace plotpad
