// How an edit ends in the running program: whatever ends it, the text goes into the cell it was
// typed in and the item of its own component keeps it; no editor stays behind, and every key
// goes to the widget that has the keyboard. Keys and clicks go to the focused widget, as the
// window system delivers them.
#include "MainProgramFixture.h"

#include "corestone/UI/frame/TabWnd.h"
#include "corestone/grid/InPlaceEdit.h"
#include "traitboard/widgets/PropCtrl.h"
#include "traitboard/widgets/PropGrid.h"

#include <QClipboard>
#include <QLineEdit>

namespace {

using UI::grid::CInPlaceEdit;

// Two components, each with one plate item (and the empty item the Enter after its count added),
// in a saved project; the first component is current.
class EditEnding : public MainProgram {
public:
    using MainProgram::Answer;
    using MainProgram::clickBelowTreeItems;
    using MainProgram::frame;
    using MainProgram::settle;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainProgram::SetUp());
        m_path = m_dir + u"/两构件.kqd"_s;
        std::tie(m_first, m_second) = MakeTwoComponentProject(m_path);
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(SelectComponent(m_first));
    }

    // A parametric base plate under the root, made current.
    void AddParametricComponent()
    {
        frame()->GetTreeView()->SelectNode(1);
        settle();
        CControlMV::Singleton().GetControlNode().NewParamElement(u"底板"_s);
        settle();
        ASSERT_EQ(paramGrid()->GetRowCount(), 4);
    }

    void SelectComponent(std::uint32_t id)
    {
        frame()->GetTreeView()->SelectNode(id);
        settle();
        ASSERT_EQ(doc().GetModel()->GetCurID(), id);
        ASSERT_NE(grid(), nullptr);
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // Keys as typed: each one to the widget that has the keyboard at that moment.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focused();
        ASSERT_NE(target, nullptr) << "nothing has the keyboard";
        QTest::keyClick(target, Qt::Key(key), modifiers);
        settle();
    }
    static void type(const QString& text)
    {
        for (const QChar c : text)
            ASSERT_NO_FATAL_FAILURE(press(c.toLatin1()));
    }

    static void click(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    void clickCell(int row, int col)
    {
        QRect cell;
        ASSERT_TRUE(grid()->GetCellRect(row, col, &cell));
        click(grid()->viewport(), cell.center());
    }
    void clickTreeItem(std::uint32_t id)
    {
        CProjectTreeView* tree = frame()->GetTreeView();
        QTreeWidgetItem* item = tree->FindItem(id);
        ASSERT_NE(item, nullptr);
        click(tree->viewport(), tree->visualItemRect(item).center());
    }
    EPropGrid& propGrid() const { return frame()->GetPropView()->GetPropCtrl().Grid(); }
    int propRow(const QString& name) const
    {
        for (int row = 0; row < propGrid().RowCount(); ++row)
            if (propGrid().RowAt(row).name == name)
                return row;
        return -1;
    }
    // Opens the property pane's editor on a component's row by a click on its value.
    void openPropertyEditor(std::uint32_t component, const QString& rowName)
    {
        ASSERT_NO_FATAL_FAILURE(SelectComponent(component));
        ASSERT_NO_FATAL_FAILURE(ShowTab(u"属性"_s));
        const int row = propRow(rowName);
        ASSERT_GE(row, 0) << rowName.toStdString();
        click(propGrid().viewport(), propGrid().ValueRect(row).center());
        ASSERT_TRUE(propGrid().IsEditing());
    }
    CParamViewGrid* paramGrid() const { return frame()->GetParamView()->GetGrid(); }
    // Clicks the parameter pane's first value; its text selected when the click opened its
    // editor at once (a click on the focus cell does), so typing replaces it.
    void clickFirstParameterValue()
    {
        ASSERT_NO_FATAL_FAILURE(ShowTab(u"参数"_s));
        QRect value;
        ASSERT_TRUE(paramGrid()->GetCellRect(1, 2, &value));
        click(paramGrid()->viewport(), value.center());
        if (qobject_cast<CInPlaceEdit*>(focused()))
            QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    }
    void ShowTab(const QString& label)
    {
        auto* tabs = frame()->findChild<UI::TTabWnd*>();
        ASSERT_NE(tabs, nullptr);
        for (int tab = 0; tab < tabs->GetTabCount(); ++tab)
            if (tabs->GetTabLabel(tab) == label)
                tabs->SetActivePane(tab);
        settle();
    }

    // The result grid's editors on screen.
    QList<CInPlaceEdit*> ShownEditors(UI::CTallysheetCtrl* in) const
    {
        QList<CInPlaceEdit*> shown;
        for (CInPlaceEdit* edit : in->viewport()->findChildren<CInPlaceEdit*>())
            if (edit->isVisible())
                shown << edit;
        return shown;
    }
    // No editor is open anywhere: not in the result grid, the property pane or the parameter pane.
    void ExpectNoEditor(const std::string& how) const
    {
        if (grid()) {
            EXPECT_TRUE(ShownEditors(grid()).isEmpty()) << how << ": an editor of the result grid is left";
        }
        EXPECT_TRUE(ShownEditors(paramGrid()).isEmpty()) << how << ": an editor of the parameter pane is left";
        EXPECT_FALSE(propGrid().IsEditing()) << how << ": the property editor is left";
    }
    // The editor that has the keyboard sits on the cell and holds its stored text, all of it
    // selected, so that typing replaces it.
    void ExpectKeyboardInEditorOn(UI::CTallysheetCtrl* in, int row, int col, const std::string& how) const
    {
        auto* edit = qobject_cast<CInPlaceEdit*>(focused());
        ASSERT_NE(edit, nullptr) << how << ": the keyboard is in " << (focused() ? focused()->metaObject()->className() : "nothing");
        EXPECT_EQ(edit->parentWidget(), in->viewport()) << how;
        EXPECT_EQ(edit->GetRow(), row) << how;
        EXPECT_EQ(edit->GetColumn(), col) << how;
        EXPECT_EQ(edit->text(), in->GetItemText(row, col)) << how;
        EXPECT_EQ(edit->selectedText(), edit->text()) << how;
        EXPECT_EQ(ShownEditors(in).size(), 1) << how;
    }
    // What the result grid shows is what the model holds.
    void ExpectGridShowsTheModel(const std::string& how) const
    {
        if (grid()) {
            EXPECT_EQ(gridTexts(), modelGridTexts()) << how;
        }
    }

    QString m_path;
    std::uint32_t m_first = 0;
    std::uint32_t m_second = 0;
};

