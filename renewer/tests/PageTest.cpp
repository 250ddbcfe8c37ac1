/*
 * Checks the updater's model code without a network: version comparison, page parsing, digest
 * checks, progress text and the daily log. The page tests feed bytes in through ParsePage or the
 * setters and read the outcome through the getters. The log tests share the CUpdateLog singleton,
 * so they put in a fixed clock, write, and take the clock away again before they read the file
 * back.
 */
#include "RenewerTestSupport.h"

#include "platform/codepage/AnsiCodePage.h"
#include "platform/testsupport/TestEnvironment.h"
#include "renewer/model/ProgressNotifier.h"
#include "renewer/model/UpdateInfo.h"
#include "renewer/model/UpdateLog.h"

#include <QFile>
#include <QRegularExpression>

using namespace renewer_test;

TEST(UpdateVersion, OnlyTheThirdPartOfFourPartVersionsDecides)
{
    const struct {
        const char* installed;
        const char* page;
        bool update;
    } cases[] = {
        {"6.0.10.0", "6.0.10.0", false}, {"6.0.10.0", "5.9.11.0", true},  {"6.0.10.0", "7.0.10.0", false},
        {"6.0.10", "6.0.11.0", false},   {"6.0.10.0", "6.0.11.0.1", false}, {"", "6.0.11.0", false},
        {"6.0.10.0", "", false},         {"6.0.9.0", "6.0.10.0", true},    {"6.0.11.0", "6.0.10.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUpdateInfo::IsNewer(QString::fromLatin1(c.installed), QString::fromLatin1(c.page)), c.update)
            << c.installed << " -> " << c.page;
}

TEST(UpdatePage, GroupsGiveVersionAddressesAndDigest)
{
    CUpdateInfo info(QStringLiteral("6.0.10.0"));
    ASSERT_TRUE(info.ParsePage(Page(QStringLiteral("6.0.11.0"),
                                    {QStringLiteral("http://a.example/p.zip"), QStringLiteral("ftp://b.example/p.zip")},
                                    QStringLiteral("0123456789abcdefABCDEF0123456789"))));
    EXPECT_EQ(info.GetPageVersion(), QStringLiteral("6.0.11.0"));
    EXPECT_TRUE(info.IsUpdateNeeded());
    EXPECT_EQ(info.GetAddresses(), QStringList({QStringLiteral("http://a.example/p.zip"), QStringLiteral("ftp://b.example/p.zip")}));
    EXPECT_EQ(info.GetPageDigest(), QStringLiteral("0123456789abcdefABCDEF0123456789"));

    // The labels are GBK bytes: the same page in UTF-8 does not match, nor does a page without them.
    CUpdateInfo other(QStringLiteral("6.0.10.0"));
    EXPECT_FALSE(other.ParsePage(platform::fromAnsi(Page(QStringLiteral("6.0.11.0"), {}, {})).toUtf8()));
    EXPECT_FALSE(other.ParsePage("<html>nothing here</html>"));
}

TEST(UpdatePage, AddressBlockSplitsAtBrInAnyCase)
{
    CUpdateInfo info(QString{});
    // A piece without a scheme is dropped, and the last piece keeps its two leading spaces, so the
    // split does not trim.
    info.SetAddressBlock("no scheme here<br>http://one.example/a.zip<BR>  https://two.example/b.zip");
    EXPECT_EQ(info.GetAddresses(),
              QStringList({QStringLiteral("http://one.example/a.zip"), QStringLiteral("  https://two.example/b.zip")}));
}

TEST(UpdatePage, DigestComparesHexDigitsInEitherCase)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/file");
    ASSERT_TRUE(testsupport::writeFile(path, "package bytes"));
    const QString md5 = QString::fromLatin1(Md5("package bytes"));
    for (const QString& digest : {md5, md5.toUpper()}) {
        CUpdateInfo info(QString{});
        info.SetPageDigest(digest.toLatin1());
        EXPECT_TRUE(info.CheckDigest(path)) << digest.toStdString();
    }
    CUpdateInfo wrong(QString{});
    wrong.SetPageDigest(Md5("other bytes"));
    EXPECT_FALSE(wrong.CheckDigest(path));
    // With an empty digest and a file that does not exist there is nothing to compare, and that
    // must not pass as a match.
    wrong.SetPageDigest(QByteArray());
    EXPECT_FALSE(wrong.CheckDigest(path + QStringLiteral(".missing")));
}

TEST(UpdateProgress, PercentRoundsHalfUp)
{
    // The fraction is scaled to 100 and halves go up: 0.374 is 37.4 and gives 37, 0.375 is 37.5
    // and gives 38. 0.999 gives 100, so the tip can show 100% shortly before the end.
    const struct {
        double fraction;
        int percent;
    } cases[] = {{0.0, 0}, {0.004, 0}, {0.005, 1}, {0.374, 37}, {0.375, 38}, {0.999, 100}, {1.0, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(CProgressNotifier::Percent(c.fraction), c.percent) << c.fraction;
    EXPECT_EQ(CProgressNotifier::TrayTip(37), QStringLiteral("松岚升级管理\n已经完成下载 37%"));
    EXPECT_EQ(CProgressNotifier::TrayTip(100), QStringLiteral("松岚升级管理\n已经完成下载 100%"));
}

TEST(UpdateLog, OneFilePerDayClosedWhenTheDayChanges)
{
    QDateTime now(QDate(2010, 12, 15), QTime(23, 59, 59, 123));
    CUpdateLog& log = CUpdateLog::Singleton();
    // The clock holds `now` by reference, so assigning `now` further down is enough to move the
    // log past midnight.
    log.SetClock([&] { return now; });
    const QString first = CUpdateLog::DayFilePath(now);
    EXPECT_TRUE(first.endsWith(QStringLiteral("/Vorlin/Renewer/2010/12/log_20101215.txt"))) << first.toStdString();
    // The whole text of this file is compared below, so lines left by an earlier run would break
    // the test. The second day's file is not removed, and therefore only its end is checked.
    QFile::remove(first);
    WriteUpdateLog(QStringLiteral("已经完成下载 100%"));
    now = QDateTime(QDate(2010, 12, 16), QTime(0, 0, 1, 7));
    // The percent signs must reach the file as they stand: a message is text, not a format.
    WriteUpdateLog(QStringLiteral("next day %d %s"));
    // The singleton outlives this test, and its clock refers to a local variable here.
    log.SetClock({});

    const QByteArray firstText = testsupport::readFile(first);
    // The first write of the new day adds the closing line to the old day's file. Milliseconds
    // take three digits, so 7 is written as 007.
    EXPECT_EQ(firstText, platform::toAnsi(QStringLiteral("2010/12/15 23:59:59:123 \t已经完成下载 100%\n"))
                  + "\n===============Finish Loging================\n\n");
    const QByteArray secondText = testsupport::readFile(CUpdateLog::DayFilePath(now));
    EXPECT_TRUE(secondText.endsWith("2010/12/16 00:00:01:007 \tnext day %d %s\n")) << secondText.toStdString();
}

TEST(UpdateLog, LongMessagesAreCut)
{
    const QDateTime now(QDate(2011, 1, 2), QTime(3, 4, 5));
    CUpdateLog::Singleton().SetClock([&] { return now; });
    QFile::remove(CUpdateLog::DayFilePath(now));
    WriteUpdateLog(QString(10000, u'x'));
    CUpdateLog::Singleton().SetClock({});
    const QByteArray text = testsupport::readFile(CUpdateLog::DayFilePath(now));
    // The count covers the whole file, which is why the file is removed first. The limit applies
    // to the message alone: the line break still follows the cut text.
    EXPECT_EQ(text.count('x'), CUpdateLog::kMaxMessageBytes);
    EXPECT_TRUE(text.endsWith("x\n"));
}
