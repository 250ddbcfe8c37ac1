#include "corestone/services/BackupFileCount.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using misc::CBackupFileCount;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// One save of the main program: backups prepared, the document written, Run when it worked.
void save(const QString& path, unsigned count, const QByteArray& content)
{
    CBackupFileCount backup(path, count);
    ASSERT_TRUE(testsupport::writeFile(path, content));
    backup.Run(path);
}

} // namespace

TEST(BackupFileCount, KeepsTheLastStatesBeforeEachSave)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "v0"));

    save(path, 3, "v1");
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak2")}));
    EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "v0");
    save(path, 3, "v2");
    save(path, 3, "v3");
    EXPECT_EQ(readFile(path), "v3");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "v2");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak1")), "v1");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak0")), "v0");

    save(path, 3, "v4"); // the oldest goes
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
    save(path, 1, "v1");
    save(path, 1, "v2");
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("工程.kqd"), QStringLiteral("工程.kqd.bak0")}));
    EXPECT_EQ(readFile(path + QStringLiteral(".bak0")), "v1");
}

TEST(BackupFileCount, WorkingCopyWaitsBesideTheDocumentForRun)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "v0"));
    CBackupFileCount backup(path, 2);
    EXPECT_EQ(readFile(path + QStringLiteral(".part")), "v0");
    ASSERT_TRUE(testsupport::writeFile(path, "v1"));
    backup.Run(path);
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak1")}));
}

TEST(BackupFileCount, FailedSavePutsTheWorkingCopyBack)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "good"));
    save(path, 3, "better");
    {
        CBackupFileCount backup(path, 3);
        const CBackupFileCount copy = backup; // copies share the working copy
        testsupport::writeFile(path, "half-wri"); // the save broke off; no Run follows
    }
    EXPECT_EQ(readFile(path), "better");
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak2")}));
    EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "good");
}

TEST(BackupFileCount, NothingToBackUp)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");

    // A new document has no file yet: no copy is made and Run leaves the folder alone.
    save(path, 3, "first");
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("plan.kqd")});

    ASSERT_TRUE(testsupport::writeFile(path + QStringLiteral(".bak0"), "old"));
    {
        CBackupFileCount unnamed(QString(), 3); // a document never saved
        unnamed.Run(path);
        CBackupFileCount none(path, 0);
        ASSERT_TRUE(testsupport::writeFile(path, "second"));
        none.Run(path);
    }
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak0")}));
    EXPECT_EQ(readFile(path), "second");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak0")), "old");
}
