/*
 * Implements the current result row, CSSResult60, and three older layouts that can be read but not
 * stored. Each older row's Upgrade builds the next layout, 35 to 50, 50 to 55 and 55 to 60, so the
 * oldest of them needs three calls. The current row combines a lockable calculation item with a
 * shared set of bindings. Typed text passes through SetCellText, which checks the lock and splits
 * binding texts, and BindParams uses the same path to type values computed from the parameters.
 */
#include "ledgerbook/model/rows/SSResult.h"

#include "ironcat/library/MatGrade.h"
#include "ironcat/model/CacheSpec.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

using namespace Qt::StringLiterals;

PLATFORM_IMPLEMENT_SERIAL(CSSResult60, CElementResult, platform::VERSIONABLE_SCHEMA | 0)
PLATFORM_IMPLEMENT_SERIAL(CSSResult55, CElementResult, platform::VERSIONABLE_SCHEMA | 0)
PLATFORM_IMPLEMENT_SERIAL(CSSResult50, CElementResult, platform::VERSIONABLE_SCHEMA | 0)
PLATFORM_IMPLEMENT_SERIAL(CSSResult35, CElementResult, platform::VERSIONABLE_SCHEMA | 0)

namespace {

// Older layouts are upgraded as soon as they are read and never written again.
[[noreturn]] void refuseStoring(const char* className)
{
    throw platform::CArchiveException(platform::CArchiveException::genericException, QString(),
                                      QString::fromLatin1(className) + u" rows are only read"_s);
}

bool readLock(platform::CArchive& ar)
{
    // Any nonzero byte counts as locked, though Store writes only 0 or 1.
    std::uint8_t lock = 0;
    ar >> lock;
    return lock != 0;
}

// The binding kind of a typed cell: type, specification and grade are bindable.
int bindingKind(int col)
{
    // The answer for other columns is -1 and not 0, since 0 is a kind of its own that
    // EditBindingByDialog uses for the name column.
    switch (col) {
    case VL_RESULT::CSSResultData::colType: return 1;
    case VL_RESULT::CSSResultData::colSpec: return 2;
    case VL_RESULT::CSSResultData::colGrade: return 3;
    default: return -1;
    }
}

// The formula and value of a binding text as templates write it. Only that exact form
// counts, so a typed specification holding "$" is never taken for a binding.
bool splitBindingText(const QString& text, QString* formula, QString* value)
{
    static const QString prefix = u"CRstPropVarStr$"_s;
    // The prefix brings one "$", so exactly one more may follow and neither part can contain the
    // sign. "CRstPropVarStr$h*2$300" gives the formula "h*2" and the value "300". On failure the
    // outputs stay untouched.
    if (!text.startsWith(prefix) || text.count(u'$') != 2)
        return false;
    const qsizetype second = text.indexOf(u'$', prefix.size());
    *formula = text.mid(prefix.size(), second - prefix.size());
    *value = text.mid(second + 1);
    return true;
}

CSSResult60::ExtraRowsOption& extraRowsOption()
{
    // One setting serves all rows. It is a function, so its answer can change between calls
    // without being installed again.
    static CSSResult60::ExtraRowsOption option = nullptr;
    return option;
}

} // namespace

void CLockedItem::Store(platform::CArchive& ar) const
{
    // The lock byte goes before the item, the order in which Load reads them.
    ar << static_cast<std::uint8_t>(locked ? 1 : 0);
    item.Store(ar);
}

void CLockedItem::Load(platform::CArchive& ar, bool twoCoefficients)
{
    const bool lock = readLock(ar);
    // The item changes only once it is read whole.
    if (twoCoefficients)
        item.LoadTwoCoefficientLayout(ar);
    else
        item.Load(ar);
    locked = lock;
}

// The shared empty set stands in for null, because m_bindings is dereferenced without a check
// throughout the class.
CSSResult60::CSSResult60() : m_bindings(CRstPropVarStrSet::EmptySet())
{
}

CSSResult60::CSSResult60(const CElementResult& from, const CLockedItem& content)
    : CElementResult(from), m_content(content), m_bindings(CRstPropVarStrSet::EmptySet())
{
}

std::unique_ptr<CSSResult60> CSSResult60::NewTemplateRow(const QStringList& texts)
{
    auto row = std::make_unique<CSSResult60>();
    // Columns count from 1 and texts from 0, so texts[0] goes to column 1; four texts fill columns
    // 1 to 4. Typing through SetCellText lets a template text carry a binding as well as a value.
    for (int col = 1; col <= 6 && col <= texts.size(); ++col)
        row->SetCellText(0, col, texts[col - 1]);
    return row;
}

void CSSResult60::SetExtraRowsOption(ExtraRowsOption option)
{
    extraRowsOption() = option;
}

