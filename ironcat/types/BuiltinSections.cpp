/*
 * Computes the surface area of standard steel sections from the numbers in a specification name.
 * AreaByRule holds the formulas; the section macro ties each class to one rule and also records
 * that rule under the type name during static initialization. The area is therefore reachable from
 * an object through GetAreaRatio, or from a type name alone through AreaBySectionRule, with the
 * same result. Plates stand apart: their ratio is constant and they are not in the rule map.
 */
#include "ironcat/types/BuiltinSections.h"

#include "corestone/services/SplitStr.h"
#include "platform/text/DecimalText.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <map>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace VL_MAT {

QString AreaByRule(int rule, const QString& specName)
{
    // 0.003 / sin(60°) is about 0.0034641, so a first number of 17 gives 0.0588897 under rule 4.
    static const double hexagon = 0.003 / std::sin(std::numbers::pi / 3);
    const std::vector<double> d = misc::CSplitStr::GetVal(specName);
    // How many numbers each rule reads, indexed by the rule itself; entry 0 is only a filler. A
    // new rule needs an entry here, a higher limit in the test below and a case in the switch.
    const std::size_t used[] = {0, 1, 2, 1, 1, 1, 3, 2, 2};
    if (rule < 1 || rule > 8 || d.empty() || d.size() < used[rule])
        return u"0"_s;
    double area = 0.0;
    switch (rule) {
    case 1:
        area = d[0] * 0.004;
        break;
    case 2:
        // With the numbers 200 and 100 this is (400 + 400) * 0.001 = 0.8.
        area = (2 * d[0] + 4 * d[1]) * 0.001;
        break;
    case 3:
        area = d[0] * 0.00314;
        break;
    case 4:
        area = d[0] * hexagon;
        break;
    case 5:
        area = d[0] * 0.003314001657000829;
        break;
    case 6:
        // With 100, 50 and 20 this is (100 + 2 * 70) * 0.002 = 0.48. Rule 7 is the same sum
        // without the third number.
        area = (d[0] + 2 * (d[1] + d[2])) * 0.002;
        break;
    case 7:
        area = (d[0] + 2 * d[1]) * 0.002;
        break;
    case 8:
        area = (d[0] + d[1]) * 0.002;
        break;
    }
    return platform::shownNumberText(area);
}

} // namespace VL_MAT

namespace {

// The area rule of each section above by its type name.
std::map<QString, int>& areaRules()
{
    // A local static is built on first use, so the map exists when the first registration runs
    // during static initialization.
    static std::map<QString, int> rules;
    return rules;
}

bool registerAreaRule(const char16_t* typeName, int rule)
{
    areaRules()[QString::fromUtf16(typeName)] = rule;
    return true;
}

} // namespace

namespace VL_MAT {

std::optional<double> AreaBySectionRule(const QString& typeName, const QString& specName)
{
    const auto found = areaRules().find(typeName);
    if (found == areaRules().end())
        return std::nullopt;
    // The value goes through the text of AreaByRule, so it is the rounded number that GetAreaRatio
    // shows and not the full product. The text "0" for an unusable name ends as no value.
    const double area = platform::wtof(AreaByRule(found->second, specName));
    return area != 0.0 ? std::optional<double>(area) : std::nullopt;
}

} // namespace VL_MAT

// Rule is used twice, for GetAreaRatio and for the registration, which keeps both ways in step.
// NameText is the map key: a second section with the same name would replace the rule of the
// first. The constant exists only so that its initializer runs the registration.
#define IRONCAT_DEFINE_SECTION(ClassName, NameText, SymbolText, Rule)                                    \
    PLATFORM_IMPLEMENT_SERIAL(ClassName, CStlMatShpType, platform::VERSIONABLE_SCHEMA | 1)              \
    QString ClassName::GetName() const { return QString::fromUtf16(NameText); }                         \
    QString ClassName::GetSymbol() const { return QString::fromUtf16(SymbolText); }                     \
    QString ClassName::GetAreaRatio(const QString& specName) const { return VL_MAT::AreaByRule(Rule, specName); } \
    [[maybe_unused]] static const bool ClassName##AreaRule = registerAreaRule(NameText, Rule);

