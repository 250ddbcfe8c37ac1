#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace db {
class CRootTreeNode;
class CIdAndObjs;
}

// One favourites store: folders and items under the root "目录", and the component bytes of
// every item by its id. Its file "elementfav.efv" holds the tree's archive followed by the
// byte store's, in one archive.
class CEleFavStore {
public:
    enum class LoadResult { loaded, missing, damaged };
    static constexpr std::int32_t folderType = 0;
    static constexpr std::int32_t itemType = 1;
    // The deepest level a node may stand at, the root being level 1: each level is one archive
    // object inside another, and the reader refuses them nested deeper, as in a project file.
    // A folder stays a level above it, so that it can always take a component.
    static const int MaxLevel;
    // What the user is told when a folder, a component or a move would nest deeper.
    static QString NestingRefusal();

    CEleFavStore();
    ~CEleFavStore();
    CEleFavStore(const CEleFavStore&) = delete;
    CEleFavStore& operator=(const CEleFavStore&) = delete;

    static QString FileName() { return QStringLiteral("elementfav.efv"); }

    db::CRootTreeNode& Tree() { return *m_tree; }
    const db::CRootTreeNode& Tree() const { return *m_tree; }
    db::CIdAndObjs& Data() { return *m_data; }
    const db::CIdAndObjs& Data() const { return *m_data; }

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }

    // Back to the root alone, unmodified.
    void Reset();

    // The store as its file holds it, `selectionId` remembered as the one to select; nothing
    // for a tree nested deeper than the file could be read back.
    QByteArray ToBytes(std::uint32_t selectionId);
    // Takes the store from file bytes; on damage (`error` says where) the store is unchanged.
    bool FromBytes(const QByteArray& bytes, QString* error);

    // Reads the file. A missing file gives `missing`, a damaged one `damaged` (with `error`);
    // both leave the root alone. The modified flag is cleared.
    LoadResult Load(const QString& path, QString* error = nullptr);
    // Writes the file through a temporary file; on failure the old file stays, the store stays
    // modified and `error` says why in the user's words. A tree nested deeper than the file
    // could be read back fails without being written. Success clears the modified flag.
    bool Save(const QString& path, std::uint32_t selectionId, QString* error = nullptr);

    // A new folder in the folder of `selectedId` (the item's own folder for an item); its id,
    // or 0 when `selectedId` is missing or the folder would nest too deep. Marks the store
    // modified.
    std::uint32_t NewFolder(std::uint32_t selectedId, const QString& name);
    // A new item with the bytes in the folder `folderId`; its id, or 0 (nothing stored) when
    // that is not a folder of the store or has no room for a component below it.
    std::uint32_t AddItem(std::uint32_t folderId, const QString& name, const QByteArray& bytes);
    // Whether CRootTreeNode::MoveTo (into a target folder, or beside a target item) would put
    // the dragged node or anything below it deeper than a store may nest. A move within the
    // node's own folder never does.
    bool MoveNestsTooDeep(std::uint32_t draggedId, std::uint32_t targetId) const;
    // A copy of an item's bytes; nothing for a folder or a missing id.
    std::optional<QByteArray> GetFavorite(std::uint32_t id) const;
    // Forgets the bytes of every item of the subtree of `id` (before the subtree goes).
    void RemoveDataOf(std::uint32_t id);

private:
    std::unique_ptr<db::CRootTreeNode> m_tree;
    std::unique_ptr<db::CIdAndObjs> m_data;
    bool m_modified = false;
};

// An export file ".elf": one component's bytes as one byte array.
namespace elf {
// False with `error` (the reason, in the user's words) when the file cannot be written whole;
// an old file then stays.
bool Write(const QString& path, const QByteArray& bytes, QString* error);
// Nothing, with `error`, when the file cannot be read or is not exactly one byte array.
std::optional<QByteArray> Read(const QString& path, QString* error);
} // namespace elf
