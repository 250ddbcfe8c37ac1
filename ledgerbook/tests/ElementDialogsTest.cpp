// The element dialogs as the model reaches them: the parameter and parameter list dialogs,
// the cell dialog, the category and template choices.
#include "RowsTestSupport.h"
#include "formwell/model/MerovastIni.h"
#include "ironcat/library/ElementTypeLib.h"
#include "ironcat/tests/DialogTestSupport.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/tree/Element.h"
#include "ledgerbook/window/DlgCellProp.h"
#include "ledgerbook/window/DlgParamEdit.h"
#include "ledgerbook/window/DlgParamList.h"
#include "ledgerbook/window/DlgParamViewGrid.h"
#include "ledgerbook/window/DlgSelElementType.h"
#include "ledgerbook/window/DlgSelParamElement.h"
#include "ledgerbook/window/LedgerbookDlgUI.h"
#include "platform/folders/AppFolders.h"
#include "platform/profile/PrivateProfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using ELEMENT::CElmntCalcPropAry;
using ELEMENT::CalcPropAryPtr;
using ironcattest::DialogScript;
using ironcattest::ScriptedBoxes;

namespace elementdlgtest {

// Builds a collection by feeding the pointer returned from Add back into the loop, since Add
// leaves the collection it is called on unchanged. Each name gets the description "描述" plus the
// name, formula "1" and unit "mm", so L later appears in the grid as "描述L(mm) L" with value 1.
CalcPropAryPtr paramsNamed(const QStringList& names)
{
    CalcPropAryPtr params = CElmntCalcPropAry::Empty();
    for (const QString& name : names)
        params = params->Add(name, u"描述"_s + name, u"1"_s, u"mm"_s);
    return params;
}

// Flattens a collection to "name=formula" strings in order, for example "H=300", so one comparison
// checks names, formulas, order and size together. Descriptions and units are left out and have to
// be checked separately.
QStringList namesOf(const CElmntCalcPropAry& params)
{
    QStringList names;
    for (int i = 0; i < params.GetCount(); ++i)
        names << params.At(i)->GetName() + u'=' + params.At(i)->GetFormula()->GetText();
    return names;
}

// The model's dialogs are the library's real ones while a case runs.
class ElementDialogs : public ::testing::Test {
protected:
    // The interface receives a pointer to a member of this fixture, so TearDown has to uninstall
    // it before the fixture is destroyed; otherwise a later test could call through a dangling
    // pointer.
    void SetUp() override { VL_RESULT::ILedgerbookUI::Install(&dialogs); }
    void TearDown() override { VL_RESULT::ILedgerbookUI::Install(nullptr); }

    VL_RESULT::CLedgerbookDlgUI dialogs;
};

// Each row opens a dialog over its own collection, either as a new parameter or as an edit of
// startName. An edit may keep its own name although the collection already holds it: L typed over
// L is accepted, while H typed over L is refused.
TEST_F(ElementDialogs, ParameterNamesAreLettersThenLettersAndDigitsAndUniqueInTheCollection)
{
    struct Case {
        QStringList existing;
        bool isNew;
        QString startName;
        QString typed;
        bool accepted;
        // The exact text of the one box expected, or empty when no box may appear. Adding a second
        // x1 reports the duplicate, whereas renaming L to H is refused without a box.
        QString message;
    };
    const QString duplicate = u"同名变量已经存在，不能增加！"_s;
    const Case cases[] = {
        {{}, true, {}, u"x1"_s, true, {}},
        {{}, true, {}, u"Lx9"_s, true, {}},
        {{}, true, {}, u"1x"_s, false, {}},
        {{}, true, {}, u"x_1"_s, false, {}},
        {{}, true, {}, u"长度"_s, false, {}},
        {{}, true, {}, u"x 1"_s, false, {}},
        {{}, true, {}, u""_s, false, {}},
        {{u"x1"_s}, true, {}, u"x1"_s, false, duplicate},
        {{u"x1"_s}, true, {}, u"X1"_s, true, {}}, // names are told apart by case
        {{u"L"_s, u"H"_s}, false, u"L"_s, u"L"_s, true, {}},
        {{u"L"_s, u"H"_s}, false, u"L"_s, u"H"_s, false, {}},
        {{u"L"_s, u"H"_s}, false, u"L"_s, u"B"_s, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.existing.join(u',') + u" typed "_s + c.typed).toStdString());
        const CalcPropAryPtr params = paramsNamed(c.existing);
        // Created anew for each case, and before accept() can raise a box, so texts holds just
        // what this case produced.
        ScriptedBoxes boxes;
        std::unique_ptr<CDlgParamEdit> dialog =
            c.isNew ? std::make_unique<CDlgParamEdit>(*params)
                    : std::make_unique<CDlgParamEdit>(*params, c.startName, u"长度"_s, u"6000"_s, u"mm"_s);
        dialog->nameEdit()->setText(c.typed);
        // Description and value are filled with acceptable text, which leaves the name as the one
        // field that can cause a refusal.
        dialog->descriptionEdit()->setText(u"长度"_s);
        dialog->valueEdit()->setText(u"6000"_s);
        dialog->accept();
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(boxes.texts, c.message.isEmpty() ? QStringList() : QStringList {c.message});
        if (!c.accepted) {
            // QWidget::focusWidget() gives the child that last received setFocus within the
            // dialog, so this works although the dialog is never shown.
            EXPECT_EQ(dialog->focusWidget(), dialog->nameEdit());
        }
    }
}

