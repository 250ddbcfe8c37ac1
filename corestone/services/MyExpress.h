#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <QtCore/qcontainerfwd.h>
#include <map>
#include <memory>

namespace express {

// A formula parsed once by one evaluator (see F_MyExpress::Compile).
class CFormulaCode;

// Evaluates take-off formulas: + - * / ^, comparisons < >, logical not !, brackets,
// absolute-value bars |x|, the functions SIN COS TAN CTN ASIN ACOS ATAN (degrees),
// EXP SQRT LOG ROUND (names in any case), and variables bound beforehand by name.
// Blanks (U+0020) in a formula are ignored; positions count characters without them.
class CORESTONE_EXPORT F_MyExpress {
public:
    F_MyExpress();
    ~F_MyExpress();
    F_MyExpress(const F_MyExpress&) = delete;
    F_MyExpress& operator=(const F_MyExpress&) = delete;

    // Binds `name` (case-sensitive) to `value`, replacing an earlier binding; an empty
    // name is ignored.
    void AddVarVal(const QString& name, double value);
    // Binds every entry, its value text read as _wtof reads it ("abc" is 0).
    void AddVarVal(const std::map<QString, QString>& vars);

    // The formula's value; 0 when it does not parse or divides by zero anywhere.
    // SQRT and LOG outside their domain, and TAN or CTN at a pole, count 0 in their place.
    // Each distinct text is parsed once while the names bound stay the same.
    double Calculate(const QString& text);

    // The formula parsed against the variables bound so far, to be evaluated many times: a
    // variable bound again later is read at its new value. Null when it does not parse.
    std::shared_ptr<const CFormulaCode> Compile(const QString& text) const;
    // The value of compiled code, as Calculate gives it; 0 for code of another evaluator.
    double Evaluate(const CFormulaCode& code) const;

    // The distinct variable names the formula uses, ordered by last use, last first
    // (a+b+a+c gives c, a, b); empty when the formula does not parse. Needs no bindings.
    void GetExpList(const QString& text, QStringList* names) const;

    // Whether the formula parses with the variables bound so far; IsValid tells the user
    // where it stopped.
    bool IsValid(const QString& text) const;
    bool IsValidNoMsg(const QString& text) const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace express
