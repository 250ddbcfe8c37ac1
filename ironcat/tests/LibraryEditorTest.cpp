// The library editor driven as the user drives it, against real libraries and files.
#include "DialogTestSupport.h"

#include "corestone/UI/list/ListCtrlEx2.h"
#include "ironcat/dialogs/DlgCalcType.h"
#include "ironcat/dialogs/DlgIroncat.h"
#include "ironcat/dialogs/DlgMatGrade.h"
#include "ironcat/dialogs/DlgSpec.h"
#include "ironcat/dialogs/LibEditSelection.h"
#include "ironcat/dialogs/QtDlgControls.h"
#include "ironcat/dialogs/SpecEditDlg.h"
#include "ironcat/types/CoefMaterial.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

// The titles from left to right, read from the header item, so a comparison checks the number of
// columns and their order as well as the words.
QStringList headings(const UI::CListCtrl& list)
{
    QStringList titles;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        titles << list.headerItem()->text(c);
    return titles;
}

// The cells of one row over the list's present columns; like headings, its length follows the
// column count.
QStringList rowTexts(const UI::CListCtrl& list, int row)
{
    QStringList cells;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        cells << list.GetItemText(row, c);
    return cells;
}

// Which of the editor's commands are offered: edit type, delete type, add spec, edit
// spec, delete spec, save.
std::vector<bool> offered(const CDlgIroncat& editor)
{
    return {editor.editTypeButton()->isEnabled(), editor.deleteTypeButton()->isEnabled(),
            editor.addSpecButton()->isEnabled(),  editor.editSpecButton()->isEnabled(),
            editor.deleteSpecButton()->isEnabled(), editor.saveButton()->isEnabled()};
}

// Adds specifications with predictable codes and values and hands the type back, so it can be
// built inside an Append call. The names M20 and M24 get code 101 with 1.5 and 0.1, and code 102
// with 3.0 and 0.2.
std::unique_ptr<CUnknownMaterial> withSpecs(std::unique_ptr<CUnknownMaterial> type, QStringList names)
{
    for (int i = 0; i < names.size(); ++i)
        type->AddSpec(names[i], QString::number(101 + i), 1.5 * (i + 1), 0.1 * (i + 1));
    return type;
}

// With no type to act on, adding one and opening the folder stay enabled while the six commands of
// offered() are disabled.
TEST(LibraryEditor, AnEmptyLibraryOffersOnlyAddingAType)
{
    CStlMatTypeLib library;
    CountingSaver saver;
    CDlgIroncat editor(&library, &saver);
    EXPECT_EQ(editor.windowTitle(), u"人材机计算类型管理"_s);
    EXPECT_EQ(editor.typeList()->GetItemCount(), 0);
    EXPECT_EQ(editor.specList()->GetItemCount(), 0);
    EXPECT_EQ(headings(*editor.typeList()), (QStringList {u"代号"_s, u"名称"_s}));
    EXPECT_EQ(headings(*editor.specList()), (QStringList {u"代号"_s, u"规格"_s}));
    EXPECT_TRUE(editor.addTypeButton()->isEnabled());
    EXPECT_TRUE(editor.openFolderButton()->isEnabled());
    EXPECT_EQ(offered(editor), std::vector<bool>(6, false));
    // Opening the editor already publishes its library in the shared selection, with a null type
    // as long as no row exists.
    EXPECT_EQ(CLibEditSelection::Get().Library(), &library);
    EXPECT_EQ(CLibEditSelection::Get().Type(), nullptr);

    // Cancelling the type dialog adds nothing and changes nothing.
    DialogsUI ui;
    DialogScript script;
    // The handler is queued before the click, because the click does not return until the type
    // dialog has closed. The typed name shows that text entered before a cancel never reaches the
    // library.
    script.then<CDlgCalcType>([](CDlgCalcType& d) {
        d.nameEdit()->setText(u"网架"_s);
        d.reject();
    });
    editor.addTypeButton()->click();
    EXPECT_EQ(library.GetSize(), 0);
    EXPECT_FALSE(editor.IsChanged());
    EXPECT_FALSE(editor.saveButton()->isEnabled());
}

