/*
 * Implements the priced material mostly by forwarding to the embedded coefficient material, which
 * holds the specifications, coefficients and units. The price unit is handled here alone: it is
 * appended to the material's stored record, exchanged with a combo box and written to the grid.
 * Loading replaces both parts together, after both have been read.
 */
#include "ironcat/types/PricedCoefMaterial.h"

#include "ironcat/model/DlgControls.h"
#include "platform/archive/CArchive.h"

CPricedCoefMaterial::~CPricedCoefMaterial() = default;

std::unique_ptr<VL_MAT::IStlMatShpType> CPricedCoefMaterial::Clone() const
{
    return std::make_unique<CPricedCoefMaterial>(*this);
}

QString CPricedCoefMaterial::EditSpecDlg(VL_MAT2::CMatLibBase* library, int index, QWidget* parent)
{
    // Passes this object as the type shown, so the dialog gets the priced material and not the
    // embedded one, while the specification edited belongs to m_material.
    return m_material.EditSpecDlgAs(this, library, index, parent);
}

bool CPricedCoefMaterial::GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area,
                                            QString* areaUnit, double* volume, QString* volumeUnit, double* count,
                                            QString* countUnit, double* length, QString* lengthUnit) const
{
    return m_material.GetAllProportions(name, mass, massUnit, area, areaUnit, volume, volumeUnit, count, countUnit,
                                        length, lengthUnit);
}

bool CPricedCoefMaterial::GetProportionAndAreaRatio(const QString& name, double* mass, QString* massUnit,
                                                    double* area, QString* areaUnit) const
{
    return m_material.GetProportionAndAreaRatio(name, mass, massUnit, area, areaUnit);
}

void CPricedCoefMaterial::GetSpecTable(QStringList* codes, QStringList* names, QStringList* massValues,
                                       QStringList* massUnits, QStringList* areaValues, QStringList* areaUnits) const
{
    m_material.GetSpecTable(codes, names, massValues, massUnits, areaValues, areaUnits);
}

void CPricedCoefMaterial::AddSpec(const QString& name, const QString& code, double mass, double area)
{
    m_material.AddSpec(name, code, mass, area);
}

void CPricedCoefMaterial::ModifySpec(const QString& name, const QString& code, double mass, double area)
{
    m_material.ModifySpec(name, code, mass, area);
}

void CPricedCoefMaterial::Serialize(platform::CArchive& ar)
{
    // The price unit follows the material's record, and loading must read in that same order.
    if (ar.IsStoring()) {
        m_material.Serialize(ar);
        ar << m_priceUnit;
        return;
    }
    // Reads into locals first: if either read throws, the object keeps its old material and price
    // unit. Swap then puts the loaded material in place, as CCoefMaterial has no assignment.
    CCoefMaterial material;
    material.Serialize(ar);
    const QString priceUnit = ar.ReadString();
    m_material.Swap(material);
    m_priceUnit = priceUnit;
}

void CPricedCoefMaterial::ExchangePriceUnit(VL_MAT::IDlgControl* combo, bool toDialog)
{
    if (!toDialog) {
        m_priceUnit = combo->GetWindowText();
        return;
    }
    // An empty unit is shown through index -1 instead of a text search, so no listed unit is asked
    // for.
    if (m_priceUnit.isEmpty())
        combo->SetCurSel(-1);
    else
        combo->SelectString(m_priceUnit);
}

void CPricedCoefMaterial::RefreshDefPriceUnit(int row, VL_MAT::IGrid4IroncatSingle* grid)
{
    // This is where the grid row receives the unit; the embedded material's own version does
    // nothing, so forwarding would leave the row unchanged.
    grid->SetDefPriceUnit(row, m_priceUnit);
}

void CPricedCoefMaterial::ExchangeSymbol(VL_MAT::IDlgControl* window, bool toDialog)
{
    m_material.ExchangeSymbol(window, toDialog);
}

void CPricedCoefMaterial::ExchangeKindCheck(int kind, VL_MAT::IDlgControl* window, bool toDialog)
{
    m_material.ExchangeKindCheck(kind, window, toDialog);
}

void CPricedCoefMaterial::ExchangeKindUnit(int kind, VL_MAT::IDlgControl* combo, bool toDialog)
{
    m_material.ExchangeKindUnit(kind, combo, toDialog);
}

void CPricedCoefMaterial::ExchangeOther(int number, VL_MAT::IDlgControl* window, bool toDialog)
{
    // CCoefMaterial's version is empty, so this currently has no effect for any number.
    m_material.ExchangeOther(number, window, toDialog);
}

std::pair<bool, double> CPricedCoefMaterial::Calculator(int kind, const QString& userFolder,
                                                        const QString& systemFolder)
{
    return m_material.Calculator(kind, userFolder, systemFolder);
}
