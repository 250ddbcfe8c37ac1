#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/model/CoefStorage.h"
#include "ironcat/types/IStlMatShpType.h"
#include "platform/archive/CObject.h"

#include <memory>
#include <vector>

namespace UNIT {
class CUnit;
class CUnitArray;
} // namespace UNIT

// A specification of a user material with its own coefficient per kind; a kind it lacks
// falls back to the material's default.
class IRONCAT_EXPORT CMatSpec : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CMatSpec)
public:
    CMatSpec();
    CMatSpec(const QString& name, const QString& code, double mass);
    CMatSpec(const QString& name, const QString& code, double mass, double area);
    CMatSpec(const CMatSpec& other);
    CMatSpec& operator=(const CMatSpec&) = delete;
    ~CMatSpec() override;

    const QString& GetName() const { return m_name; }
    const QString& GetCode() const { return m_code; }
    void SetName(const QString& name) { m_name = name; }
    void SetCode(const QString& code) { m_code = code; }
    CCoefAry& Coefs() { return *m_coefs; }
    const CCoefAry& Coefs() const { return *m_coefs; }

    void ExchangeName(VL_MAT::IDlgControl* edit, bool toDialog);
    void ExchangeCode(VL_MAT::IDlgControl* edit, bool toDialog);

    void Serialize(platform::CArchive& ar) override;

private:
    QString m_name;
    QString m_code;
    std::shared_ptr<CCoefAry> m_coefs;
};

// The unit and the default coefficient of each kind a user material yields; a kind is
// used when it has a default.
class IRONCAT_EXPORT CUnitDefCoef : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CUnitDefCoef)
public:
    CUnitDefCoef();
    // The kinds the type uses, with their units and default 0; the units through the table
    // alone, so a section's length ratio "m/m" goes without one.
    explicit CUnitDefCoef(const VL_MAT::IStlMatShpType& type);
    ~CUnitDefCoef() override;

    bool IsUsed(int kind) const;
    // The unit text of a used kind; empty for a kind that is not used.
    QString GetUnitText(int kind) const;
    // Sets the unit of that text, one the unit table lacks kept as it stands (as a loaded
    // one is); the kind's use is not changed.
    void SetUnit(int kind, const QString& unitText);
    void SetUnit(int kind, const UNIT::CUnit* unit);
    CCoefAry& Defaults() { return *m_defaults; }
    const CCoefAry& Defaults() const { return *m_defaults; }
    const UNIT::CUnitArray& Units() const { return *m_units; }

    void Serialize(platform::CArchive& ar) override;

private:
    std::shared_ptr<UNIT::CUnitArray> m_units;
    std::shared_ptr<CCoefAry> m_defaults;
};

// A user material: name, symbol, per-kind units and defaults, and its specifications.
class IRONCAT_EXPORT CCoefMaterial : public VL_MAT::IStlMatShpType {
public:
    CCoefMaterial();
    CCoefMaterial(const QString& name, const QString& symbol);
    // Name, symbol and the used kinds with their units of any type; no specifications.
    explicit CCoefMaterial(const VL_MAT::IStlMatShpType& type);
    // A copy of exactly what the stored record holds.
    CCoefMaterial(const CCoefMaterial& other);
    CCoefMaterial& operator=(const CCoefMaterial&) = delete;
    ~CCoefMaterial() override;

    std::unique_ptr<VL_MAT::IStlMatShpType> Clone() const override;
    std::unique_ptr<platform::CObject> CloneObject() const override { return {}; }
    QString EditSpecDlg(VL_MAT2::CMatLibBase* library, int index, QWidget* parent) override;
    QString GetName() const override { return m_name; }
    void SetName(const QString& name) override { m_name = name; }
    QString GetSymbol() const override { return m_symbol; }
    void SetSymbol(const QString& symbol) override { m_symbol = symbol; }
    void GetSpecs(const QString& filter, VL_MAT::SpecPairs* specs) const override;
    bool IsSpecExist(const QString& name) const override;
    // Writes its outputs only when it answers true.
    bool GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area, QString* areaUnit,
                           double* volume, QString* volumeUnit, double* count, QString* countUnit, double* length,
                           QString* lengthUnit) const override;
    bool GetProportionAndAreaRatio(const QString& name, double* mass, QString* massUnit, double* area,
                                   QString* areaUnit) const override;
    void GetSpecTable(QStringList* codes, QStringList* names, QStringList* massValues, QStringList* massUnits,
                      QStringList* areaValues, QStringList* areaUnits) const override;
    void FillSpecList(VL_MAT::ISpecListCtrl* list) const override;
    // Both replace the specification of that name in its place, or append it.
    void AddSpec(const QString& name, const QString& code, double mass, double area) override;
    void ModifySpec(const QString& name, const QString& code, double mass, double area) override;
    VL_MAT::IStlMatSpec* GetFirstSpec() override { return nullptr; }
    bool DeleteSpec(const QString& name) override;
    QString GetProportionUnit() const override { return m_unitDefCoef->GetUnitText(0); }
    QString GetAreaUnit() const override { return m_unitDefCoef->GetUnitText(1); }
    void SetProportionUnit(const QString& unit) override { m_unitDefCoef->SetUnit(0, unit); }
    void SetAreaUnit(const QString& unit) override { m_unitDefCoef->SetUnit(1, unit); }
    void Serialize(platform::CArchive& ar) override;
    void ExchangePriceUnit(VL_MAT::IDlgControl*, bool) override {}
    void RefreshDefPriceUnit(int, VL_MAT::IGrid4IroncatSingle*) override {}
    void ExchangeName(VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeSymbol(VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeKindCheck(int kind, VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeKindUnit(int kind, VL_MAT::IDlgControl* combo, bool toDialog) override;
    void ExchangeOther(int, VL_MAT::IDlgControl*, bool) override {}
    void ReservedSlot(std::uint32_t, std::uint32_t) override {}
    // Throws platform::CInvalidArgException for an index outside the specifications.
    void RefreshSpecRow(int index, VL_MAT::ISpecListCtrl* list) const override;
    std::pair<bool, QString> GetKindUnit(int kind) const override;
    std::shared_ptr<VL_MAT::IStlMatShpType> Upgrade() override;
    std::pair<bool, double> Calculator(int kind, const QString& userFolder, const QString& systemFolder) override;
    bool HasCalculator(int kind) const override;

    // The specification dialog with `shownType` as the type it shows.
    QString EditSpecDlgAs(VL_MAT::IStlMatShpType* shownType, VL_MAT2::CMatLibBase* library, int index,
                          QWidget* parent);
    // Replaces the specification of the same name in its place, or appends it.
    void PutSpec(std::unique_ptr<CMatSpec> spec);
    int GetSpecCount() const { return static_cast<int>(m_specs.size()); }
    // Throws platform::CInvalidArgException for an index outside the specifications.
    CMatSpec* GetSpecAt(int index) const;
    void Swap(CCoefMaterial& other) noexcept;
    CUnitDefCoef& UnitDefCoef() { return *m_unitDefCoef; }
    const CUnitDefCoef& UnitDefCoef() const { return *m_unitDefCoef; }

private:
    // Among equal names the last wins.
    int FindSpecIndex(const QString& name) const;
    // Own coefficient, else the default, else 1.
    double ValueOf(const CMatSpec& spec, int kind) const;
    QStringList RowTexts(const CMatSpec& spec) const;
    void Store(platform::CArchive& ar) const;

    QString m_name;
    QString m_symbol;
    std::unique_ptr<CUnitDefCoef> m_unitDefCoef;
    std::vector<std::unique_ptr<CMatSpec>> m_specs;
};
