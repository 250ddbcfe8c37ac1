/*
 * Tests an object database whose tables map record ids to serialized objects and are kept as
 * streams of one compound file. Objects are saved in memory first, reach the disk through SaveAs
 * or Save, and are rebuilt on loading by a factory that gets the stored class name. Most tests
 * close the database and open the file again, because an open file is locked against a second
 * opening. Two of them also read or rewrite the streams directly, to check the layout and to
 * damage it.
 */
#include "corestone/storage/objdb/CMyDatabaseExcept.h"
#include "corestone/storage/objdb/CObjectRepository.h"
#include "corestone/storage/objdb/CRecordId.h"
#include "corestone/storage/objdb/F_MyDatabase.h"
#include "corestone/storage/objdb/IDbObjFactory.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/archive/CObject.h"
#include "platform/archive/CStringArray.h"
#include "platform/compound/CompoundFile.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

// The object stored in the tests. Serialize must read the fields in the order it writes them,
// since the archive holds no field names.
class CDbPart : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CDbPart)
public:
    QString name;
    double weight = 0;
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << name << weight;
        else
            ar >> name >> weight;
    }
};
// Registers the class under its name, which is what lets RegistryFactory find it from the text
// stored in a table.
PLATFORM_IMPLEMENT_SERIAL(CDbPart, platform::CObject, 1)

class RegistryFactory : public db::IDbObjFactory {
public:
    std::unique_ptr<platform::CObject> CreateObj(const QString& className) const override
    {
        const platform::CRuntimeClass* cls = platform::CRuntimeClass::FromName(className.toLatin1());
        // A class name that is not registered gives a null object; otherwise the caller owns the
        // new one.
        return std::unique_ptr<platform::CObject>(cls ? cls->CreateObject() : nullptr);
    }
};

CDbPart part(const QString& name, double weight)
{
    CDbPart p;
    p.name = name;
    p.weight = weight;
    return p;
}

QString nameOf(const std::unique_ptr<platform::CObject>& object)
{
    // The cast also gives null for a null object, so a failed load shows up as a differing name
    // and not as a crash.
    auto* p = dynamic_cast<CDbPart*>(object.get());
    return p ? p->name : QStringLiteral("<none>");
}

// The ids of a table stream of long ids, in stored order.
std::vector<std::int32_t> storedLongIds(const QString& path, const QString& table)
{
    // Reads the stream by hand, without the database classes, so that a mistake made alike in
    // saving and loading would still be noticed.
    platform::CompoundFile file;
    EXPECT_TRUE(file.open(path));
    platform::CMemFile stream(file.readStream(table).value_or(QByteArray()));
    platform::CArchive ar(&stream, platform::CArchive::load);
    QString name;
    std::int32_t kind = 0, count = 0;
    // A table starts with its own name, the kind of its ids and the number of records. Kind 1
    // stands for 32-bit ids, which is why each id is read as an int32 below.
    ar >> name >> kind >> count;
    EXPECT_EQ(name, table);
    EXPECT_EQ(kind, 1);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < count; ++i) {
        std::int32_t id = 0;
        QString className;
        ar >> id >> className;
        EXPECT_EQ(className, QStringLiteral("CDbPart"));
        // The object's bytes are preceded by their size, so a reader can step over an object
        // without knowing its class.
        const std::uint64_t size = ar.ReadCount();
        QByteArray skip(static_cast<qsizetype>(size), '\0');
        ar.ReadExact(skip.data(), size);
        ids.push_back(id);
    }
    // Nothing may follow the last record, which also shows that the count and the sizes were
    // right.
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    return ids;
}

