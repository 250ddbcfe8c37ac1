#include "corestone/services/BackupFileCount.h"
#include "platform/file/FileReplacer.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using misc::CBackupFileCount;
using platform::FileReplacer;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry, working files and links included.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// One save of the main program: the new file written whole beside the document, the old one
// copied for the newest backup, then both put in place.
bool save(const QString& path, unsigned count, const QByteArray& content)
{
    CBackupFileCount backup(path, count);
    FileReplacer document(path);
    if (!document.open() || !document.write(content) || !document.finish())
        return false;
    return backup.Prepare() && backup.Commit(document);
}

// The document "v3" with the backups "v0" (oldest) to "v2".
QString projectWithThreeBackups(const QString& dir)
{
    const QString path = dir + QStringLiteral("/plan.kqd");
    EXPECT_TRUE(testsupport::writeFile(path, "v0"));
    for (const char* version : {"v1", "v2", "v3"})
        EXPECT_TRUE(save(path, 3, version));
    return path;
}

QByteArrayList documentAndBackups(const QString& path)
{
    return {readFile(path), readFile(path + QStringLiteral(".bak0")), readFile(path + QStringLiteral(".bak1")),
            readFile(path + QStringLiteral(".bak2"))};
}

const QStringList kPlanFiles{QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak0"), QStringLiteral("plan.kqd.bak1"),
                             QStringLiteral("plan.kqd.bak2")};

} // namespace

TEST(BackupFileCount, KeepsTheLastStatesBeforeEachSave)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "v0"));

    ASSERT_TRUE(save(path, 3, "v1"));
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak2")}));
    EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "v0");
    ASSERT_TRUE(save(path, 3, "v2"));
    ASSERT_TRUE(save(path, 3, "v3"));
    EXPECT_EQ(readFile(path), "v3");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "v2");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak1")), "v1");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak0")), "v0");

    ASSERT_TRUE(save(path, 3, "v4")); // the oldest goes
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak0"),
                                         QStringLiteral("plan.kqd.bak1"), QStringLiteral("plan.kqd.bak2")}));
    EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "v3");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak1")), "v2");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak0")), "v1");
}

TEST(BackupFileCount, CountOneKeepsOnlyTheStateBeforeTheSave)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/工程.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "v0"));
    ASSERT_TRUE(save(path, 1, "v1"));
    ASSERT_TRUE(save(path, 1, "v2"));
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("工程.kqd"), QStringLiteral("工程.kqd.bak0")}));
    EXPECT_EQ(readFile(path + QStringLiteral(".bak0")), "v1");
}

// A backup is a copy with the document's permissions and time, not the document's file.
TEST(BackupFileCount, TheBackupKeepsTheDocumentsPermissionsAndTime)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "v0"));
    const QFileDevice::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(1700000000);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(save(path, 3, "v1"));
    const QFileInfo backup(path + QStringLiteral(".bak2"));
    EXPECT_EQ(backup.permissions() & 0x7077, permissions);
    EXPECT_EQ(backup.lastModified(), modified);
    EXPECT_NE(backup.fileTime(QFileDevice::FileModificationTime), QFileInfo(path).lastModified());
}

// A save killed at any step, before or after the new file is put in place, leaves the state
// before it under the document's name or the newest backup name, and the next save goes on
// from there with no working file left behind. The kill is a child process ending itself at
// the step, so nothing of the save runs after it.
TEST(BackupFileCount, SaveKilledAtEachStepKeepsThePreviousVersion)
{
    constexpr unsigned count = 3;
    constexpr int killed = 3;
    int keptOld = 0;
    int keptNew = 0;
    for (int killAt = 0;; ++killAt) {
        ASSERT_LT(killAt, 20) << "the save never ran to its end";
        const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
        const QString path = projectWithThreeBackups(dir);
        ASSERT_EQ(documentAndBackups(path), QByteArrayList({"v3", "v0", "v1", "v2"}));

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CBackupFileCount::SetStepHook([killAt](int step) {
                if (step == killAt)
                    _exit(killed);
            });
            _exit(save(path, count, "v4") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << killAt;
        ASSERT_NE(WEXITSTATUS(status), 1) << killAt;
        const bool ranToTheEnd = WEXITSTATUS(status) == 0;

        const QByteArray document = readFile(path);
        ASSERT_TRUE(document == "v3" || document == "v4") << killAt;
        if (document == "v4") {
            EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "v3") << killAt;
            ++keptNew;
        } else {
            ++keptOld;
        }
        ASSERT_TRUE(save(path, count, "v5")) << killAt;
        EXPECT_EQ(readFile(path), "v5") << killAt;
        EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), document) << killAt;
        EXPECT_EQ(filesIn(dir), kPlanFiles) << killAt;
        // Only the oldest state may have gone.
        QByteArrayList kept;
        for (unsigned i = 0; i < count; ++i)
            kept.push_back(readFile(CBackupFileCount::GetFileNameAt(path, i)));
        EXPECT_TRUE(kept.contains("v2") && kept.contains("v3")) << killAt << ": " << kept.join(' ').constData();
        if (ranToTheEnd)
            break;
    }
    // Kills fell both before and after the new document took the name.
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(keptNew, 1);
}

