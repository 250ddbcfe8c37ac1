/*
 * Both specification editors return false at once and leave their arguments alone, which reads as
 * a cancelled dialog; the calculator is the one that opens a window.
 */
#include "ironcat/dialogs/IroncatDialogs.h"

#include "ironcat/dialogs/DlgCalclator.h"

#include "corestone/UI/dialogs/ResourceHandleGuard.h"

namespace VL_MAT {

bool CIroncatDialogs::EditStandardSpec(CSpecEditValues&, QWidget*)
{
    return false;
}

bool CIroncatDialogs::EditMaterialSpec(VL_MAT2::CMatLibBase*, IStlMatShpType*, CMatSpec*, QWidget*)
{
    return false;
}

std::pair<bool, double> CIroncatDialogs::RunCalculator(const QString& drawingPath, const QString& formula)
{
    // Declared before the dialog, so it is destroyed after it and covers the dialog's whole life.
    const CResourceHandleGuard guard;
    CDlgCalclator dialog(drawingPath, formula);
    dialog.exec();
    return dialog.GetResult();
}

} // namespace VL_MAT
