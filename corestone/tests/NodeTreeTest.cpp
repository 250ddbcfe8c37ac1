/*
 * Checks the tree model and the id-to-bytes store without a user interface, through their results
 * and their stored bytes. Trees are built by id, turned into text by describe and compared before
 * and after each call, so a refused call must leave the text unchanged. saveTree and loadTree pass
 * a tree through an in-memory archive, which lets the tests compare exact bytes, cut them short or
 * alter single ids. Input that fails to load must raise an archive exception and leave the target
 * as it was.
 */
#include "corestone/storage/nodetree/CIdAndObjs.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CByteArray.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using db::CRootTreeNode;

QByteArray saveTree(CRootTreeNode& root, std::uint32_t selection)
{
    platform::CMemFile file;
    platform::CArchive ar(&file, platform::CArchive::store);
    root.Save(ar, selection);
    // Closed before the data is read, so that everything Save wrote has reached the memory file.
    ar.Close();
    return file.GetData();
}

void loadTree(CRootTreeNode& root, const QByteArray& bytes)
{
    platform::CMemFile file(bytes);
    platform::CArchive ar(&file, platform::CArchive::load);
    root.Load(ar);
}

// A text of the tree: name:id:count:type, children in brackets.
QString describe(const db::CTreeNodeBase& node)
{
    QString text = QStringLiteral("%1:%2:%3:%4").arg(node.GetName()).arg(node.GetId()).arg(node.GetCount()).arg(node.GetType());
    // Each folder gets brackets even when empty, which keeps an empty folder apart from an item.
    // The root counts as a folder although its type is 0.
    if (node.IsFolder()) {
        QStringList children;
        for (int i = 0; i < node.GetSize(); ++i)
            children.append(describe(*node.GetAt(i)));
        text += QStringLiteral("[%1]").arg(children.join(u','));
    }
    return text;
}

// Builds the stored form of a string: three marker bytes, one length byte counted in UTF-16 units,
// then two bytes per unit. "R" gives FF FE FF 01 52 00. The single length byte limits this helper
// to short texts.
QByteArray text(const QString& value)
{
    QByteArray bytes("\xFF\xFE\xFF", 3);
    bytes.append(static_cast<char>(value.size()));
    bytes.append(reinterpret_cast<const char*>(value.utf16()), value.size() * 2);
    return bytes;
}

// root 1 [ folder F 2 [ item a 3, folder G 4 [ item b 5 ] ], item c 6 ]
struct SampleTree {
    CRootTreeNode root {QStringLiteral("收藏"), 1};
    SampleTree()
    {
        // The checks are EXPECT and not ASSERT because ASSERT returns from the function, which a
        // constructor does not permit. The fourth argument is the type and the third the count, so
        // a reads a:3:2:3.
        EXPECT_EQ(root.NewFolder(1, QStringLiteral("F"), 1, 1), 2u);
        EXPECT_EQ(root.NewItem(2, QStringLiteral("a"), 2, 3), 3u);
        EXPECT_EQ(root.NewFolder(3, QStringLiteral("G"), 1, 1), 4u); // selection on item a: into F
        EXPECT_EQ(root.NewItem(4, QStringLiteral("b"), 1, 2), 5u);
        EXPECT_EQ(root.NewItem(1, QStringLiteral("c"), 1, 2), 6u);
    }
};

TEST(NodeTree, NewNodesTakeTheNextId)
{
    CRootTreeNode root(QStringLiteral("root"), 1);
    EXPECT_EQ(root.GetId(), 1u);
    EXPECT_EQ(root.GetNextId(), 2u);
    EXPECT_EQ(root.NewFolder(1, QStringLiteral("f"), 1, 1), 2u);
    EXPECT_EQ(root.NewItem(2, QStringLiteral("i"), 1, 2), 3u);
    // A missing parent adds nothing but still uses up an id: i was 3, this call consumes 4, and j
    // gets 5. A parent that is an item, tested below, leaves the next id alone.
    EXPECT_EQ(root.NewItem(99, QStringLiteral("lost"), 1, 2), 0u);
    EXPECT_EQ(root.NewItem(2, QStringLiteral("j"), 1, 2), 5u);

    // Under an item: nothing changes, not even the next id.
    const QString before = describe(root);
    EXPECT_EQ(root.NewItem(3, QStringLiteral("child of item"), 1, 2), 0u);
    EXPECT_EQ(root.GetNextId(), 6u);
    EXPECT_EQ(describe(root), before);
}

