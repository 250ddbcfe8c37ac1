/*
 * Checks how the Enter key ends an edit, reports the change and walks the focus from stop to stop,
 * asking the receiver for a new item when no stop is left. The fixture shows a filled grid in a
 * window and gives it the keyboard, because the tests send real key events and depend on which
 * widget has the focus. Other tests vary the stops through GetColDock, move with navigation keys
 * and the mouse, or let a dialog or the owner take the keyboard.
 */
#include "TallysheetTestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tallytest;
using namespace UI::grid;
using namespace Qt::StringLiterals;

namespace {

// A shown, focused grid of two items (the second locked) with a receiver.
struct WalkFixture : ::testing::Test {
    // Declared first and so destroyed last, after the members below.
    Window window;
    std::unique_ptr<ItemGrid> owned = std::make_unique<ItemGrid>();
    // The same grid that the unique_ptr above holds, as a plain pointer for the tests; set in
    // SetUp.
    ItemGrid* grid = nullptr;
    Receiver receiver;

    void SetUp() override
    {
        grid = window.add(owned);
        grid->InitByDialog(&window.top);
        grid->InitMsgRecive(&receiver);
        grid->ShowCtrl();
        grid->FillText(item(u"0"_s, {{u"A"_s, u"a"_s, u"1"_s}, {u"A2"_s, u"a2"_s, u"2"_s}})
                + item(u"1"_s, {{u"B"_s, u"b"_s, u"3"_s}}),
            1, 1);
        grid->setFocus();
        // Lets the pending show and focus events arrive before a test sends its first key.
        QApplication::processEvents();
    }

    // An open editor has the keyboard instead of the grid, so keys meant for it must go to the
    // focus widget. The grid stands in when no widget has the focus.
    QWidget* focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : grid; }

    void type(const QString& text)
    {
        // Every character is sent to the grid itself, even after the first one has opened an
        // editor.
        QTest::keyClicks(grid, text);
        QApplication::processEvents();
    }
    void enter()
    {
        // Goes to the editor while one is open, which ends the edit, and otherwise to the grid,
        // which just walks on.
        QTest::keyClick(focused(), Qt::Key_Return);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(WalkFixture, TypedValueIsReportedWithItemAndSubRowAndTheFocusWalksOn)
{
    grid->SelectCell(2, 3); // the sub-row of item 0, last column
    type(u"42"_s);
    ASSERT_NE(grid->GetCell(2, 3), nullptr);
    EXPECT_TRUE(grid->GetCell(2, 3)->IsEditing()) << "typing opens the editor";
    enter();

    EXPECT_FALSE(grid->GetCell(2, 3)->IsEditing());
    EXPECT_EQ(grid->GetItemText(2, 3), u"42"_s);
    ASSERT_EQ(receiver.changes.size(), 1u);
    // Grid row 2 is the second row of item 0, hence item 0 and sub-row 1.
    EXPECT_EQ(receiver.changes[0], (Change{2, 3, 0, 1, u"42"_s}));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1)) << "the next stop is column 1 of the next row";
    EXPECT_EQ(receiver.newRows, 0);
    EXPECT_EQ(grid->selected.back(), CCellID(3, 1)) << "the derived grid hears of the new cell";
}

TEST_F(WalkFixture, EnterWithoutEditStepsFromStopToStopAndAsksForANewItemAtTheEnd)
{
    grid->SelectCell(1, 1);
    // The stops are columns 1 and 3 of each row; column 2 is passed over. From (1, 1) five presses
    // reach (3, 3), the last stop.
    const std::vector<CCellID> expected = {{1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 3}};
    for (const CCellID& stop : expected) {
        enter();
        EXPECT_EQ(grid->GetFocusCell(), stop);
    }
    EXPECT_EQ(receiver.newRows, 0);
    enter();
    EXPECT_EQ(receiver.newRows, 1) << "no stop follows the last one";
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 3)) << "the focus stays";
    EXPECT_TRUE(receiver.changes.empty());
}

