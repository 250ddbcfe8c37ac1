#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/types/StlMatShpType.h"

#include <optional>

// The standard sections whose area per metre follows from the numbers in a
// specification's name. Each has its fixed name and symbol.
#define IRONCAT_DECLARE_SECTION(ClassName, BaseClass)                          \
    class IRONCAT_EXPORT ClassName : public BaseClass {                        \
        PLATFORM_DECLARE_SERIAL(ClassName)                                     \
    public:                                                                    \
        QString GetName() const override;                                      \
        QString GetSymbol() const override;                                    \
        QString GetAreaRatio(const QString& specName) const override;          \
    };

IRONCAT_DECLARE_SECTION(CAngleIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CSteelTube, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CCircinalIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CHShapeIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CScrewThreadIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CFlatIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CQuadrateIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CQuadrateIronTube, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CHexagonIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CEightSquareIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CInvoluteSlotIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CEversionSlotIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CEqualSideSlotIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CInequilateralAngleIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CEquilateralAngleIron, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CHdSeamlessRectTube, CStlMatShpType)
IRONCAT_DECLARE_SECTION(CHdSeamlessSquareTube, CStlMatShpType)

// Plates: mass and area only, the area per square metre of plate.
class IRONCAT_EXPORT CArmorPlate : public CStlMatShpType {
    PLATFORM_DECLARE_SERIAL(CArmorPlate)
public:
    QString GetName() const override;
    QString GetSymbol() const override;
    QString GetAreaRatio(const QString& specName) const override;
    QString GetAreaUnit() const override;
    bool GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area, QString* areaUnit,
                           double* volume, QString* volumeUnit, double* count, QString* countUnit, double* length,
                           QString* lengthUnit) const override;
    bool HasCalculator(int kind) const override;

protected:
    bool ShowsKind(int kind) const override;
    QStringList SpecListTitles() const override;
    QStringList SpecRowTexts(const CSpecStlMatShpType& spec) const override;
};

class IRONCAT_EXPORT CFlowerPatternArmorPlate : public CArmorPlate {
    PLATFORM_DECLARE_SERIAL(CFlowerPatternArmorPlate)
public:
    QString GetName() const override;
    QString GetSymbol() const override;
};

namespace VL_MAT {

// The area per metre by one of the dimension rules (1 to 8) from the numbers of a
// specification name, as "%g" text; "0" when the name holds fewer numbers than the
// rule uses.
IRONCAT_EXPORT QString AreaByRule(int rule, const QString& specName);

// The area per metre that the standard section of that type name computes from a
// specification name; none for a type without such a rule or a name that gives 0.
IRONCAT_EXPORT std::optional<double> AreaBySectionRule(const QString& typeName, const QString& specName);

} // namespace VL_MAT