// A clash while adding is found by the editor after the dialog has closed, and the dialog is then
// opened again with the earlier input.
TEST(LibraryEditor, ATypeNameOfThisLibraryReopensTheDialogOneOfTheOtherLibraryIsTaken)
{
    CStlMatTypeLib library;
    library.Append(material(u"网架"_s, u"40"_s, {{0, u"kg"_s}}));
    CStlMatTypeLib other;
    // This second library already holds 角钢 and is not the one being edited, so that name must
    // still be accepted below.
    other.Append(std::make_unique<CAngleIron>());
    CountingSaver saver;
    DialogsUI ui;
    ScriptedBoxes boxes;
    CDlgIroncat editor(&library, &saver);

    DialogScript script;
    script.then<CDlgCalcType>([](CDlgCalcType& d) {
        EXPECT_FALSE(d.addCheck()->isVisibleTo(&d));
        EXPECT_TRUE(d.nameEdit()->text().isEmpty());
        d.nameEdit()->setText(u"网架"_s);
        d.codeEdit()->setText(u"41"_s);
        // Without a ticked kind the dialog itself would refuse, and the name check would not be
        // reached.
        d.kindCheck(0)->click();
        d.accept();
        // Accepted although the name is taken: at this point the dialog has not compared it with
        // the library.
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    script.then<CDlgCalcType>([](CDlgCalcType& d) {
        // Opened again with what was entered.
        EXPECT_EQ(d.nameEdit()->text(), u"网架"_s);
        EXPECT_EQ(d.codeEdit()->text(), u"41"_s);
        EXPECT_TRUE(d.kindCheck(0)->isChecked());
        d.nameEdit()->setText(u"角钢"_s);
        d.accept();
    });
    editor.addTypeButton()->click();

    // One message for two dialogs: the first name was refused, the second went through.
    EXPECT_EQ(boxes.texts, QStringList {u"不能增加相同类型！"_s});
    EXPECT_EQ(typeNames(&library), (QStringList {u"网架"_s, u"角钢"_s}));
    EXPECT_TRUE(dynamic_cast<CUnknownMaterial*>(library.Find(u"角钢"_s)));
    EXPECT_EQ(rowTexts(*editor.typeList(), 1), (QStringList {u"41"_s, u"角钢"_s}));
    EXPECT_EQ(editor.typeList()->GetCurSel(), 1);
    EXPECT_EQ(CLibEditSelection::Get().Type(), library.Find(u"角钢"_s));
    // The unit of kind 0 was left as the dialog offered it, which gives kg in the heading.
    EXPECT_EQ(headings(*editor.specList()), (QStringList {u"代号"_s, u"规格"_s, u"质量(kg)"_s}));
    EXPECT_TRUE(editor.IsModified());
    EXPECT_TRUE(editor.IsChanged());
    // The new type is selected but has no specification yet, so editing and deleting a
    // specification stay disabled. Save is enabled, as adding changes the library in memory
    // without calling the saver.
    EXPECT_EQ(offered(editor), (std::vector<bool> {true, true, true, false, false, true}));
    EXPECT_EQ(saver.calls, 0);
}

// Unlike adding, editing checks the name while the dialog is still open, so the user corrects it
// in place and the type keeps its old name until the second accept.
TEST(LibraryEditor, EditingATypeRefusesTheNameOfAnotherAndShowsTheNewName)
{
    CStlMatTypeLib library;
    library.Append(material(u"网架"_s, u"40"_s, {{0, u"kg"_s}}));
    library.Append(material(u"螺栓"_s, u"41"_s, {{3, u"套"_s}}));
    CountingSaver saver;
    DialogsUI ui;
    ScriptedBoxes boxes;
    CDlgIroncat editor(&library, &saver);
    // The edit command works on the selected row; the editor opens with the first one selected.
    editor.typeList()->SetCurSel(1);

    DialogScript script;
    script.then<CDlgCalcType>([&](CDlgCalcType& d) {
        EXPECT_EQ(d.nameEdit()->text(), u"螺栓"_s);
        EXPECT_EQ(d.kindUnit(3)->currentText(), u"套"_s);
        d.nameEdit()->setText(u"网架"_s);
        d.accept();
        // A refused accept leaves the result unset, and the same handler goes on to enter a free
        // name in the same dialog.
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.texts, QStringList {u"不能增加相同类型！"_s});
        EXPECT_EQ(d.focusWidget(), d.nameEdit());
        // The refused name must not have been written to the type before the check.
        EXPECT_EQ(library.GetAt(1)->GetName(), u"螺栓"_s);
        d.nameEdit()->setText(u"高强螺栓"_s);
        d.codeEdit()->setText(u"42"_s);
        d.accept();
    });
    editor.editTypeButton()->click();
    // The row is renamed in place: the count and the order of the types are unchanged.
    EXPECT_EQ(typeNames(&library), (QStringList {u"网架"_s, u"高强螺栓"_s}));
    EXPECT_EQ(rowTexts(*editor.typeList(), 1), (QStringList {u"42"_s, u"高强螺栓"_s}));
    EXPECT_EQ(headings(*editor.specList()), (QStringList {u"代号"_s, u"规格"_s, u"计数(套)"_s}));
    EXPECT_TRUE(editor.IsModified());

    // Edited again under its new name.
    script.then<CDlgCalcType>([](CDlgCalcType& d) {
        EXPECT_EQ(d.nameEdit()->text(), u"高强螺栓"_s);
        d.reject();
    });
    editor.editTypeButton()->click();
}

// Kind units the unit table lacks ("t"; "M2", a line in another case) are kept as typed, shown
// in the list's headings, and kept when the type is opened and confirmed untouched.
TEST(LibraryEditor, KindUnitsTheUnitTableLacksAreStoredShownAndKeptAsTyped)
{
    CStlMatTypeLib library;
    library.Append(material(u"索具"_s, u"81"_s,
                            {{0, u"t"_s}, {1, u"M2"_s}, {2, u"立方"_s}, {3, u"副"_s}, {4, u"m"_s}}, u"元/副"_s));
    CountingSaver saver;
    DialogsUI ui;
    ScriptedBoxes boxes;
    CDlgIroncat editor(&library, &saver);
    // The flag and unit of each kind by index: mass, area, volume, count and length. The same
    // table is checked when the dialog opens and again after it is confirmed untouched.
    const std::pair<bool, QString> loaded[] = {
        {true, u"t"_s}, {true, u"M2"_s}, {true, u"立方"_s}, {true, u"副"_s}, {true, u"m"_s}};
    const QStringList loadedHeadings {u"代号"_s,   u"规格"_s,     u"质量(t)"_s, u"面积(M2)"_s,
                                      u"体积(立方)"_s, u"计数(副)"_s, u"长度(m)"_s};
    // Checked before any row is clicked, as the editor fills the specification list for its first
    // type when it opens.
    EXPECT_EQ(headings(*editor.specList()), loadedHeadings);

    DialogScript script;
    script.then<CDlgCalcType>([&](CDlgCalcType& d) {
        for (int kind = 0; kind < 5; ++kind)
            EXPECT_EQ(d.kindUnit(kind)->currentText(), loaded[kind].second) << kind;
        EXPECT_EQ(d.priceUnitBox()->currentText(), u"元/副"_s);
        pressOk(d);
    });
    editor.typeList()->SetCurSel(0);
    editor.editTypeButton()->click();
    VL_MAT::IStlMatShpType* held = library.Find(u"索具"_s);
    ASSERT_NE(held, nullptr);
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(held->GetKindUnit(kind), loaded[kind]) << kind;
    EXPECT_EQ(pricedOf(held)->GetPriceUnit(), u"元/副"_s);
    EXPECT_EQ(headings(*editor.specList()), loadedHeadings);

    // A new type with such units typed into its boxes, the last ended each way.
    int code = 90;
    // Ends the last entry once with Return and once with the OK button, because the text just
    // typed into the combo box must be taken either way. The code rises to 91 and 92, so the two
    // types do not clash.
    for (Finish finish : {Finish::Return, Finish::OkButton}) {
        const QString name = u"钢绞线"_s + QString::number(++code);
        script.then<CDlgCalcType>([&](CDlgCalcType& d) {
            d.nameEdit()->setText(name);
            d.codeEdit()->setText(QString::number(code));
            d.kindCheck(0)->click();
            d.kindCheck(1)->click();
            // Typed over the box's text rather than set by program, so that any completion in the
            // combo box gets its chance to change "t" or "M2" into a table entry.
            combotest::typeOver(d.kindUnit(0), u"t"_s);
            typeAndFinish(d, d.kindUnit(1), u"M2"_s, finish);
        });
        editor.addTypeButton()->click();
        VL_MAT::IStlMatShpType* added = library.Find(name);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetKindUnit(0), std::make_pair(true, u"t"_s));
        EXPECT_EQ(added->GetKindUnit(1), std::make_pair(true, u"M2"_s));
        EXPECT_EQ(headings(*editor.specList()), (QStringList {u"代号"_s, u"规格"_s, u"质量(t)"_s, u"面积(M2)"_s}));

        script.then<CDlgCalcType>([](CDlgCalcType& d) {
            EXPECT_EQ(d.kindUnit(0)->currentText(), u"t"_s);
            EXPECT_EQ(d.kindUnit(1)->currentText(), u"M2"_s);
            pressOk(d);
        });
        editor.editTypeButton()->click();
        // Read through the pointer obtained before the second dialog: confirming the edit changes
        // the type in place and keeps its units.
        EXPECT_EQ(added->GetKindUnit(0), std::make_pair(true, u"t"_s));
        EXPECT_EQ(added->GetKindUnit(1), std::make_pair(true, u"M2"_s));
    }
    // No message may have appeared on the way; if one did, its text is printed.
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

// The dialog checks the input before it writes to the type, so a refusal followed by a cancel
// leaves name, kinds and units untouched.
TEST(TypeDialog, NoKindTickedIsRefusedAndLeavesTheTypeAsItWas)
{
    auto type = material(u"网架"_s, u"40"_s, {{0, u"kg/m"_s}});
    ScriptedBoxes boxes;
    CDlgCalcType dialog(type.get(), false);
    EXPECT_TRUE(dialog.kindUnit(0)->isEnabled());
    EXPECT_EQ(dialog.kindUnit(0)->currentText(), u"kg/m"_s);
    EXPECT_FALSE(dialog.kindUnit(1)->isEnabled());
    EXPECT_EQ(dialog.kindUnit(1)->currentText(), u"m2"_s); // no selection: the first entry
    EXPECT_EQ(dialog.priceUnitBox()->currentText(), QString());

    // The click unticks the one ticked kind, which also disables its unit box and leaves nothing
    // to calculate.
    dialog.kindCheck(0)->click();
    EXPECT_FALSE(dialog.kindUnit(0)->isEnabled());
    dialog.nameEdit()->setText(u"新网架"_s);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.texts, QStringList {u"必须至少选择一个计算内容。"_s});
    // The mask 0xF0 picks the icon bits out of the message box flags, so the buttons are not part
    // of this check.
    EXPECT_EQ(boxes.types.value(0) & 0xF0u, unsigned(platform::MB_ICONWARNING));
    EXPECT_EQ(dialog.focusWidget(), dialog.kindCheck(0));
    dialog.reject();
    EXPECT_EQ(type->GetName(), u"网架"_s);
    EXPECT_EQ(type->GetKindUnit(0), std::make_pair(true, u"kg/m"_s));

    // Ticking area instead takes the name, the kinds, their units and the price unit.
    CDlgCalcType again(type.get(), true);
    EXPECT_TRUE(again.addCheck()->isChecked());
    // Kind 0 starts ticked again because the earlier dialog changed nothing, so this click clears
    // it and the next one ticks area.
    again.kindCheck(0)->click();
    again.kindCheck(1)->click();
    again.kindUnit(1)->setCurrentText(u"m2/m"_s);
    again.priceUnitBox()->setCurrentText(u"元/m2"_s);
    again.addCheck()->setChecked(false);
    again.accept();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_FALSE(again.AddIntoLibrary());
    // A kind that is cleared loses its unit as well: the pair becomes false with an empty text,
    // not false with "kg/m".
    EXPECT_EQ(type->GetKindUnit(0), std::make_pair(false, QString()));
    EXPECT_EQ(type->GetKindUnit(1), std::make_pair(true, u"m2/m"_s));
    EXPECT_EQ(pricedOf(type.get())->GetPriceUnit(), u"元/m2"_s);
}