// ---- the result grid: one way of ending the edit that Tab opened after the formula cell

struct EndWay {
    const char* name;
    std::function<void(EditEnding&)> end;
    // The count the first component keeps.
    const char16_t* count;
    // Where the key that ended the edit opens the next editor; -1: none.
    int editorRow;
    int editorCol;
    // The question asked on closing, the program kept open by Cancel.
    bool asks = false;
    // The project is read back from the file saved.
    bool readBack = false;
};

struct EndCase {
    EndWay way;
    // Whether the formula cell that Tab left was changed.
    bool formulaChanged;
};

class ResultGridEditEnding : public EditEnding, public ::testing::WithParamInterface<EndCase> {};

const EndWay kEndWays[] = {
    {"Enter", [](EditEnding&) { EditEnding::press(Qt::Key_Return); }, u"7", -1, -1},
    {"Tab", [](EditEnding&) { EditEnding::press(Qt::Key_Tab); }, u"7", -1, -1},
    {"ShiftTab", [](EditEnding&) { EditEnding::press(Qt::Key_Backtab, Qt::ShiftModifier); }, u"7", 1, Col::colFormula},
    {"Left", [](EditEnding&) { EditEnding::press(Qt::Key_Left); }, u"7", 1, Col::colFormula},
    {"Right", [](EditEnding&) { EditEnding::press(Qt::Key_Right); }, u"7", -1, -1},
    // Up: no row above, the same cell again; Down: the item's next row, whose count is not typed.
    {"Up", [](EditEnding&) { EditEnding::press(Qt::Key_Up); }, u"7", 1, Col::colCountFormula},
    {"Down", [](EditEnding&) { EditEnding::press(Qt::Key_Down); }, u"7", -1, -1},
    {"Escape", [](EditEnding&) { EditEnding::press(Qt::Key_Escape); }, u"3", -1, -1},
    {"ClickOnAnotherCell", [](EditEnding& t) { t.clickCell(3, Col::colCountFormula); }, u"7", -1, -1},
    {"ClickInTheTree", [](EditEnding& t) { t.clickBelowTreeItems(); }, u"7", -1, -1},
    {"ClickInThePropertyPane", [](EditEnding& t) { t.click(t.propGrid().viewport(), t.propGrid().NameRect(0).center()); },
     u"7", -1, -1},
    {"ClickOnAnotherComponent", [](EditEnding& t) { t.clickTreeItem(t.m_second); }, u"7", -1, -1},
    {"AnotherComponentSelected",
     [](EditEnding& t) {
         t.frame()->GetTreeView()->SelectNode(t.m_second);
         EditEnding::settle();
     },
     u"7", -1, -1},
    {"NewComponentByF3", [](EditEnding&) { EditEnding::press(Qt::Key_F3); }, u"7", -1, -1},
    // Stored, then taken back.
    {"Undo", [](EditEnding& t) { EXPECT_TRUE(t.frame()->RunCommand(cmd::ID_EDIT_UNDO)); }, u"3", -1, -1},
    {"CtrlS", [](EditEnding&) { EditEnding::press(Qt::Key_S, Qt::ControlModifier); }, u"7", -1, -1, false, true},
    {"CloseBox",
     [](EditEnding& t) {
         t.Answer(platform::IDCANCEL);
         EXPECT_FALSE(t.frame()->close());
     },
     u"7", -1, -1, true},
    {"FileExit",
     [](EditEnding& t) {
         t.Answer(platform::IDCANCEL);
         EXPECT_TRUE(t.frame()->RunCommand(cmd::ID_APP_EXIT));
     },
     u"7", -1, -1, true},
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.way.name << (c.formulaChanged ? " after a changed cell" : " after an unchanged cell");
}

