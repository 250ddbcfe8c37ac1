/*
 * Checks the small lists a user can extend: steel grades, element categories and the table of
 * special symbols. Each test works in its own program folder, writes files to the system folder,
 * to the user's MyData folder or to both, and then reads them through process-wide singletons.
 * Those keep what they have read, so a Reload or Reset has to follow a change of the files before
 * the new content shows. Grades and categories join both files, while the symbol table is taken
 * from the user's file, which is first copied from the system folder if it is missing.
 */
#include "MatLibSupport.h"

#include "ironcat/library/ElementTypeLib.h"
#include "ironcat/library/MatGrade.h"
#include "platform/profile/PrivateProfile.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

using mat_grade::F_MatGrade;
using mat_grade::F_MatGradeLib;

// Writes the entries under [Item]. A failed write ends this helper only, not the test that called
// it.
void writeItems(const QString& path, const std::vector<std::pair<QString, QString>>& items)
{
    for (const auto& [key, value] : items)
        ASSERT_TRUE(platform::profile::writeString(path, u"Item"_s, key, value));
}

std::vector<QString> gradeNames()
{
    std::vector<QString> names;
    F_MatGradeLib::GetObj().GetTypes(names);
    return names;
}

// Codes come in the same order as the names from gradeNames(), so equal positions belong to one
// grade.
std::vector<QString> gradeCodes()
{
    std::vector<QString> codes;
    F_MatGradeLib::GetObj().GetSymbols(codes);
    return codes;
}

TEST(MatGrade, OneObjectPerNameAndEmptyStandsForNothing)
{
    // The word 空 and the empty text lead to the same object. The checks compare pointers on
    // purpose: one name has one object, so grades can be compared by address.
    const F_MatGrade* none = F_MatGrade::Find(u"空"_s);
    EXPECT_EQ(none, F_MatGrade::Find(QString()));
    EXPECT_TRUE(none->GetName().isEmpty());
    const F_MatGrade* q235 = F_MatGrade::Find(u"Q235"_s);
    EXPECT_EQ(q235, F_MatGrade::Find(u"Q235"_s));
    EXPECT_NE(q235, F_MatGrade::Find(u"Q235B"_s));
    EXPECT_EQ(q235->GetName(), u"Q235"_s);
    // A grade made directly rather than through Find carries the name 未知, unlike the empty one.
    struct Base : F_MatGrade {};
    EXPECT_EQ(Base().GetName(), u"未知"_s);
}

TEST(MatGrade, GradeFilesAreReadUpToTheFirstMissingKeySkippingMalformedEntries)
{
    ProgramFolder program;
    // Entries read "code,name". Item1 lacks the code and Item2 the name, so both are skipped
    // without ending the list; Item4 does not exist, so reading stops there and Q390 in Item5 is
    // never reached.
    writeItems(program.path(u"Merovast Sys/SteelGrade.ini"_s),
               {{u"Item0"_s, u"1,Q235-A"_s}, {u"Item1"_s, u",Q1"_s}, {u"Item2"_s, u"2,"_s}, {u"Item3"_s, u"3,Q345"_s},
                {u"Item5"_s, u"5,Q390"_s}});
    QDir().mkpath(program.path(u"MyData"_s));
    // The user's file counts from Item0 again, and its grades follow those of the system file.
    writeItems(program.path(u"MyData/SteelGrade.ini"_s), {{u"Item0"_s, u"40,HRB400"_s}});
    F_MatGradeLib::GetObj().Reload();
    EXPECT_EQ(gradeNames(), (std::vector<QString> {u"Q235-A"_s, u"Q345"_s, u"HRB400"_s}));
    EXPECT_EQ(gradeCodes(), (std::vector<QString> {u"1"_s, u"3"_s, u"40"_s}));

    // A missing system file is no error; the user's grades remain.
    ASSERT_TRUE(QFile::remove(program.path(u"Merovast Sys/SteelGrade.ini"_s)));
    F_MatGradeLib::GetObj().Reload();
    EXPECT_EQ(gradeNames(), std::vector<QString> {u"HRB400"_s});
}