// Files a user named like working files, a copy named as an older version's, and an old
// form of working name: none of them is the save's to remove.
TEST(BackupFileCount, AUsersFilesBesideTheProjectSurviveEverySave)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "v0"));
    const QStringList users{QStringLiteral(".plan.kqd.bak0~2024v1"), QStringLiteral(".plan.kqd~ABCDEF"),
                            QStringLiteral(".plan.kqd~Monday"), QStringLiteral("plan.kqd.part")};
    for (const QString& name : users)
        ASSERT_TRUE(testsupport::writeFile(dir + u'/' + name, name.toUtf8()));
    for (const char* version : {"v1", "v2", "v3"})
        ASSERT_TRUE(save(path, 3, version));
    QStringList expected = users + kPlanFiles;
    expected.sort();
    EXPECT_EQ(filesIn(dir), expected);
    for (const QString& name : users)
        EXPECT_EQ(readFile(dir + u'/' + name), name.toUtf8());
    EXPECT_EQ(documentAndBackups(path), QByteArrayList({"v3", "v0", "v1", "v2"}));
}

// Another instance of the program saving the same project at the same moment: its working
// file is held while it is written and is left alone by this save's clean-up.
TEST(BackupFileCount, TheWorkingFileOfAnotherSaveInProgressIsLeft)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = projectWithThreeBackups(dir);
    CBackupFileCount otherBackups(path, 3);
    FileReplacer other(path);
    ASSERT_TRUE(other.open() && other.write("other") && other.finish());
    ASSERT_TRUE(otherBackups.Prepare());
    const QString otherWorking = other.temporaryPath();
    ASSERT_EQ(filesIn(dir).size(), kPlanFiles.size() + 2);

    ASSERT_TRUE(save(path, 3, "v4"));
    ASSERT_TRUE(save(path, 3, "v5"));
    EXPECT_TRUE(QFile::exists(otherWorking));
    EXPECT_EQ(filesIn(dir).size(), kPlanFiles.size() + 2);
    ASSERT_TRUE(otherBackups.Commit(other));
    EXPECT_EQ(readFile(path), "other");
    EXPECT_EQ(filesIn(dir), kPlanFiles);
}

// An older FUSE mount: the rename that never replaces reports EINVAL and hard links EPERM.
// The backups still turn, save after save, and nothing is left beside them.
TEST(BackupFileCount, ResavesWhereTheFileSystemHasNeitherRenameWithoutReplaceNorHardLinks)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = projectWithThreeBackups(dir);
    FileReplacer::SetFaultHook([](FileReplacer::Step step, const QString&, qint64, qint64) {
        return step == FileReplacer::Step::renameNoReplace ? EINVAL : step == FileReplacer::Step::link ? EPERM : 0;
    });
    bool saved[3] = {};
    for (int i = 0; i < 3; ++i) {
        CBackupFileCount backup(path, 3);
        FileReplacer document(path);
        saved[i] = document.open() && document.write("v" + QByteArray::number(4 + i)) && document.finish()
            && backup.Prepare() && backup.Commit(document);
        EXPECT_TRUE(saved[i]) << i << ": " << backup.GetError().reason().toStdString() << " "
                              << backup.GetError().path.toStdString();
    }
    FileReplacer::SetFaultHook({});
    EXPECT_EQ(documentAndBackups(path), QByteArrayList({"v6", "v3", "v4", "v5"}));
    EXPECT_EQ(filesIn(dir), kPlanFiles);
}

