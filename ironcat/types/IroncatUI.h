#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>
#include <utility>

class QWidget;
class CMatSpec;

namespace VL_MAT2 {
class CMatLibBase;
}

namespace VL_MAT {

class IStlMatShpType;

// The fields of the standard-section specification dialog.
struct CSpecEditValues {
    QString name;
    QString code;
    double value = 0.0;
    QString unit;
    double areaValue = 0.0;
    QString areaUnit;
};

// The dialogs that the library's types open. The dialog layer installs its own; until
// then every dialog counts as cancelled, so the model runs without widgets.
class IRONCAT_EXPORT IIroncatUI {
public:
    virtual ~IIroncatUI();
    // The standard-section specification dialog on `values`; true on 确定 with the
    // entered values in `values`.
    virtual bool EditStandardSpec(CSpecEditValues& values, QWidget* parent) = 0;
    // The material-specification dialog, editing `spec` in place; true on 确定.
    virtual bool EditMaterialSpec(VL_MAT2::CMatLibBase* library, IStlMatShpType* type, CMatSpec* spec,
                                  QWidget* parent) = 0;
    // The calculator on a drawing and a formula: (ended by 确定, value).
    virtual std::pair<bool, double> RunCalculator(const QString& drawingPath, const QString& formula) = 0;
};

// Installs the dialogs (null restores the cancelling default); returns the previous ones.
IRONCAT_EXPORT IIroncatUI* SetIroncatUI(IIroncatUI* ui);
IRONCAT_EXPORT IIroncatUI& IroncatUI();

} // namespace VL_MAT
