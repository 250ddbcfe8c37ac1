/*
 * Holds the process-wide pointer through which the model reaches its dialogs, and a fallback that
 * answers every request as cancelled. IroncatUI() chooses between them on each call, so a
 * reference kept from an earlier call does not follow a later SetIroncatUI.
 */
#include "ironcat/types/IroncatUI.h"

#include "ironcat/types/IStlMatShpType.h"

namespace VL_MAT {
namespace {

class CancellingUI : public IIroncatUI {
public:
    bool EditStandardSpec(CSpecEditValues&, QWidget*) override { return false; }
    bool EditMaterialSpec(VL_MAT2::CMatLibBase*, IStlMatShpType*, CMatSpec*, QWidget*) override { return false; }
    std::pair<bool, double> RunCalculator(const QString&, const QString&) override { return {false, 0.0}; }
};

CancellingUI& cancellingUI()
{
    static CancellingUI ui;
    return ui;
}

// Not owned: nothing here deletes it, so the installer must keep the object alive until another
// one or null is installed.
IIroncatUI* g_ui = nullptr;

} // namespace

IIroncatUI::~IIroncatUI() = default;

std::pair<bool, bool> IIroncatUI::EditMatLib(CStlMatTypeLib*, IMatLibSaver*)
{
    return {false, false};
}

bool IIroncatUI::EditNewType(IStlMatShpType*, bool*, QWidget*)
{
    return false;
}

bool IIroncatUI::EditMatGrade(QString*, QString*, QWidget*)
{
    return false;
}

void IIroncatUI::OpenFolder(const QString&) {}
IStlMatSpec::~IStlMatSpec() = default;
IStlMatShpType::~IStlMatShpType() = default;

IIroncatUI* SetIroncatUI(IIroncatUI* ui)
{
    IIroncatUI* previous = g_ui;
    g_ui = ui;
    return previous;
}

IIroncatUI& IroncatUI()
{
    return g_ui ? *g_ui : cancellingUI();
}

} // namespace VL_MAT