std::vector<EndCase> endCases()
{
    std::vector<EndCase> cases;
    for (const EndWay& way : kEndWays)
        for (const bool changed : {true, false})
            cases.push_back({way, changed});
    return cases;
}

std::string endCaseName(const ::testing::TestParamInfo<EndCase>& info)
{
    return std::string(info.param.way.name) + (info.param.formulaChanged ? "AfterAChangedCell" : "AfterAnUnchangedCell");
}

} // namespace

// Click the formula cell, type (a new formula or the same one), Tab: the count's editor has the
// keyboard with its text selected; 7 replaces it; then the way of ending under test.
TEST_P(ResultGridEditEnding, TheTypedCountIsStoredInItsOwnItemAndNoEditorIsLeft)
{
    const EndCase c = GetParam();
    const QString formula = c.formulaChanged ? u"5"_s : u"2"_s;
    const QStringList second = FormulaAndCountOf(m_second);
    ASSERT_EQ(second, (QStringList{u"1"_s, u"2"_s}));
    ASSERT_NO_FATAL_FAILURE(SelectComponent(m_first));

    ASSERT_NO_FATAL_FAILURE(clickCell(1, Col::colFormula));
    ASSERT_NO_FATAL_FAILURE(type(formula));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(ExpectKeyboardInEditorOn(grid(), 1, Col::colCountFormula, "the editor Tab opened"));
    ASSERT_NO_FATAL_FAILURE(type(u"7"_s));
    auto* countEditor = qobject_cast<CInPlaceEdit*>(focused());
    ASSERT_NE(countEditor, nullptr);
    EXPECT_EQ(countEditor->text(), u"7"_s);

    c.way.end(*this);
    const std::string how = c.way.name;
    if (c.way.editorRow >= 0) {
        // The key moved on into the next cell, whose editor has the keyboard; Escape closes it.
        ASSERT_NO_FATAL_FAILURE(ExpectKeyboardInEditorOn(grid(), c.way.editorRow, c.way.editorCol, how));
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape));
    }
    ExpectNoEditor(how);
    ExpectGridShowsTheModel(how);
    if (c.way.asks) {
        EXPECT_EQ(m_boxes->texts(), QStringList{u"是否保存对 两构件.kqd 的更改？"_s}) << how;
        EXPECT_TRUE(frame()->isVisible()) << how;
    }
    if (c.way.readBack) {
        EXPECT_FALSE(doc().IsModified()) << how;
        Stop();
        ASSERT_NO_FATAL_FAILURE(Start({m_path}));
    }

    EXPECT_EQ(FormulaAndCountOf(m_first), (QStringList{formula, QString::fromUtf16(c.way.count)})) << how;
    ExpectGridShowsTheModel(how);
    EXPECT_EQ(FormulaAndCountOf(m_second), second) << how;
    ExpectGridShowsTheModel(how);
}