// One dialog is accepted repeatedly while its fields are filled one at a time. Each refusal moves
// the focus to the first field still empty: description, then value, then unit.
TEST_F(ElementDialogs, ParameterFieldsAreCheckedInOrderAndTheUnitBoxKeepsAnyUnit)
{
    const CalcPropAryPtr params = paramsNamed({u"L"_s});
    CDlgParamEdit fresh(*params);
    EXPECT_EQ(fresh.windowTitle(), u"参数"_s);
    EXPECT_EQ(fresh.GetUnit(), u"kg"_s);
    EXPECT_TRUE(fresh.unitBox()->isEditable());
    ASSERT_EQ(fresh.unitBox()->count(), 19);
    // Samples one middle entry and the last one; with 19 entries the last index is 18.
    EXPECT_EQ(fresh.unitBox()->itemText(3), u"kg/套"_s);
    EXPECT_EQ(fresh.unitBox()->itemText(18), u"m"_s);

    fresh.nameEdit()->setText(u"t"_s);
    fresh.accept();
    EXPECT_EQ(fresh.focusWidget(), fresh.descriptionEdit());
    fresh.descriptionEdit()->setText(u"厚度"_s);
    fresh.accept();
    EXPECT_EQ(fresh.focusWidget(), fresh.valueEdit());
    fresh.valueEdit()->setText(u"12"_s);
    // A new dialog starts with the unit "kg", so the unit has to be cleared by hand before its own
    // check can fail.
    fresh.unitBox()->setEditText(QString());
    fresh.accept();
    EXPECT_EQ(fresh.focusWidget(), fresh.unitBox());
    EXPECT_NE(fresh.result(), QDialog::Accepted);
    // "kg/m" goes in through the editable text, not by choosing an index.
    fresh.unitBox()->setEditText(u"kg/m"_s);
    fresh.accept();
    EXPECT_EQ(fresh.result(), QDialog::Accepted);

    // A template's "mm" is not in the list and stays.
    DialogScript script;
    // The step is queued before EditParam is called, because that call returns only once the
    // dialog has closed, and it is this handler that closes it.
    script.then<CDlgParamEdit>([](CDlgParamEdit& dialog) {
        EXPECT_EQ(dialog.GetUnit(), u"mm"_s);
        dialog.valueEdit()->setText(u"3000"_s);
        dialog.accept();
    });
    // The fields here run name, value, description, unit, whereas the CDlgParamEdit constructor
    // used above takes the description before the value. The dialog is filled from these fields,
    // not from the collection, where L has the formula "1".
    const auto edited = dialogs.EditParam(*params, {u"L"_s, u"6000"_s, u"长度"_s, u"mm"_s});
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->name, u"L"_s);
    EXPECT_EQ(edited->value, u"3000"_s);
    EXPECT_EQ(edited->description, u"长度"_s);
    EXPECT_EQ(edited->unit, u"mm"_s);

    // Cancelling is told apart from an unchanged edit by an empty result.
    script.then<CDlgParamEdit>([](CDlgParamEdit& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogs.EditParam(*params, {u"L"_s, u"6000"_s, u"长度"_s, u"mm"_s}));
}

