/*
 * Tests how favourite components are stored, from the bytes of the archive up to the messages a
 * user gets. CEleFavorite holds a system and a user store; a CEleFavStore pairs a tree of folders
 * and components with byte blocks looked up by node id, and elf reads or writes one block as a
 * file of its own. The tests share the folder chooser, the vlSingleton slot and the EleFavorite
 * section of the settings file. A modified user store is written when its CEleFavorite goes out of
 * scope, so several tests clear the modified flag first.
 */
#include "ReportTestSupport.h"

#include "corestone/storage/nodetree/CIdAndObjs.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "formwell/model/MerovastIni.h"
#include "merovast/favorites/store/EleFavorite.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace favstoretest {

using testsupport::readFile;
using testsupport::writeFile;

// Little-endian pieces of an archive, as the favourites file is laid out by hand.
struct Bytes {
    QByteArray data;
    // The masks drop whatever lies above 16 bits, so values must stay within 0xFFFF; 300 (0x012C)
    // goes out as 2C 01. Returning *this lets a record be written as one chain in file order.
    Bytes& u16(unsigned v)
    {
        data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return *this;
    }
    Bytes& u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    // An MFC archive introduces a class at its first object: the tag 0xFFFF, the schema, a 16-bit
    // name length and the name without a terminator. Later objects of the class carry 0x8000 plus
    // the class's index instead.
    Bytes& newClass(const char* name, unsigned schema)
    {
        u16(0xFFFF).u16(schema).u16(unsigned(qstrlen(name)));
        data.append(name);
        return *this;
    }
    // FF FE FF marks UTF-16 text, and the next byte counts code units, not bytes: 目录 gives FF FE
    // FF 02 and then four bytes. The single count byte suits only strings shorter than 255 units.
    Bytes& text(const QString& s)
    {
        data.append(char(0xFF)).append(char(0xFE)).append(char(0xFF)).append(char(s.size()));
        for (QChar c : s)
            u16(c.unicode());
        return *this;
    }
    Bytes& raw(const QByteArray& b)
    {
        data.append(b);
        return *this;
    }
};

const QByteArray kBlockA = QByteArray("component A \x01\x02\x03", 15);
// At 300 bytes this block needs both bytes of its 16-bit count, which the 15 bytes of block A do
// not.
const QByteArray kBlockB = QByteArray(300, '\x5A');

// 目录 (1): folder 梁 (2) holding 钢梁A (3), then 柱B (4); next id 5, id 3 to select.
// Indexes: CNodeInfo 1, root record 2, CTreeNode 3, 梁 4, its record 5, CTreeNodeBase 6,
// 钢梁A 7, its record 8, 柱B 9, its record 10, CByteArray 11, blocks 12 and 13.
QByteArray goldenStore()
{
    Bytes b;
    b.u16(1).newClass("CNodeInfo", 1).u32(1).text(QStringLiteral("目录")).u32(1).u32(0);
    b.u16(2);
    // 0x8001 refers back to class index 1, CNodeInfo. A record ends with the node's id and its
    // type, 0 for a folder and 1 for a component. A folder then gives its number of children, here
    // 1 for 梁; a CTreeNodeBase has no such count.
    b.newClass("CTreeNode", 1).u16(1).u16(0x8001).u32(1).text(QStringLiteral("梁")).u32(2).u32(0);
    b.u16(1).newClass("CTreeNodeBase", 1).u16(1).u16(0x8001).u32(1).text(QStringLiteral("钢梁A")).u32(3).u32(1);
    b.u16(0x8006).u16(1).u16(0x8001).u32(1).text(QStringLiteral("柱B")).u32(4).u32(1);
    b.u32(5).u32(3);
    // The ids come first and the blocks after them in the same order, so id 3 gets block A and id
    // 4 block B.
    b.u16(2).u32(3).u32(4);
    b.u16(2).newClass("CByteArray", 0).u16(unsigned(kBlockA.size())).raw(kBlockA);
    // 0x800B is 0x8000 plus 11, the index of CByteArray. An object added anywhere before it would
    // shift that index, and this tag would have to change too.
    b.u16(0x800B).u16(unsigned(kBlockB.size())).raw(kBlockB);
    return b.data;
}

