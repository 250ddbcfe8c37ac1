#include "ironcat/dialogs/DialogRunner.h"

#include <QDialog>

namespace VL_MAT {
namespace {

DialogHook& hook()
{
    static DialogHook current;
    return current;
}

} // namespace

int RunModalDialog(QDialog& dialog)
{
    if (!hook())
        return dialog.exec();
    dialog.setResult(QDialog::Rejected);
    // A copy, so a driver that installs another hook while it runs stays alive.
    DialogHook drive = hook();
    drive(dialog);
    return dialog.result();
}

DialogHook SetDialogHook(DialogHook next)
{
    DialogHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

} // namespace VL_MAT
