/*
 * Tests the material libraries from the single list of types up to the facade the program uses.
 * The first group joins libraries in memory and checks how CMatLibComposite merges, orders and
 * shadows their contents. The second works on real files in a ProgramFolder: first start, empty
 * and damaged files, and saves that are refused, where the earlier file, the log line and the
 * message box are checked together. The last group drives CIroncatSingle through scripted dialogs
 * and reads the files back from disk, since the types in memory alone would not show what was
 * saved.
 */
#include "MatLibSupport.h"

#include "ironcat/types/CoefMaterial.h"
#include "platform/archive/CException.h"
#include "platform/testsupport/OrdinaryUser.h"
#include "platform/testsupport/SmallDisk.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

// A composite of three libraries made in memory.
struct Joined {
    // The composite takes ownership, while the raw pointers still reach each library, as moving a
    // unique_ptr does not move its object. The order of the Add calls sets both the index and the
    // precedence: user 0, system 1, temporary 2.
    Joined()
    {
        auto make = [] { return std::make_unique<CStlMatTypeLib>(); };
        auto u = make(), s = make(), t = make();
        user = u.get();
        system = s.get();
        temporary = t.get();
        composite.Add(std::move(u));
        composite.Add(std::move(s));
        composite.Add(std::move(t));
    }
    CMatLibComposite composite;
    CStlMatTypeLib* user;
    CStlMatTypeLib* system;
    CStlMatTypeLib* temporary;
};

TEST(MatLibComposite, SpecListsAreMergedOrderedByCodeThenNameEachOnce)
{
    Joined lib;
    lib.user->Append(angle({{u"L50×5", u"505", 9.0}, {u"L40×4", u"404", 2.422}, {u"L40×4b", u"404", 2.5}}));
    lib.system->Append(angle({{u"L63×6", u"636", 5.721}, {u"L50×5", u"505", 3.77}, {u"L30×3", u"303", 1.373}}));

    VL_MAT::SpecPairs specs;
    lib.composite.GetSpecs(u"角钢"_s, QString(), &specs);
    // Six specs go in and five come out: 505 with L50×5 is in both libraries and is listed once.
    // The two specs with code 404 differ in name, so both stay, ordered by that name.
    const VL_MAT::SpecPairs expected {{u"303"_s, u"L30×3"_s}, {u"404"_s, u"L40×4"_s}, {u"404"_s, u"L40×4b"_s},
                                      {u"505"_s, u"L50×5"_s}, {u"636"_s, u"L63×6"_s}};
    EXPECT_EQ(specs, expected);

    specs.clear();
    // The second argument narrows the list by code: of 303, 404, 505 and 636, only 505 passes for
    // "5".
    lib.composite.GetSpecs(u"角钢"_s, u"5"_s, &specs);
    EXPECT_EQ(specs, (VL_MAT::SpecPairs {{u"505"_s, u"L50×5"_s}}));

    specs.clear();
    lib.composite.GetSpecs(u"槽钢"_s, QString(), &specs);
    EXPECT_TRUE(specs.empty());
}

