// The result view and its grid over a real document: items typed cell by cell as an estimator
// types them, the Enter walk, locks, the tip lists and the view's commands.
#include "PaneTestSupport.h"

#include "corestone/UI/controls/MyCmdUI.h"
#include "ledgerbook/model/Formulate.h"
#include "ledgerbook/model/LedgerbookUI.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/tree/EaRCps.h"
#include "merovast/panes/PaneSupport.h"
#include "platform/profile/PrivateProfile.h"
#include "tallysheet/tip/DlgShowTipImp.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>

using namespace Qt::StringLiterals;
using namespace panetest;
using UI::grid::CCellID;
using Col = CStlStructGridCtrl;

namespace {

// The formula dialog, answered by the test.
class FormulaDialogs : public VL_RESULT::ILedgerbookUI {
public:
    // Opens no window: notes the call as "item,sub-row", both counted from 0, and returns the
    // prepared answer.
    bool ShowFormuEditDialog(int itemRow, int subRow) override
    {
        opened << QStringLiteral("%1,%2").arg(itemRow).arg(subRow);
        return answer;
    }
    // The two further arguments are ignored, so a call through either overload is noted in the
    // same way.
    bool ShowFormuEditDialog(int itemRow, int subRow, const QString&, const std::map<QString, QString>&) override
    {
        return ShowFormuEditDialog(itemRow, subRow);
    }
    // No test here expects a message through this interface, so one that arrives fails the test
    // with its text.
    void ShowMessage(const QString& text) override { ADD_FAILURE() << text.toStdString(); }

    QStringList opened;
    // False stands for a cancelled dialog, true for one that was confirmed.
    bool answer = false;
};

// Each test starts with one component holding one empty item. Grid row 0 carries the headings, so
// the item stands in row 1, while the model counts items from 0. An item that also has an area
// takes a second grid row, which moves the items below it down by one.
class ResultView : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        panes->addComponent();
        // The item goes into the current component, so addComponent has to come first.
        CControlMV::Singleton().InsResultToCurElement(-1);
        Panes::settle();
        ASSERT_NE(panes->grid(), nullptr);
        ASSERT_EQ(panes->grid()->GetRowCount(), 2);
    }

    // Asked for anew on each call, since the panes give null while the grid is hidden. Call it
    // only with a component selected.
    CStlStructGridCtrl& grid() { return *panes->grid(); }
    CDlgShowTipImp& tip() { return *grid().TipDialog(); }

    // Reads the lines from the list box itself and not from the tip source, so a list that was not
    // refreshed shows up as a difference.
    QStringList tipLines()
    {
        QStringList lines;
        for (int i = 0; i < tip().ListBox()->count(); ++i)
            lines << tip().ListBox()->item(i)->text();
        return lines;
    }

    // Digits typed on a tip cell, then Enter.
    void chooseByCode(int row, int col, const QString& code)
    {
        // The keys go to the grid, which passes them on to the tip list, and Enter takes the first
        // line left. The code must therefore be long enough to bring the wanted entry to the top.
        // A failed assertion ends this helper but not the test that called it.
        grid().SelectCell(row, col);
        ASSERT_TRUE(tip().isVisible()) << col;
        QTest::keyClicks(&grid(), code);
        QTest::keyClick(&grid(), Qt::Key_Return);
        Panes::settle();
    }

    // Text typed into a cell's editor, then Enter.
    void typeInto(int row, int col, const QString& text)
    {
        grid().SelectCell(row, col);
        // The first character goes to the grid and opens the cell's editor; the rest must go to
        // that editor. With "6" nothing is left after the first key and Enter follows at once. The
        // text must not be empty, and its first character has to be Latin-1.
        QTest::keyClick(&grid(), text.at(0).toLatin1());
        QWidget* editor = grid().GetCell(row, col)->GetEditWnd();
        ASSERT_NE(editor, nullptr) << "the cell took no typing: " << col;
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        Panes::settle();
    }

    // Starts at column 1, so the text of column c is found at index c - 1. Leaving out the item
    // number also lets two equal items at different places compare equal.
    QStringList gridRow(int row)
    {
        QStringList cells;
        for (int col = 1; col < grid().GetColumnCount(); ++col)
            cells << grid().GetItemText(row, col);
        return cells;
    }
    // The cells of one row of an item, as the model gives them.
    QStringList modelRow(int item, int subRow = 0)
    {
        QStringList cells;
        panes->model().GetResultAt(item, cells);
        const int columns = grid().GetColumnCount();
        // The model gives an item's rows as one flat list, index column included. With 9 columns,
        // sub-row 1 starts at 9, its index cell is skipped, and the 8 texts from 10 on are
        // returned, the same shape as gridRow.
        return cells.mid(subRow * columns + 1, columns - 1);
    }

    // The state of a command as the view decides it.
    bool enabled(int id)
    {
        QAction action;
        {
            // The inner block ends the command object's life before the action is read, so that
            // whatever it does up to its end is in the answer.
            UI::CMyCmdUI cmdUI(&action);
            EXPECT_TRUE(panes->view->OnUpdateCommand(id, &cmdUI));
        }
        return action.isEnabled();
    }
};

} // namespace

