/*
 * Forwards a material's calls to the implementation held in m_impl, so callers keep one object
 * while the concrete type behind it can differ. A forwarded call without an implementation does
 * nothing or gives an empty, false, zero or null result. Loading picks the concrete type by the
 * archive's schema number, reads its record, then follows Upgrade until it returns null; storing
 * writes the implementation's own record. The code also reads the oldest kind of record and
 * converts it into a coefficient material, which is one step of that upgrade chain.
 */
#include "ironcat/types/UnknownMaterial.h"

#include "ironcat/model/Unit.h"
#include "ironcat/types/PricedCoefMaterial.h"
#include "platform/archive/CArchive.h"

#include <stdexcept>

// The 3 belongs with case 3 in Serialize: storing must write the layout that case reads. A changed
// layout needs a new number here and a new case there, with the older cases kept so existing
// libraries still load.
PLATFORM_IMPLEMENT_SERIAL(CUnknownMaterial, platform::CObject, platform::VERSIONABLE_SCHEMA | 3)

CUnknownMaterial::CUnknownMaterial() = default;

// New materials start in the priced form, the one read back under schema 3, so they can be stored
// as they are.
CUnknownMaterial::CUnknownMaterial(const QString& name, const QString& symbol)
    : m_impl(std::make_shared<CPricedCoefMaterial>(name, symbol))
{
}

// The result holds a priced material whatever the concrete type of the argument.
CUnknownMaterial::CUnknownMaterial(const VL_MAT::IStlMatShpType& type)
    : m_impl(std::make_shared<CPricedCoefMaterial>(type))
{
}

CUnknownMaterial::~CUnknownMaterial() = default;

// Clones the implementation too. Copying the shared pointer instead would leave both wrappers on
// one implementation, and an edit through either would show in the other. A wrapper without an
// implementation gives a copy without one.
std::unique_ptr<VL_MAT::IStlMatShpType> CUnknownMaterial::Clone() const
{
    auto copy = std::make_unique<CUnknownMaterial>();
    if (m_impl)
        copy->m_impl = m_impl->Clone();
    return copy;
}

// Makes the same deep copy as Clone but returns it through the other base class, so a change to
// one of the two belongs in both.
std::unique_ptr<platform::CObject> CUnknownMaterial::CloneObject() const
{
    auto copy = std::make_unique<CUnknownMaterial>();
    if (m_impl)
        copy->m_impl = m_impl->Clone();
    return copy;
}

QString CUnknownMaterial::EditSpecDlg(VL_MAT2::CMatLibBase* library, int index, QWidget* parent)
{
    return m_impl ? m_impl->EditSpecDlg(library, index, parent) : QString();
}

QString CUnknownMaterial::GetName() const
{
    return m_impl ? m_impl->GetName() : QString();
}

void CUnknownMaterial::SetName(const QString& name)
{
    if (m_impl)
        m_impl->SetName(name);
}

QString CUnknownMaterial::GetSymbol() const
{
    return m_impl ? m_impl->GetSymbol() : QString();
}

void CUnknownMaterial::SetSymbol(const QString& symbol)
{
    if (m_impl)
        m_impl->SetSymbol(symbol);
}

// Without an implementation the caller's container is left as it was, not cleared.
void CUnknownMaterial::GetSpecs(const QString& filter, VL_MAT::SpecPairs* specs) const
{
    if (m_impl)
        m_impl->GetSpecs(filter, specs);
}

bool CUnknownMaterial::IsSpecExist(const QString& name) const
{
    return m_impl && m_impl->IsSpecExist(name);
}

// The && stops before the call when there is no implementation, so the output arguments stay
// unwritten. Callers must test the result before they read them.
bool CUnknownMaterial::GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area,
                                         QString* areaUnit, double* volume, QString* volumeUnit, double* count,
                                         QString* countUnit, double* length, QString* lengthUnit) const
{
    return m_impl && m_impl->GetAllProportions(name, mass, massUnit, area, areaUnit, volume, volumeUnit, count,
                                               countUnit, length, lengthUnit);
}

