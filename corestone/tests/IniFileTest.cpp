/*
 * Checks CIniFile against real files in temporary directories, through its getters and by
 * comparing the bytes on disk. writeSettings, expectSettings and kSettingsText describe the same
 * content, so a change to one needs the other two to follow. The same content is run through a new
 * file, which becomes CP936, and through one already marked as UTF-16. The remaining tests cover
 * odd lines and long contents.
 */
#include "corestone/services/IniFile.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using misc::CIniFile;

namespace {

// Settings as the report and grid code keep them: Chinese sections, keys and values.
void writeSettings(CIniFile& ini)
{
    EXPECT_NE(ini.SetKey(u"120"_qs, u"COL1"_qs, u"Grid"_qs), 0);
    EXPECT_NE(ini.SetKey(u"钢结构工程量"_qs, u"标题"_qs, u"页眉"_qs), 0);
    // The percent sign must come back untouched, which would fail if a value were ever used as a
    // format string.
    EXPECT_NE(ini.SetKey(u"第%d页"_qs, u"中"_qs, u"页脚"_qs), 0);
    // Section and key names match regardless of case, so this replaces the 120 written first; the
    // file keeps the first spelling, COL1 in [Grid].
    EXPECT_NE(ini.SetKey(u"80"_qs, u"col1"_qs, u"GRID"_qs), 0);
    EXPECT_NE(ini.SetKey(QString(), u"空"_qs, u"页脚"_qs), 0);
}

void expectSettings(CIniFile& ini)
{
    EXPECT_EQ(ini.GetKeyValue(u"COL1"_qs, u"Grid"_qs), u"80"_qs);
    EXPECT_EQ(ini.GetKeyValue(u"标题"_qs, u"页眉"_qs), u"钢结构工程量"_qs);
    EXPECT_EQ(ini.GetKeyValue(u"中"_qs, u"页脚"_qs), u"第%d页"_qs);
    EXPECT_EQ(ini.GetKeyValue(u"空"_qs, u"页脚"_qs), QString());
    // A key that isn't there reads the same as one with an empty value.
    EXPECT_EQ(ini.GetKeyValue(u"无"_qs, u"页脚"_qs), QString());
    EXPECT_EQ(ini.IsSectionExists(u"页眉"_qs), 1);
    EXPECT_EQ(ini.IsSectionExists(u"页码"_qs), 0);

    // The entry put in beforehand shows that names are appended and the vector isn't cleared.
    std::vector<QString> names{u"already"_qs};
    ini.GetSectionNames(names);
    EXPECT_EQ(names, (std::vector<QString>{u"already"_qs, u"Grid"_qs, u"页眉"_qs, u"页脚"_qs}));

    std::vector<std::pair<QString, QString>> pairs;
    ini.GetSectionData(u"页脚"_qs, pairs);
    EXPECT_EQ(pairs, (std::vector<std::pair<QString, QString>>{{u"中"_qs, u"第%d页"_qs}, {u"空"_qs, QString()}}));
}

const char kSettingsText[] = "[Grid]\r\nCOL1=80\r\n[页眉]\r\n标题=钢结构工程量\r\n[页脚]\r\n中=第%d页\r\n空=\r\n";

} // namespace

TEST(IniFile, NewFileRoundTripsInCp936AndIconvReadsIt)
{
    const QString path = testsupport::makeTempDir(u"ini"_qs) + u"/设置.ini"_qs;
    CIniFile ini(path);
    EXPECT_EQ(ini.GetKeyValue(u"COL1"_qs, u"Grid"_qs), QString());
    EXPECT_EQ(ini.IsSectionExists(u"Grid"_qs), 0);
    writeSettings(ini);
    expectSettings(ini);
    CIniFile copy(ini);
    expectSettings(copy);

    const QByteArray bytes = testsupport::readFile(path);
    EXPECT_EQ(bytes, platform::toAnsi(QString::fromUtf8(kSettingsText)));

    // A separate decoder confirms the encoding, since the comparison above relies on the project's
    // own conversion.
    QProcess iconv;
    iconv.start(u"iconv"_qs, {u"-f"_qs, u"CP936"_qs, u"-t"_qs, u"UTF-8"_qs, path});
    ASSERT_TRUE(iconv.waitForFinished(30000)) << "iconv did not run";
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().toStdString();
    EXPECT_EQ(iconv.readAllStandardOutput(), QByteArray(kSettingsText));
}

TEST(IniFile, Utf16FileRoundTripsAndStaysUtf16)
{
    const QString path = testsupport::makeTempDir(u"ini"_qs) + u"/unicode.ini"_qs;
    // A file holding nothing but the byte order mark is enough to make later writes UTF-16.
    ASSERT_TRUE(testsupport::writeFile(path, QByteArray("\xFF\xFE", 2)));
    CIniFile ini(path);
    writeSettings(ini);
    expectSettings(ini);

    const QString expected = QString::fromUtf8(kSettingsText);
    QByteArray utf16("\xFF\xFE", 2);
    // Each 16-bit unit is written low byte first, as the FF FE mark announces.
    for (const QChar c : expected)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    EXPECT_EQ(testsupport::readFile(path), utf16);
}

TEST(IniFile, SectionDataKeepsOnlyLinesWithAKey)
{
    const QString path = testsupport::makeTempDir(u"ini"_qs) + u"/data.ini"_qs;
    ASSERT_TRUE(testsupport::writeFile(path, "[S]\r\na=1=2\r\n=x\r\nb\r\n[Empty]\r\n[T]\r\nk=v\r\n"));
    CIniFile ini(path);
    std::vector<std::pair<QString, QString>> pairs{{u"kept"_qs, u"1"_qs}};
    ini.GetSectionData(u"s"_qs, pairs);
    // Only the first equals sign splits a line, so "a=1=2" gives key "a" and value "1=2". "=x" has
    // no key and "b" no equals sign, so both are left out.
    EXPECT_EQ(pairs, (std::vector<std::pair<QString, QString>>{{u"kept"_qs, u"1"_qs}, {u"a"_qs, u"1=2"_qs}}));
    // A section without any keys counts as not existing.
    EXPECT_EQ(ini.IsSectionExists(u"Empty"_qs), 0);
    EXPECT_EQ(ini.IsSectionExists(u"T"_qs), 1);
}

TEST(IniFile, NothingIsCutAtABufferSize)
{
    const QString path = testsupport::makeTempDir(u"ini"_qs) + u"/big.ini"_qs;
    CIniFile ini(path);
    // The different last character reveals a value that lost its end.
    const QString longValue = QString(5000, u'宽') + u"尾"_qs;
    const QString longKey = QString(300, u'k') + u"键"_qs;
    ASSERT_NE(ini.SetKey(longValue, longKey, u"Long"_qs), 0);
    std::vector<QString> expectedNames{u"Long"_qs};
    for (int i = 0; i < 400; ++i) {
        // The 400 names add up to 4690 characters, so a list cut at a few thousand would miss the
        // last ones.
        expectedNames.push_back(u"格式%1_很长的节名称"_qs.arg(i));
        ASSERT_NE(ini.SetKey(QString::number(i), u"COL1"_qs, expectedNames.back()), 0);
    }
    EXPECT_EQ(ini.GetKeyValue(longKey, u"long"_qs), longValue);
    std::vector<QString> names;
    ini.GetSectionNames(names);
    EXPECT_EQ(names, expectedNames);
    std::vector<std::pair<QString, QString>> pairs;
    ini.GetSectionData(u"Long"_qs, pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, longKey);
    EXPECT_EQ(pairs[0].second, longValue);
}
