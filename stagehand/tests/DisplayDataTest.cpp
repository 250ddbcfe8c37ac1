/*
 * Checks the display-data tree and the archive form of a stored node. Two helpers turn an object
 * into bytes and back, and a third swaps the root array inside valid bytes, so that loading can be
 * tried with roots the normal code would not write. The byte strings follow the archive's
 * little-endian layout, so a change to the order or to a class record breaks these tests.
 */
#include "corestone/storage/storageobj/IStorgeObj.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "stagehand/model/ShowData.h"
#include "stagehand/model/StoreNode.h"

#include <gtest/gtest.h>

namespace {

QByteArray store(const platform::CObject* object)
{
    platform::CMemFile file;
    platform::CArchive ar(&file, platform::CArchive::store);
    ar.WriteObject(object);
    // The archive is closed before the bytes are taken, so that whatever it still buffers reaches
    // the file.
    ar.Close();
    return file.GetData();
}

std::unique_ptr<platform::CObject> load(const QByteArray& bytes)
{
    platform::CMemFile file(bytes);
    platform::CArchive ar(&file, platform::CArchive::load);
    return ar.ReadOwnedObject(nullptr);
}

TEST(DisplayData, KindsAreFoundByClassName)
{
    CShowData root;
    EXPECT_EQ(root.GetFolderShow(), nullptr);
    root.AddElementShow();
    CFolderShow* first = root.AddFolderShow();
    root.AddFolderShow();
    CStlStructTotal* total = root.AddStlStructTotal();
    // Two folders were added, and the earlier one is found.
    EXPECT_EQ(root.GetFolderShow(), first);
    EXPECT_EQ(root.GetStlStructTotal(), total);
    EXPECT_EQ(root.GetStlStructDetail(), nullptr);
    // One element, two folders and one total sheet.
    EXPECT_EQ(root.GetChildCount(), 4);
    EXPECT_EQ(first->GetOwner(), &root);

    // The typed nodes answer for themselves only, whatever children they hold.
    first->AddFolderShow();
    first->AddElementShow();
    EXPECT_EQ(first->GetFolderShow(), first);
    EXPECT_EQ(first->GetElementShow(), nullptr);
    CElementShow* element = root.GetElementShow();
    EXPECT_EQ(element->GetElementShow(), element);
    EXPECT_EQ(total->AsStlStructTotal(), total);
    EXPECT_EQ(total->AsStlStructDetail(), nullptr);
    CStlStructDetail* detail = root.AddStlStructDetail();
    EXPECT_EQ(detail->AsStlStructDetail(), detail);
    EXPECT_EQ(detail->AsStlStructTotal(), nullptr);
    // Unlike a folder or an element, a detail sheet does not answer to the Get method of its own
    // kind.
    EXPECT_EQ(detail->GetStlStructDetail(), nullptr);
}

TEST(DisplayData, ClassesAreMadeByName)
{
    for (const char* name : {"CShowData", "CShowDataBase", "CElementShow", "CFolderShow", "CStlStructDetail",
                             "CStlStructTotal", "CStoreNode"}) {
        const platform::CRuntimeClass* cls = platform::CRuntimeClass::FromName(QByteArray(name));
        ASSERT_NE(cls, nullptr) << name;
        // The schema is part of each class record in an archive, so changing it affects stored
        // data.
        EXPECT_EQ(cls->m_wSchema, platform::VERSIONABLE_SCHEMA | 1u) << name;
        std::unique_ptr<platform::CObject> made(cls->CreateObject());
        EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, name);
    }
}

TEST(DisplayData, NewStoreNode)
{
    CStoreNode node;
    EXPECT_EQ(node.GetChildCount(), 0);
    ASSERT_NE(node.GetRootData(), nullptr);
    EXPECT_EQ(node.GetRootData()->GetOwner(), &node);
    EXPECT_TRUE(node.GetNameHolder()->GetName().isEmpty());
    // A new node has no children, so even index 0 is out of range.
    EXPECT_THROW(node.GetChildAt(0), platform::CInvalidArgException);
    EXPECT_NE(node.GetNameHolder()->CreateStorageObj(), nullptr);
}

