#include "formwell/model/Formu.h"

#include "corestone/services/MyExpress.h"
#include "corestone/services/ReplaceStrOfFormuByStr.h"
#include "formwell/model/FormuTargets.h"
#include "formwell/model/VarValue.h"

#include <QStringList>

namespace formu {
namespace {

constexpr char16_t kPi = u'\u03C0';

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Whether a π next to this character multiplies with it: the evaluator would read
// "3.14159...d" and "d3.14159..." as names. A π after another π gets its sign from the
// first one's right side.
bool multipliesBefore(QChar c)
{
    return isDigit(c) || isAsciiLetter(c) || c == u')';
}

bool multipliesAfter(QChar c)
{
    return isDigit(c) || isAsciiLetter(c) || c == u'(' || c == kPi;
}

// The expression with every π written as its digits, ready for the evaluator.
QString withPiDigits(const QString& expression)
{
    if (!expression.contains(kPi))
        return expression;
    const QString digits = QStringLiteral("3.1415926535897932");
    QString result;
    result.reserve(expression.size() + 20);
    for (qsizetype i = 0; i < expression.size(); ++i) {
        if (expression[i] != kPi) {
            result += expression[i];
            continue;
        }
        if (i > 0 && multipliesBefore(expression[i - 1]))
            result += u'*';
        result += digits;
        if (i + 1 < expression.size() && multipliesAfter(expression[i + 1]))
            result += u'*';
    }
    return result;
}

} // namespace

IFormuComboBox::~IFormuComboBox() = default;
IFormuParamGrid::~IFormuParamGrid() = default;

CFormu::CFormu(const QString& name, const QString& expression, const QString& text)
    : m_expression(Normalise(expression))
    , m_name(name)
    , m_text(text)
{
}

QString CFormu::Normalise(const QString& expression)
{
    // A full stop without a digit before it (in the text as written) gets a leading 0.
    QString zeroed;
    zeroed.reserve(expression.size() + 4);
    for (qsizetype i = 0; i < expression.size(); ++i) {
        if (expression[i] == u'.' && (i == 0 || !isDigit(expression[i - 1])))
            zeroed += u'0';
        zeroed += expression[i];
    }
    // A digit directly followed by a letter is a product.
    QString result;
    result.reserve(zeroed.size() + 4);
    for (qsizetype i = 0; i < zeroed.size(); ++i) {
        result += zeroed[i];
        if (isDigit(zeroed[i]) && i + 1 < zeroed.size() && isAsciiLetter(zeroed[i + 1]))
            result += u'*';
    }
    return result;
}

double CFormu::GetCalResult(const ValueMap& values) const
{
    express::F_MyExpress evaluator;
    for (const auto& [name, text] : values)
        evaluator.AddVarVal(name, CVarValue(text).GetValue());
    return evaluator.Calculate(withPiDigits(m_expression));
}

bool CFormu::IsCalculable(const ValueMap& values) const
{
    express::F_MyExpress evaluator;
    evaluator.AddVarVal(values);
    return evaluator.IsValidNoMsg(withPiDigits(m_expression));
}

QString CFormu::GetStringByParam(const ValueMap& values) const
{
    QString text = m_expression;
    for (const auto& [name, value] : values)
        text = ReplaceStrOfFormuByStr(text, name, CVarValue(value).GetShownText());
    return text;
}

QString CFormu::GetSaveFmt(const QString& groupName) const
{
    return groupName + u',' + m_name + u',' + m_expression + u',';
}

void CFormu::AddFomulaStr(IFormuComboBox& comboBox)
{
    comboBox.AddEntry(m_name + u':' + m_expression, reinterpret_cast<quintptr>(this));
}

void CFormu::FillGrid(IFormuParamGrid* grid, const ValueMap& values) const
{
    if (!grid || m_expression.isEmpty())
        return;
    QStringList names;
    express::F_MyExpress().GetExpList(withPiDigits(m_expression), &names);
    if (names.isEmpty())
        return;
    QStringList cells;
    cells.reserve(names.size() * 3);
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const auto found = values.find(names[i]);
        cells << QString() << names[i] << (found != values.end() ? found->second : QStringLiteral("0"));
    }
    grid->FillText(cells, 1, 2);
}

} // namespace formu
