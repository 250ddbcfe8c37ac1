#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/types/IroncatUI.h"

namespace VL_MAT {

// The library's dialogs behind its UI interface; the main program installs it with
// SetIroncatUI. Dialogs not built here count as cancelled.
class IRONCAT_EXPORT CIroncatDialogs : public IIroncatUI {
public:
    bool EditStandardSpec(CSpecEditValues& values, QWidget* parent) override;
    bool EditMaterialSpec(VL_MAT2::CMatLibBase* library, IStlMatShpType* type, CMatSpec* spec,
                          QWidget* parent) override;
    // The calculator, run modally: (ended by 确定, value).
    std::pair<bool, double> RunCalculator(const QString& drawingPath, const QString& formula) override;
};

} // namespace VL_MAT
