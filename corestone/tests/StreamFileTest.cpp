/*
 * Checks the classes that keep serialized objects in files. CMyStreamFile holds one object in a
 * plain file; CMyStructuredFile and vlStructuredFile hold several in named streams of a compound
 * file, and CMyStorageStream is the write path into one such stream. Owner stands for the
 * document: a save asks it for an object, a load hands one back. The rule behind most of the
 * checks is that a save that fails, for whatever reason, leaves the earlier content as it was.
 */
#include "corestone/storage/docfile/CMyStorageStream.h"
#include "corestone/storage/docfile/CMyStreamFile.h"
#include "corestone/storage/docfile/CMyStructuredFile.h"
#include "corestone/storage/docfile/I4StreamFile.h"
#include "corestone/storage/docfile/vlStructuredFile.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CObject.h"
#include "platform/compound/CompoundFile.h"
#include "platform/file/WriteError.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <stdexcept>

namespace {

// The document object that is saved. Storing writes the title and then the line count, and loading
// must read them in the same order.
class CSketchDoc : public platform::CObject {
    PLATFORM_DECLARE_SERIAL(CSketchDoc)
public:
    QString title;
    std::int32_t lines = 0;
    bool failOnStore = false;
    void Serialize(platform::CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << title;
            // Thrown after the title has gone into the archive, so the save breaks off with half
            // an object written.
            if (failOnStore)
                throw platform::CArchiveException(platform::CArchiveException::genericException);
            ar << lines;
        } else {
            ar >> title >> lines;
        }
    }
};
// VERSIONABLE_SCHEMA is a flag combined with the schema number. The file holds just the number 1,
// as the bytes checked in the first test show.
PLATFORM_IMPLEMENT_SERIAL(CSketchDoc, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

class COtherDoc : public platform::CObject {
    // A class with a valid record but the wrong one for Owner. It writes no data, so a reader can
    // tell it by its class alone.
    PLATFORM_DECLARE_SERIAL(COtherDoc)
public:
    void Serialize(platform::CArchive&) override {}
};
PLATFORM_IMPLEMENT_SERIAL(COtherDoc, platform::CObject, 1)

class Owner : public I4StreamFile {
public:
    // These fields are the document's state. They are copied into a new object at every save, so a
    // change here shows up in the next file.
    QString title = QStringLiteral("草图");
    std::int32_t lines = 3;
    bool failOnStore = false;
    bool storeOther = false;
    int loads = 0;

    // Returns a new object that belongs to the caller, so the file class can drop it after storing
    // and Owner keeps nothing of it.
    std::unique_ptr<platform::CObject> GetObjToStore() override
    {
        if (storeOther)
            return std::make_unique<COtherDoc>();
        auto doc = std::make_unique<CSketchDoc>();
        doc->title = title;
        doc->lines = lines;
        doc->failOnStore = failOnStore;
        return doc;
    }
    // Takes over the loaded object and copies its fields. The counter tells the tests whether a
    // load delivered anything: it has to stay at 0 when loading fails.
    void SetLoadedObj(std::unique_ptr<platform::CObject> object) override
    {
        auto* doc = dynamic_cast<CSketchDoc*>(object.get());
        ASSERT_NE(doc, nullptr);
        title = doc->title;
        lines = doc->lines;
        ++loads;
    }
    // Names the class a load should find; a file with an object of another class is refused before
    // SetLoadedObj is called.
    const platform::CRuntimeClass* GetObjClass() const override { return &CSketchDoc::class_record(); }
};

TEST(StreamFile, SavesOnlyWhenModifiedAndLoadsBack)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + QStringLiteral("/Sketch1.skc");
    Owner owner;
    db::CMyStreamFile file(&owner, path);
    // An unmodified document has nothing to save: the call succeeds and makes no file.
    EXPECT_TRUE(file.Save());
    EXPECT_FALSE(QFileInfo::exists(path));

    file.SetModifiedFlag(true);
    ASSERT_TRUE(file.Save());
    EXPECT_FALSE(file.IsModified());
    const QByteArray bytes = testsupport::readFile(path);
    // The first ten bytes are eight of header and the start of the class name. Of the header, 0a00
    // is the name's length, 10 for "CSketchDoc", low byte first, and the name itself begins at
    // offset 8.
    EXPECT_EQ(bytes.left(10).toHex(), QByteArray("0100ffff01000a00") + QByteArray("CS").toHex());
    EXPECT_EQ(bytes.mid(8, 10), QByteArray("CSketchDoc"));

    Owner reader;
    // Owner starts with the very values that were saved, so the reader is emptied first; otherwise
    // a load that did nothing would pass.
    reader.title.clear();
    reader.lines = 0;
    db::CMyStreamFile readerFile(&reader, path);
    ASSERT_TRUE(readerFile.Load());
    EXPECT_EQ(reader.loads, 1);
    EXPECT_EQ(reader.title, QStringLiteral("草图"));
    EXPECT_EQ(reader.lines, 3);
}

