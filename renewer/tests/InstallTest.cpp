/*
 * Runs the installation step on a package already lying in the download folder and checks that the
 * program folder ends up updated or just as it was. The fixture lays out an installed program,
 * MakePackage() writes and signs the archive, and InstallStep() hands it to CPackageDownloader.
 * The message box handler answers the questions, and some tests use that very moment to swap files
 * or to close the main program. Refusals are checked by comparing a Snapshot() taken before the
 * step with one taken after it. The last test skips the package and gives CDiskObject the remains
 * of an interrupted copy.
 */
#include "RenewerTestSupport.h"

#include "include/MainWindowClass.h"
#include "platform/folders/AppFolders.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/testsupport/TestEnvironment.h"
#include "platform/version/FileVersion.h"
#include "renewer/model/DiskObject.h"
#include "renewer/model/MainProgramWindow.h"
#include "renewer/model/PackageDownloader.h"
#include "renewer/model/PackageSignature.h"
#include "renewer/model/UpdateInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QThread>

#include <functional>

#include <sys/stat.h>

using namespace renewer_test;

namespace {

const QString kVersion = QStringLiteral("6.0.11.0");

// The mask keeps the set-id and sticky bits next to rwx, so an expected 0755 also proves that no
// set-id bit came through. The structure starts zeroed: a path that cannot be read gives 0.
unsigned modeOf(const QString& path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

class InstallTest : public RenewerTest {
protected:
    void SetUp() override
    {
        RenewerTest::SetUp();
        WriteIni(QStringLiteral("http://127.0.0.1:9/page.html"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(STANDIN_OLD), Program(QStringLiteral("merovast"))));
        ASSERT_TRUE(testsupport::writeFile(Program(QStringLiteral("renewer")), "old renewer"));
        // Contents say where a file came from: "old a" against "new a" tells a kept file from a
        // replaced one, while "keep" and "mine" must survive a successful installation too.
        ASSERT_TRUE(testsupport::writeFile(Program(QStringLiteral("a.txt")), "old a"));
        ASSERT_TRUE(QDir().mkpath(Program(QStringLiteral("sub"))));
        ASSERT_TRUE(testsupport::writeFile(Program(QStringLiteral("sub/keep.txt")), "keep"));
        ASSERT_TRUE(QDir().mkpath(Program(QStringLiteral("MyData"))));
        ASSERT_TRUE(testsupport::writeFile(Program(QStringLiteral("MyData/user.txt")), "mine"));
    }

    QString Program(const QString& name) const { return m_program + u'/' + name; }
    QString RefusedValue() const
    {
        return platform::profile::getString(m_program + QStringLiteral("/Renewer.ini"), QStringLiteral("setting"),
                                            QStringLiteral("refused"));
    }

    // Without `sign` no signature is written, but one already lying beside the package is not
    // removed either. A case without a signature therefore relies on the one before having cleared
    // it away.
    void MakePackage(const QList<ZipEntry>& entries, bool sign = true)
    {
        QDir().mkpath(m_downloads);
        ASSERT_TRUE(WriteZip(PackagePath(kVersion), entries));
        if (sign)
            Sign(PackagePath(kVersion));
    }

    // Does by hand what reading the page would do: it sets the announced version and digest. By
    // default the digest is taken from the package as it lies there now, so it fits unless the
    // caller passes another.
    bool InstallStep(const QString& digest = {})
    {
        // Read at each call, because the installed program may have been replaced since the last
        // one.
        CUpdateInfo info(platform::readFileVersion(Program(QStringLiteral("merovast"))));
        const QString md5 = digest.isEmpty() ? QString::fromLatin1(Md5(FileBytes(PackagePath(kVersion)))) : digest;
        info.SetPageVersion(kVersion.toLatin1());
        info.SetPageDigest(md5.toLatin1());
        CPackageDownloader downloader(info);
        return downloader.InstallStep(PackagePath(kVersion), md5);
    }
};

// One file that is already installed and one that is not, so comparing snapshots catches an
// overwritten file as well as one left behind.
const QList<ZipEntry> kGoodEntries = {{"a.txt", "new a"}, {"b.txt", "new b"}};

} // namespace

TEST_F(InstallTest, InstallsOverTheClosedMainProgramKeepingMyDataAndStartsTheNewOne)
{
    const QString standinLog = testsupport::makeTempDir() + QStringLiteral("/standin.log");
    // Must be set before the first start: the old program inherits it, and so does the new one
    // started later, which puts the lines of both into one file in order.
    qputenv("STANDIN_LOG", QFile::encodeName(standinLog));
    QProcess running;
    running.start(Program(QStringLiteral("merovast")), {});
    ASSERT_TRUE(running.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // A started process is not yet listening on its socket, so the test polls, for ten seconds at
    // most, until the updater would see it as running.
    while (!main_program_window::IsRunning() && clock.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_TRUE(main_program_window::IsRunning());

    // Zip entries store DOS times in steps of two seconds. The 8 is even and comes back unchanged,
    // where a 7 could not be stored.
    const QDateTime stamp(QDate(2011, 3, 4), QTime(5, 6, 8));
    // The modes are chosen to be changed on the way: the program has no execute bit, one file
    // carries both set-id bits (06000) and one has no Unix mode at all. The MyData entry names a
    // file that exists, so installing it would show.
    MakePackage({
        {"merovast", FileBytes(QStringLiteral(STANDIN_NEW)), 0100644},
        {"renewer", "new renewer", 0100600},
        {"sub/", {}, 040755},
        {"sub/readme.txt", "read me", 0100644, stamp},
        {"MyData/user.txt", "theirs"},
        {"MFC71u.DLL", "old runtime"},
        {"setid.txt", "no set-id", 0106755},
        {"dos.txt", "made on DOS", 0},
    });
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    EXPECT_TRUE(InstallStep());

    // waitForFinished() returns false for a process that has already ended, so the state is asked
    // first.
    EXPECT_TRUE(running.state() == QProcess::NotRunning || running.waitForFinished(10000));
    EXPECT_EQ(platform::readFileVersion(Program(QStringLiteral("merovast"))), kVersion);
    // Stored as 0644, yet installed with execute permission for everyone, without which it could
    // not be started.
    EXPECT_EQ(modeOf(Program(QStringLiteral("merovast"))) & 0111, 0111u);
    EXPECT_EQ(FileBytes(Program(QStringLiteral("renewer"))), "old renewer");
    // The new updater is put beside the old one under this name, and the file called "renewer"
    // stays untouched. Its stored 0600 gains the execute bits: 0600 | 0111 = 0711.
    EXPECT_EQ(FileBytes(Program(QStringLiteral("renewe_"))), "new renewer");
    EXPECT_EQ(modeOf(Program(QStringLiteral("renewe_"))), 0711u);
    EXPECT_EQ(FileBytes(Program(QStringLiteral("MyData/user.txt"))), "mine");
    EXPECT_FALSE(QFile::exists(Program(QStringLiteral("MFC71u.DLL"))));
    EXPECT_EQ(modeOf(Program(QStringLiteral("setid.txt"))), 0755u);
    EXPECT_EQ(modeOf(Program(QStringLiteral("dos.txt"))), 0644u);
    EXPECT_EQ(FileBytes(Program(QStringLiteral("sub/readme.txt"))), "read me");
    // The folder is in the package but this file is not: folders are merged, not replaced.
    EXPECT_EQ(FileBytes(Program(QStringLiteral("sub/keep.txt"))), "keep");
    EXPECT_EQ(QFileInfo(Program(QStringLiteral("sub/readme.txt"))).lastModified(), stamp);
    EXPECT_FALSE(QFileInfo::exists(CDiskObject::RollbackDir(m_program)));
    EXPECT_FALSE(QFileInfo::exists(m_downloads + QStringLiteral("/tmp")));
    // A package that was installed stays in the download folder, unlike a refused one, which is
    // deleted.
    EXPECT_TRUE(QFile::exists(PackagePath(kVersion)));
    EXPECT_EQ(InstallValue(), QStringLiteral("0"));
    // No prompt to close the main program appears between the two, because the running one quits
    // when asked over its socket.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("发现新的版本，需要升级 松岚工程量计算软件 吗？"),
                                          QStringLiteral("升级完成，需要启动 松岚工程量计算软件 吗？")}));

