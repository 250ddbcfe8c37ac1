/*
 * Holds a tree of folders and components next to a table of component bytes, joined by node id,
 * and stores the pair as one archive with the tree first. Additions and moves are measured against
 * MaxLevel beforehand, because a tree nested deeper could be written but not read back. Loading
 * fills fresh objects and swaps them in only when complete, while saving goes through a temporary
 * file. The elf functions use the same archive code for a file with a single component.
 */
#include "merovast/favorites/store/EleFavStore.h"

#include "corestone/storage/nodetree/CIdAndObjs.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "ledgerbook/model/tree/EaRCps.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/file/WriteError.h"
#include "platform/folders/AppFolders.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kRootName = u"目录"_s;

// Writes `write`'s archive into `path` through a temporary file; `error` gets the reason
// of a failure in the user's words.
template<class Writer>
bool writeArchiveFile(const QString& path, QString* error, Writer&& write)
{
    platform::CAtomicFile file;
    platform::CFileException openError;
    if (!file.Open(path, platform::CFile::modeCreate | platform::CFile::modeWrite, &openError)) {
        if (error)
            *error = platform::writeFailureReason(openError);
        return false;
    }
    try {
        platform::CArchive ar(&file, platform::CArchive::store);
        ar.m_strFileName = path;
        write(ar);
        // Closed inside the try block, so that an error while the last data is written is reported
        // like any other and Commit is not reached.
        ar.Close();
    } catch (const platform::CException& e) {
        if (error)
            *error = platform::writeFailureReason(e);
        file.Close();
        return false;
    }
    platform::CFileException commitError;
    if (!file.Commit(&commitError)) {
        if (error)
            *error = platform::writeFailureReason(commitError);
        return false;
    }
    return true;
}

// The walks below keep their own stack: a tree built deeper than a store allows must be
// measured without recursing once per level.
using PendingNodes = std::vector<std::pair<const db::CTreeNodeBase*, int>>;

// Pushes the last child first, so that the first one is popped first: A, B, C go in as C, B, A,
// and the walk meets the nodes in tree order.
void pushChildren(PendingNodes& pending, const db::CTreeNodeBase& node, int level)
{
    for (int i = node.GetSize() - 1; i >= 0; --i)
        pending.emplace_back(node.GetAt(i), level + 1);
}

// The node with this id and its level, the root being level 1; null when it is missing.
std::pair<const db::CTreeNodeBase*, int> locate(const db::CRootTreeNode& root, std::uint32_t id)
{
    PendingNodes pending {{&root, 1}};
    while (!pending.empty()) {
        // Taken by value, because pop_back destroys the entry and pushing children may move the
        // rest.
        const auto [node, level] = pending.back();
        pending.pop_back();
        if (node->GetId() == id)
            return {node, level};
        pushChildren(pending, *node, level);
    }
    return {nullptr, 0};
}

// The levels the subtree of `node` takes, itself included; `folderRoom` counts one more below
// each folder, for the components it may take.
int heightOf(const db::CTreeNodeBase& node, bool folderRoom)
{
    int height = 0;
    PendingNodes pending {{&node, 1}};
    while (!pending.empty()) {
        const auto [next, level] = pending.back();
        pending.pop_back();
        // For a folder holding one empty subfolder the result is 2, or 3 with `folderRoom`. A
        // folder holding just a component gives 2 both ways.
        height = std::max(height, folderRoom && next->IsFolder() ? level + 1 : level);
        pushChildren(pending, *next, level);
    }
    return height;
}

// Whether `levels` more levels fit below the folder `folderId`.
bool hasRoom(const db::CRootTreeNode& root, std::uint32_t folderId, int levels)
{
    const auto [folder, level] = locate(root, folderId);
    // A missing id or a component has no room at all. In a folder at level MaxLevel - 1 one more
    // level fits, but not two.
    return folder && folder->IsFolder() && level + levels <= CEleFavStore::MaxLevel;
}

// A tree the reader would refuse to read back.
bool nestsTooDeep(const db::CRootTreeNode& root)
{
    return heightOf(root, false) > CEleFavStore::MaxLevel;
}

} // namespace

const int CEleFavStore::MaxLevel = ELEMENT::CEaRCps::MaxRecordDepth;

QString CEleFavStore::NestingRefusal()
{
    // One less than MaxLevel, because the deepest level is left for components: with a limit of 10
    // the text would say 9.
    return u"收藏夹的构件夹最多嵌套%1层，不能再放入更深的一层。"_s.arg(MaxLevel - 1);
}

CEleFavStore::CEleFavStore()
{
    Reset();
}

CEleFavStore::~CEleFavStore() = default;

// Leaves an empty root with id 1 and no data. The store then counts as unmodified, so starting
// afresh does not by itself call for a save.
void CEleFavStore::Reset()
{
    m_tree = std::make_unique<db::CRootTreeNode>(kRootName, 1);
    m_data = std::make_unique<db::CIdAndObjs>();
    m_modified = false;
}