TEST(StreamFile, FailedSaveKeepsTheOldFile)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + QStringLiteral("/a.skc");
    Owner owner;
    db::CMyStreamFile file(&owner, path);
    file.SetModifiedFlag(true);
    ASSERT_TRUE(file.Save());
    const QByteArray before = testsupport::readFile(path);

    owner.title = QStringLiteral("changed");
    owner.failOnStore = true;
    file.SetModifiedFlag(true);
    EXPECT_FALSE(file.Save());
    // The flag must stay set after a failure, or the next Save would take the document as saved
    // and do nothing.
    EXPECT_TRUE(file.IsModified());
    EXPECT_EQ(testsupport::readFile(path), before);
    // No partial or temporary file may stay in the directory beside the old one.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList {QStringLiteral("a.skc")});

    db::CMyStreamFile nowhere(&owner, dir + QStringLiteral("/missing/b.skc"));
    // Storing works again here, so the missing directory is the one cause left for the failure.
    owner.failOnStore = false;
    nowhere.SetModifiedFlag(true);
    EXPECT_FALSE(nowhere.Save());
}

TEST(StreamFile, SaveAfterAChangeOfPathWritesTheNewFile)
{
    const QString dir = testsupport::makeTempDir();
    Owner owner;
    db::CMyStreamFile file(&owner, dir + QStringLiteral("/one.skc"));
    file.SetModifiedFlag(true);
    ASSERT_TRUE(file.Save());
    file.SetPathName(dir + QStringLiteral("/two.skc"));
    // The first save cleared the modified flag, yet this one must write: after a change of path
    // the new file does not exist, and skipping the save would report success for nothing.
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/two.skc")), testsupport::readFile(dir + QStringLiteral("/one.skc")));
}

TEST(StreamFile, LoadRefusesOtherClassesAndDamage)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + QStringLiteral("/x.skc");
    Owner writer;
    // The file is well formed but holds a COtherDoc, so the refusal comes from the class and not
    // from damage.
    writer.storeOther = true;
    db::CMyStreamFile file(&writer, path);
    file.SetModifiedFlag(true);
    ASSERT_TRUE(file.Save());

    Owner reader;
    db::CMyStreamFile readerFile(&reader, path);
    EXPECT_FALSE(readerFile.Load());
    EXPECT_EQ(reader.loads, 0);

    writer.storeOther = false;
    file.SetModifiedFlag(true);
    ASSERT_TRUE(file.Save());
    const QByteArray good = testsupport::readFile(path);
    // Cuts the file at every length, from empty to one byte short. Neither the class record nor
    // either field may pass when incomplete, and the owner must not receive a half-read object.
    for (qsizetype length = 0; length < good.size(); ++length) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(good.left(length));
        out.close();
        EXPECT_FALSE(readerFile.Load()) << length;
    }
    EXPECT_EQ(reader.loads, 0);
    EXPECT_FALSE(db::CMyStreamFile(&reader, dir + QStringLiteral("/none.skc")).Load());
}