    clock.restart();
    while (!FileBytes(standinLog).contains("started 6.0.11.0") && clock.elapsed() < 10000)
        QThread::msleep(20);
    // The order matters: the old program has written "closed" before the new one writes "started",
    // so they never ran side by side.
    EXPECT_EQ(FileBytes(standinLog), "started 6.0.10.0\nclosed 6.0.10.0\nstarted 6.0.11.0\n");
    // No QProcess here holds the new program. Left running, it would keep the socket on which
    // later tests listen themselves.
    main_program_window::RequestClose();
}

// Declining is not a failure: the step returns true and keeps the package, so that the question
// can be put again.
TEST_F(InstallTest, AnsweringNoKeepsThePackageForLater)
{
    MakePackage(kGoodEntries);
    const auto before = Snapshot(m_program);
    testsupport::MessageBoxRecorder boxes(platform::IDNO);
    EXPECT_TRUE(InstallStep());
    EXPECT_EQ(Snapshot(m_program), before);
    EXPECT_TRUE(QFile::exists(PackagePath(kVersion)));
}

TEST_F(InstallTest, RefusedPackagesLeaveTheProgramFolderAsItWas)
{
    const QByteArray otherKey = package_signature::MakeKeyPair().secretKey;
    const QString notGenuine = QStringLiteral("不是正式发布的升级包，已拒绝升级。");
    const QString refused = QStringLiteral("拒绝安装\n已拒绝升级，原有程序未作改动。");
    // The first three cases fail on digest or signature before any question, so the refusal is the
    // only box. The others are properly signed and fail on their entries, which are looked at once
    // the user has agreed, hence two boxes. In the last case "sub" is an installed folder that a
    // file should replace; a.txt and b.txt come before it, so one must be restored and the other
    // removed.
    const struct Case {
        const char* what;
        QList<ZipEntry> entries;
        enum { Signed, OtherKey, Unsigned } signing = Signed;
        bool wrongDigest = false;
        bool asked = true;       // the user is asked (and answers yes) before the refusal
        QString message;         // in the last message box
        bool refusesTheVersion = true; // [setting] refused names it afterwards
    } cases[] = {
        {"wrong MD5", kGoodEntries, Case::Signed, true, false, notGenuine},
        {"wrong signature", kGoodEntries, Case::OtherKey, false, false, notGenuine},
        {"missing signature", kGoodEntries, Case::Unsigned, false, false, notGenuine},
        {"parent entry", {{"a.txt", "new a"}, {"../evil.txt", "evil"}}, Case::Signed, false, true, refused},
        {"folder then parent", {{"sub/../../evil.txt", "evil"}}, Case::Signed, false, true, refused},
        {"absolute name", {{"a.txt", "new a"}, {"/tmp/renewer-test-evil.txt", "evil"}}, Case::Signed, false, true,
         refused},
        {"drive name", {{"C:/evil.txt", "evil"}}, Case::Signed, false, true, refused},
        {"symlink", {{"a.txt", "new a"}, {"link", "/etc/passwd", 0120777}}, Case::Signed, false, true, refused},
        {"device", {{"dev", "", 0020644}}, Case::Signed, false, true, refused},
        // The disk, not the package: it is downloaded again.
        {"file over a folder midway", {{"a.txt", "new a"}, {"b.txt", "new b"}, {"sub", "file"}}, Case::Signed, false,
         true, QStringLiteral("原有程序已恢复"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case noted, so that the value read below is this case's own.
        platform::profile::writeString(m_program + QStringLiteral("/Renewer.ini"), QStringLiteral("setting"),
                                       QStringLiteral("refused"), QString());
        MakePackage(c.entries, c.signing == Case::Signed);
        if (c.signing == Case::OtherKey)
            Sign(PackagePath(kVersion), otherKey);
        const auto before = Snapshot(m_program);
        testsupport::MessageBoxRecorder boxes(platform::IDYES);
        // The wrong digest has the usual 32 hex digits, so it fails by not matching rather than by
        // its form.
        EXPECT_FALSE(InstallStep(c.wrongDigest ? QStringLiteral("0123456789abcdef0123456789abcdef") : QString()));
        EXPECT_EQ(Snapshot(m_program), before);
        EXPECT_FALSE(QFile::exists(PackagePath(kVersion)));
        EXPECT_FALSE(QFile::exists(PackagePath(kVersion) + QStringLiteral(".sig")));
        // Where the bad names would lead: the absolute one to /tmp, and "../evil.txt", seen from
        // the "tmp" folder below the downloads, into the download folder itself.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/renewer-test-evil.txt")));
        EXPECT_FALSE(QFile::exists(m_downloads + QStringLiteral("/evil.txt")));
        // The value is "0" once the user was asked and is not reset between the cases. Those
        // refused without a question expect it empty, so they have to stay at the top of the
        // table.
        EXPECT_EQ(InstallValue(), c.asked ? QStringLiteral("0") : QString());
        // The blank after the version closes it off, so that a longer number starting with the
        // same digits does not pass.
        EXPECT_EQ(RefusedValue().startsWith(kVersion + u' '), c.refusesTheVersion) << RefusedValue().toStdString();
        ASSERT_EQ(boxes.texts().size(), c.asked ? 2 : 1);
        if (c.asked) {
            EXPECT_EQ(boxes.texts()[0], QStringLiteral("发现新的版本，需要升级 松岚工程量计算软件 吗？"));
        }
        EXPECT_TRUE(boxes.texts().back().contains(c.message)) << boxes.texts().back().toStdString();
    }
}

// Digest and signature fit when the question appears, and the package changes before it is
// answered. An installer that opened the file again by name afterwards would unpack something it
// had never checked.
TEST_F(InstallTest, PackageChangedWhileTheUserIsAskedIsNeverInstalled)
{
    const QString evil = testsupport::makeTempDir() + QStringLiteral("/evil.zip");
    ASSERT_TRUE(WriteZip(evil, {{"a.txt", "evil a"}, {"evil.txt", "evil"}}));
    const QString elsewhere = testsupport::makeTempDir() + QStringLiteral("/good.zip");
    const QString package = PackagePath(kVersion);
    // Three different changes: another file under the same name, other bytes in the same file, and
    // a link in place of the file. Comparing names alone, or the file's identity alone, would miss
    // one of them.
    const struct Case {
        const char* what;
        std::function<bool()> swap;
    } cases[] = {
        {"renamed over", [&] { return QFile::remove(package) && QFile::copy(evil, package); }},
        {"rewritten in place", [&] { return testsupport::writeFile(package, FileBytes(evil)); }},
        {"replaced by a link", [&] {
             return QFile::rename(package, elsewhere) && QFile::link(evil, package);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::rename() does not overwrite, so a copy left there would make the swap fail.
        QFile::remove(elsewhere);
        MakePackage(kGoodEntries);
        const auto before = Snapshot(m_program);
        QStringList asked;
        bool swapped = false;
        testsupport::MessageBoxRecorder restoresTheFailingHandler;
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
            asked << request.text;
            if (request.text.startsWith(QStringLiteral("发现新的版本")))
                swapped = c.swap();
            // Should anything be installed, nothing is started.
            return request.text.startsWith(QStringLiteral("升级完成")) ? platform::IDNO : platform::IDYES;
        });
        EXPECT_FALSE(InstallStep());
        // Had the swap failed, the checks around it would say nothing about a changed package.
        ASSERT_TRUE(swapped);
        EXPECT_EQ(Snapshot(m_program), before);
        EXPECT_FALSE(QFileInfo::exists(Program(QStringLiteral("evil.txt"))));
        EXPECT_EQ(InstallValue(), QStringLiteral("0"));
        ASSERT_EQ(asked.size(), 2);
        EXPECT_TRUE(asked[1].contains(QStringLiteral("在确认升级期间被改动"))) << asked[1].toStdString();
        // exists() follows a link and is false for one that leads nowhere, so the link is asked
        // for separately.
        EXPECT_FALSE(QFileInfo(package).isSymLink() || QFileInfo::exists(package));
        EXPECT_EQ(FileBytes(evil).isEmpty(), false) << "a link is removed, never its target";
    }
}

TEST_F(InstallTest, DownloadFolderWrittenWhileTheMainProgramIsClosedChangesNothingInstalled)
{
    // Whoever writes the download folder plants files under the names an unpacked package
    // would have there, while the user is asked to close the main program.
    const QString staged = m_downloads + QStringLiteral("/tmp");
    // The first three carry names the installation writes itself, "renewe_" being the one for the
    // new updater; the fourth is not in the package and must not turn up at all.
    const QList<std::pair<QString, QByteArray>> planted = {
        {QStringLiteral("a.txt"), "evil a"},
        {QStringLiteral("renewe_"), "evil renewer"},
        {QStringLiteral("sub/c.txt"), "evil c"},
        {QStringLiteral("evil.txt"), "evil"},
    };
    // `ok` comes last in the chain, so the remaining files are still written after a failure and
    // the failure is not forgotten.
    auto plant = [&](const QString& folder) {
        bool ok = true;
        for (const auto& [name, bytes] : planted)
            ok = QDir().mkpath(QFileInfo(folder + u'/' + name).absolutePath())
                && testsupport::writeFile(folder + u'/' + name, bytes) && ok;
        return ok;
    };
    const QString elsewhere = testsupport::makeTempDir();
    const QString moved = elsewhere + QStringLiteral("/old");
    const QString linked = elsewhere + QStringLiteral("/linked");
    // A missing folder counts as success: the test does not require the installer to unpack into
    // it.
    auto moveAside = [&] { return !QFileInfo::exists(staged) || QDir().rename(staged, moved); };
    const struct Case {
        const char* what;
        std::function<bool()> write;
        QString beyondTheLink = {};
    } cases[] = {
        {"files rewritten in place", [&] { return plant(staged); }},
        {"folder swapped", [&] {
             const QString other = elsewhere + QStringLiteral("/other");
             QDir(other).removeRecursively();
             return moveAside() && plant(other) && QDir().rename(other, staged);
         }},
        {"folder replaced by a link", [&] {
             QDir(linked).removeRecursively();
             return moveAside() && plant(linked) && QFile::link(linked, staged);
         }, linked},
    };
    const QString name = platform::localSocketPath(QString::fromUtf16(kMainWindowClass));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A link must go before the recursive removal, which would otherwise work on the folder
        // behind it. On a real folder this call fails and the next one does the job.
        QFile::remove(staged);
        QDir(staged).removeRecursively();
        QDir(moved).removeRecursively();
        // Undoes what the previous case installed, so that files found at the end come from this
        // one.
        for (const char* installed : {"renewe_", "sub/c.txt", "evil.txt"})
            QFile::remove(Program(QString::fromLatin1(installed)));
        ASSERT_TRUE(testsupport::writeFile(Program(QStringLiteral("a.txt")), "old a"));
        MakePackage({{"a.txt", "new a"}, {"renewer", "new renewer"}, {"sub/c.txt", "new c"}});
        // A main program that closes only once the user is asked.
        QLocalServer mainProgram;
        // A socket file left by a program that did not close properly would make listen() fail.
        QLocalServer::removeServer(name);
        ASSERT_TRUE(mainProgram.listen(name));
        QStringList asked;
        bool written = false;
        testsupport::MessageBoxRecorder restoresTheFailingHandler;
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
            asked << request.text;
            // This box appears because the server above listens but does not react to the request
            // to close. The files are planted first and the socket is closed after that, so the
            // installation goes on with them in place.
            if (request.text.startsWith(QStringLiteral("请确认当前没有"))) {
                written = c.write();
                mainProgram.close();
            }
            return request.text.startsWith(QStringLiteral("升级完成")) ? platform::IDNO : platform::IDYES;
        });
        // Succeeds in all three cases: the planted files neither stop the installation nor get
        // into it.
        EXPECT_TRUE(InstallStep());
        ASSERT_TRUE(written);
        // The upgrade question, the prompt to close the main program and the question whether to
        // start it.
        EXPECT_EQ(asked.size(), 3);
        EXPECT_EQ(FileBytes(Program(QStringLiteral("a.txt"))), "new a");
        EXPECT_EQ(FileBytes(Program(QStringLiteral("renewe_"))), "new renewer");
        EXPECT_EQ(FileBytes(Program(QStringLiteral("sub/c.txt"))), "new c");
        EXPECT_EQ(FileBytes(Program(QStringLiteral("renewer"))), "old renewer");
        EXPECT_FALSE(QFileInfo::exists(Program(QStringLiteral("evil.txt"))));
        if (!c.beyondTheLink.isEmpty()) {
            // Clearing the download folder may remove the link, but not the files in the folder it
            // points to.
            EXPECT_EQ(FileBytes(c.beyondTheLink + QStringLiteral("/a.txt")), "evil a") << "nothing removed through a link";
        }
    }
}

