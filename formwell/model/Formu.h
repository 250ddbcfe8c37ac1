#pragma once

#include "formwell/FormwellExport.h"

#include <QString>
#include <map>

namespace formu {

class IFormuComboBox;
class IFormuParamGrid;

// Variable values by name, in ordinal order of the names.
using ValueMap = std::map<QString, QString>;

// One common formula: a name, an expression over named variables and a free text. The
// expression is normalised when the formula is made: a bare full stop gets a leading 0
// (".5" is "0.5") and a digit followed by an ASCII letter gets a '*' between them
// ("2a" is "2*a", "b1t" is "b1*t"); nothing else changes.
class FORMWELL_EXPORT CFormu {
public:
    CFormu(const QString& name, const QString& expression, const QString& text);

    const QString& GetName() const { return m_name; }
    const QString& GetExpression() const { return m_expression; }
    const QString& GetText() const { return m_text; }

    // The value with the variables bound to `values`, each read whole (see CVarValue); 0 when
    // the expression does not evaluate. π is pi, and a π next to
    // a number, a name, a bracket or another π multiplies it ("2π" is 2×π, "πd" is π×d).
    double GetCalResult(const ValueMap& values) const;
    // Whether the evaluator accepts the expression with the variables bound to `values`: false
    // when it does not parse, a variable without a value counting as an unknown name.
    bool IsCalculable(const ValueMap& values) const;
    // The expression with every whole-word variable name replaced by its value text as shown
    // (see CVarValue::GetShownText), names taken in ascending order, both taken literally.
    QString GetStringByParam(const ValueMap& values) const;
    // "<group>,<name>,<expression>,": how other parts store a chosen formula.
    QString GetSaveFmt(const QString& groupName) const;

    // Adds "<name>:<expression>" with this formula as the item data.
    void AddFomulaStr(IFormuComboBox& comboBox);
    // One row per variable (empty index cell, name, value or "0"), then the first value cell
    // selected; the grid is left alone when the expression is empty or has no variables.
    void FillGrid(IFormuParamGrid* grid, const ValueMap& values) const;

    // The same formula: equal name and expression; the text does not count.
    bool operator==(const CFormu& other) const
    {
        return m_expression == other.m_expression && m_name == other.m_name;
    }

    // The normalised form of an expression.
    static QString Normalise(const QString& expression);

private:
    QString m_expression;
    QString m_name;
    QString m_text;
};

} // namespace formu
