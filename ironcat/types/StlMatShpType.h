#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/types/IStlMatShpType.h"
#include "platform/archive/CObject.h"

#include <memory>
#include <vector>

namespace UNIT {
class CUnit;
}

// One specification of a standard section: its unit mass in 32-bit precision.
class IRONCAT_EXPORT CSpecStlMatShpType : public platform::CObject, public VL_MAT::IStlMatSpec {
    PLATFORM_DECLARE_SERIAL(CSpecStlMatShpType)
public:
    CSpecStlMatShpType() = default;
    // An empty unit text leaves the unit unset.
    CSpecStlMatShpType(const QString& name, const QString& code, const QString& unit, double value);

    void Set(const QString& name, const QString& code, const QString& unit, double value, const QString& areaUnit,
             double areaValue) override;
    QString GetName() const override { return m_name; }
    QString GetCode() const override { return m_code; }
    QString GetValueText() const override;
    double GetValue() const override { return m_value; }
    QString GetUnitText() const override;

    void Serialize(platform::CArchive& ar) override;

private:
    void setCode(const QString& code);

    QString m_name;
    QString m_code;
    const UNIT::CUnit* m_unit = nullptr;
    float m_value = 0.0f;
};

// The base of the built-in section types: a list of specifications, read-only towards
// the editor's dialogs. Derived classes give name, symbol and the area per metre.
class IRONCAT_EXPORT CStlMatShpType : public platform::CObject, public VL_MAT::IStlMatShpType {
    PLATFORM_DECLARE_SERIAL(CStlMatShpType)
public:
    CStlMatShpType();
    ~CStlMatShpType() override;

    // The unit of the length ratio.
    virtual QString GetLengthUnit() const;
    // The area per metre of a specification as text.
    virtual QString GetAreaRatio(const QString& specName) const;

    std::unique_ptr<VL_MAT::IStlMatShpType> Clone() const override;
    std::unique_ptr<platform::CObject> CloneObject() const override;
    QString EditSpecDlg(VL_MAT2::CMatLibBase* library, int index, QWidget* parent) override;
    QString GetName() const override;
    void SetName(const QString&) override {}
    QString GetSymbol() const override;
    void SetSymbol(const QString&) override {}
    void GetSpecs(const QString& filter, VL_MAT::SpecPairs* specs) const override;
    bool IsSpecExist(const QString& name) const override;
    bool GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area, QString* areaUnit,
                           double* volume, QString* volumeUnit, double* count, QString* countUnit, double* length,
                           QString* lengthUnit) const override;
    bool GetProportionAndAreaRatio(const QString& name, double* mass, QString* massUnit, double* area,
                                   QString* areaUnit) const override;
    void GetSpecTable(QStringList* codes, QStringList* names, QStringList* massValues, QStringList* massUnits,
                      QStringList* areaValues, QStringList* areaUnits) const override;
    void FillSpecList(VL_MAT::ISpecListCtrl* list) const override;
    // Throws std::overflow_error for a name that exists.
    void AddSpec(const QString& name, const QString& code, double value, double areaValue) override;
    void ModifySpec(const QString& name, const QString& code, double value, double areaValue) override;
    VL_MAT::IStlMatSpec* GetFirstSpec() override;
    bool DeleteSpec(const QString& name) override;
    QString GetProportionUnit() const override;
    QString GetAreaUnit() const override;
    void SetProportionUnit(const QString&) override {}
    void SetAreaUnit(const QString&) override {}
    void Serialize(platform::CArchive& ar) override;
    void ExchangePriceUnit(VL_MAT::IDlgControl* combo, bool toDialog) override;
    void RefreshDefPriceUnit(int row, VL_MAT::IGrid4IroncatSingle* grid) override;
    void ExchangeName(VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeSymbol(VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeKindCheck(int kind, VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeKindUnit(int kind, VL_MAT::IDlgControl* combo, bool toDialog) override;
    void ExchangeOther(int number, VL_MAT::IDlgControl* window, bool toDialog) override;
    void ReservedSlot(std::uint32_t, std::uint32_t) override {}
    // Throws platform::CInvalidArgException for an index outside the specifications.
    void RefreshSpecRow(int index, VL_MAT::ISpecListCtrl* list) const override;
    std::pair<bool, QString> GetKindUnit(int kind) const override;
    std::shared_ptr<VL_MAT::IStlMatShpType> Upgrade() override { return {}; }
    std::pair<bool, double> Calculator(int, const QString&, const QString&) override { return {false, 0.0}; }
    bool HasCalculator(int) const override { return false; }

    int GetSpecCount() const { return static_cast<int>(m_specs.size()); }
    // Throws platform::CInvalidArgException for an index outside the specifications.
    CSpecStlMatShpType* GetSpecAt(int index) const;

protected:
    // The kinds the type dialog shows as yielded: mass, area and length.
    virtual bool ShowsKind(int kind) const;
    virtual QStringList SpecListTitles() const;
    // The texts of a row of the editor's list after code and name.
    virtual QStringList SpecRowTexts(const CSpecStlMatShpType& spec) const;
    const CSpecStlMatShpType* FindSpec(const QString& name) const;
    int FindSpecIndex(const QString& name) const;

private:
    std::vector<std::unique_ptr<CSpecStlMatShpType>> m_specs;
};
