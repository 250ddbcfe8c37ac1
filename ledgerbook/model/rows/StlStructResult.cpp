/*
 * Reads result rows stored as arrays of text cells and converts them to CSSResult35. The number of
 * cells decides which positions hold the specification, formulas and memo, after which the amounts
 * are recomputed from coefficient, length and count. CStlStructResult2 is a wrapper that leaves
 * reading and upgrading to the CStlStructResult3 it owns. A plain CStlStructResult first upgrades
 * to such a wrapper, so it takes two Upgrade calls to reach CSSResult35.
 */
#include "ledgerbook/model/rows/StlStructResult.h"

#include "ironcat/library/MatGrade.h"
#include "ironcat/model/CacheSpec.h"
#include "ledgerbook/model/CalcPart.h"
#include "ledgerbook/model/SpecLookup.h"
#include "ledgerbook/model/body/ResultStruct.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CStringArray.h"
#include "platform/text/NumberText.h"

using namespace Qt::StringLiterals;

PLATFORM_IMPLEMENT_SERIAL(CStlStructResult, CElementResult, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CStlStructResult2, CElementResult, platform::VERSIONABLE_SCHEMA | 2)

namespace {

struct ValueAndUnit {
    double value = 0.0;
    QString unit;
};

// "7.85 kg/m": the value before the first space and the unit after it, without spaces.
ValueAndUnit splitCoefficient(const QString& cell)
{
    // Only the first space separates: "1.2 m2 / m" gives 1.2 and "m2/m". A cell without a space is
    // all value, with an empty unit.
    const qsizetype space = cell.indexOf(u' ');
    QString value = space < 0 ? cell : cell.left(space);
    QString unit = space < 0 ? QString() : cell.mid(space + 1);
    value.remove(u' ');
    unit.remove(u' ');
    return {platform::wtof(value), unit};
}

void requireCells(const QStringList& cells, int count)
{
    if (cells.size() < count)
        throw platform::CInvalidArgException(
            platform::formatText(u"row of %d cells where %d are needed", static_cast<int>(cells.size()), count));
}

} // namespace

// The delegated constructor fills the members first, so the catalogue receives a row whose fields
// are set.
CStlStructResult::CStlStructResult() : CStlStructResult(NoRegistration {})
{
    // While this constructor runs the row answers this class's name, whatever heir it becomes.
    CResultStructCatalogue::Singleton().Register(*this);
}

// Sets the same starting values without registering. The converting constructor of
// CStlStructResult3 comes through here, so a row made during an upgrade is not registered by it.
CStlStructResult::CStlStructResult(NoRegistration)
    : m_spec(flyweight::CCacheSpecMng::GetObj().Find(QString(), QString())),
      m_length(VL_RESULT::CFormulateFcty::Empty()), m_count(VL_RESULT::CFormulateFcty::Empty())
{
}

void CStlStructResult::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        throw platform::CArchiveException(platform::CArchiveException::genericException, QString(),
                                          GetClassName() + u" rows are only read"_s);
    platform::CStringArray cells;
    cells.Serialize(ar);
    LoadCells(cells.texts());
}

void CStlStructResult::LoadCells(const QStringList& cells)
{
    VL_RESULT::CFormulateFcty& factory = VL_RESULT::CFormulateFcty::Singleton();
    flyweight::CCacheSpecMng& specs = flyweight::CCacheSpecMng::GetObj();
    // Eleven cells carry both coefficients with their units, and these are kept. The shorter
    // layouts lack at least one, so they go through RefreshAfterLoad, which prefers the library's
    // values.
    if (cells.size() == 11) {
        const ValueAndUnit mass = splitCoefficient(cells[6]);
        const ValueAndUnit area = splitCoefficient(cells[8]);
        m_memo = cells[10];
        m_length = factory.Create(cells[4]);
        m_count = factory.Create(cells[5]);
        m_mass = platform::wtof(cells[7]);
        SetLoadedGrade(cells[3]);
        m_spec = specs.Find(cells[1], cells[2], mass.value, mass.unit, area.value, area.unit);
        ComputeAmounts();
        return;
    }
    if (cells.size() == 10) {
        m_memo = cells[9];
        m_length = factory.Create(cells[4]);
        m_count = factory.Create(cells[5]);
        m_mass = platform::wtof(cells[8]);
        SetLoadedGrade(cells[3]);
        // Here the mass coefficient and its unit have separate cells, and an empty coefficient
        // counts as 0. No area coefficient is stored.
        m_spec = specs.Find(cells[1], cells[2], cells[6].isEmpty() ? 0.0 : platform::wtof(cells[6]), cells[7]);
        RefreshAfterLoad();
        return;
    }
    // Every other length ends here, so a row of 12 cells is read by these positions too and its
    // extra cells are ignored. Nine are needed because cells[8] is the highest index used. No
    // grade is read.
    requireCells(cells, 9);
    m_mass = platform::wtof(cells[7]);
    m_memo = cells[8];
    m_length = factory.Create(cells[3]);
    m_count = factory.Create(cells[4]);
    m_spec = specs.Find(cells[1], cells[2]);
    RefreshAfterLoad();
}