// An append-only backup cannot be moved down: the save stops, names that backup, and leaves
// everything as it was. Needs root on a file system with the flag.
TEST(BackupFileCount, AnAppendOnlyBackupIsTheOneNamed)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = projectWithThreeBackups(dir);
    const QString second = path + QStringLiteral(".bak1");
    if (!testsupport::setAppendOnly(second, true))
        GTEST_SKIP() << "the append-only flag cannot be set here (needs root and a file system that has it)";
    const QByteArrayList before = documentAndBackups(path);
    CBackupFileCount backup(path, 3);
    FileReplacer document(path);
    ASSERT_TRUE(document.open() && document.write("v4") && document.finish());
    const bool saved = backup.Prepare() && backup.Commit(document);
    document.discard();
    testsupport::setAppendOnly(second, false);
    EXPECT_FALSE(saved);
    EXPECT_EQ(backup.GetError().code, EPERM);
    EXPECT_EQ(backup.GetError().path, second);
    EXPECT_EQ(documentAndBackups(path), before);
    EXPECT_EQ(filesIn(dir), kPlanFiles);
}

// The backups move only once the new file is written: a save that fails before leaves the
// document and its backups as they were.
TEST(BackupFileCount, FailedSaveLeavesTheDocumentAndItsBackups)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "good"));
    ASSERT_TRUE(save(path, 3, "better"));
    {
        CBackupFileCount backup(path, 3); // the new file could not be written; no rotation
    }
    EXPECT_EQ(readFile(path), "better");
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak2")}));
    EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "good");
}

// Whatever step is refused, the document and its backups are as they were after each try,
// no working file is left, and the next save that may go on goes on from there.
TEST(BackupFileCount, ARefusedStepLeavesTheDocumentAndItsBackupsAsTheyWere)
{
    using Step = FileReplacer::Step;
    const struct Case {
        const char* name;
        Step step;
        const char* target; // the file (below the folder) whose step is refused
        bool exact;         // only that file, or every file whose path contains it
        int code;
        bool documentFails; // the failure is the document's own, not a backup's
        const char* failedBackup;
    } cases[] = {
        {"no room for the copy", Step::write, "/plan.kqd.bak2", true, ENOSPC, false, "/plan.kqd.bak2"},
        {"the copy cannot be synced", Step::sync, "/plan.kqd.bak2", true, EDQUOT, false, "/plan.kqd.bak2"},
        {"the copy cannot be made", Step::create, "/plan.kqd.bak2", true, EACCES, false, "/plan.kqd.bak2"},
        // An append-only document, or one another user owns in a shared folder.
        {"the document cannot be replaced", Step::rename, "/plan.kqd", true, EPERM, true, ""},
        {"no rename onto the document's names", Step::rename, "/plan.kqd", false, EPERM, false, "/plan.kqd.bak0"},
        {"the newest backup name is refused", Step::rename, "/plan.kqd.bak2", true, EPERM, false, "/plan.kqd.bak2"},
        {"the second backup name is refused", Step::rename, "/plan.kqd.bak1", true, EIO, false, "/plan.kqd.bak1"},
    };
    for (const Case& c : cases) {
        const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
        const QString path = projectWithThreeBackups(dir);
        const QByteArrayList before = documentAndBackups(path);
        const QString target = dir + QString::fromUtf8(c.target);
        FileReplacer::SetFaultHook([&](Step step, const QString& file, qint64, qint64) {
            return step == c.step && (c.exact ? file == target : file.contains(target)) ? c.code : 0;
        });
        for (int attempt = 0; attempt < 3; ++attempt) {
            CBackupFileCount backup(path, 3);
            FileReplacer document(path);
            ASSERT_TRUE(document.open() && document.write("v4") && document.finish()) << c.name;
            const bool saved = backup.Prepare() && backup.Commit(document);
            EXPECT_FALSE(saved) << c.name;
            EXPECT_EQ(document.error().code, c.documentFails ? c.code : 0) << c.name;
            EXPECT_EQ(backup.GetError().code, c.documentFails ? 0 : c.code) << c.name;
            if (!c.documentFails) {
                EXPECT_EQ(backup.GetError().path, dir + QString::fromUtf8(c.failedBackup)) << c.name;
            }
        }
        FileReplacer::SetFaultHook({});
        EXPECT_EQ(documentAndBackups(path), before) << c.name;
        EXPECT_EQ(filesIn(dir), kPlanFiles) << c.name;

        ASSERT_TRUE(save(path, 3, "v4")) << c.name;
        EXPECT_EQ(documentAndBackups(path), QByteArrayList({"v4", "v1", "v2", "v3"})) << c.name;
        EXPECT_EQ(filesIn(dir), kPlanFiles) << c.name;
    }
}