TEST(ObjDb, SavedObjectsLoadBackInIdOrder)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/parts.db");
    RegistryFactory factory;
    {
        db::F_MyDatabase database;
        // Opening a missing file fails and does not create it. The database can still take objects
        // in memory, but Save has no file to write to until SaveAs names one.
        EXPECT_FALSE(database.Open(path));
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(database.Save());

        // The ids are given out of order on purpose; the stored order is checked further down. The
        // weight is 1.5 times the id, so record 3 holds 4.5.
        for (std::int32_t id : {7, 3, 5})
            database.SaveObj(QStringLiteral("parts"), db::CRecordId::MakeId(id).get(), part(QStringLiteral("p%1").arg(id), id * 1.5));
        // Saving under an existing id replaces the object: p5 becomes five, and the table still
        // has three records.
        database.SaveObj(QStringLiteral("parts"), db::CRecordId::MakeId(std::int32_t(5)).get(), part(QStringLiteral("five"), 0));
        database.SaveObj(QStringLiteral("alpha"), db::CRecordId::MakeId(std::int32_t(1)).get(), part(QStringLiteral("a"), 0));

        auto id3 = db::CRecordId::MakeId(std::int32_t(3));
        auto loaded = database.LoadObj(QStringLiteral("parts"), id3->Clone().get(), &factory);
        ASSERT_NE(dynamic_cast<CDbPart*>(loaded.get()), nullptr);
        EXPECT_EQ(static_cast<CDbPart*>(loaded.get())->weight, 4.5);
        EXPECT_EQ(nameOf(database.LoadObj(QStringLiteral("parts"), db::CRecordId::MakeId(std::int32_t(5)).get(), &factory)), QStringLiteral("five"));
        // A missing record, a missing table and a missing factory each give null and do not throw.
        EXPECT_EQ(database.LoadObj(QStringLiteral("parts"), db::CRecordId::MakeId(std::int32_t(4)).get(), &factory), nullptr);
        EXPECT_EQ(database.LoadObj(QStringLiteral("none"), id3.get(), &factory), nullptr);
        EXPECT_EQ(database.LoadObj(QStringLiteral("parts"), id3.get(), nullptr), nullptr);

        ASSERT_TRUE(database.SaveAs(path));
        // The file is the database's alone while it is open.
        db::F_MyDatabase second;
        EXPECT_FALSE(second.Open(path));
    }
    // Read after the block above has ended, since the database releases the file when it is
    // destroyed.
    EXPECT_EQ(storedLongIds(path, QStringLiteral("parts")), (std::vector<std::int32_t> {3, 5, 7}));
    {
        platform::CompoundFile file;
        ASSERT_TRUE(file.open(path));
        // The stream db.info lists the table names in sorted order: alpha comes first although
        // parts was created before it.
        platform::CMemFile info(file.readStream(QStringLiteral("db.info")).value_or(QByteArray()));
        platform::CArchive ar(&info, platform::CArchive::load);
        platform::CStringArray names;
        names.Serialize(ar);
        EXPECT_EQ(names.texts(), (QStringList {QStringLiteral("alpha"), QStringLiteral("parts")}));
    }
    db::F_MyDatabase reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(nameOf(reopened.LoadObj(QStringLiteral("parts"), db::CRecordId::MakeId(std::int32_t(7)).get(), &factory)), QStringLiteral("p7"));
}

TEST(ObjDb, NewTableTakesTheKindOfItsFirstId)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/kinds.db");
    RegistryFactory factory;
    const QUuid guidA = QUuid::fromString(QStringLiteral("{00000001-0000-0000-0000-000000000000}"));
    const QUuid guidB = QUuid::fromString(QStringLiteral("{ffffffff-0000-0000-0000-000000000000}"));
    {
        db::F_MyDatabase database;
        database.SaveObj(QStringLiteral("byName"), db::CRecordId::MakeId(QStringLiteral("钢")).get(), part(QStringLiteral("s"), 1));
        database.SaveObj(QStringLiteral("byGuid"), db::CRecordId::MakeId(guidB).get(), part(QStringLiteral("gb"), 2));
        database.SaveObj(QStringLiteral("byGuid"), db::CRecordId::MakeId(guidA).get(), part(QStringLiteral("ga"), 2));
        // This value needs more than 32 bits, and the first id makes big a table of 64-bit ids.
        database.SaveObj(QStringLiteral("big"), db::CRecordId::MakeId(std::int64_t(1) << 40).get(), part(QStringLiteral("b"), 3));
        database.SaveObj(QStringLiteral("big"), db::CRecordId::MakeId(std::int64_t(-1)).get(), part(QStringLiteral("m"), 3));
        // The kind of an id must match its table even if the number would fit. The name db.info is
        // refused as a table because that stream holds the list of tables.
        EXPECT_THROW(database.SaveObj(QStringLiteral("big"), db::CRecordId::MakeId(std::int32_t(1)).get(), part(QString(), 0)), db::CMyDatabaseExcept);
        EXPECT_THROW(database.SaveObj(QStringLiteral("db.info"), db::CRecordId::MakeId(std::int32_t(1)).get(), part(QString(), 0)), db::CMyDatabaseExcept);
        // The two refused calls must leave the database in a state that can still be saved.
        ASSERT_TRUE(database.SaveAs(path));
    }
    db::F_MyDatabase database;
    ASSERT_TRUE(database.Open(path));
    EXPECT_EQ(nameOf(database.LoadObj(QStringLiteral("byName"), db::CRecordId::MakeId(QStringLiteral("钢")).get(), &factory)), QStringLiteral("s"));
    EXPECT_EQ(nameOf(database.LoadObj(QStringLiteral("byGuid"), db::CRecordId::MakeId(guidA).get(), &factory)), QStringLiteral("ga"));
    EXPECT_EQ(nameOf(database.LoadObj(QStringLiteral("byGuid"), db::CRecordId::MakeId(guidB).get(), &factory)), QStringLiteral("gb"));
    EXPECT_EQ(nameOf(database.LoadObj(QStringLiteral("big"), db::CRecordId::MakeId(std::int64_t(1) << 40).get(), &factory)), QStringLiteral("b"));
    EXPECT_EQ(nameOf(database.LoadObj(QStringLiteral("big"), db::CRecordId::MakeId(std::int64_t(-1)).get(), &factory)), QStringLiteral("m"));
    // The number -1 is present as a 64-bit id, but a 32-bit id never matches it. Loading answers
    // null where saving would throw.
    EXPECT_EQ(database.LoadObj(QStringLiteral("big"), db::CRecordId::MakeId(std::int32_t(-1)).get(), &factory), nullptr);
}

