#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace platform {
class CArchive;
class CObject;
} // namespace platform

namespace VL_MAT2 {
class CMatLibBase;
}

namespace VL_MAT {

class IDlgControl;
class ISpecListCtrl;
class IGrid4IroncatSingle;

// (code, name) of each specification.
using SpecPairs = std::vector<std::pair<QString, QString>>;

// One specification of a standard section.
class IRONCAT_EXPORT IStlMatSpec {
public:
    virtual ~IStlMatSpec();
    // The area arguments are taken by the types that keep an area per specification.
    virtual void Set(const QString& name, const QString& code, const QString& unit, double value,
                     const QString& areaUnit, double areaValue) = 0;
    virtual QString GetName() const = 0;
    virtual QString GetCode() const = 0;
    virtual QString GetValueText() const = 0;
    virtual double GetValue() const = 0;
    virtual QString GetUnitText() const = 0;
};

// A steel section or material type of the library: its specifications, their values per
// calculation kind (0 mass, 1 area, 2 volume, 3 count, 4 length), its stored form and
// how it shows itself in the editor's dialogs.
class IRONCAT_EXPORT IStlMatShpType {
public:
    virtual ~IStlMatShpType();
    virtual std::unique_ptr<IStlMatShpType> Clone() const = 0;
    virtual std::unique_ptr<platform::CObject> CloneObject() const = 0;
    // index -1 adds a specification, any other edits the one at that index; the code of
    // the specification added or edited, empty when nothing was.
    virtual QString EditSpecDlg(VL_MAT2::CMatLibBase* library, int index, QWidget* parent) = 0;
    virtual QString GetName() const = 0;
    virtual void SetName(const QString& name) = 0;
    virtual QString GetSymbol() const = 0;
    virtual void SetSymbol(const QString& symbol) = 0;
    // Appends every specification whose code begins with the filter (all for an empty one).
    virtual void GetSpecs(const QString& filter, SpecPairs* specs) const = 0;
    virtual bool IsSpecExist(const QString& name) const = 0;
    virtual bool GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area,
                                   QString* areaUnit, double* volume, QString* volumeUnit, double* count,
                                   QString* countUnit, double* length, QString* lengthUnit) const = 0;
    virtual bool GetProportionAndAreaRatio(const QString& name, double* mass, QString* massUnit, double* area,
                                           QString* areaUnit) const = 0;
    virtual void GetSpecTable(QStringList* codes, QStringList* names, QStringList* massValues,
                              QStringList* massUnits, QStringList* areaValues, QStringList* areaUnits) const = 0;
    virtual void FillSpecList(ISpecListCtrl* list) const = 0;
    virtual void AddSpec(const QString& name, const QString& code, double value, double areaValue) = 0;
    virtual void ModifySpec(const QString& name, const QString& code, double value, double areaValue) = 0;
    virtual IStlMatSpec* GetFirstSpec() = 0;
    virtual bool DeleteSpec(const QString& name) = 0;
    virtual QString GetProportionUnit() const = 0;
    virtual QString GetAreaUnit() const = 0;
    virtual void SetProportionUnit(const QString& unit) = 0;
    virtual void SetAreaUnit(const QString& unit) = 0;
    virtual void Serialize(platform::CArchive& ar) = 0;
    virtual void ExchangePriceUnit(IDlgControl* combo, bool toDialog) = 0;
    virtual void RefreshDefPriceUnit(int row, IGrid4IroncatSingle* grid) = 0;
    virtual void ExchangeName(IDlgControl* window, bool toDialog) = 0;
    virtual void ExchangeSymbol(IDlgControl* window, bool toDialog) = 0;
    virtual void ExchangeKindCheck(int kind, IDlgControl* window, bool toDialog) = 0;
    virtual void ExchangeKindUnit(int kind, IDlgControl* combo, bool toDialog) = 0;
    virtual void ExchangeOther(int number, IDlgControl* window, bool toDialog) = 0;
    virtual void ReservedSlot(std::uint32_t first, std::uint32_t second) = 0;
    virtual void RefreshSpecRow(int index, ISpecListCtrl* list) const = 0;
    // (whether the kind is used, its unit text)
    virtual std::pair<bool, QString> GetKindUnit(int kind) const = 0;
    // The type in its current form, or empty when this is it.
    virtual std::shared_ptr<IStlMatShpType> Upgrade() = 0;
    // Folder paths end with a separator.
    virtual std::pair<bool, double> Calculator(int kind, const QString& userFolder, const QString& systemFolder) = 0;
    virtual bool HasCalculator(int kind) const = 0;

protected:
    IStlMatShpType() = default;
    IStlMatShpType(const IStlMatShpType&) = default;
    IStlMatShpType& operator=(const IStlMatShpType&) = default;
};

} // namespace VL_MAT
