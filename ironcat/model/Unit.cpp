/*
 * Keeps one process-wide table of units and carries units through archives as plain text. A
 * look-up by name answers with a shared pointer from the table or with the empty unit; reading
 * from an archive goes through a second look-up that also keeps texts the table lacks. The array
 * holds such pointers by index and puts the empty unit where a null is given, so that its saving
 * can ask each entry for its text without a check.
 */
#include "ironcat/model/Unit.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"

using namespace Qt::Literals::StringLiterals;

namespace UNIT {

CUnit::~CUnit() = default;

QString CUnit::GetString() const
{
    return QString();
}

void CUnit::Save(platform::CArchive& ar, const CUnit* unit)
{
    ar << (unit ? unit->GetString() : QString());
}

const CUnit* CUnit::Load(platform::CArchive& ar)
{
    return CUnitFactory::GetObj().GetPtrStoredUnit(ar.ReadString());
}

CUnitFactory& CUnitFactory::GetObj()
{
    static CUnitFactory factory;
    return factory;
}

CUnitFactory::CUnitFactory()
{
    const char16_t* simple[] = {u"套", u"根", u"个", u"台", u"座", u"组", u"工日", u"件", u"m", u"m2", u"m3", u"kg"};
    for (const char16_t* text : simple)
        m_units.push_back(std::make_unique<CSimpleUnit>(QString::fromUtf16(text)));
    const struct {
        const char16_t* numerator;
        const char16_t* denominator;
    } compound[] = {{u"kg", u"m"},  {u"kg", u"m2"}, {u"m2", u"m2"}, {u"m2", u"m"},
                    {u"kg", u"套"}, {u"kg", u"组"}, {u"kg", u"个"}};
    for (const auto& unit : m_units)
        m_byName.emplace(unit->GetString(), unit.get());
    // Compounds find their parts in m_byName, so the simple units must be registered before this
    // loop; at() throws if a part is missing. The pair kg and m is registered as "kg/m".
    for (const auto& parts : compound) {
        m_units.push_back(std::make_unique<CCompoundUnit>(m_byName.at(QString::fromUtf16(parts.numerator)),
                                                          m_byName.at(QString::fromUtf16(parts.denominator))));
        m_byName.emplace(m_units.back()->GetString(), m_units.back().get());
    }
}

CUnitFactory::~CUnitFactory() = default;

const CUnit* CUnitFactory::GetPtrUnit(const QString& name) const
{
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? &m_empty : it->second;
}

const CUnit* CUnitFactory::GetPtrStoredUnit(const QString& name)
{
    const CUnit* known = GetPtrUnit(name);
    // An empty text ends here with the empty unit, so it never gets an entry in m_kept.
    if (known != &m_empty || name.isEmpty())
        return known;
    // A new text gets a null slot that is filled once; reading the same text again gives the same
    // pointer.
    auto& kept = m_kept[name];
    if (!kept)
        kept = std::make_unique<CSimpleUnit>(name);
    return kept.get();
}

QString CUnitArray::GetStringAt(int index) const
{
    const CUnit* unit = GetAt(index);
    return unit ? unit->GetString() : QString();
}

const CUnit* CUnitArray::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_units[static_cast<std::size_t>(index)];
}

void CUnitArray::SetAt(int index, const CUnit* unit)
{
    if (index < 0)
        throw platform::CInvalidArgException(u"unit index %1"_s.arg(index));
    // Setting index 3 in an array of one entry makes four entries, with the empty unit at 1 and 2.
    if (index >= GetCount())
        m_units.resize(static_cast<std::size_t>(index) + 1, CUnitFactory::GetObj().GetPtrEmptyUnit());
    m_units[static_cast<std::size_t>(index)] = unit ? unit : CUnitFactory::GetObj().GetPtrEmptyUnit();
}

void CUnitArray::SetAt(int index, const QString& name)
{
    SetAt(index, CUnitFactory::GetObj().GetPtrUnit(name));
}

void CUnitArray::Save(platform::CArchive& ar) const
{
    ar.WriteCount(m_units.size());
    for (const CUnit* unit : m_units)
        ar << unit->GetString();
}

void CUnitArray::Load(platform::CArchive& ar)
{
    const std::uint64_t count = ar.ReadCount();
    // Read into a local vector first: if the archive throws midway, m_units keeps its old
    // contents.
    std::vector<const CUnit*> loaded;
    loaded.reserve(static_cast<std::size_t>(count));
    CUnitFactory& factory = CUnitFactory::GetObj();
    for (std::uint64_t i = 0; i < count; ++i)
        loaded.push_back(factory.GetPtrStoredUnit(ar.ReadString()));
    m_units = std::move(loaded);
}

} // namespace UNIT