// Goes the way of a user from an empty item to its quantities, by keys alone. The cells are then
// compared with the model, so a grid that merely shows what was typed would not pass.
TEST_F(ResultView, AnItemTypedCellByCellGetsTheModelsQuantities)
{
    chooseByCode(1, Col::colType, u"1"_s);
    EXPECT_EQ(grid().GetItemText(1, Col::colType), u"角钢"_s);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(1, Col::colSpec)) << "Enter walks to the next stop";
    EXPECT_TRUE(tip().isVisible());

    // Enter on the type cell has already moved the focus here. The specification list depends on
    // the type chosen before, so the order of these steps matters.
    chooseByCode(1, Col::colSpec, u"505"_s);
    EXPECT_EQ(grid().GetItemText(1, Col::colSpec), u"L50×5"_s);
    chooseByCode(1, Col::colGrade, u"2350"_s);
    EXPECT_EQ(grid().GetItemText(1, Col::colGrade), u"Q235"_s);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(1, Col::colFormula));
    EXPECT_FALSE(tip().isVisible());

    // The formula cells have no tip list and take their text through an editor. Enter in the count
    // cell, the last stop, also adds the new item that is checked at the end.
    typeInto(1, Col::colFormula, u"6"_s);
    typeInto(1, Col::colCountFormula, u"2"_s);

    // Every cell as the model has it; 3.770 kg/m x 6 m x 2.
    const QStringList row = gridRow(1);
    // Compares the whole row at once; the checks after it pin single cells, so that grid and model
    // cannot agree on something wrong.
    EXPECT_EQ(row, modelRow(0));
    EXPECT_EQ(row[Col::colFormula - 1], u"6"_s);
    EXPECT_EQ(row[Col::colCountFormula - 1], u"2"_s);
    EXPECT_TRUE(row[Col::colResult - 1].contains(u"45.24"_s)) << row[Col::colResult - 1].toStdString();

    // The item has a second row for its area: 0.2 m2/m x 6 m x 2.
    EXPECT_TRUE(grid().GetItemText(2, Col::colResult).contains(u"2.40"_s));
    EXPECT_EQ(gridRow(2), modelRow(0, 1));

    // Enter past the last stop of the last item asks for a new item.
    ASSERT_EQ(grid().GetRowCount(), 4);
    // Rows 1 and 2 belong to item 0, so row 3 is item 1.
    EXPECT_EQ(grid().ItemRowFrmGridRow(3), 1);
    EXPECT_EQ(gridRow(3), modelRow(1));
}