INSTANTIATE_TEST_SUITE_P(Ways, ResultGridEditEnding, ::testing::ValuesIn(endCases()), endCaseName);

namespace {
class TabOpenedEditor : public EditEnding {};
} // namespace

// The editor that Tab opened after a changed cell edits its own text: Backspace and Delete take
// out the selected text, and nothing but the typed text is ever stored.
TEST_F(TabOpenedEditor, BackspaceAndDeleteEditItsTextAndStoreNoControlCharacter)
{
    const struct {
        const char* how;
        int key;
        const char16_t* typed;
        const char16_t* stored;
    } cases[] = {
        {"Backspace then 7", Qt::Key_Backspace, u"7", u"7"},
        {"Delete then 8", Qt::Key_Delete, u"8", u"8"},
        {"Delete alone", Qt::Key_Delete, u"", u""},
    };
    QString formula = u"2"_s;
    for (const auto& c : cases) {
        formula += u'1';
        ASSERT_NO_FATAL_FAILURE(clickCell(1, Col::colFormula));
        ASSERT_NO_FATAL_FAILURE(type(formula));
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab));
        ASSERT_NO_FATAL_FAILURE(ExpectKeyboardInEditorOn(grid(), 1, Col::colCountFormula, c.how));
        ASSERT_NO_FATAL_FAILURE(press(c.key));
        EXPECT_EQ(qobject_cast<QLineEdit*>(focused())->text(), QString()) << c.how;
        ASSERT_NO_FATAL_FAILURE(type(QString::fromUtf16(c.typed)));
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Return));

        ExpectNoEditor(c.how);
        QStringList cells;
        doc().GetModel()->GetResultAt(0, cells);
        EXPECT_EQ(cells.value(Col::colFormula), formula) << c.how;
        EXPECT_EQ(cells.value(Col::colCountFormula), QString::fromUtf16(c.stored)) << c.how;
        for (const QString& cell : cells)
            for (const QChar ch : cell)
                EXPECT_TRUE(ch.isPrint()) << c.how << ": a control character stored, " << int(ch.unicode());
        ExpectGridShowsTheModel(c.how);
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape));
    }
    EXPECT_EQ(FormulaAndCountOf(m_second), (QStringList{u"1"_s, u"2"_s}));
}

// Text pasted into an editor is one line: a tab or a line break becomes a space, another
// control character goes, in the result grid and in the property pane alike.
TEST_F(EditEnding, PastedTabsAndLineBreaksAreStoredAsSpaces)
{
    const auto paste = [](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_V, Qt::ControlModifier));
    };
    ASSERT_NO_FATAL_FAILURE(clickCell(1, Col::colCountFormula));
    ASSERT_NO_FATAL_FAILURE(type(u"1"_s));
    ASSERT_NO_FATAL_FAILURE(paste(u"9\r\n1\u0007"_s));
    auto* countEditor = qobject_cast<CInPlaceEdit*>(focused());
    ASSERT_NE(countEditor, nullptr);
    EXPECT_EQ(countEditor->text(), u"9 1"_s) << "the editor shows what is stored";
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Return));
    EXPECT_EQ(FormulaAndCountOf(m_first), (QStringList{u"2"_s, u"9 1"_s}));

    ASSERT_NO_FATAL_FAILURE(openPropertyEditor(m_second, u"名称"_s));
    ASSERT_NO_FATAL_FAILURE(paste(u"柱\tA\n2"_s));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Return));
    EXPECT_EQ(propGrid().RowAt(propRow(u"名称"_s)).value, u"柱 A 2"_s);
    EXPECT_TRUE(doc().GetModel()->GetNodeName(m_second).startsWith(u"柱 A 2"_s))
        << doc().GetModel()->GetNodeName(m_second).toStdString();
    EXPECT_EQ(frame()->GetTreeView()->FindItem(m_second)->text(0).count(u'\n'), 0);

    ASSERT_NO_FATAL_FAILURE(AddParametricComponent());
    ASSERT_NO_FATAL_FAILURE(clickFirstParameterValue());
    ASSERT_NO_FATAL_FAILURE(type(u"1"_s));
    ASSERT_NO_FATAL_FAILURE(paste(u"4\t5\n"_s));
    auto* parameterEditor = qobject_cast<CInPlaceEdit*>(focused());
    ASSERT_NE(parameterEditor, nullptr);
    EXPECT_EQ(parameterEditor->text(), u"4 5 "_s);
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape));
}