// On a real disk with room for the new document but not for the copy of the old one.
TEST(BackupFileCount, AFullDiskStopsTheSaveBeforeAnythingIsReplaced)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    const QString path = projectWithThreeBackups(disk.path());
    const QByteArray previous(40000, 'p');
    ASSERT_TRUE(save(path, 3, previous));
    const QByteArrayList before = documentAndBackups(path);
    std::optional<testsupport::FailingWrites> noRoom;
    if (disk.mounted())
        ASSERT_TRUE(disk.fill(previous.size() + 4096));
    else
        noRoom.emplace(0, ENOSPC, QStringLiteral(".bak2"));

    CBackupFileCount backup(path, 3);
    FileReplacer document(path);
    ASSERT_TRUE(document.open() && document.write(QByteArray(previous.size(), 'n')) && document.finish());
    EXPECT_FALSE(backup.Prepare());
    EXPECT_EQ(backup.GetError().code, ENOSPC);
    EXPECT_EQ(backup.GetError().path, path + QStringLiteral(".bak2"));
    document.discard();
    EXPECT_EQ(documentAndBackups(path), before);
    EXPECT_EQ(disk.files(), kPlanFiles);
}

// A link under a working or backup name is a name like any other: it may be moved, never
// written through.
TEST(BackupFileCount, ALinkUnderAWorkingOrBackupNameIsNeverFollowed)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString elsewhere = testsupport::makeTempDir(QStringLiteral("elsewhere"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "v0"));
    const QString partTarget = elsewhere + QStringLiteral("/part");
    const QString backupTarget = elsewhere + QStringLiteral("/backup");
    ASSERT_EQ(::symlink(QFile::encodeName(partTarget).constData(),
                        QFile::encodeName(path + QStringLiteral(".part")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(backupTarget).constData(),
                        QFile::encodeName(path + QStringLiteral(".bak2")).constData()), 0);

    ASSERT_TRUE(save(path, 3, "v1"));
    ASSERT_TRUE(save(path, 3, "v2"));
    EXPECT_EQ(filesIn(elsewhere), QStringList());
    EXPECT_EQ(readFile(path), "v2");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "v1");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak1")), "v0");
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".bak0")).symLinkTarget(), backupTarget);
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".part")).symLinkTarget(), partTarget);
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak0"),
                                         QStringLiteral("plan.kqd.bak1"), QStringLiteral("plan.kqd.bak2"),
                                         QStringLiteral("plan.kqd.part")}));
}

// The newest backup name is the longest: with the document's name past 250 bytes it no longer
// fits a file system, and nothing can be kept under it.
TEST(BackupFileCount, BackupNamesFitOnlyBesideADocumentNameOfAtMost250Bytes)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const struct {
        QString name;
        unsigned count;
        bool fits;
    } cases[] = {
        {QString(246, u'a') + QStringLiteral(".kqd"), 3, true},
        {QString(247, u'a') + QStringLiteral(".kqd"), 3, false},
        {QString(82, QChar(0x5382)) + QStringLiteral(".kqd"), 3, true},  // 250 bytes
        {QString(83, QChar(0x5382)) + QStringLiteral(".kqd"), 3, false}, // 253 bytes
        {QString(246, u'a') + QStringLiteral(".kqd"), 10, true},         // ".bak9"
        {QString(246, u'a') + QStringLiteral(".kqd"), 11, false},        // ".bak10"
        {QString(83, QChar(0x5382)) + QStringLiteral(".kqd"), 0, true},  // no backups at all
    };
    for (const auto& c : cases) {
        const QString path = dir + u'/' + c.name;
        EXPECT_EQ(CBackupFileCount(path, c.count).NamesFit(), c.fits) << QFile::encodeName(c.name).size() << " " << c.count;
    }
}

TEST(BackupFileCount, NothingToBackUp)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");

    // A new document has no file yet: no copy is made and the folder is left alone.
    ASSERT_TRUE(save(path, 3, "first"));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("plan.kqd")});

    ASSERT_TRUE(testsupport::writeFile(path + QStringLiteral(".bak0"), "old"));
    for (const auto& [name, count] : {std::pair{QString(), 3u}, std::pair{path, 0u}}) {
        CBackupFileCount none(name, count);
        FileReplacer document(path);
        ASSERT_TRUE(document.open() && document.write("second") && document.finish());
        EXPECT_TRUE(none.Prepare());
        EXPECT_TRUE(none.Commit(document));
    }
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak0")}));
    EXPECT_EQ(readFile(path), "second");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak0")), "old");
}
