/*
 * Answers the library's UI calls with dialogs that live on the stack and have ended when the call
 * returns. Results go back as return values or through the caller's arguments; the standard
 * values, the grade's texts and the add-to-library flag are assigned after acceptance only.
 * InstallIroncatDialogs() registers the one object that serves these calls.
 */
#include "ironcat/dialogs/IroncatDlgUI.h"

#include "plotpad/dialogs/DialogRunner.h"
#include "ironcat/dialogs/DlgCalcType.h"
#include "ironcat/dialogs/DlgCalclator.h"
#include "ironcat/dialogs/DlgIroncat.h"
#include "ironcat/dialogs/DlgMatGrade.h"
#include "ironcat/dialogs/DlgSpec.h"
#include "ironcat/dialogs/SpecEditDlg.h"

#include <QDesktopServices>
#include <QUrl>

namespace VL_MAT {

bool CIroncatDlgUI::EditStandardSpec(CSpecEditValues& values, QWidget* parent)
{
    CSpecEditDlg dialog(values.name, values.code, values.value, values.unit, values.areaValue, values.areaUnit, parent);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return false;
    // The braces fill the values by position, so this order has to match the order CSpecEditValues
    // expects.
    values = {dialog.GetName(), dialog.GetCode(), dialog.GetValue(), dialog.GetUnit(), dialog.GetAreaValue(),
              dialog.GetAreaUnit()};
    return true;
}

bool CIroncatDlgUI::EditMaterialSpec(VL_MAT2::CMatLibBase* library, IStlMatShpType* type, CMatSpec* spec,
                                     QWidget* parent)
{
    // The dialog writes into spec itself on acceptance, so the answer alone is returned.
    CDlgSpec dialog(library, type, spec, parent);
    return plotpad::runDialog(dialog) == QDialog::Accepted;
}

std::pair<bool, double> CIroncatDlgUI::RunCalculator(const QString& drawingPath, const QString& formula)
{
    CDlgCalclator dialog(drawingPath, formula);
    // The outcome of the run is not tested here, because the first part of GetResult() tells
    // whether the value counts.
    plotpad::runDialog(dialog);
    return dialog.GetResult();
}

std::pair<bool, bool> CIroncatDlgUI::EditMatLib(CStlMatTypeLib* library, IMatLibSaver* saver)
{
    return CDlgIroncat::EditDlg(library, saver);
}

bool CIroncatDlgUI::EditNewType(IStlMatShpType* type, bool* addToLibrary, QWidget* parent)
{
    CDlgCalcType dialog(type, true, parent);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return false;
    *addToLibrary = dialog.AddIntoLibrary();
    return true;
}

bool CIroncatDlgUI::EditMatGrade(QString* name, QString* code, QWidget* parent)
{
    // The caller's texts are the start values. Both pointers are dereferenced before the dialog
    // opens, so neither may be null.
    CDlgMatGrade dialog(parent, *name, *code);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return false;
    *name = dialog.GetName();
    *code = dialog.GetCode();
    return true;
}

void CIroncatDlgUI::OpenFolder(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void InstallIroncatDialogs()
{
    // Static, so the pointer given to SetIroncatUI outlives this function; a second call passes
    // the same object again.
    static CIroncatDlgUI dialogs;
    SetIroncatUI(&dialogs);
}

} // namespace VL_MAT
