/*
 * Holds one row of a calculation: a specification, a grade, a count and the quantities computed
 * from them, with the row's name and memo around it. Cell edits enter through SetCell, which looks
 * up types and specifications in the material library and passes the result to CCalcPart. There a
 * new count or specification recomputes the quantities before they are shown, totalled or stored.
 * Specifications and grades are held as plain pointers that their Find functions return and are
 * not deleted here. Loading restores saved values without computing them, and changes a part just
 * after its reads have succeeded.
 */
#include "ledgerbook/model/CalcPart.h"

#include "ironcat/library/MatGrade.h"
#include "ironcat/model/CacheSpec.h"
#include "ironcat/model/ICoefStorage.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "ledgerbook/model/SpecLookup.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "ledgerbook/reports/JoinedText.h"
#include "ledgerbook/reports/SheetRows.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/text/NumberText.h"
#include "platform/text/TextTable.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace VL_RESULT {
namespace {

constexpr int kKinds = ICoefStorage::KindCount;

// A stored list of texts of which the first N count; the rest are read past. Gives how many
// the list held.
template<std::size_t N>
std::uint64_t readTexts(platform::CArchive& ar, std::array<QString, N>& kept)
{
    // The full stored count is read even beyond N, because the next field starts after the last
    // text. With N = 2 and three stored texts, two are kept, the third is dropped and 3 is
    // returned. Fewer than N leaves the remaining entries empty, which the caller detects from the
    // count.
    const std::uint64_t count = ar.ReadCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        QString text = ar.ReadString();
        if (i < N)
            kept[static_cast<std::size_t>(i)] = std::move(text);
    }
    return count;
}

} // namespace

// Starts on the cache's entry for an empty type and name, so Get can be dereferenced from the
// start.
CSpecPart::CSpecPart() : m_spec(flyweight::CCacheSpecMng::GetObj().Find(QString(), QString()))
{
}

// Null is ignored and the former specification stays, which keeps m_spec from becoming null here.
void CSpecPart::Set(const flyweight::CCacheSpec* spec)
{
    if (spec)
        m_spec = spec;
}

// On failure the present specification stays, so callers can try a name on a copy and drop the
// copy if it is unknown.
bool CSpecPart::Lookup(const QString& type, const QString& spec)
{
    const ISpecLookup* library = ISpecLookup::Get();
    SpecPairs pairs;
    if (!library || !library->GetAllProportions(type, spec, &pairs))
        return false;
    m_spec = flyweight::CCacheSpecMng::GetObj().Find(type, spec, pairs);
    return true;
}

// Three counted lists: the two names, the units by kind, the values by kind. The counts let a
// reader accept longer lists than it knows.
void CSpecPart::Store(platform::CArchive& ar) const
{
    ar.WriteCount(2);
    ar << m_spec->GetType() << m_spec->GetSpec();
    ar.WriteCount(kKinds);
    for (int kind = 0; kind < kKinds; ++kind)
        ar << m_spec->GetProportionUnitAt(kind);
    ar.WriteCount(kKinds);
    for (int kind = 0; kind < kKinds; ++kind)
        ar << m_spec->GetProportionValAt(kind);
}

// Entries beyond the known kinds are read and dropped. A shorter list throws, but not before the
// three lists have been read, and m_spec changes only at the end.
void CSpecPart::Load(platform::CArchive& ar)
{
    std::array<QString, 2> names;
    std::array<QString, kKinds> units;
    const std::uint64_t nameCount = readTexts(ar, names);
    const std::uint64_t unitCount = readTexts(ar, units);
    const std::uint64_t valueCount = ar.ReadCount();
    ar.CheckAvailable(valueCount * sizeof(double));
    std::array<double, kKinds> values {};
    for (std::uint64_t i = 0; i < valueCount; ++i) {
        double value = 0.0;
        ar >> value;
        if (i < values.size())
            values[static_cast<std::size_t>(i)] = value;
    }
    if (nameCount < names.size() || unitCount < units.size() || valueCount < values.size())
        throw platform::CInvalidArgException(platform::formatText(u"specification with %d names, %d units and %d values",
                                                                  static_cast<int>(nameCount), static_cast<int>(unitCount),
                                                                  static_cast<int>(valueCount)));
    // Values and units were stored as separate lists; equal positions belong to the same kind and
    // are joined here.
    SpecPairs pairs;
    for (std::size_t kind = 0; kind < pairs.size(); ++kind)
        pairs[kind] = {values[kind], std::move(units[kind])};
    m_spec = flyweight::CCacheSpecMng::GetObj().Find(names[0], names[1], pairs);
}