bool CUnknownMaterial::GetProportionAndAreaRatio(const QString& name, double* mass, QString* massUnit, double* area,
                                                 QString* areaUnit) const
{
    return m_impl && m_impl->GetProportionAndAreaRatio(name, mass, massUnit, area, areaUnit);
}

void CUnknownMaterial::GetSpecTable(QStringList* codes, QStringList* names, QStringList* massValues,
                                    QStringList* massUnits, QStringList* areaValues, QStringList* areaUnits) const
{
    if (m_impl)
        m_impl->GetSpecTable(codes, names, massValues, massUnits, areaValues, areaUnits);
}

void CUnknownMaterial::FillSpecList(VL_MAT::ISpecListCtrl* list) const
{
    if (m_impl)
        m_impl->FillSpecList(list);
}

void CUnknownMaterial::AddSpec(const QString& name, const QString& code, double value, double areaValue)
{
    if (m_impl)
        m_impl->AddSpec(name, code, value, areaValue);
}

void CUnknownMaterial::ModifySpec(const QString& name, const QString& code, double value, double areaValue)
{
    if (m_impl)
        m_impl->ModifySpec(name, code, value, areaValue);
}

// Null also stands for a missing implementation, so callers have to check the result before use.
VL_MAT::IStlMatSpec* CUnknownMaterial::GetFirstSpec()
{
    return m_impl ? m_impl->GetFirstSpec() : nullptr;
}

bool CUnknownMaterial::DeleteSpec(const QString& name)
{
    return m_impl && m_impl->DeleteSpec(name);
}

QString CUnknownMaterial::GetProportionUnit() const
{
    return m_impl ? m_impl->GetProportionUnit() : QString();
}

QString CUnknownMaterial::GetAreaUnit() const
{
    return m_impl ? m_impl->GetAreaUnit() : QString();
}

void CUnknownMaterial::SetProportionUnit(const QString& unit)
{
    if (m_impl)
        m_impl->SetProportionUnit(unit);
}

void CUnknownMaterial::SetAreaUnit(const QString& unit)
{
    if (m_impl)
        m_impl->SetAreaUnit(unit);
}

// Both directions live here because the archive decides which one runs. Loading builds the new
// implementation in a local, so an exception while reading or upgrading leaves m_impl unchanged.
void CUnknownMaterial::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        // A wrapper never loaded still writes a readable (empty) material.
        if (m_impl)
            m_impl->Serialize(ar);
        else
            CPricedCoefMaterial().Serialize(ar);
        return;
    }
    std::shared_ptr<VL_MAT::IStlMatShpType> current;
    // The schema number says which class wrote the record, and that class must read it: the
    // layouts differ, and the wrong reader would take the following bytes for its own fields. An
    // unknown number throws before anything of the record is read.
    switch (ar.GetObjectSchema()) {
    case 1:
        current = std::make_shared<CNamedSpecType>();
        break;
    case 2:
        current = std::make_shared<CCoefMaterial>();
        break;
    case 3:
        current = std::make_shared<CPricedCoefMaterial>();
        break;
    default:
        throw std::overflow_error("未知材料格式");
    }
    current->Serialize(ar);
    // Upgrade returns the next newer form, or null when there is none. A schema 1 record becomes a
    // CCoefMaterial here and is then asked again, so each class needs to know just its direct
    // successor. A class that returned a new object without end would keep this loop from
    // finishing.
    while (auto next = current->Upgrade())
        current = std::move(next);
    m_impl = std::move(current);
}

// The Exchange methods pass toDialog on unchanged. Without an implementation the control is not
// touched in either direction.
void CUnknownMaterial::ExchangePriceUnit(VL_MAT::IDlgControl* combo, bool toDialog)
{
    if (m_impl)
        m_impl->ExchangePriceUnit(combo, toDialog);
}

void CUnknownMaterial::RefreshDefPriceUnit(int row, VL_MAT::IGrid4IroncatSingle* grid)
{
    if (m_impl)
        m_impl->RefreshDefPriceUnit(row, grid);
}