// Gives each test new system and user folders under a temporary one, both without a store file, so
// a test sees only what it writes itself.
class FavStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testsupport::makeTempDir(QStringLiteral("fav"));
        sysDir = dir + QStringLiteral("/sys");
        userDir = dir + QStringLiteral("/user");
        QDir().mkpath(sysDir);
        QDir().mkpath(userDir);
        // Each test starts without the tab and selections an earlier one kept.
        platform::profile::deleteSection(singleton::CMerovastIni::Singleton().GetPath(), QStringLiteral("EleFavorite"));
    }
    // The chooser is registered by pointer and lives on a test's stack. Clearing it here, which
    // also happens after a failed ASSERT, keeps later tests from calling a destroyed object.
    void TearDown() override { CEleFavorite::SetFolderChooser(nullptr); }

    QString userFile() const { return userDir + QStringLiteral("/elementfav.efv"); }

    QString dir, sysDir, userDir;
};

TEST_F(FavStoreTest, TheFileLaidOutByHandLoadsAndSavesByteForByte)
{
    const QByteArray golden = goldenStore();
    ASSERT_TRUE(writeFile(userFile(), golden));
    CEleFavStore store;
    QString error;
    ASSERT_EQ(store.Load(userFile(), &error), CEleFavStore::LoadResult::loaded) << error.toStdString();

    const db::CRootTreeNode& tree = store.Tree();
    EXPECT_EQ(tree.GetName(), QStringLiteral("目录"));
    ASSERT_EQ(tree.GetSize(), 2);
    EXPECT_TRUE(tree.GetAt(0)->IsFolder());
    EXPECT_EQ(tree.GetAt(0)->GetAt(0)->GetName(), QStringLiteral("钢梁A"));
    EXPECT_EQ(tree.GetAt(1)->GetName(), QStringLiteral("柱B"));
    EXPECT_EQ(tree.GetNextId(), 5u);
    EXPECT_EQ(tree.GetSelId(), 3u);
    EXPECT_EQ(store.GetFavorite(3), kBlockA);
    EXPECT_EQ(store.GetFavorite(4), kBlockB);
    EXPECT_FALSE(store.GetFavorite(2)) << "a folder gives nothing";
    EXPECT_FALSE(store.GetFavorite(9));

    store.SetModified();
    const QString copy = dir + QStringLiteral("/copy.efv");
    // The selected id is an argument of Save and part of the file, so it must be 3, as in the
    // golden bytes, for the copy to match. A successful save also clears the modified flag.
    ASSERT_TRUE(store.Save(copy, 3, &error)) << error.toStdString();
    EXPECT_EQ(readFile(copy), golden);
    EXPECT_FALSE(store.IsModified());
}

