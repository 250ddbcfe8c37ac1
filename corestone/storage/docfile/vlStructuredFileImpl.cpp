/*
 * Stores and fetches single objects as streams of one compound file. Save and Load each set up a
 * short-lived CMyStorageStream over m_file and run the one-object archive through it, so the
 * compound file must have been opened or created before.
 */
#include "corestone/storage/docfile/vlStructuredFileImpl.h"

#include "corestone/storage/docfile/CMyStorageStream.h"
#include "corestone/storage/docfile/OneObjectArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CObject.h"

#include <QFileInfo>
#include <stdexcept>

bool vlStructuredFileImpl::OpenOrCreate(const QString& path)
{
    // An existing file is only opened: if that fails, no new one is created in its place.
    return QFileInfo(path).isFile() ? Open(path) : Create(path);
}

bool vlStructuredFileImpl::Open(const QString& path)
{
    return m_file.open(path, &m_lastError);
}

bool vlStructuredFileImpl::Create(const QString& path)
{
    return m_file.create(path, &m_lastError);
}

void vlStructuredFileImpl::Close()
{
    m_file.close();
    m_lastError.clear();
}

bool vlStructuredFileImpl::Save(const platform::CObject* object, const QString& stream)
{
    CMyStorageStream file(&m_file);
    if (!file.Open(stream, platform::CFile::modeCreate | platform::CFile::modeWrite))
        throw std::overflow_error("error: vlStructuredFileImpl::Save");
    try {
        db::detail::storeOneObject(file, object);
        // The stream reaches the compound file only in Close, so this call must stay inside the
        // try block for a failed write to return false.
        file.Close();
    } catch (const platform::CException& e) {
        file.Abort();
        m_lastError = e.GetErrorMessage();
        return false;
    }
    return true;
}

std::unique_ptr<platform::CObject> vlStructuredFileImpl::Load(const QString& stream, const platform::CRuntimeClass* expected) const
{
    // The stream class takes a non-const storage. Opened without modeCreate, it never writes back,
    // so m_file keeps its content.
    CMyStorageStream file(const_cast<platform::CompoundFile*>(&m_file));
    if (!m_file.isOpen() || !file.Open(stream, platform::CFile::modeRead))
        return nullptr;
    try {
        return db::detail::loadOneObject(file, expected);
    } catch (const platform::CException&) {
        throw std::overflow_error("error: vlStructuredFileImpl::Load2");
    }
}