TEST_F(ElementDialogs, AnAddedParameterKeepsItsUnitAsTypedOrAsChosen)
{
    // Runs a complete add through the list dialog and returns the unit that was stored. The
    // callback must also close the edit dialog, since nothing else here does.
    auto addParam = [](const std::function<void(CDlgParamEdit&)>& chooseUnit) {
        CDlgParamList list(paramsNamed({u"L"_s}));
        DialogScript script;
        script.then<CDlgParamEdit>([&](CDlgParamEdit& edit) {
            edit.nameEdit()->setText(u"t"_s);
            edit.descriptionEdit()->setText(u"厚度"_s);
            edit.valueEdit()->setText(u"12"_s);
            chooseUnit(edit);
        });
        list.OnAdd();
        // L holds index 0, so the added parameter lands at index 1. A failed cast yields "<not
        // added>", which makes a failing comparison readable instead of dereferencing null.
        const auto added = std::dynamic_pointer_cast<const ELEMENT::CElmntCalcProp>(list.GetParams()->At(1));
        return added ? added->GetUnitText() : u"<not added>"_s;
    };
    for (const ironcattest::TypedText& unit : ironcattest::typedUnits()) {
        SCOPED_TRACE(unit.describe());
        // The expected unit is the typed text itself, whichever way the typing is finished, so
        // completion from the list must not replace it with a similar entry.
        EXPECT_EQ(addParam([&](CDlgParamEdit& edit) { ironcattest::typeAndFinish(edit, edit.unitBox(), unit.text, unit.finish); }),
                  unit.text);
    }
    EXPECT_EQ(addParam([](CDlgParamEdit& edit) {
                  combotest::chooseLine(edit.unitBox(), u"m2/m"_s);
                  // The chosen unit must already be readable while the dialog is open, before OK
                  // is pressed.
                  EXPECT_EQ(edit.GetUnit(), u"m2/m"_s);
                  ironcattest::pressOk(edit);
              }),
              u"m2/m"_s);
}

