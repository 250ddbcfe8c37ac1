#include "merovast/frame/EmergencySave.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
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
