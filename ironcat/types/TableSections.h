#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/types/StlMatShpType.h"
#include "platform/archive/CStringArray.h"

// A standard section whose area per metre comes from a table of specification names,
// stored with the type (schema 2; older records without it get the built-in table).
class IRONCAT_EXPORT CAreaTableShpType : public CStlMatShpType {
public:
    QString GetAreaRatio(const QString& specName) const override;
    // Throws std::overflow_error ("未知材料格式") for a schema other than 1 and 2.
    void Serialize(platform::CArchive& ar) override;

    const platform::CMapStringToString& AreaTable() const { return m_table; }
    // Replaces the stored table by the type's built-in one.
    void UseBuiltinAreaTable();

protected:
    struct Entry {
        const char16_t* name;
        const char16_t* area;
    };
    // The table of records written before types stored their table.
    virtual std::vector<Entry> BuiltinEntries() const = 0;

private:
    platform::CMapStringToString m_table;
};

#define IRONCAT_DECLARE_TABLE_SECTION(ClassName)                               \
    class IRONCAT_EXPORT ClassName : public CAreaTableShpType {                \
        PLATFORM_DECLARE_SERIAL(ClassName)                                     \
    public:                                                                    \
        QString GetName() const override;                                      \
        QString GetSymbol() const override;                                    \
                                                                               \
    protected:                                                                 \
        std::vector<Entry> BuiltinEntries() const override;                    \
    };

IRONCAT_DECLARE_TABLE_SECTION(CSlotIron)
IRONCAT_DECLARE_TABLE_SECTION(CIshapedIron)
IRONCAT_DECLARE_TABLE_SECTION(CLightCshaped)
IRONCAT_DECLARE_TABLE_SECTION(CLightIshaped)
IRONCAT_DECLARE_TABLE_SECTION(CLightRailSlotIron)
IRONCAT_DECLARE_TABLE_SECTION(CLightRail)
IRONCAT_DECLARE_TABLE_SECTION(CCraneRail)

// The C-shaped section: by its dimensions for names of four numbers, else by table.
class IRONCAT_EXPORT CCShapeIron : public CAreaTableShpType {
    PLATFORM_DECLARE_SERIAL(CCShapeIron)
public:
    QString GetName() const override;
    QString GetSymbol() const override;
    QString GetAreaRatio(const QString& specName) const override;

protected:
    std::vector<Entry> BuiltinEntries() const override;
};
