// The specification dialogs and the type dialog of the add-type command, with real types.
#include "DialogTestSupport.h"

#include "corestone/UI/controls/ToolTipButton.h"
#include "ironcat/dialogs/DlgCalcType.h"
#include "ironcat/dialogs/DlgMatGrade.h"
#include "ironcat/dialogs/DlgSpec.h"
#include "ironcat/dialogs/QtDlgControls.h"
#include "ironcat/dialogs/SpecEditDlg.h"
#include "ironcat/library/MatGrade.h"
#include "ironcat/types/CoefMaterial.h"
#include "platform/profile/PrivateProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ironcattest;

namespace {

// One selection to try: the text asked for, the index SelectString must return, with -1 for no
// match, and the text the box must show afterwards.
struct SelectCase {
    const char16_t* text;
    int index;
    const char16_t* shown;
};

// The cases run on one control without a reset, so a failed selection is judged by what the case
// before it left in the box. Their order matters.
void expectSelections(VL_MAT::CQtDlgControl& control, std::initializer_list<SelectCase> cases)
{
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(control.SelectString(QString::fromUtf16(c.text)), c.index);
        EXPECT_EQ(control.GetWindowText(), QString::fromUtf16(c.shown));
    }
}

TEST(DialogControls, CombosSelectByTextOrPrefixIgnoringCaseAndCanShowNothing)
{
    const QStringList units {u"m2"_s, u"m2/m2"_s, u"m2/m"_s, u"KG/个"_s};
    QComboBox listOnly;
    listOnly.addItems(units);
    VL_MAT::CQtDlgControl listControl(&listOnly);
    expectSelections(listControl, {{u"m2/m", 2, u"m2/m"}, {u"m2/", 1, u"m2/m2"}, {u"kg", 3, u"KG/个"}, {u"t", -1, u"KG/个"}});

    // An editable box keeps a stored unit the list lacks, or 确定 would store another line.
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems(units);
    VL_MAT::CQtDlgControl control(&combo);
    EXPECT_EQ(control.GetKind(), VL_MAT::IDlgControl::Kind::ComboBox);
    expectSelections(control, {{u"m2/m", 2, u"m2/m"}, {u"M2/m", -1, u"M2/m"}, {u"kg", -1, u"kg"}, {u"t", -1, u"t"}, {u"m2", 0, u"m2"}});
    // Index -1 clears the text as well as the choice, so the "m2" selected last does not linger in
    // the edit part.
    control.SetCurSel(-1);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(control.GetWindowText(), QString());
    control.SetWindowText(u"元/套"_s);
    EXPECT_EQ(control.GetWindowText(), u"元/套"_s);

    QCheckBox check;
    QLineEdit edit;
    QLabel label;
    VL_MAT::CQtDlgControl checkControl(&check), editControl(&edit), labelControl(&label);
    EXPECT_EQ(checkControl.GetKind(), VL_MAT::IDlgControl::Kind::CheckBox);
    EXPECT_EQ(editControl.GetKind(), VL_MAT::IDlgControl::Kind::Edit);
    // A widget that is none of the handled sorts reports Other instead of being taken for an edit.
    EXPECT_EQ(labelControl.GetKind(), VL_MAT::IDlgControl::Kind::Other);
    checkControl.SetCheck(true);
    EXPECT_TRUE(check.isChecked());
    editControl.SetWindowText(u"12"_s);
    editControl.Enable(false);
    EXPECT_EQ(edit.text(), u"12"_s);
    EXPECT_FALSE(editControl.IsEnabled());
}