// One object serves several streams of the same compound file. SetCurStreamName chooses the stream
// that the next Load or Save uses.
TEST(StreamFile, StructuredFileKeepsObjectsInNamedStreams)
{
    const QString dir = testsupport::makeTempDir();
    const QString path = dir + QStringLiteral("/doc.stg");
    Owner owner;
    {
        db::CMyStructuredFile file(&owner, path);
        file.SetCurStreamName(QStringLiteral("first"));
        // Loading from a file that does not exist fails and must not create it; the first Save
        // does that. Unlike CMyStreamFile, this class saves without a modified flag.
        EXPECT_FALSE(file.Load());
        EXPECT_FALSE(QFileInfo::exists(path));

        ASSERT_TRUE(file.Save());
        owner.title = QStringLiteral("second");
        file.SetCurStreamName(QStringLiteral("second"));
        ASSERT_TRUE(file.Save());

        // The compound file is the holder's alone while it is open.
        Owner other;
        db::CMyStructuredFile rival(&other, path);
        rival.SetCurStreamName(QStringLiteral("first"));
        EXPECT_FALSE(rival.Load());
        EXPECT_FALSE(rival.Save());
    }
    {
        // The holder's block has ended, so its hold on the file is gone and a plain CompoundFile
        // can open it.
        platform::CompoundFile check;
        ASSERT_TRUE(check.open(path));
        EXPECT_EQ(check.streamNames(), (QStringList {QStringLiteral("first"), QStringLiteral("second")}));
    }

    Owner reader;
    {
        db::CMyStructuredFile readerFile(&reader, path);
        readerFile.SetCurStreamName(QStringLiteral("first"));
        ASSERT_TRUE(readerFile.Load());
        EXPECT_EQ(reader.title, QStringLiteral("草图"));
        readerFile.SetCurStreamName(QStringLiteral("second"));
        ASSERT_TRUE(readerFile.Load());
        EXPECT_EQ(reader.title, QStringLiteral("second"));
        readerFile.SetCurStreamName(QStringLiteral("absent"));
        EXPECT_FALSE(readerFile.Load());

        // A move hands over the open file. The object moved from stays valid but its Load fails,
        // and the target of the assignment, made with an empty path, can load without a new stream
        // name being set.
        db::CMyStructuredFile moved(std::move(readerFile));
        EXPECT_FALSE(readerFile.Load());
        moved.SetCurStreamName(QStringLiteral("first"));
        EXPECT_TRUE(moved.Load());
        db::CMyStructuredFile assigned(&reader, QString());
        assigned = std::move(moved);
        EXPECT_FALSE(moved.Load());
        EXPECT_TRUE(assigned.Load());
    }

    // A failed write leaves the stream as it was.
    {
        Owner failing;
        failing.failOnStore = true;
        db::CMyStructuredFile failingFile(&failing, path);
        failingFile.SetCurStreamName(QStringLiteral("second"));
        EXPECT_FALSE(failingFile.Save());
    }
    {
        db::CMyStructuredFile check(&reader, path);
        check.SetCurStreamName(QStringLiteral("second"));
        // Cleared so that the title checked below must come from the stream and not from the load
        // earlier in the test.
        reader.title.clear();
        ASSERT_TRUE(check.Load());
        EXPECT_EQ(reader.title, QStringLiteral("second"));
    }

    // A stream of another class, or a stream name no compound file can hold.
    Owner other;
    other.storeOther = true;
    {
        db::CMyStructuredFile otherFile(&other, path);
        otherFile.SetCurStreamName(QStringLiteral("first"));
        ASSERT_TRUE(otherFile.Save());
        // A stream name in a compound file can have 31 characters at most. This one has 40, and it
        // is reported by an exception, not by false as other failed saves are.
        otherFile.SetCurStreamName(QString(40, u'n'));
        EXPECT_THROW(otherFile.Save(), std::overflow_error);
    }
    db::CMyStructuredFile fresh(&reader, path);
    fresh.SetCurStreamName(QStringLiteral("first"));
    // Stream "first" now holds a COtherDoc. This class throws on the wrong type, where
    // CMyStreamFile returns false; a caller has to be ready for both false and an exception.
    EXPECT_THROW(fresh.Load(), std::overflow_error);
}

TEST(StreamFile, VlStructuredFileSavesAndLoadsByName)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/objects.stg");
    {
        // The constructor opens the file and creates it if need be; since it returns nothing,
        // IsOpen tells whether that worked.
        db::vlStructuredFile file(path);
        ASSERT_TRUE(file.IsOpen());
        // The objects live on the stack, so Save may only read them: taking them over would
        // destroy them twice.
        CSketchDoc a, b;
        a.title = QStringLiteral("a");
        b.title = QStringLiteral("b");
        file.Save(&a, QStringLiteral("A"));
        file.Save(&b, QStringLiteral("B"));
        EXPECT_EQ(a.title, QStringLiteral("a")); // still the caller's
    }
    db::vlStructuredFile file(path);
    // Loaded in the opposite order to show that a stream is found by its name. Load returns a new
    // object that the caller owns, or null if there is no such stream.
    auto b = file.Load(QStringLiteral("B"));
    auto a = file.Load(QStringLiteral("A"));
    ASSERT_NE(dynamic_cast<CSketchDoc*>(a.get()), nullptr);
    ASSERT_NE(dynamic_cast<CSketchDoc*>(b.get()), nullptr);
    EXPECT_EQ(static_cast<CSketchDoc*>(a.get())->title, QStringLiteral("a"));
    EXPECT_EQ(static_cast<CSketchDoc*>(b.get())->title, QStringLiteral("b"));
    EXPECT_EQ(file.Load(QStringLiteral("C")), nullptr);

    db::vlStructuredFile other(std::move(file));
    // The object moved from no longer has the file, and its Load answers null as for a missing
    // stream.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Load(QStringLiteral("A")), nullptr);
    EXPECT_NE(other.Load(QStringLiteral("A")), nullptr);
}

