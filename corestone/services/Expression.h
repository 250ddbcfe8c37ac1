#pragma once

#include "corestone/services/VariableTable.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace express {

// Parses a formula into postfix code and evaluates it.
//
// Grammar, weakest first; every two-operand level is left-associative:
//   expression := term   { ('+' | '-') term }
//   term       := power  { ('*' | '/') power }
//   power      := compare { '^' compare }          (so 2^3^2 is 64, and ^ is weaker than < >)
//   compare    := negation { ('<' | '>') negation }
//   negation   := { '!' } primary
//   primary    := { '-' } ( '(' expression ')' | '|' expression '|' | number | function primary | name )
// A leading minus negates only the primary after it, as in a spreadsheet: -2^2 is 4.
//
// The code is postfix, so evaluation needs no recursion however long the formula is;
// only brackets, bars and function arguments recurse while parsing, and their nesting
// is limited so that hostile input fails instead of exhausting the stack.
class CExpression {
public:
    // Deepest nesting of primaries inside one another (brackets, bars, function arguments).
    static constexpr int kMaxNesting = 256;

    // Variables are looked up in `table` while parsing; without a table every name is
    // accepted and only collected (for listing a formula's variables).
    explicit CExpression(const VariableTable* table);

    // Parses `text`, which must hold no blanks. Returns -1 on success, else the number of
    // characters consumed when parsing stopped.
    qsizetype Parse(QStringView text);

    // Value of the last successful parse. A division by zero anywhere sets
    // *divisionByZero; SQRT and LOG outside their domain, and TAN or CTN at a pole,
    // give 0 in their place.
    double Evaluate(bool* divisionByZero);

    class Code;
    // The code of the last successful parse, taken away from the parser.
    Code TakeCode();
    // The value of code as Evaluate gives it; `stack` is scratch space.
    static double Run(const Code& code, std::vector<double>& stack, bool* divisionByZero);

    // Variable names of the last successful parse, in text order, with repeats.
    const QStringList& collectedNames() const { return m_names; }

private:
    enum class Op : std::uint8_t {
        Constant,
        Variable,
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        Less,
        Greater,
        Not,
        Negate,
        Abs,
        Sin,
        Cos,
        Exp,
        Sqrt,
        Log,
        Tan,
        Ctn,
        Asin,
        Acos,
        Atan,
        Round,
    };

    struct Instruction {
        Op op;
        double constant;
        const double* variable;
    };

public:
    // Postfix code whose variables point into the parser's table: it stays valid while the
    // table lives, and reads each variable's value at the time it runs.
    class Code {
    public:
        bool IsEmpty() const { return m_code.empty(); }

    private:
        friend class CExpression;
        std::vector<Instruction> m_code;
        int m_maxStackHeight = 0;
    };

private:

    bool parseLevel(bool (CExpression::*operand)(), char16_t first, Op firstOp, char16_t second, Op secondOp);
    bool parseExpression();
    bool parseTerm();
    bool parsePower();
    bool parseCompare();
    bool parseNegation();
    bool parsePrimary();
    bool parseOperand();
    bool parseNumberOrName();
    bool parseVariable(qsizetype start, bool startsWithDigit);

    bool at(char16_t c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }
    void emit(Op op);
    void emitConstant(double value);
    void emitVariable(const double* value);

    static bool functionOp(QStringView name, Op* op);
    static double numberValue(QStringView digits);

    const VariableTable* m_table;
    QStringView m_text;
    qsizetype m_pos = 0;
    int m_nesting = 0;
    Code m_program;
    int m_stackHeight = 0;
    std::vector<double> m_stack;
    QStringList m_names;
};

} // namespace express
