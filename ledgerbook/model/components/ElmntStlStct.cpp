/*
 * Reads, upgrades and edits steel-structure components in three stored layouts, where each older
 * one builds its successor through Upgrade until layout 60 is reached. Formulas and item
 * collections are held through shared pointers, and a change puts a new object in place of the old
 * one, so copies of a component can share them. Layout 60 adds named parameters: whenever they are
 * set, the rows are bound to them again, and a cell edit swaps the row for an edited copy so that
 * the old row remains for undo.
 */
#include "ledgerbook/model/components/ElmntStlStct.h"

#include "ironcat/model/StatType.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "traitboard/model/PropInfo.h"
#include "ledgerbook/model/params/ParamGrid.h"
#include "ledgerbook/model/tree/INodeCmdMng.h"
#include "ledgerbook/model/tree/IParamGridView.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "platform/archive/CArchive.h"

using namespace Qt::StringLiterals;
using ELEMENT::CalcPropAryPtr;
using ELEMENT::CEleAndRstBase;
using ELEMENT::CElmntCalcPropAry;

PLATFORM_IMPLEMENT_SERIAL(CElmntStlStct40, CStlStructEle2, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CElmntStlStct50, CStlStructEle2, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CElmntStlStct60, CElmntStlStct50, platform::VERSIONABLE_SCHEMA | 1)

namespace {

const QString kKnownMass = u"补充质量(kg)"_s;
const QString kKnownArea = u"补充面积(m2)"_s;

// Turns one stored text into a formula. Each call consumes one string, so the calls must come in
// the order in which the texts were written.
VL_RESULT::FormulatePtr readFormula(platform::CArchive& ar)
{
    return VL_RESULT::CFormulateFcty::Singleton().Create(ar.ReadString());
}

} // namespace

void CElmntStlStct40::InstallUpgradeStep()
{
    // The base class cannot name this derived layout, so the step is handed to it as a function.
    CStlStructEle2::SetUpgradeStep([](const CStlStructEle2& from) -> std::unique_ptr<CEleAndRstBase> {
        return std::make_unique<CElmntStlStct40>(from);
    });
}

CElmntStlStct40::CElmntStlStct40()
    : m_knownMass(VL_RESULT::CFormulateFcty::Empty()), m_knownArea(VL_RESULT::CFormulateFcty::Empty())
{
}

CElmntStlStct40::CElmntStlStct40(const CStlStructEle2& from)
    : CStlStructEle2(from), m_knownMass(VL_RESULT::CFormulateFcty::Empty()),
      m_knownArea(VL_RESULT::CFormulateFcty::Empty())
{
}

void CElmntStlStct40::Serialize(platform::CArchive& ar)
{
    CStlStructEle2::Serialize(ar);
    if (ar.IsStoring()) {
        // The save text is written rather than the value, so that a typed formula comes back as a
        // formula and not as a bare number.
        ar << m_knownMass->GetSaveText() << m_knownArea->GetSaveText();
        return;
    }
    // The mass comes first in the archive. It waits in a local until the area has been read too,
    // so a failing read leaves both members as they were.
    VL_RESULT::FormulatePtr mass = readFormula(ar);
    m_knownArea = readFormula(ar);
    m_knownMass = std::move(mass);
}

std::unique_ptr<CEleAndRstBase> CElmntStlStct40::Clone() const
{
    // The copy constructor is private and out of reach for make_unique, hence the plain new. The
    // other two layouts do the same with theirs.
    return std::unique_ptr<CElmntStlStct40>(new CElmntStlStct40(*this));
}

std::unique_ptr<CEleAndRstBase> CElmntStlStct40::Upgrade()
{
    return std::make_unique<CElmntStlStct50>(*this);
}

void CElmntStlStct40::GetPropertys(std::vector<CPropInfo>& rows) const
{
    CStlStructEle2::GetPropertys(rows);
    // The row shows the computed value, while SetProperty takes formula text under the same name.
    // The two constants tie them together.
    rows.emplace_back(kKnownMass, m_knownMass->GetValue(), u"已知质量直接在这里输入"_s, CPropInfo::number, true);
    rows.emplace_back(kKnownArea, m_knownArea->GetValue(), u"已知表面积直接在这里输入"_s, CPropInfo::number, true);
}

bool CElmntStlStct40::SetProperty(const QString& name, const QString& value)
{
    // The base class is asked first, so a name it accepts never reaches the two below. False means
    // that no level knew the property.
    if (CStlStructEle2::SetProperty(name, value))
        return true;
    if (name == kKnownMass)
        m_knownMass = VL_RESULT::CFormulateFcty::Singleton().Create(value);
    else if (name == kKnownArea)
        m_knownArea = VL_RESULT::CFormulateFcty::Singleton().Create(value);
    else
        return false;
    return true;
}

