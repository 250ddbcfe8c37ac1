/*
 * Keeps prices in a vector sorted by name, so that lookup, single insertion and removal all start
 * from the same binary search. Set and Remove edit at the position that search gives, which keeps
 * the order. MergeFrom hands the entries of both tables to Assign, which sorts once and drops
 * repeated names. The derived tables reuse the base price text and change only how it is shown.
 */
#include "ledgerbook/model/prices/PriceTable.h"

#include "platform/text/NumberText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace prices {
namespace {

bool nameBefore(const PriceEntry& entry, const QString& name)
{
    return entry.name.compare(name) < 0;
}

} // namespace

std::vector<PriceEntry>::const_iterator CPriceTable::LowerBound(const QString& name) const
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), name, nameBefore);
}

const PriceEntry* CPriceTable::Find(const QString& name) const
{
    const auto found = LowerBound(name);
    return found != m_entries.end() && found->name == name ? &*found : nullptr;
}

void CPriceTable::Set(const PriceEntry& entry)
{
    // LowerBound gives a const_iterator, but writing the price needs a mutable one, so its
    // distance from the start is added to begin().
    const auto at = m_entries.begin() + (LowerBound(entry.name) - m_entries.cbegin());
    if (at != m_entries.end() && at->name == entry.name)
        at->price = entry.price;
    else
        m_entries.insert(at, entry);
}

bool CPriceTable::Remove(const QString& name)
{
    const auto found = LowerBound(name);
    if (found == m_entries.end() || found->name != name)
        return false;
    m_entries.erase(found);
    return true;
}

void CPriceTable::MergeFrom(const CPriceTable& other)
{
    std::vector<PriceEntry> merged = m_entries;
    // The other table's entries go behind, so for a shared name theirs is the later one that
    // Assign keeps.
    merged.insert(merged.end(), other.m_entries.begin(), other.m_entries.end());
    Assign(std::move(merged));
}

void CPriceTable::Assign(std::vector<PriceEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PriceEntry& a, const PriceEntry& b) { return a.name.compare(b.name) < 0; });
    // Of equal names the last in the given order stands last after the stable sort.
    std::vector<PriceEntry> unique;
    unique.reserve(entries.size());
    for (PriceEntry& entry : entries) {
        // A=1, B=2, A=3 sorts to A=1, A=3, B=2; A=3 then replaces A=1, leaving A=3, B=2.
        if (!unique.empty() && unique.back().name == entry.name)
            unique.back() = std::move(entry);
        else
            unique.push_back(std::move(entry));
    }
    m_entries = std::move(unique);
}

QString CPriceTable::GetPriceText(const QString& name) const
{
    const PriceEntry* entry = Find(name);
    return entry ? platform::formatText(u"%.2f", entry->price) : QString();
}

QString CUserPriceTable::GetPriceText(const QString& name) const
{
    const QString text = CPriceTable::GetPriceText(name);
    // A price of 0 gives "0.00", so it counts as a price here.
    return text.isEmpty() ? u"按信息价"_s : text;
}

QString CInfoPriceTable::GetPriceText(const QString& name) const
{
    const QString text = CPriceTable::GetPriceText(name);
    return text.isEmpty() ? u"无"_s : platform::formatText(u"%s 元", text);
}

} // namespace prices
