/*
 * Checks a key-and-value store with Win32 registry semantics that lives in a JSON file below the
 * folder XDG_CONFIG_HOME names. A typical test writes through RegistryKey, calls
 * resetRegistryForTesting to drop what the process holds in memory, then opens the key again, so
 * what it reads can only have come from the file. Other tests leave out the reset on purpose, to
 * see how open keys react to volatile data, deletions or a file replaced under them. The failure
 * tests compare the file's bytes before and after a refused write and record the message boxes
 * shown.
 */
#include "platform/file/FileReplacer.h"
#include "platform/registry/RegistryKey.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Replaces the store file the way another process does: a new file renamed over the old one.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    // ASSERT_TRUE leaves only this helper; after a failed replacement the calling test is marked
    // failed but runs on.
    ASSERT_TRUE(platform::replaceFileContents(path, bytes));
}

// Each test gets its own configuration folder and starts with nothing in memory.
class RegistryStore : public ::testing::Test {
protected:
    // The variable is changed before the reset, so a store loaded after the reset comes from the
    // new, empty folder and not from the one used before.
    void SetUp() override
    {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(testsupport::makeTempDir(QStringLiteral("registry"))));
        resetRegistryForTesting();
    }
    // Memory is dropped first, so no key of this test is still held when the variable points back
    // at the earlier folder.
    void TearDown() override
    {
        resetRegistryForTesting();
        qputenv("XDG_CONFIG_HOME", m_saved);
    }

    // Makes the key, or opens it if it is there, below HKEY_CURRENT_USER. The check is EXPECT
    // because ASSERT needs a function returning void; after a failure the caller still gets a key,
    // and its own checks fail in turn.
    static RegistryKey createKey(const QString& path, bool isVolatile = false)
    {
        RegistryKey key;
        EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER).createKey(path, key, isVolatile), ERROR_SUCCESS);
        return key;
    }

    // Also undoes the change of a test that points XDG_CONFIG_HOME elsewhere itself, as the full
    // disk test does.
    QByteArray m_saved;
};

} // namespace

TEST_F(RegistryStore, ValuesOfEveryKindSurviveInTheFile)
{
    // The lengths are given because the data holds zero bytes, at which a plain C string would
    // end: "ab" is a, 0, b, 0 and a two-byte terminator, six bytes in all. The odd rows matter
    // most: text without its terminator, an empty value, the unnamed value of the key, a kind
    // outside the known ones and 300 bytes of 0xFF must come back unchanged, neither repaired nor
    // refused.
    const struct {
        QString name;
        quint32 kind;
        QByteArray data;
    } values[] = {
        {QStringLiteral("Text"), REG_SZ, QByteArray("a\0b\0\0\0", 6)},
        {QStringLiteral("Unterminated"), REG_SZ, QByteArray("x\0", 2)},
        {QStringLiteral("Odd"), REG_BINARY, QByteArray("\x01\x02\x03", 3)},
        {QStringLiteral("Expand"), REG_EXPAND_SZ, QByteArray("%\0X\0%\0\0\0", 8)},
        {QStringLiteral("Number"), REG_DWORD, QByteArray("\x78\x56\x34\x12", 4)},
        {QStringLiteral("Big"), REG_QWORD, QByteArray("\1\2\3\4\5\6\7\x08", 8)},
        {QStringLiteral("Multi"), REG_MULTI_SZ, QByteArray("a\0\0\0b\0\0\0\0\0", 10)},
        {QStringLiteral("Empty"), REG_NONE, QByteArray()},
        {QString(), REG_SZ, QByteArray("d\0\0\0", 4)},
        {QStringLiteral("中文"), 0x12345678u, QByteArray(300, '\xFF')},
    };
    RegistryKey key = createKey(QStringLiteral("Software\\Vorlin Studio\\Merovast"));
    for (const auto& v : values)
        ASSERT_EQ(key.setValue(v.name, v.kind, v.data), ERROR_SUCCESS);

    resetRegistryForTesting(); // only the file remains
    RegistryKey reopened;
    // Opened in other letter case than it was created with: key names are matched without regard
    // to case.
    ASSERT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(QStringLiteral("software\\VORLIN STUDIO\\merovast"), reopened),
              ERROR_SUCCESS);
    // The path shows the spelling used at creation, which the file has to keep, not the one passed
    // to openKey.
    EXPECT_EQ(reopened.path(), QStringLiteral("HKEY_CURRENT_USER\\Software\\Vorlin Studio\\Merovast"));
    for (const auto& v : values) {
        // Both start with wrong contents, so a query that succeeds without filling them is caught.
        // The value named Empty depends on this: its data must be cleared, not left as "stale".
        quint32 kind = 99;
        QByteArray data("stale");
        ASSERT_EQ(reopened.queryValue(v.name.toUpper(), &kind, &data), ERROR_SUCCESS) << v.name.toStdString();
        EXPECT_EQ(kind, v.kind) << v.name.toStdString();
        EXPECT_EQ(data, v.data) << v.name.toStdString();
    }
    EXPECT_TRUE(registryStoreProblem().isEmpty());
}