// For a built-in section the type dialog only displays: the fields, ticks and units are disabled,
// while its specifications can still be edited.
TEST(TypeDialog, ABuiltInSectionIsShownReadOnly)
{
    auto type = angle({{u"L50×5", u"505", 3.77}});
    CDlgCalcType dialog(type.get(), false);
    EXPECT_EQ(dialog.nameEdit()->text(), u"角钢"_s);
    EXPECT_EQ(dialog.codeEdit()->text(), u"1"_s);
    EXPECT_FALSE(dialog.nameEdit()->isEnabled());
    EXPECT_FALSE(dialog.codeEdit()->isEnabled());
    EXPECT_EQ(dialog.priceUnitBox()->currentText(), u"元/吨"_s);
    EXPECT_FALSE(dialog.priceUnitBox()->isEnabled());
    // Mass, area and length are the kinds of an angle; volume and count are not.
    const bool ticked[] = {true, true, false, false, true};
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(dialog.kindCheck(kind)->isChecked(), ticked[kind]);
        EXPECT_FALSE(dialog.kindCheck(kind)->isEnabled());
        EXPECT_FALSE(dialog.kindUnit(kind)->isEnabled());
    }
    EXPECT_EQ(dialog.kindUnit(0)->currentText(), u"kg/m"_s);
    EXPECT_EQ(dialog.kindUnit(1)->currentText(), u"m2/m"_s);
    // Confirming the disabled dialog succeeds and must leave the name and the specifications as
    // they were.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(type->GetName(), u"角钢"_s);
    EXPECT_EQ(type->GetSpecCount(), 1);

    // Its specifications show in the editor and open in the standard-section dialog.
    CStlMatTypeLib library;
    // The library owns the type from here on, and `type` is empty.
    library.Append(std::move(type));
    CountingSaver saver;
    DialogsUI ui;
    CDlgIroncat editor(&library, &saver);
    EXPECT_EQ(headings(*editor.specList()),
              (QStringList {u"代号"_s, u"规格"_s, u"质量(kg/m)"_s, u"面积(m2/m)"_s, u"长度(m/m)"_s}));
    // Mass and area come from the specification, while the length per metre is 1. The numbers
    // appear without padding, 3.77 and not 3.770 as a user's own type would show.
    EXPECT_EQ(rowTexts(*editor.specList(), 0), (QStringList {u"505"_s, u"L50×5"_s, u"3.77"_s, u"0.2"_s, u"1"_s}));
    editor.specList()->SetCurSel(0);
    DialogScript script;
    script.then<CSpecEditDlg>([](CSpecEditDlg& d) {
        EXPECT_EQ(d.nameEdit()->text(), u"L50×5"_s);
        EXPECT_EQ(d.codeEdit()->text(), u"505"_s);
        EXPECT_EQ(d.valueEdit()->text(), u"3.77"_s);
        EXPECT_EQ(d.unitBox()->currentText(), u"kg/m"_s);
        EXPECT_EQ(d.areaValueEdit()->text(), u"0.2"_s);
        EXPECT_EQ(d.areaUnitBox()->currentText(), u"m2/m"_s);
        d.valueEdit()->setText(u"3.8"_s);
        d.accept();
    });
    editor.editSpecButton()->click();
    // Compares the first four cells and leaves the length column out; of these, only the mass may
    // have changed.
    EXPECT_EQ(rowTexts(*editor.specList(), 0).mid(0, 4), (QStringList {u"505"_s, u"L50×5"_s, u"3.8"_s, u"0.2"_s}));
    EXPECT_TRUE(editor.IsModified());
}

