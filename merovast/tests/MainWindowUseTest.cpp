// The main window as an estimator works it: the tree's current node after a click on empty
// space, the clipboard keys and the window's keys in the result grid, the pane split, the tab
// icons, Qt's dialogs in the user's language.
#include "MainProgramFixture.h"

#include "corestone/UI/frame/TabWnd.h"
#include "merovast/frame/CommandIcons.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/tree/EaRCps.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QMessageBox>

namespace {

// Drives the running main window with real keys, clicks and commands, then compares what the views
// show with what the model holds. Each test starts from the MainProgram fixture, makes its own
// nodes or items, and reads the results back as lists of texts, so a view that drifts from the
// model shows up as a differing line. Input is followed by settling, and by a command-state
// refresh where the next key or command depends on the focus. A second fixture sets the default
// locale to Chinese around the same program to check the wording of Qt's own dialogs.
class MainWindowUse : public MainProgram {};

} // namespace

TEST_F(MainWindowUse, AfterAClickBelowTheTreeItemsNewNodesStillGoBesideTheComponent)
{
    ASSERT_NO_FATAL_FAILURE(MakeSavedProject(m_dir + u"/旁边.kqd"_s));
    ASSERT_NO_FATAL_FAILURE(fileAsFavourite());
    // The id is kept because each new node may take over as the current one; the test returns to
    // this component by id twice.
    const std::uint32_t component = doc().GetModel()->GetCurID();
    const int componentRows = frame()->GetResultView()->RowCount();
    const QString folder = u"  新构件夹*1"_s;
    const QString inFolder = u"    "_s;

    // The click on nothing leaves the component the selected node.
    ActivateTree();
    ASSERT_NO_FATAL_FAILURE(clickBelowTreeItems());
    EXPECT_TRUE(frame()->GetTreeView()->IsComponentSelected());
    key(Qt::Key_F3);
    EXPECT_EQ(treeTexts(), (QStringList{u"工程目录"_s, folder, inFolder + u"新构件*1"_s, inFolder + u"新构件*1"_s}));

    ASSERT_NO_FATAL_FAILURE(clickBelowTreeItems());
    key(Qt::Key_F2);
    // Entry 4 follows the root, the folder and two components. value() gives an empty string if
    // the list is shorter, so a missing node fails the comparison instead of ending the program.
    EXPECT_EQ(treeTexts().value(4), inFolder + u"新构件夹*1"_s);

    frame()->GetTreeView()->SelectNode(component);
    settle();
    ASSERT_NO_FATAL_FAILURE(clickBelowTreeItems());
    ProgramDialogs dialogs;
    // The answer is queued before F4 is pressed, since the dialog comes up while that key is being
    // handled.
    dialogs.Then<CDlgFavorite>(takeFiledFavourite);
    key(Qt::Key_F4);
    EXPECT_TRUE(dialogs.AllAnswered());
    const QStringList expected{u"工程目录"_s,        folder,
                               inFolder + u"新构件*1"_s, inFolder + u"新构件*1"_s,
                               inFolder + u"新构件夹*1"_s, inFolder + u"新构件*1"_s};
    EXPECT_EQ(treeTexts(), expected);
    // The same list is expected of the view and of the model, so a node added to only one of them
    // is caught.
    EXPECT_EQ(modelTree(), expected);

    // The first component still holds its own rows only.
    frame()->GetTreeView()->SelectNode(component);
    settle();
    EXPECT_EQ(frame()->GetResultView()->RowCount(), componentRows);
}

