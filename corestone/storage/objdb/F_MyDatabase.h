#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>

class CMyDatabaseImpl;

namespace platform {
class CObject;
}

namespace db {

class CRecordId;
class IDbObjFactory;

// Objects kept in named tables of one compound file, each under a record id as its class
// name and the bytes its Serialize writes.
class CORESTONE_EXPORT F_MyDatabase {
public:
    F_MyDatabase();
    F_MyDatabase(F_MyDatabase&& other) noexcept;
    F_MyDatabase& operator=(F_MyDatabase&& other) noexcept;
    virtual ~F_MyDatabase();

    // False when there is no file, it is no compound file, or its tables are damaged;
    // the database then holds nothing.
    bool Open(const QString& path);
    // Writes every table (all or nothing); false when never opened or saved as, or when
    // the file cannot be written.
    bool Save();
    bool SaveAs(const QString& path);

    // Null for an absent table, record or class, a null factory, or an id of another kind.
    // Damaged record bytes throw the archive layer's exceptions.
    std::unique_ptr<platform::CObject> LoadObj(const QString& table, const CRecordId* id, const IDbObjFactory* factory) const;
    // A new table takes the kind of its first id. Throws CMyDatabaseExcept for an id of
    // another kind than the table's or a table name that cannot be a stream name.
    void SaveObj(const QString& table, const CRecordId* id, const platform::CObject& object);
    // True when the record was there.
    bool DeleteObj(const QString& table, const CRecordId* id);

private:
    std::unique_ptr<CMyDatabaseImpl> m_impl;
};

} // namespace db