// Package and signature are moved away in turn and replaced by a link to the real file, so
// following the link would find the original bytes.
TEST_F(InstallTest, LinkedPackageOrSignatureIsNeverFollowed)
{
    const QString real = testsupport::makeTempDir();
    for (const bool linkPackage : {true, false}) {
        SCOPED_TRACE(linkPackage ? "package" : "signature");
        MakePackage(kGoodEntries);
        const QString linked = linkPackage ? PackagePath(kVersion) : PackagePath(kVersion) + QStringLiteral(".sig");
        const QString target = real + QStringLiteral("/") + QFileInfo(linked).fileName();
        QFile::remove(target);
        ASSERT_TRUE(QFile::rename(linked, target));
        ASSERT_TRUE(QFile::link(target, linked));
        const auto before = Snapshot(m_program);
        QStringList asked;
        testsupport::MessageBoxRecorder restoresTheFailingHandler;
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
            asked << request.text;
            return request.text.startsWith(QStringLiteral("升级完成")) ? platform::IDNO : platform::IDYES;
        });
        EXPECT_FALSE(InstallStep(QString::fromLatin1(Md5(FileBytes(target)))));
        EXPECT_EQ(Snapshot(m_program), before);
        // The refusal is the only box: links are turned down before the user is asked about the
        // upgrade.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("已拒绝升级"))) << asked[0].toStdString();
        EXPECT_FALSE(QFileInfo(linked).isSymLink());
        EXPECT_TRUE(QFile::exists(target));
    }
}