TEST_F(MainWindowUse, ClipboardKeysInTheFocusedResultGridMoveWholeItemsAndInAnEditorText)
{
    ASSERT_NO_FATAL_FAILURE(typeItem({u"1", u"505", u"2350", u"6", u"2"}));
    // The typed item, and the empty one Enter added after it.
    const QStringList items = modelGridTexts();
    const int rows = grid()->GetRowCount();
    // Counts cells that read exactly L50×5. One typed item gives one such cell, so the count
    // equals the number of copies of that item.
    auto typedItems = [this] { return int(modelGridTexts().count(u"L50×5"_s)); };
    ASSERT_EQ(typedItems(), 1);
    // Puts the focus on the first item's name; row 0 is the header. The command state is refreshed
    // last, so that the next shortcut is judged by this focus.
    auto focusName = [this] {
        grid()->setFocus();
        grid()->SelectCell(1, Col::colName);
        settle();
        frame()->UpdateCommandUI();
    };

    focusName();
    const QString name = grid()->GetItemText(1, Col::colName);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(CLedgerbookClipFormat::Singleton().IsResultOnClipboard());
    focusName();
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(typedItems(), 2);
    EXPECT_GT(grid()->GetRowCount(), rows);
    EXPECT_EQ(gridTexts(), modelGridTexts());

    focusName();
    // Both copies are alike, so cutting either one must bring back the item list, the row count
    // and the name in row 1 from before the paste.
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(modelGridTexts(), items);
    EXPECT_EQ(grid()->GetRowCount(), rows);
    EXPECT_EQ(grid()->GetItemText(1, Col::colName), name);

    // In a cell's editor the keys are the editor's: text moves, items stay.
    grid()->setFocus();
    grid()->SelectCell(1, Col::colFormula);
    // The digit typed into the grid opens the cell's editor and becomes its first character. The
    // editor can be fetched only after that, and the next keys complete 9*8.
    QTest::keyClick(grid(), '9');
    QWidget* editor = grid()->GetCell(1, Col::colFormula)->GetEditWnd();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"*8"_s);
    frame()->UpdateCommandUI();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    settle();
    EXPECT_EQ(QApplication::clipboard()->text(), u"9*8"_s);
    // The text is read as a Qt property, which spares the test from knowing the editor's class.
    EXPECT_EQ(editor->property("text").toString(), QString());
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->property("text").toString(), u"9*8"_s);
    // Escape drops the edit, so the pasted text must not reach the model.
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_EQ(modelGridTexts(), items);
}

