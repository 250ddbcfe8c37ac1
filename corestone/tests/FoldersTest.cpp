/*
 * Checks the folder lookups and the small text and CSV readers against real files in temporary
 * folders. The lookups remember their answer for the whole process, so tests that redirect them do
 * it through ScopedEnv, which drops the remembered values on entry and on exit. File contents are
 * written in the ANSI code page, and the readers are expected to give back the decoded text.
 */
#include "corestone/services/CreateMultiLayerDir.h"
#include "corestone/services/MyCsvFile_Ansi.h"
#include "corestone/services/MyTxtFile.h"
#include "corestone/services/SplitStr.h"
#include "corestone/services/VorlinComAppDataDir.h"
#include "corestone/services/vlGetAppDir.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/folders/AppFolders.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Points an environment variable elsewhere for one test and forgets the folders
// remembered from it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : m_name(name), m_saved(qgetenv(name))
    {
        // The old value was saved in the initializer list, before this overwrites it.
        qputenv(name, QFile::encodeName(value));
        forget();
    }
    ~ScopedEnv()
    {
        qputenv(m_name, m_saved);
        // Forgetting again after the restore keeps the temporary folder out of later tests.
        forget();
    }

private:
    // There are three separate memories; one left filled would answer with the folder of an
    // earlier setting.
    static void forget()
    {
        misc::vlGetAppDir::s_strDir.clear();
        misc::vlGetComAppDataDir::s_strDir.clear();
        myfile::CVorlinComAppDataDir::Singleton().Reset();
    }
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_name;
    QByteArray m_saved;
};

// The rows are held through pointers, so they are copied out to let a whole file be compared by
// value.
std::vector<std::vector<QString>> rowsOf(const myfile::CMyCsvFile_Ansi& csv)
{
    std::vector<std::vector<QString>> rows;
    for (const auto& row : csv.GetRows())
        rows.emplace_back(row->begin(), row->end());
    return rows;
}

} // namespace

TEST(Folders, ProgramAndDataFoldersAreRememberedOnce)
{
    const QString first = testsupport::makeTempDir(u"prog"_qs);
    ScopedEnv program("MEROVAST_PROGRAM_DIR", first);
    EXPECT_EQ(QString(misc::vlGetAppDir()), first);
    // The variable is set directly, not through ScopedEnv, because that would clear the remembered
    // folder this test is about.
    qputenv("MEROVAST_PROGRAM_DIR", QFile::encodeName(testsupport::makeTempDir(u"other"_qs)));
    EXPECT_EQ(QString(misc::vlGetAppDir()), first) << "the folder is asked once per process";
    EXPECT_EQ(QString(misc::vlGetComAppDataDir()), platform::commonAppDataDir());
}

TEST(Folders, VorlinFolderIsFoundOrMadeOrReported)
{
    // Neither "not" nor "yet" exists, so GetDir has to make several levels at once.
    const QString config = testsupport::makeTempDir(u"config"_qs) + u"/not/yet"_qs;
    {
        ScopedEnv env("XDG_CONFIG_HOME", config);
        const QString dir = myfile::CVorlinComAppDataDir::Singleton().GetDir();
        EXPECT_EQ(dir, config + u"/vorlin"_qs);
        EXPECT_TRUE(QFileInfo(dir).isDir());
        EXPECT_EQ(myfile::CVorlinComAppDataDir::Singleton().GetDir(), dir);
    }

    // A plain file where the folder would have to be.
    const QString blocked = testsupport::makeTempDir(u"blocked"_qs);
    ASSERT_TRUE(testsupport::writeFile(blocked + u"/file"_qs, "x"));
    // The configuration folder is a plain file here, so no folder can be made below it.
    ScopedEnv env("XDG_CONFIG_HOME", blocked + u"/file"_qs);
    try {
        myfile::CVorlinComAppDataDir::Singleton().GetDir();
        ADD_FAILURE() << "no exception";
    } catch (const std::overflow_error& error) {
        EXPECT_STREQ(error.what(), "error:CVorlinComAppDataDir::GetDir");
    }
    // With the file gone the same path becomes possible. No reset comes between, so success shows
    // that the failure was not remembered.
    ASSERT_TRUE(QFile::remove(blocked + u"/file"_qs));
    EXPECT_EQ(myfile::CVorlinComAppDataDir::Singleton().GetDir(), blocked + u"/file/vorlin"_qs)
        << "a failed call remembers nothing";
}

