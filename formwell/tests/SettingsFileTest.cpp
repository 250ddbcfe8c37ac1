/*
 * Exercises the settings file through CMerovastIni and the program's data folder through
 * CMerovastSysDir, using real files and folders on disk. The first-use questions also depend on
 * vlSingleton, from which they take the log writer and the running version, so the fixture fills
 * and clears that table around each case. Failed writes are judged by their return value and by
 * the message boxes a recorder collects. One case starts this program again as a child, to have a
 * settings folder on a read-only disk.
 */
#include "corestone/services/ProdVersion.h"
#include "formwell/model/MerovastIni.h"
#include "formwell/model/MerovastSysDir.h"
#include "formwell/model/vlSingleton.h"
#include "formwell/tests/FormwellTestSupport.h"
#include "platform/archive/CFile.h"
#include "platform/file/WriteError.h"
#include "platform/folders/AppFolders.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

using singleton::CMerovastIni;

namespace {

// Each case starts without a settings file, with a log writer in slot 13.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        formwelltest::removeSettingsFile();
        vlSingleton::Singleton().Clear();
        // IsFirstUse and IsFirstUseCurVersion write to this log and throw when its slot is empty,
        // so it must be set before either is called.
        vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, static_cast<mylog::IWriteLog*>(&log));
    }
    void TearDown() override
    {
        // The table would otherwise keep a pointer to log, which is destroyed with the fixture.
        vlSingleton::Singleton().Clear();
        formwelltest::removeSettingsFile();
    }
    static CMerovastIni& ini() { return CMerovastIni::Singleton(); }

    formwelltest::RecordingLog log;
};

} // namespace

TEST_F(SettingsFile, LivesInTheVorlinFolderOfTheCommonData)
{
    EXPECT_EQ(ini().GetPath(), platform::commonAppDataDir() + QStringLiteral("/vorlin/merovast.ini"));
    EXPECT_TRUE(QDir(platform::commonAppDataDir() + QStringLiteral("/vorlin")).exists());
}

TEST_F(SettingsFile, FirstUseUntilTheVersionIsWritten)
{
    EXPECT_TRUE(ini().IsFirstUse());
    EXPECT_EQ(ini().GetProdVersion(), QString());
    ini().WriteProdVersion(QStringLiteral("3.0.13.0"));
    EXPECT_FALSE(ini().IsFirstUse());
    EXPECT_EQ(ini().GetProdVersion(), QStringLiteral("3.0.13.0"));
    // Each IsFirstUse call logs its name once, and reading or writing the version logs nothing, so
    // two calls leave exactly two lines.
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("CMerovastIni::IsFirstUse"), QStringLiteral("CMerovastIni::IsFirstUse")}));
    // Pins the bytes on disk: lines end in CR LF and there are no spaces around the equals sign.
    EXPECT_EQ(testsupport::readFile(ini().GetPath()), QByteArray("[main]\r\nProdVersion=3.0.13.0\r\n"));
}

TEST_F(SettingsFile, AFileNamedWithCapitalsIsTheSameFile)
{
    const QString capitalised = platform::commonAppDataDir() + QStringLiteral("/vorlin/Merovast.ini");
    // The file name, the section and the key all differ in case from what is asked for, and spaces
    // surround the equals sign; the version must still be found and come back trimmed.
    ASSERT_TRUE(testsupport::writeFile(capitalised, "[Main]\r\nprodversion = 2.1.0.4\r\n"));
    EXPECT_FALSE(ini().IsFirstUse());
    EXPECT_EQ(ini().GetProdVersion(), QStringLiteral("2.1.0.4"));
    QFile::remove(capitalised);
}

TEST_F(SettingsFile, NewVersionComparesEveryDottedNumber)
{
    misc::CProdVersion running(QStringLiteral("3.0.13.0"));
    vlSingleton::Singleton().Set(vlSingleton::TYPE_PROD_VERSION, &running);
    const struct {
        const char16_t* stored;
        bool newer;
    } cases[] = {
        {u"3.0.12.1", true},
        {u"3.0.13.9", false},
        {u"3.0.13.0", false},
        {u"2.9.14.0", true}, // an older major version with a larger third number
        {u"3.1.0.0", false},
        {u"9.9.6.9", false},
        {u"3.0", true}, // short texts count their missing numbers as 0
        {u"3.0.13", false},
        {u"", true},
        {u"版本", true},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        ini().WriteProdVersion(stored);
        EXPECT_EQ(ini().IsFirstUseCurVersion(), c.newer) << "stored " << stored.toStdString();
    }
    QFile::remove(ini().GetPath());
    EXPECT_TRUE(ini().IsFirstUseCurVersion()) << "no stored version";
    // One log line for each of the ten cases and one for the call after the file was removed, 11
    // in all.
    EXPECT_EQ(log.lines.count(QStringLiteral("CMerovastIni::IsFirstUseCurVersion")), std::size(cases) + 1);
}

