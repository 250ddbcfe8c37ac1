/*
 * Compiles a formula into a postfix program and runs it on a stack of doubles. Parse goes down one
 * method per precedence level, loosest first: + and -, * and /, ^, < and >, !, then unary minus,
 * functions and operands. Operators are emitted after their operands while the stack height is
 * tracked, so Run can size the stack once and skip checks. With a table, variables compile to
 * pointers into it, so the table must outlive the code; without one, Parse serves to gather names
 * and Evaluate gives 0.
 */
#include "corestone/services/Expression.h"

#include "corestone/services/DegreeMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace express {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Only ASCII letters make names; every other character, non-ASCII included, is neither.
bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isLetterOrDigit(QChar c)
{
    return isLetter(c) || isDigit(c);
}

} // namespace

CExpression::CExpression(const VariableTable* table)
    : m_table(table)
{
}

// Returns -1 on success, otherwise the position where parsing stopped: 2 for "2+", and just past
// the name for an unknown variable. A failure leaves neither code nor names. The view must stay
// valid during the call.
qsizetype CExpression::Parse(QStringView text)
{
    m_text = text;
    m_pos = 0;
    m_nesting = 0;
    m_program.m_code.clear();
    m_stackHeight = 0;
    m_program.m_maxStackHeight = 0;
    m_names.clear();

    // The position test refuses trailing text, such as the ")" in "1)".
    const bool ok = parseExpression() && m_pos == m_text.size();
    if (ok)
        return -1;
    m_program.m_code.clear();
    m_names.clear();
    return m_pos;
}

// One left-associative level: after each further operand the operator is emitted at once, so 7-2-1
// becomes 7 2 - 1 - and gives 4.
bool CExpression::parseLevel(bool (CExpression::*operand)(), char16_t first, Op firstOp, char16_t second, Op secondOp)
{
    if (!(this->*operand)())
        return false;
    for (;;) {
        Op op;
        if (at(first))
            op = firstOp;
        else if (at(second))
            op = secondOp;
        else
            return true;
        ++m_pos;
        if (!(this->*operand)())
            return false;
        emit(op);
    }
}

bool CExpression::parseExpression()
{
    return parseLevel(&CExpression::parseTerm, u'+', Op::Add, u'-', Op::Subtract);
}

bool CExpression::parseTerm()
{
    return parseLevel(&CExpression::parsePower, u'*', Op::Multiply, u'/', Op::Divide);
}

bool CExpression::parsePower()
{
    // The level has one operator, given twice to fill both places. It groups from the left: 2^3^2
    // is 8^2 = 64.
    return parseLevel(&CExpression::parseCompare, u'^', Op::Power, u'^', Op::Power);
}

bool CExpression::parseCompare()
{
    // Comparisons bind tighter than arithmetic, so 1+2<3 is 1+(2<3) = 2.
    return parseLevel(&CExpression::parseNegation, u'<', Op::Less, u'>', Op::Greater);
}

bool CExpression::parseNegation()
{
    qsizetype count = 0;
    while (at(u'!')) {
        ++m_pos;
        ++count;
    }
    if (!parsePrimary())
        return false;
    for (; count > 0; --count)
        emit(Op::Not);
    return true;
}

bool CExpression::parsePrimary()
{
    // Brackets, bars and function arguments all recurse through here, so this one limit bounds the
    // call depth. A failed parse leaves the count raised until Parse resets it.
    if (m_nesting >= kMaxNesting)
        return false;
    ++m_nesting;
    qsizetype minuses = 0;
    while (at(u'-')) {
        ++m_pos;
        ++minuses;
    }
    if (!parseOperand())
        return false;
    // The minus applies before any ^: -2^2 is (-2)^2 = 4.
    for (; minuses > 0; --minuses)
        emit(Op::Negate);
    --m_nesting;
    return true;
}

bool CExpression::parseOperand()
{
    if (at(u'(') || at(u'|')) {
        const char16_t close = m_text[m_pos] == u'(' ? u')' : u'|';
        ++m_pos;
        // A bar where an operand is due opens, and one after a complete operand closes: ||a||
        // nests two absolute values.
        if (!parseExpression() || !at(close))
            return false;
        ++m_pos;
        if (close == u'|')
            emit(Op::Abs);
        return true;
    }
    return parseNumberOrName();
}