// The result says whether the folder exists afterwards, whoever made it. The order of the cases
// matters, since a repeated path meets the folder made by the one before. A plain file fails both
// as a parent and as the target itself.
TEST(Folders, CreateMultiLayerDir)
{
    const QString root = testsupport::makeTempDir(u"layers"_qs);
    ASSERT_TRUE(testsupport::writeFile(root + u"/plain"_qs, "x"));
    const struct {
        QString path;
        bool result;
    } cases[] = {
        {root + u"/A/B/C"_qs, true},
        {root + u"/A/B/C"_qs, true},    // exists already
        {root + u"/D/E/"_qs, true},     // ends with a separator
        {root + u"/D/E/"_qs, true},
        {root + u"/中文/目录"_qs, true},
        {root + u"/plain/below"_qs, false},
        {root + u"/plain"_qs, false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreateMultiLayerDir(c.path), c.result) << c.path.toStdString();
        EXPECT_EQ(QFileInfo(c.path).isDir(), c.result) << c.path.toStdString();
    }
}

// ReadW skips leading white space and stops at the next, so "  12 34" gives "12". An empty, blank
// or missing file gives an empty string.
TEST(Folders, SmallTextFilesHoldOneAnsiWord)
{
    const QString dir = testsupport::makeTempDir(u"txt"_qs);
    const struct {
        QByteArray content;
        QString word;
    } cases[] = {
        {"  12 34", u"12"_qs},
        {"\r\n\t版本1.2\r\nnext", u"版本1.2"_qs},
        {"", QString()},
        {"   \n", QString()},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir + u"/case%1.txt"_qs.arg(n++);
        ASSERT_TRUE(testsupport::writeFile(path, platform::toAnsi(QString::fromUtf8(c.content))));
        EXPECT_EQ(myfile::CMyTxtFile(path).ReadW(), c.word) << c.content.toStdString();
    }
    EXPECT_EQ(myfile::CMyTxtFile(dir + u"/missing.txt"_qs).ReadW(), QString());

    ScopedEnv program("MEROVAST_PROGRAM_DIR", dir);
    // The name begins with a slash because it is joined straight to the program folder.
    myfile::CTxtRdWtAtExeDir atExe(u"/版本.txt"_qs);
    ASSERT_TRUE(atExe.Write(u"钢构2026"_qs));
    EXPECT_EQ(testsupport::readFile(dir + u"/版本.txt"_qs), platform::toAnsi(u"钢构2026"_qs));
    EXPECT_EQ(atExe.ReadW(), u"钢构2026"_qs);
    // The second text is shorter than the first; bytes left over from the old content would show
    // here.
    ASSERT_TRUE(atExe.Write(u"v2"_qs));
    EXPECT_EQ(testsupport::readFile(dir + u"/版本.txt"_qs), QByteArray("v2"));
}

// A blank line gives no row, but a line holding just "" gives a row with one empty cell. A
// trailing comma adds an empty cell. Quotes count only at the start of a cell, where they protect
// commas and line breaks and a doubled quote stands for one; inside a cell, as in a"b, they are
// ordinary text. A CR LF within quotes is read as a single LF.
TEST(Folders, CsvRows)
{
    const QString dir = testsupport::makeTempDir(u"csv"_qs);
    using Rows = std::vector<std::vector<QString>>;
    const struct {
        QByteArray content;
        Rows rows;
    } cases[] = {
        {"a,,b\r\n\r\nc\r\n", {{u"a"_qs, QString(), u"b"_qs}, {u"c"_qs}}},
        {"a,b,\nx", {{u"a"_qs, u"b"_qs, QString()}, {u"x"_qs}}},
        {platform::toAnsi(u"钢板,\"1,234.50\",吨\n"_qs), {{u"钢板"_qs, u"1,234.50"_qs, u"吨"_qs}}},
        {"\"say \"\"hi\"\"\",\"\",\"two\r\nlines\",end\n", {{u"say \"hi\""_qs, QString(), u"two\nlines"_qs, u"end"_qs}}},
        {"5\" pipe,a\"b\n", {{u"5\" pipe"_qs, u"a\"b"_qs}}},
        {"\"\"\n", {{QString()}}},
        {"", {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir + u"/case%1.csv"_qs.arg(n++);
        ASSERT_TRUE(testsupport::writeFile(path, c.content));
        EXPECT_EQ(rowsOf(myfile::CMyCsvFile_Ansi(path)), c.rows) << c.content.toStdString();
    }
    EXPECT_TRUE(myfile::CMyCsvFile_Ansi(dir + u"/missing.csv"_qs).GetRows().empty());
}
