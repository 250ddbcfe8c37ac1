#pragma once

#include "platform/compound/CompoundFile.h"

#include <QString>
#include <memory>

namespace platform {
class CObject;
struct CRuntimeClass;
}

// Holds one compound file open for the document-file classes and the object database.
class vlStructuredFileImpl {
public:
    vlStructuredFileImpl() = default;
    virtual ~vlStructuredFileImpl() = default;

    // Opens the file at `path` when it exists, creates it otherwise.
    bool OpenOrCreate(const QString& path);
    bool Open(const QString& path);
    bool Create(const QString& path);
    void Close();
    bool HasRoot() const { return m_file.isOpen(); }
    platform::CompoundFile& Root() { return m_file; }
    const platform::CompoundFile& Root() const { return m_file; }
    const QString& LastError() const { return m_lastError; }

    // Writes the object as the one-object archive of the stream; false when the file
    // cannot be written. Throws std::overflow_error when the stream cannot be made.
    bool Save(const platform::CObject* object, const QString& stream);
    // The stream's object; null when there is no such stream (or no object in it).
    // Throws std::overflow_error when the stream is damaged or holds another class.
    std::unique_ptr<platform::CObject> Load(const QString& stream, const platform::CRuntimeClass* expected = nullptr) const;

private:
    platform::CompoundFile m_file;
    QString m_lastError;
};