// The walk has to pass over the result and note columns and over the whole area row, and go on in
// the next item.
TEST_F(ResultView, EnterStopsOnTheFirstSixColumnsOfItemRows)
{
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    // A second item gives the walk somewhere to go, so that its last step does not depend on a new
    // item being added.
    CControlMV::Singleton().InsResultToCurElement(-1);
    Panes::settle();
    ASSERT_EQ(grid().GetRowCount(), 4) << "the first item has a sub-row";

    std::vector<int> stops;
    grid().SelectCell(1, Col::colName);
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(&grid(), Qt::Key_Return);
        // Row and column are packed into one number: 16 is row 1, column 6, and 31 is row 3,
        // column 1. This works because the columns stay below 10.
        stops.push_back(grid().GetFocusCell().row * 10 + grid().GetFocusCell().col);
    }
    // After column 6 of row 1 comes column 1 of row 3: columns 7 and 8 and the sub-row in row 2
    // are left out.
    EXPECT_EQ(stops, (std::vector<int>{12, 13, 14, 15, 16, 31}));
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(3, Col::colType));
    // The walk shows where Enter stops; these loops ask the grid about the cells it passed over.
    for (int col = Col::colResult; col <= Col::colNote; ++col)
        EXPECT_FALSE(grid().GetColDock(1, col)) << col;
    for (int col = Col::colName; col < Col::columnCount; ++col)
        EXPECT_FALSE(grid().GetColDock(2, col)) << "sub-row " << col;
}

// Editability and background are checked together because the colours tell the user which cells
// take typing.
TEST_F(ResultView, CellsTakeTypingWhereTheItemAllowsIt)
{
    // The arrays below are indexed by column number. Their first entry is a filler for the index
    // column, which the loops skip by starting at colName.
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    // Typed only: name, quantity formula (edited directly here), count and note.
    const bool typed[] = {false, true, false, false, false, true, true, false, true};
    for (int col = Col::colName; col < Col::columnCount; ++col)
        EXPECT_EQ(grid().IsCellEditable(1, col), typed[col]) << col;

    // Colours of an item row.
    const UI::COLORREF white = UI::RGB(255, 255, 255), lightGreen = UI::RGB(0xC0, 0xFF, 0xC0),
                       green = UI::RGB(0x40, 0xFF, 0xC0);
    const UI::COLORREF back[] = {0, white, lightGreen, green, lightGreen, white, white, lightGreen, white};
    for (int col = Col::colName; col < Col::columnCount; ++col)
        EXPECT_EQ(grid().GetItemBkColour(1, col), back[col]) << col;
    // The area row below: tinted with light yellow, nothing typed but the quantity formula
    // where the model lets it be typed.
    ASSERT_EQ(grid().GetSubRowIndex(2), 1);
    // Yellow takes the place of white, and each green is averaged with it per channel, rounded
    // down. For the darker green the red channel is (0x40 + 0xFF) / 2 = 0x9F; for the light one
    // (0xC0 + 0xFF) / 2 = 0xDF.
    const UI::COLORREF yellow = UI::RGB(0xFF, 0xFF, 0xC0), yellowGreen = UI::RGB(0xDF, 0xFF, 0xC0),
                       yellowMix = UI::RGB(0x9F, 0xFF, 0xC0);
    // Whether the area formula can be typed is left to the model. The expected colour follows that
    // answer, white when it can and tinted green when not, so the test checks that the two agree.
    const bool direct = grid().IsCellEditable(2, Col::colFormula);
    const UI::COLORREF subBack[] = {0, yellow, yellowGreen, yellowMix, yellowGreen, direct ? white : yellowMix,
                                    yellow, yellowGreen, yellow};
    for (int col = Col::colName; col < Col::columnCount; ++col) {
        EXPECT_EQ(grid().GetItemBkColour(2, col), subBack[col]) << col;
        if (col != Col::colFormula) {
            EXPECT_FALSE(grid().IsCellEditable(2, col)) << col;
        }
    }
}