TEST_F(WalkFixture, SameTextAgainReportsNothing)
{
    grid->SelectCell(1, 3);
    // The editor opens and ends as usual, but the new text equals the old one, so there is no
    // change to tell. The walk still goes on from (1, 3) to (2, 1).
    type(u"1"_s); // the cell holds "1" already
    enter();
    EXPECT_TRUE(receiver.changes.empty());
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 1));
}

TEST_F(WalkFixture, LockedItemRefusesEdits)
{
    grid->SelectCell(3, 1);
    type(u"X"_s);
    EXPECT_FALSE(grid->GetCell(3, 1)->IsEditing());
    // No editor has opened, so this Enter goes to the grid and only moves the focus.
    enter();
    EXPECT_EQ(grid->GetItemText(3, 1), u"B"_s);
    EXPECT_TRUE(receiver.changes.empty());
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 3)) << "the walk goes on over locked cells";
}

TEST(TallysheetEnterWalk, AGridWithoutStopsAlwaysAsksForANewItem)
{
    struct NoStops : ItemGrid {
        // GetColDock decides at which cells the walk stops; here there are none.
        bool GetColDock(int, int) const override { return false; }
    };
    Window window;
    auto owned = std::make_unique<NoStops>();
    NoStops* grid = window.add(owned);
    grid->InitByDialog(&window.top);
    Receiver receiver;
    grid->InitMsgRecive(&receiver);
    grid->FillText(item(u"0"_s, {{u"A"_s, u""_s, u""_s}}) + item(u"0"_s, {{u"B"_s, u""_s, u""_s}}), 1, 1);
    grid->setFocus();
    // Each press must ask exactly once and leave the focus where it is, which also shows that a
    // search without a hit comes to an end.
    for (int i = 1; i <= 3; ++i) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(receiver.newRows, i);
        EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1));
    }
}

TEST(TallysheetEnterWalk, AStopInALaterRowIsFound)
{
    struct LateStop : ItemGrid {
        // Item A fills rows 1 and 2, so the only stop lies in the row of item B.
        bool GetColDock(int row, int col) const override { return row == 3 && col == 2; }
    };
    Window window;
    auto owned = std::make_unique<LateStop>();
    LateStop* grid = window.add(owned);
    grid->InitByDialog(&window.top);
    Receiver receiver;
    grid->InitMsgRecive(&receiver);
    grid->FillText(item(u"0"_s, {{u"A"_s, u""_s, u""_s}, {u""_s, u""_s, u""_s}}) + item(u"0"_s, {{u"B"_s, u""_s, u""_s}}), 1, 1);
    grid->setFocus();
    // From (1, 1) the search has to pass the rest of row 1 and all of row 2 before it finds the
    // stop.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(receiver.newRows, 1) << "the stop in the last row is reached once";
}

TEST_F(WalkFixture, NavigationKeysAndClicksTellTheDerivedGrid)
{
    grid->SelectCell(3, 2);
    // Cleared before each action, so that whatever is in the list afterwards came from that
    // action.
    grid->selected.clear();
    QTest::keyClick(grid, Qt::Key_PageUp);
    ASSERT_FALSE(grid->selected.empty());
    EXPECT_EQ(grid->selected.back(), grid->GetFocusCell());
    EXPECT_NE(grid->GetFocusCell(), CCellID(3, 2));

    grid->selected.clear();
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_FALSE(grid->selected.empty());
    EXPECT_EQ(grid->selected.back(), grid->GetFocusCell());

    grid->selected.clear();
    QRect rect;
    grid->GetCellRect(2, 3, &rect);
    // Cells are drawn in the viewport and the rectangle is used in its coordinates, so the click
    // goes there and not to the grid widget.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 3));
    ASSERT_FALSE(grid->selected.empty());
    EXPECT_EQ(grid->selected.back(), CCellID(2, 3));
}

