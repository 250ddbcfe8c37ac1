#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>

namespace platform {
class CObject;
}

namespace db {

class CRecordId;
class F_MyDatabase;
class IDbObjFactory;

// One table of a database with the factory of its objects. Neither is owned.
class CORESTONE_EXPORT CObjectRepository {
public:
    CObjectRepository() = default;
    CObjectRepository(F_MyDatabase* database, const IDbObjFactory* factory, const QString& table);
    virtual ~CObjectRepository();

    virtual std::unique_ptr<platform::CObject> LoadObj(const CRecordId* id) const;
    virtual bool DeleteObj(const CRecordId* id);
    virtual void SaveObj(const CRecordId* id, const platform::CObject& object);

private:
    F_MyDatabase* m_database = nullptr;
    const IDbObjFactory* m_factory = nullptr;
    QString m_table;
};

} // namespace db