// One item gets a library formula for its mass and keeps a typed one for its area, so that both
// states are seen side by side and must be decided per row.
TEST_F(ResultView, AFormulaFromTheLibraryIsShownGreenAndTakesNoTyping)
{
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    // The registry's pointer is cast without a check, so the slot must hold a CCurNodeProxy. The
    // child below is cast with one, because a component may hold other kinds of node.
    const auto* proxy = static_cast<const CCurNodeProxy*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_CUR_NODE));
    auto* item = dynamic_cast<CSSResult60*>(proxy->GetCurCps()->ChildAt(0));
    ASSERT_NE(item, nullptr);
    // Mass row from the formula library, area row still typed.
    item->GetItem().Part().Quantities().At(0)->SetFormulate(
        std::make_shared<VL_RESULT::CFormulateParam>(u"F"_s, VL_RESULT::CFormulateParam::Params {}));
    // The formula was changed directly in the model, behind the grid's back, so the lines have to
    // be refreshed before the cells are read.
    CControlMV::Singleton().GetControlNode().RefreshLineItems();
    Panes::settle();

    EXPECT_EQ(grid().GetItemBkColour(1, Col::colFormula), UI::RGB(0x40, 0xFF, 0xC0));
    EXPECT_FALSE(grid().IsCellEditable(1, Col::colFormula));
    // The area row is white, not yellow: a formula that can be typed directly keeps the plain
    // colour even in a tinted row.
    EXPECT_EQ(grid().GetItemBkColour(2, Col::colFormula), UI::RGB(255, 255, 255));
    EXPECT_TRUE(grid().IsCellEditable(2, Col::colFormula));
}

// Goes through lock and unlock on one item, so that the missing tip list and the refused typing
// can be put down to the lock alone.
TEST_F(ResultView, ALockedItemRefusesEditsAndOpensNoTipList)
{
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    // Taken before the lock, as the state that the refused edit must leave unchanged.
    const QStringList before = gridRow(1);
    grid().SelectCell(1, Col::colName);
    ASSERT_TRUE(panes->view->OnCommand(panes::ID_LOCK));
    Panes::settle();
    EXPECT_TRUE(grid().IsLockedRow(1));
    EXPECT_EQ(grid().GetItemImage(1, 0), 1);

    grid().SelectCell(1, Col::colType);
    EXPECT_FALSE(tip().isVisible());
    // The count cell normally takes typing, so a 7 getting through would change both the count and
    // the result.
    grid().SelectCell(1, Col::colCountFormula);
    QTest::keyClick(&grid(), Qt::Key_7);
    QTest::keyClick(&grid(), Qt::Key_Return);
    Panes::settle();
    // Both sides are compared: the grid could still show the old text after the model had taken
    // the edit, or the other way round.
    EXPECT_EQ(gridRow(1), before);
    EXPECT_EQ(modelRow(0), before);

    grid().SelectCell(1, Col::colName);
    panes->view->OnCommand(panes::ID_UNLOCK);
    Panes::settle();
    EXPECT_FALSE(grid().IsLockedRow(1));
    // The same cell that showed no list under the lock shows one again.
    grid().SelectCell(1, Col::colType);
    EXPECT_TRUE(tip().isVisible());
}

// Moves the focus from cell to cell without choosing anything, and checks each time which list is
// shown and what it holds.
TEST_F(ResultView, TipListsFollowTheCell)
{
    // Without a section type the specification list is empty, but shown.
    grid().SelectCell(1, Col::colSpec);
    EXPECT_TRUE(tip().isVisible());
    EXPECT_TRUE(tipLines().isEmpty());
    grid().SelectCell(1, Col::colType);
    // Compares addresses: the grid keeps a source of its own for each tip column, and the dialog
    // is pointed at the one for the focus cell.
    EXPECT_EQ(tip().GetShowTipText(), &grid().TypeTips());
    // The digit narrows the list but does not reach the cell, as no Enter follows.
    QTest::keyClicks(&grid(), u"2"_s);
    EXPECT_EQ(tipLines().front(), u"2   槽钢"_s);
    grid().SelectCell(1, Col::colGrade);
    EXPECT_EQ(tip().GetShowTipText(), &grid().GradeTips());
    grid().SelectCell(1, Col::colName);
    EXPECT_FALSE(tip().isVisible());

    // A range of cells shows no list.
    grid().SetSelectedRange(1, Col::colType, 1, Col::colGrade);
    grid().DoSelectCell(1, Col::colType);
    EXPECT_FALSE(tip().isVisible());
}

