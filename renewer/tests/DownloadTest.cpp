/*
 * Runs whole passes of the updater against an HTTP server held by the fixture and checks what each
 * pass leaves in the download folder, the settings and the log. The fixture publishes a page, a
 * package and its signature; a test then spoils one of them or plants a partial file, calls
 * CDownloadPack().Run() and looks at the requests the server recorded. A good download ends under
 * its final name with the install value "1", and the next pass acts on that value. Tests with
 * several runs therefore depend on the order of those runs and on what the previous one left.
 */
#include "RenewerTestSupport.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testsupport/TestEnvironment.h"
#include "platform/version/FileVersion.h"
#include "renewer/model/DownloadPack.h"
#include "renewer/model/PackageSignature.h"
#include "renewer/model/ProgressNotifier.h"
#include "renewer/model/UpdateLog.h"
#include "renewer/model/UpdaterIni.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace renewer_test;

namespace {

// m_package is both the body to be served and the expected result. A test that changes it has to
// call Publish() again, since the signature is made from the bytes of that moment.
class DownloadTest : public RenewerTest {
protected:
    void SetUp() override
    {
        RenewerTest::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(STANDIN_OLD), m_program + QStringLiteral("/merovast")));
        // Random bytes make a lost, repeated or misplaced block show up when the files are
        // compared; a repeating pattern could hide one.
        m_package.resize(200000);
        for (auto& byte : m_package)
            byte = char(QRandomGenerator::global()->bounded(256));
        Publish(QString::fromLatin1(Md5(m_package)));
        WriteIni(m_server.Url(QStringLiteral("/page.html")));
    }

    // The digest comes from the caller while the signature is made for the current bytes, so a
    // test can announce a digest that does not fit a correctly signed package.
    void Publish(const QString& md5)
    {
        // Signed in a folder of its own: a copy in the download folder would already be there when
        // the updater runs.
        const QString file = testsupport::makeTempDir() + QStringLiteral("/pkg.zip");
        ASSERT_TRUE(testsupport::writeFile(file, m_package));
        Sign(file);
        m_server.SetFile("/pkg.zip", m_package);
        m_server.SetFile("/pkg.zip.sig", FileBytes(file + QStringLiteral(".sig")));
        m_server.SetFile("/page.html", Page(QStringLiteral("6.0.11.0"), {m_server.Url(QStringLiteral("/pkg.zip"))}, md5));
    }

    QString Package() const { return PackagePath(QStringLiteral("6.0.11.0")); }
    // Creates the download folder as well, so that a test can plant a partial file before the
    // first run.
    QString Part() const
    {
        QDir().mkpath(m_downloads);
        return Package() + QStringLiteral(".part");
    }

    // Matches the exact path, so requests for the page and for the ".sig" are not counted: two
    // results mean that the package itself was asked for twice.
    QList<TestHttpServer::Request> PackageRequests() const
    {
        QList<TestHttpServer::Request> result;
        for (const auto& request : m_server.Requests())
            if (request.path == "/pkg.zip")
                result << request;
        return result;
    }

    // Raw bytes in the ANSI code page, which is why expected Chinese text goes through
    // platform::toAnsi() before it is searched for.
    QByteArray TodayLog() const { return FileBytes(CUpdateLog::DayFilePath(QDateTime::currentDateTime())); }

    TestHttpServer m_server;
    QByteArray m_package;
};

} // namespace