TEST(MatLibComposite, ValueQueriesTakeTheFirstMemberThatAnswers)
{
    Joined lib;
    lib.user->Append(angle({{u"L50×5", u"505", 9.0}}));
    lib.system->Append(angle({{u"L50×5", u"505", 3.77}, {u"L63×6", u"636", 5.721}}));

    // -1 is a value no spec here has, so an untouched result can be told from one that was
    // written.
    double mass = -1, area = -1;
    QString massUnit, areaUnit;
    ASSERT_TRUE(lib.composite.GetProportionAndAreaRatio(u"角钢"_s, u"L50×5"_s, &mass, &massUnit, &area, &areaUnit));
    EXPECT_DOUBLE_EQ(mass, 9.0); // the user's type shadows the system's
    ASSERT_TRUE(lib.composite.GetProportionAndAreaRatio(u"角钢"_s, u"L63×6"_s, &mass, &massUnit, &area, &areaUnit));
    // The mass went through 32 bits, so 5.721 is compared with float tolerance; 9.0 above fits a
    // float exactly and can be compared as a double.
    EXPECT_FLOAT_EQ(mass, 5.721f); // a spec only the system type has

    mass = -1;
    // The two misses differ: here no library has the type, while in the next call both have the
    // type and neither has the spec. Both must return false and leave mass at -1.
    EXPECT_FALSE(lib.composite.GetProportionAndAreaRatio(u"钢板"_s, u"δ10"_s, &mass, &massUnit, &area, &areaUnit));
    EXPECT_FALSE(lib.composite.GetProportionAndAreaRatio(u"角钢"_s, u"L90×9"_s, &mass, &massUnit, &area, &areaUnit));
    EXPECT_EQ(mass, -1);

    double values[5] = {};
    QString units[5];
    // One call fills five value and unit pairs, and it too takes the user's 9.0 before the
    // system's 3.77.
    EXPECT_TRUE(lib.composite.GetAllProportions(u"角钢"_s, u"L50×5"_s, &values[0], &units[0], &values[1], &units[1],
                                                &values[2], &units[2], &values[3], &units[3], &values[4], &units[4]));
    EXPECT_DOUBLE_EQ(values[0], 9.0);
    EXPECT_FALSE(lib.composite.GetAllProportions(u"无"_s, u"L50×5"_s, &values[0], &units[0], &values[1], &units[1],
                                                 &values[2], &units[2], &values[3], &units[3], &values[4], &units[4]));
}

TEST(MatLibComposite, ListsAskEveryMemberInOrder)
{
    Joined lib;
    lib.user->Append(std::make_unique<CUnknownMaterial>(u"网架"_s, u"40"_s));
    lib.user->Append(angle({{u"L50×5", u"505", 9.0}}));
    lib.system->Append(angle({{u"L63×6", u"636", 5.721}}));
    lib.system->Append(std::make_unique<CArmorPlate>());
    lib.temporary->Append(std::make_unique<CUnknownMaterial>(u"螺栓"_s, u"41"_s));

    std::vector<QString> symbols, names;
    lib.composite.GetTypesAndSymbols(&symbols, &names);
    // Type lists are joined without merging: 角钢 is in the user and the system library and appears
    // twice, in member order. Removing repeated names is left to CAllMatTypes, tested further
    // down.
    EXPECT_EQ(names, (std::vector<QString> {u"网架"_s, u"角钢"_s, u"角钢"_s, u"钢板"_s, u"螺栓"_s}));
    EXPECT_EQ(symbols, (std::vector<QString> {u"40"_s, u"1"_s, u"1"_s, u"4"_s, u"41"_s}));

    QStringList codes, specNames, masses, massUnits, areas, areaUnits;
    lib.composite.GetSpecTable(u"角钢"_s, &codes, &specNames, &masses, &massUnits, &areas, &areaUnits);
    // The table of one type gathers rows from each library that has it, the user's first.
    EXPECT_EQ(specNames, (QStringList {u"L50×5"_s, u"L63×6"_s}));

    EXPECT_TRUE(lib.composite.GetLibName().isEmpty());
    EXPECT_TRUE(lib.user->GetLibName().isEmpty());
    EXPECT_EQ(lib.composite.IndexOf(lib.temporary), 2);
    // The composite is not a member of itself, so it gets the same -1 as a library it does not
    // know.
    EXPECT_EQ(lib.composite.IndexOf(&lib.composite), -1);
}