// Runs the same six codes through four dialogs, 24 rounds in all, so the rule for codes cannot
// drift apart between them.
TEST(CodeField, OnlyDigitsAreTakenByEveryDialogThatAsksForACode)
{
    auto userType = material(u"钢管"_s, u"5"_s, {{0, u"kg/m"_s}});
    CMatSpec spec;
    // What the loop needs to treat the dialogs alike: `make` builds a fresh one with its other
    // fields filled, and `code` casts it back to its own class to reach the code field.
    struct Dialog {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<QLineEdit*(QDialog&)> code;
    };
    const Dialog dialogs[] = {
        {"type",
         [&] {
             auto d = std::make_unique<CDlgCalcType>(userType.get(), false);
             // A name is entered so that the code is the one input left that can be refused; the
             // specification dialog below does the same.
             d->nameEdit()->setText(u"钢管"_s);
             return std::unique_ptr<QDialog>(std::move(d));
         },
         [](QDialog& d) { return static_cast<CDlgCalcType&>(d).codeEdit(); }},
        {"grade",
         [] { return std::unique_ptr<QDialog>(std::make_unique<CDlgMatGrade>(nullptr, u"Q235-A"_s)); },
         [](QDialog& d) { return static_cast<CDlgMatGrade&>(d).codeEdit(); }},
        {"material specification",
         [&] {
             auto d = std::make_unique<CDlgSpec>(nullptr, userType.get(), &spec);
             d->nameEdit()->setText(u"Φ89×4"_s);
             return std::unique_ptr<QDialog>(std::move(d));
         },
         [](QDialog& d) { return static_cast<CDlgSpec&>(d).codeEdit(); }},
        {"standard specification",
         [] {
             return std::unique_ptr<QDialog>(
                 std::make_unique<CSpecEditDlg>(u"L50×5"_s, QString(), 3.77, u"kg/m"_s, 0.194, u"m2/m"_s));
         },
         [](QDialog& d) { return static_cast<CSpecEditDlg&>(d).codeEdit(); }},
    };
    const struct {
        const char16_t* code;
        // Letters, an inner space, a sign and full-width digits are refused, so "digit" means the
        // plain characters 0 to 9. Leading zeros are allowed.
        bool taken;
    } codes[] = {{u"12a", false}, {u"a", false}, {u"1 2", false}, {u"-1", false}, {u"１２", false}, {u"0012", true}};
    for (const Dialog& dialog : dialogs) {
        for (const auto& c : codes) {
            SCOPED_TRACE(std::string(dialog.name) + " " + QString::fromUtf16(c.code).toStdString());
            ScriptedBoxes boxes;
            // Built anew for each code, so neither the result nor the focus of an earlier round
            // can pass for this one.
            auto d = dialog.make();
            dialog.code(*d)->setText(QString::fromUtf16(c.code));
            d->accept();
            EXPECT_EQ(d->result() == QDialog::Accepted, c.taken);
            EXPECT_EQ(boxes.texts, c.taken ? QStringList() : QStringList {u"代号必须是数字。"_s});
            if (!c.taken) {
                EXPECT_EQ(boxes.types.value(0) & 0xF0u, unsigned(platform::MB_ICONWARNING));
                EXPECT_EQ(d->focusWidget(), dialog.code(*d));
            }
        }
    }
    // The one accepted code reached the specification with its zeros: a code is kept as text and
    // not turned into the number 12.
    EXPECT_EQ(spec.GetCode(), u"0012"_s);
}