void CSSResult60::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        m_content.Store(ar);
        m_bindings->Store(ar);
        return;
    }
    // Both parts are read into locals in the order they were stored. An exception during reading
    // thus leaves the row with its former content and bindings.
    CLockedItem content;
    content.Load(ar);
    VarStrSetPtr bindings = CRstPropVarStrSet::Load(ar);
    m_content = std::move(content);
    m_bindings = std::move(bindings);
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CSSResult60::Clone() const
{
    // The copy constructor is private, which rules out make_unique. The copy shares the bindings
    // set with this row; a later change gives one of them a new set and leaves the other's alone.
    return std::unique_ptr<CSSResult60>(new CSSResult60(*this));
}

std::uint32_t CSSResult60::GetNodeType() const
{
    return ELEMENT::nodeResult;
}

void CSSResult60::GetAllResult(platform::CTextTable& cells) const
{
    // GetResultTextCount asks the same option with the same default, so the count and the texts
    // agree on the extra lines.
    const ExtraRowsOption option = extraRowsOption();
    m_content.item.GetTexts(cells, m_content.locked, option ? option() : true);
}

int CSSResult60::GetResultTextCount() const
{
    const ExtraRowsOption option = extraRowsOption();
    return m_content.item.GetTextCount(option ? option() : true);
}

