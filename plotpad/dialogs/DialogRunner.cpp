#include "plotpad/dialogs/DialogRunner.h"

#include <QDialog>

namespace plotpad {

namespace {
DialogHook& hook()
{
    static DialogHook current;
    return current;
}
} // namespace

int runDialog(QDialog& dialog)
{
    if (!hook())
        return dialog.exec();
    dialog.setResult(QDialog::Rejected);
    // A copy, so a driver that installs another hook while it runs stays alive.
    DialogHook drive = hook();
    drive(dialog);
    return dialog.result();
}

DialogHook setDialogHook(DialogHook next)
{
    DialogHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

} // namespace plotpad
