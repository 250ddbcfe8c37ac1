#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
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
#include <unistd.h>

using platform::FileReplacer;
using testsupport::u;

namespace {

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(FileReplacer, ReplacesTheWholeFileKeepingItsPermissionsAndLeavesNothingBeside)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("replace"));
    const QString path = dir + u("/工程.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "old content that is longer"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    platform::WriteError error;
    ASSERT_TRUE(platform::replaceFileContents(path, "new", &error)) << error.reason().toStdString();
    EXPECT_EQ(testsupport::readFile(path), "new");
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(entries(dir), QStringList{u("工程.kqd")});

    // A link named as the target stays a link; its file gets the content.
    const QString real = dir + QStringLiteral("/real.ini");
    const QString link = dir + QStringLiteral("/link.ini");
    ASSERT_TRUE(testsupport::writeFile(real, "a"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(platform::replaceFileContents(link, "b"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testsupport::readFile(real), "b");
}

TEST(FileReplacer, UncommittedOrFailedContentNeverReachesTheTarget)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("replace"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    ASSERT_TRUE(testsupport::writeFile(path, "good"));
    {
        FileReplacer file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
        EXPECT_EQ(entries(dir).size(), 2);
    }
    EXPECT_EQ(testsupport::readFile(path), "good");
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("plan.kqd")});

    // Each step that can fail: the write at a chosen byte, the sync, the rename.
    const struct {
        FileReplacer::Step step;
        int code;
        const char* reason;
    } cases[] = {
        {FileReplacer::Step::write, ENOSPC, "磁盘空间不足"},
        {FileReplacer::Step::sync, EDQUOT, "磁盘空间不足"},
        {FileReplacer::Step::rename, EPERM, "没有写入权限"},
        {FileReplacer::Step::create, ENOENT, "文件夹不存在"},
    };
    for (const auto& c : cases) {
        FileReplacer::SetFaultHook([&](FileReplacer::Step step, const QString&, qint64 offset, qint64 size) {
            return step == c.step && (step != FileReplacer::Step::write || offset + size > 3) ? c.code : 0;
        });
        FileReplacer file(path);
        const bool ok = file.open() && file.write("ab") && file.write("cd") && file.commit();
        FileReplacer::SetFaultHook({});
        EXPECT_FALSE(ok) << int(c.step);
        EXPECT_EQ(file.error().code, c.code);
        EXPECT_EQ(file.error().path, path);
        EXPECT_EQ(file.error().reason(), u(c.reason));
        EXPECT_EQ(file.error().message(QStringLiteral("无法保存文件")), u("无法保存文件“") + path + u("”：") + u(c.reason) + u("。"));
        EXPECT_EQ(testsupport::readFile(path), "good");
        EXPECT_EQ(entries(dir), QStringList{QStringLiteral("plan.kqd")}) << int(c.step);
    }
}

// A write smaller than Qt's buffer over an earlier file on a disk with no room: the case in
// which QSaveFile reports success and leaves an empty file.
// A streaming writer goes on writing into the device after a failure it does not check.
TEST(FileReplacer, TheDeviceOutlivesAFailedWrite)
{
    const QString path = testsupport::makeTempDir(QStringLiteral("device")) + QStringLiteral("/out.pdf");
    testsupport::FailingWrites noRoom(4);
    FileReplacer file(path);
    ASSERT_TRUE(file.open());
    QIODevice* device = file.device();
    EXPECT_EQ(device->write("abc"), 3);
    EXPECT_EQ(device->write("defg"), -1);
    EXPECT_EQ(device->write("h"), -1);
    EXPECT_EQ(file.error().code, ENOSPC);
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(FileReplacer, AFullDiskLeavesTheEarlierFileAsItWas)
{
    testsupport::SmallDisk disk;
    const QString path = disk.path() + u("/报表.pdf");
    ASSERT_TRUE(testsupport::writeFile(path, QByteArray(3000, 'g')));
    const testsupport::RefusedWrites noRoom(disk, testsupport::Refusal::noRoom);
    SCOPED_TRACE(disk.how().toStdString());

    platform::WriteError error;
    EXPECT_FALSE(platform::replaceFileContents(path, QByteArray(5000, 'n'), &error));
    EXPECT_EQ(error.code, ENOSPC);
    EXPECT_EQ(error.reason(), u("磁盘空间不足"));
    EXPECT_EQ(testsupport::readFile(path), QByteArray(3000, 'g'));
    EXPECT_EQ(disk.files(), QStringList{u("报表.pdf")});

    // The archive file over the same writer: its failure carries the system's reason.
    platform::CAtomicFile archive;
    platform::CFileException failure;
    bool written = archive.Open(path, platform::CFile::modeCreate | platform::CFile::modeWrite, &failure);
    try {
        archive.Write(QByteArray(5000, 'n').constData(), 5000);
        written = written && archive.Commit(&failure);
    } catch (const platform::CFileException& thrown) {
        written = false;
        failure = thrown;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(failure.m_cause, platform::CFileException::diskFull);
    EXPECT_EQ(platform::writeFailureReason(failure), u("磁盘空间不足"));
    EXPECT_EQ(testsupport::readFile(path), QByteArray(3000, 'g'));
    EXPECT_EQ(disk.files(), QStringList{u("报表.pdf")});
}

TEST(FileReplacer, AReadOnlyDiskOrAVanishedFolderIsToldByItsReason)
{
    testsupport::SmallDisk disk;
    const QString path = disk.path() + QStringLiteral("/merovast.ini");
    ASSERT_TRUE(testsupport::writeFile(path, "[a]\r\nb=1\r\n"));
    std::optional<testsupport::FailingWrites> refused;
    if (!disk.remountReadOnly())
        refused.emplace(0, EROFS);
    SCOPED_TRACE(disk.how().toStdString());
    platform::WriteError error;
    EXPECT_FALSE(platform::replaceFileContents(path, "[a]\r\nb=2\r\n", &error));
    EXPECT_EQ(error.reason(), u("没有写入权限"));
    EXPECT_EQ(testsupport::readFile(path), "[a]\r\nb=1\r\n");

    EXPECT_FALSE(platform::replaceFileContents(testsupport::makeTempDir() + QStringLiteral("/gone/x.kqd"), "x", &error));
    EXPECT_EQ(error.reason(), u("文件夹不存在"));
}

// A device cannot be replaced by a rename: it is written in place, each write checked.
TEST(FileReplacer, ADeviceIsWrittenInPlaceAndItsFailureTold)
{
    platform::WriteError error;
    EXPECT_FALSE(platform::replaceFileContents(QStringLiteral("/dev/full"), "%PDF-1.4", &error));
    EXPECT_EQ(error.code, ENOSPC);
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists());
    EXPECT_TRUE(platform::replaceFileContents(QStringLiteral("/dev/null"), "%PDF-1.4", &error));
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
}

// 85 Chinese characters and ".kqd": 259 bytes would not fit; 83 and ".kqd" (253 bytes) is a
// name the file system takes, and the temporary file's name must fit beside it.
TEST(FileReplacer, ANameAtTheFileSystemsLimitCanBeReplacedAgain)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("long"));
    const QString path = dir + u'/' + QString(83, QChar(0x5DE5)) + QStringLiteral(".kqd");
    ASSERT_EQ(QFile::encodeName(QFileInfo(path).fileName()).size(), 253);
    for (const char* content : {"one", "two", "three"}) {
        platform::WriteError error;
        ASSERT_TRUE(platform::replaceFileContents(path, content, &error)) << error.reason().toStdString();
        EXPECT_EQ(testsupport::readFile(path), content);
    }
    EXPECT_EQ(entries(dir).size(), 1);
    EXPECT_LE(QFile::encodeName(QFileInfo(platform::temporaryNameFor(path)).fileName()).size(), NAME_MAX);
    EXPECT_LE(QFile::encodeName(QFileInfo(platform::temporaryNameFor(dir + u'/' + QString(255, u'a'))).fileName()).size(),
        NAME_MAX);
}

TEST(FileReplacer, RenamingWithoutReplaceKeepsAnExistingFile)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("rename"));
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/a"), "a"));
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/b"), "b"));
    platform::WriteError error;
    EXPECT_FALSE(platform::renameFile(dir + QStringLiteral("/a"), dir + QStringLiteral("/b"), false, &error));
    EXPECT_EQ(error.code, EEXIST);
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/b")), "b");
    EXPECT_TRUE(platform::renameFile(dir + QStringLiteral("/a"), dir + QStringLiteral("/c"), false, &error));
    EXPECT_EQ(entries(dir), QStringList({QStringLiteral("b"), QStringLiteral("c")}));
}