TEST_F(ResultView, DeleteAndMoveWithoutASuitableSelectionSayWhy)
{
    // Collects the message texts in order, so that their number and wording can be checked.
    testsupport::MessageBoxRecorder boxes;
    // Cleared first, so that the flag read below can only come from the delete command, which sets
    // it although no row goes.
    panes->doc->SetModifiedFlag(false);
    // A range of -1 means that nothing is selected.
    grid().SetSelectedRange(-1, -1, -1, -1);
    panes->view->OnCommand(panes::ID_DELETE);
    EXPECT_EQ(boxes.texts(), QStringList{u"请选择需要删除的结果项."_s});
    EXPECT_TRUE(panes->doc->IsModified());
    EXPECT_EQ(grid().GetRowCount(), 2);

    grid().SelectCell(1, Col::colName);
    // The only item has nowhere to move. The command is sent although it is disabled, to reach the
    // message behind it.
    EXPECT_FALSE(enabled(panes::ID_MOVE_UP));
    panes->view->OnCommand(panes::ID_MOVE_UP);
    EXPECT_EQ(boxes.texts().back(), u"请选择需要移动的结果项."_s);

    // Down and delete with a selection do their work.
    CControlMV::Singleton().InsResultToCurElement(-1);
    // The filled item comes second and brings an area row: headings, the empty item and two rows
    // make 4.
    Panes::fillItem(1, {u"角钢"_s, u"L50×5"_s});
    ASSERT_EQ(grid().GetRowCount(), 4);
    grid().SelectCell(1, Col::colName);
    ASSERT_TRUE(enabled(panes::ID_MOVE_DOWN));
    // Moving the empty first item down brings the filled one to rows 1 and 2 and leaves the empty
    // one in row 3.
    panes->view->OnCommand(panes::ID_MOVE_DOWN);
    Panes::settle();
    EXPECT_EQ(gridRow(1), modelRow(0));
    EXPECT_EQ(grid().GetItemText(1, Col::colSpec), u"L50×5"_s);
    EXPECT_EQ(grid().GetItemText(3, Col::colSpec), QString());
    grid().SelectCell(1, Col::colName);
    panes->view->OnCommand(panes::ID_DELETE);
    Panes::settle();
    EXPECT_EQ(grid().GetRowCount(), 2);
    EXPECT_EQ(grid().GetItemText(1, Col::colSpec), QString());
    // Still the two messages from above: the move and the delete that had a selection raised none.
    EXPECT_EQ(boxes.texts().size(), 2);
}