bool CSSResult60::SetCellText(int subRow, int col, const QString& text)
{
    if (m_content.locked) {
        VL_RESULT::ILedgerbookUI::Get().ShowMessage(u"该项被锁定，不能操作"_s);
        return false;
    }
    const int kind = bindingKind(col);
    QString formula;
    QString value;
    // Plain text is typed as it stands and leaves an existing binding in place. The next
    // BindParams therefore replaces it if the bound formula gives another value.
    if (kind < 0 || !splitBindingText(text, &formula, &value))
        return m_content.item.SetCell(subRow, col, text);
    const bool typed = m_content.item.SetCell(subRow, col, value);
    // A null from With means the binding is already as wanted. The returned flag is SetCell's
    // answer about the value alone, so a changed formula does not show in it.
    if (VarStrSetPtr changed = m_bindings->With(kind, formula))
        m_bindings = std::move(changed);
    return typed;
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CSSResult60::EditBindingByDialog(int col)
{
    // The name column is accepted here with kind 0. BindParams does not evaluate that kind, so a
    // formula kept there types no cell.
    const int kind = col == VL_RESULT::CSSResultData::colName ? 0 : bindingKind(col);
    if (kind < 0)
        return nullptr;
    VarStrSetPtr changed = m_bindings->EditByDialog(kind);
    if (!changed)
        return nullptr;
    // The binding goes into a copy, and this row stays as it was. The copy's cell texts are not
    // retyped here; that happens when BindParams evaluates the formula.
    std::unique_ptr<CSSResult60> row(new CSSResult60(*this));
    row->m_bindings = std::move(changed);
    return std::unique_ptr<ELEMENT::CEleAndRstBase>(row.release());
}

void CSSResult60::TotalWalk(double factor, const CStatType& kind)
{
    m_content.item.Total(factor, kind);
}

void CSSResult60::DescribeTo(CAmountCell& sink, int quantity)
{
    m_content.item.DescribeTo(sink, quantity);
}

void CSSResult60::AddDetailRecords(ELEMENT::CEaRCps* component, int row, double factor, const CStatTypeArray& kinds,
                                   CSheetRowList& records)
{
    m_content.item.AddDetailRecords(component, row, factor, kinds, records);
}

bool CSSResult60::IsEmpty() const
{
    return m_content.item.IsEmpty();
}

void CSSResult60::SetLock(bool lock)
{
    // Set directly and not through a lock check, since a locked row must accept being unlocked.
    m_content.locked = lock;
}

void CSSResult60::RefreshCacheSpec()
{
    m_content.item.RefreshSpec();
}

bool CSSResult60::BindParams(const ELEMENT::CElmntCalcPropAry* params)
{
    // Null parameters are treated as an empty list, so the formulas are still evaluated and
    // rebound.
    const ELEMENT::CElmntCalcPropAry& variables = params ? *params : *ELEMENT::CElmntCalcPropAry::Empty();
    if (m_bindings->GetSize() > 0) {
        QStringList cells;
        // The texts are taken once, before any cell is typed, and are indexed by column number.
        // Extra lines are turned off because only sub-row 0 is compared.
        m_content.item.GetTexts(cells, m_content.locked, false);
        for (const int col : {VL_RESULT::CSSResultData::colType, VL_RESULT::CSSResultData::colSpec,
                              VL_RESULT::CSSResultData::colGrade}) {
            const QString formula = m_bindings->GetFormula(bindingKind(col));
            if (formula.isEmpty())
                continue;
            // Because only differing values are typed, a locked row whose bound cells are current
            // shows no message, while one with two outdated cells shows it twice.
            const QString value = variables.GetValueText(formula);
            // Typed as the user would, so a locked row refuses with its message.
            if (value != cells[col])
                SetCellText(0, col, value);
        }
    }
    // Rebind runs for locked rows too. Its answer alone is returned, so values typed into bound
    // cells above do not show in the result.
    return m_content.item.Rebind(variables);
}

bool CSSResult60::IsDirectEditFormula(int subRow) const
{
    return m_content.item.IsDirectEdit(subRow);
}

double CSSResult60::GetValueOfKind(const CStatType& kind) const
{
    return m_content.item.ValueOfKind(kind);
}

void CSSResult60::MakeCurrentItem(int subRow)
{
    m_content.item.MakeCurrent(subRow);
}

int CSSResult60::GetColCount() const
{
    return VL_RESULT::CSSResultData::ColumnCount;
}

QString CSSResult60::GetClassName() const
{
    return u"CSSResult60"_s;
}

void CSSResult55::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        refuseStoring("CSSResult55");
    m_content.Load(ar);
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CSSResult55::Clone() const
{
    return std::unique_ptr<CSSResult55>(new CSSResult55(*this));
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CSSResult55::Upgrade()
{
    return std::make_unique<CSSResult60>(*this, m_content);
}

QString CSSResult55::GetClassName() const
{
    return u"CSSResult55"_s;
}

void CSSResult50::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        refuseStoring("CSSResult50");
    // The flag selects the older specification layout for reading only. Once loaded, the content
    // has the same type as in the next layout, so Upgrade can pass it on unchanged.
    m_content.Load(ar, true);
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CSSResult50::Clone() const
{
    return std::unique_ptr<CSSResult50>(new CSSResult50(*this));
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CSSResult50::Upgrade()
{
    return std::make_unique<CSSResult55>(*this, m_content);
}

QString CSSResult50::GetClassName() const
{
    return u"CSSResult50"_s;
}

// m_grade has no initializer in the class, so a constructor that does not copy another row must
// set it.
CSSResult35::CSSResult35()
    : m_grade(mat_grade::F_MatGrade::Find(QString())), m_count(VL_RESULT::CFormulateFcty::Empty())
{
}

CSSResult35::CSSResult35(const CSSResult35& other) = default;

CSSResult35::CSSResult35(const QString& memo, const mat_grade::F_MatGrade* grade, VL_RESULT::FormulatePtr count,
                         const VL_RESULT::CSpecPart& spec, VL_RESULT::FormulatePtr massFormula)
    : m_memo(memo), m_grade(grade), m_count(std::move(count)), m_spec(spec)
{
    const flyweight::CCacheSpec& record = m_spec.Get();
    // The count parameter has been moved from by now, so its value must come from m_count.
    const double countValue = m_count->GetValue();
    // The order matters: the mass gets its formula before it is computed, and the area is computed
    // last because it takes the formula from the mass. Coefficient 0 belongs to the mass and 1 to
    // the area.
    m_mass.SetFormulate(std::move(massFormula));
    m_mass.Compute(countValue, record.GetProportionValAt(0), nullptr);
    m_area.Compute(countValue, record.GetProportionValAt(1), m_mass.GetFormulate().get());
}

void CSSResult35::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        refuseStoring("CSSResult35");
    // The reads must follow the stored field order exactly, as a missing or swapped one would
    // shift everything after it. Members are assigned only after the last read.
    const bool lock = readLock(ar);
    const QString name = ar.ReadString();
    const QString memo = ar.ReadString();
    const QString grade = ar.ReadString();
    const QString count = ar.ReadString();
    VL_RESULT::CSpecPart spec;
    spec.LoadTwoCoefficients(ar);
    VL_RESULT::CCalItemMass mass;
    mass.Load(ar);
    VL_RESULT::CCalItemArea area;
    area.Load(ar);
    m_locked = lock;
    m_name = name;
    m_memo = memo;
    m_grade = mat_grade::F_MatGrade::Find(grade);
    m_count = VL_RESULT::CFormulateFcty::Singleton().Create(count);
    m_spec = spec;
    m_mass = mass;
    m_area = area;
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CSSResult35::Clone() const
{
    return std::make_unique<CSSResult35>(*this);
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CSSResult35::Upgrade()
{
    VL_RESULT::CCalItemList quantities;
    // Clearing first makes sure the list ends up with just these two quantities, numbered 0 and 1
    // like their coefficients in the specification.
    quantities.Clear();
    quantities.Append(VL_RESULT::CreateCalItem(0, &m_mass));
    quantities.Append(VL_RESULT::CreateCalItem(1, &m_area));
    CLockedItem content {m_locked,
                         VL_RESULT::CSSResultData(m_name, m_memo,
                                                  VL_RESULT::CCalcPart(m_grade, m_count, m_spec, quantities))};
    return std::make_unique<CSSResult50>(*this, std::move(content));
}

QString CSSResult35::GetClassName() const
{
    return u"CSSResult35"_s;
}