TEST_F(SettingsFile, FirstUseQuestionsThrowOnEmptySlots)
{
    vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, nullptr);
    // Without a log writer both questions throw, whatever the file holds.
    EXPECT_THROW(ini().IsFirstUse(), std::overflow_error);
    EXPECT_THROW(ini().IsFirstUseCurVersion(), std::overflow_error);

    vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, static_cast<mylog::IWriteLog*>(&log));
    try {
        ini().IsFirstUseCurVersion();
        ADD_FAILURE() << "no exception without a running version";
    } catch (const std::overflow_error& error) {
        // With the log back in place, the next thing asked for is the running version in slot 14,
        // which is still empty.
        EXPECT_STREQ(error.what(), " vlSingleton::Get(14)");
    }
    // The name is logged before the version is fetched, so the call that throws still leaves its
    // line. The two earlier calls had no log to write to.
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("CMerovastIni::IsFirstUseCurVersion")});
}

TEST_F(SettingsFile, ReadsFallBackAndLongValuesComeBackWhole)
{
    // Neither the section nor the key exists yet, so the given default comes back.
    EXPECT_EQ(ini().GetPrivateProfileStringW(QStringLiteral("页脚"), QStringLiteral("左"), QStringLiteral("无")), QStringLiteral("无"));
    EXPECT_EQ(ini().GetPrivateProfileIntW(QStringLiteral("CParamGrid"), QStringLiteral("COL1"), 75), 75u);

    EXPECT_TRUE(ini().WritePrivateProfileStringW(QStringLiteral("CParamGrid"), QStringLiteral("COL1"), QStringLiteral("120")));
    // The %d is plain text here and must survive writing and reading unformatted.
    EXPECT_TRUE(ini().WritePrivateProfileStringW(QStringLiteral("页脚"), QStringLiteral("左"), QStringLiteral("第%d页")));
    // Section and key are found whatever their case: cparamgrid and col1 reach the value written
    // under CParamGrid and COL1.
    EXPECT_EQ(ini().GetPrivateProfileIntW(QStringLiteral("cparamgrid"), QStringLiteral("col1"), 75), 120u);
    EXPECT_EQ(ini().GetPrivateProfileStringW(QStringLiteral("页脚"), QStringLiteral("左"), QString()), QStringLiteral("第%d页"));

    // A value beyond a 1,023-character read buffer would come back cut and be lost at
    // the next write.
    QString longValue;
    // The letters run from a to z over and over for 1,500 characters, so a value that is cut short
    // cannot equal the original.
    for (int i = 0; i < 1500; ++i)
        longValue += QChar(u'a' + i % 26);
    EXPECT_TRUE(ini().WritePrivateProfileStringW(QStringLiteral("main"), QStringLiteral("Long"), longValue));
    EXPECT_EQ(ini().GetPrivateProfileStringW(QStringLiteral("main"), QStringLiteral("Long"), QString()), longValue);
}

TEST_F(SettingsFile, AFailedWriteReturnsFalseAndIsTold)
{
    // A folder in the settings file's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(ini().GetPath()));
    testsupport::MessageBoxRecorder boxes;
    EXPECT_FALSE(ini().WritePrivateProfileStringW(QStringLiteral("main"), QStringLiteral("ProdVersion"), QStringLiteral("1.0.0.0")));
    // Reading with the folder in the way gives an empty version and adds no message of its own.
    EXPECT_EQ(ini().GetProdVersion(), QString());
    // The empty folder has to go before the last write of this case can put a file in its place.
    QDir().rmdir(ini().GetPath());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无法保存设置文件“") + ini().GetPath() + QStringLiteral("”：")
                                         + platform::writeFailureReason(EISDIR) + QStringLiteral("。")});
    // A write that gets through ends the failure, so that the next one is told again.
    EXPECT_TRUE(ini().WritePrivateProfileStringW(QStringLiteral("main"), QStringLiteral("ProdVersion"), QStringLiteral("1.0.0.0")));
}

// Run only as a child of AFolderThatCannotBeMadeIsToldOnceAndMadeWhenItCan, whose read-only
// disk holds the configuration folder named in MEROVAST_READONLY_CONFIG: the settings file's
// folder could not be made when the program started.
TEST(SettingsFileChild, DISABLED_WritesWhereTheFolderCannotBeMade)
{
    const QString config = qEnvironmentVariable("MEROVAST_READONLY_CONFIG");
    ASSERT_FALSE(config.isEmpty());
    // Set before the first use of the settings object in this process, so that its path falls
    // inside the read-only folder; the ASSERT on the path confirms it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    CMerovastIni& ini = CMerovastIni::Singleton();
    const QString path = config + QStringLiteral("/vorlin/merovast.ini");
    ASSERT_EQ(ini.GetPath(), path);

    testsupport::MessageBoxRecorder boxes;
    EXPECT_FALSE(ini.WritePrivateProfileStringW(QStringLiteral("Option"), QStringLiteral("ShowSSAreaRow"), QStringLiteral("0")));
    EXPECT_FALSE(ini.WritePrivateProfileStringW(QStringLiteral("Option"), QStringLiteral("ShowSSAreaRow"), QStringLiteral("1")));
    // The third failing write in a row. Together they may show only one message, even though this
    // one concerns another section and key.
    ini.WriteProdVersion(QStringLiteral("3.0.13.0"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("无法保存设置文件“") + path + QStringLiteral("”：没有写入权限。")});
    // Nothing reached the disk or was kept in memory, so the default of 7 comes back and not the 0
    // or 1 from the failed writes.
    EXPECT_EQ(ini.GetPrivateProfileIntW(QStringLiteral("Option"), QStringLiteral("ShowSSAreaRow"), 7), 7u);
}