TEST(NodeTree, FoldersAndParents)
{
    SampleTree t;
    EXPECT_EQ(describe(t.root), QStringLiteral("收藏:1:1:0[F:2:1:1[a:3:2:3,G:4:1:1[b:5:1:2]],c:6:1:2]"));
    // An item answers with the folder that holds it, a folder with itself: 5 gives 4, 4 gives 4,
    // and c directly below the root gives 1.
    EXPECT_EQ(t.root.VerifyParId(5), 4u);
    EXPECT_EQ(t.root.VerifyParId(4), 4u);
    EXPECT_EQ(t.root.VerifyParId(6), 1u);
    EXPECT_TRUE(t.root.IsFolder(1));
    EXPECT_FALSE(t.root.IsFolder(3));
    std::vector<std::uint32_t> ids;
    // Collects the items at all depths in tree order and leaves out the folders, so F yields a and
    // b but not G. Asked about an item, it yields that item.
    t.root.GetAllIdsNotFolder(2, ids);
    EXPECT_EQ(ids, (std::vector<std::uint32_t> {3, 5}));
    ids.clear();
    t.root.GetAllIdsNotFolder(3, ids);
    EXPECT_EQ(ids, (std::vector<std::uint32_t> {3}));

    // Missing ids are reported, never followed.
    EXPECT_FALSE(t.root.IsFolder(99));
    EXPECT_EQ(t.root.VerifyParId(99), 0u);
    ids.clear();
    t.root.GetAllIdsNotFolder(99, ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(t.root.NewFolder(99, QStringLiteral("x"), 1, 1), 0u);

    // The root has two children, F and c, so index 2 is the first one out of range.
    EXPECT_THROW(t.root.GetAt(2), platform::CInvalidArgException);
    EXPECT_EQ(t.root.GetAt(1)->GetAt(0)->GetSize(), 0); // an item answers an empty folder
}

TEST(NodeTree, MoveToRefusesItselfAndItsSubtree)
{
    SampleTree t;
    const QString before = describe(t.root);
    EXPECT_FALSE(t.root.MoveTo(2, 4)); // into its own subfolder
    EXPECT_FALSE(t.root.MoveTo(2, 5)); // onto an item inside it
    EXPECT_FALSE(t.root.MoveTo(2, 2)); // onto itself
    EXPECT_FALSE(t.root.MoveTo(1, 6)); // the root
    EXPECT_FALSE(t.root.MoveTo(2, 99));
    EXPECT_FALSE(t.root.MoveTo(99, 2));
    EXPECT_EQ(describe(t.root), before);

    EXPECT_TRUE(t.root.MoveTo(6, 3)); // onto an item: just before it
    EXPECT_EQ(describe(t.root), QStringLiteral("收藏:1:1:0[F:2:1:1[c:6:1:2,a:3:2:3,G:4:1:1[b:5:1:2]]]"));
    // Works on the tree left by the move above: G leaves F and becomes the last child of the root,
    // taking b along.
    EXPECT_TRUE(t.root.MoveTo(4, 1)); // onto a folder: last child
    EXPECT_EQ(describe(t.root), QStringLiteral("收藏:1:1:0[F:2:1:1[c:6:1:2,a:3:2:3],G:4:1:1[b:5:1:2]]"));
}

TEST(NodeTree, DeleteSubRemovesTheSubtree)
{
    SampleTree t;
    EXPECT_FALSE(t.root.DeleteSub(1));
    EXPECT_TRUE(t.root.DeleteSub(4));
    // Node b was inside G and must be gone with it; a second delete of 4 then finds nothing.
    EXPECT_EQ(t.root.Find(5), nullptr);
    EXPECT_FALSE(t.root.DeleteSub(4));
    EXPECT_EQ(describe(t.root), QStringLiteral("收藏:1:1:0[F:2:1:1[a:3:2:3],c:6:1:2]"));
}

TEST(NodeTree, StoredFormAndRoundTrip)
{
    CRootTreeNode small(QStringLiteral("R"), 1);
    ASSERT_EQ(small.NewItem(1, QStringLiteral("A"), 3, 2), 2u);
    // A class seen for the first time is written as the tag FFFF, a schema number, the length of
    // its name and the name: 9 letters here, 13 for CTreeNodeBase below.
    const QByteArray info = QByteArray::fromHex("ffff0100") + QByteArray("\x09\x00", 2) + QByteArray("CNodeInfo");
    // Each node's data is stored as count, name, id and type, so A ends with id 2 and type 2 after
    // its count of 3. Its data object starts with 0180, the value 8001 in little-endian order,
    // which refers back to the CNodeInfo class written first instead of spelling it again.
    const QByteArray expected = QByteArray::fromHex("0100") + info + QByteArray::fromHex("01000000") + text(QStringLiteral("R"))
        + QByteArray::fromHex("0100000000000000") // id 1, type 0
        + QByteArray::fromHex("0100") + QByteArray::fromHex("ffff0100") + QByteArray("\x0d\x00", 2) + QByteArray("CTreeNodeBase")
        + QByteArray::fromHex("0100") + QByteArray::fromHex("0180") + QByteArray::fromHex("03000000") + text(QStringLiteral("A"))
        + QByteArray::fromHex("0200000002000000")
        + QByteArray::fromHex("03000000" "02000000"); // next id, selection
    EXPECT_EQ(saveTree(small, 2).toHex(), expected.toHex());

    SampleTree t;
    const QByteArray bytes = saveTree(t.root, 5);
    CRootTreeNode back;
    loadTree(back, bytes);
    EXPECT_EQ(describe(back), describe(t.root));
    EXPECT_EQ(back.GetNextId(), 7u);
    EXPECT_EQ(back.GetSelId(), 5u);
    // The next id travels with the tree, so a loaded tree goes on numbering at 7 and does not
    // reuse an id.
    EXPECT_EQ(back.NewItem(1, QStringLiteral("d"), 1, 2), 7u);

    // Tries each proper prefix of the stored bytes, from none up to all but the last byte. The
    // target must still be the tree of a default constructor: no name, id 1, no children.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        CRootTreeNode damaged;
        EXPECT_THROW(loadTree(damaged, bytes.left(length)), platform::CArchiveException) << length;
        EXPECT_EQ(describe(damaged), QStringLiteral(":1:1:0[]"));
    }
}