// Returns an empty array when the tree nests too deep, so a caller has to check for that before
// using the result.
QByteArray CEleFavStore::ToBytes(std::uint32_t selectionId)
{
    if (nestsTooDeep(*m_tree))
        return QByteArray();
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        m_tree->Save(ar, selectionId);
        m_data->Serialize(ar);
        // Closed before GetData, so that whatever the archive still holds has reached the memory
        // file.
        ar.Close();
    }
    return file.GetData();
}

// Reads tree and data in the order ToBytes and Save write them. On failure the present contents
// stay untouched. The modified flag is not changed either way, so it is up to the caller.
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
    // Cleared first, so a missing or damaged file leaves an empty, unmodified store rather than
    // the previous contents. A missing file has its own result and sets no error text.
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
        // Fewer bytes than the file's length count as damage, just like a failed read.
        if (file.Read(bytes.data(), static_cast<std::uint64_t>(bytes.size())) != static_cast<std::uint64_t>(bytes.size()))
            throw platform::CFileException(platform::CFileException::endOfFile, resolved);
    } catch (const platform::CException& e) {
        if (error)
            *error = e.GetErrorMessage();
        return LoadResult::damaged;
    }
    QString why;
    if (!FromBytes(bytes, &why)) {
        // FromBytes knows no file name, so the path is put in front of its reason here.
        if (error)
            *error = resolved + u": "_s + why;
        return LoadResult::damaged;
    }
    return LoadResult::loaded;
}

bool CEleFavStore::Save(const QString& path, std::uint32_t selectionId, QString* error)
{
    // Checked before the file is opened, so a tree that could not be read back never replaces a
    // good file.
    if (nestsTooDeep(*m_tree)) {
        if (error)
            *error = u"构件夹嵌套超过%1层，写入后将无法读取"_s.arg(MaxLevel);
        return false;
    }
    const bool saved = writeArchiveFile(platform::resolveFileName(path), error, [&](platform::CArchive& ar) {
        m_tree->Save(ar, selectionId);
        m_data->Serialize(ar);
    });
    // After a failure the flag stays set, and a later save can try again.
    if (saved)
        m_modified = false;
    return saved;
}

// False means only that depth is no obstacle, not that the move will happen; MoveTo still decides
// that.
bool CEleFavStore::MoveNestsTooDeep(std::uint32_t draggedId, std::uint32_t targetId) const
{
    const db::CTreeNodeBase* dragged = m_tree->Find(draggedId);
    const db::CTreeNode* parent = m_tree->GetParent(draggedId, nullptr);
    const std::uint32_t destination = m_tree->VerifyParId(targetId);
    // The moves MoveTo refuses, and those that keep the node's level (whatever an older file
    // nested there), are not for this check.
    if (!dragged || !parent || destination == 0 || destination == parent->GetId() || dragged->Find(targetId))
        return false;
    // The dragged subtree is measured with room for components in its folders. With a limit of 10,
    // a folder holding an empty subfolder needs 3 levels: it fits below level 7 (7 + 3 = 10) but
    // not below level 8.
    return !hasRoom(*m_tree, destination, heightOf(*dragged, true));
}

// Returns 0 and changes nothing when there is no room. With a limit of 10, a folder at level 8 can
// take a new one; a folder at level 9 cannot, though it can still take a component.
std::uint32_t CEleFavStore::NewFolder(std::uint32_t selectedId, const QString& name)
{
    // The new folder and the components it may take.
    if (!hasRoom(*m_tree, m_tree->VerifyParId(selectedId), 2))
        return 0;
    const std::uint32_t id = m_tree->NewFolder(selectedId, name, 1, folderType);
    if (id != 0)
        m_modified = true;
    return id;
}

// Needs the id of a folder; a component's id is refused rather than replaced by its parent's.
// Returns 0 on refusal.
std::uint32_t CEleFavStore::AddItem(std::uint32_t folderId, const QString& name, const QByteArray& bytes)
{
    if (!hasRoom(*m_tree, folderId, 1))
        return 0;
    const std::uint32_t id = m_tree->NewItem(folderId, name, 1, itemType);
    if (id == 0)
        return 0;
    // The node is made first because its new id is the key under which the bytes are filed.
    m_data->Add(id, std::make_unique<platform::CByteArray>(bytes));
    m_modified = true;
    return id;
}

// Gives no value for an unknown id, a folder or a component without a data block. A component
// whose block is empty still gives a value, an empty array.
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

// Finds the components through the tree, so it must run while the node is still there. Removing
// the node and marking the store as modified are left to the caller.
void CEleFavStore::RemoveDataOf(std::uint32_t id)
{
    std::vector<std::uint32_t> ids;
    m_tree->GetAllIdsNotFolder(id, ids);
    m_data->Remove(ids);
}

namespace elf {

// The file holds one serialized block and nothing more, which Read depends on when it refuses
// leftover bytes.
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
        // Damage shows up in two ways: Serialize throws on bad data, or bytes remain afterwards.
        // Both end in the same handler and return no value.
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