void CStlStructResult::RefreshAfterLoad()
{
    VL_RESULT::SpecPairs pairs;
    const VL_RESULT::ISpecLookup* library = VL_RESULT::ISpecLookup::Get();
    // Without a library, or when it does not know the specification, the record found from the
    // cells stays. Otherwise pair 0 supplies the mass coefficient and pair 1 the area coefficient.
    if (library && library->GetAllProportions(m_spec->GetType(), m_spec->GetSpec(), &pairs))
        m_spec = flyweight::CCacheSpecMng::GetObj().Find(m_spec->GetType(), m_spec->GetSpec(), pairs[0].value,
                                                         pairs[0].unit, pairs[1].value, pairs[1].unit);
    ComputeAmounts();
}

double CStlStructResult::ComputeKind(int kind) const
{
    // Kind 0 is the mass and 1 the area. A coefficient of 7.85 with length 6 and count 4 gives
    // 7.85 * 6 * 4 = 188.4; units are not converted.
    return m_spec->GetProportionValAt(kind) * m_length->GetValue() * m_count->GetValue();
}

void CStlStructResult::ComputeAmounts()
{
    // This replaces the mass taken from the cells.
    m_mass = ComputeKind(0);
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CStlStructResult::Clone() const
{
    return std::unique_ptr<CStlStructResult>(new CStlStructResult(*this));
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CStlStructResult::Upgrade()
{
    return std::make_unique<CStlStructResult2>(std::make_unique<CStlStructResult3>(*this));
}

QString CStlStructResult::GetClassName() const
{
    return u"CStlStructResult"_s;
}

CStlStructResult2Impl::CStlStructResult2Impl() : m_grade(mat_grade::F_MatGrade::Find(QString()))
{
}

CStlStructResult2Impl::CStlStructResult2Impl(NoRegistration tag)
    : CStlStructResult(tag), m_grade(mat_grade::F_MatGrade::Find(QString()))
{
}

QString CStlStructResult2Impl::GetClassName() const
{
    return u"CStlStructResult2Impl"_s;
}

void CStlStructResult2Impl::SetLoadedGrade(const QString& grade)
{
    m_grade = mat_grade::F_MatGrade::Find(grade);
}

CStlStructResult3::CStlStructResult3() = default;

CStlStructResult3::CStlStructResult3(const CStlStructResult& from) : CStlStructResult2Impl(NoRegistration {})
{
    // The specification record is shared with the source row, not copied. The mass is taken over
    // as it stands, while the area, which the source does not keep, is computed once length and
    // count are in place.
    m_spec = &from.GetSpec();
    m_memo = from.GetMemo();
    m_mass = from.GetMass();
    m_length = from.GetLengthFormula();
    m_count = from.GetCountFormula();
    m_area = ComputeKind(1);
}

void CStlStructResult3::ComputeAmounts()
{
    CStlStructResult2Impl::ComputeAmounts();
    m_area = ComputeKind(1);
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CStlStructResult3::Clone() const
{
    return std::unique_ptr<CStlStructResult3>(new CStlStructResult3(*this));
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CStlStructResult3::Upgrade()
{
    VL_RESULT::CFormulateFcty& factory = VL_RESULT::CFormulateFcty::Singleton();
    VL_RESULT::CSpecPart spec;
    spec.Set(m_spec);
    // CSSResult35 has no field for the length, so the length formula becomes its mass formula.
    // Mass and area are not passed on, as that constructor computes them from the count and the
    // coefficients. The formulas are created anew from their texts.
    return std::make_unique<CSSResult35>(m_memo, mat_grade::F_MatGrade::Find(m_grade->GetName()),
                                         factory.Create(m_count->GetText()), spec, factory.Create(m_length->GetText()));
}

QString CStlStructResult3::GetClassName() const
{
    return u"CStlStructResult3"_s;
}

CStlStructResult2::CStlStructResult2() : m_impl(std::make_unique<CStlStructResult3>())
{
}

CStlStructResult2::CStlStructResult2(std::unique_ptr<CStlStructResult3> impl) : m_impl(std::move(impl))
{
}

// Each wrapper owns its inner row, so copying one must clone it. Clone returns a base pointer, and
// the cast holds because the inner object is a CStlStructResult3, whose Clone makes another.
CStlStructResult2::CStlStructResult2(const CStlStructResult2& other)
    : CElementResult(other), m_impl(static_cast<CStlStructResult3*>(other.m_impl->Clone().release()))
{
}

void CStlStructResult2::Serialize(platform::CArchive& ar)
{
    // Storing is refused by the inner row, so the exception names that row's class and not the
    // wrapper.
    m_impl->Serialize(ar);
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CStlStructResult2::Clone() const
{
    return std::make_unique<CStlStructResult2>(*this);
}

std::unique_ptr<ELEMENT::CEleAndRstBase> CStlStructResult2::Upgrade()
{
    // The new row is built from the inner row alone; the wrapper's own CElementResult part is not
    // carried over.
    return m_impl->Upgrade();
}

QString CStlStructResult2::GetClassName() const
{
    return u"CStlStructResult2"_s;
}
