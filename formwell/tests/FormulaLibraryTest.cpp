/*
 * Checks the formula library from the bytes of its text file to the formula currently chosen. The
 * bytes are decoded according to the mark at their start and cut into lines, whose comma-separated
 * fields give group, name, expression and description. Groups are kept sorted by name, the
 * formulas within a group in file order. The current group and formula sit in two singletons, set
 * from a save text or from combo box data. Library, registry and file outlast a single test, so
 * the fixture resets them before and after each one; the FormulaFile tests read from memory and do
 * without it.
 */
#include "formwell/model/FormulaFile.h"
#include "formwell/model/FormulaMng.h"
#include "formwell/model/MerovastSysDir.h"
#include "formwell/model/vlSingleton.h"
#include "formwell/tests/FormwellTestSupport.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numbers>
#include <vector>

using formu::CCurEntity;
using formu::CCurFormu;
using formu::CEntity;
using formu::CFormulaMng;
using formwelltest::RecordingComboBox;
using formwelltest::RecordingGrid;
using formwelltest::utf16WithMark;

namespace {

// Lines as formula files written under Windows hold them: CRLF line ends, a duplicate, a
// line without a group, a blank line, extra and missing fields, no line feed at the end.
const QString kLibrary = QString::fromUtf16(
    u"钢板,矩形,a*b*t,长宽厚\r\n"
    u"钢板,圆形,π*d*d/4*t,\r\n"
    u"b组,x,2a,\r\n"
    u"a组,y,.5x,说明,多余\r\n"
    u"钢板,矩形,a*b*t,第二个说明\r\n"
    u"钢板,矩形,a*b*t*2,\r\n"
    u"钢板,只有名\r\n"
    u",名,表达式,文\r\n"
    u"\r\n"
    u"\n"
    u"钢板,末行,h");

// Each case writes its own formula file and reads the library afresh.
class FormulaLibrary : public ::testing::Test {
protected:
    // The library is reset along with its file, or a test would see what an earlier one had
    // loaded. The log writer is registered last because Clear() empties the registry.
    void SetUp() override
    {
        QDir().mkpath(CMerovastSysDir::Singleton().GetDir());
        QFile::remove(path());
        CFormulaMng::Reset();
        vlSingleton::Singleton().Clear();
        vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, static_cast<mylog::IWriteLog*>(&log));
    }
    // The registry holds a pointer to the log member, so it is cleared here, before the fixture is
    // destroyed.
    void TearDown() override
    {
        CFormulaMng::Reset();
        QFile::remove(path());
        vlSingleton::Singleton().Clear();
    }
    static QString path() { return CMerovastSysDir::Singleton().GetDir() + u"常用公式.txt"_qs; }
    // The reset has to come between writing and Singleton(): a library already in memory would not
    // look at the new file.
    static CFormulaMng& load(const QByteArray& bytes)
    {
        EXPECT_TRUE(testsupport::writeFile(path(), bytes));
        CFormulaMng::Reset();
        return CFormulaMng::Singleton();
    }

    formwelltest::RecordingLog log;
};

// A null entity gives an empty list, so a missing group shows up as a failed comparison instead of
// a crash.
QStringList formulaTexts(const CEntity* entity)
{
    QStringList texts;
    for (std::size_t i = 0; entity && i < entity->GetCount(); ++i) {
        const formu::CFormu* f = entity->GetAt(i);
        texts << f->GetName() + u'|' + f->GetExpression() + u'|' + f->GetText();
    }
    return texts;
}

void expectLibrary(const CFormulaMng& library)
{
    // Sorted by name; the blank lines and the line without a group make the empty group.
    EXPECT_EQ(library.GetEntityNames(), (QStringList{QString(), u"a组"_qs, u"b组"_qs, u"钢板"_qs}));
    // The third 矩形 line repeats the name and expression of the first and is dropped, so the first
    // description stays. The one with a*b*t*2 differs in its expression and is kept, which makes
    // five formulas.
    EXPECT_EQ(formulaTexts(library.FindEntity(u"钢板"_qs)),
              (QStringList{u"矩形|a*b*t|长宽厚"_qs, u"圆形|π*d*d/4*t|"_qs, u"矩形|a*b*t*2|"_qs, u"只有名||"_qs, u"末行|h|"_qs}));
    EXPECT_EQ(formulaTexts(library.FindEntity(u"a组"_qs)), QStringList{u"y|0.5*x|说明"_qs});
    EXPECT_EQ(formulaTexts(library.FindEntity(u"b组"_qs)), QStringList{u"x|2*a|"_qs});
    // The blank lines and the line starting with a comma all end as one formula without name,
    // expression or description: nothing after an empty group field is kept, and equal formulas
    // are stored once.
    EXPECT_EQ(formulaTexts(library.FindEntity(QString())), QStringList{u"||"_qs});

    RecordingComboBox groups;
    library.FillCbx(groups);
    // The empty group is in the library but is not offered for choice, so combo positions are one
    // lower than those in GetEntityNames().
    EXPECT_EQ(groups.texts(), (QStringList{u"a组"_qs, u"b组"_qs, u"钢板"_qs}));
    EXPECT_EQ(groups.entries[2].data, reinterpret_cast<quintptr>(library.FindEntity(u"钢板"_qs)));
}