namespace {
class PaneEditEnding : public EditEnding {};
} // namespace

// Tab and Shift+Tab in the property pane store the value and keep the keyboard in the pane;
// what is typed next never reaches the result grid.
TEST_F(PaneEditEnding, TabInThePropertyPaneStaysThere)
{
    const QStringList items = modelGridTexts();
    const int rows = propGrid().RowCount();
    const int count = propRow(u"个数"_s);
    ASSERT_GT(count, 0);
    // From the last field Tab goes round to the first.
    const int next = (count + 1) % rows;
    const int previous = count - 1;
    const QString nextValue = propGrid().RowAt(next).value;
    const QString previousValue = propGrid().RowAt(previous).value;

    for (const auto& [how, key, moved, typed] : {std::tuple{"Tab", int(Qt::Key_Tab), next, u"2"},
                                                 std::tuple{"ShiftTab", int(Qt::Key_Backtab), previous, u"4"}}) {
        click(propGrid().viewport(), propGrid().ValueRect(count).center());
        ASSERT_TRUE(propGrid().IsEditing()) << how;
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(type(QString::fromUtf16(typed)));
        ASSERT_NO_FATAL_FAILURE(press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier));

        EXPECT_TRUE(frame()->GetPropView()->isAncestorOf(focused())) << how << ": the keyboard left the pane";
        EXPECT_EQ(propGrid().CurrentRow(), moved) << how;
        EXPECT_EQ(doc().GetModel()->GetNodeName(m_first), u"新构件*"_s + QString::fromUtf16(typed)) << how;
        // Typing goes to the pane's next or previous field; Escape drops it there.
        ASSERT_NO_FATAL_FAILURE(type(u"9"_s));
        EXPECT_TRUE(frame()->GetPropView()->isAncestorOf(focused())) << how;
        EXPECT_TRUE(ShownEditors(grid()).isEmpty()) << how;
        if (propGrid().IsEditing()) {
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape));
        }
        EXPECT_EQ(modelGridTexts(), items) << how;
        ExpectNoEditor(how);
    }
    EXPECT_EQ(propGrid().RowAt(next).value, nextValue);
    EXPECT_EQ(propGrid().RowAt(previous).value, previousValue);
}

TEST_F(PaneEditEnding, TabInTheParameterPaneStaysThere)
{
    ASSERT_NO_FATAL_FAILURE(AddParametricComponent());
    const std::uint32_t plate = doc().GetModel()->GetCurID();
    ASSERT_NO_FATAL_FAILURE(ShowTab(u"参数"_s));
    CParamViewGrid* params = paramGrid();
    ASSERT_EQ(params->GetRowCount(), 4);
    const QString names = FirstItemOf(plate).value(Col::colName);

    QRect value;
    ASSERT_TRUE(params->GetCellRect(1, 2, &value));
    click(params->viewport(), value.center());
    ASSERT_NO_FATAL_FAILURE(type(u"500"_s));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(ExpectKeyboardInEditorOn(params, 2, 2, "Tab"));
    ASSERT_NO_FATAL_FAILURE(type(u"6"_s));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_NO_FATAL_FAILURE(ExpectKeyboardInEditorOn(params, 1, 2, "ShiftTab"));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Escape));

    ExpectNoEditor("parameters");
    EXPECT_EQ(params->GetItemText(1, 2), u"500"_s);
    EXPECT_EQ(params->GetItemText(2, 2), u"6"_s);
    EXPECT_EQ(FirstItemOf(plate).value(Col::colName), names) << "a key reached the result grid";
    ExpectGridShowsTheModel("parameters");
}

