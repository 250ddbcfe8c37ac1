/*
 * Writes and reads a list of named prices through the archive.
 */
#include "ledgerbook/reports/TypePrice.h"

#include "ledgerbook/model/body/OwnedObjects.h"
#include "platform/archive/CArchive.h"

#include <stdexcept>

PLATFORM_IMPLEMENT_SERIAL(CTypePrice, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)
PLATFORM_IMPLEMENT_SERIAL(CTypePriceArray, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

void CTypePrice::Serialize(platform::CArchive& ar)
{
    // Both branches must keep the order name, then price, because the stream is read back strictly
    // in sequence.
    if (ar.IsStoring())
        ar << m_name << m_price;
    else
        ar >> m_name >> m_price;
}

CTypePriceArray::~CTypePriceArray()
{
    // Last to first, as the array always released its prices.
    while (!m_prices.empty())
        m_prices.pop_back();
}

void CTypePriceArray::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(&class_record());
        ar.WriteCount(m_prices.size());
        for (const auto& price : m_prices)
            ar.WriteObject(price.get());
        return;
    }
    unsigned schema = 0;
    ar.ReadClass(&class_record(), &schema);
    // Checked before m_prices is assigned, so a record of another schema leaves the held prices as
    // they were.
    if (schema != 1)
        throw std::overflow_error("未知类别价格表格式");
    m_prices = ELEMENT::ReadOwnedObjects<CTypePrice>(ar);
}