TEST(MatLibComposite, LibraryOwnsItsTypesAndRefusesOtherObjects)
{
    CStlMatTypeLib library;
    library.Append(angle({{u"L50×5", u"505", 3.77}}));
    library.Append(std::make_unique<CArmorPlate>());
    EXPECT_EQ(library.FindIndex(u"钢板"_s), 1);
    // Names must match exactly; the space inside this one is not ignored.
    EXPECT_EQ(library.Find(u"钢 板"_s), nullptr);
    // A specification is a CObject too, so it fits the parameter type and is only turned away at
    // run time, by an exception.
    EXPECT_THROW(library.Append(std::make_unique<CSpecStlMatShpType>()), platform::CInvalidArgException);
    EXPECT_TRUE(library.Remove(u"角钢"_s));
    EXPECT_FALSE(library.Remove(u"角钢"_s));
    auto copy = library.CloneType(u"钢板"_s);
    ASSERT_TRUE(copy);
    // Find returns an interface pointer, so it is cast to CObject to compare the two addresses as
    // the same base type. The clone must be an object of its own, which the caller owns.
    EXPECT_NE(copy.get(), dynamic_cast<platform::CObject*>(library.Find(u"钢板"_s)));
    EXPECT_EQ(library.CloneType(u"角钢"_s), nullptr);
}

TEST(MatLibFactory, ADamagedArchiveGivesAnEmptyLibraryAndALogLine)
{
    RecordingLog log;
    // The count promises three types. The first is a sound, empty angle, the second names a class
    // that does not exist, and the data ends there. The result has to be empty, so even the angle
    // already read is dropped.
    const QByteArray bytes = word(3) + newClass(1, "CAngleIron") + word(0) + newClass(1, "CNoSuchClass");
    platform::CMemFile file(bytes);
    platform::CArchive ar(&file, platform::CArchive::load);
    bool damaged = false;
    auto library = VL_MAT2::CMatLibFcty::GetObj().CreateMatLib1(ar, &damaged);
    ASSERT_TRUE(library);
    EXPECT_TRUE(damaged);
    EXPECT_TRUE(typeNames(library.get()).isEmpty());
    // Asserted rather than expected, because the next line reads lines[0].
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(u"CMatLibFctyImpl::CreateMatLib1：打开 <"_s)) << log.lines[0].toStdString();
}

// ---------------------------------------------------------------------------------------

TEST(MatLibFiles, FirstStartCreatesTheUserFolderAndLogsTheMissingUserFile)
{
    ProgramFolder program;
    RecordingLog log;
    EXPECT_FALSE(QFileInfo::exists(program.path(u"MyData"_s)));
    // Only the system file is written, so the single log line expected below can only come from
    // the missing user file.
    writeLibraryFile(program.systemFile(), typeList(angle({{u"L50×5", u"505", 3.77}})));

    // Asking the facade for its library is what triggers the load and, with it, the new folder and
    // the log line.
    EXPECT_EQ(typeNames(CIroncatSingle::GetObj().GetPtrStlMatTypeLib()), QStringList {u"角钢"_s});
    EXPECT_TRUE(QFileInfo(program.path(u"MyData"_s)).isDir());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0], u"打开 %1 出错(CFileException错误号= 2)"_s.arg(program.userFile()));
    // The file name is only joined to the user folder; SteelGrade.ini does not have to exist.
    EXPECT_EQ(CUserDirName::Singleton().GetPathName(u"SteelGrade.ini"_s), program.path(u"MyData/SteelGrade.ini"_s));
    EXPECT_EQ(CMatLibFiles::Singleton().FolderPath(CMatLibFiles::Singleton().SystemInfo()),
              program.path(u"Merovast Sys/"_s));
}

TEST(MatLibFiles, AZeroLengthFileIsAnEmptyLibraryWithoutALogLine)
{
    ProgramFolder program;
    RecordingLog log;
    ASSERT_TRUE(testsupport::writeFile(program.systemFile(), QByteArray()));
    auto library = VL_MAT::LoadMatLibFile(program.systemFile());
    EXPECT_TRUE(typeNames(library.get()).isEmpty());
    EXPECT_TRUE(log.lines.isEmpty());
    // An empty file is not treated as damaged: it stays in its place instead of being moved aside.
    EXPECT_TRUE(QFileInfo::exists(program.systemFile()));
}

