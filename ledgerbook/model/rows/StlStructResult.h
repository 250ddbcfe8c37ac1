#pragma once

#include "ledgerbook/model/Formulate.h"
#include "ledgerbook/model/tree/ElementResult.h"

#include <QStringList>

namespace flyweight {
class CCacheSpec;
}
namespace mat_grade {
class F_MatGrade;
}

// The oldest stored row family, kept as the row's cell texts. Rows of it are met only
// while reading and are upgraded at once into the current row class.
class LEDGERBOOK_EXPORT CStlStructResult : public CElementResult {
    PLATFORM_DECLARE_SERIAL(CStlStructResult)
public:
    // An empty row registers the family's name in the result-structure catalogue.
    CStlStructResult();

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    // A CStlStructResult2 holding a CStlStructResult3 made from this row.
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    int GetColCount() const override { return 9; }
    virtual QString GetClassName() const;

    const flyweight::CCacheSpec& GetSpec() const { return *m_spec; }
    const QString& GetMemo() const { return m_memo; }
    double GetMass() const { return m_mass; }
    const VL_RESULT::FormulatePtr& GetLengthFormula() const { return m_length; }
    const VL_RESULT::FormulatePtr& GetCountFormula() const { return m_count; }

protected:
    // Copies and upgrades: nothing is registered.
    CStlStructResult(const CStlStructResult& other) = default;
    struct NoRegistration {};
    explicit CStlStructResult(NoRegistration);

    // Reads one of the three cell layouts, chosen by the number of cells.
    void LoadCells(const QStringList& cells);
    // coefficient of `kind` x length value x count value.
    double ComputeKind(int kind) const;
    virtual void SetLoadedGrade(const QString&) {}
    // After a layout without the coefficients of mass and area: the library's, when it knows
    // the specification; then the amounts are computed again.
    virtual void RefreshAfterLoad();
    virtual void ComputeAmounts();

    const flyweight::CCacheSpec* m_spec;
    QString m_memo;
    double m_mass = 0.0;
    VL_RESULT::FormulatePtr m_length;
    VL_RESULT::FormulatePtr m_count;
};

// The family member with a grade; exists only as the base of CStlStructResult3.
class LEDGERBOOK_EXPORT CStlStructResult2Impl : public CStlStructResult {
public:
    int GetColCount() const override { return 10; }
    QString GetClassName() const override;
    const mat_grade::F_MatGrade* GetGrade() const { return m_grade; }

protected:
    CStlStructResult2Impl();
    explicit CStlStructResult2Impl(NoRegistration tag);
    CStlStructResult2Impl(const CStlStructResult2Impl& other) = default;
    void SetLoadedGrade(const QString& grade) override;

    const mat_grade::F_MatGrade* m_grade;
};

// The family member with a grade and an area.
class LEDGERBOOK_EXPORT CStlStructResult3 final : public CStlStructResult2Impl {
public:
    // Empty, inside an empty CStlStructResult2 (registering the family like any empty row).
    CStlStructResult3();
    // The upgrade of a CStlStructResult: the same specification, memo, mass and formulas,
    // no grade, the area computed.
    explicit CStlStructResult3(const CStlStructResult& from);

    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    // The CSSResult35 of this row's content.
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    int GetColCount() const override { return 11; }
    QString GetClassName() const override;
    double GetArea() const { return m_area; }

    using CStlStructResult::LoadCells;

protected:
    void ComputeAmounts() override;

private:
    CStlStructResult3(const CStlStructResult3& other) = default;

    double m_area = 0.0;
};

// The stored wrapper of the family's later members: it owns its implementation and hands
// its operations on to it.
class LEDGERBOOK_EXPORT CStlStructResult2 final : public CElementResult {
    PLATFORM_DECLARE_SERIAL(CStlStructResult2)
public:
    CStlStructResult2();
    explicit CStlStructResult2(std::unique_ptr<CStlStructResult3> impl);
    CStlStructResult2(const CStlStructResult2& other);

    void Serialize(platform::CArchive& ar) override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Clone() const override;
    std::unique_ptr<ELEMENT::CEleAndRstBase> Upgrade() override;
    int GetColCount() const override { return m_impl->GetColCount(); }
    virtual QString GetClassName() const;
    const CStlStructResult3& GetImpl() const { return *m_impl; }

private:
    std::unique_ptr<CStlStructResult3> m_impl;
};