TEST(MatGrade, AnAddedGradeComesLastIsWrittenAndMayNotRepeatANameOrCode)
{
    ProgramFolder program;
    writeItems(program.path(u"Merovast Sys/SteelGrade.ini"_s), {{u"Item0"_s, u"1,Q235-A"_s}});
    F_MatGradeLib::GetObj().Reload();
    testsupport::MessageBoxRecorder boxes;
    struct Entry {
        QString name, code;
        bool ok;
    };
    // The first call uses three answers: the name Q235-A is taken, then code 1 is taken, then
    // Q355B with code 7 is accepted. The second call uses two: Q355B is now taken itself, and Q420
    // is cancelled.
    std::deque<Entry> answers {{u"Q235-A"_s, u"9"_s, true}, {u"Q355B"_s, u"1"_s, true}, {u"Q355B"_s, u"7"_s, true},
                               {u"Q355B"_s, u"8"_s, true}, {u"Q420"_s, u"8"_s, false}};
    struct GradeUI : LibraryUI {
        std::deque<Entry>* answers;
        bool EditMatGrade(QString* name, QString* code, QWidget*) override
        {
            // Returning false counts as a cancel, so a dialog loop that asks too often ends with a
            // failure instead of running on.
            if (answers->empty()) {
                ADD_FAILURE() << "unexpected grade dialog";
                return false;
            }
            const Entry e = answers->front();
            answers->pop_front();
            *name = e.name;
            *code = e.code;
            return e.ok;
        }
    } gradeUI;
    // A local struct cannot reach the test's own variables, so the pointer must be set before the
    // first dialog.
    gradeUI.answers = &answers;

    EXPECT_EQ(F_MatGradeLib::GetObj().ShowAddDlg(), u"7"_s);
    EXPECT_EQ(boxes.texts().size(), 2); // the name, then the code was taken
    EXPECT_EQ(gradeNames().back(), u"Q355B"_s);
    EXPECT_EQ(gradeCodes().back(), u"7"_s);
    const QString user = program.path(u"MyData/SteelGrade.ini"_s);
    // The file holds the code first, the reverse of the answers above. The user's file had no
    // entries, so the grade lands in Item0.
    EXPECT_EQ(platform::profile::getString(user, u"Item"_s, u"Item0"_s), u"7,Q355B"_s);

    // Q355B again is refused; the dialog comes back and is cancelled.
    EXPECT_TRUE(F_MatGradeLib::GetObj().ShowAddDlg().isEmpty());
    EXPECT_EQ(boxes.texts().size(), 3);
    EXPECT_TRUE(answers.empty());
    // Reading the files anew shows that Q355B was really written and that the cancelled Q420 was
    // not.
    F_MatGradeLib::GetObj().Reload();
    EXPECT_EQ(gradeNames(), (std::vector<QString> {u"Q235-A"_s, u"Q355B"_s}));
}

TEST(ElementTypes, CategoriesOfBothFilesAreSortedAndListedOnce)
{
    ProgramFolder program;
    const QString sys = program.path(u"Merovast Sys/构件类别.ini"_s);
    const QString user = program.path(u"MyData/构件类别.ini"_s);
    QDir().mkpath(program.path(u"MyData"_s));
    // Here a count bounds the reading, unlike in the grade files: with 3, Item3 is present but
    // left out.
    ASSERT_TRUE(platform::profile::writeString(sys, u"Main"_s, u"Count"_s, u"3"_s));
    writeItems(sys, {{u"Item0"_s, u"钢柱"_s}, {u"Item1"_s, u"钢梁"_s}, {u"Item2"_s, u"钢柱"_s}, {u"Item3"_s, u"不计"_s}});
    ASSERT_TRUE(platform::profile::writeString(user, u"Main"_s, u"Count"_s, u"2"_s));
    // 钢梁 stands in both files and 钢柱 twice in the first, so five counted entries give three
    // categories.
    writeItems(user, {{u"Item0"_s, u"钢梁"_s}, {u"Item1"_s, u"檩条"_s}});

    CElementTypeLib::Singleton().Reload();
    std::vector<QString> expected {u"檩条"_s, u"钢柱"_s, u"钢梁"_s};
    // Uses QString's plain comparison, which orders by character code and not by the rules of a
    // language.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(CElementTypeLib::Singleton().Types(), expected);
    struct List : VL_MAT::IStringListBox {
        void AddString(const QString& text) override { texts.push_back(text); }
        std::vector<QString> texts;
    } list;
    CElementTypeLib::Singleton().Fill(&list);
    EXPECT_EQ(list.texts, expected);
}