// Saving and closing end an open editor of the property or the parameter pane first: the file
// holds what the screen shows, and closing asks.
TEST_F(PaneEditEnding, SavingAndClosingStoreAnOpenPaneEditor)
{
    ASSERT_NO_FATAL_FAILURE(AddParametricComponent());
    const std::uint32_t plate = doc().GetModel()->GetCurID();
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(doc().IsModified());

    const auto typeProperty = [this](const QString& text) {
        ASSERT_NO_FATAL_FAILURE(ShowTab(u"属性"_s));
        const int count = propRow(u"个数"_s);
        ASSERT_GE(count, 0);
        click(propGrid().viewport(), propGrid().ValueRect(count).center());
        ASSERT_TRUE(propGrid().IsEditing());
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(type(text));
    };
    const auto typeParameter = [this](const QString& text) {
        ASSERT_NO_FATAL_FAILURE(clickFirstParameterValue());
        ASSERT_NO_FATAL_FAILURE(type(text));
        ASSERT_EQ(ShownEditors(paramGrid()).size(), 1);
    };

    // Closing: the question, as the typed value changed the project.
    for (const auto& [how, typeIn] : {std::pair{"property", std::function<void(const QString&)>(typeProperty)},
                                      std::pair{"parameter", std::function<void(const QString&)>(typeParameter)}}) {
        ASSERT_NO_FATAL_FAILURE(typeIn(u"6"_s));
        Answer(platform::IDCANCEL);
        EXPECT_FALSE(frame()->close()) << how;
        EXPECT_EQ(m_boxes->texts(), QStringList{u"是否保存对 两构件.kqd 的更改？"_s}) << how;
        ExpectNoEditor(how);
        // Back to what the file holds.
        EXPECT_TRUE(frame()->RunCommand(cmd::ID_EDIT_UNDO)) << how;
        key(Qt::Key_S, Qt::ControlModifier);
    }

    // Ctrl+S: the file holds the typed values.
    ASSERT_NO_FATAL_FAILURE(typeProperty(u"3"_s));
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(typeParameter(u"450"_s));
    key(Qt::Key_S, Qt::ControlModifier);
    ExpectNoEditor("Ctrl+S");
    EXPECT_FALSE(doc().IsModified());
    Stop();
    ASSERT_NO_FATAL_FAILURE(Start({m_path}));
    ASSERT_NO_FATAL_FAILURE(SelectComponent(plate));
    EXPECT_EQ(doc().GetModel()->GetNodeName(plate), u"底板*3"_s);
    EXPECT_EQ(paramGrid()->GetItemText(1, 2), u"450"_s);
}

namespace {
class SavingEndsTheEdit : public EditEnding {};
} // namespace

// Save As stores the open editor of the result grid first.
TEST_F(SavingEndsTheEdit, SaveAsStoresAnOpenGridEditor)
{
    const QString copy = m_dir + u"/另存.kqd"_s;
    ASSERT_NO_FATAL_FAILURE(clickCell(1, Col::colCountFormula));
    ASSERT_NO_FATAL_FAILURE(type(u"9"_s));
    ASSERT_EQ(ShownEditors(grid()).size(), 1);
    m_saveAs = copy;
    EXPECT_TRUE(frame()->RunCommand(cmd::ID_FILE_SAVE_AS));
    ExpectNoEditor("Save As");
    EXPECT_FALSE(doc().IsModified());
    Stop();
    ASSERT_NO_FATAL_FAILURE(Start({copy}));
    EXPECT_EQ(FormulaAndCountOf(m_first), (QStringList{u"2"_s, u"9"_s}));
}

namespace {

// The period is up while the user types in the result grid, the property pane or the parameter
// pane. The project is modified (a new component), so the save is due.
class TheTenMinuteSave : public EditEnding {
public:
    // The frame's timer comes with the period up.
    bool tick()
    {
        mainProgramNow += merovast::CAutoSave::kPeriodMs;
        return frame()->OnAutoSaveTimer();
    }
    // The frame's own timer saves once no editor is open.
    void waitForTheSave()
    {
        for (int i = 0; i < 50 && doc().IsModified(); ++i)
            QTest::qWait(100);
    }

    // The editor that has the keyboard is the same, with the same text, caret and selection.
    struct EditorState {
        QWidget* editor = nullptr;
        QString text;
        int caret = -1;
        QString selected;
        bool operator==(const EditorState&) const = default;
    };
    static EditorState editorState()
    {
        auto* edit = qobject_cast<QLineEdit*>(focused());
        return edit ? EditorState{edit, edit->text(), edit->cursorPosition(), edit->selectedText()} : EditorState{};
    }
    static std::string describe(const EditorState& s)
    {
        return (s.editor ? s.editor->metaObject()->className() : "no editor") + std::string(" \"")
            + s.text.toStdString() + "\" caret " + std::to_string(s.caret) + " selected \"" + s.selected.toStdString()
            + "\"";
    }
};

} // namespace

