// The formula dialog as the document model opens it: the real dialog on a small formula file
// and the delivered drawings, driven while it runs, with a recording slot 6.
#include "FormulaDialogSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace formwelltest;
using formu::CFormulaMng;
using UI::grid::CCellID;

namespace {

// "AB" sorts before "ab", and "x:a+b+c" comes before "x:a+b": a search by prefix ignoring
// case would find the wrong entry in both.
const QString kDialogLibrary = QString::fromUtf16(
    u"矩形板,面积,a*b/1000000,\n"
    u"矩形板,周长,2*(a+b)/1000,\n"
    u"三角形板,底和高,a*h/2/1000000,\n"
    u"AB,x,a+b+c,\n"
    u"AB,x,a+b,\n"
    u"ab,y,2*a,\n"
    u"常数,二,2,\n");

// The anchor of the variable text a in the delivered drawing of 矩形板.
constexpr QPoint kVariableA(88, 228);

// Gives each test a newly read formula file, two drawings and a slot table that holds only the
// recording slot 6. The run helpers register a driver before they open the dialog, because
// ShowFormuEditDialog returns only after the dialog has closed; the driver therefore has to close
// it, by OK or reject.
class FormulaDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString sys = CMerovastSysDir::Singleton().GetDir();
        QDir().mkpath(sys);
        ASSERT_TRUE(testsupport::writeFile(sys + u"常用公式.txt"_s, utf16WithMark(kDialogLibrary)));
        const QString pictures = CMerovastSysDir::Singleton().GetPictureDir();
        QDir().mkpath(pictures);
        for (const QString& name : {u"矩形板.pld"_s, u"三角形板.pld"_s}) {
            // QFile::copy does not overwrite, so a drawing left by an earlier test would make the
            // copy below fail.
            QFile::remove(pictures + name);
            ASSERT_TRUE(QFile::copy(QStringLiteral(MEROVAST_SYS_PICTURES "/") + name, pictures + name)) << name.toStdString();
        }
        // Drops a library read by an earlier test, so that the next Singleton reads the file
        // written above.
        CFormulaMng::Reset();
        vlSingleton::Singleton().Clear();
        // The getter casts the untyped pointer straight back to IChangeFormu, so it has to go in
        // as that type and not as the recorder's.
        vlSingleton::Singleton().Set(vlSingleton::TYPE_CHANGE_FORMU, static_cast<IChangeFormu*>(&change));
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the slot is empty before
        // the recorder it points to goes.
        vlSingleton::Singleton().Clear();
        CFormulaMng::Reset();
        removeSettingsFile();
    }

    // Runs the dialog of a formula cell, `drive` acting on it while it is up.
    template <class Drive>
    bool runFormula(const QString& saveText, const formu::ValueMap& values, Drive drive)
    {
        testsupport::whenModal<CDlgFormula>([drive](CDlgFormula* dialog) {
            // The drivers check keyboard focus and send keys, which needs an active window with
            // its pending events handled.
            QApplication::setActiveWindow(dialog);
            QApplication::processEvents();
            drive(*dialog);
        });
        // Row 4 and sub-row 1 come back as the "4 1" in the recorded calls.
        return CFormulaMng::Singleton().ShowFormuEditDialog(4, 1, saveText, values);
    }
    template <class Drive>
    bool runDirect(Drive drive)
    {
        testsupport::whenModal<CDlgFormula>([drive](CDlgFormula* dialog) { drive(*dialog); });
        return CFormulaMng::Singleton().ShowFormuEditDialog(4, 1);
    }

    RecordingChangeFormu change;
};

QStringList entries(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// `checked` shows that the driver ran: expectations inside a driver that was never called would
// pass unnoticed. OK returns true even though the cell stays direct and nothing is recorded.
TEST_F(FormulaDialog, DirectCellStartsWithTheListsOffAndOkCallsNothing)
{
    bool checked = false;
    EXPECT_TRUE(runDirect([&checked](CDlgFormula& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"工程量计算公式格子属性"_s);
        EXPECT_TRUE(dialog.DirectButton()->isChecked());
        EXPECT_FALSE(dialog.GroupList()->isEnabled());
        EXPECT_FALSE(dialog.FormulaList()->isEnabled());
        EXPECT_FALSE(dialog.Vars().Grid().isEnabled());
        // Ordinal order of the first characters: A is 0x41, a is 0x61, then 三 0x4E09, 常 0x5E38 and
        // 矩 0x77E9.
        EXPECT_EQ(entries(dialog.GroupList()), (QStringList {u"AB"_s, u"ab"_s, u"三角形板"_s, u"常数"_s, u"矩形板"_s}));
        EXPECT_EQ(dialog.GroupList()->currentIndex(), -1);
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        checked = true;
        dialog.OkButton()->click();
    }));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(change.calls.isEmpty());
}