// The server accepts connections but neither reads them nor closes, like a main program that
// ignores the request. Confirming twice without closing it ends the attempt with nothing changed.
TEST_F(InstallTest, MainProgramThatStaysOpenStopsTheInstallationAfterTwoPrompts)
{
    QLocalServer stubborn;
    const QString name = platform::localSocketPath(QString::fromUtf16(kMainWindowClass));
    QLocalServer::removeServer(name);
    ASSERT_TRUE(stubborn.listen(name));
    MakePackage(kGoodEntries);
    const auto before = Snapshot(m_program);
    testsupport::MessageBoxRecorder boxes(platform::IDYES);
    EXPECT_FALSE(InstallStep());
    EXPECT_EQ(Snapshot(m_program), before);
    const QString prompt = QStringLiteral("请确认当前没有“松岚工程量计算软件”正在运行，\n否则请先关闭后再按确定按钮");
    // Leaves out the upgrade question. Comparing the whole remainder also proves that no third
    // prompt and no other message follows.
    EXPECT_EQ(boxes.texts().mid(1), QStringList({prompt, prompt}));
}

TEST_F(InstallTest, NextRunFinishesAnInterruptedCopy)
{
    // What a crash leaves behind: a.txt replaced (old copy kept aside), new.txt and a folder added.
    const QString rollback = CDiskObject::RollbackDir(m_program);
    ASSERT_TRUE(QDir().mkpath(rollback + QStringLiteral("/files")));
    ASSERT_TRUE(QFile::rename(Program(QStringLiteral("a.txt")), rollback + QStringLiteral("/files/a.txt")));
    ASSERT_TRUE(testsupport::writeFile(Program(QStringLiteral("a.txt")), "new a"));
    ASSERT_TRUE(QDir().mkpath(Program(QStringLiteral("added"))));
    // The copy stopped while the file still had its temporary name. The journal lists it as
    // added/new.txt, so the undo has to find this one too, or the folder could not disappear.
    ASSERT_TRUE(testsupport::writeFile(Program(QStringLiteral("added/new.txt.renewer-new")), "half"));
    // One line for each step: R for a file that was replaced and has its old copy under "files", D
    // for a folder added, F for a file added.
    ASSERT_TRUE(testsupport::writeFile(rollback + QStringLiteral("/journal"), "R a.txt\nD added\nF added/new.txt\n"));

    EXPECT_TRUE(CDiskObject::FinishInterruptedCopy(m_program));
    EXPECT_EQ(FileBytes(Program(QStringLiteral("a.txt"))), "old a");
    EXPECT_FALSE(QFileInfo::exists(Program(QStringLiteral("added"))));
    EXPECT_FALSE(QFileInfo::exists(rollback));
    // With no journal left there is nothing to finish, and false says so.
    EXPECT_FALSE(CDiskObject::FinishInterruptedCopy(m_program));

    // A copy that had finished only loses its journal.
    ASSERT_TRUE(QDir().mkpath(rollback + QStringLiteral("/files")));
    // Differs from the installed "old a" on purpose: if the copy were undone in spite of the
    // closing "C" line, a.txt would read "older a".
    ASSERT_TRUE(testsupport::writeFile(rollback + QStringLiteral("/files/a.txt"), "older a"));
    ASSERT_TRUE(testsupport::writeFile(rollback + QStringLiteral("/journal"), "R a.txt\nC\n"));
    EXPECT_TRUE(CDiskObject::FinishInterruptedCopy(m_program));
    EXPECT_EQ(FileBytes(Program(QStringLiteral("a.txt"))), "old a");
    EXPECT_FALSE(QFileInfo::exists(rollback));
}
