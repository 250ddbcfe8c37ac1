/*
 * Checks how objects travel through an archive: class tags, object indexes, back references,
 * schemas and the refusal of bad input. Small serialisable classes stand for real ones, and word,
 * dword and real build the expected bytes by hand, so a mistake shared by writer and reader still
 * shows. Classes and objects draw their indexes from one counter starting at 1, and a class tag is
 * the class's index with the top bit set. storeBytes and loadBytes run an archive in memory, and
 * goldenLibrary supplies the sample that the truncation and changed-byte tests damage.
 */
#include "ArchiveTestSupport.h"

#include "platform/archive/CException.h"
#include "platform/archive/CObArray.h"
#include "platform/archive/CObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using namespace archivetest;
using platform::CArchive;
using platform::CArchiveException;
using platform::CObArray;
using platform::CObject;

namespace {

// Copies the value as it lies in memory, so the bytes agree with the stored form on a
// little-endian machine: word(16) gives 10 00. dword and real work the same way.
QByteArray word(std::uint16_t value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), 2);
}

QByteArray dword(std::uint32_t value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), 4);
}

QByteArray real(double value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), 8);
}

// Two classes shaped like the material library's user material and its specification.
class CMatSpec : public CObject {
    PLATFORM_DECLARE_SERIAL(CMatSpec)
public:
    QString name, code;
    double coefficient = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << name << code << coefficient;
        else
            ar >> name >> code >> coefficient;
    }
};
PLATFORM_IMPLEMENT_SERIAL(CMatSpec, CObject, 0)

class CUnknownMaterial : public CObject {
    PLATFORM_DECLARE_SERIAL(CUnknownMaterial)
public:
    QString name, symbol, priceUnit;
    CObArray specs;
    unsigned loadedSchema = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << name << symbol;
            specs.Serialize(ar);
            // Comes last in the record because schema 2 lacks it: the older record is the same up
            // to here and just ends sooner.
            ar << priceUnit;
            return;
        }
        // Fetched first, because the fields that follow depend on it. The class is versionable, so
        // the archive passes on a schema other than 3 and the range check has to be made here: 2
        // and 3 load, 1 raises badSchema.
        loadedSchema = ar.GetObjectSchema();
        if (loadedSchema < 2 || loadedSchema > 3)
            throw CArchiveException(CArchiveException::badSchema);
        ar >> name >> symbol;
        specs.Serialize(ar);
        // The schema is still this object's after its specifications were read.
        if (ar.GetObjectSchema() >= 3)
            ar >> priceUnit;
    }
};
// The flag stays out of the stream: the class tag in goldenLibrary carries a plain 3. It lets
// Serialize meet older numbers, whereas CSampleObj with its fixed schema 1 is refused when the tag
// says 2.
PLATFORM_IMPLEMENT_SERIAL(CUnknownMaterial, CObject, platform::VERSIONABLE_SCHEMA | 3)

class CSampleObj : public CObject {
    PLATFORM_DECLARE_SERIAL(CSampleObj)
public:
    std::int32_t value = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};
PLATFORM_IMPLEMENT_SERIAL(CSampleObj, CObject, 1)

std::unique_ptr<CUnknownMaterial> material(const QString& name, const QString& specName, double coefficient)
{
    // The derived symbol and the fixed unit and code must match materialFields, which spells out
    // the same object in bytes.
    auto m = std::make_unique<CUnknownMaterial>();
    m->name = name;
    m->symbol = name + QStringLiteral("s");
    m->priceUnit = QStringLiteral("吨");
    auto spec = std::make_unique<CMatSpec>();
    spec->name = specName;
    spec->code = QStringLiteral("01");
    spec->coefficient = coefficient;
    m->specs.Add(std::move(spec));
    return m;
}

QByteArray materialFields(const QString& name, const QString& specName, double coefficient, bool withPriceUnit, const QByteArray& specTag)
{
    // word(1) is the element count of the specs array. The caller supplies specTag because the
    // first specification introduces its class by name, while a later one refers back to it by
    // index.
    QByteArray bytes = shortText(name) + shortText(name + QStringLiteral("s")) + word(1) + specTag
        + shortText(specName) + shortText(QStringLiteral("01")) + real(coefficient);
    if (withPriceUnit)
        bytes += shortText(QStringLiteral("吨"));
    return bytes;
}

