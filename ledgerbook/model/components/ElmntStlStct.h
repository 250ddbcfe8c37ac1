#pragma once

#include "ledgerbook/model/Formulate.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "ledgerbook/model/tree/StlStructEle.h"

// Stored layout 40 of a steel-structure component: a known mass and a known area typed as
// formulas. Met only while reading; upgraded to layout 50.
class LEDGERBOOK_EXPORT CElmntStlStct40 final : public CStlStructEle2 {
    PLATFORM_DECLARE_SERIAL(CElmntStlStct40)
public:
    CElmntStlStct40();
    // The upgrade of a CStlStructEle2: same id, name, coefficient, category and rows.
    explicit CElmntStlStct40(const CStlStructEle2& from);
    // Makes a CStlStructEle2 read from a file go on to this layout (and so to layout 60).
    // The document calls it once before it reads projects.
    static void InstallUpgradeStep();

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    void GetPropertys(std::vector<CPropInfo>& rows) const override;
    bool SetProperty(const QString& name, const QString& value) override;

    const VL_RESULT::FormulatePtr& GetKnownMass() const { return m_knownMass; }
    const VL_RESULT::FormulatePtr& GetKnownArea() const { return m_knownArea; }

private:
    CElmntStlStct40(const CElmntStlStct40&) = default;

    VL_RESULT::FormulatePtr m_knownMass;
    VL_RESULT::FormulatePtr m_knownArea;
};

// Stored layout 50: the five supplementary quantities. Met only while reading; upgraded to
// layout 60, which keeps what it does.
class LEDGERBOOK_EXPORT CElmntStlStct50 : public CStlStructEle2 {
    PLATFORM_DECLARE_SERIAL(CElmntStlStct50)
public:
    CElmntStlStct50();
    // The upgrade of layout 40: its known mass and area become the first two supplementary items.
    explicit CElmntStlStct50(const CElmntStlStct40& from);

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    void GetPropertys(std::vector<CPropInfo>& rows) const override;
    bool SetProperty(const QString& name, const QString& value) override;
    // Reports the supplementary quantities to the item pass after the rows.
    void AfterChildren(double factor, const CStatType& kind) override;
    double SupplementOfKind(const CStatType& kind) const override;

    // The value of the supplementary item of the kind.
    double GetSupplement(const CStatType& kind) const;
    const ELEMENT::CalcPropAryPtr& GetSupplementItems() const { return m_supplement; }

protected:
    CElmntStlStct50(const CElmntStlStct50&) = default;

private:
    ELEMENT::CalcPropAryPtr m_supplement;
};

// The parametric component (layout 60): supplementary quantities and named parameters that
// the formulas of its rows may use; a changed parameter recomputes every row.
class LEDGERBOOK_EXPORT CElmntStlStct60 final : public CElmntStlStct50 {
    PLATFORM_DECLARE_SERIAL(CElmntStlStct60)
public:
    CElmntStlStct60();
    explicit CElmntStlStct60(const QString& name);
    // The upgrade of layout 50: the supplementary items shared, no parameters.
    explicit CElmntStlStct60(const CElmntStlStct50& from);

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    void SetResultVal(ELEMENT::CEleAndRstBase* row, int subRow, int col, const QString& text) override;
    // Rebinds every row, also to an empty collection, so no row keeps values of a parameter
    // that was removed; true when the component has parameters. The argument is ignored:
    // a component binds its rows to its own parameters.
    bool BindParams(const ELEMENT::CElmntCalcPropAry* params) override;
    void SetParamVal(int row, const QString& text) override;
    // Fills the grid with the parameters when it also takes cells one by one (IParamGrid).
    void ShowParamProperty(IParamGridView* grid) override;
    bool EditMarcoParam() override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> EditItemByDlg(int row, int col) override;

    // What SetResultVal does, answering whether the row took the text (a locked row does not).
    bool SetResultCell(ELEMENT::CEleAndRstBase* row, int subRow, int col, const QString& text);
    // A cell of row `row` edited as an undoable step: the row is replaced by an edited copy
    // with the same id and the replace is recorded. When the cell refuses the text (a locked
    // row) nothing changes and nothing is recorded, and the answer false tells the document
    // not to count the edit as a modification.
    bool EditResultCell(int row, int subRow, int col, const QString& text, INodeCmdMng* cmds);
    const ELEMENT::CalcPropAryPtr& GetParams() const { return m_params; }
    // Takes the collection (null: the empty one) and rebinds the rows to it.
    void SetParams(ELEMENT::CalcPropAryPtr params);

private:
    CElmntStlStct60(const CElmntStlStct60&) = default;

    ELEMENT::CalcPropAryPtr m_params;
};
