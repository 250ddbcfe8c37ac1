/*
 * Computes the quantities of one calculation item, such as its mass and area, as formula times
 * count times the specification's coefficient, and formats, totals and stores them. CCalItemList
 * holds one object per kind; a quantity with an empty formula borrows that of the first, so a
 * change to the first recomputes the whole list. Values are cached: changing a formula through
 * CCalItem, rebinding or resetting from a specification leaves them stale until a Compute call.
 * Text and total methods read the cached values, so computing has to come before them.
 */
#include "ledgerbook/model/CalItem.h"

#include "ironcat/model/CacheSpec.h"
#include "ironcat/model/ICoefStorage.h"
#include "ironcat/model/StatType.h"
#include "ledgerbook/model/CurCalcItem.h"
#include "ledgerbook/model/FixedText.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "ledgerbook/reports/SheetRows.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/text/NumberText.h"

using namespace Qt::StringLiterals;

namespace VL_RESULT {

CCalItem::CCalItem() : m_formula(CFormulateFcty::Empty())
{
}

CCalItem::~CCalItem() = default;

// Uses new because the copy constructor is protected, which std::make_unique cannot reach. The
// copy takes over the formula pointer and the computed value.
std::unique_ptr<CCalItem> CCalItem::Clone() const
{
    return std::unique_ptr<CCalItem>(new CCalItem(*this));
}

// Null becomes the shared empty formula, because the other methods dereference m_formula without a
// check.
void CCalItem::SetFormulate(FormulatePtr formula)
{
    m_formula = formula ? std::move(formula) : CFormulateFcty::Empty();
}

void CCalItem::SetFormula(const QString& text)
{
    m_formula = CFormulateFcty::Singleton().Create(text);
}

// With formula 6, count 2 and coefficient 7.85 the value becomes 6 * 2 * 7.85 = 94.2. An own
// formula wins even when it evaluates to 0; the default is used just when the own one is empty.
void CCalItem::Compute(double count, double coefficient, const CFormulate* defaultFormula)
{
    double base = 0.0;
    if (!m_formula->IsEmpty())
        base = m_formula->GetValue();
    else if (defaultFormula)
        base = defaultFormula->GetValue();
    m_value = base * count * coefficient;
}

// The coefficient is looked up by this object's kind, so the same formula gives a mass in one
// quantity and an area in another.
void CCalItem::ComputeWithSpec(double count, const flyweight::CCacheSpec& spec, const CCalItem& first)
{
    Compute(count, spec.GetProportionValAt(GetKind()), first.m_formula.get());
}

QString CCalItem::GetResultLine(const QString& countText, const flyweight::CCacheSpec& spec,
                                const CCalItem& first) const
{
    QString line;
    AppendResultLine(line, countText, spec, first);
    return line;
}

// Prints the cached value and does not compute it, so formula, count and specification must be the
// ones last computed with. The formula shown follows the same fallback to the first quantity as
// Compute.
void CCalItem::AppendResultLine(QString& line, const QString& countText, const flyweight::CCacheSpec& spec,
                                const CCalItem& first) const
{
    const QString formulaValue = (m_formula->IsEmpty() ? first.m_formula : m_formula)->GetValueText();
    const QString coefficient = spec.GetProportionAt(GetKind());
    const QString name = GetName();
    // The 32 leaves room for the separators, the coefficient's unit and the printed number. It is
    // an estimate, and the string still grows if a line needs more.
    const QString unit = GetUnit();
    // "%s:%s*%s=%.2f %s", or with the coefficient and its unit "%s:%s%s*%s*%s=%.2f %s".
    line.reserve(line.size() + name.size() + coefficient.size() + formulaValue.size() + countText.size() + unit.size() + 32);
    line += name;
    line += u':';
    // A coefficient of 1 is left out together with its unit: formula 6 and count 2 then read
    // 6*2=12.00 followed by the unit.
    if (coefficient != u"1") {
        line += coefficient;
        line += spec.GetProportionUnitAt(GetKind());
        line += u'*';
    }
    line += formulaValue;
    line += u'*';
    line += countText;
    line += u'=';
    AppendFixed(line, m_value, 2);
    line += u' ';
    line += unit;
}

// Replaces a cell that must already exist; the list is not extended here.
void CCalItem::FillResultLine(QStringList& cells, int index, const QString& countText,
                              const flyweight::CCacheSpec& spec, const CCalItem& first) const
{
    cells[index] = GetResultLine(countText, spec, first);
}

void CCalItem::Store(platform::CArchive& ar) const
{
    ar << m_formula->GetSaveText() << m_value;
}

// Reads both fields before changing either member, so a failed read leaves the quantity as it was.
// The value comes from the archive and is not recomputed, which lets a document show its saved
// results without a new calculation.
void CCalItem::Load(platform::CArchive& ar)
{
    const QString saved = ar.ReadString();
    double value = 0.0;
    ar >> value;
    m_formula = CFormulateFcty::Singleton().Create(saved);
    m_value = value;
}

// Defines the members of one kind's class. The constructor takes any quantity as its base, which
// is how a formula and value move from one kind to another.
#define LEDGERBOOK_DEFINE_CALITEM(ClassName, kind, name, unit, decimals)                                   \
    ClassName::ClassName(const CCalItem& other) : CCalItem(other) {}                                      \
    std::unique_ptr<CCalItem> ClassName::Clone() const { return std::make_unique<ClassName>(*this); }     \
    int ClassName::GetKind() const { return kind; }                                                        \
    QString ClassName::GetName() const { return name; }                                                    \
    QString ClassName::GetUnit() const { return unit; }                                                    \
    int ClassName::GetDecimals() const { return decimals; }

LEDGERBOOK_DEFINE_CALITEM(CCalItemMass, ICoefStorage::mass, u"质量"_s, u"kg"_s, 1)
LEDGERBOOK_DEFINE_CALITEM(CCalItemArea, ICoefStorage::area, u"面积"_s, u"m2"_s, 3)
LEDGERBOOK_DEFINE_CALITEM(CCalItemVolume, ICoefStorage::volume, u"体积"_s, u"m3"_s, 3)
LEDGERBOOK_DEFINE_CALITEM(CCalItemCount, ICoefStorage::count, u"计数"_s, u"个"_s, 1)
LEDGERBOOK_DEFINE_CALITEM(CCalItemLength, ICoefStorage::length, u"长度"_s, u"m"_s, 3)

std::unique_ptr<CCalItem> CreateCalItem(int kind, const CCalItem* copyOf)
{
    // Without a source the new quantity starts from a fresh one: empty formula, value 0.
    const CCalItem fresh;
    const CCalItem& source = copyOf ? *copyOf : fresh;
    switch (kind) {
    case ICoefStorage::mass: return std::make_unique<CCalItemMass>(source);
    case ICoefStorage::area: return std::make_unique<CCalItemArea>(source);
    case ICoefStorage::volume: return std::make_unique<CCalItemVolume>(source);
    case ICoefStorage::count: return std::make_unique<CCalItemCount>(source);
    case ICoefStorage::length: return std::make_unique<CCalItemLength>(source);
    default: return {};
    }
}

bool YieldsKind(const flyweight::CCacheSpec& spec, int kind)
{
    return spec.IsValidAt(kind) && !spec.GetProportionUnitAt(kind).isEmpty();
}

// Starts with one plain quantity, so a formula can be entered before a specification is known.
CCalItemList::CCalItemList()
{
    AddDefault();
}

// Clone keeps the concrete class, and with it the kind, name and unit, which copying through the
// base would lose.
CCalItemList::CCalItemList(const CCalItemList& other)
{
    m_items.reserve(other.m_items.size());
    for (const auto& item : other.m_items)
        m_items.push_back(item->Clone());
}

// The copy is built before the swap, so an exception while cloning leaves this list unchanged.
CCalItemList& CCalItemList::operator=(const CCalItemList& other)
{
    if (this != &other) {
        CCalItemList copy(other);
        m_items.swap(copy.m_items);
    }
    return *this;
}

CCalItemList::~CCalItemList() = default;

// Gives the first match, or null. A plain quantity made by AddDefault reports kind 0 and is found
// as such. The list keeps ownership of the result.
CCalItem* CCalItemList::FindKind(int kind) const
{
    for (const auto& item : m_items) {
        if (item->GetKind() == kind)
            return item.get();
    }
    return nullptr;
}

void CCalItemList::AddDefault()
{
    m_items.push_back(std::make_unique<CCalItem>());
}

// Rebuilds the list for the kinds the specification yields, carrying formulas over by position and
// not by kind. If the list held mass with formula 6 and area, and the new specification yields
// just area, the area quantity takes over the 6. Surplus quantities are dropped with their
// formulas, and the caller has to recompute, because the carried values belong to the old
// specification.
void CCalItemList::ResetFromSpec(const flyweight::CCacheSpec& spec)
{
    std::vector<int> kinds;
    for (int kind = 0; kind < ICoefStorage::KindCount; ++kind) {
        if (YieldsKind(spec, kind))
            kinds.push_back(kind);
    }
    // With no kind yielded, one quantity remains and the last loop does not run, so that quantity
    // keeps its class and formula.
    const std::size_t n = std::max<std::size_t>(kinds.size(), 1);
    if (m_items.size() > n)
        m_items.resize(n);
    while (m_items.size() < n)
        AddDefault();
    // The new quantity copies the old one before the assignment destroys it.
    for (std::size_t j = 0; j < kinds.size(); ++j)
        m_items[j] = CreateCalItem(kinds[j], m_items[j].get());
}

void CCalItemList::ComputeAll(const flyweight::CCacheSpec* spec, double count)
{
    if (!spec || m_items.empty())
        return;
    // The first quantity is passed even to itself; its own empty formula is then also the default.
    const CCalItem& first = *m_items.front();
    for (const auto& item : m_items)
        item->ComputeWithSpec(count, *spec, first);
}

void CCalItemList::ComputeAt(int i, const flyweight::CCacheSpec& spec, double count)
{
    if (i < 0 || i >= Count())
        return;
    if (i == 0)
        ComputeAll(&spec, count);
    else
        At(i)->ComputeWithSpec(count, spec, *m_items.front());
}

void CCalItemList::SetFormulaAt(int i, const QString& text, const flyweight::CCacheSpec& spec, double count)
{
    if (i < 0 || i >= Count())
        return;
    At(i)->SetFormula(text);
    ComputeAt(i, spec, count);
}

// A null result from Rebind means that formula did not change. Values are left alone here, so the
// caller recomputes when this returns true.
bool CCalItemList::Rebind(const CFormuItem& variables)
{
    bool changed = false;
    for (const auto& item : m_items) {
        if (FormulatePtr rebound = item->GetFormulate()->Rebind(variables)) {
            item->SetFormulate(std::move(rebound));
            changed = true;
        }
    }
    return changed;
}

double CCalItemList::ValueOfKind(const CStatType& kind) const
{
    const CCalItem* item = FindKind(kind.GetCoefStorageVal());
    return item ? item->GetValue() : 0.0;
}

void CCalItemList::Total(double coefficient, const CStatType& kinds) const
{
    if (m_items.empty())
        return;
    IItemSink& sink = ELEMENT::CurrentItemSink();
    // One commit without SetAmount still makes the item count once.
    if (kinds.GetCount() == 0) {
        sink.Commit();
        return;
    }
    for (int i = 0; i < kinds.GetCount(); ++i) {
        const CStatType& kind = kinds.GetAt(i);
        // A listed kind that the list does not hold is passed over, so it adds no record, not even
        // a zero. The amount is set before the commit that hands it on.
        if (const CCalItem* item = FindKind(kind.GetCoefStorageVal())) {
            sink.SetAmount(CStatTypeAmount(kind, item->GetValue() * coefficient));
            sink.Commit();
        }
    }
}

void CCalItemList::DescribeTo(CAmountCell& sink, int i) const
{
    if (i < 0 || i >= Count())
        return;
    const CCalItem* item = At(i);
    QString text = item->GetShowText();
    if (text.isEmpty())
        text = At(0)->GetShowText();
    sink.SetFormula(text);
    sink.SetResult(item->GetValue(), item->GetDecimals());
}

void CCalItemList::MakeCurrent(int i) const
{
    if (i >= 0 && i < Count())
        cur::CCurCalcItem::Singleton().Init(At(i));
}

// Writes into existing cells, one row per quantity. With 9 columns per row and first column 5, the
// third quantity goes to cell 5 + 9 * 2 = 23.
void CCalItemList::FillFormulaCells(QStringList& cells, int columnsPerRow, int firstColumn, bool extraRows) const
{
    const int shown = extraRows ? Count() : std::min(Count(), 1);
    for (int i = 0; i < shown; ++i)
        cells[firstColumn + columnsPerRow * i] = At(i)->GetFormulaText();
}

void CCalItemList::FillResultCells(QStringList& cells, int columnsPerRow, int firstColumn, const QString& countText,
                                   const flyweight::CCacheSpec* spec, bool extraRows) const
{
    // An unknown type or an empty list leaves the cells as they are. The check for an empty list
    // also covers the later use of the first quantity.
    if (!spec || spec->GetType().isEmpty() || m_items.empty())
        return;
    const int shown = extraRows ? Count() : 1;
    for (int i = 0; i < shown; ++i)
        At(i)->FillResultLine(cells, firstColumn + columnsPerRow * i, countText, *spec, *m_items.front());
}

// Writes the number of quantities, then for each its kind, formula text and value. The kind must
// come first, since Load needs it to choose the class.
void CCalItemList::Store(platform::CArchive& ar) const
{
    ar << static_cast<std::uint32_t>(m_items.size());
    for (const auto& item : m_items) {
        ar << static_cast<std::uint32_t>(item->GetKind());
        item->Store(ar);
    }
}

void CCalItemList::Load(platform::CArchive& ar)
{
    std::uint32_t count = 0;
    ar >> count;
    // Grows as records are read and replaces m_items at the end, so an exception part way keeps
    // the old quantities.
    std::vector<std::unique_ptr<CCalItem>> loaded;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t kind = 0;
        ar >> kind;
        // The range is tested while the number is still unsigned; converted first, a large value
        // could turn negative.
        std::unique_ptr<CCalItem> item = kind < ICoefStorage::KindCount ? CreateCalItem(static_cast<int>(kind)) : nullptr;
        if (!item)
            throw platform::CArchiveException(platform::CArchiveException::badIndex, QString(),
                                              platform::formatText(u"quantity %d of kind %d", static_cast<int>(i),
                                                                   static_cast<long long>(kind)));
        item->Load(ar);
        loaded.push_back(std::move(item));
    }
    m_items = std::move(loaded);
}

} // namespace VL_RESULT