// Two user materials, each with one specification, as the library file holds them.
QByteArray goldenLibrary(std::uint16_t materialSchema = 3)
{
    const bool withPriceUnit = materialSchema >= 3;
    // Indexes run: material class 1, first material 2, specification class 3, its object 4, second
    // material 5, its specification 6. The second specification's class tag is therefore 3 with
    // the top bit set, 0x8003, stored as 03 80. The word(2) in front is the library's element
    // count.
    return word(2) + hex("ffff") + word(materialSchema) + word(16) + QByteArray("CUnknownMaterial")
        + materialFields(QStringLiteral("角钢"), QStringLiteral("L50"), 1.5, withPriceUnit,
                         hex("ffff0000") + word(8) + QByteArray("CMatSpec"))
        + hex("0180") // the class of index 1; the material takes index 5
        + materialFields(QStringLiteral("B"), QStringLiteral("L63"), -2, withPriceUnit, hex("0380"));
}

TEST(ArchiveObjects, LibraryWithTwoObjectsOfOneClassHasTheExactBytes)
{
    CObArray library;
    library.Add(material(QStringLiteral("角钢"), QStringLiteral("L50"), 1.5));
    library.Add(material(QStringLiteral("B"), QStringLiteral("L63"), -2));
    const QByteArray bytes = storeBytes([&](CArchive& ar) { library.Serialize(ar); });
    EXPECT_EQ(bytes.toHex(), goldenLibrary().toHex());

    CObArray back;
    EXPECT_EQ(loadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); }), 0u);
    ASSERT_EQ(back.GetSize(), 2);
    const QString names[] = {QStringLiteral("角钢"), QStringLiteral("B")};
    const QString specs[] = {QStringLiteral("L50"), QStringLiteral("L63")};
    for (int i = 0; i < 2; ++i) {
        auto* m = dynamic_cast<CUnknownMaterial*>(back.GetAt(i));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->loadedSchema, 3u);
        EXPECT_EQ(m->name, names[i]);
        EXPECT_EQ(m->priceUnit, QStringLiteral("吨"));
        ASSERT_EQ(m->specs.GetSize(), 1);
        auto* spec = dynamic_cast<CMatSpec*>(m->specs.GetAt(0));
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->name, specs[i]);
    }
}

