/*
 * Checks the built material library against sample values, against the section tables and against
 * itself after a round trip. Each test sets up its own program folder with the library file in it,
 * and the library is loaded when the test first asks the facade for it, so checks of the untouched
 * folder must come before that call. The first test compares masses, areas and units with figures
 * written here, the second walks the tab-separated tables row by row, and the third compares the
 * saved bytes with the original file.
 */
#include "MatLibSupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

// The generated system library, placed in a fresh program folder as on a first start.
struct FirstStart {
    // The members are built before this body runs, so the folder exists and the log is already
    // recording when the file is written. Nothing is loaded here. Fatal assertions are not
    // possible in a constructor, so a failure is reported and the test goes on.
    FirstStart()
    {
        const QByteArray bytes = testsupport::readFile(QString::fromUtf8(MEROVAST_SYS_LIBRARY));
        EXPECT_FALSE(bytes.isEmpty()) << "the build did not write " MEROVAST_SYS_LIBRARY;
        EXPECT_TRUE(testsupport::writeFile(program.systemFile(), bytes));
    }
    VL_MAT::IStlMatTypeLib* library() { return CIroncatSingle::GetObj().GetPtrStlMatTypeLib(); }

    ProgramFolder program;
    RecordingLog log;
};

// One expected answer of the library. The area unit has no field because the test derives it from
// the mass unit.
struct Sample {
    const char16_t* type;
    const char16_t* spec;
    double mass;
    const char16_t* massUnit;
    double area; // m² per metre (plates: per m²)
};

TEST(DeliveredLibrary, FirstStartAnswersSampleSpecificationsOfEveryType)
{
    FirstStart start;
    // Masses as the standards print them (GB/T 706, 11263, 702, 1499.2, 3277, YB/T 5055 ...);
    // areas by the library's area rules and tables.
    const Sample samples[] = {
        {u"角钢", u"L50×5", 3.770, u"kg/m",0.2},
        {u"槽钢", u"10", 10.007, u"kg/m",0.392},
        {u"I字钢", u"20a(7)", 27.929, u"kg/m",0.8},
        {u"钢板", u"δ10", 78.5, u"kg/m2",2},
        {u"钢管", u"Φ89×4", 8.385, u"kg/m",0.27946},
        {u"轻C", u"12", 10.4, u"kg/m",0.448},
        {u"轻I", u"18(5.1)", 18.4, u"kg/m",0.72},
        {u"圆钢", u"Φ12", 0.888, u"kg/m",0.03768},
        {u"H型钢", u"H200×200×8×12", 49.9, u"kg/m",1.2},
        {u"C型钢", u"C160×60×20×2.5", 5.873, u"kg/m",0.64},
        {u"螺纹钢", u"Φ22", 2.98, u"kg/m",0.06908},
        {u"轻轨槽钢", u"14", 12.3, u"kg/m",0.512},
        {u"热轧扁钢", u"40×4", 1.256, u"kg/m",0.088},
        {u"方钢", u"20", 3.14, u"kg/m",0.08},
        {u"方钢管", u"□100×4", 11.734, u"kg/m",0.4},
        {u"六角钢", u"20", 2.719, u"kg/m",0.069282},
        {u"八角钢", u"20", 2.601, u"kg/m",0.06628},
        {u"冷弯内卷边槽钢", u"C100×50×20×2", 3.508, u"kg/m",0.48},
        {u"冷弯外卷边槽钢", u"C200×50×30×4", 10.263, u"kg/m",0.72},
        {u"冷弯等边槽钢", u"[100×50×3", 4.417, u"kg/m",0.4},
        {u"冷弯不等边角钢", u"L80×50×4", 3.822, u"kg/m",0.26},
        {u"冷弯等边角钢", u"L50×3", 2.209, u"kg/m",0.2},
        {u"冷拔无缝矩形钢管", u"□100×50×4", 8.702, u"kg/m",0.3},
        {u"冷拔无缝方形钢管", u"□14×1.5", 0.558, u"kg/m",0.056},
        {u"轻轨", u"30", 30.10, u"kg/m",0.552},
        {u"起重机钢轨", u"QU100", 88.96, u"kg/m",0.8},
        {u"花纹钢板", u"δ4菱形", 33.4, u"kg/m2",2},
    };
    // Has to stand before the first library() call, as that call creates the MyData folder checked
    // two lines below.
    EXPECT_FALSE(QFileInfo::exists(start.program.path(u"MyData"_s)));
    ASSERT_TRUE(start.library());
    EXPECT_TRUE(QFileInfo(start.program.path(u"MyData"_s)).isDir());
    EXPECT_EQ(start.log.lines.size(), 1); // the user file of a first start is missing
    for (const Sample& s : samples) {
        const QString type = QString::fromUtf16(s.type), spec = QString::fromUtf16(s.spec);
        double mass = 0, area = 0;
        QString massUnit, areaUnit;
        ASSERT_TRUE(start.library()->GetProportionAndAreaRatio(type, spec, &mass, &massUnit, &area, &areaUnit))
            << type.toStdString() << ' ' << spec.toStdString();
        // The tolerance is relative, since masses run from 0.558 to 88.96: for 78.5 it allows
        // about 0.00004.
        EXPECT_NEAR(mass, s.mass, 5e-7 * s.mass) << spec.toStdString();
        EXPECT_EQ(massUnit, QString::fromUtf16(s.massUnit)) << spec.toStdString();
        // Tight enough to tell which π the areas use: Φ89×4 expects 3.14 × 0.089 = 0.27946, while
        // the full π would give 0.27960 and fail.
        EXPECT_NEAR(area, s.area, 1e-6) << spec.toStdString();
        // Plates are weighed per square metre and get their area per square metre too; a value of
        // 2 there counts both faces. The other samples are per metre of length.
        EXPECT_EQ(areaUnit, QString::fromUtf16(s.massUnit) == u"kg/m2"_s ? u"m2/m2"_s : u"m2/m"_s) << spec.toStdString();
    }
}

