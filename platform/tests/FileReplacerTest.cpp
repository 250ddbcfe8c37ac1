#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/file/FileReplacer.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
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
    ASSERT_TRUE(testsupport::writtenInPlace(QStringLiteral("/dev/full")));
    ASSERT_TRUE(testsupport::writtenInPlace(QStringLiteral("/dev/null")));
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

// A working file's name carries the program's mark and letters that check themselves against
// the rest; a name a user gave a file of theirs is never taken for one.
TEST(FileReplacer, AWorkingFilesNameIsMarkedAndNoUsersNameIsTakenForOne)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("names"));
    for (const QString& target : {u("plan.kqd"), u("工程.kqd.bak0"), QString(83, QChar(0x5DE5)) + u(".kqd")}) {
        const QString name = QFileInfo(platform::temporaryNameFor(dir + u'/' + target)).fileName();
        EXPECT_TRUE(name.startsWith(u'.')) << name.toStdString();
        EXPECT_TRUE(name.contains(u("~merovast-"))) << name.toStdString();
        EXPECT_TRUE(target.startsWith(platform::nameBehindTemporary(name))) << name.toStdString();
        EXPECT_FALSE(platform::nameBehindTemporary(name).isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(platform::nameBehindTemporary(QFileInfo(platform::temporaryNameFor(dir + u("/plan.kqd"))).fileName()),
              u("plan.kqd"));
    const QString made = QFileInfo(platform::temporaryNameFor(dir + u("/plan.kqd"))).fileName();
    QString altered = made;
    altered[altered.size() - 1] = altered.back() == u'0' ? u'1' : u'0';
    for (const QString& users : {u(".plan.kqd~Monday"), u(".plan.kqd.bak0~2024v1"), u(".plan.kqd~ABCDEF"),
                                 u("plan.kqd.part"), u(".plan.kqd~merovast-"), altered, made.mid(1), made + QStringLiteral("x")})
        EXPECT_EQ(platform::nameBehindTemporary(users), QString()) << users.toStdString();
}

// A working file is locked from its making until it is renamed or removed: the clean-up of
// a killed write leaves it while a writer holds it, and takes it once the writer is gone.
TEST(FileReplacer, OnlyAWorkingFileNoWriterHoldsIsRemovedAsAbandoned)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("abandoned"));
    const QString path = dir + QStringLiteral("/plan.kqd");
    {
        FileReplacer file(path);
        ASSERT_TRUE(file.open() && file.write("new"));
        EXPECT_FALSE(platform::removeAbandonedWorkingFile(file.temporaryPath()));
        ASSERT_TRUE(file.finish());
        EXPECT_FALSE(platform::removeAbandonedWorkingFile(file.temporaryPath()));
        EXPECT_TRUE(QFile::exists(file.temporaryPath()));
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(testsupport::readFile(path), "new");

    // A writer killed while writing leaves its working file unlocked.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileReplacer file(path);
        _exit(file.open() && file.write("half") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QStringList left = entries(dir);
    left.removeAll(QStringLiteral("plan.kqd"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(platform::removeAbandonedWorkingFile(dir + u'/' + left.front()));
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("plan.kqd")});
    EXPECT_EQ(testsupport::readFile(path), "new");
}

// A chain of links named as the target is followed to its end, whether the file there
// exists or is made; every link stays a link.
TEST(FileReplacer, AChainOfLinksIsFollowedToItsEnd)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("chain"));
    const QString elsewhere = testsupport::makeTempDir(QStringLiteral("chain-end"));
    for (const bool endExists : {true, false}) {
        const QString end = elsewhere + (endExists ? u("/real.ini") : u("/made.ini"));
        const QString second = dir + (endExists ? u("/second.ini") : u("/second-new.ini"));
        const QString first = dir + (endExists ? u("/first.ini") : u("/first-new.ini"));
        if (endExists)
            ASSERT_TRUE(testsupport::writeFile(end, "old"));
        ASSERT_TRUE(QFile::link(end, second));
        ASSERT_EQ(::symlink("second" + QByteArray(endExists ? "" : "-new") + ".ini", QFile::encodeName(first).constData()), 0);
        platform::WriteError error;
        ASSERT_TRUE(platform::replaceFileContents(first, "new", &error)) << error.reason().toStdString();
        EXPECT_EQ(testsupport::readFile(end), "new") << endExists;
        EXPECT_TRUE(QFileInfo(first).isSymLink()) << endExists;
        EXPECT_TRUE(QFileInfo(second).isSymLink()) << endExists;
    }
    EXPECT_EQ(entries(elsewhere), QStringList({QStringLiteral("made.ini"), QStringLiteral("real.ini")}));
}