TEST(MatLibFiles, ADamagedUserFileIsKeptAsideAndTheUserTold)
{
    ProgramFolder program;
    RecordingLog log;
    writeLibraryFile(program.userFile(), typeList(angle({{u"L50×5", u"505", 9.0}}), std::make_unique<CArmorPlate>()));
    const QByteArray whole = testsupport::readFile(program.userFile());
    // Three bytes short, the archive ends before its last type is complete. The angle in front of
    // it is still whole, yet the joined library must come out empty.
    const QByteArray cut = whole.left(whole.size() - 3);
    ASSERT_TRUE(testsupport::writeFile(program.userFile(), cut));

    testsupport::MessageBoxRecorder boxes;
    VL_MAT::IStlMatTypeLib* joined = CIroncatSingle::GetObj().GetPtrStlMatTypeLib();
    EXPECT_TRUE(typeNames(joined).isEmpty());
    ASSERT_EQ(boxes.texts().size(), 1);
    const QString aside = program.userFile() + u".damaged"_s;
    EXPECT_TRUE(boxes.texts()[0].contains(aside)) << boxes.texts()[0].toStdString();
    EXPECT_EQ(testsupport::readFile(aside), cut);
    // The damaged file was moved, not copied: its bytes are now under the ".damaged" name and the
    // original name is free for the next save.
    EXPECT_FALSE(QFileInfo::exists(program.userFile()));

    // The next save writes a new file and leaves the kept one alone; a second damaged file
    // does not take its name.
    CMatLibFiles::Singleton().SaveUserLib(*CMatLibFiles::Singleton().LoadUserLib());
    EXPECT_EQ(testsupport::readFile(aside), cut);
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    ASSERT_TRUE(testsupport::writeFile(program.userFile(), QByteArray("\x01\x00\xFF", 3)));
    QString keptAs;
    VL_MAT::LoadMatLibFile(program.userFile(), &keptAs);
    // The ".damaged" name is taken by the first file, so a 1 is added to it, and the caller learns
    // the name used through the second argument.
    EXPECT_EQ(keptAs, aside + u"1"_s);
    EXPECT_EQ(testsupport::readFile(aside), cut);
}

// A library whose writing fails half way.
class FailingLibrary : public CStlMatTypeLib {
public:
    void Serialize(platform::CArchive& ar) override
    {
        // Something is written before the throw, so the failure comes in the middle of a save and
        // not before it starts.
        ar.WriteCount(7);
        throw platform::CArchiveException(platform::CArchiveException::genericException);
    }
};

