#pragma once

#include "ironcat/IroncatExport.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class CMatSpec;

namespace UI {
class CToolTipRessourceButton;
}
namespace VL_MAT {
class IStlMatShpType;
}
namespace VL_MAT2 {
class CMatLibBase;
}

// "规格" of a user material: name, code and one coefficient per calculation kind the
// type yields, each with a calculator where the type has one. Edits the specification
// in place on 确定.
class IRONCAT_EXPORT CDlgSpec : public QDialog {
    Q_OBJECT
public:
    static constexpr int KindCount = 5;

    CDlgSpec(VL_MAT2::CMatLibBase* library, VL_MAT::IStlMatShpType* type, CMatSpec* spec, QWidget* parent = nullptr);
    ~CDlgSpec() override;

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* codeEdit() const { return m_code; }
    QLineEdit* valueEdit(int kind) const { return m_values[static_cast<std::size_t>(kind)]; }
    QComboBox* unitBox(int kind) const { return m_units[static_cast<std::size_t>(kind)]; }
    UI::CToolTipRessourceButton* calculatorButton(int kind) const
    {
        return m_calculators[static_cast<std::size_t>(kind)];
    }

    void accept() override;

private:
    void OnCalculator(int kind);

    VL_MAT2::CMatLibBase* m_library;
    VL_MAT::IStlMatShpType* m_type;
    CMatSpec* m_spec;
    QString m_startName;
    std::array<QString, KindCount> m_startTexts;
    // The values the user typed or calculated, which a default no longer replaces.
    std::array<bool, KindCount> m_chosen {};
    static constexpr std::size_t kArea = 1;

    QLineEdit* m_name;
    QLineEdit* m_code;
    std::array<QLineEdit*, KindCount> m_values {};
    std::array<QComboBox*, KindCount> m_units {};
    std::array<UI::CToolTipRessourceButton*, KindCount> m_calculators {};
};
