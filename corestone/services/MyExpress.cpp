/*
 * Evaluates formulas against named variables and keeps the parsed code of each text. Calculate,
 * Compile and the validity checks go through Impl::Cached, which strips blanks, parses against the
 * variable table and stores the outcome, failures included. Parsed code reads variables through
 * pointers into that table, so rebinding a known name needs no new parse, while a new name empties
 * the cache. GetExpList parses without a table and bypasses the cache.
 */
#include "corestone/services/MyExpress.h"

#include "corestone/services/Expression.h"
#include "corestone/services/VariableTable.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <vector>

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

// Parsed code tagged with the Impl whose variable table it points into. The tag is only compared,
// never dereferenced.
class CFormulaCode {
public:
    CFormulaCode(const void* owner, CExpression::Code code) : m_owner(owner), m_code(std::move(code)) {}

    const void* m_owner;
    CExpression::Code m_code;
};

class F_MyExpress::Impl {
public:
    // Texts already parsed, null for those that do not parse. The answer for a text changes
    // only when a new name is bound, so that clears it; values are read when code runs.
    using Cache = QHash<QString, std::shared_ptr<const CFormulaCode>>;
    static constexpr qsizetype kMaxCached = 4096;

    // The returned reference points into the hash and holds only until the next insert or clear,
    // so callers use it at once or copy the shared_ptr. The key is the text with its blanks: "a+b"
    // and "a + b" are two entries.
    const std::shared_ptr<const CFormulaCode>& Cached(const QString& text)
    {
        const auto found = cache.constFind(text);
        if (found != cache.constEnd())
            return *found;
        // A full cache is dropped as a whole; code handed out by Compile lives on through its
        // shared_ptr.
        if (cache.size() >= kMaxCached)
            cache.clear();
        CExpression parser(&variables);
        std::shared_ptr<const CFormulaCode> code;
        if (parser.Parse(withoutBlanks(text)) < 0)
            code = std::make_shared<const CFormulaCode>(this, parser.TakeCode());
        return *cache.insert(text, std::move(code));
    }

    double Run(const CFormulaCode& code)
    {
        bool divisionByZero = false;
        const double value = CExpression::Run(code.m_code, stack, &divisionByZero);
        if (divisionByZero)
            return 0;
        // -0 would print as "-0" in a quantity column.
        return value == 0 ? 0.0 : value;
    }

    // Parsed code holds pointers to these values, so adding a name must not move the existing
    // ones.
    VariableTable variables;
    Cache cache;
    // Scratch space shared by the runs of this evaluator, so two runs must not overlap, even
    // through the const methods.
    std::vector<double> stack;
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
    // try_emplace leaves an existing value alone. A new name can make a text parse that failed
    // before, hence the clearing; a known one just takes the new value.
    const auto [place, isNew] = m_impl->variables.try_emplace(name, value);
    if (isNew)
        m_impl->cache.clear();
    else
        place->second = value;
}

void F_MyExpress::AddVarVal(const std::map<QString, QString>& vars)
{
    for (const auto& [name, text] : vars)
        AddVarVal(name, platform::wtof(text));
}

double F_MyExpress::Calculate(const QString& text)
{
    const std::shared_ptr<const CFormulaCode>& code = m_impl->Cached(text);
    return code ? m_impl->Run(*code) : 0.0;
}

std::shared_ptr<const CFormulaCode> F_MyExpress::Compile(const QString& text) const
{
    return m_impl->Cached(text);
}

double F_MyExpress::Evaluate(const CFormulaCode& code) const
{
    return code.m_owner == m_impl.get() ? m_impl->Run(code) : 0.0;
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
    // Read backwards, the first sighting of a name is its last use, so later sightings are
    // skipped.
    for (auto it = used.crbegin(); it != used.crend(); ++it) {
        if (!seen.contains(*it)) {
            seen.insert(*it);
            names->append(*it);
        }
    }
}

bool F_MyExpress::IsValid(const QString& text) const
{
    if (m_impl->Cached(text))
        return true;
    // The cache holds no position for a failed text, so it is parsed again to find one.
    const qsizetype position = failurePosition(text, m_impl->variables);
    if (position < 0)
        return true;
    platform::messageBox(platform::formatText(u"公式格式错误，位置在: %d 处！", static_cast<long long>(position)),
                         QString(), platform::MB_OK);
    return false;
}

bool F_MyExpress::IsValidNoMsg(const QString& text) const
{
    return m_impl->Cached(text) != nullptr;
}

} // namespace express