// One paste command serves both cases: text on the clipboard goes into the focus cell, copied
// items are inserted as new items.
TEST_F(ResultView, PastingTextFillsCellsAndPastingItemsInsertsThem)
{
    grid().SelectCell(1, Col::colName);
    QApplication::clipboard()->setText(u"GZ"_s);
    ASSERT_TRUE(panes->view->OnCommand(panes::ID_EDIT_PASTE));
    Panes::settle();
    EXPECT_EQ(grid().GetItemText(1, Col::colName), u"GZ"_s);
    EXPECT_EQ(modelRow(0)[Col::colName - 1], u"GZ"_s);

    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    grid().SelectCell(1, Col::colName);
    EXPECT_TRUE(enabled(panes::ID_EDIT_COPY));
    // Copying replaces the text on the clipboard, so the next paste inserts an item instead of
    // filling the cell.
    panes->view->OnCommand(panes::ID_EDIT_COPY);
    EXPECT_TRUE(enabled(panes::ID_EDIT_PASTE));
    panes->view->OnCommand(panes::ID_EDIT_PASTE);
    Panes::settle();
    // The copy goes in at the current item, its area row with it.
    ASSERT_EQ(grid().GetRowCount(), 5);
    // Row against row, mass with mass and area with area: items at rows 1 and 3 with their
    // sub-rows at 2 and 4. The differing item numbers are not part of gridRow.
    EXPECT_EQ(gridRow(1), gridRow(3));
    EXPECT_EQ(gridRow(2), gridRow(4));
    EXPECT_EQ(gridRow(1), modelRow(0));

    // Cut takes the selected item away.
    grid().SelectCell(3, Col::colName);
    ASSERT_TRUE(enabled(panes::ID_EDIT_CUT));
    panes->view->OnCommand(panes::ID_EDIT_CUT);
    Panes::settle();
    EXPECT_EQ(grid().GetRowCount(), 3);
    QStringList left;
    panes->model().GetAllResult(left);
    // One item is left, with two rows of 9 texts, so 18. Unlike gridRow, this list includes the
    // index column.
    EXPECT_EQ(left.size(), 2 * Col::columnCount);

    // Hidden, the grid takes no commands.
    panes->tree->SelectNode(1);
    Panes::settle();
    EXPECT_EQ(panes->grid(), nullptr);
    EXPECT_FALSE(enabled(panes::ID_EDIT_PASTE));
    EXPECT_FALSE(enabled(panes::ID_DELETE));
    EXPECT_EQ(panes->view->CurrentItem(), -1);
}

// Which commands are enabled depends on the focus cell and, for copy and cut, also on which pane
// has the keyboard focus.
TEST_F(ResultView, EditByDialogAndCopyFollowTheFocusCell)
{
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    struct Case {
        int row;
        int col;
        bool byDialog;
    };
    // Type, specification and grade on an item row; the quantity formula on every row.
    const Case cases[] = {{1, Col::colName, false},  {1, Col::colType, true},    {1, Col::colSpec, true},
                          {1, Col::colGrade, true},  {1, Col::colFormula, true}, {1, Col::colCountFormula, false},
                          {1, Col::colResult, false}, {2, Col::colType, false},  {2, Col::colFormula, true}};
    for (const Case& c : cases) {
        grid().SelectCell(c.row, c.col);
        // The state is asked through the view again after each selection. A failure names the row
        // and column of its case.
        EXPECT_EQ(enabled(panes::ID_EDIT_CELL_BY_DLG), c.byDialog) << c.row << ',' << c.col;
    }
    // The grid copies items only while it has the focus.
    grid().SelectCell(2, Col::colName);
    // The focus is on an area row here, and copy and lock are still offered: they work on the
    // item, to which both rows belong.
    EXPECT_TRUE(enabled(panes::ID_EDIT_COPY));
    EXPECT_TRUE(enabled(panes::ID_LOCK));
    panes->tree->setFocus();
    EXPECT_FALSE(enabled(panes::ID_EDIT_COPY));
    EXPECT_FALSE(enabled(panes::ID_EDIT_CUT));
}