// A file that fails after `goodBytes` bytes.
class FailingFile : public platform::CFile {
public:
    // goodBytes must not exceed the size of bytes, since Read() copies up to that limit without
    // checking the array's length.
    FailingFile(QByteArray bytes, qsizetype goodBytes) : m_bytes(std::move(bytes)), m_good(goodBytes) {}
    std::uint64_t Read(void* buffer, std::uint64_t count) override
    {
        // The end is reported by throwing, never by returning 0, so even a file whose bytes are
        // all good fails on the read after its last byte.
        if (m_pos >= m_good)
            throw platform::CFileException(platform::CFileException::hardIO, u"常用公式.txt"_qs);
        const qsizetype n = std::min<qsizetype>(static_cast<qsizetype>(count), m_good - m_pos);
        std::memcpy(buffer, m_bytes.constData() + m_pos, static_cast<std::size_t>(n));
        m_pos += n;
        return static_cast<std::uint64_t>(n);
    }

private:
    QByteArray m_bytes;
    qsizetype m_good;
    qsizetype m_pos = 0;
};

} // namespace

TEST_F(FormulaLibrary, ReadsTheUtf16File)
{
    expectLibrary(load(utf16WithMark(kLibrary)));
    EXPECT_EQ(log.lines, QStringList());
}

TEST_F(FormulaLibrary, ReadsAFileWithoutMarkAsCp936)
{
    // The round trip is asserted first, so that a character lost in the conversion is not mistaken
    // for a loading error.
    const QByteArray ansi = platform::toAnsi(kLibrary);
    ASSERT_EQ(platform::fromAnsi(ansi), kLibrary) << "every character of the sample is in CP936";
    expectLibrary(load(ansi));
}

TEST_F(FormulaLibrary, ReadsLinesEndedByLineFeedsOnly)
{
    QString unixLines = kLibrary;
    unixLines.remove(u'\r');
    expectLibrary(load(utf16WithMark(unixLines)));
}

TEST_F(FormulaLibrary, AMissingFileGivesAnEmptyLibraryAndALogLine)
{
    CFormulaMng& library = CFormulaMng::Singleton();
    EXPECT_EQ(library.GetEntityCount(), 0u);
    RecordingComboBox groups;
    library.FillCbx(groups);
    EXPECT_TRUE(groups.entries.empty());
    // SetUp() removed the file and registered the log, so the one line comes from this load.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains(u"常用公式.txt"_qs));
    // Without a log writer the library still loads.
    vlSingleton::Singleton().Clear();
    CFormulaMng::Reset();
    EXPECT_EQ(CFormulaMng::Singleton().GetEntityCount(), 0u);
}

TEST_F(FormulaLibrary, IsReadOnceUntilReset)
{
    CFormulaMng& library = load(utf16WithMark(u"甲,一,a,\r\n"_qs));
    // The file now holds another group, yet the same object with the old content must come back
    // until the reset.
    ASSERT_TRUE(testsupport::writeFile(path(), utf16WithMark(u"乙,二,b,\r\n"_qs)));
    EXPECT_EQ(&CFormulaMng::Singleton(), &library);
    EXPECT_EQ(CFormulaMng::Singleton().GetEntityNames(), QStringList{u"甲"_qs});
    CFormulaMng::Reset();
    EXPECT_EQ(CFormulaMng::Singleton().GetEntityNames(), QStringList{u"乙"_qs});
}

TEST(FormulaFile, AReadErrorKeepsTheCompleteLinesBeforeIt)
{
    // Each line takes 8 UTF-16 units with its CR LF, so after the 2-byte mark the first line ends
    // at byte 18. Failing after 26 bytes leaves four units of the second line, which must not
    // appear as a line.
    const QByteArray bytes = utf16WithMark(u"甲,一,a,\r\n甲,二,b,\r\n甲,三,c,\r\n"_qs);
    // The error strikes in the middle of the second line.
    FailingFile file(bytes, 2 + 2 * 12);
    QString error;
    EXPECT_EQ(formu::ReadFormulaFileLines(file, &error), QStringList{u"甲,一,a,"_qs});
    EXPECT_FALSE(error.isEmpty());

    // All three lines are complete before a further read can throw, so none is lost.
    FailingFile whole(bytes, bytes.size());
    EXPECT_EQ(formu::ReadFormulaFileLines(whole, &error).size(), 3);

    // An odd last byte of a UTF-16 file is no character.
    platform::CMemFile odd(utf16WithMark(u"甲,一,a,"_qs) + QByteArray("\x41", 1));
    EXPECT_EQ(formu::ReadFormulaFileLines(odd), QStringList{u"甲,一,a,"_qs});
    platform::CMemFile empty;
    EXPECT_EQ(formu::ReadFormulaFileLines(empty), QStringList());
}

