#pragma once

#include "corestone/CorestoneExport.h"

#include <memory>

namespace platform {
class CObject;
struct CRuntimeClass;
}

// Implemented by the owner of a document file: hands over the one object to store and
// takes the one object read.
class CORESTONE_EXPORT I4StreamFile {
public:
    virtual ~I4StreamFile();
    // The object to write; the file class owns it from here on.
    virtual std::unique_ptr<platform::CObject> GetObjToStore() = 0;
    // The object just read; the owner owns it from here on.
    virtual void SetLoadedObj(std::unique_ptr<platform::CObject> object) = 0;
    // The class the stored object must be of (or derive from); a file holding anything
    // else does not load.
    virtual const platform::CRuntimeClass* GetObjClass() const = 0;
};