// Sections may share a rule: an angle iron and a square bar whose first number is 50 both give 50
// * 0.004 = 0.2.
IRONCAT_DEFINE_SECTION(CAngleIron, u"角钢", u"1", 1)
IRONCAT_DEFINE_SECTION(CSteelTube, u"钢管", u"5", 3)
IRONCAT_DEFINE_SECTION(CCircinalIron, u"圆钢", u"8", 3)
IRONCAT_DEFINE_SECTION(CHShapeIron, u"H型钢", u"9", 2)
IRONCAT_DEFINE_SECTION(CScrewThreadIron, u"螺纹钢", u"11", 3)
IRONCAT_DEFINE_SECTION(CFlatIron, u"热轧扁钢", u"13", 8)
IRONCAT_DEFINE_SECTION(CQuadrateIron, u"方钢", u"14", 1)
IRONCAT_DEFINE_SECTION(CQuadrateIronTube, u"方钢管", u"15", 1)
IRONCAT_DEFINE_SECTION(CHexagonIron, u"六角钢", u"16", 4)
IRONCAT_DEFINE_SECTION(CEightSquareIron, u"八角钢", u"17", 5)
IRONCAT_DEFINE_SECTION(CInvoluteSlotIron, u"冷弯内卷边槽钢", u"18", 6)
IRONCAT_DEFINE_SECTION(CEversionSlotIron, u"冷弯外卷边槽钢", u"19", 6)
IRONCAT_DEFINE_SECTION(CEqualSideSlotIron, u"冷弯等边槽钢", u"20", 7)
IRONCAT_DEFINE_SECTION(CInequilateralAngleIron, u"冷弯不等边角钢", u"21", 8)
IRONCAT_DEFINE_SECTION(CEquilateralAngleIron, u"冷弯等边角钢", u"22", 1)
IRONCAT_DEFINE_SECTION(CHdSeamlessRectTube, u"冷拔无缝矩形钢管", u"23", 8)
IRONCAT_DEFINE_SECTION(CHdSeamlessSquareTube, u"冷拔无缝方形钢管", u"24", 1)

PLATFORM_IMPLEMENT_SERIAL(CArmorPlate, CStlMatShpType, platform::VERSIONABLE_SCHEMA | 1)

QString CArmorPlate::GetName() const
{
    return u"钢板"_s;
}

QString CArmorPlate::GetSymbol() const
{
    return u"4"_s;
}

// Each square metre of plate has two square metres of surface, whatever the specification.
QString CArmorPlate::GetAreaRatio(const QString&) const
{
    return u"2"_s;
}

QString CArmorPlate::GetAreaUnit() const
{
    return u"m2/m2"_s;
}

// A known name takes mass and area from GetProportionAndAreaRatio and gets 0 for the other kinds.
// An unknown name returns false. An empty name gives 1 for mass and area. The units of volume,
// count and length are not written in any of these cases.
bool CArmorPlate::GetAllProportions(const QString& name, double* mass, QString* massUnit, double* area,
                                    QString* areaUnit, double* volume, QString*, double* count, QString*,
                                    double* length, QString*) const
{
    if (GetProportionAndAreaRatio(name, mass, massUnit, area, areaUnit)) {
        *volume = 0.0;
        *count = 0.0;
        *length = 0.0;
        return true;
    }
    if (!name.isEmpty())
        return false;
    *mass = 1.0;
    *massUnit = GetProportionUnit();
    *area = 1.0;
    *areaUnit = u"m2/m2"_s;
    return true;
}

bool CArmorPlate::HasCalculator(int kind) const
{
    return kind == 0 || kind == 1;
}

bool CArmorPlate::ShowsKind(int kind) const
{
    return kind == 0 || kind == 1;
}

// The two headings, mass and area, have to match the order of SpecRowTexts and the kinds 0 and 1
// of ShowsKind. The mass unit is read from the first specification.
QStringList CArmorPlate::SpecListTitles() const
{
    return {platform::formatText(u"质量(%s)", GetSpecAt(0)->GetUnitText()),
            platform::formatText(u"面积(%s)", GetAreaUnit())};
}

QStringList CArmorPlate::SpecRowTexts(const CSpecStlMatShpType& spec) const
{
    return {spec.GetValueText(), GetAreaRatio(spec.GetName())};
}

// Differs from the plain plate only in class, name and symbol; ratio, units and list columns are
// inherited.
PLATFORM_IMPLEMENT_SERIAL(CFlowerPatternArmorPlate, CArmorPlate, platform::VERSIONABLE_SCHEMA | 1)

QString CFlowerPatternArmorPlate::GetName() const
{
    return u"花纹钢板"_s;
}

QString CFlowerPatternArmorPlate::GetSymbol() const
{
    return u"27"_s;
}