TEST(FormulaFile, OnlyTheUtf16LittleEndianMarkMakesAUnicodeFile)
{
    // The lengths are given explicitly because the samples contain zero bytes, which would
    // otherwise end them. Literals are split after some \x escapes because such an escape swallows
    // all hex digits that follow, and the letters a and b are hex digits.
    const QByteArray mark("\xFF\xFE", 2);
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"marked", mark + QByteArray("a\0,\0b\0", 6), {u"a,b"_qs}},
        {"a second mark is dropped too", mark + mark + QByteArray("a\0", 2), {u"a"_qs}},
        {"a swapped second mark turns the byte order", mark + QByteArray("\xFE\xFF\0a\0,\0b", 8), {u"a,b"_qs}},
        {"lone surrogates stay", mark + QByteArray("\x00\xDC" "a\0" "\x3D\xD8", 6),
         {QString(QChar(0xDC00)) + u'a' + QChar(0xD83D)}},
        {"a mark alone", mark, {}},
        {"big-endian mark: ANSI", QByteArray("\xFE\xFF" "ab", 4), {platform::fromAnsi(QByteArray("\xFE\xFF" "ab", 4))}},
        {"UTF-8 mark: ANSI", QByteArray("\xEF\xBB\xBF" "ab", 5), {platform::fromAnsi(QByteArray("\xEF\xBB\xBF" "ab", 5))}},
        {"no mark: ANSI", platform::toAnsi(u"甲,乙\r\n丙"_qs), {u"甲,乙"_qs, u"丙"_qs}},
        {"one byte", QByteArray("\xFF", 1), {platform::fromAnsi(QByteArray("\xFF", 1))}},
    };
    for (const auto& c : cases) {
        platform::CMemFile file(c.bytes);
        EXPECT_EQ(formu::ReadFormulaFileLines(file), c.lines) << c.what;
    }
}

TEST_F(FormulaLibrary, SaveTextOfAKnownFormulaMakesItCurrent)
{
    CFormulaMng& library = load(utf16WithMark(kLibrary));
    // The save text picks both group and formula: 圆形 is the second 钢板 line, hence index 1.
    library.SetCur(u"钢板,圆形,π*d*d/4*t,"_qs);
    ASSERT_EQ(CCurEntity::Singleton().GetCur(), library.FindEntity(u"钢板"_qs));
    ASSERT_EQ(CCurFormu::Singleton().GetCur(), library.FindEntity(u"钢板"_qs)->GetAt(1));
    EXPECT_EQ(CCurEntity::Singleton().GetSaveFmt(), u"钢板,圆形,π*d*d/4*t,"_qs);
    // With d = 2 and t = 1 the expression is π*2*2/4*1, which is π.
    EXPECT_NEAR(CCurFormu::Singleton().GetCalResult({{u"d"_qs, u"2"_qs}, {u"t"_qs, u"1"_qs}}), std::numbers::pi, 1e-12);
    EXPECT_EQ(CCurFormu::Singleton().GetStringByParam({{u"d"_qs, u"2"_qs}, {u"t"_qs, u"10"_qs}}), u"π*2*2/4*10"_qs);
    RecordingGrid grid;
    CCurFormu::Singleton().FillGrid(&grid, {{u"t"_qs, u"8"_qs}});
    EXPECT_EQ(grid.cells, (QStringList{QString(), u"d"_qs, u"0"_qs, QString(), u"t"_qs, u"8"_qs}));

    // The save text is compared after normalising, as the library's own formulas were.
    library.SetCur(u"b组,x,2a,"_qs);
    // "2a" from the save text becomes "2*a" and so equals the stored formula. Without that the
    // group would be found but no formula, and the count below shows that no group was added
    // either.
    EXPECT_EQ(CCurFormu::Singleton().GetCur(), library.FindEntity(u"b组"_qs)->GetAt(0));
    EXPECT_EQ(library.GetEntityCount(), 4u);
}

