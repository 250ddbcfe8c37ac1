#include "formwell/model/VarValue.h"

#include "formwell/model/Formu.h"

#include "corestone/services/MyExpress.h"
#include "platform/text/DecimalText.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace formu {
namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "1..2" and "1.2.3": the evaluator would read a number up to its second point and drop the
// rest unseen.
bool hasNumberWithTwoPoints(const QString& text)
{
    int points = 0;
    for (const QChar c : text) {
        if (c == u'.') {
            if (++points > 1)
                return true;
        } else if (!isDigit(c)) {
            points = 0;
        }
    }
    return false;
}

bool isOpening(QChar c)
{
    return c == u'(' || c == QChar(0xFF08);
}

bool isClosing(QChar c)
{
    return c == u')' || c == QChar(0xFF09);
}

// Whether the first bracket closes at the very end, so the text is one bracketed term already.
bool isBracketedWhole(const QString& text)
{
    if (text.size() < 2 || !isOpening(text.front()) || !isClosing(text.back()))
        return false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isOpening(text[i]))
            ++depth;
        else if (isClosing(text[i]) && --depth == 0)
            return i == text.size() - 1;
    }
    return false;
}

express::F_MyExpress& calculator()
{
    // No variable is ever bound: a name in a value does not parse.
    thread_local express::F_MyExpress instance;
    return instance;
}

} // namespace

CVarValue::CVarValue(const QString& text)
    : m_text(text)
    , m_value(platform::wtof(text))
{
    if (platform::parseFieldNumber(text)) {
        m_kind = Number;
        return;
    }
    if (text.trimmed().isEmpty() || hasNumberWithTwoPoints(text))
        return;
    // Read as a formula cell reads it: full-width brackets, a point without a leading 0.
    QString written = text;
    written.replace(QChar(0xFF08), u'(').replace(QChar(0xFF09), u')');
    written = CFormu::Normalise(written);
    if (!calculator().IsValidNoMsg(written))
        return;
    const double result = calculator().Calculate(written);
    if (!std::isfinite(result))
        return;
    m_kind = Calculation;
    m_value = result;
}

QString CVarValue::GetShownText() const
{
    const QString trimmed = m_text.trimmed();
    // Formula cells have no exponents ("1e3" there is 1 times a name "e3"): such a number shows
    // as the plain decimals it counts, every one of them, as parameter values are written.
    if (m_kind == Number && trimmed.contains(u'e', Qt::CaseInsensitive)) {
        const QString plain = platform::plainNumberText(m_value);
        return m_value < 0 ? u'(' + plain + u')' : plain;
    }
    // Formula cells have no leading plus: "+5" shows as the 5 it counts.
    if (m_kind == Number && trimmed.startsWith(u'+'))
        return trimmed.mid(1);
    const bool bracketed = m_kind == Calculation ? !isBracketedWhole(trimmed) : m_kind == Number && trimmed.startsWith(u'-');
    return bracketed ? u'(' + m_text + u')' : m_text;
}

QString CVarValue::GetRefusal(const QString& name) const
{
    if (IsValue())
        return QString();
    if (m_text.trimmed().isEmpty())
        return QStringLiteral("变量“%1”的值是空的，不是数值。请输入一个数，或数的算式（如 400+100）。").arg(name);
    return QStringLiteral("变量“%1”的值“%2”不是数值，也不是能算出数值的算式。"
                          "请输入一个数，或由数、运算符和括号组成的算式（如 400+100）。")
        .arg(name, m_text);
}

} // namespace formu