// Covers the three outcomes of deleting a type: refused for a built-in section, cancelled by the
// user, and carried out with the selection moved to a remaining row.
TEST(LibraryEditor, DeletingTypesKeepsASelectionWhileRowsRemainAndBuiltInSectionsStay)
{
    CStlMatTypeLib library;
    library.Append(angle({{u"L50×5", u"505", 3.77}}));
    library.Append(withSpecs(material(u"网架"_s, u"40"_s, {{0, u"kg"_s}}), {u"WJ1"_s}));
    library.Append(withSpecs(material(u"螺栓"_s, u"41"_s, {{3, u"套"_s}}), {u"M20"_s, u"M24"_s}));
    CountingSaver saver;
    DialogsUI ui;
    CDlgIroncat editor(&library, &saver);

    {
        ScriptedBoxes boxes;
        // The built-in angle is selected on opening. Its delete button is enabled, and the refusal
        // comes as a message after the click, without a question.
        editor.deleteTypeButton()->click();
        EXPECT_EQ(boxes.texts, QStringList {u"角钢 是系统内置的型钢类型，不能删除。"_s});
        EXPECT_EQ(library.GetSize(), 3);
        EXPECT_FALSE(editor.IsChanged());
    }
    editor.typeList()->SetCurSel(2);
    EXPECT_EQ(editor.specList()->GetItemCount(), 2);
    {
        // Cancel must leave the library at three types, with the row still selected for the next
        // attempt.
        ScriptedBoxes boxes({platform::IDCANCEL});
        editor.deleteTypeButton()->click();
        EXPECT_EQ(boxes.texts, QStringList {u"确认删除 螺栓 吗?"_s});
        EXPECT_EQ(boxes.types.value(0), unsigned(platform::MB_OKCANCEL | platform::MB_ICONERROR));
        EXPECT_EQ(library.GetSize(), 3);
    }
    {
        ScriptedBoxes boxes({platform::IDOK});
        editor.deleteTypeButton()->click();
        EXPECT_EQ(typeNames(&library), (QStringList {u"角钢"_s, u"网架"_s}));
        EXPECT_EQ(editor.typeList()->GetItemCount(), 2);
        // Row 2 was the last one, so the selection moves up to row 1, and the shared selection and
        // the specification list follow it to 网架.
        EXPECT_EQ(editor.typeList()->GetCurSel(), 1);
        EXPECT_EQ(CLibEditSelection::Get().Type(), library.Find(u"网架"_s));
        // The code 101 and the value 1.5 come from withSpecs; the editor shows a user type's value
        // with three decimals.
        EXPECT_EQ(rowTexts(*editor.specList(), 0), (QStringList {u"101"_s, u"WJ1"_s, u"1.500"_s}));
        EXPECT_TRUE(editor.IsModified());
    }

    CStlMatTypeLib single;
    single.Append(withSpecs(material(u"网架"_s, u"40"_s, {{0, u"kg"_s}}), {u"WJ1"_s}));
    // A second editor on a library of one type. The first is still open, but the shared selection
    // now follows this one.
    CDlgIroncat onlyOne(&single, &saver);
    ScriptedBoxes boxes({platform::IDOK});
    onlyOne.deleteTypeButton()->click();
    EXPECT_EQ(single.GetSize(), 0);
    EXPECT_EQ(onlyOne.typeList()->GetItemCount(), 0);
    EXPECT_EQ(onlyOne.typeList()->GetCurSel(), -1);
    EXPECT_EQ(onlyOne.specList()->GetItemCount(), 0);
    EXPECT_EQ(CLibEditSelection::Get().Type(), nullptr);
    // With the last type gone there is nothing left to edit, yet save stays enabled, since the
    // empty library is itself a change to be stored.
    EXPECT_EQ(offered(onlyOne), (std::vector<bool> {false, false, false, false, false, true}));
}