TEST_F(DownloadTest, CutDownloadResumesWithRangeAndMarksTheInstall)
{
    m_server.SetCut("/pkg.zip", 50000);
    CDownloadPack().Run();
    const QByteArray part = FileBytes(Part());
    // A true prefix of the package is enough here; the test does not insist on the full 50000
    // bytes having reached the file.
    EXPECT_GT(part.size(), 0);
    EXPECT_LT(part.size(), m_package.size());
    EXPECT_TRUE(m_package.startsWith(part));
    EXPECT_FALSE(QFile::exists(Package()));
    EXPECT_EQ(InstallValue(), QString());

    m_server.SetCut("/pkg.zip", -1);
    QList<int> percents;
    QObject::connect(&CProgressNotifier::Singleton(), &CProgressNotifier::progressChanged,
                     [&](int percent) { percents << percent; });
    int done = 0;
    QObject::connect(&CProgressNotifier::Singleton(), &CProgressNotifier::downloadDone, [&] { ++done; });
    CDownloadPack().Run();

    const auto requests = PackageRequests();
    // The first run may ask more than once, so only the very first and the very last request are
    // looked at.
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests.front().range, QByteArray());
    // Offsets count from zero, so the size of the part is also the first missing byte: 50000 bytes
    // on disk ask for "bytes=50000-".
    EXPECT_EQ(requests.back().range, "bytes=" + QByteArray::number(part.size()) + '-');
    EXPECT_EQ(FileBytes(Package()), m_package);
    EXPECT_TRUE(QFile::exists(Package() + QStringLiteral(".sig")));
    EXPECT_FALSE(QFile::exists(Part()));
    EXPECT_EQ(InstallValue(), QStringLiteral("1"));
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.back(), 100);
    // Progress includes the bytes already on disk. With a part of 50000 out of 200000 bytes the
    // first report must be at least 50000 * 100 / 200000 = 25.
    EXPECT_GE(percents.front(), part.size() * 100 / m_package.size());
    EXPECT_EQ(done, 1);
}

// The planted 'g' bytes are not the package's. Were the full answer appended to them, the file
// would hold 201000 bytes with a wrong start.
TEST_F(DownloadTest, ServerIgnoringTheRangeRewritesThePart)
{
    ASSERT_TRUE(testsupport::writeFile(Part(), QByteArray(1000, 'g')));
    m_server.SetIgnoreRange("/pkg.zip", true);
    CDownloadPack().Run();
    EXPECT_EQ(PackageRequests().value(0).range, "bytes=1000-");
    EXPECT_EQ(FileBytes(Package()), m_package);
    EXPECT_EQ(InstallValue(), QStringLiteral("1"));
}

// The range starts at 200000, one past the last byte, so there is nothing left to send; the part
// must still be checked and become the package.
TEST_F(DownloadTest, CompletePartIsCheckedAtOnce)
{
    ASSERT_TRUE(testsupport::writeFile(Part(), m_package));
    CDownloadPack().Run();
    EXPECT_EQ(PackageRequests().value(0).range, "bytes=" + QByteArray::number(m_package.size()) + '-');
    EXPECT_EQ(FileBytes(Package()), m_package);
    EXPECT_EQ(InstallValue(), QStringLiteral("1"));
}

// Nothing is published under /gone.zip. The part is named after the version, not the address, so
// the same file is at stake and must keep its 1000 bytes for a later resume.
TEST_F(DownloadTest, OtherAnswersLeaveThePartAsItWas)
{
    const QByteArray start = m_package.left(1000);
    ASSERT_TRUE(testsupport::writeFile(Part(), start));
    m_server.SetFile("/page.html", Page(QStringLiteral("6.0.11.0"), {m_server.Url(QStringLiteral("/gone.zip"))},
                                        QString::fromLatin1(Md5(m_package))));
    CDownloadPack().Run();
    EXPECT_EQ(FileBytes(Part()), start);
    EXPECT_EQ(InstallValue(), QString());
}

