/*
 * Items that carry a formula and are changed by copying: a new formula goes into a clone, and the
 * item it came from stays as it was. Text, whether passed in or read from an archive, becomes a
 * formula through the factory, and Load reads back the save text that Save wrote. The supplement
 * classes at the end add a name, a hint and a prototype to this base.
 */
#include "ledgerbook/model/FormuItem.h"

#include "ledgerbook/model/params/ParamGrid.h"

#include "platform/archive/CArchive.h"
#include "platform/text/DecimalText.h"


using namespace Qt::StringLiterals;

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

CFormuItem::CFormuItem() : m_formula(VL_RESULT::CFormulateFcty::Empty())
{
}

CFormuItem::CFormuItem(const QString& text) : m_formula(VL_RESULT::CFormulateFcty::Singleton().Create(text))
{
}

// Null becomes the empty formula here and in WithFormula, because Save uses m_formula without a
// check.
CFormuItem::CFormuItem(VL_RESULT::FormulatePtr formula)
    : m_formula(formula ? std::move(formula) : VL_RESULT::CFormulateFcty::Empty())
{
}

CFormuItem::~CFormuItem() = default;

FormuItemPtr CFormuItem::Load(platform::CArchive& ar) const
{
    return WithFormula(VL_RESULT::CFormulateFcty::Singleton().Create(ar.ReadString()));
}

void CFormuItem::Save(platform::CArchive& ar) const
{
    ar << m_formula->GetSaveText();
}

FormuItemPtr CFormuItem::EditByDlg(const ELEMENT::CElmntCalcPropAry&) const
{
    return nullptr;
}

void CFormuItem::FillGridRow(int, ELEMENT::IParamGrid&) const
{
}

FormuItemPtr CFormuItem::WithFormula(const QString& text) const
{
    return WithFormula(VL_RESULT::CFormulateFcty::Singleton().Create(text));
}

FormuItemPtr CFormuItem::WithFormula(VL_RESULT::FormulatePtr formula) const
{
    // Casting const away relies on Clone returning a fresh object that nobody else holds; an
    // override handing out a shared instance would let this change it for all holders.
    auto clone = std::const_pointer_cast<CFormuItem>(Clone());
    clone->m_formula = formula ? std::move(formula) : VL_RESULT::CFormulateFcty::Empty();
    return clone;
}

QString CFormuItem::SubstituteVariable(const QString& text, const QString& name, double value)
{
    // An empty name is found at every position with length zero, so the loop below would never
    // advance.
    if (name.isEmpty())
        return text;
    const QString plain = platform::plainNumberText(value);
    const QString valueText = value < 0 ? u'(' + plain + u')' : plain;
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype found = text.indexOf(name, pos);
        if (found < 0)
            break;
        const qsizetype after = found + name.size();
        // Replacing L by 3 in L1+L gives L1+3: the first L is followed by a name character and is
        // copied unchanged.
        const bool whole = (found == 0 || !isNameChar(text[found - 1])) &&
                           (after == text.size() || !isNameChar(text[after]));
        result += QStringView(text).mid(pos, found - pos);
        result += whole ? valueText : name;
        // The search moves on in the source text, so an inserted value is not scanned again.
        pos = after;
    }
    result += QStringView(text).mid(pos);
    return result;
}

#define LEDGERBOOK_DEFINE_SUPPLEMENT(ClassName, name, hint)                   \
    const FormuItemPtr& ClassName::Prototype()                                \
    {                                                                         \
        static const FormuItemPtr prototype = std::make_shared<ClassName>(); \
        return prototype;                                                     \
    }                                                                         \
    QString ClassName::GetName() const { return name; }                       \
    QString ClassName::GetDescription() const { return hint; }

LEDGERBOOK_DEFINE_SUPPLEMENT(CSupplementMass, u"补充质量(kg)"_s, u"已知质量直接在这里输入"_s)
LEDGERBOOK_DEFINE_SUPPLEMENT(CSupplementArea, u"补充面积(m2)"_s, u"已知面积直接在这里输入"_s)
LEDGERBOOK_DEFINE_SUPPLEMENT(CSupplementVolume, u"补充体积(m3)"_s, u"已知体积直接在这里输入"_s)
LEDGERBOOK_DEFINE_SUPPLEMENT(CSupplementCount, u"补充计数"_s, u"已知计数直接在这里输入"_s)
LEDGERBOOK_DEFINE_SUPPLEMENT(CSupplementLength, u"补充长度(m)"_s, u"已知长度直接在这里输入"_s)
