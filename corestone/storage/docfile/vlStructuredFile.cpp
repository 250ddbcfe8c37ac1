/*
 * Opens a compound file in the constructor and passes Load and Save on to vlStructuredFileImpl.
 * IsOpen guards both, covering a failed open as well as an object moved from.
 */
#include "corestone/storage/docfile/vlStructuredFile.h"

#include "corestone/storage/docfile/vlStructuredFileImpl.h"
#include "platform/archive/CObject.h"

#include <stdexcept>

namespace db {

vlStructuredFile::vlStructuredFile(const QString& path)
    : m_impl(std::make_unique<vlStructuredFileImpl>())
{
    // A failure is not reported here; the caller learns of it from IsOpen.
    m_impl->OpenOrCreate(path);
}

vlStructuredFile::vlStructuredFile(vlStructuredFile&& other) noexcept = default;
vlStructuredFile& vlStructuredFile::operator=(vlStructuredFile&& other) noexcept = default;
vlStructuredFile::~vlStructuredFile() = default;

bool vlStructuredFile::IsOpen() const
{
    return m_impl && m_impl->HasRoot();
}

std::unique_ptr<platform::CObject> vlStructuredFile::Load(const QString& stream) const
{
    if (!IsOpen())
        return nullptr;
    return m_impl->Load(stream);
}

void vlStructuredFile::Save(const platform::CObject* object, const QString& stream)
{
    // A closed file throws here, unlike in Load, which returns null for it.
    if (!IsOpen() || !m_impl->Save(object, stream))
        throw std::overflow_error("error: vlStructuredFileImpl::Save");
}

} // namespace db