// A pipe as the target: nobody reading it is told at once, never waited for; a reader that
// is there gets the content.
TEST(FileReplacer, APipeNobodyReadsIsToldAtOnce)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("pipe"));
    const QString pipe = dir + QStringLiteral("/报表.pdf");
    testsupport::UnreadPipe unread(pipe);
    ASSERT_TRUE(unread.made());
    const auto start = std::chrono::steady_clock::now();
    platform::WriteError error;
    const bool written = platform::replaceFileContents(pipe, "%PDF-1.4", &error);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(written);
    EXPECT_LT(waited, std::chrono::seconds(1));
    EXPECT_EQ(error.code, ENXIO);
    EXPECT_EQ(error.message(QStringLiteral("无法写入文件")), u("无法写入文件“") + pipe + u("”：没有程序在读取这个管道。"));
    EXPECT_EQ(entries(dir), QStringList{u("报表.pdf")});

    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(platform::replaceFileContents(pipe, "%PDF-1.4", &error)) << error.reason().toStdString();
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 8);
    EXPECT_EQ(QByteArray(got), "%PDF-1.4");
    ::close(reader);
}

// A secret's file is never readable by others, not even between its making and its first
// byte; a file that replaces one is never readable by more users than the one it replaces.
TEST(FileReplacer, TheWorkingFileHasItsPermissionsFromTheCallThatMakesIt)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("modes"));
    const mode_t savedMask = ::umask(0);
    const auto modeAfterOpen = [](FileReplacer& file) {
        struct stat info {};
        return file.open() && ::stat(QFile::encodeName(file.temporaryPath()).constData(), &info) == 0
            ? int(info.st_mode & 07777)
            : -1;
    };
    FileReplacer key(dir + QStringLiteral("/secret.key"), 0600);
    EXPECT_EQ(modeAfterOpen(key), 0600);
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/private.ini"), "x"));
    ASSERT_TRUE(QFile::setPermissions(dir + QStringLiteral("/private.ini"), QFile::ReadOwner | QFile::WriteOwner));
    FileReplacer replacing(dir + QStringLiteral("/private.ini"));
    EXPECT_EQ(modeAfterOpen(replacing), 0600);
    FileReplacer plain(dir + QStringLiteral("/new.ini"));
    EXPECT_EQ(modeAfterOpen(plain), 0666);
    ::umask(savedMask);
}

