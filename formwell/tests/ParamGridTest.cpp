// The parameter grid: its columns, the value replacement, the Enter walk over value cells,
// the refused names, the kept widths; and the coefficient plug-in point beside it.
#include "formwell/model/CoefFactory.h"
#include "formwell/model/Formu.h"
#include "formwell/widgets/FormuComboBox.h"
#include "formwell/widgets/ParamGrid.h"
#include "formwell/widgets/TallysheetParamFill.h"
#include "formwell/tests/FormwellTestSupport.h"

#include "corestone/services/IniFile.h"
#include "corestone/services/VorlinComAppDataDir.h"
#include "include/IGridMsgRecive.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using UI::CParamGrid;
using UI::grid::CCellID;

namespace {

// Counts the requests for a new row and keeps each cell change as text, so 12.5 entered in row 2,
// column 2 is stored as "2,2=12.5".
struct Receiver : IGridMsgRecive {
    void CreateNewRow() override { ++newRows; }
    void CellChange(UI::CTallysheetCtrl*, int row, int col, int, int, const QString& text) override
    {
        changes << u"%1,%2=%3"_s.arg(row).arg(col).arg(text);
    }
    int newRows = 0;
    QStringList changes;
};

// A shown, focused parameter grid holding the variables of `expression`.
struct ShownGrid {
    explicit ShownGrid(const QString& expression, const formu::ValueMap& values = {})
    {
        grid = new CParamGrid(&top);
        grid->setGeometry(0, 0, 300, 200);
        grid->InitByDialog(&top);
        grid->InitMsgRecive(&receiver);
        formu::CTallysheetParamFill fill(*grid);
        formu::CFormu(QString(), expression, QString()).FillGrid(&fill, values);
        // The window is shown, activated and focused only once the rows are filled. Processing the
        // events lets the focus settle before a case sends its first key.
        top.resize(320, 220);
        top.show();
        QApplication::setActiveWindow(&top);
        grid->setFocus();
        QApplication::processEvents();
    }
    QStringList rows() const
    {
        QStringList texts;
        // Row 0 is the head row, so the variables start at row 1.
        for (int row = 1; row < grid->GetRowCount(); ++row)
            texts << grid->GetItemText(row, 1) + u'=' + grid->GetItemText(row, 2);
        return texts;
    }
    void key(int key)
    {
        // Focus may have left the grid for another widget, so the key goes to whichever widget
        // holds it, and to the grid when none does.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, Qt::Key(key));
        QApplication::processEvents();
    }

    Receiver receiver;
    QWidget top;
    // Deleted along with its parent top. Members are destroyed in reverse order, so receiver,
    // declared before top, outlives the grid that holds a pointer to it.
    CParamGrid* grid;
};

QString settingsFile()
{
    return myfile::CVorlinComAppDataDir::Singleton().GetDir() + u"/Merovast.ini"_s;
}

// Every grid destroyed keeps its widths in the settings file; no case leaves one behind.
class ParamGrid : public ::testing::Test {
protected:
    // A file left by an interrupted run would bring its stored widths into the next grid, so it is
    // removed before each case as well as after.
    void SetUp() override { formwelltest::removeSettingsFile(); }
    void TearDown() override { formwelltest::removeSettingsFile(); }
};

} // namespace

TEST_F(ParamGrid, ColumnsAnswerAsAValueGrid)
{
    CParamGrid grid;
    QStringList heads;
    grid.GetHeadNames(heads);
    EXPECT_EQ(heads, (QStringList {u" "_s, u"名称"_s, u"值"_s}));
    EXPECT_EQ(grid.GetHeadCount(), 3);
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(grid.GetColDock(1, col), col == 2) << col;
        // Only column 2, the value, can be edited; the index and the name are read-only.
        EXPECT_EQ(grid.GetColReadOnly(1, 0, col), col != 2) << col;
        const auto [text, back] = grid.GetColTextColor(1, 0, col);
        EXPECT_EQ(text, 0x000000u);
        EXPECT_EQ(back, col == 1 ? 0xFFC480u : 0xFFFFFFu) << col;
    }
}

