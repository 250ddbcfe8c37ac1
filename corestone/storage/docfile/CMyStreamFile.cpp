/*
 * Loads and saves the owner's object through an archive in a file of its own. Load passes the
 * object it read to the owner and clears the modified flag; Save asks the owner for an object,
 * writes it to an atomic file and clears the flag only after Commit. An unmodified document is not
 * written, and its Save counts as a success.
 */
#include "corestone/storage/docfile/CMyStreamFile.h"

#include "corestone/storage/docfile/I4StreamFile.h"
#include "corestone/storage/docfile/OneObjectArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObject.h"
#include "platform/file/WriteError.h"

I4StreamFile::~I4StreamFile() = default;

namespace db {

IDocFile::~IDocFile() = default;

CMyStreamFile::CMyStreamFile(I4StreamFile* owner, const QString& path)
    : m_owner(owner), m_path(path)
{
}

CMyStreamFile::~CMyStreamFile() = default;

void CMyStreamFile::SetPathName(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    // The document is not in the new file yet.
    m_modified = true;
}

bool CMyStreamFile::Load()
{
    if (!m_owner)
        return false;
    platform::CFile file;
    if (!file.Open(m_path, platform::CFile::modeRead))
        return false;
    std::unique_ptr<platform::CObject> object;
    try {
        object = detail::loadOneObject(file, m_owner->GetObjClass());
    } catch (const platform::CException&) {
        return false;
    }
    if (!object)
        return false;
    // Reached only after the archive was read without an exception, so a damaged file leaves the
    // owner's present object in place.
    m_owner->SetLoadedObj(std::move(object));
    m_modified = false;
    return true;
}

bool CMyStreamFile::Save()
{
    // Cleared ahead of the early returns, so a reason from an earlier Save cannot be taken for one
    // of this call.
    m_saveFailure.clear();
    if (!m_modified)
        return true;
    if (!m_owner)
        return false;
    platform::CAtomicFile file;
    platform::CFileException error;
    if (!file.Open(m_path, platform::CFile::modeCreate | platform::CFile::modeWrite, &error)) {
        m_saveFailure = platform::writeFailureReason(error);
        return false;
    }
    const std::unique_ptr<platform::CObject> object = m_owner->GetObjToStore();
    if (!object)
        return false;
    try {
        detail::storeOneObject(file, object.get());
    } catch (const platform::CFileException& e) {
        // This handler comes before the general one because only a file error carries a reason to
        // keep.
        m_saveFailure = platform::writeFailureReason(e);
        return false;
    } catch (const platform::CException&) {
        return false;
    }
    if (!file.Commit(&error)) {
        m_saveFailure = platform::writeFailureReason(error);
        return false;
    }
    m_modified = false;
    return true;
}

} // namespace db
