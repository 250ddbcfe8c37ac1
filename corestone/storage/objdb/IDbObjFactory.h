#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>

namespace platform {
class CObject;
}

namespace db {

// Makes the empty objects the database reads records into.
class CORESTONE_EXPORT IDbObjFactory {
public:
    virtual ~IDbObjFactory();
    // An empty object of the class, or null when the factory does not know it.
    virtual std::unique_ptr<platform::CObject> CreateObj(const QString& className) const = 0;
};

} // namespace db
