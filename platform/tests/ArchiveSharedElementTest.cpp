#include "ArchiveTestSupport.h"

#include "platform/archive/CByteArray.h"
#include "platform/archive/CException.h"
#include "platform/archive/CObArray.h"

#include <gtest/gtest.h>

#include <memory>

using namespace archivetest;
using platform::CArchive;
using platform::CArchiveException;
using platform::CByteArray;
using platform::CObArray;
using platform::CObject;

namespace {

// A CObArray holding one empty CByteArray (class 1, array 2, class 3, element 4), then a
// plain reference to the element: MFC's arrays read their elements with ReadObject, so
// such a reference is valid.
QByteArray arrayThenElementReference()
{
    return QByteArray::fromHex("ffff00000800") + QByteArray("CObArray") + QByteArray::fromHex("0100")
        + QByteArray::fromHex("ffff00000a00") + QByteArray("CByteArray") + QByteArray::fromHex("0000")
        + QByteArray::fromHex("0400");
}

int archiveCause(const std::function<void(CArchive&)>& read)
{
    try {
        loadBytes(arrayThenElementReference(), read);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

TEST(ArchiveSharedElement, PlainReferenceToAnElementGivesTheElement)
{
    const QByteArray bytes = arrayThenElementReference();
    ASSERT_EQ(bytes.size(), 36);

    // The same bytes as our writer makes for an array and a later reference to its element.
    CObArray stored;
    stored.Add(std::make_unique<CByteArray>());
    EXPECT_EQ(storeBytes([&](CArchive& ar) { ar << &stored << stored.GetAt(0); }).toHex(), bytes.toHex());

    const std::uint64_t left = loadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<CObArray> array = ar.ReadOwned<CObArray>();
        ASSERT_EQ(array->GetSize(), 1);
        CObject* element = ar.ReadObject(&CByteArray::class_record());
        EXPECT_EQ(element, array->GetAt(0));
    });
    EXPECT_EQ(left, 0u);

    // Read as a whole with ReadObject too, as MFC code does.
    loadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> array(ar.ReadObject(nullptr));
        CObject* element = nullptr;
        ar >> element;
        EXPECT_EQ(element, static_cast<CObArray*>(array.get())->GetAt(0));
    });
}

TEST(ArchiveSharedElement, ReferenceThatWouldMakeASecondOwnerOrAWrongClassIsRefused)
{
    EXPECT_EQ(archiveCause([](CArchive& ar) {
        auto array = ar.ReadOwned<CObArray>();
        ar.ReadOwnedObject(nullptr);
    }),
        CArchiveException::badIndex);
    EXPECT_EQ(archiveCause([](CArchive& ar) {
        auto array = ar.ReadOwned<CObArray>();
        ar.ReadObject(&CObArray::class_record());
    }),
        CArchiveException::badClass);
}

// An element its owner has destroyed while reading goes on is no longer handed out: the
// reference is refused instead of giving a dangling pointer.
TEST(ArchiveSharedElement, ReferenceToAnObjectDestroyedMeanwhileIsRefused)
{
    EXPECT_EQ(archiveCause([](CArchive& ar) {
        ar.ReadOwned<CObArray>();
        ar.ReadObject(nullptr);
    }),
        CArchiveException::badIndex);
    EXPECT_EQ(archiveCause([](CArchive& ar) {
        auto array = ar.ReadOwned<CObArray>();
        array->RemoveAll();
        ar.ReadObject(nullptr);
    }),
        CArchiveException::badIndex);
}

} // namespace