// Follows one type through adding, editing and deleting a specification, comparing the visible
// rows with the contents of the type.
TEST(LibraryEditor, SpecificationsAreAddedEditedAndDeletedInTheListAndTheType)
{
    CStlMatTypeLib library;
    library.Append(withSpecs(material(u"螺栓"_s, u"41"_s, {{0, u"kg/套"_s}, {3, u"套"_s}}), {u"M20"_s}));
    auto* type = library.GetAt(0);
    CountingSaver saver;
    DialogsUI ui;
    CDlgIroncat editor(&library, &saver);
    EXPECT_EQ(offered(editor), (std::vector<bool> {true, true, true, false, false, false}));

    DialogScript script;
    {
        ScriptedBoxes boxes;
        // The button is disabled without a selected row, so it is enabled by hand to reach the
        // command's own check; that check must answer with a message and open no dialog.
        editor.editSpecButton()->setEnabled(true); // as a double click without a row would
        editor.editSpecButton()->click();
        editor.deleteSpecButton()->setEnabled(true);
        editor.deleteSpecButton()->click();
        EXPECT_EQ(boxes.texts, (QStringList {u"请选择需要编辑的规格!"_s, u"请选择需要删除的规格!"_s}));
    }

    script.then<CDlgSpec>([](CDlgSpec& d) {
        EXPECT_TRUE(d.nameEdit()->text().isEmpty());
        EXPECT_EQ(d.valueEdit(0)->text(), u"0.000"_s);
        // Area is not a kind of this type, so its value cannot be entered. Mass and count are, and
        // they become the two value columns of the row.
        EXPECT_FALSE(d.valueEdit(1)->isEnabled());
        d.nameEdit()->setText(u"M24"_s);
        d.codeEdit()->setText(u"24"_s);
        d.valueEdit(0)->setText(u"0.35"_s);
        d.valueEdit(3)->setText(u"2"_s);
        d.accept();
    });
    editor.addSpecButton()->click();
    EXPECT_EQ(editor.specList()->GetItemCount(), 2);
    EXPECT_EQ(rowTexts(*editor.specList(), 1), (QStringList {u"24"_s, u"M24"_s, u"0.350"_s, u"2.000"_s}));
    // The new row is selected at once, which is why all six commands are offered a few lines
    // below.
    EXPECT_EQ(editor.specList()->GetCurSel(), 1);
    EXPECT_TRUE(type->IsSpecExist(u"M24"_s));
    EXPECT_TRUE(editor.IsModified());
    EXPECT_EQ(offered(editor), std::vector<bool>(6, true));

    // A double click edits the row.
    script.then<CDlgSpec>([](CDlgSpec& d) {
        EXPECT_EQ(d.nameEdit()->text(), u"M24"_s);
        EXPECT_EQ(d.valueEdit(0)->text(), u"0.350"_s);
        d.valueEdit(0)->setText(u"0.4"_s);
        d.accept();
    });
    // Emits the list's signal directly instead of simulating the mouse; this goes through the same
    // edit command for the selected row.
    Q_EMIT editor.specList()->itemDoubleClicked(editor.specList()->topLevelItem(1), 0);
    EXPECT_EQ(rowTexts(*editor.specList(), 1), (QStringList {u"24"_s, u"M24"_s, u"0.400"_s, u"2.000"_s}));

    // Deleting asks nothing.
    editor.specList()->SetCurSel(0);
    editor.deleteSpecButton()->click();
    EXPECT_FALSE(type->IsSpecExist(u"M20"_s));
    EXPECT_EQ(editor.specList()->GetItemCount(), 1);
    EXPECT_EQ(editor.specList()->GetItemText(0, 1), u"M24"_s);
    // After the deletion a row remains but none is selected, so editing and deleting a
    // specification are disabled again.
    EXPECT_EQ(offered(editor), (std::vector<bool> {true, true, true, false, false, true}));
}

