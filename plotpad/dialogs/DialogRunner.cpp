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
    hook()(dialog);
    return dialog.result();
}

DialogHook setDialogHook(DialogHook next)
{
    DialogHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

} // namespace plotpad