TEST_F(FormulaLibrary, SaveTextOfAnUnknownGroupAddsItForTheRun)
{
    CFormulaMng& library = load(utf16WithMark(kLibrary));
    library.SetCur(u"工字钢,腹板,h*tw,"_qs);
    const CEntity* added = library.FindEntity(u"工字钢"_qs);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(formulaTexts(added), QStringList{u"腹板|h*tw|"_qs});
    EXPECT_EQ(CCurFormu::Singleton().GetCur(), added->GetAt(0));
    RecordingComboBox groups;
    // The added group is sorted in by character code, between b组 and 钢板, not appended.
    library.FillCbx(groups);
    EXPECT_EQ(groups.texts(), (QStringList{u"a组"_qs, u"b组"_qs, u"工字钢"_qs, u"钢板"_qs}));
    // Memory only: the file is as it was.
    EXPECT_EQ(testsupport::readFile(path()), utf16WithMark(kLibrary));
}

TEST_F(FormulaLibrary, SaveTextOfAFormulaGoneFromAKnownGroupLeavesNoFormula)
{
    CFormulaMng& library = load(utf16WithMark(kLibrary));
    // A formula is made current first, so the null below shows that the failed lookup cleared it
    // and did not just leave the holder untouched.
    library.SetCur(u"钢板,矩形,a*b*t,"_qs);
    library.SetCur(u"钢板,三角形,a*h/2,"_qs);
    EXPECT_EQ(CCurEntity::Singleton().GetCur(), library.FindEntity(u"钢板"_qs));
    EXPECT_EQ(CCurFormu::Singleton().GetCur(), nullptr);
    EXPECT_EQ(CCurFormu::Singleton().GetCalResult({{u"a"_qs, u"1"_qs}}), 0.0);
    EXPECT_EQ(CCurFormu::Singleton().GetStringByParam({{u"a"_qs, u"1"_qs}}), QString());
    // A current group alone gives no save text. The unknown formula is not added to the group,
    // unlike one that comes with an unknown group.
    EXPECT_EQ(CCurEntity::Singleton().GetSaveFmt(), QString());
    EXPECT_EQ(library.FindEntity(u"钢板"_qs)->GetCount(), 5u);

    // An empty save text clears the group as well. It neither selects the library's empty group
    // nor adds a new one.
    library.SetCur(QString());
    EXPECT_EQ(CCurEntity::Singleton().GetCur(), nullptr);
    EXPECT_EQ(library.GetEntityCount(), 4u);
}

TEST_F(FormulaLibrary, CurrentHoldersWithoutAGroupOrFormula)
{
    // Nothing is loaded or chosen after the reset, so each call below must cope with a null group
    // or formula.
    CFormulaMng::Reset();
    RecordingComboBox combo;
    RecordingGrid grid;
    EXPECT_EQ(CCurFormu::Singleton().GetCalResult({}), 0.0);
    EXPECT_EQ(CCurFormu::Singleton().GetStringByParam({}), QString());
    EXPECT_EQ(CCurFormu::Singleton().GetSaveFmt(u"组"_qs), QString());
    CCurFormu::Singleton().FillGrid(&grid, {});
    EXPECT_TRUE(grid.cells.isEmpty());
    EXPECT_EQ(CCurEntity::Singleton().GetSaveFmt(), QString());
    CCurEntity::Singleton().FillCbx2(combo);
    EXPECT_TRUE(combo.entries.empty());
}

TEST_F(FormulaLibrary, ComboEntriesChooseTheGroupAndFormula)
{
    CFormulaMng& library = load(utf16WithMark(kLibrary));
    RecordingComboBox groups;
    library.FillCbx(groups);
    // The item data is the entity's address, and entry 2 is 钢板 because the empty group is not
    // listed.
    CCurEntity::Singleton().SetCur(groups.entries[2].data);
    RecordingComboBox formulas;
    CCurEntity::Singleton().FillCbx2(formulas);
    EXPECT_EQ(formulas.texts(), (QStringList{u"矩形:a*b*t"_qs, u"圆形:π*d*d/4*t"_qs, u"矩形:a*b*t*2"_qs, u"只有名:"_qs, u"末行:h"_qs}));
    // Both 矩形 formulas are listed, so the choice goes by address; the name alone would be
    // ambiguous.
    CCurFormu::Singleton().SetCur(formulas.entries[2].data);
    EXPECT_EQ(CCurEntity::Singleton().GetSaveFmt(), u"钢板,矩形,a*b*t*2,"_qs);
    // 2*3*4*2 is 48; the other 矩形 formula would give 24.
    EXPECT_EQ(CCurFormu::Singleton().GetCalResult({{u"a"_qs, u"2"_qs}, {u"b"_qs, u"3"_qs}, {u"t"_qs, u"4"_qs}}), 48.0);
}