CElmntStlStct50::CElmntStlStct50() : m_supplement(CElmntCalcPropAry::DefaultSupplement())
{
}

CElmntStlStct50::CElmntStlStct50(const CElmntStlStct40& from) : CStlStructEle2(from)
{
    // The shared defaults stay untouched; each SetItem hands on a further collection. With a known
    // mass of 12.5 and a known area of 3, item 0 becomes 12.5, item 1 becomes 3, and the remaining
    // items keep their defaults.
    const CalcPropAryPtr& defaults = CElmntCalcPropAry::DefaultSupplement();
    m_supplement = defaults->SetItem(0, CSupplementMass::Prototype()->WithFormula(from.GetKnownMass()))
                       ->SetItem(1, CSupplementArea::Prototype()->WithFormula(from.GetKnownArea()));
}

void CElmntStlStct50::Serialize(platform::CArchive& ar)
{
    CStlStructEle2::Serialize(ar);
    if (ar.IsStoring()) {
        m_supplement->Save(ar);
        return;
    }
    // The default collection serves as the prototype that reads the stored items. Load returns a
    // more general pointer, which is cast back to the collection type.
    m_supplement = std::static_pointer_cast<const CElmntCalcPropAry>(CElmntCalcPropAry::DefaultSupplement()->Load(ar));
}

std::unique_ptr<CEleAndRstBase> CElmntStlStct50::Clone() const
{
    return std::unique_ptr<CElmntStlStct50>(new CElmntStlStct50(*this));
}

std::unique_ptr<CEleAndRstBase> CElmntStlStct50::Upgrade()
{
    return std::make_unique<CElmntStlStct60>(*this);
}

void CElmntStlStct50::GetPropertys(std::vector<CPropInfo>& rows) const
{
    CStlStructEle2::GetPropertys(rows);
    for (int i = 0; i < m_supplement->GetCount(); ++i) {
        const FormuItemPtr item = m_supplement->At(i);
        rows.emplace_back(item->GetName(), item->GetFormula()->GetValue(), item->GetDescription(), CPropInfo::number,
                          true);
    }
}

bool CElmntStlStct50::SetProperty(const QString& name, const QString& value)
{
    if (CStlStructEle2::SetProperty(name, value))
        return true;
    // Null means that nothing was changed, and the present collection stays. Otherwise the new one
    // replaces it in this component only; a clone that shares the old one keeps its values.
    CalcPropAryPtr changed = m_supplement->SetValueByName(name, value);
    if (!changed)
        return false;
    m_supplement = std::move(changed);
    return true;
}

double CElmntStlStct50::GetSupplement(const CStatType& kind) const
{
    // The kind's storage value is used as the position of the item. A kind without an item there
    // counts as 0.
    const FormuItemPtr item = m_supplement->At(kind.GetCoefStorageVal());
    return item ? item->GetFormula()->GetValue() : 0.0;
}

double CElmntStlStct50::SupplementOfKind(const CStatType& kind) const
{
    return GetSupplement(kind);
}

void CElmntStlStct50::AfterChildren(double factor, const CStatType& kind)
{
    // The rows handed their category before each of them; a component without rows would
    // otherwise report its supplementary quantities under the previous component's.
    ELEMENT::CurrentCategorySink().SetCategory(GetCategoryText());
    // Type, spec and grade are set once and hold for the commits that follow. A kind may stand for
    // several; each gets its own amount and commit, also when the amount is 0. A supplement of 10
    // with a factor of 2 is reported as 20.
    IItemSink& sink = ELEMENT::CurrentItemSink();
    sink.SetType(u"补充输入"_s);
    sink.SetSpec(u" "_s);
    sink.SetGrade(u"未指定"_s);
    for (int i = 0; i < kind.GetCount(); ++i) {
        const CStatType& each = kind.GetAt(i);
        sink.SetAmount(CStatTypeAmount(each, GetSupplement(each) * factor));
        sink.Commit();
    }
}

// m_params is never null: the constructors, Serialize and SetParams all fall back to the empty
// collection, and the other methods use it without a check.
CElmntStlStct60::CElmntStlStct60() : m_params(CElmntCalcPropAry::Empty())
{
}

CElmntStlStct60::CElmntStlStct60(const QString& name) : m_params(CElmntCalcPropAry::Empty())
{
    SetName(name);
}

CElmntStlStct60::CElmntStlStct60(const CElmntStlStct50& from)
    : CElmntStlStct50(from), m_params(CElmntCalcPropAry::Empty())
{
}