// The user library saved over the earlier one with "MyData" on a disk with no room, then on
// one mounted read-only: the user reads the reason, and the earlier file stays byte for byte.
TEST(MatLibFiles, AFullOrReadOnlyDiskIsToldWithItsReasonAndKeepsTheEarlierFile)
{
    // The disk is declared before the program folder on it and so outlives it, since locals are
    // destroyed in reverse order.
    testsupport::SmallDisk disk;
    SCOPED_TRACE(disk.how().toStdString());
    ProgramFolder program(disk.path());
    RecordingLog log;
    writeLibraryFile(program.userFile(), typeList(angle({{u"L50×5", u"505", 9.0}})));
    // Taken while the disk still accepts writes; both refusals are measured against these bytes.
    const QByteArray before = testsupport::readFile(program.userFile());
    CStlMatTypeLib library;
    library.Append(angle({{u"L50×5", u"505", 9.0}, {u"L40×4", u"404", 2.422}}));

    for (const testsupport::Refusal refusal : testsupport::kRefusals) {
        const testsupport::RefusedWrites refused(disk, refusal);
        SCOPED_TRACE(refused.what());
        // The reason and the error number depend on the kind of refusal, so both come from the
        // refusal object and the same checks serve each round.
        const QString reason = refused.reason();
        const int cause = refused.fileExceptionCause();
        // The log lives through both rounds and has to be emptied, while the message box recorder
        // is made anew in each.
        log.lines.clear();
        testsupport::MessageBoxRecorder boxes;
        EXPECT_FALSE(CMatLibFiles::Singleton().SaveUserLib(library));
        EXPECT_EQ(boxes.texts(),
                  QStringList {u"保存 %1 出错：%2。\n材料库的修改没有写入文件。"_s.arg(program.userFile(), reason)});
        EXPECT_EQ(log.lines, QStringList {u"保存 %1 出错(CFileException错误号= %2)"_s.arg(program.userFile()).arg(cause)});
        EXPECT_EQ(testsupport::readFile(program.userFile()), before);
        // Hidden entries are listed as well, so a temporary file left behind by the failed save
        // would show up here.
        EXPECT_EQ(QDir(program.path(u"MyData"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList {u"ssMatUser.ssM"_s});
    }
}

// A user library its owner made read-only is not replaced: told, kept. Run as an ordinary
// user, whom the permissions bind.
TEST(MatLibFiles, AReadOnlyUserLibraryIsToldAndKept)
{
    // The body reports through check instead of the usual macros; what fails in it comes back in
    // run.failures and is turned into a test failure at the end.
    const auto run = testsupport::runAsOrdinaryUser([](const QString& folder, testsupport::ChildChecks& check) {
        ProgramFolder program(folder);
        RecordingLog log;
        writeLibraryFile(program.userFile(), typeList(angle({{u"L50×5", u"505", 9.0}})));
        const QByteArray before = testsupport::readFile(program.userFile());
        // Mode 0444 takes the write permission from the file only. Its folder stays writable, so
        // the system would still allow replacing the file by renaming another over it; the save
        // has to respect the file's own mode.
        check.expect(!before.isEmpty() && ::chmod(QFile::encodeName(program.userFile()).constData(), 0444) == 0,
                     u"no read-only library"_s);
        CStlMatTypeLib library;
        library.Append(angle({{u"L50×5", u"505", 9.0}, {u"L40×4", u"404", 2.422}}));
        testsupport::MessageBoxRecorder boxes;
        check.expect(!CMatLibFiles::Singleton().SaveUserLib(library), u"a read-only library was written"_s);
        check.expectEqual(boxes.texts(), {u"保存 %1 出错：没有写入权限。\n材料库的修改没有写入文件。"_s.arg(program.userFile())},
                          u"told"_s);
        check.expectEqual(testsupport::readFile(program.userFile()), before, u"the library"_s);
        check.expectEqual(QDir(program.path(u"MyData"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          {u"ssMatUser.ssM"_s}, u"its folder"_s);
    });
    // Where no ordinary user can be had the test is skipped, since root could write the file in
    // spite of its mode.
    if (!run.ran)
        GTEST_SKIP() << run.how.toStdString();
    EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join(u'\n').toStdString();
}

TEST(MatLibFiles, AFailedSaveKeepsTheOldFileAndIsShown)
{
    ProgramFolder program;
    RecordingLog log;
    writeLibraryFile(program.userFile(), typeList(angle({{u"L50×5", u"505", 9.0}})));
    const QByteArray before = testsupport::readFile(program.userFile());

    testsupport::MessageBoxRecorder boxes;
    // The disk is fine here; the failure comes out of Serialize itself, and the file from before
    // must still survive it.
    FailingLibrary failing;
    EXPECT_FALSE(CMatLibFiles::Singleton().SaveUserLib(failing));
    EXPECT_EQ(testsupport::readFile(program.userFile()), before);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(u"保存 %1 出错"_s.arg(program.userFile()))) << boxes.texts()[0].toStdString();
    ASSERT_EQ(log.lines.size(), 1);
    // The expected text stops before the number, so the test does not depend on which cause an
    // archive error is given.
    EXPECT_TRUE(log.lines[0].startsWith(u"保存 %1 出错(CFileException错误号= "_s.arg(program.userFile())));

    // A file that cannot be made at all: a folder stands where it should go.
    ASSERT_TRUE(QFile::remove(program.systemFile()) || !QFileInfo::exists(program.systemFile()));
    QDir().mkpath(program.systemFile());
    CStlMatTypeLib library;
    EXPECT_FALSE(CMatLibFiles::Singleton().SaveSystemLib(library));
    // The recorder keeps the box from the first failure, so the system library's failure makes it
    // two.
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(QFileInfo(program.systemFile()).isDir());
}

TEST(MatLibFiles, TheCalculatorGetsTheFoldersOfItsLibrary)
{
    ProgramFolder program;
    RecordingLog log;
    // Stands in for a real type and notes the two folders it is handed. Returning kind + 0.5 shows
    // that the kind arrives and the result comes back unchanged: 2 gives 2.5 and 1 gives 1.5.
    struct Probe : CAngleIron {
        std::pair<bool, double> Calculator(int kind, const QString& user, const QString& system) override
        {
            calls.emplace_back(user, system);
            return {true, kind + 0.5};
        }
        std::vector<std::pair<QString, QString>> calls;
    } probe;
    CIroncatSingle& single = CIroncatSingle::GetObj();
    auto* joined = dynamic_cast<CMatLibComposite*>(single.GetPtrStlMatTypeLib());
    ASSERT_TRUE(joined);
    const QString sys = program.path(u"Merovast Sys/"_s), user = program.path(u"MyData/"_s);
    // The library decides the first folder: the system library passes its own folder twice, the
    // user library passes the user folder and then the system one. The temporary library and the
    // composite give (false, 0.0) without calling the type, so four requests leave two entries in
    // calls.
    EXPECT_EQ(single.Calculator(joined->At(1), 2, &probe), std::make_pair(true, 2.5));
    EXPECT_EQ(single.Calculator(joined->At(0), 1, &probe), std::make_pair(true, 1.5));
    EXPECT_EQ(single.Calculator(joined->At(2), 1, &probe), std::make_pair(false, 0.0));
    EXPECT_EQ(single.Calculator(joined, 1, &probe), std::make_pair(false, 0.0));
    EXPECT_EQ(probe.calls, (std::vector<std::pair<QString, QString>> {{sys, sys}, {user, sys}}));
}

// ---------------------------------------------------------------------------------------

TEST(IroncatSingle, TypeListIsOrderedByCodeAndTheFirstNameWins)
{
    ProgramFolder program;
    RecordingLog log;
    writeLibraryFile(program.userFile(), typeList(std::make_unique<CUnknownMaterial>(u"甲"_s, u"10"_s),
                                                  std::make_unique<CUnknownMaterial>(u"乙"_s, u"2"_s),
                                                  std::make_unique<CUnknownMaterial>(u"丁"_s, u"x"_s)));
    writeLibraryFile(program.systemFile(), typeList(std::make_unique<CUnknownMaterial>(u"丙"_s, u"2"_s),
                                                    std::make_unique<CUnknownMaterial>(u"甲"_s, u"5"_s)));
    CAllMatTypes& types = CAllMatTypes::GetObj();
    // Rebuilds the list from the libraries of this program folder, so nothing from an earlier test
    // remains in it.
    types.ReInit();
    ASSERT_EQ(types.GetSize(), 4);
    QStringList listed;
    for (int i = 0; i < types.GetSize(); ++i)
        listed << types.GetSysmbolAt(i) + u' ' + types.GetTypeAt(i);
    // Codes are ordered as numbers, so 2 comes before 10, and the non-numeric x comes first. The
    // two types with code 2 keep library order, user before system. 甲 is in both libraries; the
    // user's code 10 stays and the system's 5 is dropped, which leaves four of five types.
    EXPECT_EQ(listed, (QStringList {u"x 丁"_s, u"2 乙"_s, u"2 丙"_s, u"10 甲"_s}));
}

TEST(IroncatSingle, AddedTypesGoWhereTheBoxSaysAndSameNamesAreRefused)
{
    ProgramFolder program;
    RecordingLog log;
    writeLibraryFile(program.userFile(), typeList(std::make_unique<CUnknownMaterial>(u"网架"_s, u"40"_s)));
    writeLibraryFile(program.systemFile(), typeList(angle({{u"L50×5", u"505", 3.77}})));
    const QByteArray userBytes = testsupport::readFile(program.userFile());
    CIroncatSingle& single = CIroncatSingle::GetObj();
    LibraryUI ui;
    testsupport::MessageBoxRecorder boxes;
    // Builds one scripted dialog answer. The inner lambda captures by value because it runs later,
    // when the arguments of this call are gone.
    auto answer = [](const QString& name, const QString& symbol, bool toLibrary) {
        return [=](VL_MAT::IStlMatShpType* type, bool* addToLibrary) {
            type->SetName(name);
            type->SetSymbol(symbol);
            *addToLibrary = toLibrary;
            return true;
        };
    };

    // The user's name is refused and the dialog comes back; cancelling then adds nothing.
    ui.typeAnswers = {answer(u"网架"_s, u"42"_s, true), [](auto*, bool*) { return false; }};
    EXPECT_TRUE(single.ShowAddTypeDlg().isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList {u"不能增加相同类型！"_s});

    // Without the box the type lives in the temporary library: the user file stays as it was.
    ui.typeAnswers = {answer(u"螺栓"_s, u"41"_s, false)};
    // A successful call returns the symbol of the new type; an empty string means nothing was
    // added.
    EXPECT_EQ(single.ShowAddTypeDlg(), u"41"_s);
    EXPECT_EQ(testsupport::readFile(program.userFile()), userBytes);
    EXPECT_EQ(typeNames(single.GetPtrStlMatTypeLib()), (QStringList {u"网架"_s, u"角钢"_s, u"螺栓"_s}));
    ASSERT_EQ(CAllMatTypes::GetObj().GetSize(), 3);
    // The codes are 1 for 角钢, 40 for 网架 and 41 for 螺栓, so the new type is last, at index 2.
    EXPECT_EQ(CAllMatTypes::GetObj().GetTypeAt(2), u"螺栓"_s);

    // A temporary type's name is refused too; a system type's name is free and shadows it.
    ui.typeAnswers = {answer(u"螺栓"_s, u"43"_s, true), answer(u"角钢"_s, u"44"_s, true)};
    EXPECT_EQ(single.ShowAddTypeDlg(), u"44"_s);
    EXPECT_EQ(boxes.texts().size(), 2);
    // Read again from disk, to prove that the box set to true reached the user file.
    auto reloaded = CMatLibFiles::Singleton().LoadUserLib();
    EXPECT_EQ(typeNames(reloaded.get()), (QStringList {u"网架"_s, u"角钢"_s}));
    // The user's 角钢 with code 44 replaces the system's with code 1 in the list. The codes are then
    // 40, 41 and 44, so 44 is last.
    EXPECT_EQ(CAllMatTypes::GetObj().GetSysmbolAt(CAllMatTypes::GetObj().GetSize() - 1), u"44"_s);
}

// A program folder whose system library holds one angle, and the facade on it.
class SystemAngle : public ::testing::Test {
protected:
    // Runs after the members are built, so the folder is already in effect, and before the test
    // body first asks for the facade.
    void SetUp() override { writeLibraryFile(program.systemFile(), typeList(angle({{u"L50×5", u"505", 3.77}}))); }
    ProgramFolder program;
    RecordingLog log;
    LibraryUI ui;
};

TEST_F(SystemAngle, ASpecAddedToASystemTypeMakesAUserCopyOnlyWhenConfirmed)
{
    CIroncatSingle& single = CIroncatSingle::GetObj();

    // The user copy is a user material without the system's specs: its dialog is the
    // material-specification dialog.
    ui.material = {[](VL_MAT::IStlMatShpType*, CMatSpec*) { return false; }};
    EXPECT_TRUE(single.ShowAddSpecDlg(u"角钢"_s, nullptr).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(program.userFile()));
    // A cancelled dialog must not leave an empty user copy behind; with one, 角钢 would be listed
    // twice.
    EXPECT_EQ(typeNames(single.GetPtrStlMatTypeLib()), QStringList {u"角钢"_s});

    ui.material = {[](VL_MAT::IStlMatShpType*, CMatSpec* spec) {
        spec->SetName(u"L56×5"_s);
        spec->SetCode(u"565"_s);
        spec->Coefs().SetVal(ICoefStorage::mass, 4.251);
        return true;
    }};
    EXPECT_EQ(single.ShowAddSpecDlg(u"角钢"_s, nullptr), u"565"_s);
    VL_MAT::SpecPairs specs;
    single.GetPtrStlMatTypeLib()->GetSpecs(u"角钢"_s, QString(), &specs);
    // One spec comes from the system type and one from the new user copy; the composite shows them
    // as a single type.
    EXPECT_EQ(specs, (VL_MAT::SpecPairs {{u"505"_s, u"L50×5"_s}, {u"565"_s, u"L56×5"_s}}));
    double mass = 0, area = 0;
    QString massUnit, areaUnit;
    ASSERT_TRUE(single.GetPtrStlMatTypeLib()->GetProportionAndAreaRatio(u"角钢"_s, u"L50×5"_s, &mass, &massUnit,
                                                                         &area, &areaUnit));
    EXPECT_FLOAT_EQ(mass, 3.77f); // still the system's: the copy does not hold it
    auto user = CMatLibFiles::Singleton().LoadUserLib();
    specs.clear();
    user->GetSpecs(u"角钢"_s, QString(), &specs);
    // The file holds the new spec alone, which confirms that the system's L50×5 was not copied
    // into it.
    EXPECT_EQ(specs, (VL_MAT::SpecPairs {{u"565"_s, u"L56×5"_s}}));

    // A second spec goes to the user copy directly.
    ui.material = {[](VL_MAT::IStlMatShpType*, CMatSpec* spec) {
        spec->SetName(u"L56×6"_s);
        spec->SetCode(u"566"_s);
        return true;
    }};
    EXPECT_EQ(single.ShowAddSpecDlg(u"角钢"_s, nullptr), u"566"_s);
    // One 角钢 in the file means the second spec joined the existing copy instead of making another.
    EXPECT_EQ(typeNames(CMatLibFiles::Singleton().LoadUserLib().get()), QStringList {u"角钢"_s});
    // 槽钢 is in no library, so there is nothing to add a spec to and the result is empty.
    EXPECT_TRUE(single.ShowAddSpecDlg(u"槽钢"_s, nullptr).isEmpty());
}

TEST_F(SystemAngle, AnEditorCloseWithoutSavingPutsTheFileBackAndRebuildsTheTypeList)
{
    CIroncatSingle& single = CIroncatSingle::GetObj();

    // The change is made in memory only and the saver is not used. ReInit puts the unsaved type
    // into the shared list as well, so after the editor closes both the library and the list have
    // to be restored.
    ui.editor = [](CStlMatTypeLib* library, IMatLibSaver*) {
        library->Append(std::make_unique<CUnknownMaterial>(u"网架"_s, u"40"_s));
        CAllMatTypes::GetObj().ReInit(); // as an editor's own refresh would
        return std::make_pair(true, true);
    };
    single.EditSystemMatLib();
    EXPECT_EQ(typeNames(single.GetPtrStlMatTypeLib()), QStringList {u"角钢"_s});
    EXPECT_EQ(CAllMatTypes::GetObj().GetSize(), 1);

    // Saved through the saver: the file holds the change and the list shows it.
    ui.editor = [](CStlMatTypeLib* library, IMatLibSaver* saver) {
        library->Append(std::make_unique<CUnknownMaterial>(u"网架"_s, u"40"_s));
        // The saver is the editor's way to the file: the append alone changes only the library in
        // memory.
        saver->Save(library);
        return std::make_pair(true, false);
    };
    single.EditUserMatLib();
    EXPECT_EQ(typeNames(CMatLibFiles::Singleton().LoadUserLib().get()), QStringList {u"网架"_s});
    // One type from the system file and one from the user file just saved.
    EXPECT_EQ(CAllMatTypes::GetObj().GetSize(), 2);
    // Editing the user library leaves the system file alone, and the unsaved 网架 from the first
    // editor never reached it.
    EXPECT_EQ(typeNames(CMatLibFiles::Singleton().LoadSystemLib().get()), QStringList {u"角钢"_s});
}

} // namespace
