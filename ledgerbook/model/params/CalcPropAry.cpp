/*
 * Builds and edits the parameter and supplementary lists of a component without changing an
 * existing one. An edit makes a new item or a new list and returns it, so whoever still shares the
 * old list keeps seeing the old values until the owner swaps its pointer. A null result means
 * there is nothing to swap in. Value and dialog edits go through SetItem, which turns a null item
 * into a null list. Saving writes the items back to back, so loading depends on reading fields in
 * exactly the order they were written.
 */
#include "ledgerbook/model/params/CalcPropAry.h"

#include "ironcat/model/Unit.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "ledgerbook/model/params/ParamGrid.h"
#include "platform/archive/CArchive.h"
#include "platform/text/DecimalText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ELEMENT {

IParamGrid::~IParamGrid() = default;

CElmntCalcProp::CElmntCalcProp(const QString& name, const QString& value, const QString& description,
                               const QString& unit)
    : CFormuItem(value), m_name(name), m_description(description),
      // A unit the table lacks ("mm") is kept as typed, so it survives saving and loading.
      m_unit(UNIT::CUnitFactory::GetObj().GetPtrStoredUnit(unit))
{
}

FormuItemPtr CElmntCalcProp::Clone() const
{
    // The copy constructor is private, so std::make_shared cannot reach it; the plain new inside
    // this member can.
    return std::shared_ptr<CElmntCalcProp>(new CElmntCalcProp(*this));
}

FormuItemPtr CElmntCalcProp::EditByDlg(const CElmntCalcPropAry& collection) const
{
    const auto edited = VL_RESULT::ILedgerbookUI::Get().EditParam(
        collection, {m_name, GetFormula()->GetText(), m_description, GetUnitText()});
    // An empty answer from the dialog becomes null here, SetItem passes it on as a null list, and
    // the caller of EditAt therefore keeps the list it has.
    if (!edited)
        return nullptr;
    return std::make_shared<CElmntCalcProp>(edited->name, edited->value, edited->description, edited->unit);
}

FormuItemPtr CElmntCalcProp::Load(platform::CArchive& ar) const
{
    // The reads follow the order of Save: formula, name, description, unit. The formula text comes
    // first in the archive but is applied last, to an item whose other fields are already filled,
    // because the item that WithFormula returns is the one handed out.
    const QString formula = ar.ReadString();
    auto loaded = std::shared_ptr<CElmntCalcProp>(new CElmntCalcProp(*this));
    loaded->m_name = ar.ReadString();
    loaded->m_description = ar.ReadString();
    loaded->m_unit = UNIT::CUnit::Load(ar);
    return loaded->WithFormula(formula);
}

void CElmntCalcProp::Save(platform::CArchive& ar) const
{
    // A change to this order or to the number of fields must be matched in Load, since nothing in
    // the stream marks where a field begins.
    ar << GetFormula()->GetSaveText() << m_name << m_description;
    UNIT::CUnit::Save(ar, m_unit);
}

QString CElmntCalcProp::ReplaceName(const QString& text) const
{
    // The computed value goes into the text, not the parameter's own formula text, so no further
    // names are brought in by the substitution.
    return SubstituteVariable(text, m_name, GetFormula()->GetValue());
}

void CElmntCalcProp::FillGridRow(int row, IParamGrid& grid) const
{
    // With description "Width", unit "mm" and name "B" the cell reads "Width(mm) B"; without a
    // unit the parentheses stay, as "Width() B".
    grid.SetItemText(row, 1, m_description + u'(' + GetUnitText() + u") "_s + m_name);
    grid.SetItemText(row, 2, GetFormula()->GetValueText());
}

QString CElmntCalcProp::GetUnitText() const
{
    return m_unit ? m_unit->GetString() : QString();
}

CalcPropAryPtr CElmntCalcPropAry::FromTemplate(const QStringList& names, const QStringList& values,
                                               const QStringList& descriptions, const QStringList& units)
{
    // Taking the shortest length keeps the four indexed reads below in range: lists of 3, 3, 2 and
    // 3 entries give two parameters, and the third entries are ignored.
    const qsizetype count = std::min({names.size(), values.size(), descriptions.size(), units.size()});
    std::vector<FormuItemPtr> items;
    items.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        items.push_back(std::make_shared<CElmntCalcProp>(names[i], values[i], descriptions[i], units[i]));
    return std::make_shared<CElmntCalcPropAry>(std::move(items));
}

const CalcPropAryPtr& CElmntCalcPropAry::Empty()
{
    static const CalcPropAryPtr empty = std::make_shared<CElmntCalcPropAry>();
    return empty;
}

const FormuItemPtr& CElmntCalcPropAry::EmptyParam()
{
    static const FormuItemPtr empty = std::make_shared<CElmntCalcProp>(QString(), QString(), QString(), QString());
    return empty;
}

