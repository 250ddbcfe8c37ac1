// The calculator as a specification dialog opens it: a formula material's calculator, through
// the library's dialogs, on the delivered drawings; values typed in the grid or the drawing.
#include "ironcat/dialogs/DlgCalclator.h"
#include "ironcat/dialogs/IroncatDlgUI.h"
#include "ironcat/types/UnknownMaterial.h"

#include "formwell/tests/FormulaDialogSupport.h"
#include "IroncatTestSupport.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Result = std::pair<bool, double>;
using formwelltest::gridRows;

namespace {


// Types a value into the grid row of a variable.
void typeValue(UI::CParamGrid& grid, const QString& name, const QString& text)
{
    // Row 0 is the heading, so a variable's row must be above it. The assertion leaves only this
    // helper; the calling test goes on.
    const int row = grid.FindRow(name);
    ASSERT_GT(row, 0) << name.toStdString();
    formwelltest::typeValue(grid, row, text);
}

bool hasDrawing(QWidget* drawing)
{
    return formwelltest::hasDrawing(formwelltest::drawingImage(drawing));
}

// Runs each test with its own dialogs installed in the library and its own user folder. The
// remembered values are shared by all calculators, so they are cleared before and after each test;
// otherwise one test's input would fill the next one's grid.
class Calculator : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDlgCalclator::ResetRememberedValues();
        // The previous interface is kept and put back in TearDown, because m_dialogs dies with the
        // fixture and the library must not go on pointing at it.
        m_previous = VL_MAT::SetIroncatUI(&m_dialogs);
        m_user = testsupport::makeTempDir(u"user"_s) + u'/';
    }
    void TearDown() override
    {
        VL_MAT::SetIroncatUI(m_previous);
        CDlgCalclator::ResetRememberedValues();
        formwelltest::removeSettingsFile();
    }

    // The calculator of a user material of that name and symbol for a kind, driven by `drive`.
    template <class Drive>
    Result run(const QString& name, const QString& symbol, int kind, Drive drive)
    {
        bool driven = false;
        // Registered before the calculator is started, since that call returns only once its modal
        // dialog has closed. The flag tells a dialog that was driven from one that never appeared.
        testsupport::whenModal<CDlgCalclator>([drive, &driven](CDlgCalclator* dialog) {
            // The checks on the focus widget need an active window, so the window is activated and
            // pending events are handled before the test's own steps.
            QApplication::setActiveWindow(dialog);
            QApplication::processEvents();
            driven = true;
            drive(*dialog);
        });
        const Result result = CUnknownMaterial(name, symbol).Calculator(kind, m_user, ironcattest::kSystemFolder);
        EXPECT_TRUE(driven) << "no calculator was shown";
        return result;
    }

    QString m_user;

private:
    VL_MAT::CIroncatDlgUI m_dialogs;
    VL_MAT::IIroncatUI* m_previous = nullptr;
};

} // namespace

