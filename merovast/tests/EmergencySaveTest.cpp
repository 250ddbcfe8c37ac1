#include "merovast/frame/EmergencySave.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testsupport::u;

TEST(EmergencySavePath, LiesBesideTheProjectAndNeverOnAnExistingFile)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("emergency"));
    const QDateTime at(QDate(2026, 12, 17), QTime(9, 5, 7));
    const struct {
        QString project;
        QString expected;
    } cases[] = {
        {dir + u("/厂房.kqd"), dir + u("/厂房.紧急保存-20261217-090507.kqd")},
        {dir + u("/a.b.KQD"), dir + u("/a.b.紧急保存-20261217-090507.KQD")},
        {dir + u("/noext"), dir + u("/noext.紧急保存-20261217-090507.kqd")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(merovast::EmergencySavePath(c.project, at), c.expected) << c.project.toStdString();

    ASSERT_TRUE(testsupport::writeFile(cases[0].expected, "earlier"));
    ASSERT_TRUE(testsupport::writeFile(dir + u("/厂房.紧急保存-20261217-090507-2.kqd"), "earlier"));
    EXPECT_EQ(merovast::EmergencySavePath(cases[0].project, at), dir + u("/厂房.紧急保存-20261217-090507-3.kqd"));
}

// A project whose name is near the longest a file system takes: the emergency file's name is
// shortened by whole characters, its date, time and suffix kept, so the save can be made.
TEST(EmergencySavePath, ShortensAProjectNameTooLongForTheAddedDateAndTime)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("emergency"));
    const QDateTime at(QDate(2026, 12, 17), QTime(9, 5, 7));
    const QString tail = u(".紧急保存-20261217-090507.kqd");
    for (const QString& name : {QString(83, QChar(0x5382)), QString(250, u'a'), QString(40, QChar(0x5382))}) {
        const QString path = merovast::EmergencySavePath(dir + u'/' + name + QStringLiteral(".kqd"), at);
        const QString file = QFileInfo(path).fileName();
        ASSERT_TRUE(file.endsWith(tail)) << file.toStdString();
        const QString kept = file.chopped(tail.size());
        EXPECT_TRUE(name.startsWith(kept)) << file.toStdString();
        EXPECT_LE(QFile::encodeName(file).size(), 255) << file.toStdString();
        // Shortened only as far as needed: one more character would not fit.
        if (kept.size() < name.size()) {
            EXPECT_GT(QFile::encodeName(name.left(kept.size() + 1) + tail).size(), 255) << file.toStdString();
        }
        EXPECT_TRUE(testsupport::writeFile(path, "saved")) << file.toStdString();
    }
}