// Only a has a stored value, so the row of b shows the default 0. The dialog ends by reject, hence
// the false result and no recorded call.
TEST_F(FormulaDialog, FormulaCellShowsGroupFormulaValuesAndItsDrawing)
{
    bool drawn = false;
    EXPECT_FALSE(runFormula(u"矩形板,面积,a*b/1000000,"_s, {{u"a"_s, u"1500"_s}}, [&drawn](CDlgFormula& dialog) {
        EXPECT_TRUE(dialog.FormulaButton()->isChecked());
        EXPECT_EQ(dialog.GroupList()->currentText(), u"矩形板"_s);
        EXPECT_EQ(entries(dialog.FormulaList()), (QStringList {u"面积:a*b/1000000"_s, u"周长:2*(a+b)/1000"_s}));
        EXPECT_EQ(dialog.FormulaList()->currentIndex(), 0);
        EXPECT_EQ(gridRows(dialog.Vars().Grid()), (QStringList {u"a=1500"_s, u"b=0"_s})) << "no stored b: 0";
        EXPECT_TRUE(dialog.Vars().Grid().isEnabled());
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        // Row 1 is the first variable, since a grid without variables still counts one row; column
        // 2 holds the values.
        EXPECT_EQ(dialog.Vars().Grid().GetFocusCell(), CCellID(1, 2)) << "the first value is typed at once";
        drawn = hasDrawing(drawingImage(dialog.DrawingWindow()));
        dialog.reject();
    }));
    EXPECT_TRUE(drawn) << "the group's drawing is shown";
    EXPECT_TRUE(change.calls.isEmpty()) << "cancel calls nothing";
}

TEST_F(FormulaDialog, ValuesFlowFromGridToDrawingAndBackAndOkStoresThem)
{
    EXPECT_TRUE(runFormula(u"矩形板,面积,a*b/1000000,"_s, {{u"a"_s, u"1500"_s}}, [](CDlgFormula& dialog) {
        QWidget* drawing = dialog.DrawingWindow();
        ASSERT_NE(drawing, nullptr);
        // Taken before anything is typed, as the picture to compare with; at this point a is 1500
        // and b has no stored value.
        const QImage before = drawingImage(drawing);
        typeValue(dialog.Vars().Grid(), 2, u"800"_s);
        EXPECT_EQ(dialog.Vars().GetVarVal(u"b"_s), u"800"_s);
        const QImage typed = drawingImage(drawing);
        EXPECT_NE(typed, before) << "the drawing shows the typed value at once";

        // The same value again draws the same: the difference above is the value, not a repaint.
        dialog.Vars().SetVarVal(u"b"_s, u"800"_s);
        dialog.RefreshVarVal();
        EXPECT_EQ(drawingImage(drawing), typed);

        // The helper gives back the text that stood there before, so this also checks that the
        // stored 1500 had reached the drawing. The next line checks the way back, from the drawing
        // to the grid.
        EXPECT_EQ(enterInDrawing(drawing, kVariableA, u"2000"_s), u"1500"_s);
        EXPECT_EQ(gridRows(dialog.Vars().Grid()), (QStringList {u"a=2000"_s, u"b=800"_s}));
        saveScreenshot(&dialog, u"formula-dialog"_s);
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(change.calls, QStringList {u"param 4 1 a=2000 b=800"_s});
    auto* group = CFormulaMng::Singleton().FindEntity(u"矩形板"_s);
    EXPECT_EQ(change.lastGroup, reinterpret_cast<quintptr>(group));
    // Item data are the library's own pointers. The library was not reset since the dialog ran, so
    // they can be compared directly; index 0 is 面积, the group's first line in the file.
    EXPECT_EQ(change.lastFormula, reinterpret_cast<quintptr>(group->GetAt(0)));
}

TEST_F(FormulaDialog, EnterInTheLastValueCellGoesBackToTheFirstAndToOk)
{
    EXPECT_TRUE(runFormula(u"矩形板,面积,a*b/1000000,"_s, {}, [](CDlgFormula& dialog) {
        auto& grid = dialog.Vars().Grid();
        typeValue(grid, 1, u"3"_s);
        EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 2));
        typeValue(grid, 2, u"4"_s);
        // After the last row two things move: the grid's focus cell returns to row 1, and the
        // keyboard focus goes to OK, so one more Return closes the dialog.
        EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 2));
        EXPECT_EQ(QApplication::focusWidget(), dialog.OkButton());
        QTest::keyClick(dialog.OkButton(), Qt::Key_Return);
    }));
    EXPECT_EQ(change.calls, QStringList {u"param 4 1 a=3 b=4"_s});
}