// This layout has no counts. Both units come before both values, so the fields must be read in
// this order and then paired: value with unit, value2 with unit2.
void CSpecPart::LoadTwoCoefficients(platform::CArchive& ar)
{
    const QString type = ar.ReadString();
    const QString spec = ar.ReadString();
    const QString unit = ar.ReadString();
    const QString unit2 = ar.ReadString();
    double value = 0.0, value2 = 0.0;
    ar >> value >> value2;
    m_spec = flyweight::CCacheSpecMng::GetObj().Find(type, spec, value, unit, value2, unit2);
}

CCalcPart::CCalcPart() : m_grade(mat_grade::F_MatGrade::Find(QString())), m_count(CFormulateFcty::Empty())
{
}

// Missing grade and count are replaced by the empty-named grade and the empty formula. The
// quantities keep the values they arrive with; nothing is computed here.
CCalcPart::CCalcPart(const mat_grade::F_MatGrade* grade, FormulatePtr count, const CSpecPart& spec,
                     CCalItemList quantities)
    : m_grade(grade ? grade : mat_grade::F_MatGrade::Find(QString())),
      m_count(count ? std::move(count) : CFormulateFcty::Empty()), m_spec(spec), m_quantities(std::move(quantities))
{
}

QString CCalcPart::GetGradeName() const
{
    return m_grade->GetName();
}

void CCalcPart::SetGrade(const mat_grade::F_MatGrade* grade)
{
    m_grade = grade ? grade : mat_grade::F_MatGrade::Find(QString());
}

QString CCalcPart::GetCountText() const
{
    // The shared empty formula shows as 0 here, so a result line never has a gap where the count
    // belongs.
    return m_count == CFormulateFcty::Empty() ? u"0"_s : m_count->GetValueText();
}

void CCalcPart::SetCount(FormulatePtr count)
{
    m_count = count ? std::move(count) : CFormulateFcty::Empty();
    ComputeAll();
}

// The order matters: the quantities are rebuilt from the new specification, then computed with its
// coefficients. Null keeps the specification but still rebuilds and recomputes.
void CCalcPart::ResetSpec(const flyweight::CCacheSpec* spec)
{
    m_spec.Set(spec);
    m_quantities.ResetFromSpec(m_spec.Get());
    ComputeAll();
}

void CCalcPart::ComputeAll()
{
    m_quantities.ComputeAll(&m_spec.Get(), GetCountValue());
}

void CCalcPart::ComputeAt(int subRow)
{
    m_quantities.ComputeAt(subRow, m_spec.Get(), GetCountValue());
}

bool CCalcPart::Rebind(const CFormuItem& variables)
{
    bool changed = false;
    if (FormulatePtr count = m_count->Rebind(variables)) {
        m_count = std::move(count);
        changed = true;
    }
    // The call stands left of the || so that it runs even when the count has already changed; the
    // other way round the quantities would keep their old bindings.
    changed = m_quantities.Rebind(variables) || changed;
    if (changed)
        ComputeAll();
    return changed;
}

// Grade, count, specification, quantities: LoadLayout reads them in this order, whichever of the
// two specification layouts is used.
void CCalcPart::Store(platform::CArchive& ar) const
{
    ar << m_grade->GetName();
    // The save text, so a count bound to parameters reads back bound.
    ar << m_count->GetSaveText();
    m_spec.Store(ar);
    m_quantities.Store(ar);
}

void CCalcPart::Load(platform::CArchive& ar)
{
    LoadLayout(ar, false);
}

void CCalcPart::LoadTwoCoefficientLayout(platform::CArchive& ar)
{
    LoadLayout(ar, true);
}

// The two layouts differ just in the specification record. The saved values are kept as read,
// without a call to ComputeAll.
void CCalcPart::LoadLayout(platform::CArchive& ar, bool twoCoefficients)
{
    const QString grade = ar.ReadString();
    const QString count = ar.ReadString();
    CSpecPart spec;
    if (twoCoefficients)
        spec.LoadTwoCoefficients(ar);
    else
        spec.Load(ar);
    // Read last: a list that fails to load is left as it was, so the part is unchanged.
    m_quantities.Load(ar);
    m_grade = mat_grade::F_MatGrade::Find(grade);
    m_count = CFormulateFcty::Singleton().Create(count);
    m_spec = spec;
}

void CSSResultData::GetTexts(QStringList& cells, bool locked, bool extraRows) const
{
    platform::CTextTable table;
    GetTexts(table, locked, extraRows);
    cells += table.toList();
}

