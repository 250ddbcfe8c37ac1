#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace platform {
class CArchive;
}

namespace UNIT {

// A unit of measure. Units are interned: each exists once for the whole run and is
// held by plain pointers. The base class is the empty unit.
class IRONCAT_EXPORT CUnit {
public:
    CUnit() = default;
    CUnit(const CUnit&) {}
    CUnit& operator=(const CUnit&) { return *this; }
    virtual ~CUnit();
    virtual QString GetString() const;

    // A unit is stored as its text alone.
    static void Save(platform::CArchive& ar, const CUnit* unit);
    // The unit of the stored text; a text the table does not know is kept as written.
    static const CUnit* Load(platform::CArchive& ar);
};

class IRONCAT_EXPORT CSimpleUnit : public CUnit {
public:
    explicit CSimpleUnit(const QString& text) : m_text(text) {}
    QString GetString() const override { return m_text; }

private:
    QString m_text;
};

class IRONCAT_EXPORT CCompoundUnit : public CUnit {
public:
    // Its parts are interned and never change, so the text is made once.
    CCompoundUnit(const CUnit* numerator, const CUnit* denominator)
        : m_text(numerator->GetString() + u'/' + denominator->GetString())
    {
    }
    QString GetString() const override { return m_text; }

private:
    QString m_text;
};

// The unit table: every known unit under its text.
class IRONCAT_EXPORT CUnitFactory {
public:
    static CUnitFactory& GetObj();
    virtual ~CUnitFactory();
    CUnitFactory(const CUnitFactory&) = delete;
    CUnitFactory& operator=(const CUnitFactory&) = delete;

    // The unit registered under exactly that text, else the empty unit; never null.
    const CUnit* GetPtrUnit(const QString& name) const;
    const CUnit* GetPtrEmptyUnit() const { return &m_empty; }
    // For texts read back from files: a text the table does not know gives a unit that
    // keeps it (one per text for the whole run), so it survives a load and save.
    const CUnit* GetPtrStoredUnit(const QString& name);

private:
    CUnitFactory();

    CUnit m_empty;
    std::vector<std::unique_ptr<CUnit>> m_units;
    std::map<QString, const CUnit*> m_byName;
    std::map<QString, std::unique_ptr<CSimpleUnit>> m_kept;
};

// One unit per index; the user materials index it by calculation kind.
class IRONCAT_EXPORT CUnitArray : public CUnit {
public:
    int GetCount() const { return static_cast<int>(m_units.size()); }
    // The empty text for an index past the end.
    QString GetStringAt(int index) const;
    const CUnit* GetAt(int index) const;
    // Grows the array with empty units up to the index first.
    void SetAt(int index, const CUnit* unit);
    // Through the table alone: a text it lacks gives the empty unit.
    void SetAt(int index, const QString& name);

    // The texts as MFC's text array: a count, then each text.
    void Save(platform::CArchive& ar) const;
    void Load(platform::CArchive& ar);

private:
    std::vector<const CUnit*> m_units;
};

} // namespace UNIT