// Only the digest on the page is wrong; the signature fits the bytes served, so the refusal comes
// from the MD5 check.
TEST_F(DownloadTest, CompleteDownloadWithTheWrongDigestIsDropped)
{
    Publish(QString::fromLatin1(Md5("something else")));
    testsupport::MessageBoxRecorder boxes;
    CDownloadPack().Run();
    EXPECT_FALSE(QFile::exists(Part()));
    EXPECT_FALSE(QFile::exists(Package()));
    EXPECT_EQ(InstallValue(), QString());
    EXPECT_TRUE(TodayLog().contains(platform::toAnsi(QStringLiteral("下载的安装包文件MD5校验失败，删除该文件。"))));
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(DownloadTest, NothingIsFetchedWithoutKeyUpdateOrUrl)
{
    WriteIni(m_server.Url(QStringLiteral("/page.html")), false);
    const QString ini = m_program + QStringLiteral("/Renewer.ini");
    ASSERT_TRUE(platform::profile::writeString(ini, QStringLiteral("setting"), QStringLiteral("publickey"), QString()));
    CDownloadPack().Run();
    EXPECT_TRUE(PackageRequests().isEmpty());

    // Writes the settings afresh, so that what follows depends on the version alone and not on the
    // key changed above.
    WriteIni(m_server.Url(QStringLiteral("/page.html")));
    ASSERT_TRUE(QFile::remove(m_program + QStringLiteral("/merovast")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(STANDIN_NEW), m_program + QStringLiteral("/merovast")));
    CDownloadPack().Run();
    EXPECT_TRUE(PackageRequests().isEmpty());
    EXPECT_TRUE(TodayLog().contains(platform::toAnsi(QStringLiteral("无需升级"))));
    // A main program without a version never counts as older.
    ASSERT_TRUE(testsupport::writeFile(m_program + QStringLiteral("/merovast"), "#!/bin/sh\n"));
    CDownloadPack().Run();
    EXPECT_TRUE(PackageRequests().isEmpty());

    // Counts all requests, not just the package's: without a usable address not even the page may
    // be fetched.
    const qsizetype before = m_server.Requests().size();
    for (const QString& url : {QString(), QStringLiteral("file:///etc/passwd")}) {
        ASSERT_TRUE(platform::profile::writeString(ini, QStringLiteral("setting"), QStringLiteral("url"), url));
        CDownloadPack().Run();
    }
    EXPECT_EQ(m_server.Requests().size(), before);
}

// The padding comes after the real content, so cutting the page short loses only spaces. The user
// sees one message and the download still goes through.
TEST_F(DownloadTest, OverlongPageIsParsedFromItsFirstPart)
{
    testsupport::MessageBoxRecorder boxes;
    m_server.SetFile("/page.html", Page(QStringLiteral("6.0.11.0"), {m_server.Url(QStringLiteral("/pkg.zip"))},
                                        QString::fromLatin1(Md5(m_package)))
                                       + QByteArray(50000, ' '));
    CDownloadPack().Run();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("File overran buffer -- not cached")}));
    EXPECT_EQ(FileBytes(Package()), m_package);
}

TEST_F(DownloadTest, DownloadedPackageIsInstalledByTheNextRun)
{
    const QString zip = testsupport::makeTempDir() + QStringLiteral("/pkg.zip");
    ASSERT_TRUE(WriteZip(zip, {{"merovast", FileBytes(QStringLiteral(STANDIN_NEW)), 0100755}, {"说明/readme.txt", "notes"}}));
    // Random bytes cannot be unpacked, so a real archive takes their place and is published with
    // its own digest and signature.
    m_package = FileBytes(zip);
    Publish(QString::fromLatin1(Md5(m_package)));
    CDownloadPack().Run();
    ASSERT_EQ(InstallValue(), QStringLiteral("1"));

    {
        testsupport::MessageBoxRecorder restoresTheFailingHandler;
        QStringList asked;
        // Takes the place of the recorder's handler because the answer depends on the text: yes to
        // the upgrade, no to starting the program afterwards.
        platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
            asked << request.text;
            return request.text.startsWith(QStringLiteral("升级完成")) ? platform::IDNO : platform::IDYES;
        });
        CDownloadPack().Run();
        EXPECT_EQ(asked, QStringList({QStringLiteral("发现新的版本，需要升级 松岚工程量计算软件 吗？"),
                                      QStringLiteral("升级完成，需要启动 松岚工程量计算软件 吗？")}));
    }
    EXPECT_EQ(InstallValue(), QStringLiteral("0"));
    EXPECT_EQ(platform::readFileVersion(m_program + QStringLiteral("/merovast")), QStringLiteral("6.0.11.0"));
    EXPECT_EQ(FileBytes(m_program + QStringLiteral("/说明/readme.txt")), "notes");

    // The installed version now equals the page's, so a third run has no reason to fetch.
    const qsizetype requests = PackageRequests().size();
    CDownloadPack().Run();
    EXPECT_EQ(PackageRequests().size(), requests);
}

