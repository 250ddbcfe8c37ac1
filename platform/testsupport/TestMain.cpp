// Shared main of the test programs: every test process gets private XDG folders and
// program folder, and a message box that nobody expects fails the running test.
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifdef MEROVAST_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace testsupport {
void installDefaults();
}

int main(int argc, char** argv)
{
    const QString root = testsupport::tempRoot();
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_STATE_HOME", "state"},     {"XDG_CACHE_HOME", "cache"},
        {"XDG_DATA_HOME", "data"},     {"XDG_RUNTIME_DIR", "runtime"}, {"MEROVAST_PROGRAM_DIR", "program"},
    };
    for (const auto& f : folders) {
        const QString path = root + u'/' + QString::fromLatin1(f.folder);
        QDir().mkpath(path);
        qputenv(f.variable, QFile::encodeName(path));
    }
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set here rather than in CTest's test properties, where a list of variables does not
    // survive the discovery of the test cases.
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("MEROVAST_SOURCE_DIR"))
        qputenv("MEROVAST_SOURCE_DIR", MEROVAST_SOURCE_TREE);

    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    testsupport::installDefaults();
    return RUN_ALL_TESTS();
}
