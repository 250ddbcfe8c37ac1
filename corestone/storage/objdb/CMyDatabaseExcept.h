#pragma once

#include "corestone/CorestoneExport.h"

#include <exception>

namespace db {

// Thrown by the object database for a request it cannot keep: a record id of another kind
// than its table's, or a table name no compound file can hold.
class CORESTONE_EXPORT CMyDatabaseExcept : public std::exception {
public:
    const char* what() const noexcept override { return "CMyDatabaseExcept"; }
};

} // namespace db
