/*
 * Holds the formulas bound to cells of a result row in sets that are shared by pointer and
 * replaced rather than edited. With builds the replacement from clones of the other kinds'
 * bindings plus the new one, and its null answer means the caller keeps the set it has.
 * EditByDialog passes the dialog's text through With, so cancelling and confirming an unchanged
 * formula look the same to the caller.
 */
#include "ledgerbook/model/rows/RstPropVarStr.h"

#include "ledgerbook/model/LedgerbookUI.h"
#include "platform/archive/CArchive.h"

PLATFORM_IMPLEMENT_SERIAL(CRstPropVarStr, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CRstPropVarStr_Type, CRstPropVarStr, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CRstPropVarStr_Spec, CRstPropVarStr, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CRstPropVarStr_Grade, CRstPropVarStr, platform::VERSIONABLE_SCHEMA | 1)

std::unique_ptr<CRstPropVarStr> CRstPropVarStr::Clone() const
{
    return std::make_unique<CRstPropVarStr>(m_formula);
}

void CRstPropVarStr::Serialize(platform::CArchive& ar)
{
    // Only the formula is archived. The kind comes from the object's class, so a binding must be
    // created as the class that matches its kind.
    if (ar.IsStoring())
        ar << m_formula;
    else
        m_formula = ar.ReadString();
}

// Each class needs its own Clone: the inherited one would make a base object, and the copy's kind
// would drop to 0.
#define LEDGERBOOK_DEFINE_VARSTR(ClassName, kind)                                                        \
    std::unique_ptr<CRstPropVarStr> ClassName::Clone() const { return std::make_unique<ClassName>(GetFormula()); } \
    int ClassName::GetKind() const { return kind; }

LEDGERBOOK_DEFINE_VARSTR(CRstPropVarStr_Type, 1)
LEDGERBOOK_DEFINE_VARSTR(CRstPropVarStr_Spec, 2)
LEDGERBOOK_DEFINE_VARSTR(CRstPropVarStr_Grade, 3)

std::unique_ptr<CRstPropVarStr> CreateVarStr(int kind, const QString& formula)
{
    switch (kind) {
    case 1: return std::make_unique<CRstPropVarStr_Type>(formula);
    case 2: return std::make_unique<CRstPropVarStr_Spec>(formula);
    case 3: return std::make_unique<CRstPropVarStr_Grade>(formula);
    default: return std::make_unique<CRstPropVarStr>(formula);
    }
}

const VarStrSetPtr& CRstPropVarStrSet::EmptySet()
{
    static const VarStrSetPtr empty = std::make_shared<const CRstPropVarStrSet>();
    return empty;
}

int CRstPropVarStrSet::FindKind(int kind) const
{
    // Load does not merge repeated kinds; should a set hold one twice, the last answers.
    for (int i = GetSize() - 1; i >= 0; --i) {
        if (GetAt(i).GetKind() == kind)
            return i;
    }
    return -1;
}

QString CRstPropVarStrSet::GetFormula(int kind) const
{
    const int index = FindKind(kind);
    return index < 0 ? QString() : GetAt(index).GetFormula();
}

VarStrSetPtr CRstPropVarStrSet::With(int kind, const QString& formula) const
{
    const int index = FindKind(kind);
    // For a bound kind an equal formula changes nothing; for an unbound one only an empty formula
    // does. With kind 2 bound to "B", asking for "B" gives null, while an empty formula gives a
    // set without kind 2.
    if (index >= 0 ? GetAt(index).GetFormula() == formula : formula.isEmpty())
        return nullptr;
    auto changed = std::make_shared<CRstPropVarStrSet>();
    // The items are owned by their set, so the new set takes clones. Every binding of the kind is
    // left out, and the new one, if any, goes to the end.
    for (const auto& item : m_items) {
        if (item->GetKind() != kind)
            changed->m_items.push_back(item->Clone());
    }
    if (!formula.isEmpty())
        changed->m_items.push_back(CreateVarStr(kind, formula));
    return changed;
}

VarStrSetPtr CRstPropVarStrSet::EditByDialog(int kind) const
{
    const std::optional<QString> formula = VL_RESULT::ILedgerbookUI::Get().EditCellProp(GetFormula(kind));
    if (!formula)
        return nullptr;
    return With(kind, *formula);
}

VarStrSetPtr CRstPropVarStrSet::Load(platform::CArchive& ar)
{
    const std::uint64_t count = ar.ReadCount();
    auto loaded = std::make_shared<CRstPropVarStrSet>();
    for (std::uint64_t i = 0; i < count; ++i) {
        // Objects that read as null are skipped, because GetAt dereferences its item unchecked.
        if (auto item = ar.ReadOwned<CRstPropVarStr>())
            loaded->m_items.push_back(std::move(item));
    }
    if (loaded->m_items.empty())
        return EmptySet();
    return loaded;
}

void CRstPropVarStrSet::Store(platform::CArchive& ar) const
{
    ar.WriteCount(m_items.size());
    for (const auto& item : m_items)
        ar.WriteObject(item.get());
}
