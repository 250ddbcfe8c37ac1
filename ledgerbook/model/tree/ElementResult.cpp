/*
 * Supplies neutral defaults for result rows: direct editing allowed, zero amounts, no columns and
 * no current item, so a concrete row class overrides what it really has.
 */
#include "ledgerbook/model/tree/ElementResult.h"

PLATFORM_IMPLEMENT_SERIAL(CElementResult, ELEMENT::CEaRLeaf, platform::VERSIONABLE_SCHEMA | 1)

std::unique_ptr<ELEMENT::CEleAndRstBase> CElementResult::Clone() const
{
    return std::unique_ptr<ELEMENT::CEleAndRstBase>(new CElementResult(*this));
}

std::uint32_t CElementResult::GetNodeType() const { return ELEMENT::nodeResult; }
bool CElementResult::IsDirectEditFormula(int) const { return true; }
double CElementResult::GetValueOfKind(const CStatType&) const { return 0.0; }
void CElementResult::MakeCurrentItem(int) {}
int CElementResult::GetColCount() const { return 0; }
