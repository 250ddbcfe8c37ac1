#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>

class vlStructuredFileImpl;

namespace platform {
class CObject;
}

namespace db {

// A compound file kept open for its whole life; objects are saved into and loaded from
// streams by name.
class CORESTONE_EXPORT vlStructuredFile {
public:
    // Opens the file at `path`, or creates it when there is none.
    explicit vlStructuredFile(const QString& path);
    vlStructuredFile(vlStructuredFile&& other) noexcept;
    vlStructuredFile& operator=(vlStructuredFile&& other) noexcept;
    ~vlStructuredFile();

    // False when the file could be neither opened nor created (or after a move away).
    bool IsOpen() const;
    // Null when the stream does not exist; throws std::overflow_error when it is damaged.
    std::unique_ptr<platform::CObject> Load(const QString& stream) const;
    // The object stays the caller's. Throws std::overflow_error when the stream cannot be
    // written; the file on disk then keeps its previous content.
    void Save(const platform::CObject* object, const QString& stream);

private:
    std::unique_ptr<vlStructuredFileImpl> m_impl;
};

} // namespace db