TEST_F(ParamGrid, ReplaceValWritesTheValueOfTheNamedRowOnly)
{
    struct Case {
        const char16_t* name;
        QStringList expected;
    };
    const Case cases[] = {
        {u"b", {u"a=1"_s, u"b=7"_s}},
        {u"a", {u"a=7"_s, u"b=2"_s}},
        {u"c", {u"a=1"_s, u"b=2"_s}},
        {u"B", {u"a=1"_s, u"b=2"_s}}, // names match exactly
        {u"", {u"a=1"_s, u"b=2"_s}},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case keeps one replacement from showing up in the next. A name
        // that no row has, such as "c" or the empty text, must change nothing.
        ShownGrid shown(u"a+b"_s, {{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}});
        shown.grid->ReplaceVal(QString::fromUtf16(c.name), u"7"_s);
        EXPECT_EQ(shown.rows(), c.expected) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(shown.grid->GetItemText(0, 1), u"名称"_s) << "the head row is no variable";
    }
}

TEST_F(ParamGrid, DoDelContentKeepsTheHeadRow)
{
    ShownGrid shown(u"a*b*c"_s);
    ASSERT_EQ(shown.grid->GetRowCount(), 4);
    shown.grid->DoDelContent();
    EXPECT_EQ(shown.grid->GetRowCount(), 1);
    EXPECT_EQ(shown.grid->GetItemText(0, 2), u"值"_s);
    // The second call meets a grid with nothing but its head row and must not remove that one.
    shown.grid->DoDelContent();
    EXPECT_EQ(shown.grid->GetRowCount(), 1);
    // FindRow answers 0 for a name it does not find. That is also the index of the head row, so
    // callers must take 0 as "no such variable" before using it as a row.
    EXPECT_EQ(shown.grid->FindRow(u"a"_s), 0);
}

TEST_F(ParamGrid, EnterWalksFromValueCellToValueCell)
{
    ShownGrid shown(u"a+b+c"_s);
    ASSERT_EQ(shown.rows(), (QStringList {u"a=0"_s, u"b=0"_s, u"c=0"_s}));
    EXPECT_EQ(shown.grid->GetFocusCell(), CCellID(1, 2)) << "filling selects the first value";

    const CCellID walk[] = {{2, 2}, {3, 2}};
    for (const CCellID& stop : walk) {
        shown.key(Qt::Key_Return);
        EXPECT_EQ(shown.grid->GetFocusCell(), stop);
    }
    EXPECT_EQ(shown.receiver.newRows, 0);
    // The focus stands at (3, 2), the last value cell, so this Enter has nowhere to go and calls
    // CreateNewRow instead.
    shown.key(Qt::Key_Return);
    EXPECT_EQ(shown.receiver.newRows, 1) << "past the last value cell the owner is asked";

    // A typed value is kept and reported with its row.
    shown.grid->SelectCell(2, 2);
    // Typing replaces the 0 in the cell instead of adding to it, and the Enter that follows both
    // stores the text and moves on to row 3.
    QTest::keyClicks(shown.grid, u"12.5"_s);
    shown.key(Qt::Key_Return);
    EXPECT_EQ(shown.rows(), (QStringList {u"a=0"_s, u"b=12.5"_s, u"c=0"_s}));
    // Only the typed cell is reported: the earlier Enters passed over unchanged cells and left no
    // entry here.
    EXPECT_EQ(shown.receiver.changes, QStringList {u"2,2=12.5"_s});
    EXPECT_EQ(shown.grid->GetFocusCell(), CCellID(3, 2));
}

