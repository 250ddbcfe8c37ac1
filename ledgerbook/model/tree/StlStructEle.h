#pragma once

#include "ledgerbook/model/tree/Element.h"

// The oldest stored layout of a steel-structure component; met only while reading.
class LEDGERBOOK_EXPORT CStlStructEle : public ELEMENT::CElement {
    PLATFORM_DECLARE_SERIAL(CStlStructEle)
public:
    CStlStructEle() = default;
    explicit CStlStructEle(const QString& name) : CElement(name) {}

    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    // A CStlStructEle2 with the same id, name, coefficient and rows, without category.
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    // A "CSSResult35" row, made by the class-name registry (null while that class is missing).
    std::unique_ptr<CElementResult> NewResultRow() const override;

protected:
    CStlStructEle(const CStlStructEle&) = default;
};

// A steel-structure component with a category; the base of every parametric component
// layout, so its totals, property rows and part in the passes are every component's.
class LEDGERBOOK_EXPORT CStlStructEle2 : public CElement2 {
    PLATFORM_DECLARE_SERIAL(CStlStructEle2)
public:
    // The next layout made from a CStlStructEle2 when it is read (same id, name, coefficient,
    // category and rows). The parametric layouts install it; while none is installed a
    // CStlStructEle2 stays as it is.
    using UpgradeStep = std::unique_ptr<ELEMENT::CEleAndRstBase> (*)(const CStlStructEle2& from);
    static void SetUpgradeStep(UpgradeStep step);

    CStlStructEle2() = default;
    explicit CStlStructEle2(const QString& name) : CElement2(name) {}
    explicit CStlStructEle2(const ELEMENT::CElement& from) : CElement2(from) {}

    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    // A row of the current class "CSSResult60", made by the class-name registry (null while
    // that class is missing).
    std::unique_ptr<CElementResult> NewResultRow() const override;
    void SetCurItem(int itemRow, int subRow) override;
    CStatTypeAmountAry GetStatAmounts(const CStatTypeArray& kinds) const override;
    void SheetWalk(IElementSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds) override;
    void GetPropertys(std::vector<CPropInfo>& rows) const override;

    // The rows' amounts of `kind` plus the supplementary amount, without the coefficient.
    virtual double TotalOfKind(const CStatType& kind) const;
    virtual double SupplementOfKind(const CStatType& kind) const;

protected:
    CStlStructEle2(const CStlStructEle2&) = default;
};
