#include "corestone/services/BackupFileCount.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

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

// One save of the main program: the new file written beside the document, the backups
// rotated, then the new file renamed over the document.
void save(const QString& path, unsigned count, const QByteArray& content)
{
    CBackupFileCount backup(path, count);
    ASSERT_TRUE(testsupport::writeFile(path + QStringLiteral(".new"), content));
    EXPECT_TRUE(backup.Rotate());
    ASSERT_EQ(std::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                          QFile::encodeName(path).constData()), 0);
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

// A save killed at any step, before or after the new file is put in place, leaves the state
// before it under the document's name or the newest backup name, and the next save goes on
// from there with no working copy left behind. The kill is a child process ending itself at
// the step, so nothing of the save runs after it.
TEST(BackupFileCount, SaveKilledAtEachStepKeepsThePreviousVersion)
{
    constexpr unsigned count = 3;
    // Steps 0 to count inside the rotation, count + 1 before the new file is put in place,
    // count + 2 after it.
    for (int killAt = 0; killAt <= static_cast<int>(count) + 2; ++killAt) {
        const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
        const QString path = dir + QStringLiteral("/plan.kqd");
        for (const char* version : {"v0", "v1", "v2", "v3"}) {
            if (QFile::exists(path))
                save(path, count, version);
            else
                ASSERT_TRUE(testsupport::writeFile(path, version));
        }
        ASSERT_EQ(readFile(path + QStringLiteral(".bak2")), "v2");

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CBackupFileCount::SetStepHook([killAt](int step) {
                if (step == killAt)
                    _exit(0);
            });
            CBackupFileCount backup(path, count);
            testsupport::writeFile(path + QStringLiteral(".new"), "v4");
            backup.Rotate();
            if (killAt == static_cast<int>(count) + 1)
                _exit(0);
            std::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData());
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const QByteArray document = readFile(path);
        ASSERT_TRUE(document == "v3" || document == "v4") << killAt;
        if (document == "v4") {
            EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "v3") << killAt;
        }
        save(path, count, "v5");
        EXPECT_EQ(readFile(path), "v5") << killAt;
        EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), document) << killAt;
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part"))) << killAt;
        // Only the oldest state may have gone.
        QByteArrayList kept;
        for (unsigned i = 0; i < count; ++i)
            kept.push_back(readFile(CBackupFileCount::GetFileNameAt(path, i)));
        EXPECT_TRUE(kept.contains("v2") && kept.contains("v3")) << killAt << ": " << kept.join(' ').constData();
    }
}

TEST(BackupFileCount, StaleWorkingCopyIsClearedAtTheNextSave)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "v0"));
    ASSERT_TRUE(testsupport::writeFile(path + QStringLiteral(".part"), "v"));
    save(path, 2, "v1");
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak1")}));
    EXPECT_EQ(readFile(path + QStringLiteral(".bak1")), "v0");
}

// The backups move only once the new file is written: a save that fails before leaves the
// document and its backups as they were.
TEST(BackupFileCount, FailedSaveLeavesTheDocumentAndItsBackups)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "good"));
    save(path, 3, "better");
    {
        CBackupFileCount backup(path, 3); // the new file could not be written; no rotation
    }
    EXPECT_EQ(readFile(path), "better");
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak2")}));
    EXPECT_EQ(readFile(path + QStringLiteral(".bak2")), "good");
}

TEST(BackupFileCount, NothingToBackUp)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("backup"));
    const QString path = dir + QStringLiteral("/plan.kqd");

    // A new document has no file yet: no copy is made and the folder is left alone.
    save(path, 3, "first");
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("plan.kqd")});

    ASSERT_TRUE(testsupport::writeFile(path + QStringLiteral(".bak0"), "old"));
    {
        CBackupFileCount unnamed(QString(), 3); // a document never saved
        EXPECT_TRUE(unnamed.Rotate());
        CBackupFileCount none(path, 0);
        EXPECT_TRUE(none.Rotate());
        ASSERT_TRUE(testsupport::writeFile(path, "second"));
    }
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("plan.kqd"), QStringLiteral("plan.kqd.bak0")}));
    EXPECT_EQ(readFile(path), "second");
    EXPECT_EQ(readFile(path + QStringLiteral(".bak0")), "old");
}
