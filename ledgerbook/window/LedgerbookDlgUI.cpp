/*
 * Runs the dialogs on behalf of the model, which reaches them through interfaces. The calls that
 * build a dialog here share one path: create it on the stack over the active window, run it, and
 * turn the outcome into a return value. Cancelling is reported in the terms of each return type:
 * nullopt, a null pointer, an empty string or false. InstallLedgerbookDialogs has to run before
 * the model can use these objects.
 */
#include "ledgerbook/window/LedgerbookDlgUI.h"

#include "formwell/model/FormulaMng.h"
#include "ledgerbook/model/tree/Element.h"
#include "ledgerbook/window/DlgCellProp.h"
#include "ledgerbook/window/DlgParamEdit.h"
#include "ledgerbook/window/DlgParamList.h"
#include "ledgerbook/window/DlgSelElementType.h"
#include "ledgerbook/window/DlgSelParamElement.h"
#include "ledgerbook/window/PriceFileDlg.h"
#include "platform/msgbox/MessageBox.h"
#include "plotpad/dialogs/DialogRunner.h"

#include <QApplication>

namespace VL_RESULT {
namespace {

QWidget* owner()
{
    // Null while no window of the program is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

} // namespace

bool CLedgerbookDlgUI::ShowFormuEditDialog(int itemRow, int subRow)
{
    return formu::CFormulaMng::Singleton().ShowFormuEditDialog(itemRow, subRow);
}

bool CLedgerbookDlgUI::ShowFormuEditDialog(int itemRow, int subRow, const QString& formulaName,
                                           const std::map<QString, QString>& values)
{
    return formu::CFormulaMng::Singleton().ShowFormuEditDialog(itemRow, subRow, formulaName, values);
}

void CLedgerbookDlgUI::ShowMessage(const QString& text)
{
    platform::messageBox(text, {}, platform::MB_OK, owner());
}

std::optional<ILedgerbookUI::ParamFields> CLedgerbookDlgUI::EditParam(const ELEMENT::CElmntCalcPropAry& params,
                                                                      const ParamFields& current)
{
    CDlgParamEdit dialog(params, current.name, current.description, current.value, current.unit, owner());
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The order differs from the dialog's constructor: here the value comes before the
    // description.
    return ParamFields {dialog.GetName(), dialog.GetValue(), dialog.GetDescription(), dialog.GetUnit()};
}

std::shared_ptr<const ELEMENT::CElmntCalcPropAry>
CLedgerbookDlgUI::EditParamList(std::shared_ptr<const ELEMENT::CElmntCalcPropAry> params)
{
    CDlgParamList dialog(std::move(params), owner());
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return nullptr;
    // Confirming returns the collection even when nothing was edited, so null is left to mean
    // cancelled.
    return dialog.GetParams();
}

std::optional<QString> CLedgerbookDlgUI::EditCellProp(const QString& formula)
{
    CDlgCellProp dialog(formula, owner());
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // An empty text is a real answer here, the direct mode; a cancelled dialog gives nullopt
    // instead.
    return dialog.GetFormula();
}

QString CLedgerbookDlgUI::ChooseElementTemplate(const QStringList& names)
{
    CDlgSelParamElement dialog(names, owner());
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return QString();
    return dialog.GetName();
}

QString CLedgerbookDlgUI::ChoosePriceFile(const QString& current, bool forSaving)
{
    return prices::ChoosePriceFileDlg(current, forSaving, owner());
}

std::pair<bool, QString> CCategoryChoice::Edit(const QString& currentValue)
{
    CDlgSelElementType dialog(currentValue, owner());
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return {false, currentValue};
    return {true, dialog.GetType()};
}

void InstallLedgerbookDialogs()
{
    // The interfaces receive plain pointers, so the objects are static and live until the process
    // exits; a second call installs the same two again.
    static CLedgerbookDlgUI dialogs;
    static CCategoryChoice categories;
    ILedgerbookUI::Install(&dialogs);
    CElement2::InstallCategoryDialog(&categories);
}

} // namespace VL_RESULT
