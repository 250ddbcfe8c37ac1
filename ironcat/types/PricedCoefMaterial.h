/*
 * Wraps a CCoefMaterial and adds one text, the default price unit, behind the same IStlMatShpType
 * interface. Names, specifications, coefficients and kind units live in the embedded material, so
 * changes made through this class or through Material() act on the same data. Since this is
 * already the current form, Upgrade hands back nothing and the caller goes on using the object it
 * has.
 */
#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/types/CoefMaterial.h"

// The current form of a user material: a coefficient material with a default price unit.
class IRONCAT_EXPORT CPricedCoefMaterial : public VL_MAT::IStlMatShpType {
public:
    CPricedCoefMaterial() = default;
    CPricedCoefMaterial(const QString& name, const QString& symbol) : m_material(name, symbol) {}
    // The overload is chosen by the static type of the argument. A material passed as an
    // IStlMatShpType reference lands here and keeps only name, symbol and used kinds with their
    // units; its specifications, and any price unit, are dropped. To copy those as well, pass the
    // concrete type or use Clone.
    explicit CPricedCoefMaterial(const VL_MAT::IStlMatShpType& type) : m_material(type) {}
    // Holds a copy of the material and an empty price unit.
    explicit CPricedCoefMaterial(const CCoefMaterial& material) : m_material(material) {}
    // Copies the material through CCoefMaterial's copy constructor, and the price unit with it;
    // Clone relies on this.
    CPricedCoefMaterial(const CPricedCoefMaterial& other) = default;
    // Follows from CCoefMaterial, whose assignment is deleted too; contents are exchanged through
    // its Swap instead.
    CPricedCoefMaterial& operator=(const CPricedCoefMaterial&) = delete;
    ~CPricedCoefMaterial() override;

    std::unique_ptr<VL_MAT::IStlMatShpType> Clone() const override;
    // Always empty, as this class does not derive from platform::CObject; Clone is the way to get
    // a copy.
    std::unique_ptr<platform::CObject> CloneObject() const override { return {}; }
    QString EditSpecDlg(VL_MAT2::CMatLibBase* library, int index, QWidget* parent) override;
    QString GetName() const override { return m_material.GetName(); }
    void SetName(const QString& name) override { m_material.SetName(name); }
    QString GetSymbol() const override { return m_material.GetSymbol(); }
    void SetSymbol(const QString& symbol) override { m_material.SetSymbol(symbol); }
    void GetSpecs(const QString& filter, VL_MAT::SpecPairs* specs) const override { m_material.GetSpecs(filter, specs); }
    bool IsSpecExist(const QString& name) const override { return m_material.IsSpecExist(name); }
    bool GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area, QString* areaUnit,
                           double* volume, QString* volumeUnit, double* count, QString* countUnit, double* length,
                           QString* lengthUnit) const override;
    bool GetProportionAndAreaRatio(const QString& name, double* mass, QString* massUnit, double* area,
                                   QString* areaUnit) const override;
    void GetSpecTable(QStringList* codes, QStringList* names, QStringList* massValues, QStringList* massUnits,
                      QStringList* areaValues, QStringList* areaUnits) const override;
    void FillSpecList(VL_MAT::ISpecListCtrl* list) const override { m_material.FillSpecList(list); }
    void AddSpec(const QString& name, const QString& code, double mass, double area) override;
    void ModifySpec(const QString& name, const QString& code, double mass, double area) override;
    // Always null, because CCoefMaterial keeps CMatSpec objects, which are not IStlMatSpec.
    // Callers must check the result and reach specifications by name or through Material().
    VL_MAT::IStlMatSpec* GetFirstSpec() override { return m_material.GetFirstSpec(); }
    bool DeleteSpec(const QString& name) override { return m_material.DeleteSpec(name); }
    // The proportion unit is that of kind 0 and the area unit that of kind 1; each is empty while
    // its kind is not used.
    QString GetProportionUnit() const override { return m_material.GetProportionUnit(); }
    QString GetAreaUnit() const override { return m_material.GetAreaUnit(); }
    // Setting a unit does not make its kind used, so the matching getter can still return empty
    // text afterwards.
    void SetProportionUnit(const QString& unit) override { m_material.SetProportionUnit(unit); }
    void SetAreaUnit(const QString& unit) override { m_material.SetAreaUnit(unit); }
    void Serialize(platform::CArchive& ar) override;
    void ExchangePriceUnit(VL_MAT::IDlgControl* combo, bool toDialog) override;
    void RefreshDefPriceUnit(int row, VL_MAT::IGrid4IroncatSingle* grid) override;
    void ExchangeName(VL_MAT::IDlgControl* window, bool toDialog) override { m_material.ExchangeName(window, toDialog); }
    void ExchangeSymbol(VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeKindCheck(int kind, VL_MAT::IDlgControl* window, bool toDialog) override;
    void ExchangeKindUnit(int kind, VL_MAT::IDlgControl* combo, bool toDialog) override;
    void ExchangeOther(int number, VL_MAT::IDlgControl* window, bool toDialog) override;
    void ReservedSlot(std::uint32_t first, std::uint32_t second) override { m_material.ReservedSlot(first, second); }
    // An index outside the specifications throws platform::CInvalidArgException from the embedded
    // material.
    void RefreshSpecRow(int index, VL_MAT::ISpecListCtrl* list) const override { m_material.RefreshSpecRow(index, list); }
    std::pair<bool, QString> GetKindUnit(int kind) const override { return m_material.GetKindUnit(kind); }
    std::shared_ptr<VL_MAT::IStlMatShpType> Upgrade() override { return {}; }
    std::pair<bool, double> Calculator(int kind, const QString& userFolder, const QString& systemFolder) override;
    bool HasCalculator(int kind) const override { return m_material.HasCalculator(kind); }

    const QString& GetPriceUnit() const { return m_priceUnit; }
    // Stores the text unchecked; it reaches a dialog or grid only at the next ExchangePriceUnit or
    // RefreshDefPriceUnit call.
    void SetPriceUnit(const QString& priceUnit) { m_priceUnit = priceUnit; }
    // Gives direct access to the live material, not a copy: swapping or editing it changes this
    // object at once but leaves the price unit as it was.
    CCoefMaterial& Material() { return m_material; }
    const CCoefMaterial& Material() const { return m_material; }

private:
    CCoefMaterial m_material;
    // Empty means that no default price unit is set, which is the state after every constructor
    // except the copy constructor.
    QString m_priceUnit;
};