bool CExpression::parseNumberOrName()
{
    const qsizetype start = m_pos;
    const qsizetype end = m_text.size();
    if (m_pos < end && isDigit(m_text[m_pos])) {
        while (m_pos < end && (isDigit(m_text[m_pos]) || m_text[m_pos] == u'.'))
            ++m_pos;
        // Digits run into letters: the whole run is one name, such as "2a".
        if (m_pos < end && isLetter(m_text[m_pos]))
            return parseVariable(start, true);
        emitConstant(numberValue(m_text.sliced(start, m_pos - start)));
        return true;
    }
    if (m_pos < end && isLetter(m_text[m_pos])) {
        while (m_pos < end && isLetterOrDigit(m_text[m_pos]))
            ++m_pos;
        Op function;
        if (functionOp(m_text.sliced(start, m_pos - start), &function)) {
            // A function takes only the next primary, so SIN(30)*5 multiplies the sine. Function
            // names are tested first and hide table entries of the same name.
            if (!parsePrimary())
                return false;
            emit(function);
            return true;
        }
        return parseVariable(start, false);
    }
    return false;
}

bool CExpression::parseVariable(qsizetype start, bool startsWithDigit)
{
    while (m_pos < m_text.size() && isLetterOrDigit(m_text[m_pos]))
        ++m_pos;
    const QStringView name = m_text.sliced(start, m_pos - start);
    if (!m_table) {
        // Listing names: only real names count, never a number run into letters.
        if (startsWithDigit)
            return false;
        m_names.append(name.toString());
        // The null pointer marks code that must not reach Run, which would read through it.
        emitVariable(nullptr);
        return true;
    }
    const auto found = m_table->find(name);
    if (found == m_table->end())
        return false;
    // Run reads the value through this pointer, so later changes to the entry take effect without
    // parsing again.
    emitVariable(&found->second);
    return true;
}

bool CExpression::functionOp(QStringView name, Op* op)
{
    if (name.size() < 3 || name.size() > 5)
        return false;
    static const struct {
        QStringView name;
        Op op;
    } functions[] = {
        {u"SIN", Op::Sin},   {u"COS", Op::Cos},   {u"EXP", Op::Exp},   {u"SQRT", Op::Sqrt},
        {u"LOG", Op::Log},   {u"TAN", Op::Tan},   {u"CTN", Op::Ctn},   {u"ASIN", Op::Asin},
        {u"ACOS", Op::Acos}, {u"ATAN", Op::Atan}, {u"ROUND", Op::Round},
    };
    for (const auto& f : functions) {
        if (name.compare(f.name, Qt::CaseInsensitive) == 0) {
            *op = f.op;
            return true;
        }
    }
    return false;
}

// The value of the longest prefix of a run of digits and points that reads as a decimal
// number: "1.2.3" is 1.2. Correctly rounded, whatever the C locale says.
double CExpression::numberValue(QStringView run)
{
    qsizetype length = 0;
    while (length < run.size() && isDigit(run[length]))
        ++length;
    // A point counts only with a digit after it: "2." and "2..5" both read as 2.
    if (length + 1 < run.size() && run[length] == u'.' && isDigit(run[length + 1])) {
        ++length;
        while (length < run.size() && isDigit(run[length]))
            ++length;
    }
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(length));
    for (qsizetype i = 0; i < length; ++i)
        ascii.push_back(static_cast<char>(run[i].unicode()));

    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // from_chars leaves value untouched here, so the integer part decides between 0 and infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large for a double, or so small that it is 0.
        bool integerPartZero = true;
        for (char c : ascii) {
            if (c == '.')
                break;
            if (c != '0')
                integerPartZero = false;
        }
        return integerPartZero ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return value;
}

void CExpression::emit(Op op)
{
    switch (op) {
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
    case Op::Power:
    case Op::Less:
    case Op::Greater:
        // Two operands become one result, while unary operations replace the top in place. Only
        // constants and variables push, so only they can raise the maximum: 1+2*3 peaks at 3.
        --m_stackHeight;
        break;
    default:
        break;
    }
    m_program.m_code.push_back({op, 0.0, nullptr});
}

void CExpression::emitConstant(double value)
{
    m_program.m_code.push_back({Op::Constant, value, nullptr});
    m_program.m_maxStackHeight = std::max(m_program.m_maxStackHeight, ++m_stackHeight);
}