TEST_F(RegistryStore, TypedHelpersUseTheWin32Layouts)
{
    RegistryKey key = createKey(QStringLiteral("Software\\Typed"));
    ASSERT_EQ(key.setString(QStringLiteral("S"), QStringLiteral("钢材")), ERROR_SUCCESS);
    ASSERT_EQ(key.setString(QStringLiteral("E"), QStringLiteral("%HOME%/x"), REG_EXPAND_SZ), ERROR_SUCCESS);
    ASSERT_EQ(key.setDword(QStringLiteral("D"), 0x12345678u), ERROR_SUCCESS);
    ASSERT_EQ(key.setQword(QStringLiteral("Q"), 0x0102030405060708ull), ERROR_SUCCESS);
    ASSERT_EQ(key.setMultiString(QStringLiteral("M"), {QStringLiteral("one"), QStringLiteral("二")}), ERROR_SUCCESS);

    QByteArray data;
    quint32 kind = 0;
    ASSERT_EQ(key.queryValue(QStringLiteral("S"), &kind, &data), ERROR_SUCCESS);
    EXPECT_EQ(kind, REG_SZ);
    // UTF-16, low byte first, with the terminator stored: U+94A2 gives A2 94, U+6750 gives 50 67,
    // and two zero bytes end the text.
    EXPECT_EQ(data, QByteArray("\xA2\x94\x50\x67\0\0", 6));
    ASSERT_EQ(key.queryValue(QStringLiteral("D"), &kind, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, QByteArray("\x78\x56\x34\x12", 4));
    ASSERT_EQ(key.queryValue(QStringLiteral("M"), &kind, &data), ERROR_SUCCESS);
    // Each text has its own terminator and one more ends the list: "one" takes 6 + 2 bytes, U+4E8C
    // takes 2 + 2, the final terminator 2, together 14.
    EXPECT_EQ(data, QByteArray("o\0n\0e\0\0\0\x8c\x4e\0\0\0\0", 14));

    QString text;
    EXPECT_EQ(key.string(QStringLiteral("S"), text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("钢材"));
    EXPECT_EQ(key.string(QStringLiteral("E"), text), ERROR_SUCCESS);
    // string() accepts REG_EXPAND_SZ as well and returns the text as stored, with %HOME% not
    // expanded.
    EXPECT_EQ(text, QStringLiteral("%HOME%/x"));
    quint32 number = 0;
    EXPECT_EQ(key.dword(QStringLiteral("D"), number), ERROR_SUCCESS);
    EXPECT_EQ(number, 0x12345678u);
    quint64 big = 0;
    EXPECT_EQ(key.qword(QStringLiteral("Q"), big), ERROR_SUCCESS);
    EXPECT_EQ(big, 0x0102030405060708ull);
    QStringList texts;
    EXPECT_EQ(key.multiString(QStringLiteral("M"), texts), ERROR_SUCCESS);
    EXPECT_EQ(texts, QStringList({QStringLiteral("one"), QStringLiteral("二")}));

    // Asking for the wrong kind or a missing value fails without touching the result.
    EXPECT_EQ(key.dword(QStringLiteral("S"), number), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key.string(QStringLiteral("D"), text), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key.string(QStringLiteral("missing"), text), ERROR_FILE_NOT_FOUND);
    // This is still the text read from E, the last read that succeeded.
    EXPECT_EQ(text, QStringLiteral("%HOME%/x"));
}

TEST_F(RegistryStore, VolatileKeysStayInMemory)
{
    RegistryKey persistent = createKey(QStringLiteral("Software\\Kept"));
    ASSERT_EQ(persistent.setDword(QStringLiteral("N"), 1), ERROR_SUCCESS);
    const QByteArray before = testsupport::readFile(registryStorePath());

    // Neither Session nor Inner exists yet. The one call makes both, and both are volatile, as the
    // check on Session further down shows.
    RegistryKey session = createKey(QStringLiteral("Software\\Kept\\Session\\Inner"), true);
    EXPECT_TRUE(session.isVolatile());
    ASSERT_EQ(session.setString(QStringLiteral("S"), QStringLiteral("temporary")), ERROR_SUCCESS);
    // Not one byte may differ, so neither making volatile keys nor setting a value in them may
    // leave a trace in the file.
    EXPECT_EQ(testsupport::readFile(registryStorePath()), before);

    // Below a volatile key only volatile keys may be made; opening the volatile key is fine either way.
    RegistryKey child;
    EXPECT_EQ(session.createKey(QStringLiteral("Persistent"), child, false), ERROR_CHILD_MUST_BE_VOLATILE);
    RegistryKey again;
    // Starts as true, so the false expected below must have been written by createKey.
    bool created = true;
    EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER).createKey(QStringLiteral("Software\\Kept\\Session"), again, false, &created),
              ERROR_SUCCESS);
    EXPECT_FALSE(created);
    EXPECT_TRUE(again.isVolatile());

    // A change of a persistent key written meanwhile keeps the volatile keys of this process.
    ASSERT_EQ(persistent.setDword(QStringLiteral("N"), 2), ERROR_SUCCESS);
    QString text;
    EXPECT_EQ(session.string(QStringLiteral("S"), text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("temporary"));

    // Acts as a restart of the program: the volatile keys existed in memory alone and are gone,
    // while the persistent value comes back from the file.
    resetRegistryForTesting();
    RegistryKey gone;
    EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(QStringLiteral("Software\\Kept\\Session"), gone),
              ERROR_FILE_NOT_FOUND);
    quint32 number = 0;
    ASSERT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(QStringLiteral("Software\\Kept"), gone), ERROR_SUCCESS);
    EXPECT_EQ(gone.dword(QStringLiteral("N"), number), ERROR_SUCCESS);
    EXPECT_EQ(number, 2u);
}