// Keeps the pointer from each stage (start, added, typed, beforeCancel) and checks after the next
// edit that the older collection still has its old content. Code holding an earlier pointer can
// rely on this.
TEST_F(ElementDialogs, EachEditInTheListReplacesTheCollectionAndLeavesTheOldOne)
{
    const CalcPropAryPtr start = paramsNamed({u"L"_s, u"H"_s});
    CDlgParamList dialog(start);
    EXPECT_EQ(dialog.windowTitle(), u"构件参数列表"_s);
    CDlgParamViewGrid* grid = dialog.grid();
    // Row 0 is the header, so two parameters make three rows and the parameter at index i sits in
    // row i + 1. Column 1 shows "description(unit) name" and column 2 the value.
    ASSERT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetItemText(1, 1), u"描述L(mm) L"_s);
    EXPECT_EQ(grid->GetItemText(2, 2), u"1"_s);
    // The focus starts on the value of the first parameter, ready for typing.
    EXPECT_EQ(grid->GetFocusCell(), UI::grid::CCellID(1, 2));

    DialogScript script;
    script.then<CDlgParamEdit>([](CDlgParamEdit& edit) {
        EXPECT_EQ(edit.GetUnit(), u"kg"_s);
        edit.nameEdit()->setText(u"t"_s);
        edit.descriptionEdit()->setText(u"厚度"_s);
        edit.valueEdit()->setText(u"12"_s);
        edit.accept();
    });
    // The new parameter is appended: the collection grows from two to three and the grid from
    // three rows to four, with the new one in row 3.
    dialog.OnAdd();
    const CalcPropAryPtr added = dialog.GetParams();
    EXPECT_EQ(namesOf(*added), (QStringList {u"L=1"_s, u"H=1"_s, u"t=12"_s}));
    EXPECT_EQ(namesOf(*start), (QStringList {u"L=1"_s, u"H=1"_s}));
    EXPECT_EQ(grid->GetRowCount(), 4);
    EXPECT_EQ(grid->GetItemText(3, 1), u"厚度(kg) t"_s);

    // A value typed into the grid.
    grid->GetMsgRecive()->CellChange(grid, 2, 2, -1, 0, u"300"_s);
    const CalcPropAryPtr typed = dialog.GetParams();
    // Grid row 2 maps to index 1, so H changes from 1 to 300 while its neighbours stay as they
    // were.
    EXPECT_EQ(namesOf(*typed), (QStringList {u"L=1"_s, u"H=300"_s, u"t=12"_s}));
    EXPECT_EQ(namesOf(*added), (QStringList {u"L=1"_s, u"H=1"_s, u"t=12"_s}));

    // Editing the focused row through the parameter's own dialog.
    grid->SelectCell(1, 2);
    script.then<CDlgParamEdit>([](CDlgParamEdit& edit) {
        EXPECT_EQ(edit.GetName(), u"L"_s);
        edit.nameEdit()->setText(u"Len"_s);
        edit.accept();
    });
    // OnEdit works on the focused row, here row 1 and so index 0. The renamed parameter keeps its
    // position and its value, giving "Len=1" in first place.
    dialog.OnEdit();
    EXPECT_EQ(namesOf(*dialog.GetParams()), (QStringList {u"Len=1"_s, u"H=300"_s, u"t=12"_s}));
    EXPECT_EQ(namesOf(*typed), (QStringList {u"L=1"_s, u"H=300"_s, u"t=12"_s}));
    EXPECT_EQ(grid->GetItemText(1, 1), u"描述L(mm) Len"_s);

    // A cancelled edit keeps the collection itself.
    const CalcPropAryPtr beforeCancel = dialog.GetParams();
    script.then<CDlgParamEdit>([](CDlgParamEdit& edit) { edit.reject(); });
    dialog.OnEdit();
    // Compares pointers, not contents: cancelling must leave the very same collection in place,
    // not an equal copy.
    EXPECT_EQ(dialog.GetParams(), beforeCancel);

    // Deleting asks first; "否" keeps the parameter.
    grid->SelectCell(2, 2);
    {
        // The answers are used in order, No for the first OnDelete and Yes for the second. The
        // question reads the same both times because the first answer left H in place.
        ScriptedBoxes boxes({platform::IDNO, platform::IDYES});
        dialog.OnDelete();
        EXPECT_EQ(dialog.GetParams(), beforeCancel);
        dialog.OnDelete();
        EXPECT_EQ(boxes.texts, (QStringList {u"真的删除变量: 描述H(mm) H ?"_s, u"真的删除变量: 描述H(mm) H ?"_s}));
        EXPECT_EQ(boxes.types.value(0), platform::MB_YESNO | platform::MB_ICONERROR);
    }
    // Row 2 was focused, so index 1 is removed: Len, H, t becomes Len, t and the grid shrinks from
    // four rows to three.
    EXPECT_EQ(namesOf(*dialog.GetParams()), (QStringList {u"Len=1"_s, u"t=12"_s}));
    EXPECT_EQ(namesOf(*beforeCancel), (QStringList {u"Len=1"_s, u"H=300"_s, u"t=12"_s}));
    EXPECT_EQ(grid->GetRowCount(), 3);
}

// The two dialogs sit in separate scopes so that the first is destroyed before the second is
// built. The second can therefore learn the width of 300 only from what was stored, not from a
// live grid.
TEST_F(ElementDialogs, TheListGridTypesValuesOnlyAndKeepsItsWidths)
{
    // Widths live in the settings file; no other case sees those of this one.
    const auto removeSettings = [] {
        QFile::remove(platform::resolveFileName(singleton::CMerovastIni::Singleton().GetPath()));
    };
    // Clearing the settings first makes the default widths 10, 240 and 110 the expected ones even
    // if an earlier run left a file behind.
    removeSettings();
    {
        CDlgParamList dialog(paramsNamed({u"L"_s}));
        CDlgParamViewGrid* grid = dialog.grid();
        EXPECT_EQ(grid->GetFixedColumnCount(), 2);
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(col);
            EXPECT_EQ(grid->GetItemText(0, col), (QStringList {u" "_s, u"名称"_s, u"值"_s}).at(col));
            // Of the three columns only the value column docks. It is also the one that is white
            // and writable, while the name column is coloured and read-only.
            EXPECT_EQ(grid->GetColDock(1, col), col == 2);
            EXPECT_EQ(grid->GetColumnWidth(col), (QList<int> {10, 240, 110}).at(col));
            if (col > 0) {
                EXPECT_EQ(grid->GetItemBkColour(1, col), col == 2 ? 0xFFFFFFu : 0xFFC480u);
                EXPECT_EQ(grid->GetItemFgColour(1, col), 0u);
                EXPECT_EQ((grid->GetItemState(1, col) & UI::grid::GVIS_READONLY) != 0, col != 2);
            }
        }
        grid->SetColumnWidth(1, 300);
    }
    {
        CDlgParamList again(CElmntCalcPropAry::Empty());
        // The width returns although this list is empty, so it does not depend on the parameters
        // shown.
        EXPECT_EQ(again.grid()->GetColumnWidth(1), 300);
    }
    removeSettings();
}