TEST(ArchiveObjects, OlderVersionableSchemaIsHandedToTheLoader)
{
    CObArray back;
    loadBytes(goldenLibrary(2), [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 2);
    // The second material is the telling one: its tag is just a class index without a schema, so
    // the 2 must be remembered from the tag of the first.
    auto* m = static_cast<CUnknownMaterial*>(back.GetAt(1));
    EXPECT_EQ(m->loadedSchema, 2u);
    EXPECT_EQ(m->name, QStringLiteral("B"));
    EXPECT_TRUE(m->priceUnit.isEmpty());
}

TEST(ArchiveObjects, NullObjectAndBackReference)
{
    CSampleObj a, b;
    a.value = 7;
    b.value = -1;
    // The first a brings in class 1 and takes index 2, the null becomes a zero tag, the second a
    // shrinks to its index 2, and b names class 1 again as 0x8001.
    const QByteArray bytes = storeBytes([&](CArchive& ar) { ar << &a << static_cast<CObject*>(nullptr) << &a << &b; });
    const QByteArray expected = hex("ffff0100") + word(10) + QByteArray("CSampleObj") + dword(7) + hex("0000")
        + hex("0200") + hex("0180") + dword(static_cast<std::uint32_t>(-1));
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    loadBytes(bytes, [](CArchive& ar) {
        CObject* first = nullptr;
        CSampleObj placeholder;
        // Starts out non-null so that the check below proves the null tag was written to the
        // pointer.
        CObject* null = &placeholder;
        CObject* again = nullptr;
        CObject* other = nullptr;
        ar >> first >> null >> again >> other;
        std::unique_ptr<CObject> own1(first), own2(other);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(null, nullptr);
        EXPECT_EQ(again, first);
        EXPECT_EQ(static_cast<CSampleObj*>(first)->value, 7);
        EXPECT_EQ(static_cast<CSampleObj*>(other)->value, -1);
    });

    // An owning reader refuses the second reference: it would make two owners.
    try {
        loadBytes(bytes, [](CArchive& ar) {
            // Has to stay alive until the third read: the back reference then names a living
            // object, and the refusal comes from the ownership rule.
            auto first = ar.ReadOwned<CSampleObj>();
            auto null = ar.ReadOwned<CSampleObj>();
            EXPECT_EQ(null, nullptr);
            ar.ReadOwned<CSampleObj>();
        });
        ADD_FAILURE() << "shared object accepted as owned";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST(ArchiveObjects, IndexesFrom0x7FFFUseTheBigTag)
{
    constexpr int kObjects = 0x8000; // indexes 2 .. 0x8001 after the class's 1
    std::vector<std::unique_ptr<CSampleObj>> objects;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(std::make_unique<CSampleObj>());
        objects.back()->value = i;
    }
    CMatSpec late1, late2;
    late2.name = QStringLiteral("x");
    const QByteArray bytes = storeBytes([&](CArchive& ar) {
        for (const auto& o : objects)
            ar << o.get();
        ar << objects.back().get() << objects.front().get() << &late1 << &late2;
    });
    const QByteArray emptyText = shortText(QString());
    // 0x7FFF as a tag announces a 32-bit index, and in that wide form the class flag moves from
    // bit 15 to bit 31. So the class at 0x8002 is named again as 0x80008002, while the first
    // sample's index 2 still fits the short form.
    const QByteArray tail = hex("ff7f") + dword(0x8001) // back reference to the last sample
        + hex("0200") // and to the first
        + hex("ffff0000") + word(8) + QByteArray("CMatSpec") + emptyText + emptyText + real(0) // index 0x8002, object 0x8003
        + hex("ff7f") + dword(0x80008002u) + shortText(QStringLiteral("x")) + emptyText + real(0);
    EXPECT_EQ(bytes.right(tail.size()).toHex(), tail.toHex());
    // A class of a small index keeps its short tag however many objects follow.
    const qsizetype first = 6 + 10 + 4;
    // The first object takes 20 bytes (6 of tag, 10 of name, 4 of value) and each later sample 6,
    // so index n starts at 20 + (n - 3) * 6. The offset used here is that of index 0x7FFE.
    EXPECT_EQ(bytes.mid(first + (0x7FFD - 2) * 6, 2), hex("0180"));

    loadBytes(bytes, [&](CArchive& ar) {
        // Owns what the reads in the loop return; the two back references below yield pointers to
        // objects already in it and must not be wrapped again.
        std::vector<std::unique_ptr<CObject>> read;
        for (int i = 0; i < kObjects; ++i)
            read.emplace_back(ar.ReadObject(&CSampleObj::class_record()));
        EXPECT_EQ(ar.ReadObject(nullptr), read.back().get());
        EXPECT_EQ(ar.ReadObject(nullptr), read.front().get());
        std::unique_ptr<CObject> spec1(ar.ReadObject(&CMatSpec::class_record()));
        std::unique_ptr<CObject> spec2(ar.ReadObject(&CMatSpec::class_record()));
        EXPECT_EQ(static_cast<CSampleObj*>(read[0x7000].get())->value, 0x7000);
        EXPECT_EQ(static_cast<CMatSpec*>(spec2.get())->name, QStringLiteral("x"));
    });
}

// Each object holds the next one, as nested folders do.
class CNest : public CObject {
    PLATFORM_DECLARE_SERIAL(CNest)
public:
    std::unique_ptr<CNest> inner;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << inner.get();
        else
            inner = ar.ReadOwned<CNest>();
    }
};
PLATFORM_IMPLEMENT_SERIAL(CNest, CObject, 1)

QByteArray nested(int depth)
{
    auto outer = std::make_unique<CNest>();
    CNest* last = outer.get();
    for (int i = 1; i < depth; ++i) {
        last->inner = std::make_unique<CNest>();
        last = last->inner.get();
    }
    const QByteArray bytes = storeBytes([&](CArchive& ar) { ar << outer.get(); });
    // The move takes inner out of the old node before that node is deleted, so each destructor
    // finds an empty pointer.
    while (outer) // unlinked one by one, not by a deep chain of destructors
        outer = std::move(outer->inner);
    return bytes;
}

TEST(ArchiveObjects, DeepNestingIsRefusedNotACrash)
{
    // The depth limit has to lie between the two cases: 200 levels load, while 5000 must be
    // refused before the recursion exhausts the stack.
    loadBytes(nested(200), [](CArchive& ar) { EXPECT_NE(ar.ReadOwned<CNest>(), nullptr); });
    try {
        loadBytes(nested(5000), [](CArchive& ar) { ar.ReadOwned<CNest>(); });
        ADD_FAILURE() << "nesting without limit";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
    }
}

int readLibrary(const QByteArray& bytes)
{
    CObArray library;
    // The golden library has 142 bytes, so a buffer of 64 cannot hold it in one piece.
    loadBytes(bytes, [&](CArchive& ar) { library.Serialize(ar); }, 64);
    return library.GetSize();
}

TEST(ArchiveObjects, EveryTruncationIsAnArchiveException)
{
    const QByteArray golden = goldenLibrary();
    for (qsizetype length = 0; length < golden.size(); ++length) {
        SCOPED_TRACE(length);
        try {
            readLibrary(golden.left(length));
            ADD_FAILURE() << "truncated library accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
}

TEST(ArchiveObjects, WrongTagsAreRefused)
{
    const QByteArray sample = hex("ffff0100") + word(10) + QByteArray("CSampleObj") + dword(1);
    // The leading word is the element count, so 0200 and sample, which takes class index 1 and
    // object index 2, make the tag under test the second element. Tags are little-endian: 0280 is
    // 0x8002, a class tag for index 2, which holds an object; 0100 refers to index 1, which holds
    // a class. The huge count is 0xFFFF followed by a 32-bit 0xFFFFFFFF, and loading must end in
    // endOfFile once the single sample is used up.
    const struct {
        const char* what;
        QByteArray bytes;
        int cause;
    } cases[] = {
        {"unknown class", hex("0100ffff0100") + word(12) + QByteArray("CNoSuchClass"), CArchiveException::badClass},
        {"class that is not serialisable", hex("0100ffffffff") + word(7) + QByteArray("CObject"), CArchiveException::badClass},
        {"class name too long", hex("0100ffff0100") + word(200) + QByteArray(200, 'C'), CArchiveException::badClass},
        {"wrong schema of a fixed-schema class", hex("0100ffff0200") + word(10) + QByteArray("CSampleObj"), CArchiveException::badSchema},
        {"class tag naming an object", hex("0200") + sample + hex("0280"), CArchiveException::badIndex},
        {"class index 0", hex("01000080"), CArchiveException::badIndex},
        {"class index not yet met", hex("01000580"), CArchiveException::badIndex},
        {"back reference to an unknown object", hex("01000500"), CArchiveException::badIndex},
        {"back reference to a class", hex("0200") + sample + hex("0100"), CArchiveException::badIndex},
        {"big tag without the class flag beyond the table", hex("0100ff7f00010000"), CArchiveException::badIndex},
        {"huge element count", hex("ffffffffffff") + sample, CArchiveException::endOfFile},
        {"material schema the class refuses", hex("0100ffff0100") + word(16) + QByteArray("CUnknownMaterial"), CArchiveException::badSchema},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readLibrary(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << e.what();
        }
    }
}

TEST(ArchiveObjects, RequestedClassIsEnforced)
{
    CSampleObj sample;
    const QByteArray bytes = storeBytes([&](CArchive& ar) { ar << &sample; });
    try {
        loadBytes(bytes, [](CArchive& ar) { ar.ReadOwned<CMatSpec>(); });
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

// Every byte of the golden library replaced by a few values: the reader either reads
// something or throws the archive exception; it never crashes or throws anything else.
TEST(ArchiveObjects, ChangedBytesNeverEscapeTheArchiveException)
{
    const QByteArray golden = goldenLibrary();
    const char values[] = {'\x00', '\x01', '\x7f', '\x80', '\xfe', '\xff'};
    int refused = 0;
    for (qsizetype i = 0; i < golden.size(); ++i) {
        for (char v : values) {
            QByteArray damaged = golden;
            damaged[i] = v;
            // Some replacements equal the byte already there and others change just a letter or a
            // number, so a successful read is no failure. An exception of another type is not
            // caught here and fails the test.
            try {
                readLibrary(damaged);
            } catch (const CArchiveException&) {
                ++refused;
            }
        }
    }
    EXPECT_GT(refused, 0);
}

} // namespace
