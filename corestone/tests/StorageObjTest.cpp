/*
 * Checks how a tree of IStorgeObj nodes is stored and loaded. A node has a name, values under
 * numeric indexes and child nodes under indexes of their own; store() and load() pass it through
 * an archive in memory. The tests pin the exact bytes of small objects, send a tree with every
 * kind of value there and back, cut the bytes at every length, and make sure that a node of an
 * unknown class is refused.
 */
#include "corestone/storage/storageobj/IStorgeBasType.h"
#include "corestone/storage/storageobj/IStorgeObj.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/archive/StoredBytes.h"

#include <gtest/gtest.h>

namespace {

using db::IStorgeBasType;
using db::IStorgeObj;

QByteArray store(IStorgeObj& object)
{
    return platform::storedBytes(object);
}

// Fills a fresh object from the bytes. The check on the bytes left catches a reader that stops
// early, which a look at the values alone could miss.
std::unique_ptr<IStorgeObj> load(const QByteArray& bytes)
{
    auto object = IStorgeObj::CreateObj();
    // The archive works on this file by pointer, so the file is declared first and is destroyed
    // last.
    platform::CMemFile file(bytes);
    platform::CArchive ar(&file, platform::CArchive::load);
    object->Serialize(ar);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    return object;
}

// A value that reports its own destruction, to show that an object frees a value when another
// takes its index. The flag must outlive it. It overrides a single getter; the others come from
// the base class.
class Watched : public IStorgeBasType {
public:
    explicit Watched(bool* destroyed) : m_destroyed(destroyed) {}
    ~Watched() override { *m_destroyed = true; }
    int int_Get() const override { return 42; }

private:
    bool* m_destroyed;
};

// A node that does not come from CreateObj. It adds nothing of its own, so it can be put into a
// tree but has no stored form.
class ForeignObj : public IStorgeObj {
};

TEST(StorageObj, StoredFormOfAnEmptyAndAnIntObject)
{
    auto empty = IStorgeObj::CreateObj(QStringLiteral("A"));
    // After the name come two 16-bit counts, both zero. In the next case a value turns the second
    // one into 1, so child nodes are counted ahead of values.
    EXPECT_EQ(store(*empty).toHex(), QByteArray("fffeff01410000000000"));

    auto withInt = IStorgeObj::CreateObj(QStringLiteral("A"));
    withInt->SetBasType(2, IStorgeBasType::CreateObj(5));
    const QByteArray bytes = store(*withInt);
    // The value's entry is its index 2, its class record and the number 5. The record spells out
    // the class name after its length, 0x0e or 14 for "CStorgeObj_int". That length is built with
    // an explicit size because QByteArray would otherwise stop at the zero byte.
    const QByteArray expected = QByteArray::fromHex("fffeff0141000000" "0100" "02000000" "ffff0100") + QByteArray("\x0e\x00", 2)
        + QByteArray("CStorgeObj_int") + QByteArray::fromHex("05000000");
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    auto back = load(bytes);
    EXPECT_EQ(back->GetClassNameW(), QStringLiteral("A"));
    ASSERT_NE(back->GetBasType(2), nullptr);
    EXPECT_EQ(back->GetBasType(2)->int_Get(), 5);
    // An index that was not set gives null, not an empty value, so callers have to check before
    // they use it.
    EXPECT_EQ(back->GetBasType(1), nullptr);
    EXPECT_EQ(back->GetObjType(0), nullptr);
}

// A value is not converted: asked for an int, the double 2.5 answers 0 and not 2, and the getters
// for texts and vectors answer empty.
TEST(StorageObj, ValuesAnswerTheirOwnGetterOnly)
{
    auto object = IStorgeObj::CreateObj();
    EXPECT_TRUE(object->GetClassNameW().isEmpty());
    object->SetBasType(3, IStorgeBasType::CreateObj(2.5));
    const IStorgeBasType* value = object->GetBasType(3);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->double_Get(), 2.5);
    EXPECT_EQ(value->int_Get(), 0);
    EXPECT_TRUE(value->string_Get().isEmpty());
    EXPECT_TRUE(value->vdouble_Get().empty());
    EXPECT_EQ(object->GetObjType(7), nullptr);

    bool destroyed = false;
    object->SetBasType(4, std::make_unique<Watched>(&destroyed));
    EXPECT_EQ(object->GetBasType(4)->int_Get(), 42);
    // Setting a used index destroys the value there, so a pointer taken earlier with GetBasType
    // must not be used afterwards.
    object->SetBasType(4, IStorgeBasType::CreateObj(1));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(object->GetBasType(4)->int_Get(), 1);
}