TEST(DisplayData, StoreNodeRoundTripWithRootAndName)
{
    CStoreNode node;
    node.GetNameHolder()->SetName(QStringLiteral("钢梁"));
    node.GetRoot()->AddFolderShow();
    node.Children().Add(std::make_unique<CElementShow>());
    const QByteArray bytes = store(&node);

    // Children, then the root in an array of one, then the name as a Unicode text.
    const QByteArray nameBytes = QByteArray("\xFF\xFE\xFF\x02", 4) + QByteArray("\xA2\x94\x81\x68", 4);
    // In the name bytes FF FE FF marks Unicode text and 02 counts its UTF-16 units; U+94A2 follows
    // as A2 94 and U+6881 as 81 68.
    EXPECT_GE(bytes.indexOf(QByteArray("CShowData")), 0);
    EXPECT_GE(bytes.indexOf(nameBytes), bytes.indexOf(QByteArray("CShowData")));

    auto back = load(bytes);
    auto* loaded = dynamic_cast<CStoreNode*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetNameHolder()->GetName(), QStringLiteral("钢梁"));
    EXPECT_EQ(loaded->GetChildCount(), 1);
    EXPECT_STREQ(loaded->GetChildAt(0)->GetRuntimeClass()->m_lpszClassName, "CElementShow");
    EXPECT_EQ(loaded->GetRootData()->GetOwner(), loaded);
    // A CShowData keeps nothing of its children in the archive.
    EXPECT_EQ(loaded->GetRootData()->GetChildCount(), 0);
    // The folder lost on loading makes no difference here, since the root never wrote it in the
    // first place.
    EXPECT_EQ(store(loaded), bytes);
}

// Bytes of a stored node whose root array is given by `rootArray` (count and elements).
QByteArray nodeWithRootArray(const QByteArray& rootArray)
{
    CStoreNode node;
    const QByteArray whole = store(&node);
    // The node's own class record, an empty children array, then the root array as stored.
    const int classEnd = 2 + 2 + 2 + static_cast<int>(qstrlen("CStoreNode"));
    // The class record takes 2 bytes each for tag, schema and name length plus 10 for the name, so
    // classEnd is 16. The empty children array adds its 2-byte count, and the root array starts at
    // 18.
    const int rootStart = classEnd + 2;
    const QByteArray rootStored = store(node.GetRootData()); // tag of a new CShowData class, no data
    // The root array is a 2-byte count and the root's record of 6 + 9 = 15 bytes, which puts its
    // end at 18 + 2 + 15 = 35. The name and the storage object after it are kept unchanged.
    const int rootEnd = rootStart + 2 + static_cast<int>(rootStored.size());
    return whole.left(rootStart) + rootArray + whole.mid(rootEnd);
}

TEST(DisplayData, EmptyRootArrayKeepsTheRoot)
{
    // A count of zero: the root made by the constructor stays, still owned by the node.
    auto back = load(nodeWithRootArray(QByteArray("\x00\x00", 2)));
    auto* loaded = dynamic_cast<CStoreNode*>(back.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetRootData(), nullptr);
    EXPECT_EQ(loaded->GetRootData()->GetOwner(), loaded);
}

TEST(DisplayData, RootThatIsNotDisplayDataIsRefused)
{
    // A null root, then an empty object array in the root's place.
    EXPECT_THROW(load(nodeWithRootArray(QByteArray("\x01\x00\x00\x00", 4))), platform::CArchiveException);
    // Count 1, the new-class tag FF FF, schema 0, name length 8 and the name; the two zero bytes
    // are the empty array's own count. The class exists and can be read, so it is the check of the
    // root's kind that refuses it.
    const QByteArray foreignRoot = QByteArray("\x01\x00\xFF\xFF\x00\x00\x08\x00", 8) + "CObArray" + QByteArray(2, 0);
    EXPECT_THROW(load(nodeWithRootArray(foreignRoot)), platform::CArchiveException);
    // The same place holding display data loads.
    const QByteArray elementRoot = QByteArray("\x01\x00\xFF\xFF\x01\x80\x0C\x00", 8) + "CElementShow";
    // The record has schema bytes 01 80 and name length 0C, which is 12 for CElementShow. A class
    // derived from CShowData is accepted as a root and keeps its own type.
    auto back = load(nodeWithRootArray(elementRoot));
    auto* loaded = dynamic_cast<CStoreNode*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetRootData()->GetRuntimeClass()->m_lpszClassName, "CElementShow");
}

} // namespace
