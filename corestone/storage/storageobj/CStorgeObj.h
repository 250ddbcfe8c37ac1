#pragma once

#include "corestone/storage/storageobj/IStorgeBasType.h"
#include "corestone/storage/storageobj/IStorgeObj.h"
#include "platform/archive/CObject.h"

#include <map>
#include <memory>

// The storage object made by db::IStorgeObj::CreateObj.
class CStorgeObj : public db::IStorgeObj, public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CStorgeObj)
public:
    CStorgeObj() = default;
    explicit CStorgeObj(const QString& className) : m_className(className) {}

    QString GetClassNameW() const override { return m_className; }
    const db::IStorgeBasType* GetBasType(unsigned index) const override;
    db::IStorgeBasType* GetBasType(unsigned index) override;
    void SetBasType(unsigned index, std::unique_ptr<db::IStorgeBasType> value) override;
    const db::IStorgeObj* GetObjType(unsigned index) const override;
    db::IStorgeObj* GetObjType(unsigned index) override;
    void SetObjType(unsigned index, std::unique_ptr<db::IStorgeObj> object) override;
    // Loading builds the new tables apart and takes them only when all was read.
    void Serialize(platform::CArchive& ar) override;

    // The archive object of a storage object (null for null); throws CArchiveException
    // for an object that did not come from CreateObj.
    static const platform::CObject* asArchiveObject(const db::IStorgeObj* object);

private:
    QString m_className;
    std::map<unsigned, std::shared_ptr<db::IStorgeObj>> m_objects;
    std::map<unsigned, std::shared_ptr<db::IStorgeBasType>> m_values;
};

// The common base of the value classes; it stores nothing of its own.
class CStorgeBasType : public db::IStorgeBasType, public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CStorgeBasType)
public:
    void Serialize(platform::CArchive&) override {}
};