// Uses the area row, so that a dialog opened for the item in general, and not for the focus row,
// would be noticed.
TEST_F(ResultView, EditingACellByDialogOpensTheFormulaDialogOfTheFocusRow)
{
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    FormulaDialogs dialogs;
    // Installed by address while it is a local of this test, so it has to be taken out again
    // before the test ends.
    VL_RESULT::ILedgerbookUI::Install(&dialogs);
    panes->doc->SetModifiedFlag(false);

    grid().SelectCell(2, Col::colFormula);
    ASSERT_TRUE(panes->view->OnCommand(panes::ID_EDIT_CELL_BY_DLG));
    EXPECT_EQ(dialogs.opened, QStringList{u"0,1"_s}) << "item 0, its area row";
    EXPECT_FALSE(panes->doc->IsModified()) << "cancelled";
    // The same command again, now confirmed: a document marked as changed must come from the
    // answer, since nothing else differs.
    dialogs.answer = true;
    panes->view->OnCommand(panes::ID_EDIT_CELL_BY_DLG);
    EXPECT_TRUE(panes->doc->IsModified());

    // A plain component's type cell has no dialog of its own: nothing changes.
    panes->doc->SetModifiedFlag(false);
    grid().SelectCell(1, Col::colType);
    panes->view->OnCommand(panes::ID_EDIT_CELL_BY_DLG);
    // The count is still the two calls made from the formula cell, so the type cell opened none.
    EXPECT_EQ(dialogs.opened.size(), 2);
    EXPECT_FALSE(panes->doc->IsModified());
    VL_RESULT::ILedgerbookUI::Install(nullptr);
}

// A right click has two cases: inside the selection it must keep the range, so that the menu can
// act on it, and outside it must move the selection to the cell clicked.
TEST_F(ResultView, TheRightButtonSelectsTheCellUnderItAndOpensTheMenu)
{
    QMenu menu;
    menu.addAction(u"新增一项"_s);
    panes->view->SetContextMenu(&menu);
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    auto rightClick = [this](int row, int col) {
        QRect cell;
        grid().GetCellRect(row, col, &cell);
        // The cell rectangle is in viewport coordinates, so the events are sent to the viewport.
        // The last argument is the buttons still held, which is why the release names none.
        SendMouse(grid().viewport(), QEvent::MouseButtonPress, cell.center(), Qt::RightButton, Qt::RightButton);
        SendMouse(grid().viewport(), QEvent::MouseButtonRelease, cell.center(), Qt::RightButton, Qt::NoButton);
        Panes::settle();
    };

    // Inside the selection: the selection stays.
    grid().SetSelectedRange(1, Col::colName, 2, Col::colGrade);
    // Row 2, specification lies within the selected block of rows 1 to 2, name to grade.
    rightClick(2, Col::colSpec);
    EXPECT_EQ(grid().GetSelectedCellRange(), UI::grid::CCellRange(1, Col::colName, 2, Col::colGrade));
    EXPECT_TRUE(menu.isVisible());
    // Hidden before the next click, so that a visible menu afterwards must have been opened by
    // that click.
    menu.hide();

    // Outside it: the cell under the pointer is selected.
    rightClick(2, Col::colNote);
    EXPECT_EQ(grid().GetFocusCell(), CCellID(2, Col::colNote));
    EXPECT_EQ(grid().GetSelectedCellRange(), UI::grid::CCellRange(2, Col::colNote, 2, Col::colNote));
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

namespace {
// Adds no component, unlike ResultView, so the view can be seen before it has anything to show.
class EmptyResultView : public PaneFixture {};
} // namespace

// Looks at the view first without and then with a component, as the grid appears only in the
// second state.
TEST_F(EmptyResultView, WithoutACurrentComponentTheViewIsGrey)
{
    EXPECT_EQ(panes->grid(), nullptr);
    EXPECT_EQ(panes->view->RowCount(), 0);
    // GetGrid gives the grid widget even while it is hidden, whereas grid() of the panes gives
    // null then.
    EXPECT_FALSE(panes->view->GetGrid()->isVisible());
    const QImage shown = panes->view->grab().toImage();
    // A pixel just inside the corner shows what is painted where the grid would otherwise cover
    // the view.
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(0x80, 0x80, 0x80));

    panes->addComponent();
    ASSERT_NE(panes->grid(), nullptr);
    EXPECT_TRUE(panes->grid()->isVisible());
    EXPECT_EQ(panes->grid()->geometry(), panes->view->rect());

    // The headings, and the widths nobody has changed yet (the index column's at least its
    // 40 pixels, as wide as its numbers need: below).
    const QStringList heads = {u"序号"_s, u"名称/部位"_s, u"类型"_s, u"规格"_s, u"材质"_s, u"工程量计算公式"_s,
                               u"个数计算公式"_s, u"计算结果"_s, u"注释"_s};
    const int widths[] = {40, 80, 60, 80, 60, 135, 100, 150, 60};
    ASSERT_EQ(panes->grid()->GetColumnCount(), 9);
    // Column 0 may be wider than listed, because its width depends on the font that draws the
    // numbers; the other widths must match exactly.
    for (int col = 0; col < 9; ++col) {
        EXPECT_EQ(panes->grid()->GetItemText(0, col), heads[col]);
        if (col == 0)
            EXPECT_GE(panes->grid()->GetColumnWidth(col), widths[col]);
        else
            EXPECT_EQ(panes->grid()->GetColumnWidth(col), widths[col]) << col;
    }
}

