/*
 * Keeps shared, read-only records of a type, a specification and up to five quantities, so that
 * equal data is held once and referred to by pointer. A Find overload packs its arguments into a
 * Key; FindKey looks it up in a hash map and, on a miss, builds a candidate that FindCom finds in
 * or adds to the sorted list owning the records. The map and m_blank are only short cuts into that
 * list. Its pointers stay valid until ResetForTests or the end of the manager. Calls must come one
 * at a time, as the containers change without a lock.
 */
#include "ironcat/model/CacheSpec.h"

#include "ironcat/model/ICoefStorage.h"
#include "ironcat/model/Unit.h"
#include "platform/text/DecimalText.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QHashFunctions>

namespace flyweight {
namespace {

const std::shared_ptr<const CCacheSpec::Entry>& invalidEntry()
{
    // One entry serves all unset slots of all records, which works because entries are const. As a
    // local static it is built on first use, so it is ready when s_Empty is constructed during
    // static initialization.
    static const auto entry = std::make_shared<const CCacheSpec::Entry>(
        CCacheSpec::Entry {0.0, UNIT::CUnitFactory::GetObj().GetPtrEmptyUnit(), false, platform::shownNumberText(0.0)});
    return entry;
}

// A total order of values: NaN after every number, so sorting never breaks.
int compareValues(double a, double b)
{
    const bool aNan = std::isnan(a), bNan = std::isnan(b);
    // NaN against 1.0 gives 1 - 0 = 1, the reverse gives -1, and two NaNs give 0. With plain < a
    // NaN would seem equal to every number, and the binary search in FindCom would lose its order.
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
    // Every slot points at an entry from the start, so the getters never have to check for null.
    // setEntry later swaps the pointer and leaves the shared entry untouched.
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
    // A unit the unit table lacks keeps its text, as types and stored items keep it: an item
    // counts the kinds that have a unit, so an emptied one would drop that quantity.
    m_entries[static_cast<std::size_t>(kind)] =
        std::make_shared<const Entry>(
            Entry {value, UNIT::CUnitFactory::GetObj().GetPtrStoredUnit(unit), true, platform::shownNumberText(value)});
}

const CCacheSpec::Entry& CCacheSpec::entry(int kind) const
{
    // Kinds from callers pass through ICoefStorage::ToType before they index the array, whereas
    // setEntry takes the array index itself.
    return *m_entries[static_cast<std::size_t>(ICoefStorage::ToType(kind))];
}

double CCacheSpec::GetProportionValAt(int kind) const
{
    return entry(kind).value;
}

QString CCacheSpec::GetProportionAt(int kind) const
{
    return entry(kind).text;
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

// Orders by type, then specification, then the entries from index 0 upwards; the first difference
// decides. FindCom treats two records as the same when neither is less, so whatever is left out of
// this comparison cannot tell records apart.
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

// Lies outside m_records, so pointers to it survive ResetForTests.
const CCacheSpec CCacheSpecMng::s_Empty;

CCacheSpecMng& CCacheSpecMng::GetObj()
{
    static CCacheSpecMng manager;
    return manager;
}

CCacheSpecMng::CCacheSpecMng() = default;

CCacheSpecMng::~CCacheSpecMng() = default;

void CCacheSpecMng::ResetForTests()
{
    // The blank pointer and the map refer to records owned by m_records, so they are dropped
    // before the owners. Pointers handed out earlier from that list dangle afterwards.
    m_blank = nullptr;
    m_byKey.clear();
    m_records.clear();
}

bool CCacheSpecMng::Key::operator==(const Key& other) const
{
    // Values compare by their bits: a key is only a short cut, and NaN must find itself.
    return given == other.given && type == other.type && spec == other.spec && units == other.units &&
           std::memcmp(values.data(), other.values.data(), sizeof(values)) == 0;
}

std::size_t CCacheSpecMng::KeyHash::operator()(const Key& key) const
{
    std::size_t seed = qHashMulti(0, key.type, key.spec, key.given);
    // Hashing only the given slots is enough: the Find overloads leave the others zero and empty,
    // so equal keys still get equal hashes. The bits of each value are hashed, not the number, to
    // agree with operator==.
    for (int i = 0; i < key.given; ++i) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &key.values[static_cast<std::size_t>(i)], sizeof(bits));
        seed = qHashMulti(seed, bits, key.units[static_cast<std::size_t>(i)]);
    }
    return seed;
}

const CCacheSpec* CCacheSpecMng::FindKey(Key&& key)
{
    if (const auto found = m_byKey.find(key); found != m_byKey.end())
        return found->second;
    const std::size_t n = static_cast<std::size_t>(key.given);
    std::array<CCacheSpec::Pair, 5> pairs;
    for (std::size_t i = 0; i < n; ++i)
        pairs[i] = {key.values[i], key.units[i]};
    // A key has either 2 or 5 given quantities. The two-quantity constructor leaves slots 2 to 4
    // on the shared invalid entry, while the other marks all five valid.
    const CCacheSpec* record = key.given == 5 ? FindCom(CCacheSpec(key.type, key.spec, pairs))
                                              : FindCom(CCacheSpec(key.type, key.spec, pairs[0].value, pairs[0].unit,
                                                                   pairs[1].value, pairs[1].unit));
    // The key is moved only now, since the record was built from it. Several keys can lead to one
    // record: 0.0 and -0.0 differ in bits and make two keys, but FindCom compares them as equal.
    m_byKey.emplace(std::move(key), record);
    return record;
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type, const QString& spec, double value, const QString& unit,
                                      double value2, const QString& unit2)
{
    // No record is made here for an empty type; s_Empty has no valid entry at all.
    if (type.isEmpty())
        return &s_Empty;
    return FindKey(Key {type, spec, 2, {value, value2}, {unit, unit2}});
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type, const QString& spec, double value, const QString& unit)
{
    // The missing second quantity becomes 0.0 with an empty unit, so for a non-empty type this
    // shares its key with the longer overload called with those values. Slots 0 and 1 both count
    // as valid.
    return FindKey(Key {type, spec, 2, {value, 0.0}, {unit, QString()}});
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type, const QString& spec)
{
    // Every item starts with this record: it is asked for once per item made.
    if (type.isEmpty() && spec.isEmpty()) {
        // Remembering the pointer saves building and hashing a key on later calls. ResetForTests
        // must clear it together with the records.
        if (!m_blank)
            m_blank = FindKey(Key {QString(), QString(), 2, {}, {}});
        return m_blank;
    }
    return FindKey(Key {type, spec, 2, {}, {}});
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type)
{
    return Find(type, QString());
}

const CCacheSpec* CCacheSpecMng::Find(const QString& type, const QString& spec,
                                      const std::array<CCacheSpec::Pair, 5>& pairs)
{
    Key key {type, spec, 5, {}, {}};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        key.values[i] = pairs[i].value;
        key.units[i] = pairs[i].unit;
    }
    return FindKey(std::move(key));
}

const CCacheSpec* CCacheSpecMng::FindCom(const CCacheSpec& record)
{
    // Finds the first held record that is not less than the wanted one. It is a match only if the
    // wanted one is not less than it either; otherwise its position is where the new record keeps
    // the list sorted.
    const auto at = std::lower_bound(m_records.begin(), m_records.end(), record,
                                     [](const std::unique_ptr<CCacheSpec>& held, const CCacheSpec& r) { return *held < r; });
    if (at != m_records.end() && !(record < **at))
        return at->get();
    // Inserting may shift the owning pointers but not the records they own, so addresses handed
    // out earlier stay good.
    return m_records.insert(at, std::make_unique<CCacheSpec>(record))->get();
}

} // namespace flyweight