// With no parameters the grid has just its header row, so neither command has a row to act on.
// Both show the same message and leave the collection alone.
TEST_F(ElementDialogs, TheListAsksForARowBeforeEditingOrDeleting)
{
    CDlgParamList dialog(CElmntCalcPropAry::Empty());
    EXPECT_EQ(dialog.grid()->GetRowCount(), 1);
    ScriptedBoxes boxes;
    dialog.OnEdit();
    dialog.OnDelete();
    EXPECT_EQ(boxes.texts, (QStringList {u"请选择需要编辑的参数！"_s, u"请选择需要编辑的参数！"_s}));
    // A pointer comparison again, which also relies on Empty() handing out the same shared object
    // on each call.
    EXPECT_EQ(dialog.GetParams(), CElmntCalcPropAry::Empty());
}

// Both runs make the same grid edit and differ only in how the dialog closes, so any difference in
// the component comes from cancel or OK.
TEST_F(ElementDialogs, TheListDialogEditsAComponentsParametersOnlyWhenConfirmed)
{
    CElmntStlStct60 component(u"梁"_s);
    component.SetParams(paramsNamed({u"L"_s}));
    const CalcPropAryPtr before = component.GetParams();

    DialogScript script;
    script.then<CDlgParamList>([](CDlgParamList& list) {
        list.grid()->GetMsgRecive()->CellChange(list.grid(), 1, 2, -1, 0, u"2500"_s);
        list.reject();
    });
    EXPECT_FALSE(component.EditMarcoParam());
    // The edit to 2500 reached the dialog's own collection before the cancel, yet the component
    // still holds its original pointer.
    EXPECT_EQ(component.GetParams(), before);

    script.then<CDlgParamList>([](CDlgParamList& list) {
        list.grid()->GetMsgRecive()->CellChange(list.grid(), 1, 2, -1, 0, u"2500"_s);
        list.accept();
    });
    EXPECT_TRUE(component.EditMarcoParam());
    EXPECT_EQ(namesOf(*component.GetParams()), QStringList {u"L=2500"_s});
    // Confirming swaps in a new collection; the one fetched earlier still reads L=1.
    EXPECT_EQ(namesOf(*before), QStringList {u"L=1"_s});
}

TEST_F(ElementDialogs, TypingAValueAndEnterPastTheLastValueGoToTheCollectionAndTheOkButton)
{
    CDlgParamList dialog(paramsNamed({u"L"_s}));
    // Real key events depend on focus, so the dialog is shown, activated and given a focused value
    // cell, and pending events are processed before typing starts.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.grid()->setFocus();
    dialog.grid()->SelectCell(1, 2);
    QApplication::processEvents();
    QTest::keyClicks(dialog.grid(), u"75"_s);
    // Enter goes to whichever widget has the focus after typing, since typing may have moved it
    // from the grid to an in-place editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(namesOf(*dialog.GetParams()), QStringList {u"L=75"_s});
    EXPECT_TRUE(dialog.isVisible()) << "Enter in the grid does not close the dialog";
    // Row 1 holds the last value, so Enter has no further value to move to and passes the focus to
    // the OK button.
    EXPECT_EQ(QApplication::focusWidget(), dialog.okButton());
}

