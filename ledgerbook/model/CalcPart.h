#pragma once

#include "ledgerbook/LedgerbookExport.h"
#include "ledgerbook/model/CalItem.h"
#include "ledgerbook/model/Formulate.h"
#include "platform/text/TextTable.h"

#include <QString>
#include <QStringList>

class CAmountCell;
class CFormuItem;
class CSheetRowList;
class CStatType;
class CStatTypeArray;

namespace ELEMENT {
class CEaRCps;
}

namespace mat_grade {
class F_MatGrade;
}

namespace flyweight {
class CCacheSpec;
}
namespace platform {
class CArchive;
}

namespace VL_RESULT {

// The section size (规格) a calculation item uses: an interned record of the section-size cache, never
// missing (the empty record when none was chosen); items share records.
class LEDGERBOOK_EXPORT CSpecPart {
public:
    CSpecPart();

    const flyweight::CCacheSpec& Get() const { return *m_spec; }
    void Set(const flyweight::CCacheSpec* spec);
    // The record the library gives for (type, spec); false, with the record kept, when the
    // library does not know them or none is installed.
    bool Lookup(const QString& type, const QString& spec);

    // Names, units and values of the five kinds.
    void Store(platform::CArchive& ar) const;
    // Fewer than 2 names, 5 units or 5 values throw platform::CInvalidArgException.
    void Load(platform::CArchive& ar);
    // The older layout: type, spec, units and values of mass and area.
    void LoadTwoCoefficients(platform::CArchive& ar);

private:
    const flyweight::CCacheSpec* m_spec;
};

// Grade, count, specification and the quantities they give.
class LEDGERBOOK_EXPORT CCalcPart {
public:
    CCalcPart();
    // The parts of an item read from an older row layout, values as stored.
    CCalcPart(const mat_grade::F_MatGrade* grade, FormulatePtr count, const CSpecPart& spec, CCalItemList quantities);

    // Never null: no grade is the grade of the empty name.
    const mat_grade::F_MatGrade* GetGrade() const { return m_grade; }
    QString GetGradeName() const;
    void SetGrade(const mat_grade::F_MatGrade* grade);
    const FormulatePtr& GetCount() const { return m_count; }
    double GetCountValue() const { return m_count->GetValue(); }
    // "0" while no count was typed.
    QString GetCountText() const;
    const CSpecPart& GetSpec() const { return m_spec; }
    CCalItemList& Quantities() { return m_quantities; }
    const CCalItemList& Quantities() const { return m_quantities; }

    void SetCount(FormulatePtr count);
    // The specification changed: one quantity per kind it yields, all recomputed.
    void ResetSpec(const flyweight::CCacheSpec* spec);
    void ComputeAll();
    void ComputeAt(int subRow);
    bool Rebind(const CFormuItem& variables);

    void Store(platform::CArchive& ar) const;
    void Load(platform::CArchive& ar);
    // The older layout: the count as its cell text and the specification with two coefficients.
    void LoadTwoCoefficientLayout(platform::CArchive& ar);

private:
    void LoadLayout(platform::CArchive& ar, bool twoCoefficients);

    const mat_grade::F_MatGrade* m_grade;
    FormulatePtr m_count;
    CSpecPart m_spec;
    CCalItemList m_quantities;
};

// The content of one result row: name, memo and the calculation part, with what typing
// into each of its nine cells per sub-row does.
class LEDGERBOOK_EXPORT CSSResultData {
public:
    enum Column { colLock = 0, colName, colType, colSpec, colGrade, colFormula, colCount, colResult, colMemo };
    static constexpr int ColumnCount = 9;

    CSSResultData() = default;
    CSSResultData(const QString& name, const QString& memo, CCalcPart part)
        : m_name(name), m_memo(memo), m_part(std::move(part))
    {
    }

    const QString& GetName() const { return m_name; }
    const QString& GetMemo() const { return m_memo; }
    CCalcPart& Part() { return m_part; }
    const CCalcPart& Part() const { return m_part; }

    // Appends nine cells per shown sub-row.
    void GetTexts(QStringList& cells, bool locked, bool extraRows) const;
    void GetTexts(platform::CTextTable& cells, bool locked, bool extraRows) const;
    // How many cells GetTexts appends.
    int GetTextCount(bool extraRows) const;
    // false when the text was refused (unknown type or specification, which the user is
    // told, or a cell that is not typed into).
    bool SetCell(int subRow, int col, const QString& text);
    // After the library changed: true when the specification's record changed.
    bool RefreshSpec();
    bool Rebind(const CFormuItem& variables);
    // Adds the item's amounts of the kinds to the running total pass; nothing without a
    // specification.
    void Total(double coefficient, const CStatType& kinds) const;
    // The texts of quantity line i for the detailed calculation sheet.
    void DescribeTo(CAmountCell& sink, int i) const;
    // One item row of the detailed sheet per quantity of a chosen kind.
    void AddDetailRecords(ELEMENT::CEaRCps* component, int row, double factor, const CStatTypeArray& kinds,
                          CSheetRowList& records) const;
    // After quantity subRow got a formula through the formula dialog.
    void RecomputeAt(int subRow) { m_part.ComputeAt(subRow); }
    bool IsDirectEdit(int subRow) const;
    double ValueOfKind(const CStatType& kind) const { return m_part.Quantities().ValueOfKind(kind); }
    void MakeCurrent(int subRow) const { m_part.Quantities().MakeCurrent(subRow); }
    bool IsEmpty() const;

    void Store(platform::CArchive& ar) const;
    void Load(platform::CArchive& ar);
    // The layout before the specification carried five coefficients.
    void LoadTwoCoefficientLayout(platform::CArchive& ar);

private:
    void LoadLayout(platform::CArchive& ar, bool twoCoefficients);
    bool SetType(const QString& type);
    bool SetSpecName(const QString& spec);

    QString m_name;
    QString m_memo;
    CCalcPart m_part;
};

} // namespace VL_RESULT