TEST_F(Calculator, EachFormulaTypeGivesTheHandWorkedValue)
{
    // `expected` is the value handed back to the caller, `shown` the two-decimal text in the
    // dialog.
    struct Case {
        const char16_t* name;
        const char16_t* symbol;
        int kind;
        std::vector<std::pair<QString, QString>> values;
        double expected;
        const char16_t* shown;
    };
    // The first case follows 0.00785*t*(π*(D-t)): with D = 89 and t = 4 it is 0.0314 * π * 85 =
    // 8.3849, shown as 8.38.
    const Case cases[] = {
        {u"钢管", u"5", 0, {{u"D"_s, u"89"_s}, {u"t"_s, u"4"_s}}, 8.3849, u"8.38"},
        {u"钢管", u"5", 1, {{u"D"_s, u"89"_s}}, 0.27960, u"0.28"},
        {u"钢板", u"4", 0, {{u"t"_s, u"10"_s}}, 78.5, u"78.50"},
        {u"C型钢", u"10", 0, {{u"H"_s, u"160"_s}, {u"B"_s, u"60"_s}, {u"c"_s, u"20"_s}, {u"t"_s, u"2.5"_s}}, 5.9574, u"5.96"},
        {u"C型钢", u"10", 1, {{u"H"_s, u"160"_s}, {u"B"_s, u"60"_s}, {u"c"_s, u"20"_s}, {u"t"_s, u"2.5"_s}}, 0.69212, u"0.69"},
        {u"焊接H型钢", u"30", 0,
         {{u"t"_s, u"10"_s}, {u"b1"_s, u"200"_s}, {u"b2"_s, u"250"_s}, {u"h"_s, u"400"_s}, {u"tw"_s, u"8"_s}}, 59.189, u"59.19"},
        {u"焊接H型钢", u"30", 1, {{u"b1"_s, u"200"_s}, {u"b2"_s, u"250"_s}, {u"h"_s, u"400"_s}, {u"tw"_s, u"8"_s}}, 1.684, u"1.68"},
        {u"Z型钢", u"31", 0, {{u"h"_s, u"160"_s}, {u"b"_s, u"60"_s}, {u"c"_s, u"20"_s}, {u"t"_s, u"2.5"_s}}, 6.1328, u"6.13"},
        {u"Z型钢", u"31", 1, {{u"h"_s, u"160"_s}, {u"b"_s, u"60"_s}, {u"c"_s, u"20"_s}, {u"t"_s, u"2.5"_s}}, 0.65, u"0.65"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString() + " kind " + std::to_string(c.kind));
        // Variables such as t recur from case to case, so each case must start without the values
        // of the one before.
        CDlgCalclator::ResetRememberedValues();
        QString shown;
        QString drawingPath;
        bool drawn = false;
        const Result result = run(name, QString::fromUtf16(c.symbol), c.kind, [&](CDlgCalclator& dialog) {
            for (const auto& [variable, value] : c.values)
                typeValue(dialog.Grid(), variable, value);
            // Read while the dialog is open and kept in locals, since the checks run after it has
            // closed.
            shown = dialog.ResultEdit()->text();
            drawingPath = dialog.DrawingPath();
            drawn = hasDrawing(dialog.DrawingWindow());
            dialog.OkButton()->click();
        });
        EXPECT_TRUE(result.first);
        // The tolerance is tight enough to show that the result is not the rounded text: 8.38
        // would miss 8.3849 by 0.0049.
        EXPECT_NEAR(result.second, c.expected, 5e-4);
        EXPECT_EQ(shown, QString::fromUtf16(c.shown));
        // The user folder of this test holds no drawing, so the one named after the material in
        // the system folder is used.
        EXPECT_EQ(drawingPath, ironcattest::kSystemFolder + u"图形/"_s + name + u".pld"_s);
        EXPECT_TRUE(drawn);
    }
}

TEST_F(Calculator, CancelReturnsNothingAndTheNextCalculatorStartsWithTheTypedValues)
{
    const Result cancelled = run(u"钢管"_s, u"5"_s, 0, [](CDlgCalclator& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"计算器"_s);
        EXPECT_EQ(dialog.FormulaEdit()->text(), u"0.00785*t*(π*(D-t))"_s);
        EXPECT_TRUE(dialog.FormulaEdit()->isReadOnly());
        // Variables without a value count as 0, which makes the whole product 0.00.
        EXPECT_EQ(gridRows(dialog.Grid()), (QStringList {u"D=0"_s, u"t=0"_s}));
        EXPECT_EQ(dialog.ResultEdit()->text(), u"0.00"_s);
        typeValue(dialog.Grid(), u"D"_s, u"89"_s);
        typeValue(dialog.Grid(), u"t"_s, u"4"_s);
        EXPECT_EQ(dialog.ResultEdit()->text(), u"8.38"_s);
        formwelltest::saveScreenshot(&dialog, u"calculator"_s);
        // Cancelling discards the result but not the input: the values typed above are still
        // remembered for the next calculator.
        dialog.reject();
    });
    EXPECT_EQ(cancelled, (Result {false, 0.0}));

    // Another formula sharing t starts with 4 and shows its result at once.
    const Result plate = run(u"钢板"_s, u"4"_s, 0, [](CDlgCalclator& dialog) {
        EXPECT_EQ(gridRows(dialog.Grid()), QStringList {u"t=4"_s});
        // The plate's result is 7.85 per unit of t, so the remembered 4 gives 31.4 with nothing
        // typed.
        EXPECT_EQ(dialog.ResultEdit()->text(), u"31.40"_s);
        dialog.OkButton()->click();
    });
    EXPECT_TRUE(plate.first);
    EXPECT_DOUBLE_EQ(plate.second, 31.4);
}

