/*
 * Checks that column widths pass through an INI section and back, both with a grid that loads and
 * stores them itself and with CColWidths applied to a grid by hand. The tests put their settings
 * files in directories from makeTempDir and read the result from the grid's live columns.
 * Comparing all four widths at once shows that a stored list is taken whole or not at all.
 */
#include "TallysheetTestSupport.h"

#include "tallysheet/options/ColWidths.h"

#include "corestone/services/IniFile.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace tallytest;
using namespace Qt::StringLiterals;

namespace {

const int kDefaults[] = {20, 75, 75, 60};

// A grid class that keeps its widths in the section "CWidthGrid" of the given file.
class WidthGrid : public ItemGrid {
public:
    // The widths are named in the constructor so that they are known when InitByDialog sets up the
    // columns.
    explicit WidthGrid(const QString& iniPath) { ColWidths().InitDef(kDefaults, 4, iniPath, u"CWidthGrid"_s); }
};

// Reads the widths from the live grid and not from the file, in column order.
std::vector<int> widthsOf(CTallysheetCtrl& grid)
{
    std::vector<int> widths;
    for (int col = 0; col < grid.GetColumnCount(); ++col)
        widths.push_back(grid.GetColumnWidth(col));
    return widths;
}

} // namespace

TEST(ColWidths, WidthsSurviveARestartThroughTheSettingsFile)
{
    const QString ini = testsupport::makeTempDir() + u"/Merovast.ini"_s;
    {
        WidthGrid grid(ini);
        grid.InitByDialog(nullptr);
        EXPECT_EQ(widthsOf(grid), (std::vector<int>{20, 75, 75, 60})) << "no file yet: the defaults";
        grid.SetColumnWidth(1, 131);
        grid.SetColumnWidth(3, 44);
    } // destroying the grid stores its widths

    misc::CIniFile file(ini);
    EXPECT_EQ(file.GetKeyValue(u"COL0"_s, u"CWidthGrid"_s), u"20"_s);
    EXPECT_EQ(file.GetKeyValue(u"COL1"_s, u"CWidthGrid"_s), u"131"_s);
    // Four columns write COL0 to COL3, so COL4 must still be absent, which reads as empty text.
    EXPECT_EQ(file.GetKeyValue(u"COL4"_s, u"CWidthGrid"_s), u""_s);

    // A second grid on the same file stands for the restart: its four stored widths match its four
    // columns and win over the defaults.
    WidthGrid again(ini);
    again.InitByDialog(nullptr);
    EXPECT_EQ(widthsOf(again), (std::vector<int>{20, 131, 75, 44}));
}

TEST(ColWidths, StoredListsThatDoNotFitGiveTheDefaults)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> keys;
        std::vector<int> expected;
    };
    const std::vector<int> defaults{20, 75, 75, 60};
    // Only the unbroken run from COL0 counts. "a gap" stores four keys, but COL2 is missing, so
    // the run is 11, 12 and its length 2 does not fit. "too many" yields 5 widths, one more than
    // the grid has columns.
    const std::vector<Case> cases = {
        {"all four", {{u"COL0"_s, u"11"_s}, {u"COL1"_s, u"12"_s}, {u"COL2"_s, u"13"_s}, {u"COL3"_s, u"14"_s}}, {11, 12, 13, 14}},
        {"too few", {{u"COL0"_s, u"11"_s}, {u"COL1"_s, u"12"_s}, {u"COL2"_s, u"13"_s}}, defaults},
        {"too many",
            {{u"COL0"_s, u"11"_s}, {u"COL1"_s, u"12"_s}, {u"COL2"_s, u"13"_s}, {u"COL3"_s, u"14"_s}, {u"COL4"_s, u"15"_s}},
            defaults},
        {"a gap", {{u"COL0"_s, u"11"_s}, {u"COL1"_s, u"12"_s}, {u"COL3"_s, u"14"_s}, {u"COL4"_s, u"15"_s}}, defaults},
        {"not a number", {{u"COL0"_s, u"11"_s}, {u"COL1"_s, u"wide"_s}, {u"COL2"_s, u"13"_s}, {u"COL3"_s, u"14"_s}}, defaults},
        {"zero", {{u"COL0"_s, u"11"_s}, {u"COL1"_s, u"0"_s}, {u"COL2"_s, u"13"_s}, {u"COL3"_s, u"14"_s}}, defaults},
        {"negative", {{u"COL0"_s, u"-5"_s}, {u"COL1"_s, u"12"_s}, {u"COL2"_s, u"13"_s}, {u"COL3"_s, u"14"_s}}, defaults},
        {"other section only", {}, defaults},
    };
    for (const Case& c : cases) {
        const QString ini = testsupport::makeTempDir() + u"/Merovast.ini"_s;
        misc::CIniFile file(ini);
        // The foreign section makes the file exist in every case, so "other section only" tests a
        // missing section and not a missing file. Its width 7 must never show up in a result.
        file.SetKey(u"7"_s, u"COL0"_s, u"COtherGrid"_s);
        for (const auto& [key, value] : c.keys)
            file.SetKey(value, key, u"CWidthGrid"_s);
        opt::CColWidths widths;
        widths.InitDef(kDefaults, 4, ini, u"CWidthGrid"_s);
        // This grid names no settings section of its own, so the stored widths can reach it only
        // through the SetColumnWidth call below.
        ItemGrid grid;
        grid.InitByDialog(nullptr);
        widths.SetColumnWidth(&grid);
        EXPECT_EQ(widthsOf(grid), c.expected) << c.name;
    }
}

