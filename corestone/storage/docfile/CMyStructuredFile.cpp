/*
 * Keeps the owner's object in one named stream of a compound file that stays open between calls.
 * The public class forwards to a hidden implementation, and after a move away it returns false or
 * does nothing. The implementation opens its file late: the constructor and SetPathName only note
 * the path, and the next Load or Save closes the old file and opens the new one.
 */
#include "corestone/storage/docfile/CMyStructuredFile.h"

#include "corestone/storage/docfile/I4StreamFile.h"
#include "corestone/storage/docfile/vlStructuredFileImpl.h"
#include "platform/archive/CObject.h"

#include <QFileInfo>
#include <stdexcept>

class CMyStructuredFileImpl : public db::IDocFile {
public:
    CMyStructuredFileImpl(I4StreamFile* owner, const QString& path)
        : m_owner(owner), m_path(path), m_reopen(!path.isEmpty())
    {
    }

    bool Load() override
    {
        if (!m_owner)
            return false;
        if (m_reopen || !m_file.HasRoot()) {
            // The flag can be dropped before the attempt: a file that failed to open has no root,
            // so the next call tries again.
            m_reopen = false;
            m_file.Close();
            // Load does not create a missing file, whereas Save does so through OpenOrCreate.
            if (!QFileInfo(m_path).isFile() || !m_file.Open(m_path))
                return false;
        }
        std::unique_ptr<platform::CObject> object;
        try {
            object = m_file.Load(m_stream, m_owner->GetObjClass());
        } catch (const std::overflow_error&) {
            throw std::overflow_error("打开内部文件失败！");
        }
        if (!object)
            return false;
        m_owner->SetLoadedObj(std::move(object));
        return true;
    }

    bool Save() override
    {
        if (!m_owner)
            return false;
        if (m_reopen || !m_file.HasRoot()) {
            m_reopen = false;
            m_file.Close();
            if (!m_file.OpenOrCreate(m_path))
                return false;
        }
        const std::unique_ptr<platform::CObject> object = m_owner->GetObjToStore();
        if (!object)
            return false;
        try {
            // A failed write comes back as false; the exception means that the stream could not be
            // created, and only then is the message replaced.
            return m_file.Save(object.get(), m_stream);
        } catch (const std::overflow_error&) {
            throw std::overflow_error("保存内部文件失败！");
        }
    }

    // Nothing to remember: Save here writes on each call, modified or not.
    void SetModifiedFlag(bool) override {}

    void SetPathName(const QString& path) override
    {
        if (path == m_path)
            return;
        m_path = path;
        m_reopen = true;
    }

    // Takes effect at the next Load or Save without reopening, since the stream is looked up by
    // name each time.
    void SetCurStreamName(const QString& stream) { m_stream = stream; }

private:
    I4StreamFile* m_owner;
    QString m_path;
    QString m_stream;
    vlStructuredFileImpl m_file;
    bool m_reopen;
};

namespace db {

CMyStructuredFile::CMyStructuredFile(I4StreamFile* owner, const QString& path)
    : m_impl(std::make_unique<CMyStructuredFileImpl>(owner, path))
{
}

// Defaulted here and not in the header, where CMyStructuredFileImpl is only declared and
// unique_ptr could not destroy it.
CMyStructuredFile::CMyStructuredFile(CMyStructuredFile&& other) noexcept = default;
CMyStructuredFile& CMyStructuredFile::operator=(CMyStructuredFile&& other) noexcept = default;
CMyStructuredFile::~CMyStructuredFile() = default;

bool CMyStructuredFile::Load()
{
    return m_impl && m_impl->Load();
}

bool CMyStructuredFile::Save()
{
    return m_impl && m_impl->Save();
}

void CMyStructuredFile::SetModifiedFlag(bool modified)
{
    if (m_impl)
        m_impl->SetModifiedFlag(modified);
}

void CMyStructuredFile::SetPathName(const QString& path)
{
    if (m_impl)
        m_impl->SetPathName(path);
}

void CMyStructuredFile::SetCurStreamName(const QString& stream)
{
    if (m_impl)
        m_impl->SetCurStreamName(stream);
}

} // namespace db