// Puts each kind of value under its own index, with gaps between them, so that a mix-up of indexes
// or kinds shows up in the checks.
TEST(StorageObj, EveryKindRoundTripsEmptyVectorsIncluded)
{
    auto root = IStorgeObj::CreateObj(QStringLiteral("显示数据"));
    root->SetBasType(0, IStorgeBasType::CreateObj(-1.25));
    root->SetBasType(1, IStorgeBasType::CreateObj(0.5f));
    root->SetBasType(2, IStorgeBasType::CreateObj(-7));
    root->SetBasType(3, IStorgeBasType::CreateObj(QStringLiteral("名称")));
    root->SetBasType(4, IStorgeBasType::CreateObj(std::vector<double> {1.5, -2}));
    root->SetBasType(5, IStorgeBasType::CreateObj(std::vector<float> {3.5f}));
    root->SetBasType(6, IStorgeBasType::CreateObj(std::vector<int> {1, 2, 3}));
    root->SetBasType(7, IStorgeBasType::CreateObj(std::vector<QString> {QStringLiteral("x"), QString()}));
    root->SetBasType(10, IStorgeBasType::CreateObj(std::vector<double>()));
    root->SetBasType(11, IStorgeBasType::CreateObj(std::vector<float>()));
    root->SetBasType(12, IStorgeBasType::CreateObj(std::vector<int>()));
    root->SetBasType(13, IStorgeBasType::CreateObj(std::vector<QString>()));
    // A null value is allowed and reads back as null, just like an index that was not set.
    root->SetBasType(14, nullptr);
    std::vector<std::unique_ptr<IStorgeObj>> list;
    list.push_back(IStorgeObj::CreateObj(QStringLiteral("first")));
    // A null in the middle of a list must keep its place: "third" has to come back at position 2.
    list.push_back(nullptr);
    list.push_back(IStorgeObj::CreateObj(QStringLiteral("third")));
    root->SetBasType(20, IStorgeBasType::CreateObj(std::move(list)));
    root->SetBasType(21, IStorgeBasType::CreateObj(std::vector<std::unique_ptr<IStorgeObj>>()));
    auto child = IStorgeObj::CreateObj(QStringLiteral("child"));
    // The child is filled before it is moved into the root, since the local pointer is empty after
    // the move.
    child->SetObjType(1, IStorgeObj::CreateObj(QStringLiteral("grandchild")));
    child->SetBasType(0, IStorgeBasType::CreateObj(9));
    root->SetObjType(5, std::move(child));
    root->SetObjType(6, nullptr);

    const QByteArray bytes = store(*root);
    auto back = load(bytes);
    // Storing the loaded tree again must give the same bytes, which also covers whatever the
    // getters below do not ask about.
    EXPECT_EQ(store(*back), bytes);
    EXPECT_EQ(back->GetClassNameW(), QStringLiteral("显示数据"));
    EXPECT_EQ(back->GetBasType(0)->double_Get(), -1.25);
    EXPECT_EQ(back->GetBasType(1)->float_Get(), 0.5f);
    EXPECT_EQ(back->GetBasType(2)->int_Get(), -7);
    EXPECT_EQ(back->GetBasType(3)->string_Get(), QStringLiteral("名称"));
    EXPECT_EQ(back->GetBasType(4)->vdouble_Get(), (std::vector<double> {1.5, -2}));
    EXPECT_EQ(back->GetBasType(5)->vfloat_Get(), (std::vector<float> {3.5f}));
    EXPECT_EQ(back->GetBasType(6)->vint_Get(), (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(back->GetBasType(7)->vstrw_Get(), (std::vector<QString> {QStringLiteral("x"), QString()}));
    // An empty vector is still a value and must not come back as null. Getters of other kinds
    // answer empty as well, so one set of checks serves all five indexes.
    for (unsigned index : {10u, 11u, 12u, 13u, 21u}) {
        SCOPED_TRACE(index);
        ASSERT_NE(back->GetBasType(index), nullptr);
        EXPECT_TRUE(back->GetBasType(index)->vdouble_Get().empty());
        EXPECT_TRUE(back->GetBasType(index)->vstrw_Get().empty());
        EXPECT_TRUE(back->GetBasType(index)->vector_Get().empty());
    }
    EXPECT_EQ(back->GetBasType(14), nullptr);
    const auto objects = back->GetBasType(20)->vector_Get();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->GetClassNameW(), QStringLiteral("first"));
    EXPECT_EQ(objects[1], nullptr);
    EXPECT_EQ(objects[2]->GetClassNameW(), QStringLiteral("third"));
    const IStorgeObj* backChild = back->GetObjType(5);
    ASSERT_NE(backChild, nullptr);
    EXPECT_EQ(backChild->GetBasType(0)->int_Get(), 9);
    EXPECT_EQ(backChild->GetObjType(1)->GetClassNameW(), QStringLiteral("grandchild"));
    EXPECT_EQ(back->GetObjType(6), nullptr);

    // Every truncation fails with the archive exception and leaves the target as it was.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        // The target starts with a name of its own, and the stored tree has a value at index 0.
        // Both checks together show that a load that fails late leaves nothing half done, neither
        // a new name nor a first value.
        auto target = IStorgeObj::CreateObj(QStringLiteral("keep"));
        platform::CMemFile file(bytes.left(length));
        platform::CArchive ar(&file, platform::CArchive::load);
        EXPECT_THROW(target->Serialize(ar), platform::CArchiveException) << length;
        EXPECT_EQ(target->GetClassNameW(), QStringLiteral("keep"));
        EXPECT_EQ(target->GetBasType(0), nullptr);
    }
}

TEST(StorageObj, ObjectsNotMadeByTheFactoryAreNotStored)
{
    auto root = IStorgeObj::CreateObj(QStringLiteral("A"));
    root->SetObjType(1, std::make_unique<ForeignObj>());
    platform::CMemFile file;
    platform::CArchive ar(&file, platform::CArchive::store);
    // Written as try and catch because the cause matters too: badClass tells an unknown class from
    // a failure to write.
    try {
        root->Serialize(ar);
        ADD_FAILURE() << "foreign object stored";
    } catch (const platform::CArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::CArchiveException::badClass);
    }
}

} // namespace