const CalcPropAryPtr& CElmntCalcPropAry::DefaultSupplement()
{
    // This order is also the storage order: Load pairs the stored texts with these prototypes by
    // position, so reordering them would give saved formulas to the wrong quantity.
    static const CalcPropAryPtr supplement = std::make_shared<CElmntCalcPropAry>(std::vector<FormuItemPtr> {
        CSupplementMass::Prototype(), CSupplementArea::Prototype(), CSupplementVolume::Prototype(),
        CSupplementCount::Prototype(), CSupplementLength::Prototype()});
    return supplement;
}

FormuItemPtr CElmntCalcPropAry::Clone() const
{
    // Copies the pointers and shares the items, which is enough because edits replace an item and
    // do not alter it.
    return std::make_shared<CElmntCalcPropAry>(m_items);
}

FormuItemPtr CElmntCalcPropAry::Load(platform::CArchive& ar) const
{
    // The copy holds shared prototypes, and the items of this object play no part. One text is
    // read per prototype even if it is empty, which keeps the archive in step; an empty text
    // leaves the prototype in place.
    std::vector<FormuItemPtr> items = DefaultSupplement()->m_items;
    for (FormuItemPtr& item : items) {
        const QString text = ar.ReadString();
        if (!text.isEmpty())
            item = item->WithFormula(text);
    }
    return std::make_shared<CElmntCalcPropAry>(std::move(items));
}

void CElmntCalcPropAry::Save(platform::CArchive& ar) const
{
    for (const FormuItemPtr& item : m_items)
        item->Save(ar);
}

QString CElmntCalcPropAry::ReplaceName(const QString& text) const
{
    QString result = text;
    for (const FormuItemPtr& item : m_items)
        result = item->ReplaceName(result);
    return result;
}

FormuItemPtr CElmntCalcPropAry::At(int index) const
{
    return validIndex(index) ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

int CElmntCalcPropAry::IndexOfName(const QString& name) const
{
    // The comparison is exact and case-sensitive, and with duplicate names the first item wins, so
    // SetValueByName changes that one.
    for (int i = 0; i < GetCount(); ++i) {
        if (m_items[static_cast<std::size_t>(i)]->GetName() == name)
            return i;
    }
    return -1;
}

CalcPropAryPtr CElmntCalcPropAry::SetItem(int index, FormuItemPtr item) const
{
    if (!validIndex(index) || !item)
        return nullptr;
    // Duplicates the pointers, then replaces one slot; lists made earlier still point at the old
    // item.
    std::vector<FormuItemPtr> items = m_items;
    items[static_cast<std::size_t>(index)] = std::move(item);
    return std::make_shared<CElmntCalcPropAry>(std::move(items));
}

CalcPropAryPtr CElmntCalcPropAry::SetValueAt(int index, const QString& text) const
{
    if (!validIndex(index))
        return nullptr;
    return SetItem(index, m_items[static_cast<std::size_t>(index)]->WithFormula(text));
}

CalcPropAryPtr CElmntCalcPropAry::SetValueByName(const QString& name, const QString& text) const
{
    // An unknown name arrives as -1, which SetValueAt rejects with null.
    return SetValueAt(IndexOfName(name), text);
}

CalcPropAryPtr CElmntCalcPropAry::EditAt(int index) const
{
    if (!validIndex(index))
        return nullptr;
    return SetItem(index, m_items[static_cast<std::size_t>(index)]->EditByDlg(*this));
}

CalcPropAryPtr CElmntCalcPropAry::RemoveAt(int index) const
{
    if (!validIndex(index))
        return nullptr;
    std::vector<FormuItemPtr> items = m_items;
    items.erase(items.begin() + index);
    return std::make_shared<CElmntCalcPropAry>(std::move(items));
}

CalcPropAryPtr CElmntCalcPropAry::Add(const QString& name, const QString& description, const QString& value,
                                      const QString& unit) const
{
    std::vector<FormuItemPtr> items = m_items;
    items.push_back(std::make_shared<CElmntCalcProp>(name, value, description, unit));
    return std::make_shared<CElmntCalcPropAry>(std::move(items));
}

void CElmntCalcPropAry::FillGrid(IParamGrid& grid) const
{
    // Row 0 is the heading, so item i lands in row i + 1: three items need four rows and fill rows
    // 1 to 3.
    grid.SetRowCount(GetCount() + 1);
    for (int i = 0; i < GetCount(); ++i)
        m_items[static_cast<std::size_t>(i)]->FillGridRow(i + 1, grid);
    grid.Repaint();
}

// The text becomes a temporary formula with this list as its source of variables; its number is
// formatted and the list stays unchanged.
QString CElmntCalcPropAry::GetValueText(const QString& text) const
{
    // Cells and templates take this text as a value: every digit a typed value can have,
    // without the noise of the arithmetic that computed it.
    return platform::plainNumberText(
        VL_RESULT::CFormulateFcty::Singleton().CreateWithVariables(text, *this)->GetValue(), 15);
}

} // namespace ELEMENT
