/*
 * Checks the text log by writing through its singleton and reading the file back. The suite sets
 * up one run file that the tests share, so each test remembers the file's size at its start and
 * compares only what was added since. Because the log's switches outlive a test, SetUp opens the
 * log and turns the time stamp on again. The base folder has to be set before the file name is
 * asked for, and the name before output is redirected to it.
 */
#include "corestone/mylog/AceWriteLog.h"
#include "corestone/mylog/LogDirectory.h"
#include "corestone/mylog/LogRedirectToFile.h"
#include "corestone/mylog/WriteLogToFile.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/folders/AppFolders.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <ace/Init_ACE.h>
#include "platform/testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

using mylog::CWriteLogToFile;

namespace {

} // namespace

// Sets the log up as the program does at start: ACE, the base folder below the mapped
// "C:\Temp", this run's file.
class Log : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ACE::init();
        s_base = platform::tempRoot() + u"/Vorlin/Merovast/"_qs;
        mylog::CLogDirectory::Singleton().Init(s_base);
        // The file name holds the time to the second. The clock is read before and after, so a
        // second that ticks over in between still leaves one of the two names matching.
        const QDateTime before = QDateTime::currentDateTime();
        s_path = mylog::CLogDirectory::Singleton().PathNameByCurrentTime();
        s_expected = {before, QDateTime::currentDateTime()};
        mylog::CLogRedirectToFile::Singleton().Init(s_path);
    }

    static void TearDownTestSuite() { ACE::fini(); }

    void SetUp() override
    {
        // The previous test may have closed the log or switched the stamp off.
        CWriteLogToFile::Singleton().OpenLog();
        CWriteLogToFile::Singleton().EnableTimeStamp(true);
        m_seen = testsupport::readFile(s_path).size();
    }

    // What was written since the last call.
    QByteArray written()
    {
        // Rereads the whole file, so a line must have reached the file by the time the output call
        // returns.
        const QByteArray all = testsupport::readFile(s_path);
        const QByteArray added = all.mid(m_seen);
        m_seen = all.size();
        return added;
    }

    static QString fileName(const QDateTime& t)
    {
        // For 15 December 2026, 01:09:04 this gives 2026/12/15/01h09m04s.txt below the base
        // folder.
        return s_base + t.toString(u"yyyy/MM/dd/hh'h'mm'm'ss's'"_qs) + u".txt"_qs;
    }

    static inline QString s_base;
    static inline QString s_path;
    static inline std::pair<QDateTime, QDateTime> s_expected;
    qsizetype m_seen = 0;
};

TEST_F(Log, RunFileLivesInItsDayFolder)
{
    EXPECT_TRUE(s_path == fileName(s_expected.first) || s_path == fileName(s_expected.second)) << s_path.toStdString();
    EXPECT_TRUE(QFileInfo(QFileInfo(s_path).path()).isDir());
    EXPECT_EQ(mylog::CLogDirectory::Singleton().GetYMD_Dir(QDateTime(QDate(2026, 12, 15), QTime(1, 9, 4))),
              s_base + u"2026/12/15/"_qs);
    EXPECT_EQ(mylog::CLogDirectory::Singleton().GetYMD_Dir(QDateTime(QDate(2027, 1, 2), QTime(23, 59, 59))),
              s_base + u"2027/01/02/"_qs);
}

TEST_F(Log, LinesCarryTheStampUntilItIsSwitchedOff)
{
    CWriteLogToFile& log = CWriteLogToFile::Singleton();
    log.Output(u"开始"_qs);
    const QByteArray stamped = written();
    // The stamp stands in single quotes and contains a time as hh:mm:ss; whatever surrounds the
    // time is left open. A comma, the text and a single newline follow.
    const QRegularExpression form(u"^'[^'\\n]*\\d\\d:\\d\\d:\\d\\d[^'\\n]*',开始\\n$"_qs);
    EXPECT_TRUE(form.match(platform::fromAnsi(stamped)).hasMatch()) << stamped.toStdString();
    EXPECT_TRUE(stamped.endsWith("'," + platform::toAnsi(u"开始"_qs) + '\n')) << "the text is in the ANSI code page";

    log.EnableTimeStamp(false);
    log.Output(u"开始"_qs);
    log.OutputFormatW(u"%s: %d 根, %.2f 吨"_qs, u"钢梁"_qs, 12, 3.125);
    // 3.125 has an exact binary value, so this is a true tie, and it has to round up to 3.13
    // rather than to the even 3.12.
    EXPECT_EQ(written(), platform::toAnsi(u"开始\n钢梁: 12 根, 3.13 吨\n"_qs));
}

TEST_F(Log, NarrowFormatIsCutAt511Bytes)
{
    CWriteLogToFile& log = CWriteLogToFile::Singleton();
    log.EnableTimeStamp(false);
    const QString text = QString(600, u'x');
    log.OutputFormat("%s", text);
    // The newline is added after the cut and does not count towards the 511 bytes.
    EXPECT_EQ(written(), QByteArray(511, 'x') + '\n');

    // A double-byte character is not split at the limit.
    log.OutputFormat("ab%s", QString(300, u'钢'));
    // "ab" leaves 509 bytes, room for 254 characters of two bytes each. That makes 510 bytes in
    // all; the last byte would hold half a character and is dropped.
    QByteArray expected = "ab" + platform::toAnsi(QString(254, u'钢')) + '\n';
    EXPECT_EQ(written(), expected);
}

TEST_F(Log, SwitchesOffAndOnAtRunTime)
{
    CWriteLogToFile& log = CWriteLogToFile::Singleton();
    QCheckBox box;
    box.setChecked(true);
    log.CloseLog();
    log.Output(u"lost"_qs);
    log.OutputFormatW(u"%d"_qs, 1);
    log.OutputFormat("%d", 2);
    EXPECT_EQ(written(), QByteArray());
    // With true the box is set from the log's state; with false, further down, the log is switched
    // to match the box.
    log.Update(&box, true);
    EXPECT_FALSE(box.isChecked());

    log.OpenLog();
    log.EnableTimeStamp(false);
    log.Output(u"back"_qs);
    EXPECT_EQ(written(), QByteArray("back\n"));
    log.Update(&box, true);
    EXPECT_TRUE(box.isChecked());

    // Without refresh the box decides.
    box.setChecked(false);
    log.Update(&box, false);
    log.Output(u"lost again"_qs);
    EXPECT_EQ(written(), QByteArray());
    box.setChecked(true);
    log.Update(&box, false);
    log.Output(u"on"_qs);
    EXPECT_EQ(written(), QByteArray("on\n"));
}

TEST_F(Log, SecondStartAppendsToTheSameFile)
{
    CWriteLogToFile& log = CWriteLogToFile::Singleton();
    log.EnableTimeStamp(false);
    log.Output(u"first run"_qs);
    const QByteArray before = testsupport::readFile(s_path);
    // Initialising again with the same path stands in for a second program start; what the file
    // already holds must be kept.
    mylog::CLogRedirectToFile::Singleton().Init(s_path);
    log.Output(u"second run"_qs);
    EXPECT_EQ(testsupport::readFile(s_path), before + "second run\n");
}