TEST_F(DownloadTest, PartLongerThanThePackageStartsOver)
{
    // What a package replaced on the server by a shorter one leaves: the server answers 416.
    ASSERT_TRUE(testsupport::writeFile(Part(), m_package + QByteArray(5000, 'x')));
    // The day's log may already hold lines from earlier runs; only what is added after this offset
    // counts.
    const qsizetype logStart = TodayLog().size();
    CDownloadPack().Run();

    const auto requests = PackageRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].range, "bytes=" + QByteArray::number(m_package.size() + 5000) + '-');
    // The retry carries no range, so it gets the whole package instead of a tail to append to the
    // 205000 bytes of the old part.
    EXPECT_EQ(requests[1].range, QByteArray());
    EXPECT_EQ(FileBytes(Package()), m_package);
    EXPECT_FALSE(QFile::exists(Part()));
    EXPECT_EQ(InstallValue(), QStringLiteral("1"));
    const QByteArray log = TodayLog().mid(logStart);
    EXPECT_TRUE(log.contains(platform::toAnsi(
        QStringLiteral("服务器不接受从第 %1 字节续传 %2，从头下载。").arg(m_package.size() + 5000).arg(m_server.Url(QStringLiteral("/pkg.zip"))))))
        << log.toStdString();
}

TEST_F(DownloadTest, RefusedDownloadIsToldOnceAndNotFetchedAgainUntilThePageChanges)
{
    const struct Case {
        const char* what;
        bool otherKey;
        QString userText;
    } cases[] = {
        {"signature by another key", true, QStringLiteral("升级文件 Merovast6.0.11.0.zip 的签名校验失败，不是正式发布的升级包，已拒绝升级。")},
        {"wrong digest", false, QStringLiteral("升级文件 Merovast6.0.11.0.zip 的MD5校验码与升级信息不符，不是正式发布的升级包，已拒绝升级。")},
    };
    const QByteArray otherKey = package_signature::MakeKeyPair().secretKey;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts a matching package, signature and page back first, so that each case spoils exactly
        // one thing.
        Publish(QString::fromLatin1(Md5(m_package)));
        if (c.otherKey) {
            const QString file = testsupport::makeTempDir() + QStringLiteral("/pkg.zip");
            ASSERT_TRUE(testsupport::writeFile(file, m_package));
            Sign(file, otherKey);
            m_server.SetFile("/pkg.zip.sig", FileBytes(file + QStringLiteral(".sig")));
        } else {
            // The page and the signature still describe the package without these extra bytes.
            m_server.SetFile("/pkg.zip", m_package + "tampered");
        }
        // The previous case ends with "1", which would send this run to the installation instead
        // of the download.
        CUpdaterIni::WriteInstall(false);
        int done = 0;
        const auto connection = QObject::connect(&CProgressNotifier::Singleton(), &CProgressNotifier::downloadDone,
                                                 [&] { ++done; });
        // The server keeps its requests across the cases, so the checks compare with this count.
        const qsizetype before = PackageRequests().size();
        testsupport::MessageBoxRecorder boxes;
        CDownloadPack().Run();
        EXPECT_EQ(PackageRequests().size(), before + 1);
        EXPECT_EQ(InstallValue(), QStringLiteral("0"));
        EXPECT_EQ(done, 0);
        EXPECT_FALSE(QFile::exists(Package()));
        EXPECT_FALSE(QFile::exists(Part()));
        EXPECT_EQ(boxes.texts(), QStringList({c.userText + QStringLiteral("\n升级信息更新之前不会再下载这个版本。")}));

        // Later runs neither fetch nor tell again.
        CDownloadPack().Run();
        CDownloadPack().Run();
        EXPECT_EQ(PackageRequests().size(), before + 1);
        EXPECT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(InstallValue(), QStringLiteral("0"));

        // A page that changes is followed again.
        m_package += "republished";
        Publish(QString::fromLatin1(Md5(m_package)));
        CDownloadPack().Run();
        EXPECT_EQ(FileBytes(Package()), m_package);
        EXPECT_EQ(InstallValue(), QStringLiteral("1"));
        EXPECT_EQ(done, 1);
        EXPECT_EQ(boxes.texts().size(), 1);
        // The lambda refers to `done`, which ends with this pass, while the notifier lives on.
        QObject::disconnect(connection);
        // Both cases use the same version and so the same file name; a package left here would be
        // found by the next case.
        QFile::remove(Package());
    }
}
