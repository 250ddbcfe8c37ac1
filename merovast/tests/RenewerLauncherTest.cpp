/*
 * Checks when CRenewerLauncher starts the updater in the program folder, and what a run leaves in
 * the settings, the folder and the log. The fixture points MEROVAST_PROGRAM_DIR at a temporary
 * folder and puts its own starter, date and log in place of the real ones. The tests then call
 * Run() and compare its result with the recorded starts and the stored RenewerRunTime. Launcher,
 * settings and log slot are process-wide singletons, so TearDown() has to take the fixture's hooks
 * out again.
 */
#include "formwell/tests/FormwellTestSupport.h"
#include "formwell/model/MerovastIni.h"
#include "formwell/model/vlSingleton.h"
#include "merovast/launcher/RenewerLauncher.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class RenewerLauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept apart from the value so that TearDown() can tell a variable that was unset from one
        // that was set but empty.
        m_hadProgramDir = qEnvironmentVariableIsSet("MEROVAST_PROGRAM_DIR");
        m_previousProgramDir = qgetenv("MEROVAST_PROGRAM_DIR");
        m_program = testsupport::makeTempDir(QStringLiteral("program"));
        qputenv("MEROVAST_PROGRAM_DIR", QFile::encodeName(m_program));
        singleton::CMerovastIni::Singleton().WritePrivateProfileStringW(QStringLiteral("main"),
                                                                       QStringLiteral("RenewerRunTime"), QString());
        platform::profile::deleteKey(singleton::CMerovastIni::Singleton().GetPath(), QStringLiteral("main"),
                                     QStringLiteral("RenewerRunTime"));
        vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, static_cast<mylog::IWriteLog*>(&m_log));
        CRenewerLauncher& launcher = CRenewerLauncher::Singleton();
        // Records the program path instead of launching anything; returning true reports a
        // successful start.
        launcher.SetStarter([this](const QString& program) {
            m_started << program;
            return true;
        });
        // The date is read from m_today at the time of the call, so a test can move to another day
        // between two runs.
        launcher.SetToday([this] { return m_today; });
    }

    void TearDown() override
    {
        // Both hooks capture this fixture, while the launcher outlives it; left in place they
        // would point to a destroyed object.
        CRenewerLauncher::Singleton().SetStarter({});
        CRenewerLauncher::Singleton().SetToday({});
        vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, nullptr);
        // Later tests of the same process find their program folder again.
        if (m_hadProgramDir)
            qputenv("MEROVAST_PROGRAM_DIR", m_previousProgramDir);
        else
            qunsetenv("MEROVAST_PROGRAM_DIR");
    }

    QString RunTime() const
    {
        return singleton::CMerovastIni::Singleton().GetPrivateProfileStringW(QStringLiteral("main"),
                                                                            QStringLiteral("RenewerRunTime"),
                                                                            QStringLiteral("<none>"));
    }

    void SetInstall(const QString& value)
    {
        ASSERT_TRUE(platform::profile::writeString(m_program + QStringLiteral("/Renewer.ini"), QStringLiteral("setting"),
                                                   QStringLiteral("install"), value));
    }

    QString m_program;
    bool m_hadProgramDir = false;
    QByteArray m_previousProgramDir;
    // Stored as two digits each of year, month and day: 2010-12-15 becomes "101215".
    QDate m_today = QDate(2010, 12, 15);
    QStringList m_started;
    formwelltest::RecordingLog m_log;
};

} // namespace

