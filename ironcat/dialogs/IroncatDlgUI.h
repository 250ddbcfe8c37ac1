#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/types/IroncatUI.h"

namespace VL_MAT {

// The library's dialogs behind the interface its model calls.
class IRONCAT_EXPORT CIroncatDlgUI : public IIroncatUI {
public:
    bool EditStandardSpec(CSpecEditValues& values, QWidget* parent) override;
    bool EditMaterialSpec(VL_MAT2::CMatLibBase* library, IStlMatShpType* type, CMatSpec* spec,
                          QWidget* parent) override;
    std::pair<bool, double> RunCalculator(const QString& drawingPath, const QString& formula) override;
    std::pair<bool, bool> EditMatLib(CStlMatTypeLib* library, IMatLibSaver* saver) override;
    bool EditNewType(IStlMatShpType* type, bool* addToLibrary, QWidget* parent) override;
    bool EditMatGrade(QString* name, QString* code, QWidget* parent) override;
    void OpenFolder(const QString& path) override;
};

// Puts the dialogs behind the library's interface for the rest of the process.
IRONCAT_EXPORT void InstallIroncatDialogs();

} // namespace VL_MAT