namespace {

// The grid's open editor.
QLineEdit* openEditor(UI::CParamGrid& grid)
{
    // A hidden line edit does not count as open, so the search goes on past it.
    for (auto* edit : grid.viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

} // namespace

// Follows one cell through refused and accepted texts. The message count rises by one for each
// refusal: two typos in the loop and one at OK make the 3 checked at the end.
TEST_F(FormulaDialog, CalculationsAreTakenAndTextsThatAreNoValueRefusedWhereTyped)
{
    testsupport::MessageBoxRecorder boxes;
    EXPECT_TRUE(runFormula(u"矩形板,面积,a*b/1000000,"_s, {{u"a"_s, u"1500"_s}}, [&boxes](CDlgFormula& dialog) {
        // A failed ASSERT only returns from this lambda and would leave the dialog open with the
        // test waiting in it; the guard rejects the dialog in that case.
        const auto closeOnFailure = qScopeGuard([&dialog] {
            if (::testing::Test::HasFatalFailure())
                dialog.reject();
        });
        auto& grid = dialog.Vars().Grid();
        typeValue(grid, 1, u"400+100"_s);
        EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 2)) << "a calculation is taken and Enter walks on";
        EXPECT_EQ(dialog.Vars().GetVarVal(u"a"_s), u"400+100"_s);

        // "L1*100" contains a name and "1..2" a number with two points; CVarValue takes neither as
        // a value.
        for (const QString& typo : {u"L1*100"_s, u"1..2"_s}) {
            // Counted anew in each round, so that the message of the round before is not taken for
            // this one.
            const qsizetype told = boxes.texts().size();
            typeValue(grid, 2, typo);
            ASSERT_EQ(boxes.texts().size(), told + 1) << typo.toStdString();
            EXPECT_TRUE(boxes.texts().back().contains(u"“b”的值“"_s + typo + u"”不是数值"_s))
                << boxes.texts().back().toStdString();
            EXPECT_TRUE(grid.IsItemEditing(2, 2)) << "the cell stays in editing";
            QLineEdit* editor = openEditor(grid);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), typo) << "with the text to correct";
            EXPECT_EQ(grid.GetItemText(2, 2), u"0"_s) << "nothing taken";
            // The 0 in the cell is only the default shown for a missing value; the refused text
            // must not create b.
            EXPECT_FALSE(dialog.Vars().IsVarExist(u"b"_s));
            // Escape gives up the refused text and ends the editing, so that the next round starts
            // from the unchanged cell.
            QTest::keyClick(editor, Qt::Key_Escape);
            QApplication::processEvents();
        }

        // OK over an open editor with a refused text does not close the dialog.
        grid.SelectCell(2, 2);
        // Typed without Return, so the editor is still open with its text untested when OK is
        // clicked.
        QTest::keyClicks(&grid, u"L1"_s);
        ASSERT_NE(openEditor(grid), nullptr);
        dialog.OkButton()->click();
        QApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(boxes.texts().size(), 3) << "told once: " << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(grid.IsItemEditing(2, 2));
        QLineEdit* editor = openEditor(grid);
        ASSERT_NE(editor, nullptr);
        editor->setText(u"2*150"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(gridRows(grid), (QStringList {u"a=400+100"_s, u"b=2*150"_s}));
        // With b corrected to 2*150 nothing is refused any more, and the same button now closes
        // the dialog.
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(boxes.texts().size(), 3);
    // The calculations are passed as texts, 400+100 and not 500.
    EXPECT_EQ(change.calls, QStringList {u"param 4 1 a=400+100 b=2*150"_s}) << "stored as typed";
}

// Turning a formula cell into a direct one is a change, so it is recorded as "direct" with the
// cell's place and without the value of a; a cell that was direct already records nothing on OK.
TEST_F(FormulaDialog, DirectOnAFormulaCellCallsChangeFormuToDirect)
{
    EXPECT_TRUE(runFormula(u"矩形板,面积,a*b/1000000,"_s, {{u"a"_s, u"1"_s}}, [](CDlgFormula& dialog) {
        dialog.DirectButton()->click();
        EXPECT_FALSE(dialog.GroupList()->isEnabled());
        EXPECT_FALSE(dialog.Vars().Grid().isEnabled());
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(change.calls, QStringList {u"direct 4 1"_s});
}

TEST_F(FormulaDialog, OnlyTheGridsRowsArePassed)
{
    // Values of other formulas' variables, and of a formula no longer chosen, stay behind.
    EXPECT_TRUE(runFormula(u"矩形板,面积,a*b/1000000,"_s, {{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}, {u"zz"_s, u"9"_s}},
                           [](CDlgFormula& dialog) {
                               // Choosing the group also selects a formula, since the rows change
                               // without a touch on the formula list. Variables are matched by
                               // name: a keeps its 1, h has no value and shows 0, while b and zz
                               // have no row and are not passed.
                               dialog.GroupList()->setCurrentIndex(dialog.GroupList()->findText(u"三角形板"_s));
                               EXPECT_EQ(gridRows(dialog.Vars().Grid()), (QStringList {u"a=1"_s, u"h=0"_s}));
                               dialog.OkButton()->click();
                           }));
    EXPECT_EQ(change.calls, QStringList {u"param 4 1 a=1 h=0"_s});
    EXPECT_EQ(change.lastGroup, reinterpret_cast<quintptr>(CFormulaMng::Singleton().FindEntity(u"三角形板"_s)));
}

TEST_F(FormulaDialog, AValueTypedInTheDrawingForAVariableTheGridLacksStaysBehind)
{
    // The triangle's drawing also shows c, a side of the other formula of the group.
    EXPECT_TRUE(runFormula(u"三角形板,底和高,a*h/2/1000000,"_s, {{u"a"_s, u"6"_s}}, [](CDlgFormula& dialog) {
        // The drawing shows 0 for c, which has no stored value. The typed 5 is kept among the
        // variables, but the chosen formula a*h/2/1000000 has no c, so there is no row for it and
        // it is missing from the recorded call.
        EXPECT_EQ(enterInDrawing(dialog.DrawingWindow(), QPoint(30, 118), u"5"_s), u"0"_s);
        EXPECT_EQ(dialog.Vars().GetVarVal(u"c"_s), u"5"_s) << "the drawing's value is kept";
        EXPECT_EQ(gridRows(dialog.Vars().Grid()), (QStringList {u"a=6"_s, u"h=0"_s}));
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(change.calls, QStringList {u"param 4 1 a=6 h=0"_s});
}

TEST_F(FormulaDialog, ChoosingAFormulaOnADirectCellStoresIt)
{
    EXPECT_TRUE(runDirect([](CDlgFormula& dialog) {
        dialog.FormulaButton()->click();
        EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "no formula chosen yet";
        // The group's one formula is the constant 2. Choosing the group is enough to enable OK,
        // and with no variables the recorded call ends after the row numbers.
        dialog.GroupList()->setCurrentIndex(dialog.GroupList()->findText(u"常数"_s));
        EXPECT_EQ(dialog.Vars().Grid().GetRowCount(), 1) << "a formula without variables has no rows";
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(change.calls, QStringList {u"param 4 1"_s});
}

// Both runs use the same library, as nothing resets it between them. The first ends by reject, so
// the pointers recorded at the end come from the second.
TEST_F(FormulaDialog, StartSelectsGroupAndFormulaExactlyAndWithCase)
{
    EXPECT_FALSE(runFormula(u"ab,y,2*a,"_s, {}, [](CDlgFormula& dialog) {
        EXPECT_EQ(dialog.GroupList()->currentText(), u"ab"_s);
        EXPECT_EQ(dialog.FormulaList()->currentText(), u"y:2*a"_s);
        dialog.reject();
    }));
    EXPECT_TRUE(runFormula(u"AB,x,a+b,"_s, {}, [](CDlgFormula& dialog) {
        EXPECT_EQ(dialog.GroupList()->currentText(), u"AB"_s);
        EXPECT_EQ(dialog.FormulaList()->currentText(), u"x:a+b"_s) << "not the longer x:a+b+c listed first";
        EXPECT_EQ(gridRows(dialog.Vars().Grid()), (QStringList {u"a=0"_s, u"b=0"_s}));
        dialog.OkButton()->click();
    }));
    auto* group = CFormulaMng::Singleton().FindEntity(u"AB"_s);
    // Index 1, because a+b is the second line of group AB in the file, after a+b+c.
    EXPECT_EQ(change.lastFormula, reinterpret_cast<quintptr>(group->GetAt(1)));
}

TEST_F(FormulaDialog, OkWaitsForAFormulaWhenTheStoredOneIsGone)
{
    // A known group whose formula left the file: nothing is selected, OK stays off.
    EXPECT_TRUE(runFormula(u"矩形板,旧公式,a*a,"_s, {{u"a"_s, u"5"_s}}, [](CDlgFormula& dialog) {
        // SetCur finds the group but no formula with this expression and name, so the group is
        // shown while the current formula is null.
        EXPECT_EQ(dialog.GroupList()->currentText(), u"矩形板"_s);
        EXPECT_EQ(dialog.FormulaList()->currentIndex(), -1);
        EXPECT_EQ(dialog.Vars().Grid().GetRowCount(), 1);
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        dialog.accept(); // Enter on a disabled default button must not close it either
        EXPECT_TRUE(dialog.isVisible());
        // Index 1 is 周长, 2*(a+b)/1000. The stored a=5 was kept although its formula is gone, and
        // it fills the row of the same name.
        dialog.FormulaList()->setCurrentIndex(1);
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        EXPECT_EQ(gridRows(dialog.Vars().Grid()), (QStringList {u"a=5"_s, u"b=0"_s}));
        dialog.OkButton()->click();
    }));
    EXPECT_EQ(change.calls, QStringList {u"param 4 1 a=5 b=0"_s});
}

TEST_F(FormulaDialog, AGroupNameIsAFileNameOnly)
{
    EXPECT_EQ(CDlgFormula::DrawingPath(u"矩形板"_s), CMerovastSysDir::Singleton().GetPictureDir() + u"矩形板.pld"_s);
    // Names with a slash, a backslash or "..", and the empty name, give an empty path, not one
    // outside the picture folder.
    for (const QString& name : {u"../矩形板"_s, u"图形/../矩形板"_s, u"..\\矩形板"_s, u".."_s, u""_s})
        EXPECT_EQ(CDlgFormula::DrawingPath(name), QString()) << name.toStdString();

    // A project file brings a group that points out of the picture folder at a real drawing.
    const QString outside = CMerovastSysDir::Singleton().GetDir() + u"x.pld"_s;
    QFile::remove(outside);
    ASSERT_TRUE(QFile::copy(CMerovastSysDir::Singleton().GetPictureDir() + u"矩形板.pld"_s, outside));
    // Starts as true, so the test also fails when the driver never runs.
    bool drawn = true;
    // The library has no group "../x", so SetCur adds it in memory and the list can show it.
    // Appended to the picture folder as it stands, the name would lead to the x.pld copied above.
    runFormula(u"../x,面积,a,"_s, {}, [&drawn](CDlgFormula& dialog) {
        EXPECT_EQ(dialog.GroupList()->currentText(), u"../x"_s);
        drawn = hasDrawing(drawingImage(dialog.DrawingWindow()));
        dialog.reject();
    });
    EXPECT_FALSE(drawn);
    QFile::remove(outside);
}

TEST_F(FormulaDialog, AnEmptySlot6ThrowsAfterTheDialogClosed)
{
    // Undoes the Set of SetUp, so that the slot is empty when the dialog hands over its decision.
    vlSingleton::Singleton().Clear();
    bool closed = false;
    testsupport::whenModal<CDlgFormula>([&closed](CDlgFormula* dialog) {
        dialog->OkButton()->click();
        // Noted right after the click, before ShowFormuEditDialog gets to the slot, which shows
        // that the dialog closed first and the exception came later.
        closed = !dialog->isVisible();
    });
    EXPECT_THROW(CFormulaMng::Singleton().ShowFormuEditDialog(0, 0, u"矩形板,面积,a*b/1000000,"_s, {}),
                 std::overflow_error);
    EXPECT_TRUE(closed);
    // The exception leaves no modal dialog behind that would block the tests after this one.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FormulaDialog, ParamGraphKnowsItsDialog)
{
    // Built but never run: the link from the drawing to its dialog has to exist from construction
    // on.
    CDlgFormula dialog;
    EXPECT_EQ(dialog.ParamGraph().Dialog(), &dialog);
    EXPECT_FALSE(dialog.ParamGraph().isVisible());
}