TEST(SpecDialog, CalculatorButtonsFollowTheValueEditsAndFillThemAtFullPrecision)
{
    ProgramFolder program;
    RecordingLog log;
    // A steel tube with the area kind only: the mass formula exists, its value edit does not.
    writeLibraryFile(program.userFile(), typeList(material(u"钢管"_s, u"5"_s, {{1, u"m2/m"_s}})));
    DialogsUI ui;
    // The program's library is a composite of parts picked by index; the dialog needs the part
    // that owns the type, since that decides whether a calculator may run.
    auto* composite = dynamic_cast<CMatLibComposite*>(CIroncatSingle::GetObj().GetPtrStlMatTypeLib());
    auto* user = dynamic_cast<CStlMatTypeLib*>(composite->At(CMatLibComposite::userIndex));
    VL_MAT::IStlMatShpType* tube = user->Find(u"钢管"_s);
    ASSERT_NE(tube, nullptr);
    // Confirms that a mass formula exists, so the disabled mass button below is due to the
    // disabled value edit and not to a missing formula.
    ASSERT_TRUE(tube->HasCalculator(0));

    CMatSpec spec;
    CDlgSpec dialog(user, tube, &spec);
    // By kind number: area alone is in use, and each button has to agree with the edit beside it.
    const bool usable[] = {false, true, false, false, false};
    const char16_t* tips[] = {u"质量计算器", u"面积计算器", u"体积计算器", u"个数计算器", u"长度计算器"};
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(dialog.valueEdit(kind)->isEnabled(), usable[kind]);
        EXPECT_EQ(dialog.calculatorButton(kind)->isEnabled(), usable[kind]);
        EXPECT_EQ(dialog.calculatorButton(kind)->toolTipText(), QString::fromUtf16(tips[kind]));
    }
    EXPECT_EQ(dialog.unitBox(1)->currentText(), u"m2/m"_s);

    // The scripted answer is a pair: whether the calculation was confirmed, and its result.
    ui.calculatorAnswer = {true, 0.0669};
    dialog.calculatorButton(1)->click();
    ASSERT_EQ(ui.calculatorCalls.size(), 1u);
    EXPECT_TRUE(ui.calculatorCalls[0].first.endsWith(u"图形/钢管.pld"_s)) << ui.calculatorCalls[0].first.toStdString();
    EXPECT_EQ(ui.calculatorCalls[0].second, u"0.001*π*D"_s);
    // The result appears with its four decimals. Stored coefficients are shown with three, so the
    // same rounding here would turn 0.0669 into 0.067.
    EXPECT_EQ(dialog.valueEdit(1)->text(), u"0.0669"_s);

    // A cancelled calculation still carries a number, 5.0, which must not reach the edit.
    ui.calculatorAnswer = {false, 5.0};
    dialog.calculatorButton(1)->click();
    EXPECT_EQ(dialog.valueEdit(1)->text(), u"0.0669"_s);

    dialog.nameEdit()->setText(u"Φ21.3×2"_s);
    dialog.codeEdit()->setText(u"1001"_s);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(spec.Coefs().GetVal(ICoefStorage::area, -1.0), 0.0669);
    // The -1.0 passed in is the fallback for a coefficient that isn't stored, so getting it back
    // proves that no mass was written for a kind the type lacks.
    EXPECT_EQ(spec.Coefs().GetVal(ICoefStorage::mass, -1.0), -1.0);

    // A type of the temporary library has no calculator to run.
    auto* temporary = composite->At(CMatLibComposite::temporaryIndex);
    CMatSpec other;
    CDlgSpec elsewhere(temporary, tube, &other);
    elsewhere.valueEdit(1)->setText(u"1"_s);
    // Same type, other library: the call count stays at the two made above and the typed value is
    // kept.
    elsewhere.calculatorButton(1)->click();
    EXPECT_EQ(ui.calculatorCalls.size(), 2u);
    EXPECT_EQ(elsewhere.valueEdit(1)->text(), u"1"_s);
}