void CExpression::emitVariable(const double* value)
{
    m_program.m_code.push_back({Op::Variable, 0.0, value});
    m_program.m_maxStackHeight = std::max(m_program.m_maxStackHeight, ++m_stackHeight);
}

double CExpression::Evaluate(bool* divisionByZero)
{
    if (!m_table) {
        *divisionByZero = false;
        return 0;
    }
    return Run(m_program, m_stack, divisionByZero);
}

// Hands the program over and leaves an empty one, for which Evaluate gives 0.
CExpression::Code CExpression::TakeCode()
{
    Code code = std::move(m_program);
    m_program = Code();
    return code;
}

double CExpression::Run(const Code& program, std::vector<double>& stack, bool* divisionByZero)
{
    *divisionByZero = false;
    if (program.m_code.empty())
        return 0;
    // Only grows, so a stack reused for several runs settles at the largest need. The pushes below
    // are unchecked and rely on this size.
    if (stack.size() < static_cast<std::size_t>(program.m_maxStackHeight))
        stack.resize(static_cast<std::size_t>(program.m_maxStackHeight));
    // `top` points just past the topmost value.
    double* top = stack.data();
    for (const Instruction& in : program.m_code) {
        switch (in.op) {
        case Op::Constant:
            *top++ = in.constant;
            break;
        case Op::Variable:
            *top++ = *in.variable;
            break;
        case Op::Add:
            // The left operand lies below the right one, which matters for -, /, ^, < and >.
            --top;
            top[-1] = top[-1] + top[0];
            break;
        case Op::Subtract:
            --top;
            top[-1] = top[-1] - top[0];
            break;
        case Op::Multiply:
            --top;
            top[-1] = top[-1] * top[0];
            break;
        case Op::Divide:
            --top;
            // Negative zero counts too. The run goes on, so 1/0+5 returns 5 and the caller must
            // look at the flag.
            if (top[0] == 0) {
                // Any division by zero voids the whole result; the value here no longer matters.
                *divisionByZero = true;
                top[-1] = 0;
            } else {
                top[-1] = top[-1] / top[0];
            }
            break;
        case Op::Power:
            --top;
            top[-1] = std::pow(top[-1], top[0]);
            break;
        case Op::Less:
            --top;
            top[-1] = top[-1] < top[0] ? 1.0 : 0.0;
            break;
        case Op::Greater:
            --top;
            top[-1] = top[-1] > top[0] ? 1.0 : 0.0;
            break;
        case Op::Not:
            top[-1] = top[-1] == 0 ? 1.0 : 0.0;
            break;
        case Op::Negate:
            top[-1] = -top[-1];
            break;
        case Op::Abs:
            top[-1] = std::fabs(top[-1]);
            break;
        case Op::Sin:
            top[-1] = sinDeg(top[-1]);
            break;
        case Op::Cos:
            top[-1] = cosDeg(top[-1]);
            break;
        case Op::Tan:
            // The result goes into the slot the argument was read from. A pole gives 0 and does
            // not set divisionByZero.
            if (!tanDeg(top[-1], top - 1))
                top[-1] = 0;
            break;
        case Op::Ctn:
            if (!ctnDeg(top[-1], top - 1))
                top[-1] = 0;
            break;
        case Op::Asin:
            top[-1] = asinDeg(top[-1]);
            break;
        case Op::Acos:
            top[-1] = acosDeg(top[-1]);
            break;
        case Op::Atan:
            top[-1] = atanDeg(top[-1]);
            break;
        case Op::Exp:
            top[-1] = std::exp(top[-1]);
            break;
        case Op::Sqrt:
            // A negative argument gives 0 instead of NaN, while a NaN passes through.
            top[-1] = top[-1] < 0 ? 0.0 : std::sqrt(top[-1]);
            break;
        case Op::Log:
            top[-1] = top[-1] <= 0 ? 0.0 : std::log(top[-1]);
            break;
        case Op::Round: {
            // Halves go up: 2.5 gives 3, -2.5 gives -2. Comparing the fraction, not
            // adding 0.5, keeps 0.49999999999999994 at 0.
            const double below = std::floor(top[-1]);
            // An infinity minus itself is NaN, so the test fails and ceil returns the infinity
            // unchanged.
            top[-1] = top[-1] - below < 0.5 ? below : std::ceil(top[-1]);
            break;
        }
        }
    }
    // A complete program leaves exactly one value.
    return top[-1];
}

} // namespace express
