#include "corestone/services/MyExpress.h"

#include "corestone/services/Expression.h"
#include "corestone/services/VariableTable.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QSet>
#include <QStringList>

namespace express {

namespace {

QString withoutBlanks(const QString& text)
{
    if (!text.contains(u' '))
        return text;
    QString result = text;
    result.remove(u' ');
    return result;
}

// -1 when the formula parses with `table`, else the position where parsing stopped.
qsizetype failurePosition(const QString& text, const VariableTable& table)
{
    CExpression parser(&table);
    return parser.Parse(withoutBlanks(text));
}

} // namespace

class F_MyExpress::Impl {
public:
    VariableTable variables;
    CExpression parser{&variables};
};

F_MyExpress::F_MyExpress()
    : m_impl(std::make_unique<Impl>())
{
}

F_MyExpress::~F_MyExpress() = default;

void F_MyExpress::AddVarVal(const QString& name, double value)
{
    if (name.isEmpty())
        return;
    m_impl->variables.insert_or_assign(name, value);
}

void F_MyExpress::AddVarVal(const std::map<QString, QString>& vars)
{
    for (const auto& [name, text] : vars)
        AddVarVal(name, platform::wtof(text));
}

double F_MyExpress::Calculate(const QString& text)
{
    const QString formula = withoutBlanks(text);
    if (m_impl->parser.Parse(formula) >= 0)
        return 0;
    bool divisionByZero = false;
    const double value = m_impl->parser.Evaluate(&divisionByZero);
    if (divisionByZero)
        return 0;
    // -0 would print as "-0" in a quantity column.
    return value == 0 ? 0.0 : value;
}

void F_MyExpress::GetExpList(const QString& text, QStringList* names) const
{
    if (!names)
        return;
    names->clear();
    CExpression parser(nullptr);
    if (parser.Parse(withoutBlanks(text)) >= 0)
        return;
    const QStringList& used = parser.collectedNames();
    QSet<QString> seen;
    for (auto it = used.crbegin(); it != used.crend(); ++it) {
        if (!seen.contains(*it)) {
            seen.insert(*it);
            names->append(*it);
        }
    }
}

bool F_MyExpress::IsValid(const QString& text) const
{
    const qsizetype position = failurePosition(text, m_impl->variables);
    if (position < 0)
        return true;
    platform::messageBox(platform::formatText(u"公式格式错误，位置在: %d 处！", static_cast<long long>(position)),
                         QString(), platform::MB_OK);
    return false;
}

bool F_MyExpress::IsValidNoMsg(const QString& text) const
{
    return failurePosition(text, m_impl->variables) < 0;
}

} // namespace express