TEST_F(FavStoreTest, AnExportFileIsOneByteArrayAndNothingElse)
{
    const QString path = dir + QStringLiteral("/one.elf");
    QString error;
    ASSERT_TRUE(elf::Write(path, kBlockB, &error)) << error.toStdString();
    Bytes expected;
    expected.u16(unsigned(kBlockB.size())).raw(kBlockB);
    EXPECT_EQ(readFile(path), expected.data);
    EXPECT_EQ(elf::Read(path, &error), kBlockB);

    // A block of 0xFFFF bytes or more takes the long count.
    const QByteArray big(0x10000, '\x01');
    ASSERT_TRUE(elf::Write(path, big, &error));
    // 0xFFFF in the short count announces a 32-bit one, so 0x10000 bytes begin with FF FF 00 00 01
    // 00 and the data follows.
    EXPECT_EQ(readFile(path).left(6), Bytes().u16(0xFFFF).u32(0x10000).data);
    EXPECT_EQ(elf::Read(path, &error), big);

    const struct {
        const char* what;
        QByteArray bytes;
    } damaged[] = {
        {"cut short", expected.data.left(expected.data.size() - 1)},
        {"trailing bytes", expected.data + QByteArray("x")},
        {"empty", QByteArray()},
    };
    // The count must match the rest of the file exactly: one byte too few, one too many or no
    // count at all is refused with a message.
    for (const auto& c : damaged) {
        ASSERT_TRUE(writeFile(path, c.bytes));
        error.clear();
        EXPECT_FALSE(elf::Read(path, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST_F(FavStoreTest, MissingFilesGiveStoresWithTheRootAlone)
{
    CEleFavorite favorites(sysDir, userDir);
    for (CEleFavStore* store : {&favorites.SystemStore(), &favorites.UserStore()}) {
        EXPECT_EQ(store->Tree().GetSize(), 0);
        EXPECT_EQ(store->Tree().GetId(), 1u);
        EXPECT_EQ(store->Tree().GetNextId(), 2u);
        EXPECT_FALSE(store->IsModified());
    }
    EXPECT_EQ(vlSingleton::Singleton().Get(vlSingleton::TYPE_ELE_FAVORITE), static_cast<IEleFavorite*>(&favorites));
    // Constructing CEleFavorite put it into the singleton slot. Close takes it out again, after
    // which Get throws for the empty slot.
    favorites.Close();
    EXPECT_FALSE(QFileInfo::exists(userFile())) << "an unmodified store is not written";
    EXPECT_THROW(vlSingleton::Singleton().Get(vlSingleton::TYPE_ELE_FAVORITE), std::overflow_error);
}

TEST_F(FavStoreTest, ADamagedUserStoreIsKeptAsideAndNeverOverwritten)
{
    QByteArray damaged = goldenStore();
    // The 40 bytes come off the end of block B, whose count still says 300 while 260 remain, so
    // the data stops inside a block.
    damaged.chop(40);
    ASSERT_TRUE(writeFile(userFile(), damaged));
    testsupport::MessageBoxRecorder boxes;
    {
        CEleFavorite favorites(sysDir, userDir);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("已损坏"))) << boxes.texts()[0].toStdString();
        EXPECT_EQ(favorites.UserStore().Tree().GetSize(), 0);
        // Id 2 shows that the store began afresh, with only the root as id 1; the damaged file had
        // already reached 5 as its next id. Leaving this scope writes the new store over the
        // damaged file, which by then has its copy.
        EXPECT_EQ(favorites.UserStore().AddItem(1, QStringLiteral("新"), kBlockA), 2u);
    }
    EXPECT_EQ(readFile(userFile() + QStringLiteral(".damaged")), damaged);
    CEleFavStore reread;
    ASSERT_EQ(reread.Load(userFile()), CEleFavStore::LoadResult::loaded);
    EXPECT_EQ(reread.GetFavorite(2), kBlockA);
}

TEST_F(FavStoreTest, AFailedSaveKeepsTheStoreModifiedAndSaysWhy)
{
    // The user folder's place is taken by a file: nothing can be written there.
    const QString blocked = dir + QStringLiteral("/blocked");
    ASSERT_TRUE(writeFile(blocked, "x"));
    CEleFavorite favorites(sysDir, blocked);
    favorites.UserStore().AddItem(1, QStringLiteral("件"), kBlockA);
    favreport::LogRecorder log;
    QString error;
    EXPECT_FALSE(favorites.SaveUserStore(0, &error));
    EXPECT_EQ(log.lines, QStringList{error});
    EXPECT_TRUE(favorites.UserStore().IsModified());
    EXPECT_TRUE(error.contains(QStringLiteral("elementfav.efv"))) << error.toStdString();
    EXPECT_EQ(readFile(blocked), QByteArray("x"));
    // Without this, the end of the scope would try the impossible save a second time.
    favorites.UserStore().SetModified(false);
}

// The user store and an export file over earlier good files on a disk with no room, then on
// one mounted read-only: the messages name the file and give the reason, and nothing earlier
// is lost.
TEST_F(FavStoreTest, AFullOrReadOnlyDiskIsToldWithItsReasonAndKeepsTheEarlierFiles)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    const QString user = disk.path() + QStringLiteral("/MyData");
    const QString exported = disk.path() + QStringLiteral("/件.elf");
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_TRUE(elf::Write(exported, kBlockA, nullptr));
    CEleFavorite favorites(sysDir, user);
    const std::uint32_t item = favorites.UserStore().AddItem(1, QStringLiteral("旧件"), kBlockA);
    ASSERT_TRUE(favorites.SaveUserStore(0));
    const QByteArray before = readFile(favorites.UserFilePath());
    // This item exists only in memory, so the bytes a save would now write differ from those in
    // before, and a replaced file would be noticed.
    favorites.UserStore().AddItem(1, QStringLiteral("新件"), kBlockB);

    for (const testsupport::Refusal refusal : testsupport::kRefusals) {
        // The refusal lasts for one pass of the loop, as the object is destroyed at its end. The
        // reason is taken from it because the wording depends on how the disk refuses.
        const testsupport::RefusedWrites refused(disk, refusal);
        SCOPED_TRACE(refused.what());
        const QString reason = refused.reason();
        favreport::LogRecorder log;
        QString error;
        EXPECT_FALSE(favorites.SaveUserStore(0, &error));
        EXPECT_EQ(error, QStringLiteral("无法保存收藏夹文件“%1”：%2。").arg(favorites.UserFilePath(), reason));
        EXPECT_TRUE(favorites.UserStore().IsModified());
        QString message;
        EXPECT_FALSE(favorites.ExportFile(CEleFavorite::userStore, item, exported, &message));
        EXPECT_EQ(message, QStringLiteral("CEleFavorite::ExportFile error: 无法写入文件“%1”：%2。").arg(exported, reason));

        EXPECT_EQ(readFile(favorites.UserFilePath()), before);
        EXPECT_EQ(elf::Read(exported, nullptr), kBlockA);
        // Hidden entries are listed as well, so a temporary file left behind by the failed save
        // would show up.
        const auto hidden = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        EXPECT_EQ(QDir(user).entryList(hidden), QStringList {CEleFavStore::FileName()});
        EXPECT_EQ(disk.files(), (QStringList {QStringLiteral("MyData"), QStringLiteral("件.elf")}));
    }
    favorites.UserStore().SetModified(false);
}

// The user store and an export file their owner made read-only: refused, told, kept. Run as
// an ordinary user, whom the permissions bind.
TEST_F(FavStoreTest, ReadOnlyFilesAreToldAndKept)
{
    // The body runs in a child process, where failures are gathered through check and handed back
    // in run.failures for the parent to report. Root would not be stopped by file permissions,
    // hence the ordinary user.
    const auto run = testsupport::runAsOrdinaryUser([&](const QString& folder, testsupport::ChildChecks& check) {
        const QString user = folder + QStringLiteral("/MyData");
        const QString exported = folder + QStringLiteral("/件.elf");
        testsupport::MessageBoxRecorder boxes;
        QDir().mkpath(user);
        CEleFavorite favorites(sysDir, user);
        const std::uint32_t item = favorites.UserStore().AddItem(1, QStringLiteral("旧件"), kBlockA);
        check.expect(favorites.SaveUserStore(0) && elf::Write(exported, kBlockA, nullptr), QStringLiteral("no earlier files"));
        // Only the files become read-only; their folder stays writable. On POSIX a rename could
        // therefore still replace them, so the test requires that a file's own mode is respected,
        // whatever way the save takes.
        for (const QString& name : {favorites.UserFilePath(), exported})
            check.expect(::chmod(QFile::encodeName(name).constData(), 0444) == 0, name + QStringLiteral(" not read-only"));
        const QByteArray before = readFile(favorites.UserFilePath());
        favorites.UserStore().AddItem(1, QStringLiteral("新件"), kBlockB);
        favreport::LogRecorder log;
        QString error;
        check.expect(!favorites.SaveUserStore(0, &error), QStringLiteral("the store was written"));
        check.expect(error == QStringLiteral("无法保存收藏夹文件“%1”：没有写入权限。").arg(favorites.UserFilePath()),
                     QStringLiteral("the store told: ") + error);
        check.expect(favorites.UserStore().IsModified(), QStringLiteral("the store no longer modified"));
        QString message;
        check.expect(!favorites.ExportFile(CEleFavorite::userStore, item, exported, &message), QStringLiteral("exported"));
        check.expect(message == QStringLiteral("CEleFavorite::ExportFile error: 无法写入文件“%1”：没有写入权限。").arg(exported),
                     QStringLiteral("the export told: ") + message);
        check.expectEqual(readFile(favorites.UserFilePath()), before, QStringLiteral("the store"));
        check.expect(elf::Read(exported, nullptr) == kBlockA, QStringLiteral("the export file changed"));
        check.expectEqual(QDir(user).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          {CEleFavStore::FileName()}, QStringLiteral("the store's folder"));
        favorites.UserStore().SetModified(false);
        // The settings file stays the parent's, which this user may not write: that is told.
        for (const QString& text : boxes.texts())
            check.expect(text.startsWith(QStringLiteral("无法保存设置文件")), QStringLiteral("a box: ") + text);
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

TEST_F(FavStoreTest, DeletingAFolderForgetsTheBytesOfItsItems)
{
    CEleFavorite favorites(sysDir, userDir);
    CEleFavStore& store = favorites.UserStore();
    db::CRootTreeNode& tree = store.Tree();
    const std::uint32_t folder = tree.NewFolder(1, QStringLiteral("构件夹"), 1, 0);
    const std::uint32_t a = store.AddItem(folder, QStringLiteral("A"), kBlockA);
    const std::uint32_t b = store.AddItem(folder, QStringLiteral("B"), kBlockB);
    const std::uint32_t kept = store.AddItem(1, QStringLiteral("C"), QByteArray("keep"));
    EXPECT_EQ(store.AddItem(a, QStringLiteral("under an item"), kBlockA), 0u);
    // Bytes and nodes are removed by separate calls. The bytes go first, while the tree can still
    // tell which items lie under the folder.
    store.RemoveDataOf(folder);
    tree.DeleteSub(folder);
    ASSERT_TRUE(favorites.SaveUserStore(0));

    const QByteArray file = readFile(userFile());
    // Searching the raw file finds leftover blocks that no id refers to any more, which a look
    // through the loaded store could miss.
    EXPECT_FALSE(file.contains(kBlockB));
    EXPECT_FALSE(file.contains(kBlockA));
    CEleFavStore reread;
    ASSERT_EQ(reread.Load(userFile()), CEleFavStore::LoadResult::loaded);
    EXPECT_EQ(reread.Data().ids(), std::vector<std::uint32_t>{kept});
    EXPECT_FALSE(reread.GetFavorite(a));
    EXPECT_FALSE(reread.GetFavorite(b));
}

// Chooses a fixed tree item, or cancels.
class FixedChooser : public IEleFavFolderChooser {
public:
    std::optional<std::uint32_t> ChooseFolder(CEleFavorite&) override
    {
        ++asked;
        return choice;
    }
    std::optional<std::uint32_t> choice;
    int asked = 0;
};

TEST_F(FavStoreTest, AddingFilesTheComponentInTheFolderOfTheChosenItem)
{
    CEleFavorite favorites(sysDir, userDir);
    CEleFavStore& store = favorites.UserStore();
    const std::uint32_t folder = store.Tree().NewFolder(1, QStringLiteral("构件夹"), 1, 0);
    const std::uint32_t item = store.AddItem(folder, QStringLiteral("旧"), kBlockA);
    // Building the tree set the flag. It must be clear for the cases that add nothing, and these
    // stand first in the table because each successful add sets it again.
    store.SetModified(false);
    FixedChooser chooser;
    CEleFavorite::SetFolderChooser(&chooser);

    const struct {
        std::optional<std::uint32_t> choice;
        std::uint32_t folder; // where the new item lands; 0 for nowhere
    } cases[] = {{std::nullopt, 0}, {99, 0}, {1, 1}, {folder, folder}, {item, folder}};
    // A cancelled choice and the unknown id 99 add nothing. The root and a folder take the
    // component themselves, while choosing a component files the new one beside it, in the same
    // parent folder.
    for (const auto& c : cases) {
        chooser.choice = c.choice;
        // A new node gets the next id, so reading it beforehand tells where to look for the
        // component afterwards.
        const std::uint32_t next = store.Tree().GetNextId();
        favorites.AddToFavorite(kBlockB, QStringLiteral("新件"));
        const db::CTreeNodeBase* added = store.Tree().Find(next);
        if (c.folder == 0) {
            EXPECT_FALSE(added);
            EXPECT_FALSE(store.IsModified());
            continue;
        }
        ASSERT_TRUE(added) << c.folder;
        EXPECT_EQ(store.Tree().VerifyParId(next), c.folder);
        EXPECT_EQ(added->GetName(), QStringLiteral("新件"));
        EXPECT_EQ(added->GetType(), 1);
        EXPECT_EQ(favorites.GetFavorite(CEleFavorite::userStore, next), kBlockB);
        EXPECT_FALSE(favorites.GetFavorite(CEleFavorite::systemStore, next));
        EXPECT_TRUE(store.IsModified());
    }
    store.SetModified(false);
}

TEST_F(FavStoreTest, ImportAndExportReportTheFileThatFailed)
{
    CEleFavorite favorites(sysDir, userDir);
    CEleFavStore& store = favorites.UserStore();
    const std::uint32_t item = store.AddItem(1, QStringLiteral("件"), kBlockA);
    QString message;
    EXPECT_FALSE(favorites.ExportFile(CEleFavorite::userStore, 1, dir + QStringLiteral("/f.elf"), &message));
    EXPECT_EQ(message, QStringLiteral("请选择一个构件！"));
    EXPECT_FALSE(favorites.ExportFile(CEleFavorite::userStore, item, dir + QStringLiteral("/no/such/f.elf"), &message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("CEleFavorite::ExportFile error: "))) << message.toStdString();
    const QString good = dir + QStringLiteral("/好.件.elf");
    ASSERT_TRUE(favorites.ExportFile(CEleFavorite::userStore, item, good, &message));

    const QString bad = dir + QStringLiteral("/bad.elf");
    ASSERT_TRUE(writeFile(bad, readFile(good) + "tail"));
    QStringList messages;
    // One bad file does not stop the rest: four paths give two ids and two messages, both in the
    // order of the list. The good file is named twice and becomes two separate items.
    const std::vector<std::uint32_t> ids =
        favorites.ImportFiles(1, {good, bad, dir + QStringLiteral("/missing.elf"), good}, &messages);
    ASSERT_EQ(ids.size(), 2u);
    // Only the last suffix is dropped, so 好.件.elf keeps its inner dot and becomes 好.件.
    EXPECT_EQ(store.Tree().Find(ids[0])->GetName(), QStringLiteral("好.件"));
    EXPECT_EQ(store.GetFavorite(ids[1]), kBlockA);
    ASSERT_EQ(messages.size(), 2);
    for (const QString& m : messages)
        EXPECT_TRUE(m.startsWith(QStringLiteral("ImportFile error : "))) << m.toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("missing.elf"))) << messages[1].toStdString();
    store.SetModified(false);
}

// Folders inside folders from `from` on, through the store, until it refuses one; the ids
// from `from` to the deepest.
std::vector<std::uint32_t> deepestChain(CEleFavStore& store, std::uint32_t from)
{
    std::vector<std::uint32_t> chain {from};
    // The bound ends the loop even if the store never refuses; a chain that long then fails the
    // size check in the test.
    for (int i = 0; i < 2 * CEleFavStore::MaxLevel; ++i) {
        const std::uint32_t id = store.NewFolder(chain.back(), QStringLiteral("层%1").arg(i));
        if (id == 0)
            break;
        chain.push_back(id);
    }
    return chain;
}

TEST_F(FavStoreTest, TheDeepestFoldersAStoreTakesAreSavedAndReadBackWhole)
{
    CEleFavStore store;
    const std::vector<std::uint32_t> chain = deepestChain(store, 1);
    // Counting the root as level 1, the deepest folder stands at MaxLevel - 1. That leaves the
    // last level, MaxLevel, for a component inside it.
    ASSERT_EQ(static_cast<int>(chain.size()), CEleFavStore::MaxLevel - 1) << "levels of folders, the root included";
    const std::uint32_t bottom = store.AddItem(chain.back(), QStringLiteral("底"), kBlockA);
    ASSERT_NE(bottom, 0u) << "the deepest folder still takes a component";
    EXPECT_EQ(store.NewFolder(bottom, QStringLiteral("更深")), 0u) << "nor below the component's folder";
    EXPECT_TRUE(store.IsModified());

    QString error;
    ASSERT_TRUE(store.Save(userFile(), chain.back(), &error)) << error.toStdString();
    CEleFavStore reread;
    ASSERT_EQ(reread.Load(userFile(), &error), CEleFavStore::LoadResult::loaded) << error.toStdString();
    const db::CTreeNodeBase* node = &reread.Tree();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        ASSERT_EQ(node->GetSize(), 1) << i;
        node = node->GetAt(0);
        ASSERT_EQ(node->GetId(), chain[i]);
    }
    ASSERT_EQ(node->GetSize(), 1);
    EXPECT_EQ(node->GetAt(0)->GetId(), bottom);
    EXPECT_EQ(reread.GetFavorite(bottom), kBlockA);
    EXPECT_EQ(reread.ToBytes(chain.back()), readFile(userFile()));
}

TEST_F(FavStoreTest, NothingGoesDeeperThanTheFileCanBeReadBack)
{
    // An older store whose deepest folder stands at the last level a file can hold: readable,
    // but with no room for a component.
    CEleFavorite favorites(sysDir, userDir);
    CEleFavStore& store = favorites.UserStore();
    std::vector<std::uint32_t> chain {1};
    // Going straight to the tree passes by the store's own limit, which is how a folder gets to
    // level MaxLevel, one deeper than the store would allow.
    while (static_cast<int>(chain.size()) < CEleFavStore::MaxLevel)
        chain.push_back(store.Tree().NewFolder(chain.back(), QStringLiteral("层"), 1, CEleFavStore::folderType));
    const std::uint32_t last = chain.back();
    const std::uint32_t aboveLast = chain[chain.size() - 2];
    EXPECT_EQ(store.AddItem(last, QStringLiteral("件"), kBlockA), 0u);
    // Under aboveLast a new node would stand at MaxLevel. A component may, but a folder may not,
    // since nothing could be put into it.
    EXPECT_EQ(store.NewFolder(aboveLast, QStringLiteral("夹")), 0u);
    const std::uint32_t item = store.AddItem(aboveLast, QStringLiteral("件"), kBlockA);
    EXPECT_NE(item, 0u);

    FixedChooser chooser;
    chooser.choice = last;
    CEleFavorite::SetFolderChooser(&chooser);
    {
        testsupport::MessageBoxRecorder boxes;
        const std::uint32_t next = store.Tree().GetNextId();
        favorites.AddToFavorite(kBlockB, QStringLiteral("新件"));
        EXPECT_FALSE(store.Tree().Find(next));
        EXPECT_EQ(boxes.texts(), QStringList {CEleFavStore::NestingRefusal()});
    }
    {
        const QString file = dir + QStringLiteral("/one.elf");
        ASSERT_TRUE(elf::Write(file, kBlockB, nullptr));
        QStringList messages;
        // The folder itself is the obstacle, so the refusal is given once and not for each of the
        // two files.
        EXPECT_TRUE(favorites.ImportFiles(last, {file, file}, &messages).empty());
        EXPECT_EQ(messages, QStringList {CEleFavStore::NestingRefusal()});
    }
    QString error;
    ASSERT_TRUE(store.Save(userFile(), 0, &error)) << error.toStdString();
    const QByteArray saved = readFile(userFile());

    // One level more, made past the store: it is not written, and the last good file stays.
    store.Tree().NewFolder(last, QStringLiteral("过深"), 1, CEleFavStore::folderType);
    store.SetModified();
    EXPECT_FALSE(store.Save(userFile(), 0, &error));
    EXPECT_TRUE(error.contains(QString::number(CEleFavStore::MaxLevel))) << error.toStdString();
    EXPECT_TRUE(store.IsModified());
    EXPECT_EQ(readFile(userFile()), saved);
    // Bytes too deep to be read back are not produced at all: an empty array stands for the
    // refusal.
    EXPECT_TRUE(store.ToBytes(0).isEmpty());
    CEleFavStore reread;
    EXPECT_EQ(reread.Load(userFile(), &error), CEleFavStore::LoadResult::loaded) << error.toStdString();
    // The overdeep tree has to go before favorites leaves its scope, where a modified store is
    // saved.
    store.Reset();
}

TEST_F(FavStoreTest, AMoveThatWouldNestTooDeepIsToldApart)
{
    // 目录: the deepest chain c[1].., folder s holding folder t, item i.
    CEleFavStore store;
    const std::vector<std::uint32_t> c = deepestChain(store, 1);
    const std::uint32_t s = store.NewFolder(1, QStringLiteral("s"));
    const std::uint32_t t = store.NewFolder(s, QStringLiteral("t"));
    const std::uint32_t i = store.AddItem(1, QStringLiteral("i"), kBlockA);
    const std::uint32_t deepest = c.back();
    const std::uint32_t aboveDeepest = c[c.size() - 2];
    // With M for MaxLevel, the deepest folder is at M - 1 and the one above it at M - 2. Moving s
    // there puts s at M - 1 and t at M, too deep for a folder; t alone ends at M - 1 and fits.
    // Moving c[1] into s pushes the whole chain down one level, its last folder to M. Moves that
    // are refused for other reasons answer false, as the question is only about depth.
    const struct {
        const char* what;
        std::uint32_t dragged, target;
        bool tooDeep;
    } cases[] = {
        {"a folder with a folder into the folder above the deepest", s, aboveDeepest, true},
        {"a folder into the folder above the deepest", t, aboveDeepest, false},
        {"a folder into the deepest", t, deepest, true},
        {"a component into the deepest", i, deepest, false},
        {"the chain one level down", c[1], s, true},
        {"the chain beside a component of the root", c[1], i, false},
        {"within its own folder", c[2], c[1], false},
        {"into itself, which the move refuses anyway", c[1], deepest, false},
        {"the root", 1, s, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(store.MoveNestsTooDeep(k.dragged, k.target), k.tooDeep) << k.what;
}

TEST_F(FavStoreTest, TheTabAndTheSelectionsLiveInTheSettingsFile)
{
    const QString ini = singleton::CMerovastIni::Singleton().GetPath();
    {
        CEleFavorite favorites(sysDir, userDir);
        EXPECT_EQ(favorites.GetTabIndex(), 0);
        favorites.SetTabIndex(1);
        favorites.SaveSelections(7, 12);
    }
    EXPECT_EQ(platform::profile::getString(ini, QStringLiteral("EleFavorite"), QStringLiteral("TabIndex")), QStringLiteral("1"));
    // The first object is gone, so whatever this one returns must have come from the file. The ids
    // 7 and 12 name no node in these empty stores and are still kept as given.
    CEleFavorite again(sysDir, userDir);
    EXPECT_EQ(again.GetTabIndex(), 1);
    EXPECT_EQ(again.GetSavedSelection(CEleFavorite::systemStore), 7u);
    EXPECT_EQ(again.GetSavedSelection(CEleFavorite::userStore), 12u);
    again.SetTabIndex(0);
}

} // namespace favstoretest