TEST_F(RegistryStore, DeletingKeysAndValues)
{
    RegistryKey parent = createKey(QStringLiteral("Software\\Tree"));
    RegistryKey leaf = createKey(QStringLiteral("Software\\Tree\\A\\Leaf"));
    ASSERT_EQ(leaf.setDword(QStringLiteral("N"), 7), ERROR_SUCCESS);

    // deleteKey refuses a key that still has subkeys; A holds Leaf here. Removing a whole branch
    // takes deleteTree, used below.
    EXPECT_EQ(parent.deleteKey(QStringLiteral("A")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(parent.deleteKey(QStringLiteral("Missing")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(leaf.deleteValue(QStringLiteral("n")), ERROR_SUCCESS);
    EXPECT_EQ(leaf.deleteValue(QStringLiteral("n")), ERROR_FILE_NOT_FOUND);
    // A path of several names deletes just its last key, so A remains and is listed below.
    EXPECT_EQ(parent.deleteKey(QStringLiteral("a\\leaf")), ERROR_SUCCESS);

    // The open key knows it is gone and cannot bring itself back.
    quint32 number = 0;
    EXPECT_EQ(leaf.dword(QStringLiteral("N"), number), ERROR_KEY_DELETED);
    EXPECT_EQ(leaf.setDword(QStringLiteral("N"), 1), ERROR_KEY_DELETED);
    QStringList names;
    EXPECT_EQ(parent.subKeyNames(names), ERROR_SUCCESS);
    EXPECT_EQ(names, QStringList{QStringLiteral("A")});

    createKey(QStringLiteral("Software\\Tree\\A\\B\\C"));
    EXPECT_EQ(parent.deleteTree(QStringLiteral("A")), ERROR_SUCCESS);
    EXPECT_EQ(parent.subKeyNames(names), ERROR_SUCCESS);
    EXPECT_TRUE(names.isEmpty());
    // An empty path means the key itself, and a root key cannot be deleted.
    EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER).deleteKey(QString()), ERROR_ACCESS_DENIED);
    // A default-constructed RegistryKey refers to no key at all, which is a different error from a
    // key that was deleted.
    EXPECT_EQ(RegistryKey().setDword(QStringLiteral("N"), 1), ERROR_INVALID_HANDLE);
    // The deepest key allowed survives the file.
    RegistryKey deepest = createKey(QStringLiteral("Software\\Tree\\") + QStringLiteral("k\\").repeated(509) + u'k');
    // Software, Tree and 509 + 1 times k make 512 levels below the root.
    ASSERT_EQ(deepest.setDword(QStringLiteral("N"), 5), ERROR_SUCCESS);
    resetRegistryForTesting();
    ASSERT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(QStringLiteral("Software\\Tree"), parent), ERROR_SUCCESS);
    // The same key seen from Tree: 510 names, with a backslash left at the end that openKey has to
    // accept. Both handles are opened anew because the reset dropped the state behind the old
    // ones.
    ASSERT_EQ(parent.openKey(QStringLiteral("k\\").repeated(510), deepest), ERROR_SUCCESS) << registryStoreProblem().toStdString();
    quint32 deepNumber = 0;
    EXPECT_EQ(deepest.dword(QStringLiteral("N"), deepNumber), ERROR_SUCCESS);
    EXPECT_EQ(deepNumber, 5u);
    ASSERT_EQ(parent.deleteTree(QStringLiteral("k")), ERROR_SUCCESS);
    RegistryKey tooDeep;
    // With Software and Tree this would be 602 levels, beyond the 512 that were accepted above.
    // The next call breaks the other limit, a single name of 256 characters.
    EXPECT_EQ(parent.createKey(QStringLiteral("k\\").repeated(600), tooDeep), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(parent.createKey(QString(256, u'x'), tooDeep), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(tooDeep.isValid());

    resetRegistryForTesting();
    RegistryKey reopened;
    ASSERT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(QStringLiteral("Software\\Tree"), reopened), ERROR_SUCCESS);
    EXPECT_EQ(reopened.subKeyNames(names), ERROR_SUCCESS);
    // Empty after a reload, so deleteTree reached the file and the refused keys left none of their
    // upper levels behind.
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(RegistryStore, SeesWhatAnotherWriterLeft)
{
    RegistryKey key = createKey(QStringLiteral("Software\\Shared"));
    ASSERT_EQ(key.setDword(QStringLiteral("N"), 1), ERROR_SUCCESS);
    // Taken while N is 1 and before Other exists; putting it back later undoes both changes at
    // once.
    const QByteArray first = testsupport::readFile(registryStorePath());
    ASSERT_EQ(key.setDword(QStringLiteral("N"), 2), ERROR_SUCCESS);
    RegistryKey other = createKey(QStringLiteral("Software\\Other"));

    replaceFile(registryStorePath(), first);
    quint32 number = 0;
    // There is no reset before this read: an open key has to notice by itself that the file was
    // replaced, and N goes from 2 back to 1.
    EXPECT_EQ(key.dword(QStringLiteral("N"), number), ERROR_SUCCESS);
    EXPECT_EQ(number, 1u);
    // Other is not in the restored file, so its open handle counts as deleted and the write must
    // not create the key again.
    EXPECT_EQ(other.setDword(QStringLiteral("N"), 1), ERROR_KEY_DELETED);
}

TEST_F(RegistryStore, DamagedFileIsReportedAndKept)
{
    RegistryKey key = createKey(QStringLiteral("Software\\Damaged"));
    ASSERT_EQ(key.setDword(QStringLiteral("N"), 1), ERROR_SUCCESS);
    const QByteArray good = testsupport::readFile(registryStorePath());

    // Some entries are not valid JSON; the rest parse but break a rule of the format, such as two
    // keys or two values whose names differ only in case, an empty name inside a path, a negative
    // kind, an unknown root or another version. The order matters at the end: the last entry is
    // the one still in place when the next write comes.
    const QByteArray damaged[] = {
        good.left(good.size() / 2),
        QByteArray("\x00\xFF garbage", 10),
        QByteArray("[]"),
        QByteArray(R"({"format":"vorlin-registry","version":1,"keys":[{"path":"HKEY_CURRENT_USER","values":[{"name":"a","kind":1,"data":"@@"}]}]})"),
        QByteArray(R"({"format":"vorlin-registry","version":1,"keys":[{"path":"HKEY_CURRENT_USER\\A"},{"path":"HKEY_CURRENT_USER\\a"}]})"),
        QByteArray(R"({"format":"vorlin-registry","version":1,"keys":[{"path":"HKEY_CURRENT_USER\\A\\\\B"}]})"),
        QByteArray(R"({"format":"vorlin-registry","version":1,"keys":[{"path":"HKEY_CURRENT_USER\\A","values":[{"name":"x","kind":1,"data":""},{"name":"X","kind":1,"data":""}]}]})"),
        QByteArray(R"({"format":"vorlin-registry","version":1,"keys":[{"path":"HKEY_CURRENT_USER\\A","values":[{"name":"x","kind":-1,"data":""}]}]})"),
        QByteArray(R"({"format":"vorlin-registry","version":1,"keys":[{"path":"HKEY_NOWHERE"}]})"),
        QByteArray(R"({"format":"vorlin-registry","version":1,"keys":{}})"),
        QByteArray(R"({"format":"vorlin-registry","version":7,"keys":[]})"),
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        resetRegistryForTesting();
        replaceFile(registryStorePath(), bytes);
        RegistryKey opened;
        // A damaged store reads as an empty one, so the caller sees a missing key; what went wrong
        // is told by registryStoreProblem alone.
        EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(QStringLiteral("Software\\Damaged"), opened),
                  ERROR_FILE_NOT_FOUND);
        EXPECT_TRUE(registryStoreProblem().contains(QStringLiteral("damaged"))) << registryStoreProblem().toStdString();
        // Reading must leave the damaged bytes as they are, so they can still be recovered.
        EXPECT_EQ(testsupport::readFile(registryStorePath()), bytes);
    }

    // The next write sets the damaged file aside instead of overwriting it.
    const QString folder = QFileInfo(registryStorePath()).absolutePath();
    const QStringList keptBefore = QDir(folder).entryList({QStringLiteral("registry.json.damaged-*")});
    RegistryKey fresh = createKey(QStringLiteral("Software\\Fresh"));
    ASSERT_EQ(fresh.setDword(QStringLiteral("N"), 3), ERROR_SUCCESS);
    const QStringList kept = QDir(folder).entryList({QStringLiteral("registry.json.damaged-*")});
    // Exactly one more, although both createKey and setDword write: the first write sets the
    // damaged file aside and the second finds a good one.
    ASSERT_EQ(kept.size(), keptBefore.size() + 1);
    EXPECT_EQ(testsupport::readFile(folder + u'/' + kept.last()), damaged[std::size(damaged) - 1]);

    resetRegistryForTesting();
    quint32 number = 0;
    RegistryKey reopened;
    ASSERT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(QStringLiteral("Software\\Fresh"), reopened), ERROR_SUCCESS);
    EXPECT_EQ(reopened.dword(QStringLiteral("N"), number), ERROR_SUCCESS);
    EXPECT_EQ(number, 3u);
}

TEST_F(RegistryStore, UnwritableStoreChangesNothing)
{
    // A file where the store's folder belongs stops every write, even for root; the user is told.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QFile blocker(config + QStringLiteral("/vorlin"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    testsupport::MessageBoxRecorder boxes;
    RegistryKey key;
    EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER).createKey(QStringLiteral("Software\\X"), key), ERROR_CANTWRITE);
    // A refused creation must not hand out a usable key.
    EXPECT_FALSE(key.isValid());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无法保存设置文件“") + registryStorePath() + QStringLiteral("”：文件夹不存在。")});
    RegistryKey opened;
    // Not even the parent Software may stay in memory, or the program would go on with keys that
    // were never saved.
    EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER).openKey(QStringLiteral("Software"), opened), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(registryStoreProblem().isEmpty());
}

