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
    EXPECT_EQ(platform::tempRoot(), root + QStringLiteral("/state"));
    EXPECT_EQ(platform::downloadsDir(), root + QStringLiteral("/cache/VorlinDownloads"));
}

TEST(AppFolders, ProgramDirFallsBackToTheExecutable)
{
    const QByteArray saved = qgetenv("MEROVAST_PROGRAM_DIR");
    qunsetenv("MEROVAST_PROGRAM_DIR");
    const QString dir = platform::programDir();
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