TEST(ObjDb, DeleteObjDeletesThroughTheRepository)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/del.db");
    RegistryFactory factory;
    db::F_MyDatabase database;
    // The repository ties a database, a factory and a table name together, so its calls need just
    // the id.
    db::CObjectRepository repository(&database, &factory, QStringLiteral("parts"));
    repository.SaveObj(db::CRecordId::MakeId(std::int32_t(1)).get(), part(QStringLiteral("one"), 1));
    repository.SaveObj(db::CRecordId::MakeId(std::int32_t(2)).get(), part(QStringLiteral("two"), 2));
    // Writes both records to the file first, so the deletion has to be carried into an existing
    // file by the later Save.
    ASSERT_TRUE(database.SaveAs(path));
    EXPECT_TRUE(repository.DeleteObj(db::CRecordId::MakeId(std::int32_t(1)).get()));
    // The second call returns false because the record is already gone.
    EXPECT_FALSE(repository.DeleteObj(db::CRecordId::MakeId(std::int32_t(1)).get()));
    EXPECT_EQ(repository.LoadObj(db::CRecordId::MakeId(std::int32_t(1)).get()), nullptr);
    ASSERT_TRUE(database.Save());
    database = db::F_MyDatabase(); // closes the file

    db::F_MyDatabase reopened;
    ASSERT_TRUE(reopened.Open(path));
    db::CObjectRepository again(&reopened, &factory, QStringLiteral("parts"));
    EXPECT_EQ(again.LoadObj(db::CRecordId::MakeId(std::int32_t(1)).get()), nullptr);
    EXPECT_EQ(nameOf(again.LoadObj(db::CRecordId::MakeId(std::int32_t(2)).get())), QStringLiteral("two"));
}

TEST(ObjDb, DamagedTablesDoNotOpen)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/bad.db");
    {
        db::F_MyDatabase database;
        database.SaveObj(QStringLiteral("parts"), db::CRecordId::MakeId(std::int32_t(1)).get(), part(QStringLiteral("one"), 1));
        ASSERT_TRUE(database.SaveAs(path));
    }
    platform::CompoundFile file;
    ASSERT_TRUE(file.open(path));
    const QByteArray good = file.readStream(QStringLiteral("parts")).value();
    // Closed so that the database can open the file in the loop; the loop likewise closes it after
    // each rewrite.
    file.close();
    RegistryFactory factory;
    // Cuts the table at each length short of the full one, always starting from the intact bytes.
    // Every cut must make Open fail as a whole, with no record readable.
    for (qsizetype length = 0; length < good.size(); ++length) {
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.writeStream(QStringLiteral("parts"), good.left(length)));
        file.close();
        db::F_MyDatabase damaged;
        EXPECT_FALSE(damaged.Open(path)) << length;
        EXPECT_EQ(damaged.LoadObj(QStringLiteral("parts"), db::CRecordId::MakeId(std::int32_t(1)).get(), &factory), nullptr);
        // After a failed Open there is no file to save to, so the damaged file is not overwritten
        // by an empty database.
        EXPECT_FALSE(damaged.Save());
    }
}

TEST(ObjDb, RecordIdsOrderWithinTheirKind)
{
    using db::CRecordId;
    // Numbers compare as signed values, so negative ids come first.
    EXPECT_TRUE(CRecordId::MakeId(std::int32_t(-5))->less_than(*CRecordId::MakeId(std::int32_t(3))));
    EXPECT_FALSE(CRecordId::MakeId(std::int32_t(3))->less_than(*CRecordId::MakeId(std::int32_t(3))));
    EXPECT_TRUE(CRecordId::MakeId(std::int64_t(-1))->less_than(*CRecordId::MakeId(std::int64_t(0x100000000))));
    // Texts compare by character code, with capitals before small letters: B is 42 in hex and a is
    // 61.
    EXPECT_TRUE(CRecordId::MakeId(QStringLiteral("B"))->less_than(*CRecordId::MakeId(QStringLiteral("a"))));
    // Ids of different kinds are not ordered by value: 1 is not less than 2 here.
    EXPECT_FALSE(CRecordId::MakeId(std::int32_t(1))->less_than(*CRecordId::MakeId(std::int64_t(2))));
    // An id made from a kind alone starts at -1. A kind outside the known ones gives an id of
    // TYPE_NONE, which cannot be cloned.
    EXPECT_EQ(CRecordId::MakeId(CRecordId::TYPE_LONG)->GetLongId(), -1);
    EXPECT_EQ(CRecordId::MakeId(CRecordId::TYPE_LONG64)->GetLong64Id(), -1);
    EXPECT_EQ(CRecordId::MakeId(static_cast<CRecordId::TYPE>(9))->GetType(), CRecordId::TYPE_NONE);
    EXPECT_EQ(CRecordId::MakeId(static_cast<CRecordId::TYPE>(9))->Clone(), nullptr);
}

} // namespace
