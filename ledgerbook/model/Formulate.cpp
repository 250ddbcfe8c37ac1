/*
 * Turns typed and saved formula texts into unchanging formula objects and works out their values.
 * Create looks a text up in a cache and otherwise has Parse choose the class: the two tagged save
 * forms first, then a plain number, then an expression, and an invalid formula when none fits.
 * CreateWithVariables and the Rebind overrides try again with a component's parameter values put
 * in. An expression is calculated once, while its formula is built; a library formula instead
 * makes itself the library's current one and calculates on each call.
 */
#include "ledgerbook/model/Formulate.h"

#include "corestone/services/MyExpress.h"
#include "ledgerbook/model/FixedText.h"
#include "corestone/services/SplitStr.h"
#include "formwell/model/FormulaMng.h"
#include "ledgerbook/model/FormuItem.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "platform/text/NumberText.h"

#include <QHash>
#include <array>

using namespace Qt::StringLiterals;

namespace VL_RESULT {
namespace {

// Both tags are part of the stored format: GetSaveText writes them and Parse finds the form by
// them. The closing `$` is the first one splitTagged looks for.
const QString kParamTag = u"CFormulateParam$"_s;
const QString kVarStringTag = u"CFormuVarString$"_s;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Characters that continue a name or a number, so a digit after one of them starts none.
bool continuesToken(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'.';
}

// "12", ".5" and "5." pass; an empty text, "." and "1.2.3" do not. Signs fail too, so "-3" is left
// to the expression check in Parse.
bool isPlainNumber(const QString& text)
{
    int points = 0, digits = 0;
    for (const QChar c : text) {
        if (c == u'.')
            ++points;
        else if (isAsciiDigit(c))
            ++digits;
        else
            return false;
    }
    return points <= 1 && digits > 0;
}

// The end of the number that starts at `pos`: digits and points. Expressions have no
// exponent, so "2e1" is 2 times a name e1.
qsizetype numberEnd(const QString& text, qsizetype pos)
{
    while (pos < text.size() && (isAsciiDigit(text[pos]) || text[pos] == u'.'))
        ++pos;
    return pos;
}

// One evaluator, built at first use, serves both the validity check and the calculation.
express::F_MyExpress& evaluator()
{
    static express::F_MyExpress instance;
    return instance;
}

// `text` must begin at its tag, whose own `$` is the first one found. "CFormuVarString$2L$2*3"
// gives "2L" and "2*3". Any `$` after the second stays in the second part; without a second,
// everything after the tag is the first part.
std::pair<QString, QString> splitTagged(const QString& text)
{
    const qsizetype first = text.indexOf(u'$');
    const qsizetype second = text.indexOf(u'$', first + 1);
    if (second < 0)
        return {text.mid(first + 1), QString()};
    return {text.mid(first + 1, second - first - 1), text.mid(second + 1)};
}

} // namespace

CFormulate::~CFormulate() = default;

QString CFormulate::GetValueText() const
{
    return CNumberTexts::ForThisThread().Get(GetValue(), 3, CNumberTexts::Form::Trimmed);
}

bool CFormulate::EditByDialog(int itemRow, int subRow) const
{
    return ILedgerbookUI::Get().ShowFormuEditDialog(itemRow, subRow);
}

// Null tells the caller to keep the formula it has. Only the kinds that depend on parameter names
// override this.
FormulatePtr CFormulate::Rebind(const CFormuItem&) const
{
    return {};
}

std::unique_ptr<CFormulate> CFormulateEmpty::Clone() const
{
    return std::make_unique<CFormulateEmpty>();
}

// GetValueText reads m_value through GetValue, so m_value must stay declared before m_shown:
// members are initialised in the order of their declaration.
CFormulateValue::CFormulateValue(const QString& typed)
    : m_typed(typed), m_value(platform::wtof(typed)), m_shown(GetValueText())
{
}

std::unique_ptr<CFormulate> CFormulateValue::Clone() const
{
    return std::make_unique<CFormulateValue>(*this);
}

std::unique_ptr<CFormulate> CFormulateInvalid::Clone() const
{
    return std::make_unique<CFormulateInvalid>(*this);
}

FormulatePtr CFormulateInvalid::Rebind(const CFormuItem& variables) const
{
    return CFormulateFcty::Singleton().CreateWithVariables(m_text, variables);
}

// The text keeps its "[...]" comments for display and saving; Evaluate leaves them out of the
// calculation.
CFormulateExpress::CFormulateExpress(const QString& expression)
    : m_expression(expression), m_value(CFormulateFcty::Evaluate(expression))
{
}

std::unique_ptr<CFormulate> CFormulateExpress::Clone() const
{
    return std::make_unique<CFormulateExpress>(*this);
}

// GetSaveFmt takes no argument, so group and formula have to be made current before it is asked.
// The library's selection stays changed afterwards.
std::shared_ptr<CFormulateParam> CFormulateParam::FromLibrary(quintptr group, quintptr formula, const Params& params)
{
    formu::CCurEntity::Singleton().SetCur(group);
    formu::CCurFormu::Singleton().SetCur(formula);
    return std::make_shared<CFormulateParam>(formu::CCurEntity::Singleton().GetSaveFmt(), params);
}

std::unique_ptr<CFormulate> CFormulateParam::Clone() const
{
    return std::make_unique<CFormulateParam>(*this);
}

// Const only towards this object: the call moves the library's current formula. The selection is
// made again each time because other formulas move it too, and GetCalResult must follow it
// directly.
double CFormulateParam::GetValue() const
{
    formu::CFormulaMng::Singleton().SetCur(CFormulateFcty::RemoveComments(m_name));
    return formu::CCurFormu::Singleton().GetCalResult(m_params);
}

QString CFormulateParam::GetText() const
{
    formu::CFormulaMng::Singleton().SetCur(m_name);
    return formu::CCurFormu::Singleton().GetStringByParam(m_params);
}

// With a = 1 and b = 2 the result ends in "$a,1,b,2,". The map keeps the names sorted, so equal
// parameters give equal texts, which Create can then share.
QString CFormulateParam::GetSaveText() const
{
    QString text = kParamTag + m_name + u'$';
    for (const auto& [name, value] : m_params)
        text += name + u',' + value + u',';
    return text;
}

bool CFormulateParam::EditByDialog(int itemRow, int subRow) const
{
    return ILedgerbookUI::Get().ShowFormuEditDialog(itemRow, subRow, m_name, m_params);
}

CFormuVarString::CFormuVarString(const QString& text, const QString& substituted)
    : m_text(text), m_substituted(substituted), m_value(CFormulateFcty::Evaluate(substituted))
{
}

std::unique_ptr<CFormulate> CFormuVarString::Clone() const
{
    return std::make_unique<CFormuVarString>(*this);
}

// Both texts are stored so that Parse can restore the value without the component's parameters at
// hand.
QString CFormuVarString::GetSaveText() const
{
    return kVarStringTag + m_text + u'$' + m_substituted;
}

FormulatePtr CFormuVarString::Rebind(const CFormuItem& variables) const
{
    // These must be the same steps as in CreateWithVariables, or unchanged values would look like
    // a change. For "2L" stored as "2*3", L = 3 gives the same text and null, while L = 4 gives
    // "2*4" and a new formula.
    const QString substituted =
        variables.ReplaceName(CFormulateFcty::Normalise(CFormulateFcty::RemoveComments(m_text)));
    if (substituted == m_substituted)
        return {};
    return CFormulateFcty::Singleton().CreateWithVariables(m_text, variables);
}

// Create is const yet updates both caches, which it can do because it reaches them through a
// pointer.
struct CFormulateFcty::SharedTexts {
    int openScopes = 0;
    QHash<QString, FormulatePtr> formulas;
    // The formulas of texts typed lately: a count typed into many selected items, or the same
    // few texts typed again and again, are parsed once. A newer text takes the place of an
    // older one that lands in the same slot.
    struct Recent {
        QString text;
        FormulatePtr formula;
    };
    static constexpr std::size_t kRecentSlots = 64;
    std::array<Recent, kRecentSlots> recent;
};

CFormulateFcty::CFormulateFcty() : m_shared(std::make_unique<SharedTexts>()) {}

CFormulateFcty::~CFormulateFcty() = default;

CFormulateFcty::CShareScope::CShareScope()
{
    ++Singleton().m_shared->openScopes;
}

CFormulateFcty::CShareScope::~CShareScope()
{
    SharedTexts& shared = *Singleton().m_shared;
    // Scopes may nest, so only the last one to close drops the map. Formulas still held by items
    // live on through their shared pointers.
    if (--shared.openScopes == 0)
        shared.formulas.clear();
}

CFormulateFcty& CFormulateFcty::Singleton()
{
    static CFormulateFcty factory;
    return factory;
}

const FormulatePtr& CFormulateFcty::Empty()
{
    static const FormulatePtr empty = std::make_shared<CFormulateEmpty>();
    return empty;
}

FormulatePtr CFormulateFcty::Create(const QString& text) const
{
    if (text.isEmpty())
        return Empty();
    if (m_shared->openScopes == 0) {
        SharedTexts::Recent& slot = m_shared->recent[qHash(text) % SharedTexts::kRecentSlots];
        if (!slot.formula || slot.text != text) {
            // The formula is set before the text, so a Parse that throws leaves the slot's old
            // pair intact.
            slot.formula = Parse(text);
            slot.text = text;
        }
        return slot.formula;
    }
    // This reference into the map survives the call of Parse only because Parse adds nothing to
    // the map; Parse must not call Create.
    FormulatePtr& shared = m_shared->formulas[text];
    if (!shared)
        shared = Parse(text);
    return shared;
}

FormulatePtr CFormulateFcty::Parse(const QString& text) const
{
    // Tagged texts are tested first, and anything in front of the tag is ignored.
    if (text.contains(kParamTag)) {
        const auto [name, rest] = splitTagged(text.mid(text.indexOf(kParamTag)));
        const misc::CSplitStr parts(rest, u',');
        CFormulateParam::Params params;
        // Only whole pairs are taken, so the trailing comma of the save text adds no parameter.
        for (unsigned i = 0; i + 1 < parts.size(); i += 2)
            params[parts[static_cast<int>(i)]] = parts[static_cast<int>(i + 1)];
        return std::make_shared<CFormulateParam>(name, params);
    }
    if (text.contains(kVarStringTag)) {
        const auto [typed, substituted] = splitTagged(text.mid(text.indexOf(kVarStringTag)));
        return std::make_shared<CFormuVarString>(typed, substituted);
    }
    if (isPlainNumber(text))
        return std::make_shared<CFormulateValue>(text);

    QString typed = text;
    if (typed.endsWith(u'?'))
        typed.chop(1);
    // This has to precede Normalise, which puts a 0 before a point that follows no digit and would
    // turn "1..2" into "1.0.2".
    if (typed.contains(u".."_s))
        return std::make_shared<CFormulateInvalid>(typed);
    const QString normalised = Normalise(typed);
    if (IsValidExpression(normalised))
        return std::make_shared<CFormulateExpress>(normalised);
    return std::make_shared<CFormulateInvalid>(typed);
}

FormulatePtr CFormulateFcty::CreateWithVariables(const QString& text, const CFormuItem& variables) const
{
    FormulatePtr formula = Create(text);
    const auto* invalid = dynamic_cast<const CFormulateInvalid*>(formula.get());
    if (!invalid)
        return formula;
    // Substituted into the normalised text: "2L" with L = 3 means 2*3, not 23.
    const QString substituted = variables.ReplaceName(Normalise(RemoveComments(invalid->GetRawText())));
    // The new formula keeps the raw text so that Rebind can substitute again. It bypasses the
    // caches, which are keyed by text alone, while its value depends on the component.
    if (IsValidExpression(substituted))
        return std::make_shared<CFormuVarString>(invalid->GetRawText(), substituted);
    return formula;
}

// Works in two passes, the second on the result of the first: ".5L" becomes "0.5L" and then
// "0.5*L". A number before a bracket gets no "*".
QString CFormulateFcty::Normalise(const QString& text)
{
    QString bracketed;
    bracketed.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && (i == 0 || !isAsciiDigit(text[i - 1])))
            bracketed += u'0';
        if (c == QChar(0xFF08))
            bracketed += u'(';
        else if (c == QChar(0xFF09))
            bracketed += u')';
        else
            bracketed += c;
    }

    QString result;
    result.reserve(bracketed.size() + 4);
    for (qsizetype i = 0; i < bracketed.size();) {
        // A digit inside a name starts no number, so "L2a" stays whole, and "2e1" becomes "2*e1"
        // with the 1 left in the name.
        if (isAsciiDigit(bracketed[i]) && (i == 0 || !continuesToken(bracketed[i - 1]))) {
            const qsizetype end = numberEnd(bracketed, i);
            result += QStringView(bracketed).mid(i, end - i);
            if (end < bracketed.size() && isAsciiLetter(bracketed[end]))
                result += u'*';
            i = end;
            continue;
        }
        result += bracketed[i++];
    }
    return result;
}

// Comments do not nest: the first "]" ends one, so "a[b[c]d]" leaves "ad]". An unclosed "[" drops
// the rest of the text.
QString CFormulateFcty::RemoveComments(const QString& text)
{
    if (!text.contains(u'['))
        return text;
    QString result;
    result.reserve(text.size());
    bool inComment = false;
    for (const QChar c : text) {
        if (inComment) {
            inComment = c != u']';
        } else if (c == u'[') {
            inComment = true;
        } else {
            result += c;
        }
    }
    return result;
}

bool CFormulateFcty::IsValidExpression(const QString& text)
{
    return evaluator().IsValidNoMsg(RemoveComments(text));
}

double CFormulateFcty::Evaluate(const QString& text)
{
    return evaluator().Calculate(RemoveComments(text));
}

} // namespace VL_RESULT
