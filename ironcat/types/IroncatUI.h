#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>
#include <utility>

class QWidget;
class CMatSpec;

namespace VL_MAT2 {
class CMatLibBase;
}
class CStlMatTypeLib;
class IMatLibSaver;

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

    // The library editor on `library`, writing through `saver`: (changed, discarded).
    virtual std::pair<bool, bool> EditMatLib(CStlMatTypeLib* library, IMatLibSaver* saver);
    // The type dialog "人材机计算类型" on a new type, with its check box "将类型加入类型库中";
    // true on 确定 with the box's state in `addToLibrary`.
    virtual bool EditNewType(IStlMatShpType* type, bool* addToLibrary, QWidget* parent);
    // The grade dialog "材质或其他分类"; true on 确定 with the entered name and code.
    virtual bool EditMatGrade(QString* name, QString* code, QWidget* parent);
    // Opens a folder in the desktop's file manager.
    virtual void OpenFolder(const QString& path);
};

// Installs the dialogs (null restores the cancelling default); returns the previous ones.
IRONCAT_EXPORT IIroncatUI* SetIroncatUI(IIroncatUI* ui);
IRONCAT_EXPORT IIroncatUI& IroncatUI();

} // namespace VL_MAT
