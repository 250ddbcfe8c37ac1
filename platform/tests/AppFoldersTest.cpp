/*
 * Checks the folder paths the platform layer reports, and its file lookup that ignores case, the
 * latter against real folders on disk. The first two tests lean on the environment of the whole
 * process: one expects folders below the test root, the other takes a variable away and puts it
 * back. The lookup tests build temporary trees of their own.
 */
#include "platform/folders/AppFolders.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(AppFolders, FoldersFollowTheEnvironment)
{
    const QString root = testsupport::tempRoot();
    EXPECT_EQ(platform::programDir(), root + QStringLiteral("/program"));
    EXPECT_EQ(platform::commonAppDataDir(), root + QStringLiteral("/config"));
    // Two functions share this name: the platform's answer is the "state" folder below the root
    // that testsupport returns.
    EXPECT_EQ(platform::tempRoot(), root + QStringLiteral("/state"));
    EXPECT_EQ(platform::downloadsDir(), root + QStringLiteral("/cache/VorlinDownloads"));
}

TEST(AppFolders, ProgramDirFallsBackToTheExecutable)
{
    const QByteArray saved = qgetenv("MEROVAST_PROGRAM_DIR");
    qunsetenv("MEROVAST_PROGRAM_DIR");
    const QString dir = platform::programDir();
    // Put back at once, because the variable belongs to the whole process and other tests expect
    // the program folder it names.
    qputenv("MEROVAST_PROGRAM_DIR", saved);
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/platform_tests"))) << dir.toStdString();
}

TEST(AppFolders, ResolvesNamesIgnoringCase)
{
    const QString dir = testsupport::makeTempDir();
    QDir().mkpath(dir + QStringLiteral("/Merovast Sys"));
    QFile file(dir + QStringLiteral("/Merovast Sys/Merovast.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // The third case has an existing folder in the wrong case but no such file: the name comes
    // back exactly as asked, folder part included.
    const struct {
        QString asked;
        QString expected;
    } cases[] = {
        {dir + QStringLiteral("/Merovast Sys/Merovast.ini"), dir + QStringLiteral("/Merovast Sys/Merovast.ini")},
        {dir + QStringLiteral("/merovast sys/MEROVAST.INI"), dir + QStringLiteral("/Merovast Sys/Merovast.ini")},
        {dir + QStringLiteral("/merovast sys/missing.ini"), dir + QStringLiteral("/merovast sys/missing.ini")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::resolveFileName(c.asked), c.expected) << c.asked.toStdString();
}

// A name looked up ignoring case is looked up where the system reaches: ".." after a linked
// folder goes up from the folder the link leads to, as it does when the file is opened, never
// from the link's own folder as the tidied text would.
TEST(AppFolders, ResolvesNamesIgnoringCaseWhereTheSystemReaches)
{
    const QString dir = testsupport::makeTempDir();
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/p/t")) && QDir().mkpath(dir + QStringLiteral("/real/sub"))
                && QDir().mkpath(dir + QStringLiteral("/real/t")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/sub"), dir + QStringLiteral("/p/sub")));
    // Each candidate folder holds a match in its own spelling and with its own text, so both the
    // returned name and the content tell which one was reached.
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/real/t/MEROVAST.INI"), "real"));
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/p/t/merovast.ini"), "tidied"));

    const QString resolved = platform::resolveFileName(dir + QStringLiteral("/p/sub/../t/Merovast.ini"));
    EXPECT_EQ(resolved, dir + QStringLiteral("/p/sub/../t/MEROVAST.INI"));
    EXPECT_EQ(testsupport::readFile(resolved), "real");
    EXPECT_EQ(platform::resolveFileName(dir + QStringLiteral("/p/sub/../t/missing.ini")),
              dir + QStringLiteral("/p/sub/../t/missing.ini"));
}
