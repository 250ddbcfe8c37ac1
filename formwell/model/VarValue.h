#pragma once

#include "formwell/FormwellExport.h"

#include <QString>

namespace formu {

// The value text of one variable of a common formula, read whole: a number, or a calculation
// of numbers with operators, brackets and functions as formula cells take them ("400+100",
// "(1200-2*12)", ".5*2", "（1+2）"). Anything else (a name such as "L1", "1..2", an empty
// text, a result that is no finite number) is no value.
class FORMWELL_EXPORT CVarValue {
public:
    enum Kind { Number, Calculation, NotAValue };

    explicit CVarValue(const QString& text);

    Kind GetKind() const { return m_kind; }
    bool IsValue() const { return m_kind != NotAValue; }
    // What the value counts as. A text that is no value can only come from a stored project:
    // it keeps the reading of its leading number (0 without one).
    double GetValue() const { return m_value; }
    // The text as it stands in a formula shown with its values: a calculation or a negative
    // number in brackets, a positive one without its plus and a number with an exponent in
    // plain decimals ("1.5E3" as 1500), so that the formula reads as it counts; other texts as
    // they are.
    QString GetShownText() const;
    // Why the text cannot be the value of variable `name`; empty for a value.
    QString GetRefusal(const QString& name) const;

private:
    QString m_text;
    Kind m_kind = NotAValue;
    double m_value = 0;
};

} // namespace formu
