/*
 * Runs the built programs as child processes and checks their exit codes and what they leave
 * behind. The renewer tests use the fixture's environment, so the child works on the temporary
 * program folder and this process can read its ini and log afterwards. The signing tool's key and
 * signature files are checked here through package_signature. The version test starts no child and
 * reads program files from disk.
 */
#include "RenewerTestSupport.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/testsupport/TestEnvironment.h"
#include "platform/version/FileVersion.h"
#include "renewer/model/PackageSignature.h"
#include "renewer/model/SingleInstance.h"
#include "renewer/model/UpdateLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

using namespace renewer_test;

namespace {

// Runs a program to its end with the test's environment, the events of this thread flowing.
int runToEnd(QProcess& process, const QString& program, const QStringList& arguments = {})
{
    // The nested loop ends when the child finishes or after 60 seconds. Meanwhile this thread's
    // events keep running, which a blocking wait would prevent; objects such as the
    // CSingleInstance below live in this thread.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when this function returns
    // is dropped with it.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    loop.exec();
    // A child still running after the time limit and one that crashed both give -1, so neither can
    // pass for an expected exit code of 0 or 1.
    return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit ? process.exitCode()
                                                                                                 : -1;
}

} // namespace

TEST(FileVersion, ReadsTheSectionOfAProgramAndNothingElse)
{
    EXPECT_EQ(platform::readFileVersion(QStringLiteral(STANDIN_OLD)), QStringLiteral("6.0.10.0"));
    EXPECT_EQ(platform::readFileVersion(QStringLiteral(STANDIN_NEW)), QStringLiteral("6.0.11.0"));
    EXPECT_FALSE(platform::readFileVersion(QStringLiteral(RENEWER_PROGRAM)).isEmpty());
    // This test program carries no version; neither do other files.
    EXPECT_EQ(platform::readFileVersion(QCoreApplication::applicationFilePath()), QString());
    const QString dir = testsupport::makeTempDir();
    QByteArray cut = FileBytes(QStringLiteral(STANDIN_OLD));
    cut.truncate(cut.size() / 2); // section headers are at the end
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/cut"), cut));
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/text"), "not a program"));
    // Unreadable input gives an empty string: a program cut in half, plain text and a missing file
    // are treated alike.
    for (const QString& name : {QStringLiteral("/cut"), QStringLiteral("/text"), QStringLiteral("/missing")})
        EXPECT_EQ(platform::readFileVersion(dir + name), QString()) << name.toStdString();
}

TEST_F(RenewerTest, SecondRenewerEndsAtOnceAfterWritingInstallZero)
{
    // With an address in the ini, an early end cannot come from a missing address, the case the
    // next test covers.
    WriteIni(QStringLiteral("http://127.0.0.1:9/page.html"));
    // The value starts as 1, so the 0 read below must have been written by the second process.
    platform::profile::writeString(m_program + QStringLiteral("/Renewer.ini"), QStringLiteral("setting"),
                                   QStringLiteral("install"), QStringLiteral("1"));
    CSingleInstance first;
    ASSERT_TRUE(first.Acquire());
    int forward = 0;
    QObject::connect(&first, &CSingleInstance::activationRequested, [&] { ++forward; });

    QProcess second;
    EXPECT_EQ(runToEnd(second, QStringLiteral(RENEWER_PROGRAM)), 0);
    EXPECT_EQ(InstallValue(), QStringLiteral("0"));
    QElapsedTimer clock;
    clock.start();
    // The request from the second process may arrive after it has ended, and its signal needs this
    // thread's events. The wait stops at the first request or after five seconds.
    while (forward == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(forward, 1);
}

TEST_F(RenewerTest, RenewerWithoutPageAddressEndsByItself)
{
    // WriteIni is not called here, so the new program folder has no address for the renewer to
    // use.
    QProcess renewer;
    EXPECT_EQ(runToEnd(renewer, QStringLiteral(RENEWER_PROGRAM)), 0);
    const QByteArray log = FileBytes(CUpdateLog::DayFilePath(QDateTime::currentDateTime()));
    EXPECT_TRUE(log.contains(platform::toAnsi(QStringLiteral("启动升级程序。"))));
    EXPECT_TRUE(log.contains(platform::toAnsi(QStringLiteral("Renewer.ini 中没有升级信息页的地址 [setting] url，不检查更新。"))));
    EXPECT_EQ(InstallValue(), QStringLiteral("0"));
}

TEST(PackageSignature, ToolKeysAndSignaturesVerifyOnlyTheSignedBytes)
{
    const QString dir = testsupport::makeTempDir();
    const QString key = dir + QStringLiteral("/secret.key");
    const QString package = dir + QStringLiteral("/package.zip");
    // The altered package below has the same 100000 bytes with only the last one changed, so
    // neither its size nor its beginning gives the change away.
    ASSERT_TRUE(testsupport::writeFile(package, QByteArray(100000, 'p')));
    QProcess keygen;
    ASSERT_EQ(runToEnd(keygen, QStringLiteral(RENEWER_SIGN), {QStringLiteral("keygen"), key}), 0);
    const QByteArray printed = keygen.readAllStandardOutput().trimmed();
    ASSERT_TRUE(printed.startsWith("publickey="));
    // Skips the ten characters of "publickey=".
    const QByteArray publicKey = printed.mid(10);
    // Qt reports the current user's rights beside the owner's, so these four flags together mean
    // mode 0600: group and others get nothing.
    EXPECT_EQ(QFile::permissions(key), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QProcess sign;
    ASSERT_EQ(runToEnd(sign, QStringLiteral(RENEWER_SIGN), {QStringLiteral("sign"), key, package}), 0);
    const QByteArray signature = FileBytes(package + QStringLiteral(".sig"));

    EXPECT_TRUE(package_signature::VerifyFile(package, signature, publicKey));
    // A sound signature must fail under another pair's key, and so must a malformed signature or
    // an empty key. An empty key must not mean that the check is skipped.
    EXPECT_FALSE(package_signature::VerifyFile(package, signature, package_signature::MakeKeyPair().publicKey));
    EXPECT_FALSE(package_signature::VerifyFile(package, "not base64!", publicKey));
    EXPECT_FALSE(package_signature::VerifyFile(package, signature, QByteArray()));
    ASSERT_TRUE(testsupport::writeFile(package, QByteArray(99999, 'p') + 'q'));
    EXPECT_FALSE(package_signature::VerifyFile(package, signature, publicKey));
    // A second keygen never overwrites a secret key.
    QProcess again;
    // Exit code 1 comes from the tool itself; a crash or a time-out would give -1.
    EXPECT_EQ(runToEnd(again, QStringLiteral(RENEWER_SIGN), {QStringLiteral("keygen"), key}), 1);
}
