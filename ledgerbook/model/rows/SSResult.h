#pragma once

#include "ledgerbook/model/CalItem.h"
#include "ledgerbook/model/CalcPart.h"
#include "ledgerbook/model/rows/RstPropVarStr.h"
#include "ledgerbook/model/tree/ElementResult.h"

namespace mat_grade {
class F_MatGrade;
}

// The lock and the calculation item of a row, as the current layouts keep them.
struct LEDGERBOOK_EXPORT CLockedItem {
    bool locked = false;
    VL_RESULT::CSSResultData item;

    void Store(platform::CArchive& ar) const;
    // twoCoefficients: the layout of CSSResult50, whose specification had two coefficients.
    void Load(platform::CArchive& ar, bool twoCoefficients = false);
};

// The class of every result row: a calculation item with its lock and the bindings of its
// cells to the component's parameters.
class LEDGERBOOK_EXPORT CSSResult60 final : public CElementResult {
    PLATFORM_DECLARE_SERIAL(CSSResult60)
public:
    CSSResult60();
    // A new row whose cells 1 to 6 of sub-row 0 are typed, in order, with the texts of an
    // element template's result line (missing texts leave their cells alone).
    static std::unique_ptr<CSSResult60> NewTemplateRow(const QStringList& texts);
    // The upgrade of a row read in the previous layout: same id, same content, no bindings.
    CSSResult60(const CElementResult& from, const CLockedItem& content);

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::uint32_t GetNodeType() const override;
    using CElementResult::GetAllResult;
    void GetAllResult(platform::CTextTable& cells) const override;
    int GetResultTextCount() const override;
    // A locked row shows "该项被锁定，不能操作" and changes nothing. In the type,
    // specification and grade cells, "CRstPropVarStr$formula$value" types the value and binds
    // the cell to the formula.
    bool SetCellText(int subRow, int col, const QString& text) override;
    void TotalWalk(double factor, const CStatType& kind) override;
    void DescribeTo(CAmountCell& sink, int quantity) override;
    void AddDetailRecords(ELEMENT::CEaRCps* component, int row, double factor, const CStatTypeArray& kinds,
                          CSheetRowList& records) override;
    bool IsEmpty() const override;
    void SetLock(bool lock) override;
    void RefreshCacheSpec() override;
    // Types the values of the bound cells that changed, then rebinds the formulas to the
    // parameters; true when a formula changed.
    bool BindParams(const ELEMENT::CElmntCalcPropAry* params) override;
    // A copy of this row with the column's binding as edited in the cell dialog, for the
    // caller to put in place of this row; null when cancelled, unchanged or not bindable.
    std::unique_ptr<ELEMENT::CEleAndRstBase> EditBindingByDialog(int col) override;
    bool IsDirectEditFormula(int subRow) const override;
    double GetValueOfKind(const CStatType& kind) const override;
    void MakeCurrentItem(int subRow) override;
    int GetColCount() const override;
    virtual QString GetClassName() const;

    // Whether the cells show a line per quantity (the result-grid option); shown unless the
    // option's owner installs its setting.
    using ExtraRowsOption = bool (*)();
    static void SetExtraRowsOption(ExtraRowsOption option);

    bool IsLocked() const { return m_content.locked; }
    const VL_RESULT::CSSResultData& GetItem() const { return m_content.item; }
    VL_RESULT::CSSResultData& GetItem() { return m_content.item; }
    const VarStrSetPtr& GetBindings() const { return m_bindings; }

private:
    CSSResult60(const CSSResult60&) = default;

    CLockedItem m_content;
    VarStrSetPtr m_bindings;
};

// The layout before bindings; read and upgraded at once.
class LEDGERBOOK_EXPORT CSSResult55 final : public CElementResult {
    PLATFORM_DECLARE_SERIAL(CSSResult55)
public:
    CSSResult55() = default;
    CSSResult55(const CElementResult& from, CLockedItem content) : CElementResult(from), m_content(std::move(content)) {}

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    virtual QString GetClassName() const;

private:
    CSSResult55(const CSSResult55&) = default;

    CLockedItem m_content;
};

// The layout whose specification carried two coefficients.
class LEDGERBOOK_EXPORT CSSResult50 final : public CElementResult {
    PLATFORM_DECLARE_SERIAL(CSSResult50)
public:
    CSSResult50() = default;
    CSSResult50(const CElementResult& from, CLockedItem content) : CElementResult(from), m_content(std::move(content)) {}

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    virtual QString GetClassName() const;

private:
    CSSResult50(const CSSResult50&) = default;

    CLockedItem m_content;
};

// The layout with a mass and an area quantity in place of the list.
class LEDGERBOOK_EXPORT CSSResult35 final : public CElementResult {
    PLATFORM_DECLARE_SERIAL(CSSResult35)
public:
    CSSResult35();
    CSSResult35(const CSSResult35& other);
    // The upgrade of the oldest rows (a new row, with a new id): values as given.
    CSSResult35(const QString& memo, const mat_grade::F_MatGrade* grade, VL_RESULT::FormulatePtr count,
                const VL_RESULT::CSpecPart& spec, VL_RESULT::FormulatePtr massFormula);

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    virtual QString GetClassName() const;

    const VL_RESULT::CCalItem& GetMass() const { return m_mass; }
    const VL_RESULT::CCalItem& GetArea() const { return m_area; }

private:
    bool m_locked = false;
    QString m_name;
    QString m_memo;
    const mat_grade::F_MatGrade* m_grade;
    VL_RESULT::FormulatePtr m_count;
    VL_RESULT::CSpecPart m_spec;
    VL_RESULT::CCalItemMass m_mass;
    VL_RESULT::CCalItemArea m_area;
};
