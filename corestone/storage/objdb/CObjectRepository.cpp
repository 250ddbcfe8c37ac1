/*
 * Ties a table name and an object factory to a database and forwards each request with them.
 * Without a database, as after default construction, loading gives null, deleting gives false and
 * saving does nothing, so callers of SaveObj get no sign of it.
 */
#include "corestone/storage/objdb/CObjectRepository.h"

#include "corestone/storage/objdb/F_MyDatabase.h"
#include "platform/archive/CObject.h"

namespace db {

CObjectRepository::CObjectRepository(F_MyDatabase* database, const IDbObjFactory* factory, const QString& table)
    : m_database(database), m_factory(factory), m_table(table)
{
}

CObjectRepository::~CObjectRepository() = default;

std::unique_ptr<platform::CObject> CObjectRepository::LoadObj(const CRecordId* id) const
{
    return m_database ? m_database->LoadObj(m_table, id, m_factory) : nullptr;
}

bool CObjectRepository::DeleteObj(const CRecordId* id)
{
    return m_database && m_database->DeleteObj(m_table, id);
}

void CObjectRepository::SaveObj(const CRecordId* id, const platform::CObject& object)
{
    if (m_database)
        m_database->SaveObj(m_table, id, object);
}

} // namespace db
