#pragma once

#include "corestone/CorestoneExport.h"

class QString;

namespace db {

// A document kept in a file: loads into its owner and saves from it.
class CORESTONE_EXPORT IDocFile {
public:
    virtual ~IDocFile();
    virtual bool Load() = 0;
    virtual bool Save() = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    virtual void SetPathName(const QString& path) = 0;
};

} // namespace db