// Puts the little-endian mark FF FE before the raw UTF-16 units, so "A" becomes FF FE 41 00. The
// units are copied in the machine's own order, which fits the mark on a little-endian machine.
QByteArray utf16File(const QString& text)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(SymbolTable, CopiedFromTheSystemFolderAndReadWithoutLineEnds)
{
    ProgramFolder program;
    QDir().mkpath(program.path(u"MyData"_s));
    auto& table = singleton::kxSymbolTbl::Singleton();
    // Drops a text that an earlier test may have left in the singleton.
    table.Reset();
    EXPECT_TRUE(table.GetSymbolTbl().isEmpty()); // neither file: nothing, and nothing kept

    ASSERT_TRUE(testsupport::writeFile(program.path(u"Merovast Sys/字符表.txt"_s), utf16File(u"Φ×²\r\n³∠±\r\n"_s)));
    table.Reset();
    EXPECT_EQ(table.GetSymbolTbl(), u"Φ×²³∠±"_s);
    // Reading has put a copy into the user's folder, and from then on that copy counts.
    EXPECT_TRUE(QFileInfo::exists(program.path(u"MyData/字符表.txt"_s)));

    // The user's own file wins, and the text is kept once read.
    ASSERT_TRUE(testsupport::writeFile(program.path(u"MyData/字符表.txt"_s), utf16File(u"°\n√"_s)));
    // The file has changed but the kept text is still returned; the new one shows after the Reset
    // below, with its bare line feed removed as well.
    EXPECT_EQ(table.GetSymbolTbl(), u"Φ×²³∠±"_s);
    table.Reset();
    EXPECT_EQ(table.GetSymbolTbl(), u"°√"_s);
}

TEST(SymbolTable, TheFirstTwoBytesAreTakenForTheMark)
{
    ProgramFolder program;
    QDir().mkpath(program.path(u"MyData"_s));
    const QByteArray mark("\xFF\xFE", 2);
    // Lengths are given because the bytes contain zeros. The first two bytes go whatever they are:
    // "abcd" loses "ab", and 63 64 read low byte first is 0x6463. After a swapped second mark, 00
    // 41 is read high byte first and gives A. One literal is split before its A so that the hex
    // escape does not swallow that letter.
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"marked", mark + QByteArray("A\0B\0", 4), u"AB"_s},
        {"no mark: the first character goes", QByteArray("X\0A\0B\0", 6), u"AB"_s},
        {"a second mark is dropped too", mark + mark + QByteArray("A\0", 2), u"A"_s},
        {"a swapped second mark turns the byte order", mark + QByteArray("\xFE\xFF\0A\0B", 6), u"AB"_s},
        {"an odd last byte is no character", mark + QByteArray("A\0B", 3), u"A"_s},
        {"lone surrogates stay", mark + QByteArray("\x00\xDC" "A\0" "\x3D\xD8", 6), QString(QChar(0xDC00)) + u'A' + QChar(0xD83D)},
        {"an ANSI file reads as UTF-16LE all the same", QByteArray("abcd", 4), QString(QChar(0x6463))},
        {"a mark alone", mark, QString()},
        {"one byte", QByteArray("A", 1), QString()},
    };
    auto& table = singleton::kxSymbolTbl::Singleton();
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::writeFile(program.path(u"MyData/字符表.txt"_s), c.bytes));
        // Needed in each round, as the text of the previous case would otherwise be returned.
        table.Reset();
        EXPECT_EQ(table.GetSymbolTbl(), c.text) << c.what;
    }
}

TEST(SymbolTable, TheDeliveredFilesReadAsTheyShould)
{
    ProgramFolder program;
    // The delivered text files lie in the same folder as the built library.
    const QString delivered = QFileInfo(QString::fromUtf8(MEROVAST_SYS_LIBRARY)).absolutePath();
    for (const QString& name : {u"字符表.txt"_s, u"SteelGrade.ini"_s, u"构件类别.ini"_s})
        ASSERT_TRUE(QFile::copy(delivered + u'/' + name, program.path(u"Merovast Sys/"_s + name))) << name.toStdString();
    // With no user's copy in the way, the symbols must come from the delivered file.
    QFile::remove(program.path(u"MyData/字符表.txt"_s));
    auto& table = singleton::kxSymbolTbl::Singleton();
    table.Reset();
    const QString symbols = table.GetSymbolTbl();
    EXPECT_TRUE(symbols.contains(u'Φ') && symbols.contains(u'×') && symbols.contains(u'∠')) << symbols.toStdString();
    EXPECT_FALSE(symbols.contains(u'\r') || symbols.contains(u'\n'));

    F_MatGradeLib::GetObj().Reload();
    const std::vector<QString> names = gradeNames();
    EXPECT_NE(std::find(names.begin(), names.end(), u"Q235B"_s), names.end());
    // A code for every name, so the two lists can be matched by position.
    EXPECT_EQ(gradeCodes().size(), names.size());
    CElementTypeLib::Singleton().Reload();
    EXPECT_GE(CElementTypeLib::Singleton().Types().size(), 5u);
}

} // namespace