// Appends one row of nine cells, or with extra rows one row per quantity. The rows after the first
// fill just the formula and result columns. With two quantities and extra rows this gives 18
// cells, the number GetTextCount reports, so a change to the row count belongs in both.
void CSSResultData::GetTexts(platform::CTextTable& cells, bool locked, bool extraRows) const
{
    const CCalItemList& quantities = m_part.Quantities();
    const int count = quantities.Count();
    // A row without quantities still takes one line, for its name, memo and the other head cells.
    const int rows = extraRows ? std::max(count, 1) : 1;
    const flyweight::CCacheSpec& spec = m_part.GetSpec().Get();
    // Without a type there are no result lines, the same condition CCalItemList::FillResultCells
    // uses.
    const bool withResults = count > 0 && !spec.GetType().isEmpty();
    const QString countText = withResults ? m_part.GetCountText() : QString();
    const CCalItem* first = count > 0 ? quantities.At(0) : nullptr;
    for (int i = 0; i < rows; ++i) {
        const bool head = i == 0;
        const CCalItem* item = i < count ? quantities.At(i) : nullptr;
        // Cells in column order.
        static_assert(colLock == 0 && colName == 1 && colType == 2 && colSpec == 3 && colGrade == 4 && colFormula == 5
                      && colCount == 6 && colResult == 7 && colMemo == 8 && ColumnCount == 9);
        cells.append(head ? (locked ? u"1" : u"0") : u"");
        cells.append(head ? QStringView(m_name) : QStringView());
        cells.append(head ? QStringView(spec.GetType()) : QStringView());
        cells.append(head ? QStringView(spec.GetSpec()) : QStringView());
        cells.append(head ? m_part.GetGradeName() : QString());
        cells.append(item ? item->GetFormulaText() : QString());
        cells.append(head ? m_part.GetCount()->GetText() : QString());
        // The line is written straight into the open cell, which saves a temporary string. The
        // cell is closed even if nothing was written, otherwise the memo would slip into the
        // result column.
        if (item && withResults)
            item->AppendResultLine(cells.pending(), countText, spec, *first);
        cells.endCell();
        cells.append(head ? QStringView(m_memo) : QStringView());
    }
}

int CSSResultData::GetTextCount(bool extraRows) const
{
    return ColumnCount * (extraRows ? std::max(m_part.Quantities().Count(), 1) : 1);
}

// The first line takes edits of the whole row, later lines take just their own formula. Returns
// false when the edit is refused. A formula on the first line leaves the switch by its default and
// is handled below with the others.
bool CSSResultData::SetCell(int subRow, int col, const QString& text)
{
    if (subRow == 0) {
        switch (col) {
        case colName: m_name = text; return true;
        case colMemo: m_memo = text; return true;
        case colGrade: m_part.SetGrade(mat_grade::F_MatGrade::Find(text)); return true;
        case colCount: m_part.SetCount(CFormulateFcty::Singleton().Create(text)); return true;
        case colType: return SetType(text);
        case colSpec: return SetSpecName(text);
        default: break;
        }
    }
    // The lock flag and the quantity lines are computed, not typed.
    if (col != colFormula || subRow < 0 || subRow >= m_part.Quantities().Count())
        return false;
    m_part.Quantities().At(subRow)->SetFormula(text);
    m_part.ComputeAt(subRow);
    return true;
}

// Tries the type with an empty specification name, so a name entered earlier is not kept. An empty
// type resets the row to the empty specification. An unknown type shows a message and leaves the
// row unchanged.
bool CSSResultData::SetType(const QString& type)
{
    flyweight::CCacheSpecMng& cache = flyweight::CCacheSpecMng::GetObj();
    if (type.isEmpty()) {
        m_part.ResetSpec(cache.Find(QString(), QString()));
        return true;
    }
    // The lookup runs on a copy; the part itself changes through ResetSpec, which also rebuilds
    // and recomputes the quantities.
    CSpecPart looked = m_part.GetSpec();
    if (looked.Lookup(type, QString())) {
        m_part.ResetSpec(&looked.Get());
        return true;
    }
    // A known type whose specification is still to be typed.
    const ISpecLookup* library = ISpecLookup::Get();
    if (library && library->HasType(type)) {
        m_part.ResetSpec(cache.Find(type, QString()));
        return true;
    }
    ILedgerbookUI::Get().ShowMessage(platform::formatText(u"材料库中没有类型“%s”", type));
    return false;
}

// The name is looked up within the present type, so the type has to be entered first. An empty
// name is also accepted if the library knows the type, which lets a user clear the cell.
bool CSSResultData::SetSpecName(const QString& spec)
{
    const QString type = m_part.GetSpec().Get().GetType();
    if (type.isEmpty()) {
        ILedgerbookUI::Get().ShowMessage(u"请先输入类型"_s);
        return false;
    }
    CSpecPart looked = m_part.GetSpec();
    if (looked.Lookup(type, spec)) {
        m_part.ResetSpec(&looked.Get());
        return true;
    }
    const ISpecLookup* library = ISpecLookup::Get();
    if (spec.isEmpty() && library && library->HasType(type)) {
        m_part.ResetSpec(flyweight::CCacheSpecMng::GetObj().Find(type, QString()));
        return true;
    }
    ILedgerbookUI::Get().ShowMessage(platform::formatText(u"类型“%s”中没有规格“%s”", type, spec));
    return false;
}