// Each document file over an earlier good one on a disk with no room, then on one mounted
// read-only: the save fails with the reason, and every earlier file stays byte for byte.
TEST(StreamFile, AFullOrReadOnlyDiskKeepsTheEarlierFilesAndSaysWhy)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    const QString plain = disk.path() + QStringLiteral("/a.skc");
    const QString structuredPath = disk.path() + QStringLiteral("/doc.stg");
    const QString streamsPath = disk.path() + QStringLiteral("/streams.stg");
    Owner owner;
    db::CMyStreamFile plainFile(&owner, plain);
    // First a good save of each kind while there is still room; these are the files that have to
    // survive.
    plainFile.SetModifiedFlag(true);
    ASSERT_TRUE(plainFile.Save());
    db::CMyStructuredFile structured(&owner, structuredPath);
    structured.SetCurStreamName(QStringLiteral("first"));
    ASSERT_TRUE(structured.Save());
    platform::CompoundFile streams;
    ASSERT_TRUE(streams.create(streamsPath));
    ASSERT_TRUE(streams.writeStream(QStringLiteral("s"), QByteArray("old")));
    const QString files[] = {plain, structuredPath, streamsPath};
    QByteArray before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = testsupport::readFile(files[i]);
    // New content makes a write that slips through visible: saving the same title again would give
    // equal bytes.
    owner.title = QStringLiteral("changed");

    for (const testsupport::Refusal refusal : testsupport::kRefusals) {
        // The refusal lasts for one pass of the loop, so the disk's next state starts after this
        // one has ended.
        const testsupport::RefusedWrites refused(disk, refusal);
        SCOPED_TRACE(refused.what());
        const QString reason = refused.reason();
        // Set again in each pass, since Save on an unmodified document would succeed without
        // touching the disk.
        plainFile.SetModifiedFlag(true);
        EXPECT_FALSE(plainFile.Save());
        EXPECT_EQ(plainFile.GetSaveFailure(), reason);
        EXPECT_TRUE(plainFile.IsModified());

        EXPECT_FALSE(structured.Save());

        // Open and Write succeed even on this disk because the bytes are held back until Close,
        // and that is where the error comes out. Code that writes a stream must therefore call
        // Close itself and handle what it throws.
        CMyStorageStream stream(&streams);
        ASSERT_TRUE(stream.Open(QStringLiteral("s"), platform::CFile::modeCreate | platform::CFile::modeWrite));
        stream.Write("new", 3);
        try {
            stream.Close();
            ADD_FAILURE() << "the stream was written";
        } catch (const platform::CFileException& e) {
            EXPECT_EQ(platform::writeFailureReason(e), reason);
            // The detail names the compound file, the path a user can act on, and not the stream
            // inside it.
            EXPECT_TRUE(e.m_detail.contains(streamsPath)) << e.m_detail.toStdString();
        }
        // The storage object is still open and must also answer with the old bytes, so that memory
        // and disk agree after the failure.
        EXPECT_EQ(streams.readStream(QStringLiteral("s")).value_or("<none>"), QByteArray("old"));

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(testsupport::readFile(files[i]), before[i]) << files[i].toStdString();
        // The list is complete, so a leftover temporary file would be noticed too.
        EXPECT_EQ(disk.files(), (QStringList {QStringLiteral("a.skc"), QStringLiteral("doc.stg"), QStringLiteral("streams.stg")}));
    }
}

// An exception between opening a stream for writing and closing it must not leave half
// an archive in place of the stream.
TEST(StreamFile, StorageStreamDestroyedUnclosedKeepsTheOldStream)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/streams.stg");
    platform::CompoundFile storage;
    ASSERT_TRUE(storage.create(path));
    ASSERT_TRUE(storage.writeStream(QStringLiteral("s"), QByteArray("old")));
    {
        CMyStorageStream stream(&storage);
        ASSERT_TRUE(stream.Open(QStringLiteral("s"), platform::CFile::modeCreate | platform::CFile::modeWrite));
        // The stream goes out of scope without Close, as it would when an exception passes
        // through. The seven bytes are dropped, and the destructor does not write them.
        stream.Write("partial", 7);
    }
    EXPECT_EQ(storage.readStream(QStringLiteral("s")).value_or("<none>"), QByteArray("old"));
    {
        CMyStorageStream stream(&storage);
        ASSERT_TRUE(stream.Open(QStringLiteral("s"), platform::CFile::modeCreate | platform::CFile::modeWrite));
        stream.Write("new", 3);
        // The same steps with Close replace the stream, so Close is what makes the new content
        // count.
        stream.Close();
    }
    EXPECT_EQ(storage.readStream(QStringLiteral("s")).value_or("<none>"), QByteArray("new"));
    // Closed first because a compound file belongs to its holder while open. Reading it through a
    // second object proves that the bytes are on disk.
    storage.close();
    platform::CompoundFile reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.readStream(QStringLiteral("s")).value_or("<none>"), QByteArray("new"));
}

} // namespace