TEST_F(WalkFixture, EnterInADialogTheGridOpensIsTheDialogs)
{
    grid->SelectCell(1, 1);
    QDialog dialog(grid); // as a derived grid's edit-by-dialog would
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new QPushButton(u"确定"_s, &dialog);
    // Return in a line edit presses the dialog's default button, which is connected to accept
    // below.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Shown with show, not exec, so that the test keeps control and can send the key itself.
    dialog.show();
    QApplication::processEvents();

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1)) << "no walk in the grid";
    EXPECT_EQ(receiver.newRows, 0);
}

// An owner whose recalculation rewrites the changed row and gives the grid the keyboard, as the
// main program's result view does: the editor the ending key opens next still has the keyboard,
// with its text selected, and what is typed there is stored in its own cell.
TEST_F(WalkFixture, TheNextEditorKeepsTheKeyboardWhateverTheOwnersRecalculationDoes)
{
    struct Recalculating : Receiver {
        void CellChange(CTallysheetCtrl* g, int row, int col, int item, int subRow, const QString& text) override
        {
            // Records the change first, then disturbs the grid. Column 3 is neither the start nor
            // the target of a key below, so the added "0" leaves the compared texts alone.
            Receiver::CellChange(g, row, col, item, subRow, text);
            g->SetItemText(row, 3, g->GetItemText(row, 3) + u'0');
            g->setFocus();
        }
    } owner;
    grid->InitMsgRecive(&owner);
    // The order of the rows matters, since only a changed text is reported. Each round leaves "x"
    // in its start column and "yz" in its target; the next goes the other way and so changes both
    // cells again. Two rounds in the same direction would type "x" over "x" and lose a report.
    const struct {
        const char* how;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int fromCol;
        int toCol;
    } keys[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 1, 2},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 2, 1},
        {"Right", Qt::Key_Right, Qt::NoModifier, 1, 2},
        {"Left", Qt::Key_Left, Qt::NoModifier, 2, 1},
    };
    for (const auto& k : keys) {
        owner.changes.clear();
        grid->SelectCell(1, k.fromCol);
        type(u"x"_s);
        QTest::keyClick(focused(), k.key, k.modifiers);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(focused());
        // The cast fails unless a line edit has the keyboard; the test stops here because the
        // pointer is used next.
        ASSERT_NE(editor, nullptr) << k.how << ": the keyboard is in " << focused()->metaObject()->className();
        EXPECT_TRUE(grid->GetCell(1, k.toCol)->IsEditing()) << k.how;
        // The whole text of the cell has to be selected, so that the Backspace below clears it.
        EXPECT_EQ(editor->selectedText(), grid->GetItemText(1, k.toCol)) << k.how;
        // Backspace edits the text; nothing but typed characters reaches the cell.
        QTest::keyClick(focused(), Qt::Key_Backspace);
        QTest::keyClicks(focused(), u"yz"_s);
        QTest::keyClick(focused(), Qt::Key_Return);
        QApplication::processEvents();

        EXPECT_EQ(grid->GetItemText(1, k.fromCol), u"x"_s) << k.how;
        EXPECT_EQ(grid->GetItemText(1, k.toCol), u"yz"_s) << k.how;
        // One report for the cell that was left and one for the editor opened next; the rewriting
        // of column 3 adds none.
        ASSERT_EQ(owner.changes.size(), 2u) << k.how;
        EXPECT_EQ(owner.changes[0], (Change{1, k.fromCol, 0, 0, u"x"_s})) << k.how;
        EXPECT_EQ(owner.changes[1], (Change{1, k.toCol, 0, 0, u"yz"_s})) << k.how;
        // A widget given to deleteLater stays a child until its DeferredDelete event is delivered.
        // Delivering those events now makes the count below show only editors that were really
        // left behind.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(grid->viewport()->findChildren<QLineEdit*>().size(), 0) << k.how;
    }
    // The local owner is about to go out of scope, so the grid must stop pointing to it.
    grid->InitMsgRecive(&receiver);
}