TEST(NodeTree, ImportedTreesWithCollidingIdsAreRefused)
{
    CRootTreeNode small(QStringLiteral("R"), 1);
    small.NewItem(1, QStringLiteral("A"), 1, 2);
    small.NewItem(1, QStringLiteral("B"), 1, 2);
    const QByteArray good = saveTree(small, 1);

    // Give B the id of A (the id field of B's node data precedes its type and the tail).
    QByteArray duplicate = good;
    // B is the last node written. Behind its id come the type, the next id and the selection, four
    // bytes each, so the id starts 16 bytes before the end. Ids are little-endian, and changing
    // the lowest byte turns 3 into 2.
    const qsizetype bId = duplicate.size() - 8 - 4 - 4;
    duplicate[bId] = 2;
    // The next id stands 8 bytes before the end and was 4. Setting it to 3 would make the next new
    // node collide with B.
    QByteArray lowNext = good;
    lowNext[lowNext.size() - 8] = 3; // next id 3 while B holds 3

    for (const QByteArray& bytes : {duplicate, lowNext}) {
        CRootTreeNode target(QStringLiteral("keep"), 1);
        target.NewItem(1, QStringLiteral("x"), 1, 2);
        const QString before = describe(target);
        // A plain try is used because the cause is checked too, not just the exception type.
        try {
            loadTree(target, bytes);
            ADD_FAILURE() << "colliding ids accepted";
        } catch (const platform::CArchiveException& e) {
            EXPECT_EQ(e.m_cause, platform::CArchiveException::badIndex);
        }
        EXPECT_EQ(describe(target), before);
        EXPECT_EQ(target.GetNextId(), 3u);
    }
}