// An option changed where the settings folder cannot be made is told once, with the reason the
// disk gives; where the folder can be made again, the change makes it and is written.
TEST_F(SettingsFile, AFolderThatCannotBeMadeIsToldOnceAndMadeWhenItCan)
{
    testsupport::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no read-only disk can be had: " << disk.how().toStdString();
    // The configuration folder must be made while the disk can still be written; only the vorlin
    // folder inside it is left for the child to fail on.
    ASSERT_TRUE(QDir().mkpath(disk.path() + QStringLiteral("/config")));
    ASSERT_TRUE(disk.remountReadOnly());
    // A second process is needed because the settings object is a singleton, and the one in this
    // process already works in its own folder.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MEROVAST_READONLY_CONFIG"), disk.path() + QStringLiteral("/config"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child test is disabled so that ordinary runs pass it by. The first flag lets it run, and
    // the filter keeps the child to that single test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=SettingsFileChild.DISABLED_WritesWhereTheFolderCannotBeMade")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matches no test can also end with exit code 0, so the output must show that
    // one test really ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

    // This process's settings folder gone, on a disk where it may be made: the next change makes it.
    const QString folder = QFileInfo(ini().GetPath()).path();
    const QString aside = folder + QStringLiteral("-aside");
    // The folder is moved aside instead of deleted, so that its contents can be put back
    // afterwards.
    ASSERT_TRUE(QDir().rename(folder, aside));
    const bool written =
        ini().WritePrivateProfileStringW(QStringLiteral("Option"), QStringLiteral("ShowSSAreaRow"), QStringLiteral("0"));
    const QByteArray bytes = testsupport::readFile(ini().GetPath());
    // The result and the bytes are already held in variables. The newly made folder is removed
    // first, since the old one cannot be renamed onto a folder that exists.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().rename(aside, folder));
    EXPECT_TRUE(written);
    EXPECT_EQ(bytes, QByteArray("[Option]\r\nShowSSAreaRow=0\r\n"));
}

TEST(SystemDataFolder, OpensFilesBesideTheProgram)
{
    CMerovastSysDir& sysDir = CMerovastSysDir::Singleton();
    // The folder text ends in a slash, so file names are appended to it directly.
    EXPECT_EQ(sysDir.GetDir(), platform::programDir() + QStringLiteral("/Merovast Sys/"));
    EXPECT_EQ(sysDir.GetPictureDir(), platform::programDir() + QStringLiteral("/Merovast Sys/图形/"));

    ASSERT_TRUE(QDir().mkpath(sysDir.GetDir()));
    const QString name = QStringLiteral("打开测试.txt");
    // Four bytes: FF FE, the letter a and the literal's closing zero, which together are a UTF-16
    // byte order mark and one character. The literal is split because "\xFEa" would be read as one
    // longer hex escape.
    ASSERT_TRUE(testsupport::writeFile(sysDir.GetDir() + name, QByteArray("\xFF\xFE" "a", 4)));

    platform::CFile file;
    ASSERT_TRUE(sysDir.OpenFile(name, file, platform::CFile::modeRead));
    char bytes[8] = {};
    // The buffer has room for 8 bytes, but the count is the file's own 4: the byte order mark is
    // read like any other data.
    EXPECT_EQ(file.Read(bytes, sizeof bytes), 4u);
    EXPECT_EQ(file.GetFilePath(), sysDir.GetDir() + name);
    file.Close();

    // Nothing is shown for a missing file (the test main fails any message box).
    platform::CFile missing;
    EXPECT_FALSE(sysDir.OpenFile(QStringLiteral("没有.txt"), missing, platform::CFile::modeRead));
    EXPECT_FALSE(missing.IsOpen());
    QFile::remove(sysDir.GetDir() + name);
}

TEST(SystemDataFolder, FindsAFileWhoseNameDiffersInCase)
{
    CMerovastSysDir& sysDir = CMerovastSysDir::Singleton();
    ASSERT_TRUE(QDir().mkpath(sysDir.GetDir()));
    ASSERT_TRUE(testsupport::writeFile(sysDir.GetDir() + QStringLiteral("SteelGrade.INI"), "x"));
    platform::CFile file;
    // On a file system that tells case apart the exact name does not exist, so OpenFile has to
    // find the file by a comparison that ignores case.
    EXPECT_TRUE(sysDir.OpenFile(QStringLiteral("steelgrade.ini"), file, platform::CFile::modeRead));
    file.Close();
    QFile::remove(sysDir.GetDir() + QStringLiteral("SteelGrade.INI"));
}