// Looks the same type and name up again to take over changed library data. The comparison is by
// address: it relies on the cache returning the same object for equal data. False means not found
// or unchanged, and then nothing is recomputed.
bool CSSResultData::RefreshSpec()
{
    const flyweight::CCacheSpec& current = m_part.GetSpec().Get();
    CSpecPart looked = m_part.GetSpec();
    if (!looked.Lookup(current.GetType(), current.GetSpec()) || &looked.Get() == &current)
        return false;
    m_part.ResetSpec(&looked.Get());
    return true;
}

bool CSSResultData::Rebind(const CFormuItem& variables)
{
    return m_part.Rebind(variables);
}

// The sink collects fields until a commit, so grade, type and specification must be set before the
// quantities commit their amounts. A row with an empty specification adds no record.
void CSSResultData::Total(double coefficient, const CStatType& kinds) const
{
    if (IsEmpty())
        return;
    IItemSink& sink = ELEMENT::CurrentItemSink();
    const flyweight::CCacheSpec& spec = m_part.GetSpec().Get();
    sink.SetGrade(m_part.GetGradeName());
    sink.SetType(spec.GetType());
    sink.SetSpec(spec.GetSpec());
    m_part.Quantities().Total(coefficient, kinds);
}

void CSSResultData::DescribeTo(CAmountCell& sink, int i) const
{
    const CCalItemList& quantities = m_part.Quantities();
    if (i < 0 || i >= quantities.Count())
        return;
    const flyweight::CCacheSpec& spec = m_part.GetSpec().Get();
    const int kind = quantities.KindAt(i);
    sink.SetName(m_name);
    sink.SetMemo(m_memo);
    const QString grade = m_part.GetGradeName();
    // An empty grade makes no call at all, so it does not overwrite what the sink holds.
    if (!grade.isEmpty())
        sink.SetGrade(grade);
    sink.SetCount(m_part.GetCount()->GetText());
    // One joining object per thread is reused across calls instead of being built for each line.
    // Its result goes to the sink at once, before the next Join.
    thread_local CJoinedText typeSpec;
    sink.SetTypeSpec(typeSpec.Join(spec.GetType(), spec.GetSpec()));
    // Coefficient and unit are those of this quantity's kind, so they differ between the lines of
    // one row.
    sink.SetCoefText(spec.GetProportionAt(kind));
    sink.SetCoefUnit(spec.GetProportionUnitAt(kind));
    quantities.DescribeTo(sink, i);
}

void CSSResultData::AddDetailRecords(ELEMENT::CEaRCps* component, int row, double factor, const CStatTypeArray& kinds,
                                     CSheetRowList& records) const
{
    const CCalItemList& quantities = m_part.Quantities();
    // Adds a record for a quantity whose kind is among those asked for. The record carries the
    // quantity's index, the same numbering DescribeTo takes.
    for (int i = 0; i < quantities.Count(); ++i)
        if (kinds.Find(quantities.KindAt(i)) >= 0)
            records.AddItemRow(component, row, factor, i);
}

bool CSSResultData::IsDirectEdit(int subRow) const
{
    const CCalItemList& quantities = m_part.Quantities();
    // Lines without a quantity have no formula to ask and count as directly editable.
    if (subRow < 0 || subRow >= quantities.Count())
        return true;
    return quantities.At(subRow)->GetFormulate()->IsDirectEdit();
}

// Judged by the specification alone: a row with a name, memo or count but no specification is
// still empty, and Total skips it.
bool CSSResultData::IsEmpty() const
{
    return m_part.GetSpec().Get().IsEmpty();
}

void CSSResultData::Store(platform::CArchive& ar) const
{
    ar << m_name << m_memo;
    m_part.Store(ar);
}

void CSSResultData::Load(platform::CArchive& ar)
{
    LoadLayout(ar, false);
}

void CSSResultData::LoadTwoCoefficientLayout(platform::CArchive& ar)
{
    LoadLayout(ar, true);
}

// Name and memo are read first, as stored, but assigned last. If the part throws, the row keeps
// its former texts along with its former part.
void CSSResultData::LoadLayout(platform::CArchive& ar, bool twoCoefficients)
{
    const QString name = ar.ReadString();
    const QString memo = ar.ReadString();
    // The part changes only once it is read whole.
    if (twoCoefficients)
        m_part.LoadTwoCoefficientLayout(ar);
    else
        m_part.Load(ar);
    m_name = name;
    m_memo = memo;
}

} // namespace VL_RESULT