// The starting text picks the mode: empty opens in direct typing, anything else in formula mode.
// The result is the formula to bind, so leaving through direct typing gives an empty string.
TEST_F(ElementDialogs, TheCellDialogTypesDirectlyOrFollowsItsFormula)
{
    struct Case {
        QString start;
        bool startsInFormula;
        std::function<void(CDlgCellProp&)> user;
        // An empty string means the user confirmed direct typing, while nullopt means the dialog
        // was cancelled. Callers need both, because the first removes a formula and the second
        // changes nothing.
        std::optional<QString> result;
    };
    const Case cases[] = {
        {u""_s, false, [](CDlgCellProp& d) { d.accept(); }, u""_s},
        // Text typed in formula mode is dropped when the user goes back to direct typing.
        {u""_s, false,
         [](CDlgCellProp& d) {
             d.formulaButton()->click();
             EXPECT_TRUE(d.formulaEdit()->isEnabled());
             d.formulaEdit()->setText(u"t"_s);
             d.directButton()->click();
             EXPECT_FALSE(d.formulaEdit()->isEnabled());
             d.accept();
         },
         u""_s},
        {u"t"_s, true,
         [](CDlgCellProp& d) {
             d.formulaEdit()->setText(u"t*2"_s);
             d.accept();
         },
         u"t*2"_s},
        {u"t"_s, true,
         [](CDlgCellProp& d) {
             // Switching to direct typing discards the formula the cell started with, so "t"
             // becomes an empty result.
             d.directButton()->click();
             d.accept();
         },
         u""_s},
        {u"t"_s, true, [](CDlgCellProp& d) { d.reject(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        DialogScript script;
        script.then<CDlgCellProp>([&c](CDlgCellProp& dialog) {
            EXPECT_EQ(dialog.windowTitle(), u"格子属性"_s);
            EXPECT_EQ(dialog.GetMode(), c.startsInFormula ? CDlgCellProp::Formula : CDlgCellProp::Direct);
            EXPECT_EQ(dialog.formulaButton()->isChecked(), c.startsInFormula);
            EXPECT_EQ(dialog.directButton()->isChecked(), !c.startsInFormula);
            EXPECT_EQ(dialog.formulaEdit()->isEnabled(), c.startsInFormula);
            EXPECT_EQ(dialog.formulaEdit()->text(), c.start);
            c.user(dialog);
        });
        EXPECT_EQ(dialogs.EditCellProp(c.start), c.result);
    }
}

// Follows one cell through two edits of the same stored row. EditItemByDlg hands back an edited
// row and leaves the component's own row as it was, so both edits start from formula t.
TEST_F(ElementDialogs, TheCellDialogRebindsAComponentsCellOrLeavesItTyped)
{
    rowtest::PlateLibrary plates;
    VL_RESULT::ISpecLookup::Install(&plates);
    auto component = std::make_unique<CElmntStlStct60>(u"底板"_s);
    // The lists run names, values, descriptions, units, so this is t = 10 mm, the value behind the
    // results 10 and 20 below.
    component->SetParams(CElmntCalcPropAry::FromTemplate({u"t"_s}, {u"10"_s}, {u"厚度"_s}, {u"mm"_s}));
    component->InsertChild(
        CSSResult60::NewTemplateRow({u"底板"_s, u"钢板"_s, u"CRstPropVarStr$t$10"_s, u"Q235"_s, u"2"_s, u"1"_s})
            .release(),
        -1);
    // Reads the fourth cell of a row. QStringList::value returns an empty string when the row has
    // fewer cells, so a short row fails the comparison rather than reading out of range.
    const auto specOf = [](const ELEMENT::CEleAndRstBase& row) {
        QStringList cells;
        row.GetAllResult(cells);
        return cells.value(3);
    };

    DialogScript script;
    script.then<CDlgCellProp>([](CDlgCellProp& dialog) {
        EXPECT_EQ(dialog.GetMode(), CDlgCellProp::Formula);
        EXPECT_EQ(dialog.formulaEdit()->text(), u"t"_s);
        dialog.formulaEdit()->setText(u"t*2"_s);
        dialog.accept();
    });
    // Row 0, cell 3 is bound to t. With t = 10, the new formula t*2 evaluates to 20 in the
    // returned row, while the stored row still shows 10.
    std::unique_ptr<ELEMENT::CEleAndRstBase> doubled = component->EditItemByDlg(0, 3);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(specOf(*doubled), u"20"_s);
    EXPECT_EQ(specOf(*component->ResultAt(0)), u"10"_s);

    script.then<CDlgCellProp>([](CDlgCellProp& dialog) {
        dialog.directButton()->click();
        dialog.accept();
    });
    std::unique_ptr<ELEMENT::CEleAndRstBase> typed = component->EditItemByDlg(0, 3);
    ASSERT_TRUE(typed);
    // Direct typing drops the binding but keeps the last evaluated text, so the cell still reads
    // 10 and no longer follows t.
    EXPECT_EQ(dynamic_cast<CSSResult60&>(*typed).GetBindings()->GetSize(), 0);
    EXPECT_EQ(specOf(*typed), u"10"_s);
    // The lookup is a local object, so it has to be uninstalled before this function ends.
    VL_RESULT::ISpecLookup::Install(nullptr);
}

TEST_F(ElementDialogs, TheCategoryChoiceStartsOnTheCurrentCategory)
{
    ironcattest::ProgramFolder program;
    const QString file = program.path(u"Merovast Sys/构件类别.ini"_s);
    // Count under Main goes with the entries Item0 to Item2 under Item, and the library is
    // expected to load exactly three types.
    ASSERT_TRUE(platform::profile::writeString(file, u"Main"_s, u"Count"_s, u"3"_s));
    for (const auto& [key, value] : {std::pair {u"Item0"_s, u"钢梁"_s}, {u"Item1"_s, u"钢柱"_s}, {u"Item2"_s, u"檩条"_s}})
        ASSERT_TRUE(platform::profile::writeString(file, u"Item"_s, key, value));
    // The library is a singleton that may already hold other types, so it has to read the file
    // again now that the file is written.
    CElementTypeLib::Singleton().Reload();
    const std::vector<QString>& types = CElementTypeLib::Singleton().Types();
    ASSERT_EQ(types.size(), 3u);

    VL_RESULT::CCategoryChoice choice;
    DialogScript script;
    script.then<CDlgSelElementType>([&types](CDlgSelElementType& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"构件类型选择"_s);
        ASSERT_EQ(dialog.list()->count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.list()->item(i)->text(), types[std::size_t(i)]);
        EXPECT_EQ(dialog.list()->currentItem()->text(), u"钢柱"_s);
        dialog.list()->setCurrentRow(2);
        dialog.accept();
    });
    // The pair carries whether the choice was confirmed and the resulting category; row 2 was
    // selected, so the third type comes back.
    EXPECT_EQ(choice.Edit(u"钢柱"_s), std::make_pair(true, types[2]));

    // Without that category the first is selected; with none selected OK does nothing.
    script.then<CDlgSelElementType>([&types](CDlgSelElementType& dialog) {
        EXPECT_EQ(dialog.list()->currentItem()->text(), types[0]);
        dialog.list()->clearSelection();
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        dialog.reject();
    });
    // On cancel the caller gets its own text back with false, even though that text is not in the
    // list.
    EXPECT_EQ(choice.Edit(u"未指定"_s), std::make_pair(false, u"未指定"_s));

    CElementTypeLib::Singleton().Reload();
}

// Uses no fixture, because the dialogs must not be installed beforehand: the check runs once
// before and once after the single install call.
TEST(LedgerbookDialogs, OneCallPutsTheDialogsBehindTheModelAndTheCategoryRow)
{
    // Asks a new temporary element for the callback of its "类别" row each time. The install is
    // therefore seen to reach elements created afterwards, without touching them one by one.
    const auto categoryCallback = [] {
        std::vector<CPropInfo> rows;
        CElement2(u"柱"_s).GetPropertys(rows);
        for (const CPropInfo& row : rows)
            if (row.GetName() == u"类别")
                return row.GetCallback();
        return static_cast<IPropInfoCallback*>(nullptr);
    };
    // dynamic_cast also returns null for a null pointer, so this holds whether the row has no
    // callback or one of another type.
    EXPECT_EQ(dynamic_cast<VL_RESULT::CCategoryChoice*>(categoryCallback()), nullptr);
    VL_RESULT::InstallLedgerbookDialogs();
    EXPECT_NE(dynamic_cast<VL_RESULT::CLedgerbookDlgUI*>(&VL_RESULT::ILedgerbookUI::Get()), nullptr);
    EXPECT_NE(dynamic_cast<VL_RESULT::CCategoryChoice*>(categoryCallback()), nullptr);
    // The install call set two separate hooks, so both are reset to keep the dialogs from leaking
    // into other tests.
    VL_RESULT::ILedgerbookUI::Install(nullptr);
    CElement2::InstallCategoryDialog(nullptr);
}

TEST_F(ElementDialogs, TheTemplateChoiceNeedsASelectedName)
{
    DialogScript script;
    script.then<CDlgSelParamElement>([](CDlgSelParamElement& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"参数构件选择"_s);
        EXPECT_EQ(dialog.list()->currentItem()->text(), u"底板"_s);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        {
            // The box script covers only the refused accept. The dialog stays open after the
            // message, which lets the same handler select row 1 and finish.
            ScriptedBoxes boxes;
            dialog.list()->clearSelection();
            dialog.accept();
            EXPECT_EQ(boxes.texts, QStringList {u"必须选择一项！"_s});
        }
        dialog.list()->setCurrentRow(1);
        dialog.accept();
    });
    EXPECT_EQ(dialogs.ChooseElementTemplate({u"底板"_s, u"焊接H型钢"_s}), u"焊接H型钢"_s);

    script.then<CDlgSelParamElement>([](CDlgSelParamElement& dialog) {
        EXPECT_EQ(dialog.list()->count(), 0);
        // With nothing to choose OK is disabled from the start, so cancelling is the way out and
        // gives an empty name.
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        dialog.reject();
    });
    EXPECT_EQ(dialogs.ChooseElementTemplate({}), QString());
}

// The second argument of ChoosePriceFile selects opening (false) or saving (true). Saving over an
// existing file needs a Yes first, and a No brings the file dialog back within the same call.
TEST_F(ElementDialogs, PriceFilesAreChosenFromCsvFilesAndReplacedOnlyWhenTheUserSaysSo)
{
    ironcattest::ProgramFolder program;
    const QString folder = program.path(u"信息价"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString existing = folder + u"/2024.csv"_s;
    ASSERT_TRUE(testsupport::writeFile(existing, "a,1\r\n"));

    DialogScript script;
    script.then<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.nameFilters(), QStringList {u"信息价文件(*.csv)"_s});
        EXPECT_EQ(dialog.defaultSuffix(), u"csv"_s);
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link, which would make equal folders look different as text.
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(folder).canonicalPath());
        dialog.selectFile(existing);
        // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and as it is virtual it still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();
    });
    // The suggested file 默认.csv was never created; its folder is what decides where the dialog
    // opens.
    EXPECT_EQ(QFileInfo(dialogs.ChoosePriceFile(folder + u"/默认.csv"_s, false)).canonicalFilePath(),
              QFileInfo(existing).canonicalFilePath());

    script.then<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(dialogs.ChoosePriceFile(existing, false), QString());

    // Saving over a file asks; "否" goes back to the dialog.
    ScriptedBoxes boxes({platform::IDNO, platform::IDYES});
    script.then<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.selectFile(existing);
        static_cast<QDialog&>(dialog).accept();
    });
    // Second step for the same ChoosePriceFile call: the No to replacing 2024.csv reopens the
    // dialog, and this time a new name is picked.
    script.then<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectFile(folder + u"/新.csv"_s);
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(QFileInfo(dialogs.ChoosePriceFile(existing, true)).fileName(), u"新.csv"_s);
    // One box so far, since 新.csv does not exist and needs no question. The Yes is still unused
    // and serves the next save.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].endsWith(u"2024.csv 已存在。\n要替换它吗？"_s)) << boxes.texts[0].toStdString();

    script.then<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectFile(existing);
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(QFileInfo(dialogs.ChoosePriceFile(existing, true)).canonicalFilePath(),
              QFileInfo(existing).canonicalFilePath());
    // The second question took the Yes, so the existing file was returned without the dialog
    // opening again.
    EXPECT_EQ(boxes.texts.size(), 2);
}

} // namespace elementdlgtest