void CUnknownMaterial::ExchangeName(VL_MAT::IDlgControl* window, bool toDialog)
{
    if (m_impl)
        m_impl->ExchangeName(window, toDialog);
}

void CUnknownMaterial::ExchangeSymbol(VL_MAT::IDlgControl* window, bool toDialog)
{
    if (m_impl)
        m_impl->ExchangeSymbol(window, toDialog);
}

void CUnknownMaterial::ExchangeKindCheck(int kind, VL_MAT::IDlgControl* window, bool toDialog)
{
    if (m_impl)
        m_impl->ExchangeKindCheck(kind, window, toDialog);
}

void CUnknownMaterial::ExchangeKindUnit(int kind, VL_MAT::IDlgControl* combo, bool toDialog)
{
    if (m_impl)
        m_impl->ExchangeKindUnit(kind, combo, toDialog);
}

void CUnknownMaterial::ExchangeOther(int number, VL_MAT::IDlgControl* window, bool toDialog)
{
    if (m_impl)
        m_impl->ExchangeOther(number, window, toDialog);
}

void CUnknownMaterial::ReservedSlot(std::uint32_t first, std::uint32_t second)
{
    if (m_impl)
        m_impl->ReservedSlot(first, second);
}

void CUnknownMaterial::RefreshSpecRow(int index, VL_MAT::ISpecListCtrl* list) const
{
    if (m_impl)
        m_impl->RefreshSpecRow(index, list);
}

std::pair<bool, QString> CUnknownMaterial::GetKindUnit(int kind) const
{
    // Callers read the flag first; false with an empty text is also the answer of a wrapper
    // without an implementation.
    return m_impl ? m_impl->GetKindUnit(kind) : std::pair<bool, QString> {false, QString()};
}

std::pair<bool, double> CUnknownMaterial::Calculator(int kind, const QString& userFolder, const QString& systemFolder)
{
    return m_impl ? m_impl->Calculator(kind, userFolder, systemFolder) : std::pair<bool, double> {false, 0.0};
}

bool CUnknownMaterial::HasCalculator(int kind) const
{
    return m_impl && m_impl->HasCalculator(kind);
}

// The inherited section record comes first and the two texts follow it. Storing and loading must
// keep this same order, since nothing in the stream marks the fields.
void CNamedSpecType::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        CStlMatShpType::Serialize(ar);
        ar << m_name << m_symbol;
        return;
    }
    CStlMatShpType::Serialize(ar);
    ar >> m_name >> m_symbol;
}

// Moves the name, symbol and specifications into a new object and leaves this one unchanged. The
// result has one mass unit for the whole material, whereas here the specifications each report a
// unit text of their own.
std::shared_ptr<VL_MAT::IStlMatShpType> CNamedSpecType::Upgrade()
{
    auto material = std::make_shared<CCoefMaterial>(m_name, m_symbol);
    // The old type reported its mass in that unit; without mass in use the upgraded
    // material would show no unit at all.
    material->UnitDefCoef().SetUnit(0, GetProportionUnit());
    // Each pass sets the unit in slot 0 again, so the last specification's unit is the one that
    // stays. With no specifications the loop is skipped and the unit set before it remains.
    for (int i = 0; i < GetSpecCount(); ++i) {
        const CSpecStlMatShpType* spec = GetSpecAt(i);
        // The unit table turns the text into its stored unit.
        material->UnitDefCoef().SetUnit(0, UNIT::CUnitFactory::GetObj().GetPtrStoredUnit(spec->GetUnitText()));
        material->PutSpec(std::make_unique<CMatSpec>(spec->GetName(), spec->GetCode(), spec->GetValue()));
    }
    // Adding mass to the defaults, with the value 0.0, is what marks it as used; it also happens
    // for a material without specifications.
    material->UnitDefCoef().Defaults().Add(ICoefStorage::mass, 0.0);
    return material;
}
