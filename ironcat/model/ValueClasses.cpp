/*
 * Reads and writes the shape function and value classes, with one Serialize for both directions.
 * Reading must take the fields in the order in which storing writes them.
 */
#include "ironcat/model/ValueClasses.h"

#include "ironcat/model/Unit.h"
#include "platform/archive/CArchive.h"

PLATFORM_IMPLEMENT_SERIAL(CShpCalFunc, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CValBase, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(COneVal, CValBase, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CRangeVal, CValBase, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CMyVariant, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

void CShpCalFunc::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_name;
        // The unit travels as its text. A null unit is written as an empty text and comes back as
        // the empty unit, so m_unit is not null after loading.
        UNIT::CUnit::Save(ar, m_unit);
    } else {
        ar >> m_name;
        m_unit = UNIT::CUnit::Load(ar);
    }
}

// The base writes no data, and the derived classes do not call it.
void CValBase::Serialize(platform::CArchive&) {}

void COneVal::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}

void CRangeVal::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_first << m_second << m_third;
    else
        ar >> m_first >> m_second >> m_third;
}

void CMyVariant::Serialize(platform::CArchive& ar)
{
    m_values.Serialize(ar);
}