TEST_F(Calculator, EnterWalksThroughTheValuesToOkAndCloses)
{
    const Result result = run(u"钢管"_s, u"5"_s, 0, [](CDlgCalclator& dialog) {
        auto& grid = dialog.Grid();
        // Row 1 is the first variable and column 2 holds the values.
        EXPECT_EQ(grid.GetFocusCell(), UI::grid::CCellID(1, 2)) << "the first value is typed at once";
        typeValue(grid, u"D"_s, u"89"_s);
        EXPECT_EQ(grid.GetFocusCell(), UI::grid::CCellID(2, 2));
        typeValue(grid, u"t"_s, u"4"_s);
        // After the last value the grid's own focus cell returns to the first one, while the
        // keyboard focus moves on to OK. The two are checked apart for that reason.
        EXPECT_EQ(grid.GetFocusCell(), UI::grid::CCellID(1, 2));
        EXPECT_EQ(QApplication::focusWidget(), dialog.OkButton());
        QTest::keyClick(dialog.OkButton(), Qt::Key_Return);
    });
    EXPECT_TRUE(result.first);
    EXPECT_NEAR(result.second, 8.3849, 5e-4);
}

TEST_F(Calculator, ACalculationCountsWholeAndANameIsRefusedWhereTyped)
{
    testsupport::MessageBoxRecorder boxes;
    const Result result = run(u"钢板"_s, u"4"_s, 0, [&boxes](CDlgCalclator& dialog) {
        // A failed assertion only leaves this lambda, and the modal dialog would stay open and
        // block the test. The guard closes it on the way out.
        const auto closeOnFailure = qScopeGuard([&dialog] {
            if (::testing::Test::HasFatalFailure())
                dialog.reject();
        });
        auto& grid = dialog.Grid();
        // The expression counts as 10, and 10 * 7.85 = 78.5.
        typeValue(grid, u"t"_s, u"2*(3+2)"_s);
        EXPECT_EQ(dialog.ResultEdit()->text(), u"78.50"_s) << "t counts 10";

        typeValue(grid, u"t"_s, u"t1"_s);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].contains(u"“t”的值“t1”不是数值"_s)) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(grid.IsItemEditing(1, 2)) << "the cell stays in editing";
        // The row still holds the last accepted text; the refused one lives only in the open
        // editor.
        EXPECT_EQ(gridRows(grid), QStringList {u"t=2*(3+2)"_s});
        // OK tries to take over the text being edited, so it is refused a second time with a
        // second message.
        dialog.OkButton()->click();
        QApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible()) << "OK over the refused text does not close";
        EXPECT_EQ(boxes.texts().size(), 2);
        // Escape drops the refused text, after which OK closes with the earlier value.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        dialog.OkButton()->click();
    });
    EXPECT_EQ(result, (Result {true, 78.5}));
    // The text is remembered as typed, not as its value 10.
    EXPECT_EQ(CDlgCalclator::RememberedValues().at(u"t"_s), u"2*(3+2)"_s);
}