TEST_F(MainWindowUse, ItemsPastedAndDeletedTogetherShowAsTheModelHoldsThemAfterEveryUndoAndRedo)
{
    key(Qt::Key_F2);
    key(Qt::Key_F3);
    ASSERT_NO_FATAL_FAILURE(typeItem({u"1", u"505", u"2350", u"6", u"2"}));
    ASSERT_NO_FATAL_FAILURE(typeItem({u"4", u"10", u"2350", u"2", u"3"}, false));
    ASSERT_NO_FATAL_FAILURE(typeItem({u"1", u"505", u"2350", u"3", u"1"}, false));
    // The pointer is used to the end of the test, so undo and redo must change this component's
    // children and not replace the component itself.
    const ELEMENT::CEaRCps* component = CNodeCmdMng::Singleton().GetCurNodeProxy().GetCurCps();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->ChildCount(), 4) << "three typed, and the one Enter added";

    // The grid holds the model's cells with its items numbered in order, the summary is what a
    // fresh count gives, and the focus cell is the one named.
    auto showsModel = [&](const char* step, int focusItem, int focusCol) {
        SCOPED_TRACE(step);
        EXPECT_EQ(gridTexts(), modelGridTexts());
        QStringList numbers;
        // An item can span several rows and only its head row carries the number, so other rows
        // are skipped.
        for (int row = 1; row < grid()->GetRowCount(); ++row)
            if (grid()->IsHeadRow(row))
                numbers << grid()->GetItemText(row, 0);
        QStringList expected;
        for (int i = 1; i <= component->ChildCount(); ++i)
            expected << QString::number(i);
        EXPECT_EQ(numbers, expected);
        const QStringList lines = summaryLines();
        EXPECT_FALSE(lines.isEmpty());
        // Forces a fresh count. The lines read before it must already match, otherwise an edit
        // left the summary stale.
        CControlMV::Singleton().GetControlNode().ShowProperty(0);
        settle();
        EXPECT_EQ(summaryLines(), lines);
        // Item indexes count from 0, and a negative one stands for the header row.
        const int focusRow = focusItem < 0 ? 0 : grid()->GridRowFrmItemRow(focusItem);
        EXPECT_EQ(grid()->GetFocusCell(), UI::grid::CCellID(focusRow, focusCol));
    };
    auto selectItems = [this](int first, int last) {
        grid()->setFocus();
        grid()->SelectCell(grid()->GridRowFrmItemRow(first), Col::colName);
        // The range ends on the row before the next item's head, or on the grid's last row if no
        // item follows. With six items, selecting 1 to 3 stops just above item 4; with three
        // items, selecting 0 to 2 runs to the end.
        const int end = last + 1 < grid()->GetRowCount() && grid()->GridRowFrmItemRow(last + 1) > 0
                            ? grid()->GridRowFrmItemRow(last + 1) - 1
                            : grid()->GetRowCount() - 1;
        // Starts at column 1, leaving out the number column.
        grid()->SetSelectedRange(grid()->GridRowFrmItemRow(first), 1, end, grid()->GetColumnCount() - 1);
        settle();
        frame()->UpdateCommandUI();
    };
    const QStringList typed = projectState();

    // Two items pasted before the second: the focus on the last pasted one.
    selectItems(0, 1);
    ASSERT_TRUE(frame()->RunCommand(cmd::ID_EDIT_COPY));
    selectItems(1, 1);
    ASSERT_TRUE(frame()->RunCommand(cmd::ID_EDIT_PASTE));
    settle();
    ASSERT_EQ(component->ChildCount(), 6);
    // The two copies went in at indexes 1 and 2, so the focus belongs on 2; undoing returns it to
    // 1, the item selected for the paste.
    showsModel("paste", 2, Col::colName);
    const QStringList pasted = projectState();
    ASSERT_NE(pasted, typed);
    ASSERT_TRUE(frame()->RunCommand(cmd::ID_EDIT_UNDO));
    EXPECT_EQ(projectState(), typed);
    showsModel("undo paste", 1, Col::colName);
    ASSERT_TRUE(frame()->RunCommand(cmd::ID_EDIT_REDO));
    EXPECT_EQ(projectState(), pasted);
    showsModel("redo paste", 2, Col::colName);

    // Three items from the second on deleted: the focus where the last of them was.
    selectItems(1, 3);
    ASSERT_TRUE(frame()->RunCommand(cmd::ID_DELETE));
    ASSERT_EQ(component->ChildCount(), 3);
    showsModel("delete", 1, Col::colName);
    const QStringList deleted = projectState();
    ASSERT_TRUE(frame()->RunCommand(cmd::ID_EDIT_UNDO));
    EXPECT_EQ(projectState(), pasted);
    // Items 1 to 3 are back, and the focus is on the last of them.
    showsModel("undo delete", 3, Col::colName);
    ASSERT_TRUE(frame()->RunCommand(cmd::ID_EDIT_REDO));
    EXPECT_EQ(projectState(), deleted);
    showsModel("redo delete", 1, Col::colName);

    // Everything deleted, and back.
    selectItems(0, 2);
    ASSERT_TRUE(frame()->RunCommand(cmd::ID_DELETE));
    ASSERT_EQ(component->ChildCount(), 0);
    // Only the header row is left.
    EXPECT_EQ(grid()->GetRowCount(), 1);
    ASSERT_TRUE(frame()->RunCommand(cmd::ID_EDIT_UNDO));
    EXPECT_EQ(projectState(), deleted);
    showsModel("undo delete all", 2, Col::colName);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'\n').toStdString();
}

TEST_F(MainWindowUse, F3ThenF2InTheFocusedResultGridMakeAComponentAndAFolderBesideIt)
{
    key(Qt::Key_F3);
    ASSERT_NE(grid(), nullptr);
    // The new component's grid took the focus, as when the user types into it next.
    ASSERT_EQ(QApplication::focusWidget(), grid());
    // The grid still has the focus, so the key has to get past it to the window. The folder must
    // then stand at the component's own level, not under it.
    key(Qt::Key_F2);
    const QStringList expected{u"工程目录"_s, u"  新构件*1"_s, u"  新构件夹*1"_s};
    EXPECT_EQ(treeTexts(), expected);
    EXPECT_EQ(modelTree(), expected);
}

