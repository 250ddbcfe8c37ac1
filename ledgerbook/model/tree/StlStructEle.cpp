/*
 * Implements two stored layouts of a steel component and the step that turns an old record into a
 * newer one. Reading climbs a chain: CStlStructEle builds a CStlStructEle2, which hands over to an
 * installed function if there is one. Result rows are made by class name through
 * CNodeClassRegistry, so this code names no concrete row type. Amounts come from TotalOfKind,
 * which leaves the coefficient out; GetStatAmounts multiplies it in, while the property rows show
 * the bare sums.
 */
#include "ledgerbook/model/tree/StlStructEle.h"

#include "ironcat/model/StatType.h"
#include "traitboard/model/PropInfo.h"
#include "ledgerbook/model/tree/ElementResult.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ledgerbook/model/tree/TotalSinks.h"
#include "platform/text/NumberText.h"

using ELEMENT::CEleAndRstBase;

PLATFORM_IMPLEMENT_SERIAL(CStlStructEle, ELEMENT::CElement, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CStlStructEle2, CElement2, platform::VERSIONABLE_SCHEMA | 1)

namespace {

// Null both for a name the registry does not list and for a class that is not a CElementResult.
std::unique_ptr<CElementResult> newRowOfClass(const QString& className)
{
    std::unique_ptr<CEleAndRstBase> node = ELEMENT::CNodeClassRegistry::Singleton().Create(className);
    // Ownership moves only once the cast has succeeded; a node of another kind stays with `node`
    // and is deleted on return.
    if (auto* row = dynamic_cast<CElementResult*>(node.get())) {
        node.release();
        return std::unique_ptr<CElementResult>(row);
    }
    return nullptr;
}

CStlStructEle2::UpgradeStep& upgradeStep()
{
    // The one slot behind SetUpgradeStep and Upgrade: null until a step is installed, and a later
    // install replaces the earlier one.
    static CStlStructEle2::UpgradeStep step = nullptr;
    return step;
}

} // namespace

std::unique_ptr<CEleAndRstBase> CStlStructEle::Clone() const
{
    // Plain new, because make_unique cannot reach the protected copy constructor.
    return std::unique_ptr<CEleAndRstBase>(new CStlStructEle(*this));
}

std::unique_ptr<CEleAndRstBase> CStlStructEle::Upgrade()
{
    return std::make_unique<CStlStructEle2>(static_cast<const ELEMENT::CElement&>(*this));
}

std::unique_ptr<CElementResult> CStlStructEle::NewResultRow() const
{
    return newRowOfClass(QStringLiteral("CSSResult35"));
}

void CStlStructEle2::SetUpgradeStep(UpgradeStep step)
{
    upgradeStep() = step;
}

std::unique_ptr<CEleAndRstBase> CStlStructEle2::Clone() const
{
    return std::unique_ptr<CEleAndRstBase>(new CStlStructEle2(*this));
}

std::unique_ptr<CEleAndRstBase> CStlStructEle2::Upgrade()
{
    // The later layouts derive from this class and answer their own next step.
    if (GetRuntimeClass() != &CStlStructEle2::class_record() || !upgradeStep())
        return nullptr;
    // Without the exact class test above, a derived layout that does not override Upgrade would be
    // rebuilt from its CStlStructEle2 part alone.
    return upgradeStep()(*this);
}

std::unique_ptr<CElementResult> CStlStructEle2::NewResultRow() const
{
    return newRowOfClass(QStringLiteral("CSSResult60"));
}

void CStlStructEle2::SetCurItem(int itemRow, int subRow)
{
    if (CElementResult* row = ResultAt(itemRow))
        row->MakeCurrentItem(subRow);
}

double CStlStructEle2::TotalOfKind(const CStatType& kind) const
{
    double total = 0.0;
    // The IsResult test is what makes the static_cast valid; other children add nothing. Rows of
    // 2.5 and 4.0 with a supplement of 1.0 give 7.5.
    for (const CEleAndRstBase* child : Children())
        if (child->IsResult())
            total += static_cast<const CElementResult*>(child)->GetValueOfKind(kind);
    return total + SupplementOfKind(kind);
}

// No supplement at this level; an override reaches every total through the virtual call in
// TotalOfKind.
double CStlStructEle2::SupplementOfKind(const CStatType&) const { return 0.0; }

CStatTypeAmountAry CStlStructEle2::GetStatAmounts(const CStatTypeArray& kinds) const
{
    std::vector<CStatTypeAmount> amounts;
    // One entry per kind, in the order asked for, zero totals included. A total of 7.5 with a
    // coefficient of 3 is reported as 22.5.
    for (int i = 0; i < kinds.GetCount(); ++i)
        amounts.emplace_back(kinds.GetAt(i), TotalOfKind(kinds.GetAt(i)) * GetCoef());
    return CStatTypeAmountAry(amounts);
}

void CStlStructEle2::SheetWalk(IElementSink& visitor, const QString& path, double factor, const CStatTypeArray& kinds)
{
    // The separator goes in only after a non-empty path: "A" and "B" give "A\B", an empty path
    // gives just "B".
    const QString name = path.isEmpty() ? GetPlainName() : path + u'\\' + GetPlainName();
    // Coefficients multiply on the way down: a factor of 2 from above and an own coefficient of 3
    // pass on 6. The rows are only counted here; a visitor that wants them reads them from the
    // component.
    visitor.AddElement(this, name, ChildCount(), factor * GetCoef(), kinds);
}

void CStlStructEle2::GetPropertys(std::vector<CPropInfo>& rows) const
{
    CElement2::GetPropertys(rows);
    struct TotalRow {
        int kind;
        const char16_t* name;
        const char16_t* comment;
    };
    static const TotalRow totals[] = {
        {ICoefStorage::mass, u"质量(kg)", u"质量汇总(所有计算项+补充质量)"},
        {ICoefStorage::area, u"面积(m2)", u"面积汇总(所有计算项+补充面积)"},
        {ICoefStorage::volume, u"体积(m3)", u"体积汇总(所有计算项+补充体积)"},
        {ICoefStorage::count, u"计数(个)", u"计数汇总(所有计算项+补充计数)"},
        {ICoefStorage::length, u"长度(m)", u"长度汇总(所有计算项+补充长度)"},
    };
    // Appended after the base class's rows, in table order, with two decimals: 7.5 shows as
    // "7.50".
    for (const TotalRow& total : totals)
        rows.emplace_back(QString::fromUtf16(total.name), platform::formatText(u"%.2f", TotalOfKind(CStatType(total.kind))),
                          QString::fromUtf16(total.comment), CPropInfo::text, nullptr, false);
}