// A failed save must not lose the user's work: the changes stay marked, the button stays enabled
// and closing is held back until a save succeeds.
TEST(LibraryEditor, SaveFailureKeepsTheChangesMarkedAndTheEditorOpen)
{
    CStlMatTypeLib library;
    library.Append(withSpecs(material(u"网架"_s, u"40"_s, {{0, u"kg"_s}}), {u"WJ1"_s}));
    // The saver counts its calls and reports failure until `succeeds` is set.
    CountingSaver saver(false);
    CDlgIroncat editor(&library, &saver);
    editor.specList()->SetCurSel(0);
    editor.deleteSpecButton()->click();
    ASSERT_TRUE(editor.IsModified());

    editor.saveButton()->click();
    EXPECT_EQ(saver.calls, 1);
    EXPECT_TRUE(editor.IsModified());
    EXPECT_TRUE(editor.saveButton()->isEnabled());

    QSignalSpy finished(&editor, &QDialog::finished);
    {
        ScriptedBoxes boxes({platform::IDYES});
        // Escape takes the closing path, so it asks about the changes just as reject() does below.
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_EQ(boxes.texts, QStringList {u"需要保存您对材料库所做的修改吗?"_s});
        EXPECT_EQ(boxes.types.value(0), unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
        EXPECT_EQ(saver.calls, 2);
        // The answer was yes but the second save failed, so the dialog has not finished and the
        // edit can still be saved.
        EXPECT_EQ(finished.count(), 0);
        EXPECT_TRUE(editor.IsModified());
    }
    saver.succeeds = true;
    {
        ScriptedBoxes boxes({platform::IDYES});
        editor.reject();
        EXPECT_EQ(saver.calls, 3);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(editor.IsModified());
        // Closed after a successful save, which clears the modified mark and does not count as
        // discarding.
        EXPECT_FALSE(editor.IsDiscarded());
    }
}

TEST(LibraryEditor, ClosingWithNoDiscardsAndTheFacadeReadsTheFileAgain)
{
    ProgramFolder program;
    RecordingLog log;
    writeLibraryFile(program.userFile(), typeList(withSpecs(material(u"网架"_s, u"40"_s, {{0, u"kg"_s}}), {u"WJ1"_s})));
    DialogsUI ui;
    DialogScript script;
    // Shared by both halves of the test: it makes one change and then tries to leave, which raises
    // the question about saving.
    auto deleteTheSpecAndPressEsc = [](CDlgIroncat& editor) {
        editor.specList()->SetCurSel(0);
        editor.deleteSpecButton()->click();
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_TRUE(editor.IsDiscarded());
    };
    ScriptedBoxes boxes({platform::IDNO});

    CStlMatTypeLib local;
    local.Append(withSpecs(material(u"网架"_s, u"40"_s, {{0, u"kg"_s}}), {u"WJ1"_s}));
    CountingSaver saver;
    script.then<CDlgIroncat>(deleteTheSpecAndPressEsc);
    EXPECT_EQ(local.EditDlg(&saver), std::make_pair(true, true));
    // Answering no must close the editor without the saver being called even once.
    EXPECT_EQ(saver.calls, 0);
    EXPECT_EQ(boxes.texts, QStringList {u"需要保存您对材料库所做的修改吗?"_s});

    CIroncatSingle& single = CIroncatSingle::GetObj();
    script.then<CDlgIroncat>(deleteTheSpecAndPressEsc);
    // The same steps through the facade, whose library comes from the user file written above.
    single.EditUserMatLib();
    VL_MAT::SpecPairs specs;
    single.GetPtrStlMatTypeLib()->GetSpecs(u"网架"_s, QString(), &specs);
    // The deleted specification is back: the file was never overwritten, and the facade no longer
    // serves the library changed in memory.
    EXPECT_EQ(specs, (VL_MAT::SpecPairs {{u"101"_s, u"WJ1"_s}}));
}

// Makes the real write fail once, then clears the obstacle and closes the same editor with a
// successful save.
TEST(LibraryEditor, AUserFileThatCannotBeWrittenKeepsTheEditorOpen)
{
    ProgramFolder program;
    RecordingLog log;
    writeLibraryFile(program.userFile(), typeList(withSpecs(material(u"网架"_s, u"40"_s, {{0, u"kg"_s}}), {u"WJ1"_s})));
    DialogsUI ui;
    DialogScript script;
    script.then<CDlgIroncat>([&](CDlgIroncat& editor) {
        editor.specList()->SetCurSel(0);
        editor.deleteSpecButton()->click();
        // A folder has taken the file's place.
        ASSERT_TRUE(QFile::remove(program.userFile()));
        // A directory now stands at the path of the file, so writing there fails whatever rights
        // the test runs with.
        ASSERT_TRUE(QDir().mkpath(program.userFile()));
        QSignalSpy finished(&editor, &QDialog::finished);
        {
            ScriptedBoxes boxes({platform::IDYES});
            editor.reject();
            // Two messages: the question about saving, then the failure, whose text begins with
            // 保存.
            ASSERT_EQ(boxes.texts.size(), 2);
            EXPECT_TRUE(boxes.texts[1].startsWith(u"保存 "_s)) << boxes.texts[1].toStdString();
            EXPECT_EQ(finished.count(), 0);
            EXPECT_TRUE(editor.saveButton()->isEnabled());
        }
        // Removes the empty directory so that the path is free and the next save can create the
        // file.
        ASSERT_TRUE(QDir().rmdir(program.userFile()));
        ScriptedBoxes boxes({platform::IDYES});
        editor.reject();
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(finished.count(), 1);
    });
    CIroncatSingle::GetObj().EditUserMatLib();
    VL_MAT::SpecPairs specs;
    // Loaded from disk instead of asked of the open objects, so the empty result proves that the
    // deletion was written.
    CMatLibFiles::Singleton().LoadUserLib()->GetSpecs(u"网架"_s, QString(), &specs);
    EXPECT_TRUE(specs.empty());
}

// The whole round trip: a type and a specification are entered in the dialogs, saved, checked in
// the file and then shown again by a new editor.
TEST(LibraryEditor, AUserTypeMadeInTheDialogsIsInTheUserFileAfterSaving)
{
    ProgramFolder program;
    RecordingLog log;
    DialogsUI ui;
    ScriptedBoxes boxes;
    DialogScript script;
    script.then<CDlgIroncat>([&](CDlgIroncat& editor) {
        // Queued from inside the running editor's handler, just before the click that opens the
        // inner dialog.
        script.then<CDlgCalcType>([](CDlgCalcType& d) {
            d.nameEdit()->setText(u"方管"_s);
            d.codeEdit()->setText(u"77"_s);
            d.kindCheck(0)->click();
            d.kindUnit(0)->setCurrentText(u"kg/m"_s);
            d.kindCheck(1)->click();
            d.kindUnit(1)->setCurrentText(u"m2/m"_s);
            // The length unit is not chosen, so the box's own entry "m" is what the headings and
            // the file must show.
            d.kindCheck(4)->click();
            d.priceUnitBox()->setCurrentText(u"元/m"_s);
            d.accept();
        });
        editor.addTypeButton()->click();
        script.then<CDlgSpec>([](CDlgSpec& d) {
            EXPECT_FALSE(d.valueEdit(2)->isEnabled());
            EXPECT_EQ(d.unitBox(1)->currentText(), u"m2/m"_s);
            d.nameEdit()->setText(u"100*5"_s);
            d.codeEdit()->setText(u"10005"_s);
            d.valueEdit(0)->setText(u"14.7"_s);
            // Spaces around the number are accepted, and the value is read as 0.4.
            d.valueEdit(1)->setText(u" 0.4 "_s);
            d.accept();
        });
        editor.addSpecButton()->click();
        EXPECT_EQ(headings(*editor.specList()),
                  (QStringList {u"代号"_s, u"规格"_s, u"质量(kg/m)"_s, u"面积(m2/m)"_s, u"长度(m)"_s}));
        EXPECT_EQ(rowTexts(*editor.specList(), 0),
                  (QStringList {u"10005"_s, u"100*5"_s, u"14.700"_s, u"0.400"_s, u"0.000"_s}));
        editor.saveButton()->click();
        EXPECT_FALSE(editor.saveButton()->isEnabled());
        editor.reject(); // saved: nothing to ask
    });
    CIroncatSingle::GetObj().EditUserMatLib();
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The combined list of types, which holds more than the user's own, has the saved type at its
    // end.
    EXPECT_EQ(CAllMatTypes::GetObj().GetTypeAt(CAllMatTypes::GetObj().GetSize() - 1), u"方管"_s);

    auto file = CMatLibFiles::Singleton().LoadUserLib();
    auto* user = dynamic_cast<CStlMatTypeLib*>(file.get());
    ASSERT_NE(user, nullptr);
    VL_MAT::IStlMatShpType* type = user->Find(u"方管"_s);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetSymbol(), u"77"_s);
    const std::pair<bool, QString> units[] = {
        {true, u"kg/m"_s}, {true, u"m2/m"_s}, {false, QString()}, {false, QString()}, {true, u"m"_s}};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(type->GetKindUnit(kind), units[kind]) << kind;
    EXPECT_EQ(pricedOf(type)->GetPriceUnit(), u"元/m"_s);
    double values[5] = {};
    QString unitTexts[5];
    // Fetches the value and unit of each of the five kinds for one specification. Length was
    // ticked but never given a value, so it reads as zero.
    ASSERT_TRUE(type->GetAllProportions(u"100*5"_s, &values[0], &unitTexts[0], &values[1], &unitTexts[1], &values[2],
                                        &unitTexts[2], &values[3], &unitTexts[3], &values[4], &unitTexts[4]));
    EXPECT_DOUBLE_EQ(values[0], 14.7);
    EXPECT_DOUBLE_EQ(values[1], 0.4);
    EXPECT_DOUBLE_EQ(values[4], 0.0);

    // Opened again from the file, the dialogs show it as it was entered.
    CIroncatSingle::Reset();
    script.then<CDlgIroncat>([&](CDlgIroncat& editor) {
        ASSERT_EQ(editor.typeList()->GetItemCount(), 1);
        EXPECT_EQ(rowTexts(*editor.typeList(), 0), (QStringList {u"77"_s, u"方管"_s}));
        EXPECT_EQ(rowTexts(*editor.specList(), 0),
                  (QStringList {u"10005"_s, u"100*5"_s, u"14.700"_s, u"0.400"_s, u"0.000"_s}));
        script.then<CDlgCalcType>([](CDlgCalcType& d) {
            EXPECT_EQ(d.nameEdit()->text(), u"方管"_s);
            EXPECT_EQ(d.codeEdit()->text(), u"77"_s);
            const bool ticked[] = {true, true, false, false, true};
            for (int kind = 0; kind < 5; ++kind)
                EXPECT_EQ(d.kindCheck(kind)->isChecked(), ticked[kind]) << kind;
            EXPECT_EQ(d.kindUnit(0)->currentText(), u"kg/m"_s);
            EXPECT_EQ(d.kindUnit(1)->currentText(), u"m2/m"_s);
            EXPECT_EQ(d.priceUnitBox()->currentText(), u"元/m"_s);
            d.reject();
        });
        editor.editTypeButton()->click();
        // Nothing was changed this time, so closing raises no question.
        editor.reject();
    });
    CIroncatSingle::GetObj().EditUserMatLib();
}