TEST_F(ParamGrid, NamesRefuseTyping)
{
    ShownGrid shown(u"a+b"_s);
    // Column 1 holds the names. Neither the text nor the receiver may notice the typed x.
    shown.grid->SelectCell(1, 1);
    QTest::keyClicks(shown.grid, u"x"_s);
    shown.key(Qt::Key_Return);
    EXPECT_EQ(shown.rows(), (QStringList {u"a=0"_s, u"b=0"_s}));
    EXPECT_TRUE(shown.receiver.changes.isEmpty());
}

TEST_F(ParamGrid, WidthsAreKeptInTheSectionCParamGrid)
{
    {
        ShownGrid shown(u"a"_s);
        // With no settings file the columns take their default widths of 20, 75 and 75.
        EXPECT_EQ(shown.grid->GetColumnWidth(0), 20);
        EXPECT_EQ(shown.grid->GetColumnWidth(1), 75);
        EXPECT_EQ(shown.grid->GetColumnWidth(2), 75);
        // The width reaches the settings file when the grid is destroyed at the end of this block,
        // so the file can be read only after it.
        shown.grid->SetColumnWidth(2, 140);
    }
    misc::CIniFile ini(settingsFile());
    // The key is COL followed by the column index, here COL2 for column 2.
    EXPECT_EQ(ini.GetKeyValue(u"COL2"_s, u"CParamGrid"_s), u"140"_s);
    ShownGrid again(u"a"_s);
    EXPECT_EQ(again.grid->GetColumnWidth(2), 140);
}

TEST(FormuComboBox, KeepsItemDataAndMatchesExactly)
{
    QComboBox box;
    formu::CFormuComboBox adapter(box);
    adapter.AddEntry(u"AB"_s, 11);
    adapter.AddEntry(u"ab"_s, 22);
    adapter.AddEntry(u"abc"_s, 33);
    // "AB" at index 0 differs only in case and is passed over. Just below, "a" is merely the start
    // of two entries and gives -1.
    EXPECT_EQ(formu::CFormuComboBox::FindExact(box, u"ab"_s), 1);
    EXPECT_EQ(formu::CFormuComboBox::FindExact(box, u"a"_s), -1);
    EXPECT_EQ(formu::CFormuComboBox::ItemData(box, 2), quintptr(33));
    // An index outside 0 to 2 gives 0, so a caller cannot tell it from an entry whose stored data
    // is 0.
    EXPECT_EQ(formu::CFormuComboBox::ItemData(box, -1), quintptr(0));
    EXPECT_EQ(formu::CFormuComboBox::ItemData(box, 3), quintptr(0));
}

TEST(CoefFactory, MakesNothingWithoutAFactoryAndWhatThePluggedOneMakes)
{
    auto& holder = formu::CCoefFactory::Singleton();
    // The holder is shared by the whole process, so this holds only while no other code has
    // plugged in a factory.
    EXPECT_EQ(holder.CreateObj({1}, {2.0}), nullptr);

    struct Coef : formu::ICoefBase {
        double value;
        explicit Coef(double v) : value(v) {}
        double GetValue() const override { return value; }
        bool IsValid() const override { return true; }
    };
    struct Factory : formu::ICoefFactory {
        std::unique_ptr<formu::ICoefBase> CreateObj(const std::vector<int>& kinds,
                                                    const std::vector<double>& values) override
        {
            // Mixes both arguments into the value to show that each arrives: two kinds and a first
            // value of 0.5 give 2 * 10 + 0.5 = 20.5.
            return std::make_unique<Coef>(kinds.size() * 10 + values.at(0));
        }
        int GetVersion() const override { return 1; }
        void Release() override {}
    } factory;
    holder.Init(&factory);
    const auto made = holder.CreateObj({1, 2}, {0.5});
    // The factory is a local object, so it is unplugged before the ASSERT below, which on failure
    // would leave the test with the holder still pointing at it.
    holder.Init(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->GetValue(), 20.5);
    EXPECT_EQ(holder.CreateObj({1}, {2.0}), nullptr);
}
