#pragma once

#include "ironcat/IroncatExport.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace VL_MAT {
class IStlMatShpType;
}

// "人材机计算类型": a type's name, code, calculation kinds with their units and default
// price unit. The type decides through its exchange operations what is shown and taken.
class IRONCAT_EXPORT CDlgCalcType : public QDialog {
    Q_OBJECT
public:
    static constexpr int KindCount = 5;

    CDlgCalcType(VL_MAT::IStlMatShpType* type, bool showAddCheck, QWidget* parent = nullptr);
    ~CDlgCalcType() override;

    // After 确定: the name entered, and whether the type goes into the library (true
    // unless the check box was shown and left clear).
    QString GetName() const;
    bool AddIntoLibrary() const { return m_addIntoLibrary; }

    // Names refused at 确定 with "不能增加相同类型！" (another type of the library).
    void SetNameTaken(std::function<bool(const QString&)> taken) { m_nameTaken = std::move(taken); }

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* codeEdit() const { return m_code; }
    QCheckBox* kindCheck(int kind) const { return m_kindChecks[static_cast<std::size_t>(kind)]; }
    QComboBox* kindUnit(int kind) const { return m_kindUnits[static_cast<std::size_t>(kind)]; }
    QComboBox* priceUnitBox() const { return m_priceUnit; }
    QCheckBox* addCheck() const { return m_addCheck; }

    void accept() override;

private:
    // Name, code, price unit, then each kind's box and unit, through the type.
    void Exchange(bool toDialog);
    void OnKindClicked(int kind);
    bool Validate();

    VL_MAT::IStlMatShpType* m_type;
    bool m_showAddCheck;
    bool m_addIntoLibrary = true;
    std::array<bool, KindCount> m_kindEnabled {};
    std::function<bool(const QString&)> m_nameTaken;

    QLineEdit* m_name;
    QLineEdit* m_code;
    QComboBox* m_priceUnit;
    QCheckBox* m_addCheck;
    std::array<QCheckBox*, KindCount> m_kindChecks {};
    std::array<QComboBox*, KindCount> m_kindUnits {};
};