// A file system with neither a rename that never replaces nor hard links: a free name is
// taken by a rename checked just before, a taken one is never replaced, and the refused link
// is not told as a missing right.
TEST(FileReplacer, RenamingWithoutReplaceWorksWithoutTheFlagAndWithoutHardLinks)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("oldfuse"));
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/a"), "a"));
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/b"), "b"));
    FileReplacer::SetFaultHook([](FileReplacer::Step step, const QString&, qint64, qint64) {
        return step == FileReplacer::Step::renameNoReplace ? EINVAL : step == FileReplacer::Step::link ? EPERM : 0;
    });
    platform::WriteError error;
    EXPECT_FALSE(platform::renameFile(dir + QStringLiteral("/a"), dir + QStringLiteral("/b"), false, &error));
    EXPECT_EQ(error.code, EEXIST);
    const bool renamed = platform::renameFile(dir + QStringLiteral("/a"), dir + QStringLiteral("/c"), false, &error);
    FileReplacer::SetFaultHook({});
    EXPECT_TRUE(renamed) << error.reason().toStdString();
    EXPECT_EQ(entries(dir), QStringList({QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/b")), "b");
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/c")), "a");
}

namespace {

bool makeLink(const QString& path, const char* target)
{
    return ::symlink(target, QFile::encodeName(path).constData()) == 0;
}

bool isLink(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// `p/sub` is a link to `../real/sub`; `real/sub/chain.ini` links on to `../t/hop.ini`, which
// links on to `final.ini`. As the system reads them, `p/sub/chain.ini` is `real/t/final.ini`;
// tidied as text, `p/sub/../t` would be `p/t`.
struct LinkedFolders {
    QString base;
    QString named;
    QString end;
    bool made = false;

    explicit LinkedFolders(const QString& root)
        : base(root)
        , named(root + u("/p/sub/chain.ini"))
        , end(root + u("/real/t/final.ini"))
    {
        made = QDir().mkpath(base + u("/p")) && QDir().mkpath(base + u("/real/sub")) && QDir().mkpath(base + u("/real/t"))
            && testsupport::writeFile(end, "old") && makeLink(base + u("/p/sub"), "../real/sub")
            && makeLink(base + u("/real/sub/chain.ini"), "../t/hop.ini") && makeLink(base + u("/real/t/hop.ini"), "final.ini");
    }

    bool linksKept() const
    {
        return isLink(base + u("/p/sub")) && isLink(base + u("/real/sub/chain.ini")) && isLink(base + u("/real/t/hop.ini"));
    }
};

} // namespace

// The file written is the one a reader of the same name opens: a relative link is read
// against the folder the system reaches, not against its folder's name tidied as text. A
// folder of the tidied name changes nothing.
TEST(FileReplacer, ALinkChainThroughALinkedFolderIsFollowedAsTheSystemFollowsIt)
{
    for (const bool tidiedFolderExists : {false, true}) {
        SCOPED_TRACE(tidiedFolderExists ? "with p/t" : "without p/t");
        const LinkedFolders links(testsupport::makeTempDir(QStringLiteral("linked")));
        ASSERT_TRUE(links.made);
        const QString tidied = links.base + u("/p/t");
        if (tidiedFolderExists) {
            ASSERT_TRUE(QDir().mkpath(tidied));
        }

        platform::WriteError refused;
        EXPECT_TRUE(platform::mayReplace(links.named, &refused)) << refused.reason().toStdString();
        FileReplacer file(links.named);
        ASSERT_TRUE(file.open()) << file.error().reason().toStdString();
        EXPECT_EQ(file.targetPath(), QFileInfo(links.end).canonicalFilePath());
        EXPECT_EQ(QFileInfo(file.temporaryPath()).dir().canonicalPath(),
                  QFileInfo(links.base + u("/real/t")).canonicalFilePath());
        ASSERT_TRUE(file.write("new") && file.commit()) << file.error().reason().toStdString();

        EXPECT_EQ(testsupport::readFile(links.end), "new");
        EXPECT_EQ(testsupport::readFile(links.named), "new");
        EXPECT_TRUE(links.linksKept());
        EXPECT_EQ(entries(links.base + u("/real/t")), QStringList({u("final.ini"), u("hop.ini")}));
        EXPECT_EQ(entries(links.base + u("/p")), tidiedFolderExists ? QStringList({u("sub"), u("t")}) : QStringList{u("sub")});
        if (tidiedFolderExists) {
            EXPECT_EQ(entries(tidied), QStringList());
        }

        // Through the same chain, a name given with ".." after a linked folder.
        ASSERT_TRUE(platform::replaceFileContents(links.base + u("/p/sub/../t/hop.ini"), "again", &refused))
            << refused.reason().toStdString();
        EXPECT_EQ(testsupport::readFile(links.end), "again");
        EXPECT_TRUE(links.linksKept());
        if (tidiedFolderExists) {
            EXPECT_EQ(entries(tidied), QStringList());
        }
    }
}

// Where the end of a chain cannot be worked out, nothing is written anywhere, and the failure
// names the file the caller gave with the system's reason.
TEST(FileReplacer, AChainWhoseEndCannotBeWorkedOutFailsNamingTheFile)
{
    const struct {
        const char* what;
        const char* link;   // the target of `p/sub/chain.ini`, through the linked folder
        int code;
    } cases[] = {
        {"a loop", "chain.ini", ELOOP},
        {"a loop of two", "../sub/other.ini", ELOOP},
        {"a folder on the way is missing", "../gone/final.ini", ENOENT},
        {"a folder on the way is a file", "../t/final.ini/x.ini", ENOTDIR},
        {"a loop of folders on the way", "../loop/x.ini", ELOOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString base = testsupport::makeTempDir(QStringLiteral("unresolved"));
        ASSERT_TRUE(QDir().mkpath(base + u("/p/gone")) && QDir().mkpath(base + u("/p/loop"))
                    && QDir().mkpath(base + u("/real/sub")) && QDir().mkpath(base + u("/real/t")));
        ASSERT_TRUE(testsupport::writeFile(base + u("/real/t/final.ini"), "old"));
        ASSERT_TRUE(makeLink(base + u("/p/sub"), "../real/sub") && makeLink(base + u("/real/sub/chain.ini"), c.link)
                    && makeLink(base + u("/real/sub/other.ini"), "chain.ini") && makeLink(base + u("/real/loop"), "loop"));
        const QString named = base + u("/p/sub/chain.ini");
        const QStringList before = entries(base + u("/p/gone")) + entries(base + u("/real/sub")) + entries(base + u("/real/t"));

        platform::WriteError error;
        EXPECT_FALSE(platform::replaceFileContents(named, "new", &error));
        EXPECT_EQ(error.code, c.code) << error.reason().toStdString();
        EXPECT_EQ(error.path, named);
        EXPECT_FALSE(error.reason().isEmpty());
        EXPECT_EQ(entries(base + u("/p/gone")) + entries(base + u("/real/sub")) + entries(base + u("/real/t")), before);
        EXPECT_EQ(testsupport::readFile(base + u("/real/t/final.ini")), "old");
    }
}

// The question asked before a write and the writer reach the same file: the end of the chain
// made read-only by its owner is refused by both, though a folder of the tidied name would
// take a new file. Run as an ordinary user, whom the file's permissions bind.
TEST(FileReplacer, AskingAndWritingReachTheSameEndOfAChain)
{
    const auto run = testsupport::runAsOrdinaryUser([](const QString& folder, testsupport::ChildChecks& check) {
        const LinkedFolders links(folder + u("/agree"));
        check.expect(links.made && QDir().mkpath(links.base + u("/p/t")), u("the linked folders were not made"));
        check.expect(::chmod(QFile::encodeName(links.end).constData(), 0444) == 0, u("the end was not made read-only"));
        platform::WriteError asked;
        check.expect(!platform::mayReplace(links.named, &asked), u("asking: a read-only end may be replaced"));
        check.expect(asked.code == EACCES && asked.path == links.named,
                     u("asking: error %1 for %2").arg(asked.code).arg(asked.path));
        platform::WriteError written;
        check.expect(!platform::replaceFileContents(links.named, "new", &written), u("writing: a read-only end was replaced"));
        check.expect(written.code == EACCES && written.path == links.named,
                     u("writing: error %1 for %2").arg(written.code).arg(written.path));
        check.expectEqual(testsupport::readFile(links.end), "old", u("the end"));
        check.expectEqual(entries(links.base + u("/p/t")), {}, u("the folder of the tidied name"));
        check.expect(links.linksKept(), u("the links"));
    });
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}
