#pragma once

#include "ironcat/IroncatExport.h"
#include "platform/archive/CObject.h"

#include <QString>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The formula of one calculation kind.
class IRONCAT_EXPORT CFormula : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CFormula)
public:
    CFormula() = default;
    CFormula(int kind, const QString& formula) : m_kind(kind), m_formula(formula) {}

    void Serialize(platform::CArchive& ar) override;

    // 5 (no calculation kind) when made by its class.
    std::int32_t m_kind = 5;
    QString m_formula;
};

namespace VL_MAT {

// A formula type: a formula per kind and the name of its drawing.
class IRONCAT_EXPORT CFormulaType {
public:
    explicit CFormulaType(const QString& name) : m_name(name), m_formulas(std::make_shared<Formulas>()) {}

    const QString& GetName() const { return m_name; }
    // The last formula of the kind, null when there is none.
    const CFormula* Find(int kind) const;
    // Replaces the formula of the kind in its place, or appends it.
    void Set(int kind, const QString& formula);

private:
    using Formulas = std::vector<std::unique_ptr<CFormula>>;
    QString m_name;
    std::shared_ptr<Formulas> m_formulas;
};

// The formula types that give user materials a calculator, by key "name$symbol".
class IRONCAT_EXPORT CFormulaTypeLib {
public:
    static CFormulaTypeLib& GetObj();

    // The type of a material, null when there is none.
    const CFormulaType* Find(const QString& name, const QString& symbol) const;
    bool HasCalculator(const QString& name, const QString& symbol, int kind) const;
    // Runs the calculator for the material's formula of the kind: (ok, value); (false, 0)
    // when it has none. Folder paths end with a separator.
    std::pair<bool, double> Calculator(const QString& name, const QString& symbol, int kind, const QString& userFolder,
                                       const QString& systemFolder) const;
    // The drawing of a formula type: in the user folder's "图形" when it is there, else in
    // the system folder's.
    static QString DrawingPath(const QString& typeName, const QString& userFolder, const QString& systemFolder);

private:
    CFormulaTypeLib();

    std::map<QString, CFormulaType> m_types;
};

} // namespace VL_MAT