void CElmntStlStct60::Serialize(platform::CArchive& ar)
{
    CElmntStlStct50::Serialize(ar);
    if (ar.IsStoring()) {
        // The count goes first because reading loads the parameters one at a time and has to know
        // when to stop.
        ar << static_cast<std::uint32_t>(m_params->GetCount());
        m_params->Save(ar);
        return;
    }
    std::uint32_t count = 0;
    ar >> count;
    std::vector<FormuItemPtr> items;
    // Each parameter takes at least its four texts' length bytes.
    ar.CheckAvailable(std::uint64_t(count) * 4);
    // Reserving comes after the check, so a damaged count fails there instead of asking for a huge
    // block. The product is taken in 64 bits: 1073741824 times 4 would wrap to 0 in 32 bits and
    // pass.
    items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        items.push_back(CElmntCalcPropAry::EmptyParam()->Load(ar));
    m_params = items.empty() ? CElmntCalcPropAry::Empty() : std::make_shared<const CElmntCalcPropAry>(std::move(items));
}

std::unique_ptr<CEleAndRstBase> CElmntStlStct60::Clone() const
{
    return std::unique_ptr<CElmntStlStct60>(new CElmntStlStct60(*this));
}

std::unique_ptr<CEleAndRstBase> CElmntStlStct60::Upgrade()
{
    // Layout 60 has no successor, so null ends the chain of upgrades.
    return nullptr;
}

void CElmntStlStct60::SetResultVal(CEleAndRstBase* row, int subRow, int col, const QString& text)
{
    SetResultCell(row, subRow, col, text);
}

bool CElmntStlStct60::SetResultCell(CEleAndRstBase* row, int subRow, int col, const QString& text)
{
    if (!row)
        return false;
    // Quantity and count formulas are kept with the parameters they name.
    if (col == 5 || col == 6)
        return row->SetCellText(
            subRow, col, VL_RESULT::CFormulateFcty::Singleton().CreateWithVariables(text, *m_params)->GetSaveText());
    return row->SetCellText(subRow, col, text);
}

bool CElmntStlStct60::EditResultCell(int row, int subRow, int col, const QString& text, INodeCmdMng* cmds)
{
    // A row out of range, or a child that is not a result row, is refused before anything is
    // copied.
    CEleAndRstBase* old = row >= 0 && row < ChildCount() ? ChildAt(row) : nullptr;
    if (!old || !old->IsResult())
        return false;
    // The edit is tried on a copy that is not yet in the registry. If the text is refused, the
    // copy simply goes away and the tree has not been touched.
    std::unique_ptr<CEleAndRstBase> copy = old->Clone();
    if (!SetResultCell(copy.get(), subRow, col, text))
        return false;
    // The plain pointer is taken before the move empties the unique_ptr. The registry must own the
    // copy before the tree points at it, since the tree holds nodes without owning them.
    CEleAndRstBase* edited = copy.get();
    ELEMENT::CNodeIdRegistry::Singleton().Enter(std::move(copy));
    ReplaceChild(old, edited);
    // Without a command manager the row is still replaced, but the edit cannot be undone.
    if (cmds)
        cmds->RecordReplaceNode(edited, old, this);
    return true;
}

bool CElmntStlStct60::BindParams(const CElmntCalcPropAry*)
{
    for (CEleAndRstBase* child : Children())
        child->BindParams(m_params.get());
    return !m_params->IsEmpty();
}

void CElmntStlStct60::SetParams(CalcPropAryPtr params)
{
    // The member is set before the rows are bound, because BindParams reads it and ignores its
    // argument.
    m_params = params ? std::move(params) : CElmntCalcPropAry::Empty();
    BindParams(nullptr);
}

void CElmntStlStct60::SetParamVal(int row, const QString& text)
{
    // When SetValueAt gives null, neither the collection nor the rows change.
    if (CalcPropAryPtr changed = m_params->SetValueAt(row, text))
        SetParams(std::move(changed));
}

void CElmntStlStct60::ShowParamProperty(IParamGridView* grid)
{
    // The window side's parameter grid also takes cells one by one.
    auto* cells = dynamic_cast<ELEMENT::IParamGrid*>(grid);
    // A null grid also makes the cast null, so HasWindow is not reached for it.
    if (!cells || !grid->HasWindow()) {
        CStlStructEle2::ShowParamProperty(grid);
        return;
    }
    m_params->FillGrid(*cells);
}

bool CElmntStlStct60::EditMarcoParam()
{
    CalcPropAryPtr edited = VL_RESULT::ILedgerbookUI::Get().EditParamList(m_params);
    if (!edited)
        return false;
    SetParams(std::move(edited));
    return true;
}

std::unique_ptr<CEleAndRstBase> CElmntStlStct60::EditItemByDlg(int row, int col)
{
    CEleAndRstBase* child = row >= 0 && row < ChildCount() ? ChildAt(row) : nullptr;
    if (!child)
        return nullptr;
    // The edited row is only returned, not put into the tree; the caller owns it and decides. It
    // is bound here so that its formulas already use this component's parameters.
    std::unique_ptr<CEleAndRstBase> edited = child->EditBindingByDialog(col);
    if (edited)
        edited->BindParams(m_params.get());
    return edited;
}