// The rows of a section table below its header.
std::vector<QStringList> tableRows(const QString& file)
{
    QFile table(QString::fromUtf8(MEROVAST_SECTIONS_DIR) + u'/' + file);
    EXPECT_TRUE(table.open(QIODevice::ReadOnly)) << file.toStdString();
    std::vector<QStringList> rows;
    // Skipping empty parts drops the empty piece after a final line end. The cells below are split
    // without skipping, so an empty cell keeps its place and the column numbers stay right.
    const QStringList lines = QString::fromUtf8(table.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Starts at 1 to pass the header; an empty file or a header alone gives no rows.
    for (int i = 1; i < lines.size(); ++i)
        rows.push_back(lines[i].split(u'\t'));
    return rows;
}

// Columns used from types.tsv: 0 the symbol, 2 the type name, 5 the file of its specifications. In
// those files: 0 the code, 1 the name, 2 the mass, 3 the mass unit. A new column must not shift
// these.
TEST(DeliveredLibrary, HoldsEveryTypeAndSpecificationOfTheTablesInTheirOrder)
{
    FirstStart start;
    const std::vector<QStringList> types = tableRows(u"types.tsv"_s);
    ASSERT_EQ(types.size(), 27u);

    CAllMatTypes& list = CAllMatTypes::GetObj();
    // Comes after the library file is in place, so that the list is built from this test's folder.
    list.ReInit();
    ASSERT_EQ(list.GetSize(), 27);
    for (int i = 0; i < 27; ++i) {
        const QStringList& type = types[static_cast<std::size_t>(i)];
        EXPECT_EQ(list.GetSysmbolAt(i), type[0]);
        EXPECT_EQ(list.GetTypeAt(i), type[2]);

        QStringList codes, names, masses, massUnits, areas, areaUnits;
        start.library()->GetSpecTable(type[2], &codes, &names, &masses, &massUnits, &areas, &areaUnits);
        const std::vector<QStringList> specs = tableRows(type[5]);
        // Fatal, because the loop below indexes the lists by table row and would run past their
        // end if the library held fewer rows.
        ASSERT_EQ(names.size(), static_cast<qsizetype>(specs.size())) << type[2].toStdString();
        for (std::size_t row = 0; row < specs.size(); ++row) {
            const QStringList& spec = specs[row];
            const auto at = static_cast<qsizetype>(row);
            EXPECT_EQ(codes[at], spec[0]);
            EXPECT_EQ(names[at], spec[1]);
            EXPECT_EQ(massUnits[at], spec[3]) << spec[1].toStdString();
            double mass = 0, area = 0;
            QString massUnit, areaUnit;
            ASSERT_TRUE(start.library()->GetProportionAndAreaRatio(type[2], spec[1], &mass, &massUnit, &area, &areaUnit));
            // Stored in 32 bits, as the file keeps it.
            EXPECT_EQ(static_cast<float>(mass), spec[2].toFloat()) << spec[1].toStdString();
            // The area is not compared with the table here; it must merely be above zero.
            EXPECT_GT(area, 0.0) << type[2].toStdString() << ' ' << spec[1].toStdString();
        }
    }
}

TEST(DeliveredLibrary, LoadingSavingAndLoadingGivesTheSameBytes)
{
    FirstStart start;
    // Taken before anything is loaded or saved, so both comparisons below are with the file as
    // built.
    const QByteArray original = testsupport::readFile(start.program.systemFile());
    auto library = VL_MAT::LoadMatLibFile(start.program.systemFile());
    EXPECT_EQ(typeNames(library.get()).size(), 27);
    const QString copy = start.program.path(u"copy.ssM"_s);
    // Saved under another name to leave the system file untouched for the second round.
    ASSERT_TRUE(VL_MAT::SaveMatLibFile(copy, *library));
    EXPECT_EQ(testsupport::readFile(copy), original);

    // Through the facade's own save of the system library, too.
    auto* joined = dynamic_cast<CMatLibComposite*>(start.library());
    ASSERT_TRUE(joined);
    // The composite's part at index 1 is the system library. This save overwrites the system file
    // in the test's folder, which is then read again.
    ASSERT_TRUE(CMatLibFiles::Singleton().SaveSystemLib(*joined->At(1)));
    EXPECT_EQ(testsupport::readFile(start.program.systemFile()), original);
    // At most the one line about the missing user file, so the loads and saves added no message of
    // their own.
    EXPECT_TRUE(start.log.lines.size() <= 1);
}

} // namespace
