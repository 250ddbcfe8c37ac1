#include "ironcat/model/CacheSpec.h"

#include "ironcat/model/ICoefStorage.h"
#include "ironcat/model/Unit.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace flyweight {
namespace {

const std::shared_ptr<const CCacheSpec::Entry>& invalidEntry()
{
    static const auto entry = std::make_shared<const CCacheSpec::Entry>(
        CCacheSpec::Entry {0.0, UNIT::CUnitFactory::GetObj().GetPtrEmptyUnit(), false});
    return entry;
}

// A total order of values: NaN after every number, so sorting never breaks.
int compareValues(double a, double b)
{
    const bool aNan = std::isnan(a), bNan = std::isnan(b);
    if (aNan || bNan)
        return static_cast<int>(aNan) - static_cast<int>(bNan);
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareEntries(const CCacheSpec::Entry& a, const CCacheSpec::Entry& b)
{
    if (const int byValue = compareValues(a.value, b.value))
        return byValue;
    // Units are interned: one unit is one pointer.
    if (a.unit == b.unit)
        return 0;
    return QString::compare(a.unit->GetString(), b.unit->GetString(), Qt::CaseSensitive);
}

} // namespace

CCacheSpec::CCacheSpec()
{
    m_entries.fill(invalidEntry());
}

CCacheSpec::CCacheSpec(const QString& type) : CCacheSpec()
{
    m_type = type;
}

CCacheSpec::CCacheSpec(const QString& type, const QString& spec, double value, const QString& unit) : CCacheSpec(type)
{
    m_spec = spec;
    setEntry(0, value, unit);
}

CCacheSpec::CCacheSpec(const QString& type, const QString& spec, double value, const QString& unit, double value2,
                       const QString& unit2)
    : CCacheSpec(type, spec, value, unit)
{
    setEntry(1, value2, unit2);
}

CCacheSpec::CCacheSpec(const QString& type, const QString& spec, const std::array<Pair, 5>& pairs) : CCacheSpec(type)
{
    m_spec = spec;
    for (int kind = 0; kind < 5; ++kind)
        setEntry(kind, pairs[static_cast<std::size_t>(kind)].value, pairs[static_cast<std::size_t>(kind)].unit);
}

void CCacheSpec::setEntry(int kind, double value, const QString& unit)
{
    m_entries[static_cast<std::size_t>(kind)] =
        std::make_shared<const Entry>(Entry {value, UNIT::CUnitFactory::GetObj().GetPtrUnit(unit), true});
}

const CCacheSpec::Entry& CCacheSpec::entry(int kind) const
{
    return *m_entries[static_cast<std::size_t>(ICoefStorage::ToType(kind))];
}

double CCacheSpec::GetProportionValAt(int kind) const
{
    return entry(kind).value;
}

QString CCacheSpec::GetProportionAt(int kind) const
{
    return platform::formatText(u"%g", entry(kind).value);
}

QString CCacheSpec::GetProportionUnitAt(int kind) const
{
    return entry(kind).unit->GetString();
}

bool CCacheSpec::IsValidAt(int kind) const
{
    return entry(kind).valid;
}

int CCacheSpec::GetValidCount() const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->valid; }));
}

bool CCacheSpec::operator<(const CCacheSpec& other) const
{
    if (const int byType = QString::compare(m_type, other.m_type, Qt::CaseSensitive))
        return byType < 0;
    if (const int bySpec = QString::compare(m_spec, other.m_spec, Qt::CaseSensitive))
        return bySpec < 0;
    for (std::size_t kind = 0; kind < m_entries.size(); ++kind) {
        if (const int byEntry = compareEntries(*m_entries[kind], *other.m_entries[kind]))
            return byEntry < 0;
    }
    return false;
}

const CCacheSpec CCacheSpecMng::s_Empty;

CCacheSpecMng& CCacheSpecMng::GetObj()
{
    static CCacheSpecMng manager;
    return manager;
}

CCacheSpecMng::~CCacheSpecMng() = default;

void CCacheSpecMng::ResetForTests()
{
    m_records.clear();
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type, const QString& spec, double value, const QString& unit,
                                      double value2, const QString& unit2)
{
    if (type.isEmpty())
        return &s_Empty;
    return FindCom(CCacheSpec(type, spec, value, unit, value2, unit2));
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type, const QString& spec, double value, const QString& unit)
{
    return FindCom(CCacheSpec(type, spec, value, unit, 0.0, QString()));
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type, const QString& spec)
{
    return FindCom(CCacheSpec(type, spec, 0.0, QString(), 0.0, QString()));
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type)
{
    return Find(type, QString());
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type, const QString& spec,
                                      const std::array<CCacheSpec::Pair, 5>& pairs)
{
    return FindCom(CCacheSpec(type, spec, pairs));
}

const CCacheSpec* CCacheSpecMng::FindCom(const CCacheSpec& record)
{
    const auto at = std::lower_bound(m_records.begin(), m_records.end(), record,
                                     [](const std::unique_ptr<CCacheSpec>& held, const CCacheSpec& r) { return *held < r; });
    if (at != m_records.end() && !(record < **at))
        return at->get();
    return m_records.insert(at, std::make_unique<CCacheSpec>(record))->get();
}

} // namespace flyweight