TEST_F(Calculator, AFormulaWithoutVariablesShowsItsResultAndEnterEndsIt)
{
    // Kind 1 of the plate has a constant formula, so the grid has no variable rows and the focus
    // starts on OK.
    const Result result = run(u"钢板"_s, u"4"_s, 1, [](CDlgCalclator& dialog) {
        EXPECT_EQ(dialog.Grid().GetRowCount(), 1) << "the heading row only";
        EXPECT_EQ(dialog.ResultEdit()->text(), u"2.00"_s);
        EXPECT_EQ(QApplication::focusWidget(), dialog.OkButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, (Result {true, 2.0}));
}

TEST_F(Calculator, AValueTypedInTheDrawingReachesGridAndResult)
{
    const Result result = run(u"钢管"_s, u"5"_s, 1, [](CDlgCalclator& dialog) {
        QWidget* drawing = dialog.DrawingWindow();
        ASSERT_NE(drawing, nullptr);
        drawing->grab(); // texts learn their extent when painted
        QString offered;
        // Set up before the click, because the click opens the value dialog and waits in it.
        testsupport::whenNestedModal(&dialog, [&offered](QDialog* valueDialog) {
            auto* edit = valueDialog->findChild<QLineEdit*>();
            // Without an edit the dialog is rejected, so that the test fails instead of waiting in
            // the nested dialog.
            if (!edit) {
                ADD_FAILURE() << "the value dialog has no edit";
                valueDialog->reject();
                return;
            }
            offered = edit->text();
            edit->setText(u"100"_s);
            valueDialog->accept();
        });
        const QPoint onD(104 + 3, 250 + 3); // the variable text D of 钢管.pld
        QTest::mouseMove(drawing, onD);
        QTest::mouseClick(drawing, Qt::LeftButton, Qt::NoModifier, onD);
        QApplication::processEvents();
        // D has no value yet, so the dialog offers 0.
        EXPECT_EQ(offered, u"0"_s);
        EXPECT_EQ(gridRows(dialog.Grid()), QStringList {u"D=100"_s});
        // The area per metre is π * D / 1000, which is 0.314159 for D = 100.
        EXPECT_EQ(dialog.ResultEdit()->text(), u"0.31"_s);
        dialog.OkButton()->click();
    });
    EXPECT_TRUE(result.first);
    EXPECT_NEAR(result.second, 0.314159, 1e-6);
    // A value entered through the drawing is remembered just like one typed in the grid.
    EXPECT_EQ(CDlgCalclator::RememberedValues().at(u"D"_s), u"100"_s);
}

TEST_F(Calculator, AFormulaTheEvaluatorRejectsIsShownSoAndGivesNothing)
{
    VL_MAT::CIroncatDlgUI dialogs;
    QString shown;
    testsupport::whenModal<CDlgCalclator>([&shown](CDlgCalclator* dialog) {
        shown = dialog->ResultEdit()->text();
        dialog->OkButton()->click();
    });
    // The bracket is left open, so the formula cannot be evaluated; even a click on OK then
    // reports no result.
    EXPECT_EQ(dialogs.RunCalculator(QString(), u"2*(t"_s), (Result {false, 0.0}));
    EXPECT_EQ(shown, u"公式错误"_s);

    // Variables nobody typed yet are no fault of the formula.
    testsupport::whenModal<CDlgCalclator>([&shown](CDlgCalclator* dialog) {
        shown = dialog->ResultEdit()->text();
        dialog->OkButton()->click();
    });
    // Both variables count as 0, so this would be 0/0; the calculator shows 0.00 and OK still
    // reports success.
    EXPECT_EQ(dialogs.RunCalculator(QString(), u"a/b"_s), (Result {true, 0.0}));
    EXPECT_EQ(shown, u"0.00"_s);
}

TEST_F(Calculator, ADrawingInTheUserFolderWins)
{
    // QFile::copy does not create folders, so the target folder has to exist first.
    QDir().mkpath(m_user + u"图形"_s);
    // The plate's drawing is copied under the pipe's name. The system folder has a drawing of that
    // name too, so the path checked below shows which folder is searched first.
    ASSERT_TRUE(QFile::copy(ironcattest::kSystemFolder + u"图形/钢板.pld"_s, m_user + u"图形/钢管.pld"_s));
    QString path;
    bool drawn = false;
    run(u"钢管"_s, u"5"_s, 1, [&](CDlgCalclator& dialog) {
        path = dialog.DrawingPath();
        drawn = hasDrawing(dialog.DrawingWindow());
        dialog.reject();
    });
    EXPECT_EQ(path, m_user + u"图形/钢管.pld"_s);
    EXPECT_TRUE(drawn);
}