namespace {
// The panes of a user who has never stored the result grid's column widths.
class FirstResultView : public PaneFixture {
protected:
    void SetUp() override
    {
        // The stored widths have to go before the base class creates the panes; otherwise the grid
        // could start with widths left by an earlier run.
        platform::profile::deleteSection(panes::SettingsFilePath(), u"CStlStructGridCtrl"_s);
        PaneFixture::SetUp();
    }
};
} // namespace

// Compares drawings of the last item number at the default width and with extra room, then checks
// that a width set by hand survives the panes.
TEST_F(FirstResultView, ItemNumbersUpTo9999ShowWholeAtTheDefaultWidthAndAStoredWidthStays)
{
    panes->addComponent();
    ASSERT_NE(panes->grid(), nullptr);
    CStlStructGridCtrl& grid = *panes->grid();
    QStringList texts;
    // Builds 9999 rows of texts with "0" as their index. The grid shows its own numbers in that
    // column, which the check for 9999 below relies on.
    for (int item = 0; item < 9999; ++item) {
        texts << u"0"_s;
        for (int col = 1; col < CStlStructGridCtrl::columnCount; ++col)
            texts << QString();
    }
    panes->view->FillText(texts);
    const int row = grid.GetRowCount() - 1;
    ASSERT_EQ(grid.GetItemText(row, Col::colIndex), u"9999"_s);
    // The last row has to be scrolled into sight, as the drawing is taken from the viewport.
    grid.EnsureVisible(row, Col::colIndex);
    Panes::settle();
    auto indexCell = [&] {
        QRect cell;
        EXPECT_TRUE(grid.GetCellRect(row, Col::colIndex, &cell));
        return grid.viewport()->grab(cell).toImage();
    };
    const QImage atDefault = indexCell();
    const int spare = 100;
    // Widens the column by a known amount, so that the same number is drawn again with more room
    // on its left.
    grid.SetColumnWidth(Col::colIndex, grid.GetColumnWidth(Col::colIndex) + spare);
    const QImage roomy = indexCell();
    ASSERT_EQ(roomy.width(), atDefault.width() + spare);
    // The number stands at the cell's right edge: cut short, it would differ from the one
    // drawn with room to spare (the cell's left edge line aside).
    const int compared = atDefault.width() - 1;
    // Cuts the same strip at the right edge out of both images. With a default width of 40 these
    // are 39 pixels, from 1 in the narrow image and from 101 in the one 140 wide.
    EXPECT_EQ(atDefault.copy(1, 0, compared, atDefault.height()),
              roomy.copy(1 + spare, 0, compared, roomy.height()))
        << "default width " << atDefault.width();

    // The width the user left is stored with the others when the grid goes, and used again.
    grid.SetColumnWidth(Col::colIndex, 33);
    // The old panes must go before the new ones are made. A plain assignment would build the new
    // panes first, before the old grid had stored its widths.
    panes.reset();
    panes = std::make_unique<Panes>();
    panes->addComponent();
    ASSERT_NE(panes->grid(), nullptr);
    EXPECT_EQ(panes->grid()->GetColumnWidth(Col::colIndex), 33);
}
