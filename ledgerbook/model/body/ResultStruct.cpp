/*
 * Keeps the catalogue as an owning vector of records in file order, with a name map beside it that
 * points into the same records. When the vector is replaced as a whole, the map is rebuilt from
 * it, and when it is emptied the map goes first, so no name leads to a deleted record. Storing
 * writes the count and each record as an object; loading replaces the entries.
 */
#include "ledgerbook/model/body/ResultStruct.h"

#include "ledgerbook/model/body/OwnedObjects.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CStringArray.h"

PLATFORM_IMPLEMENT_SERIAL(CResultStruct, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

void CResultStruct::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_className;
        platform::CStringArray texts(m_texts);
        texts.Serialize(ar);
    } else {
        ar >> m_className;
        platform::CStringArray texts;
        texts.Serialize(ar);
        m_texts = texts.texts();
    }
}

CResultStructCatalogue& CResultStructCatalogue::Singleton()
{
    static CResultStructCatalogue catalogue;
    return catalogue;
}

void CResultStructCatalogue::Add(const QString& className, const QStringList& texts)
{
    if (m_byName.count(className))
        return;
    m_records.push_back(std::make_unique<CResultStruct>(className, texts));
    // The map points at the record, not at its slot in the vector, so the pointer stays good when
    // the vector grows.
    m_byName.emplace(className, m_records.back().get());
}

void CResultStructCatalogue::Register(const platform::CObject& row)
{
    Add(QString::fromLatin1(row.GetRuntimeClass()->m_lpszClassName), {});
}

void CResultStructCatalogue::DeleteAll()
{
    m_byName.clear();
    m_records.clear();
}

const CResultStruct* CResultStructCatalogue::Find(const QString& className) const
{
    const auto found = m_byName.find(className);
    return found == m_byName.end() ? nullptr : found->second;
}

void CResultStructCatalogue::Serialize(platform::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_records.size());
        for (const auto& record : m_records)
            ar.WriteObject(record.get());
        return;
    }
    // When reading throws, the assignment is not reached and the former entries and names stay as
    // they were.
    m_records = ELEMENT::ReadOwnedObjects<CResultStruct>(ar);
    RebuildNames();
}

void CResultStructCatalogue::Swap(std::vector<std::unique_ptr<CResultStruct>>& records)
{
    m_records.swap(records);
    RebuildNames();
}

void CResultStructCatalogue::RebuildNames()
{
    // Of repeated names the first wins.
    m_byName.clear();
    for (const auto& record : m_records)
        m_byName.emplace(record->GetClassName(), record.get());
}
