#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <vector>

namespace prices {

struct PriceEntry {
    QString name;
    double price = 0;
};

// Prices by item text, kept in ascending ordinal order of the names, each name once.
class LEDGERBOOK_EXPORT CPriceTable {
public:
    virtual ~CPriceTable() = default;

    const PriceEntry* Find(const QString& name) const;
    void Set(const PriceEntry& entry);
    bool Remove(const QString& name);
    // The other table's prices win.
    void MergeFrom(const CPriceTable& other);
    // Replaces the whole table: entries in any order, a later one winning over an earlier
    // one of the same name. Sorts once rather than inserting entry by entry.
    void Assign(std::vector<PriceEntry> entries);
    // "%.2f" of the price, or an empty text without one.
    virtual QString GetPriceText(const QString& name) const;

    const std::vector<PriceEntry>& Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }

private:
    std::vector<PriceEntry>::const_iterator LowerBound(const QString& name) const;

    std::vector<PriceEntry> m_entries;
};

// The prices the user types: "按信息价" where the user has none.
class LEDGERBOOK_EXPORT CUserPriceTable : public CPriceTable {
public:
    QString GetPriceText(const QString& name) const override;
};

// The information prices of the price file: "%s 元", or "无".
class LEDGERBOOK_EXPORT CInfoPriceTable : public CPriceTable {
public:
    QString GetPriceText(const QString& name) const override;
};

} // namespace prices
