#include "merovast/favorites/store/EleFavStore.h"

#include "corestone/storage/nodetree/CIdAndObjs.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/folders/AppFolders.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kRootName = u"目录"_s;

// Writes `write`'s archive into `path` through a temporary file.
template<class Writer>
bool writeArchiveFile(const QString& path, QString* error, Writer&& write)
{
    platform::CAtomicFile file;
    platform::CFileException openError;
    if (!file.Open(path, platform::CFile::modeCreate | platform::CFile::modeWrite, &openError)) {
        if (error)
            *error = openError.GetErrorMessage();
        return false;
    }
    try {
        platform::CArchive ar(&file, platform::CArchive::store);
        ar.m_strFileName = path;
        write(ar);
        ar.Close();
    } catch (const platform::CException& e) {
        if (error)
            *error = e.GetErrorMessage();
        file.Close();
        return false;
    }
    platform::CFileException commitError;
    if (!file.Commit(&commitError)) {
        if (error)
            *error = commitError.GetErrorMessage();
        return false;
    }
    return true;
}

} // namespace

CEleFavStore::CEleFavStore()
{
    Reset();
}

CEleFavStore::~CEleFavStore() = default;

void CEleFavStore::Reset()
{
    m_tree = std::make_unique<db::CRootTreeNode>(kRootName, 1);
    m_data = std::make_unique<db::CIdAndObjs>();
    m_modified = false;
}

QByteArray CEleFavStore::ToBytes(std::uint32_t selectionId)
{
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        m_tree->Save(ar, selectionId);
        m_data->Serialize(ar);
        ar.Close();
    }
    return file.GetData();
}

bool CEleFavStore::FromBytes(const QByteArray& bytes, QString* error)
{
    auto tree = std::make_unique<db::CRootTreeNode>(kRootName, 1);
    auto data = std::make_unique<db::CIdAndObjs>();
    try {
        platform::CMemFile file(bytes);
        platform::CArchive ar(&file, platform::CArchive::load);
        tree->Load(ar);
        data->Serialize(ar);
    } catch (const platform::CException& e) {
        if (error)
            *error = e.GetErrorMessage();
        return false;
    }
    m_tree = std::move(tree);
    m_data = std::move(data);
    return true;
}

CEleFavStore::LoadResult CEleFavStore::Load(const QString& path, QString* error)
{
    Reset();
    const QString resolved = platform::resolveFileName(path);
    if (!QFileInfo::exists(resolved))
        return LoadResult::missing;
    platform::CFile file;
    platform::CFileException openError;
    if (!file.Open(resolved, platform::CFile::modeRead, &openError)) {
        if (error)
            *error = openError.GetErrorMessage();
        return LoadResult::damaged;
    }
    QByteArray bytes;
    try {
        bytes.resize(static_cast<qsizetype>(file.GetLength()));
        if (file.Read(bytes.data(), static_cast<std::uint64_t>(bytes.size())) != static_cast<std::uint64_t>(bytes.size()))
            throw platform::CFileException(platform::CFileException::endOfFile, resolved);
    } catch (const platform::CException& e) {
        if (error)
            *error = e.GetErrorMessage();
        return LoadResult::damaged;
    }
    QString why;
    if (!FromBytes(bytes, &why)) {
        if (error)
            *error = resolved + u": "_s + why;
        return LoadResult::damaged;
    }
    return LoadResult::loaded;
}

bool CEleFavStore::Save(const QString& path, std::uint32_t selectionId, QString* error)
{
    const bool saved = writeArchiveFile(platform::resolveFileName(path), error, [&](platform::CArchive& ar) {
        m_tree->Save(ar, selectionId);
        m_data->Serialize(ar);
    });
    if (saved)
        m_modified = false;
    return saved;
}

std::uint32_t CEleFavStore::AddItem(std::uint32_t folderId, const QString& name, const QByteArray& bytes)
{
    if (folderId == 0 || !m_tree->IsFolder(folderId))
        return 0;
    const std::uint32_t id = m_tree->NewItem(folderId, name, 1, itemType);
    if (id == 0)
        return 0;
    m_data->Add(id, std::make_unique<platform::CByteArray>(bytes));
    m_modified = true;
    return id;
}

std::optional<QByteArray> CEleFavStore::GetFavorite(std::uint32_t id) const
{
    const db::CTreeNodeBase* node = m_tree->Find(id);
    if (!node || node->IsFolder())
        return std::nullopt;
    std::unique_ptr<platform::CByteArray> block = m_data->GetData(id);
    if (!block)
        return std::nullopt;
    return block->bytes();
}

void CEleFavStore::RemoveDataOf(std::uint32_t id)
{
    std::vector<std::uint32_t> ids;
    m_tree->GetAllIdsNotFolder(id, ids);
    m_data->Remove(ids);
}

namespace elf {

bool Write(const QString& path, const QByteArray& bytes, QString* error)
{
    platform::CByteArray block(bytes);
    return writeArchiveFile(path, error, [&](platform::CArchive& ar) { block.Serialize(ar); });
}

std::optional<QByteArray> Read(const QString& path, QString* error)
{
    platform::CFile file;
    platform::CFileException openError;
    if (!file.Open(platform::resolveFileName(path), platform::CFile::modeRead, &openError)) {
        if (error)
            *error = openError.GetErrorMessage();
        return std::nullopt;
    }
    platform::CByteArray block;
    try {
        platform::CArchive ar(&file, platform::CArchive::load);
        ar.m_strFileName = path;
        block.Serialize(ar);
        // A component cut short or followed by something else is not one we wrote.
        if (ar.GetBytesLeft() != 0)
            throw platform::CArchiveException(platform::CArchiveException::badIndex, path,
                                              u"%1 bytes after the component"_s.arg(ar.GetBytesLeft()));
    } catch (const platform::CException& e) {
        if (error)
            *error = e.GetErrorMessage();
        return std::nullopt;
    }
    return block.bytes();
}

} // namespace elf