TEST(ColWidths, AHugeStoredListIsNotReadToItsEnd)
{
    // Every key costs a read of the whole file: a damaged section of thousands of keys must
    // not make setting up a grid slow.
    const QString ini = testsupport::makeTempDir() + u"/Merovast.ini"_s;
    QByteArray content = "[CWidthGrid]\r\n";
    // The widths run from 40 to 89, all positive, so no bad value ends the run early; only the
    // limit of column count plus one does.
    for (int col = 0; col < 6000; ++col)
        content += "COL" + QByteArray::number(col) + "=" + QByteArray::number(40 + col % 50) + "\r\n";
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    opt::CColWidths widths;
    widths.InitDef(kDefaults, 4, ini, u"CWidthGrid"_s);
    ItemGrid grid;
    grid.InitByDialog(nullptr);
    QElapsedTimer timer;
    // The clock starts after the file and the grid are ready, so only applying the widths is
    // timed.
    timer.start();
    widths.SetColumnWidth(&grid);
    EXPECT_LT(timer.elapsed(), 2000);
    // Five widths are read for four columns, which is no fit, so the defaults apply.
    EXPECT_EQ(widthsOf(grid), (std::vector<int>{20, 75, 75, 60}));
}

TEST(ColWidths, FewerDefaultsLeaveTheOtherColumnsAndCopiesKeepEverything)
{
    const int two[] = {33, 44};
    opt::CColWidths widths;
    // The file is never created, so no stored widths compete with the two defaults.
    widths.InitDef(two, 2, testsupport::makeTempDir() + u"/none.ini"_s, u"S"_s);
    const opt::CColWidths copy = widths;
    EXPECT_EQ(copy.GetDefaults(), (std::vector<int>{33, 44}));
    EXPECT_EQ(copy.GetSection(), u"S"_s);

    ItemGrid grid;
    grid.InitByDialog(nullptr);
    // Columns 2 and 3 get widths of their own first; they must keep them, because applying two
    // defaults touches columns 0 and 1 only.
    grid.SetColumnWidth(2, 90);
    grid.SetColumnWidth(3, 91);
    copy.SetColumnWidth(&grid);
    EXPECT_EQ(widthsOf(grid), (std::vector<int>{33, 44, 90, 91}));
}

TEST(ColWidths, SavingOverwritesAndAGridWithoutSettingsFileWritesNothing)
{
    const QString dir = testsupport::makeTempDir();
    const QString ini = dir + u"/Merovast.ini"_s;
    // With COL2 alone in the section the run ends at COL0, so the grid starts from its defaults.
    // The old 999 is there to be replaced when the grid saves.
    misc::CIniFile(ini).SetKey(u"999"_s, u"COL2"_s, u"CWidthGrid"_s);
    {
        WidthGrid grid(ini);
        grid.InitByDialog(nullptr);
        grid.SetColumnWidth(2, 50);
    }
    EXPECT_EQ(misc::CIniFile(ini).GetKeyValue(u"COL2"_s, u"CWidthGrid"_s), u"50"_s);

    {
        ItemGrid plain; // never named a settings file
        plain.InitByDialog(nullptr);
        plain.SetColumnWidth(1, 10);
    }
    const QStringList files = QDir(dir).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{u"Merovast.ini"_s});
    // A file made under a relative name would land in the working directory, so that is searched
    // as well.
    EXPECT_TRUE(QDir::current().entryList({u"*.ini"_s}, QDir::Files).isEmpty());
}