// Accepting checks numbers and name first and writes to the specification after that, so a refused
// dialog leaves its data whole. The type uses mass and volume, and no library is needed for these
// checks.
TEST(SpecDialog, NumbersNamesAndTheNameOfAnotherSpecification)
{
    auto type = material(u"网架"_s, u"40"_s, {{0, u"kg"_s}, {2, u"m3"_s}});
    type->AddSpec(u"WJ1"_s, u"101"_s, 1.5, 0.0);
    type->AddSpec(u"WJ2"_s, u"102"_s, 2.5, 0.0);
    // The dialog edits this copy, while the type keeps its own WJ2. That is why the dialog has to
    // tell the name of the specification being edited from the names of others.
    CMatSpec copy(*pricedOf(type.get())->Material().GetSpecAt(1));

    CDlgSpec dialog(nullptr, type.get(), &copy);
    EXPECT_EQ(dialog.nameEdit()->text(), u"WJ2"_s);
    EXPECT_EQ(dialog.codeEdit()->text(), u"102"_s);
    EXPECT_EQ(dialog.valueEdit(0)->text(), u"2.500"_s);
    EXPECT_EQ(dialog.valueEdit(2)->text(), u"0.000"_s);
    const struct {
        const char16_t* mass;
        const char16_t* name;
        const char16_t* message;
    } refused[] = {
        {u"abc", u"WJ2", u"请输入一个数字。"},
        {u"", u"WJ2", u"请输入一个数字。"},
        {u"1.5x", u"WJ2", u"请输入一个数字。"},
        {u"inf", u"WJ2", u"请输入一个数字。"},
        {u"2", u"", u"请输入规格。"},
        {u"2", u"WJ1", u"规格名重复，请换一个规格名。"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(QString::fromUtf16(r.message).toStdString());
        // New for each round, so that exactly one message per refusal is counted.
        ScriptedBoxes boxes;
        dialog.valueEdit(0)->setText(QString::fromUtf16(r.mass));
        dialog.nameEdit()->setText(QString::fromUtf16(r.name));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.texts, QStringList {QString::fromUtf16(r.message)});
        // Still the value and name from before: nothing of a refused entry may be written, not
        // even the fields that were valid.
        EXPECT_EQ(copy.Coefs().GetVal(ICoefStorage::mass, 0.0), 2.5);
        EXPECT_EQ(copy.GetName(), u"WJ2"_s);
    }
    // Its own name is taken, with the value typed.
    dialog.valueEdit(0)->setText(u" -1.25e1 "_s);
    dialog.nameEdit()->setText(u"WJ2"_s);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(copy.Coefs().GetVal(ICoefStorage::mass, 0.0), -12.5);
    EXPECT_EQ(copy.Coefs().GetVal(ICoefStorage::volume, -1.0), 0.0);

    // A new specification may take no existing name.
    CMatSpec added;
    CDlgSpec adding(nullptr, type.get(), &added);
    ScriptedBoxes boxes;
    // The same name passed above because it was the edited specification's own; here the
    // specification starts without a name, so WJ2 counts as taken.
    adding.nameEdit()->setText(u"WJ2"_s);
    adding.codeEdit()->setText(u"103"_s);
    adding.accept();
    EXPECT_NE(adding.result(), QDialog::Accepted);
    EXPECT_EQ(adding.focusWidget(), adding.nameEdit());
    EXPECT_EQ(boxes.texts, QStringList {u"规格名重复，请换一个规格名。"_s});
}

