#include "corestone/services/MyTxtFile.h"
#include "corestone/services/SpreadSheet.h"
#include "corestone/services/XmlDomIns.h"
#include "corestone/services/XmlFuncWrap.h"
#include "corestone/services/vlGetAppDir.h"
#include "platform/file/WriteError.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

namespace servicewritersdisk {

using testsupport::u;

// One export as the main program makes it: heads, rows, one commit.
bool exportRows(const QString& path, const QString& sheetOrDelimiter, int rows, platform::WriteError* error)
{
    misc::CSpreadSheet sheet(path, sheetOrDelimiter, false);
    sheet.BeginTransaction();
    bool added = sheet.AddHeaders({u("构件"), u("规格")}, true);
    for (int i = 0; i < rows && added; ++i)
        added = sheet.AddRow({QString::number(i) + u("号钢梁"), u("H300×150")});
    const bool committed = added && sheet.Commit();
    *error = sheet.GetWriteError();
    if (!committed && error->isSet()) {
        EXPECT_TRUE(sheet.GetLastError().contains(error->reason())) << sheet.GetLastError().toStdString();
    }
    return committed;
}

// The program folder's small text file goes where the test says.
bool writeAtProgramDir(const QString& path, int rows, platform::WriteError* error)
{
    const QString saved = std::exchange(misc::vlGetAppDir::s_strDir, QFileInfo(path).absolutePath());
    const bool written = myfile::CTxtRdWtAtExeDir(u("/") + QFileInfo(path).fileName()).Write(QString(rows, u'版'), error);
    misc::vlGetAppDir::s_strDir = saved;
    return written;
}

// The document interface reports no outcome: what counts is the file left.
bool saveXml(const QString& path, int rows, platform::WriteError*)
{
    const auto doc = xml::F_XmlFuncWrap().CreateXmlDomIns(u("<?xml version=\"1.0\" encoding=\"GB2312\"?><plan>")
                                                           + u("<part>钢梁</part>").repeated(rows) + u("</plan>"));
    if (!doc)
        return false;
    doc->Save(path);
    return true;
}

// Each writer over an earlier file it wrote, on a disk with no room and on one mounted
// read-only: content far below Qt's write buffer, which a save used to report written while
// it left an empty file.
TEST(ServiceWritersDisk, AFailedWriteKeepsTheEarlierFileAndSaysWhy)
{
    using Write = std::function<bool(const QString& path, int rows, platform::WriteError* error)>;
    const struct {
        const char* name;
        Write write;
        bool reportsFailure;
    } writers[] = {
        {"用量.xlsx", [](const QString& path, int rows, platform::WriteError* error) { return exportRows(path, u("Sheet1"), rows, error); }, true},
        {"用量.csv", [](const QString& path, int rows, platform::WriteError* error) { return exportRows(path, u(","), rows, error); }, true},
        {"版本.txt", writeAtProgramDir, true},
        {"计划.xml", saveXml, false},
    };
    for (const auto& writer : writers) {
        for (const testsupport::Refusal refusal : testsupport::kRefusals) {
            SCOPED_TRACE(writer.name);
            testsupport::SmallDisk disk;
            const QString path = disk.path() + u'/' + u(writer.name);
            platform::WriteError error;
            ASSERT_TRUE(writer.write(path, 2, &error)) << error.reason().toStdString();
            const QByteArray before = testsupport::readFile(path);
            ASSERT_FALSE(before.isEmpty());

            const testsupport::RefusedWrites refused(disk, refusal);
            SCOPED_TRACE(std::string(refused.what()) + ", " + disk.how().toStdString());

            const bool written = writer.write(path, 40, &error);
            if (writer.reportsFailure) {
                EXPECT_FALSE(written);
                EXPECT_EQ(error.code, refused.code());
                EXPECT_EQ(error.reason(), refused.reason());
            }
            EXPECT_EQ(testsupport::readFile(path), before);
            EXPECT_EQ(disk.files(), QStringList{u(writer.name)});
        }
    }
}

} // namespace servicewritersdisk