TEST_F(RenewerLauncherTest, StartsWhenForcedPendingOrFirstOfTheDay)
{
    const struct {
        const char* what;
        bool forced;
        const char* install;  // nullptr: no Renewer.ini
        const char* stored;   // nullptr: no RenewerRunTime
        bool starts;
    } cases[] = {
        {"first start ever", false, nullptr, nullptr, true},
        {"second start of the day", false, nullptr, "101215", false},
        {"first start of the next day", false, nullptr, "101214", true},
        {"same digits another year", false, "0", "091215", true},
        {"forced the same day", true, nullptr, "101215", true},
        {"pending install the same day", false, "1", "101215", true},
        {"install cleared the same day", false, "0", "101215", false},
        {"install not a plain 1", false, "yes", "101215", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a pending install from an earlier row would carry over into the next.
        QFile::remove(m_program + QStringLiteral("/Renewer.ini"));
        if (c.install)
            SetInstall(QString::fromLatin1(c.install));
        // A null leaves the key as it is, which means absent just for the first row, because that
        // row's start stores "101215". Later rows therefore give their own value.
        if (c.stored)
            singleton::CMerovastIni::Singleton().WritePrivateProfileStringW(
                QStringLiteral("main"), QStringLiteral("RenewerRunTime"), QString::fromLatin1(c.stored));
        m_started.clear();
        EXPECT_EQ(CRenewerLauncher::Singleton().Run(c.forced), c.starts);
        EXPECT_EQ(m_started, c.starts ? QStringList{m_program + QStringLiteral("/renewer")} : QStringList{});
        // A start stores today's date and a skipped one leaves the old value. Rows that expect no
        // start must therefore have a stored date to compare with.
        EXPECT_EQ(RunTime(), c.starts ? QStringLiteral("101215") : QString::fromLatin1(c.stored));
    }
}

TEST_F(RenewerLauncherTest, FailedStartStillStoresTheDate)
{
    CRenewerLauncher::Singleton().SetStarter([](const QString&) { return false; });
    EXPECT_FALSE(CRenewerLauncher::Singleton().Run(false));
    EXPECT_EQ(RunTime(), QStringLiteral("101215"));
    // The real starter with no updater in the folder fails the same way.
    CRenewerLauncher::Singleton().SetStarter({});
    // The failed start has already stored 101215, so another unforced run that day would be
    // skipped before it reached the real starter.
    m_today = m_today.addDays(1);
    EXPECT_FALSE(CRenewerLauncher::Singleton().Run(false));
    EXPECT_EQ(RunTime(), QStringLiteral("101216"));
}

TEST_F(RenewerLauncherTest, WaitingCopyReplacesTheUpdaterAndNothingStarts)
{
    ASSERT_TRUE(testsupport::writeFile(m_program + QStringLiteral("/renewer"), "old updater"));
    ASSERT_TRUE(testsupport::writeFile(m_program + QStringLiteral("/renewe_"), "new updater"));
    ASSERT_TRUE(QFile::setPermissions(m_program + QStringLiteral("/renewe_"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // Forced and pending would each cause a start on its own; the waiting copy takes precedence
    // over both.
    SetInstall(QStringLiteral("1"));
    EXPECT_FALSE(CRenewerLauncher::Singleton().Run(true));
    EXPECT_EQ(testsupport::readFile(m_program + QStringLiteral("/renewer")), "new updater");
    // Only the waiting copy was given the execute permission here, so it must survive the
    // replacement.
    EXPECT_TRUE(QFileInfo(m_program + QStringLiteral("/renewer")).isExecutable());
    EXPECT_FALSE(QFile::exists(m_program + QStringLiteral("/renewe_")));
    EXPECT_TRUE(m_started.isEmpty());
    // The replacement does not use up the day's start, as no date is stored.
    EXPECT_EQ(RunTime(), QStringLiteral("<none>"));
    EXPECT_EQ(m_log.lines, QStringList{QStringLiteral("成功重命名 renewer")});

    // The next start runs the new updater.
    EXPECT_TRUE(CRenewerLauncher::Singleton().Run(false));
}

TEST_F(RenewerLauncherTest, WaitingCopyThatCannotBePutInPlaceWaitsForTheNextStart)
{
    // A folder with something in it can be neither overwritten by a rename nor removed like a
    // plain file, so the replacement has to fail.
    ASSERT_TRUE(QDir().mkpath(m_program + QStringLiteral("/renewer/in-the-way")));
    ASSERT_TRUE(testsupport::writeFile(m_program + QStringLiteral("/renewe_"), "new updater"));
    EXPECT_FALSE(CRenewerLauncher::Singleton().Run(true));
    EXPECT_EQ(testsupport::readFile(m_program + QStringLiteral("/renewe_")), "new updater");
    EXPECT_TRUE(m_started.isEmpty());
    EXPECT_TRUE(m_log.lines.isEmpty());
}