// Edits show three decimals while the stored value may have more. Reading each edit back on OK
// would round values the user never touched, so an unchanged edit must keep the stored number.
TEST(SpecDialog, AnUntouchedCoefficientKeepsItsFullValue)
{
    auto type = material(u"方管"_s, u"77"_s, {{0, u"kg/m"_s}, {1, u"m2/m"_s}});
    CMatSpec spec(u"80*4"_s, u"8004"_s, 9.0, 0.0669);
    {
        CDlgSpec dialog(nullptr, type.get(), &spec);
        EXPECT_EQ(dialog.valueEdit(1)->text(), u"0.067"_s);
        // A change of name alone: the area edit shows 0.067, but 0.0669 has to survive the OK.
        dialog.nameEdit()->setText(u"80*4a"_s);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(spec.GetName(), u"80*4a"_s);
    EXPECT_EQ(spec.Coefs().GetVal(ICoefStorage::area, 0.0), 0.0669);
    // A second dialog on the same specification, now with the area typed in: the new 0.07 replaces
    // the full value.
    CDlgSpec dialog(nullptr, type.get(), &spec);
    dialog.valueEdit(1)->setText(u"0.07"_s);
    dialog.accept();
    EXPECT_EQ(spec.Coefs().GetVal(ICoefStorage::area, 0.0), 0.07);
}

// Both limits belong to the range: 1000000 and 0 are taken, 1000000.5 and -0.1 are not. The area
// value has the same limits, so 1e7 is refused even beside a valid mass.
TEST(StandardSpecDialog, ValuesAreNumbersFromZeroToAMillionAndUnitsAreNeeded)
{
    const struct {
        const char16_t* value;
        const char16_t* areaValue;
        const char16_t* unit;
        const char16_t* message; // none: taken
    } cases[] = {
        {u"1000000", u"0", u"kg/m", nullptr},
        {u"1000000.5", u"0", u"kg/m", u"请输入一个介于 0 和 1000000 之间的数字。"},
        {u"-0.1", u"0", u"kg/m", u"请输入一个介于 0 和 1000000 之间的数字。"},
        {u"2", u"1e7", u"kg/m", u"请输入一个介于 0 和 1000000 之间的数字。"},
        {u"x", u"0", u"kg/m", u"请输入一个数字。"},
        {u"2", u"0", u"", u"请输入单位。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.value).toStdString());
        ScriptedBoxes boxes;
        CSpecEditDlg dialog(u"L50×5"_s, u"505"_s, 3.77f, u"kg/m"_s, 0.194, u"m2/m"_s);
        // The value arrives as a float, which widened to double is not quite 3.77; the edit has to
        // show the short form and not the digits of the conversion.
        EXPECT_EQ(dialog.valueEdit()->text(), u"3.77"_s);
        dialog.valueEdit()->setText(QString::fromUtf16(c.value));
        dialog.areaValueEdit()->setText(QString::fromUtf16(c.areaValue));
        dialog.unitBox()->setCurrentText(QString::fromUtf16(c.unit));
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message == nullptr);
        EXPECT_EQ(boxes.texts, c.message ? QStringList {QString::fromUtf16(c.message)} : QStringList());
        // After a refusal GetValue still gives the value passed in, not the rejected text. The one
        // accepted case gives 1000000.
        EXPECT_EQ(dialog.GetValue(), c.message ? double(3.77f) : 1000000.0);
        if (c.message) {
            // Works out which control was wrong from the case itself: an empty unit points to the
            // unit box, an area of 0 is valid and so leaves the value edit, and otherwise it is
            // the area edit.
            QWidget* atFault = QString::fromUtf16(c.unit).isEmpty()        ? static_cast<QWidget*>(dialog.unitBox())
                               : QString::fromUtf16(c.areaValue) == u"0"_s ? dialog.valueEdit()
                                                                           : dialog.areaValueEdit();
            // An editable combo box may give the focus to its inner line edit, whose parent is the
            // box, so both count.
            EXPECT_TRUE(dialog.focusWidget() == atFault || dialog.focusWidget()->parentWidget() == atFault);
        }
    }
    // The name edit holds 20 characters, so the 24 set here are cut.
    CSpecEditDlg dialog(QString(), u"1"_s, 0, u"kg/m"_s, 0, u"m2/m"_s);
    dialog.nameEdit()->setText(u"123456789012345678901234"_s);
    EXPECT_EQ(dialog.nameEdit()->text().size(), 20);
}

// The script acts on the dialog while ShowAddDlg has it open, and the library returns the code of
// the grade that was added.
TEST(GradeDialog, AddsAGradeWithANameAndADigitCode)
{
    ProgramFolder program;
    // The grade library is one shared object that may still hold grades from an earlier test, so
    // it is reloaded once this test's program folder is in place.
    mat_grade::F_MatGradeLib::GetObj().Reload();
    DialogsUI ui;
    DialogScript script;
    script.then<CDlgMatGrade>([](CDlgMatGrade& d) {
        EXPECT_EQ(d.windowTitle(), u"材质或其他分类"_s);
        ScriptedBoxes boxes;
        d.codeEdit()->setText(u"7"_s);
        // Without a name the dialog stays open and puts the focus on the name edit. The second
        // accept, after the name is filled in, is the one that closes it.
        d.accept();
        EXPECT_EQ(boxes.texts, QStringList {u"请输入名称。"_s});
        EXPECT_EQ(d.focusWidget(), d.nameEdit());
        d.nameEdit()->setText(u"Q355B"_s);
        d.accept();
    });
    EXPECT_EQ(mat_grade::F_MatGradeLib::GetObj().ShowAddDlg(), u"7"_s);
    std::vector<QString> names;
    mat_grade::F_MatGradeLib::GetObj().GetTypes(names);
    EXPECT_EQ(names, std::vector<QString> {u"Q355B"_s});
    mat_grade::F_MatGradeLib::GetObj().Reload();
}

// Saving and reloading has to keep characters such as ² and ñ in a grade's name, along with the
// grades already in the file.
TEST(GradeDialog, AGradeTheAnsiCodePageLacksReadsBackUnchangedAfterARestart)
{
    ProgramFolder program;
    const QString user = program.path(u"MyData/SteelGrade.ini"_s);
    QDir().mkpath(program.path(u"MyData"_s));
    // An entry is the code, a comma and the name. It is in the file before the new grade is added,
    // so the test also sees whether rewriting the file damages it.
    ASSERT_TRUE(platform::profile::writeString(user, u"Item"_s, u"Item0"_s, u"7,Q355B"_s));
    mat_grade::F_MatGradeLib::GetObj().Reload();
    DialogsUI ui;
    DialogScript script;
    script.then<CDlgMatGrade>([](CDlgMatGrade& d) {
        d.nameEdit()->setText(u"Q235²ñ"_s);
        d.codeEdit()->setText(u"8"_s);
        d.accept();
    });
    EXPECT_EQ(mat_grade::F_MatGradeLib::GetObj().ShowAddDlg(), u"8"_s);

    // Reading the file again plays the restart; without this the names would come from memory and
    // prove nothing about the file.
    mat_grade::F_MatGradeLib::GetObj().Reload();
    std::vector<QString> names;
    mat_grade::F_MatGradeLib::GetObj().GetTypes(names);
    EXPECT_EQ(names, (std::vector<QString> {u"Q355B"_s, u"Q235²ñ"_s}));
    // FF FE is the byte order mark of little-endian UTF-16, so the file is stored as Unicode text.
    EXPECT_TRUE(testsupport::readFile(user).startsWith("\xFF\xFE"));
}

// With the box ticked, which is how the dialog opens, the new type goes to the user library and
// its file; without the tick it lives in the temporary library and is not in that file.
TEST(AddTypeDialog, TheBoxDecidesBetweenTheUserAndTheTemporaryLibrary)
{
    ProgramFolder program;
    RecordingLog log;
    DialogsUI ui;
    DialogScript script;
    auto enter = [&](const QString& name, bool keep) {
        // Captures by value because the function runs after enter has returned, when the name
        // passed to it is already gone.
        script.then<CDlgCalcType>([=](CDlgCalcType& d) {
            EXPECT_TRUE(d.addCheck()->isVisibleTo(&d));
            EXPECT_TRUE(d.addCheck()->isChecked());
            d.nameEdit()->setText(name);
            d.codeEdit()->setText(u"50"_s);
            d.kindCheck(3)->click();
            d.addCheck()->setChecked(keep);
            d.accept();
        });
    };
    enter(u"临时件"_s, false);
    EXPECT_EQ(CIroncatSingle::GetObj().ShowAddTypeDlg(), u"50"_s);
    enter(u"预埋件"_s, true);
    EXPECT_EQ(CIroncatSingle::GetObj().ShowAddTypeDlg(), u"50"_s);
    // Read afresh from disk, which holds the kept type alone.
    EXPECT_EQ(typeNames(CMatLibFiles::Singleton().LoadUserLib().get()), QStringList {u"预埋件"_s});
    // The combined library gives the user's types before the temporary ones, although the
    // temporary type was added first. Both have code 50, and the second was still accepted.
    EXPECT_EQ(typeNames(CIroncatSingle::GetObj().GetPtrStlMatTypeLib()), (QStringList {u"预埋件"_s, u"临时件"_s}));
}


// The area unit of a new type as the user library file holds it.
QString storedAreaUnit(const QString& typeName)
{
    // Loaded from the file and not taken from the running library, so the unit has really been
    // saved. The pointer keeps the library alive while the type inside it is used.
    const std::unique_ptr<VL_MAT2::CMatLibBase> library = CMatLibFiles::Singleton().LoadUserLib();
    auto* types = dynamic_cast<CStlMatTypeLib*>(library.get());
    VL_MAT::IStlMatShpType* type = types ? types->Find(typeName) : nullptr;
    // A missing type gives a text of its own, so a failed save can't be mistaken for an empty
    // unit.
    return type ? type->GetKindUnit(1).second : u"<no type>"_s;
}

// The unit box can be typed into or chosen from, and either way the file must hold the text
// exactly. The typed units also differ in how the entry is finished.
TEST(AddTypeDialog, TheAreaUnitIsStoredAsTypedOrAsChosen)
{
    ProgramFolder program;
    RecordingLog log;
    DialogsUI ui;
    // Counted up before each use, so the first type has code 61. The types gather in one library,
    // so each gets a name and code of its own.
    int code = 60;
    auto addType = [&](const std::function<void(CDlgCalcType&)>& chooseUnit) {
        const QString name = u"类型"_s + QString::number(++code);
        DialogScript script;
        // Capturing by reference works here because ShowAddTypeDlg runs the script before addType
        // returns.
        script.then<CDlgCalcType>([&](CDlgCalcType& d) {
            d.nameEdit()->setText(name);
            d.codeEdit()->setText(QString::number(code));
            d.kindCheck(1)->click();
            // The callback also has to close the dialog, as nothing after it presses OK.
            chooseUnit(d);
        });
        EXPECT_EQ(CIroncatSingle::GetObj().ShowAddTypeDlg(), QString::number(code));
        return storedAreaUnit(name);
    };
    for (const TypedText& unit : typedUnits()) {
        SCOPED_TRACE(unit.describe());
        EXPECT_EQ(addType([&](CDlgCalcType& d) { typeAndFinish(d, d.kindUnit(1), unit.text, unit.finish); }), unit.text);
    }
    EXPECT_EQ(addType([](CDlgCalcType& d) {
                  combotest::chooseLine(d.kindUnit(1), u"m2/m"_s);
                  EXPECT_EQ(d.kindUnit(1)->currentText(), u"m2/m"_s);
                  pressOk(d);
              }),
              u"m2/m"_s);
}

} // namespace