// "12", the save, "34", Enter: 1234 is stored, on screen and in the file, in every pane; the timer
// neither ends the editor nor moves the keyboard, the caret or the selection, and the save comes
// once the edit has ended.
TEST_F(TheTenMinuteSave, TypingAcrossItIsKeptWholeAndSavedOnceTheEditEnds)
{
    ASSERT_NO_FATAL_FAILURE(AddParametricComponent());
    const std::uint32_t plate = doc().GetModel()->GetCurID();
    const struct {
        const char* pane;
        const char16_t* formula;
        std::function<void()> open;
        std::function<QString()> shown;
    } panes[] = {
        {"result grid", u"5",
         [this] {
             ASSERT_NO_FATAL_FAILURE(clickCell(1, Col::colCountFormula));
             // The Enter walk made it the focus cell: the click opened its editor at once.
             if (qobject_cast<CInPlaceEdit*>(focused()))
                 QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
         },
         [this] { return grid()->GetItemText(1, Col::colCountFormula); }},
        {"property pane", u"6",
         [this] {
             ASSERT_NO_FATAL_FAILURE(openPropertyEditor(m_second, u"名称"_s));
             QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(focused(), Qt::Key_Delete);
         },
         [this] { return propGrid().RowAt(propRow(u"名称"_s)).value; }},
        {"parameter pane", u"7",
         [this, plate] {
             ASSERT_NO_FATAL_FAILURE(SelectComponent(plate));
             ASSERT_NO_FATAL_FAILURE(clickFirstParameterValue());
         },
         [this] { return paramGrid()->GetItemText(1, 2); }},
    };
    for (const auto& pane : panes) {
        // A change the save is due for.
        ASSERT_NO_FATAL_FAILURE(SelectComponent(m_first));
        ASSERT_NO_FATAL_FAILURE(clickCell(1, Col::colFormula));
        ASSERT_NO_FATAL_FAILURE(type(QString::fromUtf16(pane.formula)));
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Return));
        ASSERT_TRUE(doc().IsModified()) << pane.pane;

        ASSERT_NO_FATAL_FAILURE(pane.open());
        ASSERT_NO_FATAL_FAILURE(type(u"12"_s));
        const EditorState typing = editorState();
        ASSERT_NE(typing.editor, nullptr) << pane.pane;
        EXPECT_EQ(typing.text, u"12"_s) << pane.pane;

        EXPECT_FALSE(tick()) << pane.pane << ": saved under an open editor";
        settle();
        EXPECT_EQ(editorState(), typing) << pane.pane << ": " << describe(editorState());
        EXPECT_TRUE(doc().IsModified()) << pane.pane;

        ASSERT_NO_FATAL_FAILURE(type(u"34"_s));
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Return));
        EXPECT_EQ(pane.shown(), u"1234"_s) << pane.pane;
        waitForTheSave();
        EXPECT_FALSE(doc().IsModified()) << pane.pane << ": not saved once the edit ended";
    }
    ExpectNoEditor("after the saves");

    Stop();
    ASSERT_NO_FATAL_FAILURE(Start({m_path}));
    EXPECT_EQ(FormulaAndCountOf(m_first), (QStringList{u"7"_s, u"1234"_s}));
    EXPECT_TRUE(doc().GetModel()->GetNodeName(m_second).startsWith(u"1234"_s))
        << doc().GetModel()->GetNodeName(m_second).toStdString();
    ASSERT_NO_FATAL_FAILURE(SelectComponent(plate));
    EXPECT_EQ(paramGrid()->GetItemText(1, 2), u"1234"_s);
}

// An editor opened and not yet changed stays open, all its text selected, as Tab left it.
TEST_F(TheTenMinuteSave, AnUnchangedOpenEditorIsKeptOpen)
{
    ASSERT_NO_FATAL_FAILURE(clickCell(1, Col::colFormula));
    ASSERT_NO_FATAL_FAILURE(type(u"7"_s));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(ExpectKeyboardInEditorOn(grid(), 1, Col::colCountFormula, "Tab"));
    const EditorState opened = editorState();
    EXPECT_FALSE(tick());
    QTest::qWait(3 * merovast::CAutoSave::kWaitMs);
    EXPECT_EQ(editorState(), opened) << describe(editorState());
    EXPECT_TRUE(doc().IsModified()) << "saved under an open editor";
    // The next key replaces the selected text, as before the save.
    ASSERT_NO_FATAL_FAILURE(type(u"8"_s));
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_Return));
    EXPECT_EQ(FormulaAndCountOf(m_first), (QStringList{u"7"_s, u"8"_s}));
    waitForTheSave();
    EXPECT_FALSE(doc().IsModified());
}