TEST_F(MainWindowUse, TheTreeTakesTheGoldenShareOfTheFramesClientHeightAtEverySizeTheWindowGets)
{
    // The frame's client area holds the menu, the bars and the panes.
    auto share = [this] { return double(frame()->GetTreeView()->height()) / frame()->height(); };
    ASSERT_TRUE(frame()->isMaximized());
    // The tolerance is two percent of the share, so about 0.606 to 0.630 passes.
    EXPECT_NEAR(share(), 0.618, 0.618 * 0.02) << frame()->GetTreeView()->height() << " of " << frame()->height();
    // A window system that gives the maximised window its size after showing it.
    frame()->resize(frame()->width() + 200, frame()->height() + 240);
    settle();
    EXPECT_NEAR(share(), 0.618, 0.618 * 0.02) << frame()->GetTreeView()->height() << " of " << frame()->height();
    EXPECT_NEAR(double(frame()->GetTreeView()->width()) / frame()->width(), 1.0 / 3, 0.02);
}

TEST_F(MainWindowUse, TheSideTabsShowTheirIcons)
{
    auto* tabs = frame()->findChild<UI::TTabWnd*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 3);
    const QImage strip = tabs->grab().toImage();
    for (int tab = 0; tab < 3; ++tab) {
        // Only exact matches of the icon's colour count, so blended edge pixels add nothing; more
        // than 20 are needed so that a few stray pixels do not pass for an icon.
        const QRgb colour = merovast::PaneTabColor(tab).rgb();
        int found = 0;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x)
                found += strip.pixel(x, y) == colour;
        EXPECT_GT(found, 20) << tabs->GetTabLabel(tab).toStdString();
    }
}

namespace {

// Qt's own dialogs when the user's locale is Chinese.
class MainProgramInChinese : public MainProgram {
protected:
    void SetUp() override
    {
        // Set before the base set-up, so that whatever is built there already sees the Chinese
        // default.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        MainProgram::SetUp();
    }
    void TearDown() override
    {
        MainProgram::TearDown();
        // Restored after the program is gone, because the default locale is shared by the whole
        // process and would carry over into later tests.
        QLocale::setDefault(QLocale::system());
    }

    static QStringList buttonTexts(QWidget& dialog)
    {
        QStringList texts;
        for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
            for (const QAbstractButton* button : box->buttons())
                texts << button->text();
        // Button order depends on the platform's layout, so the texts are sorted by character
        // code. 取消 (U+53D6) therefore comes before 打开 (U+6253) but after 保存 (U+4FDD).
        texts.sort();
        return texts;
    }
};

} // namespace

TEST_F(MainProgramInChinese, MessageBoxFileAndPrintDialogsReadChinese)
{
    QMessageBox box(frame());
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"是(&Y)"_s);
    EXPECT_EQ(box.button(QMessageBox::No)->text(), u"否(&N)"_s);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"取消"_s);
    box.setStandardButtons(QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), u"确定"_s);

    QFileDialog open(frame());
    // A native dialog would not offer its buttons as Qt widgets, and there would be no texts to
    // read.
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_EQ(buttonTexts(open), (QStringList{u"取消"_s, u"打开(&O)"_s}));
    QFileDialog save(frame());
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(buttonTexts(save), (QStringList{u"保存(&S)"_s, u"取消"_s}));

    // Declared before both dialogs that point to it, so it is destroyed after them.
    QPrinter printer;
    QPrintDialog print(&printer, frame());
    // Only the cancel button is required; the failure message lists all texts found.
    EXPECT_TRUE(buttonTexts(print).contains(u"取消"_s)) << buttonTexts(print).join(u'|').toStdString();
    EXPECT_EQ(print.windowTitle(), u"打印"_s);
    QPageSetupDialog setup(&printer, frame());
    EXPECT_TRUE(buttonTexts(setup).contains(u"取消"_s)) << buttonTexts(setup).join(u'|').toStdString();
    EXPECT_EQ(setup.windowTitle(), u"页面设置"_s);
}