// For a new specification the area follows the name while the user types, until the area is
// entered by hand. An existing specification keeps its stored area whatever its name becomes.
TEST(SpecDialog, ANewSpecificationOfAStandardSectionStartsWithTheAreaItsNameGives)
{
    // The user copy that adding a specification to the system's angles makes.
    const auto system = angle({{u"L50×5", u"505", 3.77}});
    CUnknownMaterial copy(static_cast<const VL_MAT::IStlMatShpType&>(*system));

    CMatSpec spec;
    CDlgSpec dialog(nullptr, &copy, &spec);
    ASSERT_TRUE(dialog.valueEdit(1)->isEnabled());
    // What the edit shows before any name is given; a name without numbers has to bring this back.
    const QString blank = dialog.valueEdit(1)->text();
    const struct {
        const char16_t* name;
        QString area;
    } cases[] = {
        {u"L63×6", u"0.252"_s}, {u"L100×10", u"0.4"_s}, {u"L", blank}, {u"L50×5", u"0.2"_s},
    };
    // The order counts: "L" comes after L100×10, so the 0.4 must be taken back and not left
    // standing. L50×5 is last, and its 4·50/1000 = 0.2 is what gets saved below.
    for (const auto& c : cases) {
        dialog.nameEdit()->setText(QString::fromUtf16(c.name));
        EXPECT_EQ(dialog.valueEdit(1)->text(), c.area) << QString::fromUtf16(c.name).toStdString();
    }
    dialog.codeEdit()->setText(u"5005"_s);
    dialog.valueEdit(0)->setText(u"3.77"_s);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(spec.Coefs().GetVal(ICoefStorage::area, -1), 0.2);

    // What the user types stays, whatever the name becomes.
    CMatSpec typed;
    CDlgSpec typing(nullptr, &copy, &typed);
    typing.nameEdit()->setText(u"L50×5"_s);
    typing.valueEdit(1)->selectAll();
    // Key presses reach the edit as a user's typing does. QLineEdit emits textEdited for them but
    // not for setText, so filling the edit by code would not show the same thing.
    QTest::keyClicks(typing.valueEdit(1), u"0.21"_s);
    // L56×5 would give 4·56/1000 = 0.224, but the typed 0.21 has to stay.
    typing.nameEdit()->setText(u"L56×5"_s);
    EXPECT_EQ(typing.valueEdit(1)->text(), u"0.21"_s);

    // Editing an existing specification fills in nothing.
    CMatSpec held(spec);
    CDlgSpec editing(nullptr, &copy, &held);
    const QString shown = editing.valueEdit(1)->text();
    // L90×8 would give 0.36; the edit must go on showing what it opened with.
    editing.nameEdit()->setText(u"L90×8"_s);
    EXPECT_EQ(editing.valueEdit(1)->text(), shown);
}
