#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>

namespace platform {
class CArchive;
}

namespace db {

class IStorgeBasType;

// A storage object: a class name and two sparse tables by unsigned index, one of basic
// values and one of child storage objects, both owned by the object.
class CORESTONE_EXPORT IStorgeObj {
public:
    IStorgeObj(const IStorgeObj&) = default;
    IStorgeObj& operator=(const IStorgeObj&) = default;
    virtual ~IStorgeObj();

    virtual QString GetClassNameW() const;
    virtual const IStorgeBasType* GetBasType(unsigned index) const;
    virtual IStorgeBasType* GetBasType(unsigned index);
    // Stores the value under the index, destroying what was there; a null value leaves an
    // empty entry.
    virtual void SetBasType(unsigned index, std::unique_ptr<IStorgeBasType> value);
    virtual const IStorgeObj* GetObjType(unsigned index) const;
    virtual IStorgeObj* GetObjType(unsigned index);
    virtual void SetObjType(unsigned index, std::unique_ptr<IStorgeObj> object);
    virtual void Serialize(platform::CArchive& ar);

    // A new storage object with the class name (empty for none).
    static std::unique_ptr<IStorgeObj> CreateObj(const QString& className = QString());

protected:
    IStorgeObj() = default;
};

} // namespace db