TEST(LibraryEditor, SpecListColumnsShareTheListWidth)
{
    // Area is given before mass on purpose: the columns follow the order of this list, not the
    // number of the kind.
    auto type = material(u"方管"_s, u"77"_s, {{1, u"m2/m"_s}, {0, u"kg/m"_s}});
    auto* priced = pricedOf(type.get());
    priced->Material().PutSpec(std::make_unique<CMatSpec>(u"100*5"_s, u"10005"_s, 14.7));
    // The numbers are mass, then area. The first specification gives no area and shows 0.000,
    // while 0.0669 is rounded to 0.067.
    priced->Material().PutSpec(std::make_unique<CMatSpec>(u"80*4"_s, u"8004"_s, 9.0, 0.0669));

    const struct {
        int clientWidth;
        int first;
        int other;
        int typeCode;
        int typeName;
    } cases[] = {{500, 84, 66, 166, 315}, {620, 84, 86, 206, 395}, {301, 83, 33, 100, 182}, {100, 80, 0, 33, 48}};
    // The specification widths fit whole-number division of the width less 100 by six: 500 leaves
    // 400, so each value column gets 66 and the first gets 80 plus the remainder 4. At 100 nothing
    // is left to share. In the type list the code takes a third, 166, and the name two thirds less
    // 18, 333 - 18 = 315.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clientWidth);
        UI::CListCtrlEx2 specs;
        UI::CListCtrlEx2 types;
        for (UI::CListCtrlEx2* list : {&specs, &types}) {
            list->setFixedWidth(1000);
            // The frame's width depends on the style, so it is measured first: 1000 minus the
            // contents width is the frame, which is then added to the wanted client width.
            list->setFixedWidth(c.clientWidth + 1000 - list->contentsRect().width());
            ASSERT_EQ(VL_MAT::CQtSpecList(list).GetClientWidth(), c.clientWidth);
        }
        // The base columns must exist before FillSpecList adds one for each kind of the type.
        VL_MAT::InitSpecListColumns(&specs);
        VL_MAT::CQtSpecList list(&specs);
        type->FillSpecList(&list);
        EXPECT_EQ(headings(specs), (QStringList {u"代号"_s, u"规格"_s, u"面积(m2/m)"_s, u"质量(kg/m)"_s}));
        EXPECT_EQ(specs.GetColumnWidth(0), c.first);
        for (int column = 1; column < 4; ++column)
            EXPECT_EQ(specs.GetColumnWidth(column), c.other) << column;
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(specs.GetColumnFormat(column), UI::LVCFMT_CENTER) << column;
        EXPECT_EQ(rowTexts(specs, 0), (QStringList {u"10005"_s, u"100*5"_s, u"0.000"_s, u"14.700"_s}));
        EXPECT_EQ(rowTexts(specs, 1), (QStringList {u"8004"_s, u"80*4"_s, u"0.067"_s, u"9.000"_s}));

        VL_MAT::InitTypeListColumns(&types);
        EXPECT_EQ(types.GetColumnWidth(0), c.typeCode);
        EXPECT_EQ(types.GetColumnWidth(1), c.typeName);
    }
}

// The folder is to be handed to the desktop as a file URL, which is caught here so that no window
// opens.
TEST(LibraryEditor, OpenMyDataShowsTheUserFolder)
{
    ProgramFolder program;
    DialogsUI ui;
    UrlRecorder urls(u"file"_s);
    CStlMatTypeLib library;
    CountingSaver saver;
    CDlgIroncat editor(&library, &saver);
    editor.openFolderButton()->click();
    ASSERT_EQ(urls.urls.size(), 1);
    // Both paths are made canonical, because a temporary folder may be reached through a symbolic
    // link and the plain texts could then differ.
    EXPECT_EQ(QFileInfo(urls.urls[0].toLocalFile()).canonicalFilePath(),
              QFileInfo(program.path(u"MyData"_s)).canonicalFilePath());
}

} // namespace