// The recent-file list and the window placement live in the store: with the disk full, a
// change is refused and told once, and the file keeps every key it had.
TEST_F(RegistryStore, AFullDiskKeepsTheStoreAndIsToldOnce)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.path()));
    resetRegistryForTesting();
    RegistryKey recent = createKey(QStringLiteral("Software\\Vorlin Studio\\Merovast\\Recent File List"));
    ASSERT_EQ(recent.setString(QStringLiteral("File1"), QStringLiteral("/p/a.kqd")), ERROR_SUCCESS);
    const QByteArray before = testsupport::readFile(registryStorePath());
    ASSERT_FALSE(before.isEmpty());

    // Used where the disk cannot really be filled: writes then fail for as long as this object is
    // held, and the same results and message are expected either way.
    std::optional<testsupport::FailingWrites> noRoom;
    if (!disk.fill())
        noRoom.emplace();
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(recent.setString(QStringLiteral("File2"), QString(4000, u'x')), ERROR_CANTWRITE);
    EXPECT_EQ(recent.setString(QStringLiteral("File3"), QString(4000, u'y')), ERROR_CANTWRITE);
    EXPECT_EQ(testsupport::readFile(registryStorePath()), before);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无法保存设置文件“") + registryStorePath() + QStringLiteral("”：磁盘空间不足。")});
    // Hidden files are listed too, so a temporary file left over from a refused write would show
    // up here.
    EXPECT_EQ(QDir(QFileInfo(registryStorePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("registry.json"), QStringLiteral("registry.json.lock")}));

    // Room again: the next change is written whole, and a later failure is told again.
    disk.empty();
    noRoom.reset();
    EXPECT_EQ(recent.setString(QStringLiteral("File2"), QStringLiteral("/p/b.kqd")), ERROR_SUCCESS);
    QString value;
    // File1 was set before the disk filled up and must still be there after the write that
    // followed the failures.
    EXPECT_EQ(recent.string(QStringLiteral("File1"), value), ERROR_SUCCESS);
    EXPECT_EQ(value, QStringLiteral("/p/a.kqd"));
    if (!disk.fill())
        noRoom.emplace();
    EXPECT_EQ(recent.setString(QStringLiteral("File3"), QString(4000, u'z')), ERROR_CANTWRITE);
    // One message for the first two failures together and one for this one: the successful write
    // in between makes the next failure count as new.
    EXPECT_EQ(boxes.texts().size(), 2);
}
