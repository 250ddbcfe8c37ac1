/*
 * Holds the reading and writing of INI files to the rules of the Win32 private profile functions.
 * Many tests put exact bytes into a temporary file, change it through the profile functions and
 * compare the bytes again, which covers the encoding, the line breaks and the untouched lines
 * along with the values. The sample tests run once on an ANSI file and once on a UTF-16LE file
 * with the same text. Further tests let two child processes, started from this same program, write
 * to one file, and make writes fail to see what is kept and what the user is told.
 */
#include "platform/codepage/AnsiCodePage.h"
#include "platform/file/WriteError.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/testsupport/SmallDisk.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QDir>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <cerrno>

namespace profile = platform::profile;

namespace {

// Gives UTF-16LE with its byte order mark, low byte first whatever the machine: 钢, U+94A2, becomes
// A2 94. A character outside the basic plane is held as two surrogates, and each is written as a
// unit of its own.
QByteArray utf16(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The file is closed when the function returns, so the bytes are written out before the caller
// uses the path. A failure is reported but does not stop the calling test.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testsupport::makeTempDir(QStringLiteral("profile")) + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// The lines each carry a reading rule: blanks around key and value, paired and unpaired quotes, a
// line without an equals sign and one with two, a missing key, a comment holding an equals sign,
// numbers with a prefix or a tail, and a section repeated in another case. Both the reading and
// the writing test depend on this exact text.
const QString kSample = QStringLiteral(
    "; settings\r\n"
    "[Grid]\r\n"
    "  COL1 =  120  \r\n"
    "Title=\"  quoted  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "NoValue\r\n"
    "Eq=a=b\r\n"
    "=orphan\r\n"
    "; comment=1\r\n"
    "Hex=0x1F\r\n"
    "Neg=-42abc\r\n"
    "Empty=\r\n"
    "[ 页眉 ]\r\n"
    "标题=工程量清单\r\n"
    "[grid]\r\n"
    "COL1=999\r\n"
    "Late=1\r\n");

} // namespace

// The parameter is true for UTF-16 and false for ANSI. Both files hold the same text, so one set
// of expectations serves for both.
class ProfileEncodings : public ::testing::TestWithParam<bool> {
protected:
    QString sampleFile() const
    {
        return GetParam() ? writeFile(QStringLiteral("u.ini"), utf16(kSample))
                          : writeFile(QStringLiteral("a.ini"), platform::toAnsi(kSample));
    }
};

TEST_P(ProfileEncodings, ReadsAsThePrivateProfileFunctions)
{
    const QString file = sampleFile();
    // A row of three texts uses <default> as its default. That tells a key found with an empty
    // value, such as NoValue, from a key not found at all.
    const struct {
        QString section, key, expected;
        QString defaultValue = QStringLiteral("<default>");
    } cases[] = {
        {QStringLiteral("Grid"), QStringLiteral("COL1"), QStringLiteral("120")},
        {QStringLiteral("GRID"), QStringLiteral("col1"), QStringLiteral("120")},
        {QStringLiteral(" grid "), QStringLiteral(" Col1 "), QStringLiteral("120")},
        {QStringLiteral("Grid"), QStringLiteral("Title"), QStringLiteral("  quoted  ")},
        {QStringLiteral("Grid"), QStringLiteral("Single"), QStringLiteral("x")},
        {QStringLiteral("Grid"), QStringLiteral("Half"), QStringLiteral("\"open")},
        {QStringLiteral("Grid"), QStringLiteral("NoValue"), QString()},
        {QStringLiteral("Grid"), QStringLiteral("Eq"), QStringLiteral("a=b")},
        {QStringLiteral("Grid"), QStringLiteral("; comment"), QStringLiteral("<default>")},
        {QStringLiteral("Grid"), QStringLiteral("Empty"), QString()},
        // Only the first of two sections of one name is read.
        {QStringLiteral("Grid"), QStringLiteral("Late"), QStringLiteral("<default>")},
        {QStringLiteral("页眉"), QStringLiteral("标题"), QStringLiteral("工程量清单")},
        {QStringLiteral("Missing"), QStringLiteral("COL1"), QStringLiteral("<default>")},
        {QStringLiteral("Grid"), QString(), QStringLiteral("<default>")},
        // A default loses its trailing blanks, not its leading ones; a value found keeps none.
        {QStringLiteral("Grid"), QStringLiteral("Absent"), QStringLiteral(" dflt"), QStringLiteral(" dflt   ")},
        {QStringLiteral("Missing"), QStringLiteral("COL1"), QString(), QStringLiteral("   ")},
        {QStringLiteral("Grid"), QStringLiteral("COL1"), QStringLiteral("120"), QStringLiteral("dflt   ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::getString(file, c.section, c.key, c.defaultValue), c.expected)
            << c.section.toStdString() << '/' << c.key.toStdString();

    EXPECT_EQ(profile::getInt(file, u"Grid"_qs, u"COL1"_qs, 7), 120);
    // The prefix 0x makes the number hexadecimal: 16 + 15 = 31.
    EXPECT_EQ(profile::getInt(file, u"Grid"_qs, u"Hex"_qs, 7), 31);
    EXPECT_EQ(profile::getInt(file, u"Grid"_qs, u"Neg"_qs, 7), -42);
    // A value that is no number gives 0. The default of 7 is returned only when the value is empty
    // or the key is absent, as the next two lines show.
    EXPECT_EQ(profile::getInt(file, u"Grid"_qs, u"Single"_qs, 7), 0);
    EXPECT_EQ(profile::getInt(file, u"Grid"_qs, u"Empty"_qs, 7), 7);
    EXPECT_EQ(profile::getInt(file, u"Grid"_qs, u"Absent"_qs, 7), 7);

    // The names come in file order and without their inner blanks, and the repeated section is
    // listed too. keyNames reads only the first section that matches, so Late is missing below;
    // the comment and the line without a key are left out as well.
    EXPECT_EQ(profile::sectionNames(file), (QStringList{u"Grid"_qs, u"页眉"_qs, u"grid"_qs}));
    EXPECT_EQ(profile::keyNames(file, u"grid"_qs),
              (QStringList{u"COL1"_qs, u"Title"_qs, u"Single"_qs, u"Half"_qs, u"NoValue"_qs, u"Eq"_qs, u"Hex"_qs,
                           u"Neg"_qs, u"Empty"_qs}));
    EXPECT_EQ(profile::section(file, u"页眉"_qs), QStringList{u"标题=工程量清单"_qs});
    // Blanks around key and value are gone, but the quotes stay, whereas getString takes a
    // matching pair off.
    EXPECT_EQ(profile::section(file, u"Grid"_qs).mid(0, 3),
              (QStringList{u"COL1=120"_qs, u"Title=\"  quoted  \""_qs, u"Single='x'"_qs}));
}

TEST_P(ProfileEncodings, WritesKeepTheEncodingAndEveryOtherLine)
{
    const QString file = sampleFile();
    ASSERT_TRUE(profile::writeString(file, u"grid"_qs, u"col1"_qs, u"80"_qs));
    ASSERT_TRUE(profile::writeString(file, u"Grid"_qs, u"新键"_qs, u"新值"_qs));
    ASSERT_TRUE(profile::writeString(file, u"页脚"_qs, u"左"_qs, u"第1页"_qs));
    ASSERT_TRUE(profile::deleteKey(file, u"GRID"_qs, u"Single"_qs));

    QString expected = kSample;
    // The changed line keeps the key as the file spells it, COL1, although the call says col1, and
    // loses its blanks.
    expected.replace(u"  COL1 =  120  \r\n"_qs, u"COL1=80\r\n"_qs);
    expected.replace(u"Single='x'\r\n"_qs, QString());
    // A new key goes behind the last line of the first matching section, not into the second one
    // at the end of the file.
    expected.replace(u"Empty=\r\n"_qs, u"Empty=\r\n新键=新值\r\n"_qs);
    // A section that does not exist yet is added at the end of the file.
    expected += u"[页脚]\r\n左=第1页\r\n"_qs;
    const QByteArray bytes = testsupport::readFile(file);
    EXPECT_EQ(bytes, GetParam() ? utf16(expected) : platform::toAnsi(expected));
    EXPECT_EQ(profile::getString(file, u"页脚"_qs, u"左"_qs), u"第1页"_qs);
}

// Names the two runs Ansi and Utf16 instead of by their index.
INSTANTIATE_TEST_SUITE_P(Profile, ProfileEncodings, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Utf16" : "Ansi"; });

TEST(Profile, NewFileIsAnsiAndHoldsLongTextsWhole)
{
    const QString file = testsupport::makeTempDir(QStringLiteral("profile")) + u"/new.ini"_qs;
    // Reading a file that does not exist is no error: the default comes back, and the list of
    // sections is empty.
    EXPECT_EQ(profile::getString(file, u"A"_qs, u"k"_qs, u"d"_qs), u"d"_qs);
    EXPECT_TRUE(profile::sectionNames(file).isEmpty());

    // 3000 pairs of a digit and 钢 make 6000 characters, or 9000 bytes in CP936, so a value cut at
    // a fixed buffer size would show.
    QString longValue;
    for (int i = 0; i < 3000; ++i)
        longValue += QString::number(i % 10) + u'钢';
    ASSERT_TRUE(profile::writeString(file, u"钢材"_qs, u"长"_qs, longValue));
    QStringList sections;
    for (int i = 0; i < 300; ++i) {
        sections << u"Section%1"_qs.arg(i);
        ASSERT_TRUE(profile::writeString(file, sections.back(), u"k"_qs, QString::number(i)));
    }
    EXPECT_EQ(profile::getString(file, u"钢材"_qs, u"长"_qs), longValue);
    EXPECT_EQ(profile::sectionNames(file), QStringList{u"钢材"_qs} + sections);
    // Finds the last section added, with the case of section and key swapped.
    EXPECT_EQ(profile::getInt(file, u"section299"_qs, u"K"_qs, -1), 299);

    const QByteArray bytes = testsupport::readFile(file);
    // The file starts directly with the section's bracket, without a byte order mark.
    EXPECT_TRUE(bytes.startsWith(platform::toAnsi(u"[钢材]\r\n长=0钢1钢"_qs)));
    EXPECT_TRUE(bytes.endsWith("[Section299]\r\nk=299\r\n"));
}

TEST(Profile, LineBreaksAndUndecodableBytesSurviveAWrite)
{
    // LF line breaks, a last line without one, and a byte pair that is no CP936 character.
    const QByteArray original = "[A]\nraw=\x80\xFF\nk=1\n[B]\nx=2";
    const QString file = writeFile(u"lf.ini"_qs, original);
    ASSERT_TRUE(profile::writeString(file, u"A"_qs, u"k"_qs, u"5"_qs));
    ASSERT_TRUE(profile::writeString(file, u"B"_qs, u"y"_qs, u"3"_qs));
    // The pair that cannot be decoded keeps its bytes, which decoding and encoding the whole file
    // again could lose. The new lines end in LF like the rest, and x=2 first gets the break it
    // lacked so that y=3 does not run into it.
    EXPECT_EQ(testsupport::readFile(file), QByteArray("[A]\nraw=\x80\xFF\nk=5\n[B]\nx=2\ny=3\n"));
}

TEST(Profile, OddByteOfAUtf16FileStaysLast)
{
    // The Z is a single byte behind the last whole UTF-16 unit, so it belongs to no character.
    const QString file = writeFile(u"odd.ini"_qs, utf16(u"[A]\r\nk=1"_qs) + 'Z');
    EXPECT_EQ(profile::getString(file, u"a"_qs, u"K"_qs), u"1"_qs);
    ASSERT_TRUE(profile::writeString(file, u"A"_qs, u"新"_qs, u"2"_qs));
    // The new line goes in ahead of the odd byte. Behind it, every new unit would be shifted by
    // one byte and become unreadable.
    EXPECT_EQ(testsupport::readFile(file), utf16(u"[A]\r\nk=1\r\n新=2\r\n"_qs) + 'Z');
    EXPECT_EQ(profile::getString(file, u"a"_qs, u"新"_qs), u"2"_qs);
}

// A section, key or value the ANSI code page cannot hold turns the file into UTF-16LE with
// its mark, which the Win32 profile functions read as well; every other line keeps its text
// and its line break, and the file stays UTF-16 from then on.
TEST(Profile, ATextBeyondTheAnsiCodePageTurnsTheFileToUtf16)
{
    // CRLF and LF lines, a blank line, and a last line without a break.
    const QString start = u"; 设置\r\n[钢材]\r\n密度=7.85\r\n\r\n[Grid]\nCOL1=120"_qs;
    // written is the whole file expected after the change. A new key goes in front of the blank
    // line that closes its section. COL1=120 stays without a line break when only another section
    // changes, but the last line gets CR LF when it is replaced or when a section is added after
    // it.
    const struct {
        const char* what;
        std::function<bool(const QString&)> write;
        QString written;
    } cases[] = {
        {"value", [](const QString& f) { return profile::writeString(f, u"钢材"_qs, u"牌号"_qs, u"Q235²ñ"_qs); },
         u"; 设置\r\n[钢材]\r\n密度=7.85\r\n牌号=Q235²ñ\r\n\r\n[Grid]\nCOL1=120"_qs},
        {"changed value", [](const QString& f) { return profile::writeString(f, u"grid"_qs, u"col1"_qs, u"½"_qs); },
         u"; 设置\r\n[钢材]\r\n密度=7.85\r\n\r\n[Grid]\nCOL1=½\r\n"_qs},
        {"key", [](const QString& f) { return profile::writeString(f, u"钢材"_qs, u"面积m²"_qs, u"1"_qs); },
         u"; 设置\r\n[钢材]\r\n密度=7.85\r\n面积m²=1\r\n\r\n[Grid]\nCOL1=120"_qs},
        {"section", [](const QString& f) { return profile::writeString(f, u"Straße"_qs, u"k"_qs, u"1"_qs); },
         u"; 设置\r\n[钢材]\r\n密度=7.85\r\n\r\n[Grid]\nCOL1=120\r\n[Straße]\r\nk=1\r\n"_qs},
        {"whole section", [](const QString& f) { return profile::writeSection(f, u"Grid"_qs, {u"标题=ñ"_qs}); },
         u"; 设置\r\n[钢材]\r\n密度=7.85\r\n\r\n[Grid]\n标题=ñ\r\n"_qs},
        {"character outside the basic plane",
         [](const QString& f) { return profile::writeString(f, u"钢材"_qs, u"符号"_qs, QString::fromUcs4(U"\U0001F600")); },
         u"; 设置\r\n[钢材]\r\n密度=7.85\r\n符号=\U0001F600\r\n\r\n[Grid]\nCOL1=120"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new ANSI file, since the row before has turned its file into UTF-16.
        const QString file = writeFile(u"beyond.ini"_qs, platform::toAnsi(start));
        ASSERT_TRUE(c.write(file));
        EXPECT_EQ(testsupport::readFile(file), utf16(c.written));
        // Reading a key that was not touched shows that the new encoding is recognized on the next
        // read.
        EXPECT_EQ(profile::getString(file, u"钢材"_qs, u"密度"_qs), u"7.85"_qs);

        // Text the code page holds does not turn it back.
        ASSERT_TRUE(profile::writeString(file, u"钢材"_qs, u"密度"_qs, u"7.9"_qs));
        QString rewritten = c.written;
        rewritten.replace(u"密度=7.85"_qs, u"密度=7.9"_qs);
        EXPECT_EQ(testsupport::readFile(file), utf16(rewritten));
    }
    // The loop reads back only 密度; here the value that forced the change of encoding is read back.
    const QString file = writeFile(u"beyond.ini"_qs, platform::toAnsi(start));
    ASSERT_TRUE(profile::writeString(file, u"钢材"_qs, u"牌号"_qs, u"Q235²ñ"_qs));
    EXPECT_EQ(profile::getString(file, u"钢材"_qs, u"牌号"_qs), u"Q235²ñ"_qs);
}

// Text the code page holds, CP936 characters beyond GB2312 included, leaves an ANSI file
// ANSI with every other byte as it was.
TEST(Profile, TextTheAnsiCodePageHoldsKeepsTheFileAnsi)
{
    const QByteArray start = platform::toAnsi(u"; 设置\r\n[钢材]\r\n密度=7.85\r\n\r\n[Grid]\nCOL1=120"_qs);
    const QString file = writeFile(u"fits.ini"_qs, start);
    // € is in CP936 but not in GB2312, so a check against the smaller set would wrongly turn the
    // file into UTF-16.
    ASSERT_TRUE(profile::writeString(file, u"钢材"_qs, u"价格"_qs, u"€5 钢"_qs));
    QByteArray expected = start;
    expected.replace("7.85\r\n", "7.85\r\n" + platform::toAnsi(u"价格=€5 钢"_qs) + "\r\n");
    EXPECT_EQ(testsupport::readFile(file), expected);
    EXPECT_EQ(profile::getString(file, u"钢材"_qs, u"价格"_qs), u"€5 钢"_qs);
}

TEST(Profile, DeletesAndReplacesSections)
{
    const QString file = writeFile(u"d.ini"_qs,
                                   "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n; kept out\r\nc=2\r\n\r\n[a]\r\nz=9\r\n[C]\r\nc=3\r\n");
    // The new lines replace all the old ones, the comment included, but the header and the blank
    // line before the next section stay. Each entry loses its outer blanks and keeps its inner
    // ones, and the empty entry is dropped.
    ASSERT_TRUE(profile::writeSection(file, u"b"_qs, {u"x=1"_qs, u"  y = 2 "_qs, QString()}));
    // Deleting takes out each section of that name, [A] as well as [a], although reading uses only
    // the first.
    ASSERT_TRUE(profile::deleteSection(file, u"A"_qs));
    // Deleting what is not there counts as success and leaves the file as it is.
    ASSERT_TRUE(profile::deleteSection(file, u"Missing"_qs));
    ASSERT_TRUE(profile::deleteKey(file, u"C"_qs, u"missing"_qs));
    EXPECT_EQ(testsupport::readFile(file), QByteArray("[B]\r\nx=1\r\ny = 2\r\n\r\n[C]\r\nc=3\r\n"));

    const QString absent = testsupport::makeTempDir(QStringLiteral("profile")) + u"/none.ini"_qs;
    EXPECT_TRUE(profile::deleteKey(absent, u"A"_qs, u"k"_qs));
    EXPECT_FALSE(QFile::exists(absent)) << "deleting from a missing file must not create it";
    // A value with a line break is refused, because its second half would become a line of its own
    // in the file.
    EXPECT_FALSE(profile::writeString(absent, u"A"_qs, u"k"_qs, u"two\nlines"_qs));
    EXPECT_FALSE(QFile::exists(absent));
}

TEST(Profile, FileNameIgnoresCase)
{
    const QString file = writeFile(u"Merovast.ini"_qs, "[A]\r\nk=1\r\n");
    const QString other = file.left(file.lastIndexOf(u'/')) + u"/MEROVAST.INI"_qs;
    EXPECT_EQ(profile::getString(other, u"A"_qs, u"k"_qs), u"1"_qs);
    ASSERT_TRUE(profile::writeString(other, u"A"_qs, u"k"_qs, u"2"_qs));
    EXPECT_EQ(profile::getString(file, u"A"_qs, u"k"_qs), u"2"_qs);
    // Holds only on a file system that tells upper from lower case; there it shows that the write
    // went to the existing file and made no second one.
    EXPECT_FALSE(QFile::exists(other));
}

namespace {
// Shared by the child, which writes this many keys, and the parent, which expects twice as many.
constexpr int kWritesPerProcess = 150;
}

// Run only as a child of ConcurrentWritersLoseNothing.
TEST(ProfileChild, DISABLED_WriteKeys)
{
    // The parent hands over path and prefix through the environment. Without a path the test stops
    // at once instead of writing somewhere.
    const QString file = qEnvironmentVariable("MEROVAST_PROFILE_FILE");
    const QString prefix = qEnvironmentVariable("MEROVAST_PROFILE_PREFIX");
    ASSERT_FALSE(file.isEmpty());
    // Each key is a write of its own, which gives the two processes many chances to get in each
    // other's way.
    for (int i = 0; i < kWritesPerProcess; ++i)
        ASSERT_TRUE(profile::writeString(file, u"共享"_qs, prefix + QString::number(i), u"值%1"_qs.arg(i)));
}

TEST(Profile, ConcurrentWritersLoseNothing)
{
    const QString file = testsupport::makeTempDir(QStringLiteral("profile")) + u"/shared.ini"_qs;
    QProcess children[2];
    const QString prefixes[2] = {u"甲"_qs, u"乙"_qs};
    for (int c = 0; c < 2; ++c) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"MEROVAST_PROFILE_FILE"_qs, file);
        env.insert(u"MEROVAST_PROFILE_PREFIX"_qs, prefixes[c]);
        children[c].setProcessEnvironment(env);
        // Only standard error is passed on; standard output stays with the QProcess, so that the
        // failure message below can read it.
        children[c].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Starts this test program again for a single test. The DISABLED_ prefix keeps that test
        // out of ordinary runs, so the first argument is needed to run it here.
        children[c].start(QCoreApplication::applicationFilePath(),
                          {u"--gtest_also_run_disabled_tests"_qs, u"--gtest_filter=ProfileChild.DISABLED_WriteKeys"_qs});
    }
    // Waiting begins only after both children have been started; otherwise they would run one
    // after the other and never compete.
    for (QProcess& child : children) {
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    }
    const QStringList keys = profile::keyNames(file, u"共享"_qs);
    // Two writers with 150 keys each make 300. The prefixes differ, so no key of one can replace a
    // key of the other.
    EXPECT_EQ(keys.size(), 2 * kWritesPerProcess);
    for (const QString& prefix : prefixes) {
        for (int i = 0; i < kWritesPerProcess; ++i)
            EXPECT_EQ(profile::getString(file, u"共享"_qs, prefix + QString::number(i)), u"值%1"_qs.arg(i))
                << (prefix + QString::number(i)).toStdString();
    }
}

// merovast.ini on a full disk: each refused change leaves the file with every key it had
// (it never shrinks to the keys written after), and the user hears of it once until a
// change gets through again.
TEST(Profile, AFullDiskKeepsEveryKeyAndIsToldOnce)
{
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    const QString file = disk.path() + u"/merovast.ini"_qs;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(profile::writeString(file, u"设置"_qs, u"键%1"_qs.arg(i), u"值%1"_qs.arg(i)));
    const QByteArray before = testsupport::readFile(file);

    std::optional<testsupport::FailingWrites> noRoom;
    // When fill() returns false, a FailingWrites object takes the place of the full disk for as
    // long as the optional holds it.
    if (!disk.fill())
        noRoom.emplace();
    testsupport::MessageBoxRecorder boxes;
    EXPECT_FALSE(profile::writeString(file, u"设置"_qs, u"新"_qs, QString(6000, u'x')));
    // Even a change that would make the file shorter is refused, and the file keeps its old bytes.
    EXPECT_FALSE(profile::deleteKey(file, u"设置"_qs, u"键1"_qs));
    EXPECT_EQ(testsupport::readFile(file), before);
    // Two refused changes, but one message.
    EXPECT_EQ(boxes.texts(), QStringList{u"无法保存设置文件“"_qs + file + u"”：磁盘空间不足。"_qs});
    // No half-written or temporary file may be left beside the settings file.
    EXPECT_EQ(disk.files(), QStringList{u"merovast.ini"_qs});

    disk.empty();
    // Ends the failing writes if they were used; on an empty optional this does nothing.
    noRoom.reset();
    EXPECT_TRUE(profile::writeString(file, u"设置"_qs, u"新"_qs, u"1"_qs));
    // The 20 first keys and the new one: 键1 is still there because its deletion was refused.
    EXPECT_EQ(profile::keyNames(file, u"设置"_qs).size(), 21);
    if (!disk.fill())
        noRoom.emplace();
    EXPECT_FALSE(profile::writeString(file, u"设置"_qs, u"新"_qs, QString(6000, u'y')));
    // The successful write in between makes the next failure count as news, so a second message is
    // added.
    EXPECT_EQ(boxes.texts().size(), 2);
}

// Whatever stops a change, the user hears of it once until a change gets through: a folder
// that is not there, a path through a file, a folder where the file should be.
TEST(Profile, EveryFailedWriteIsToldOnce)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("profile-told"));
    // A plain file that one case below uses as if it were a folder; the next line makes a folder
    // where another case expects the file.
    ASSERT_TRUE(testsupport::writeFile(dir + u"/a-file"_qs, "x"));
    ASSERT_TRUE(QDir().mkpath(dir + u"/folder.ini"_qs));
    const struct {
        const char* what;
        QString file;
        QString reason;
    } cases[] = {
        {"a missing folder", dir + u"/vorlin/merovast.ini"_qs, u"文件夹不存在"_qs},
        {"a path through a file", dir + u"/a-file/merovast.ini"_qs, u"文件夹不存在"_qs},
        {"a folder in the file's place", dir + u"/folder.ini"_qs, platform::writeFailureReason(EISDIR)},
    };
    // Three failures per file give one message. A later file gets its own message although nothing
    // has succeeded in between, so being told about one file does not silence another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::MessageBoxRecorder boxes;
        EXPECT_FALSE(profile::writeString(c.file, u"Option"_qs, u"ShowSSAreaRow"_qs, u"0"_qs));
        EXPECT_FALSE(profile::writeString(c.file, u"Option"_qs, u"ShowSSAreaRow"_qs, u"1"_qs));
        EXPECT_FALSE(profile::deleteKey(c.file, u"Option"_qs, u"Other"_qs));
        // arg() applies to the last literal alone, so a percent sign in the path cannot be taken
        // for a placeholder.
        EXPECT_EQ(boxes.texts(), QStringList{u"无法保存设置文件“"_qs + c.file + u"”：%1。"_qs.arg(c.reason)});
    }

    // Once the folder is there, the change goes through, and a later failure is told again.
    testsupport::MessageBoxRecorder boxes;
    ASSERT_TRUE(QDir().mkpath(dir + u"/vorlin"_qs));
    // This success is what allows the failure below to be told again.
    EXPECT_TRUE(profile::writeString(cases[0].file, u"Option"_qs, u"ShowSSAreaRow"_qs, u"0"_qs));
    EXPECT_EQ(profile::getString(cases[0].file, u"Option"_qs, u"ShowSSAreaRow"_qs), u"0"_qs);
    // The file has to go first, since rmdir removes only an empty folder.
    ASSERT_TRUE(QFile::remove(cases[0].file) && QDir().rmdir(dir + u"/vorlin"_qs));
    EXPECT_FALSE(profile::writeString(cases[0].file, u"Option"_qs, u"ShowSSAreaRow"_qs, u"1"_qs));
    // The recorder was made after the loop, so it counts just the failure that followed the
    // success.
    EXPECT_EQ(boxes.texts().size(), 1);
}
