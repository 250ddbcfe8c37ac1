#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace UNIT {
class CUnit;
}

namespace flyweight {

// The coefficients of one specification of one section type: per calculation kind a
// value with its unit, valid when it was given. Records behave as values; copies share
// their immutable entries.
class IRONCAT_EXPORT CCacheSpec {
public:
    struct Entry {
        double value = 0.0;
        const UNIT::CUnit* unit = nullptr;
        bool valid = false;
        // The value as "%g" writes it, made once: sheets show it on every line.
        QString text;
    };
    struct Pair {
        double value;
        QString unit;
    };

    CCacheSpec();
    explicit CCacheSpec(const QString& type);
    CCacheSpec(const QString& type, const QString& spec, double value, const QString& unit);
    CCacheSpec(const QString& type, const QString& spec, double value, const QString& unit, double value2,
               const QString& unit2);
    CCacheSpec(const QString& type, const QString& spec, const std::array<Pair, 5>& pairs);

    const QString& GetType() const { return m_type; }
    const QString& GetSpec() const { return m_spec; }
    bool IsEmpty() const { return m_type.isEmpty(); }

    double GetProportionVal() const { return GetProportionValAt(0); }
    QString GetProportion() const { return GetProportionAt(0); }
    QString GetProportionUnit() const { return GetProportionUnitAt(0); }
    double GetAreaRatioVal() const { return GetProportionValAt(1); }
    QString GetAreaRatio() const { return GetProportionAt(1); }
    QString GetAreaRatioUnit() const { return GetProportionUnitAt(1); }

    // Kinds outside 0 to 4 throw platform::CInvalidArgException.
    double GetProportionValAt(int kind) const;
    QString GetProportionAt(int kind) const;
    QString GetProportionUnitAt(int kind) const;
    bool IsValidAt(int kind) const;
    int GetValidCount() const;

    // The record order: type name, then specification name, then the entries in kind
    // order (values compared exactly, then unit texts). A strict weak ordering.
    bool operator<(const CCacheSpec& other) const;


private:
    void setEntry(int kind, double value, const QString& unit);
    const Entry& entry(int kind) const;

    QString m_type;
    QString m_spec;
    std::array<std::shared_ptr<const Entry>, 5> m_entries;
};

// Interns spec records: equal records are one object, valid for the whole run.
class IRONCAT_EXPORT CCacheSpecMng {
public:
    static CCacheSpecMng& GetObj();
    ~CCacheSpecMng();
    CCacheSpecMng(const CCacheSpecMng&) = delete;
    CCacheSpecMng& operator=(const CCacheSpecMng&) = delete;

    // An empty type name gives s_Empty.
    const CCacheSpec* Find(const QString& type, const QString& spec, double value, const QString& unit, double value2,
                           const QString& unit2);
    const CCacheSpec* Find(const QString& type, const QString& spec, double value, const QString& unit);
    const CCacheSpec* Find(const QString& type, const QString& spec);
    const CCacheSpec* Find(const QString& type);
    const CCacheSpec* Find(const QString& type, const QString& spec, const std::array<CCacheSpec::Pair, 5>& pairs);

    int GetCount() const { return static_cast<int>(m_records.size()); }
    // Tests only: forgets every record (pointers handed out before become invalid).
    void ResetForTests();

    static const CCacheSpec s_Empty;

private:
    // The arguments of a look-up as given, so a repeated look-up (every row of a project
    // being read) costs one hash instead of building and ordering a record.
    struct Key {
        QString type;
        QString spec;
        int given = 0;
        std::array<double, 5> values {};
        std::array<QString, 5> units;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    CCacheSpecMng();
    const CCacheSpec* FindCom(const CCacheSpec& record);
    const CCacheSpec* FindKey(Key&& key);

    std::vector<std::unique_ptr<CCacheSpec>> m_records;
    std::unordered_map<Key, const CCacheSpec*, KeyHash> m_byKey;
    const CCacheSpec* m_blank = nullptr;
};

} // namespace flyweight