QByteArray bytesOf(std::initializer_list<char> values)
{
    return QByteArray(values.begin(), static_cast<qsizetype>(values.size()));
}

TEST(NodeTree, ByteStoreKeepsIdsAscending)
{
    db::CIdAndObjs store;
    store.Add(5, std::make_unique<platform::CByteArray>(bytesOf({5})));
    store.Add(2, std::make_unique<platform::CByteArray>(bytesOf({2})));
    store.Add(9, std::make_unique<platform::CByteArray>(bytesOf({9, 9})));
    // Adding under an id already present replaces its bytes, so three ids remain and 5 holds 55.
    // The order of the calls does not matter for the order of the ids.
    store.Add(5, std::make_unique<platform::CByteArray>(bytesOf({55})));
    EXPECT_EQ(store.ids(), (std::vector<std::uint32_t> {2, 5, 9}));
    EXPECT_EQ(store.GetData(5)->bytes(), bytesOf({55}));
    EXPECT_EQ(store.GetData(7), nullptr);
    EXPECT_EQ(store.LastId(), 9u);

    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        store.Serialize(ar);
        ar.Close();
    }
    // The ids come first as a two-byte count and four bytes each, then the blocks in the same
    // order with their own count. The first block names its class, the others refer back to it.
    // Each holds a two-byte length and its bytes; 37 is 55 in hex.
    const QByteArray expected = QByteArray::fromHex("0300" "02000000" "05000000" "09000000" "0300")
        + QByteArray::fromHex("ffff0000") + QByteArray("\x0a\x00", 2) + QByteArray("CByteArray") + QByteArray::fromHex("010002")
        + QByteArray::fromHex("0180" "010037") + QByteArray::fromHex("0180" "02000909");
    EXPECT_EQ(file.GetData().toHex(), expected.toHex());

    db::CIdAndObjs back;
    platform::CMemFile in(file.GetData());
    platform::CArchive ar(&in, platform::CArchive::load);
    back.Serialize(ar);
    EXPECT_EQ(back.ids(), store.ids());
    EXPECT_EQ(back.GetData(9)->bytes(), bytesOf({9, 9}));

    // Id 7 is not in the store and is passed over; LastId drops from 9 to 5.
    back.Remove(std::vector<std::uint32_t> {2, 7, 9});
    EXPECT_EQ(back.ids(), (std::vector<std::uint32_t> {5}));
    EXPECT_EQ(back.LastId(), 5u);

    // Ids out of order, or fewer blocks than ids, do not load.
    QByteArray unordered = file.GetData();
    // Offset 2 is the low byte of the first id, after the two-byte count, so the ids become 6, 5,
    // 9. The other sample announces one id and no block.
    unordered[2] = 6;
    QByteArray fewer = QByteArray::fromHex("0100" "01000000" "0000");
    for (const QByteArray& bad : {unordered, fewer}) {
        db::CIdAndObjs target;
        platform::CMemFile badFile(bad);
        platform::CArchive badAr(&badFile, platform::CArchive::load);
        EXPECT_THROW(target.Serialize(badAr), platform::CArchiveException);
        EXPECT_EQ(target.LastId(), 0u);
    }
}

} // namespace
