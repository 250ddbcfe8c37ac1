#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/types/StlMatShpType.h"

// A user material as the library files store it: the record of its implementation under
// a schema that says which one. Older records are brought to the current form on load.
class IRONCAT_EXPORT CUnknownMaterial : public platform::CObject, public VL_MAT::IStlMatShpType {
    PLATFORM_DECLARE_SERIAL(CUnknownMaterial)
public:
    CUnknownMaterial();
    CUnknownMaterial(const QString& name, const QString& symbol);
    explicit CUnknownMaterial(const VL_MAT::IStlMatShpType& type);
    ~CUnknownMaterial() override;

    std::unique_ptr<VL_MAT::IStlMatShpType> Clone() const override;
    std::unique_ptr<platform::CObject> CloneObject() const override;
    QString EditSpecDlg(VL_MAT2::CMatLibBase* library, int index, QWidget* parent) override;
    QString GetName() const override;
    void SetName(const QString& name) override;
    QString GetSymbol() const override;
    void SetSymbol(const QString& symbol) override;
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
    void AddSpec(const QString& name, const QString& code, double value, double areaValue) override;
    void ModifySpec(const QString& name, const QString& code, double value, double areaValue) override;
    VL_MAT::IStlMatSpec* GetFirstSpec() override;
    bool DeleteSpec(const QString& name) override;
    QString GetProportionUnit() const override;
    QString GetAreaUnit() const override;
    void SetProportionUnit(const QString& unit) override;
    void SetAreaUnit(const QString& unit) override;
    // Loading throws std::overflow_error ("未知材料格式") for a schema other than 1 to 3.
    void Serialize(platform::CArchive& ar) override;
    void ExchangePriceUnit(VL_MAT::IDlgControl* combo, bool toDialog) override;
    void RefreshDefPriceUnit(int row, VL_MAT::IGrid4IroncatSingle* grid) override;
    void ExchangeName(VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeSymbol(VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeKindCheck(int kind, VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeKindUnit(int kind, VL_MAT::IDlgControl* combo, bool toDialog) override;
    void ExchangeOther(int number, VL_MAT::IDlgControl* window, bool toDialog) override;
    void ReservedSlot(std::uint32_t first, std::uint32_t second) override;
    void RefreshSpecRow(int index, VL_MAT::ISpecListCtrl* list) const override;
    std::pair<bool, QString> GetKindUnit(int kind) const override;
    std::shared_ptr<VL_MAT::IStlMatShpType> Upgrade() override { return {}; }
    std::pair<bool, double> Calculator(int kind, const QString& userFolder, const QString& systemFolder) override;
    bool HasCalculator(int kind) const override;

    // The implementation; null only between creation by the archive and loading.
    VL_MAT::IStlMatShpType* Impl() const { return m_impl.get(); }

private:
    std::shared_ptr<VL_MAT::IStlMatShpType> m_impl;
};

// The oldest user material (schema 1): a standard section with its own name and symbol.
// Read only, and upgraded as soon as it is read.
class IRONCAT_EXPORT CNamedSpecType : public CStlMatShpType {
public:
    QString GetName() const override { return m_name; }
    void SetName(const QString& name) override { m_name = name; }
    QString GetSymbol() const override { return m_symbol; }
    void SetSymbol(const QString& symbol) override { m_symbol = symbol; }
    void Serialize(platform::CArchive& ar) override;
    // A coefficient material with the specifications' values as their mass, mass marked
    // as used with the specifications' unit.
    std::shared_ptr<VL_MAT::IStlMatShpType> Upgrade() override;

private:
    QString m_name = QStringLiteral("未命名");
    QString m_symbol;
};
