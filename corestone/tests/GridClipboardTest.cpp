/*
 * Drives a CGridCtrl through copy, cut, paste, delete and drag and drop, then compares cell texts,
 * clipboard contents and cell states. The fixture supplies a shown and focused 6 by 5 grid with
 * one heading row and column, a known block of texts and a cleared clipboard. Input arrives as key
 * clicks, as mouse and drop events, or as direct calls such as PasteTextToGrid and OnDragEnter.
 * Text travels with tabs between fields and line breaks between rows. A subclass replaces the
 * interactive drag loop with an immediate drop on the same grid.
 */
#include "GridTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// A grid whose drag loop drops at a chosen cell of the same grid, as a user would.
class DropGrid : public CGridCtrl {
public:
    using CGridCtrl::CGridCtrl;
    // A test sets the target cell and the held keys before the drag begins, because the drop
    // happens within DoDragDrop.
    CCellID dropAt;
    Qt::KeyboardModifiers keys = Qt::NoModifier;
    int drags = 0;

protected:
    // Performs the whole drop inside the call: enter at the centre of dropAt, then drop there with
    // the action the enter step chose. The returned action matters to the source: in the dragging
    // test a move empties the source cells and a copy leaves them. IgnoreAction is the result when
    // the target has no rectangle, or when the enter or the drop is refused.
    Qt::DropAction DoDragDrop(QMimeData* data) override
    {
        ++drags;
        // This override owns the data, so the early returns free it too.
        std::unique_ptr<QMimeData> owned(data);
        QRect rect;
        if (!GetCellRect(dropAt, &rect))
            return Qt::IgnoreAction;
        const Qt::DropAction action = OnDragEnter(data, keys, rect.center());
        if (action == Qt::IgnoreAction || !OnDrop(data, action, rect.center()))
            return Qt::IgnoreAction;
        return action;
    }
};

struct ClipboardFixture : ::testing::Test {
    std::unique_ptr<DropGrid> grid;
    void SetUp() override
    {
        // Row 0 and column 0 are fixed, which leaves cells (1, 1) to (5, 4) for the texts.
        grid = std::make_unique<DropGrid>(6, 5, 1, 1);
        grid->setFrameStyle(QFrame::NoFrame);
        for (int c = 0; c < 5; ++c)
            grid->SetColumnWidth(c, 50);
        for (int r = 0; r < 6; ++r)
            grid->SetRowHeight(r, 20);
        // Five columns of 50 and six rows of 20 need 250 by 120 pixels, so the frameless grid fits
        // whole and the tests can aim at cells without scrolling.
        grid->resize(300, 200);
        grid->show();
        grid->activateWindow();
        grid->setFocus();
        // Showing, activation and focus work through events, which must be handled before a test
        // sends keys.
        QApplication::processEvents();
        const QStringList texts = {QStringLiteral("a"), QStringLiteral("钢板"), QStringLiteral("c"),
            QStringLiteral("d 1"), QStringLiteral(""), QStringLiteral("f")};
        // Fills two rows of three: i = 4 gives row 1 + 4 / 3 = 2 and column 1 + 4 % 3 = 2, the
        // empty text that shows up in copies as two tabs in a row.
        for (int i = 0; i < 6; ++i)
            grid->SetItemText(1 + i / 3, 1 + i % 3, texts[i]);
        // The clipboard belongs to the application, not to the grid, so text from an earlier test
        // would otherwise still be there.
        QApplication::clipboard()->clear();
    }
    QString clipText() { return QApplication::clipboard()->text(); }
};

TEST_F(ClipboardFixture, CopyABlockAndPasteItElsewhere)
{
    grid->SetFocusCell(1, 1);
    grid->SetSelectedRange(1, 1, 2, 3);
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    // Rows are joined with CR LF and nothing follows the last one; the empty cell (2, 2) still
    // keeps its field.
    EXPECT_EQ(clipText(), QStringLiteral("a\t钢板\tc\r\nd 1\t\tf"));
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/plain")));

    // Selection and focus both name (4, 2), so the 2 by 3 block lands on rows 4 and 5, columns 2
    // to 4, ending exactly at the grid's last cell.
    grid->SetSelectedRange(4, 2, 4, 2);
    grid->SetFocusCell(4, 2);
    QTest::keyClick(grid.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->GetItemText(4, 2), QStringLiteral("a"));
    EXPECT_EQ(grid->GetItemText(4, 3), QStringLiteral("钢板"));
    EXPECT_EQ(grid->GetItemText(4, 4), QStringLiteral("c"));
    EXPECT_EQ(grid->GetItemText(5, 2), QStringLiteral("d 1"));
    EXPECT_EQ(grid->GetItemText(5, 3), QStringLiteral(""));
    EXPECT_EQ(grid->GetItemText(5, 4), QStringLiteral("f"));
    EXPECT_TRUE(grid->GetModified(5, 4));
    // The pasted block is the new selection.
    EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(4, 2, 5, 4));
}

TEST_F(ClipboardFixture, CopyOfAnIrregularSelectionLeavesEmptyFields)
{
    grid->SetSelectedRange(1, 1, 1, 1);
    // Adds (2, 3) to the selection through its state bit, leaving (1, 1) selected. The copy then
    // spans the block around both, rows 1 to 2 and columns 1 to 3, and the four unselected cells
    // in it become empty fields.
    grid->SetItemState(2, 3, grid->GetItemState(2, 3) | GVIS_SELECTED);
    // The caller owns the returned data, hence the unique_ptr and the reset further down.
    std::unique_ptr<QMimeData> data(grid->CopyTextFromGrid());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("a\t\t\r\n\t\tf"));
    // A hidden column leaves no field.
    grid->SetColumnWidth(2, 0);
    data.reset(grid->CopyTextFromGrid());
    EXPECT_EQ(data->text(), QStringLiteral("a\t\r\n\tf"));
    // A range of -1 clears the selection, and with nothing selected the copy yields a null pointer
    // instead of empty data.
    grid->SetSelectedRange(-1, -1, -1, -1);
    EXPECT_EQ(grid->CopyTextFromGrid(), nullptr);
}

TEST_F(ClipboardFixture, PasteSplitsAtTabsAndLineBreaksOnly)
{
    struct Case {
        QString text;
        QStringList row1, row2; // texts of columns 1..3 of rows 3 and 4 afterwards
    };
    // A comma does not split a field, and a final line break adds no row. In the third case a bare
    // LF ends a row too, " r " loses its outer spaces, and the field between two tabs empties its
    // cell. Column 3 of that case's first row keeps its "x" because the line has only two fields.
    const Case cases[] = {
        {QStringLiteral("1,234"), {QStringLiteral("1,234"), QStringLiteral("x"), QStringLiteral("x")},
            {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")}},
        {QStringLiteral("p\tq\r\n"), {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("x")},
            {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")}},
        {QStringLiteral("\tq\n r \t\ts"), {QStringLiteral(""), QStringLiteral("q"), QStringLiteral("x")},
            {QStringLiteral("r"), QStringLiteral(""), QStringLiteral("s")}},
        // An empty line and a tab at a line's end change nothing.
        {QStringLiteral("\r\nk\t"), {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")},
            {QStringLiteral("k"), QStringLiteral("x"), QStringLiteral("x")}},
    };
    for (const Case& c : cases) {
        // Filling with "x" before each case tells a cell emptied by the paste from one it never
        // touched.
        for (int r = 3; r <= 5; ++r)
            for (int col = 1; col <= 4; ++col)
                grid->SetItemText(r, col, QStringLiteral("x"));
        QMimeData data;
        data.setText(c.text);
        ASSERT_TRUE(grid->PasteTextToGrid(CCellID(3, 1), &data, true));
        for (int col = 1; col <= 3; ++col) {
            EXPECT_EQ(grid->GetItemText(3, col), c.row1[col - 1]) << c.text.toStdString();
            EXPECT_EQ(grid->GetItemText(4, col), c.row2[col - 1]) << c.text.toStdString();
        }
        // Row 5 lies below the two lines a case can fill, so a change here would mean a row too
        // many.
        EXPECT_EQ(grid->GetItemText(5, 1), QStringLiteral("x"));
    }
}

TEST_F(ClipboardFixture, PasteSkipsHiddenRowsAndKeepsReadOnlyAndVetoedCells)
{
    // A height of 0 hides row 4, so the second line of the paste goes to row 5: "w" lands in (5,
    // 1), while "y" meets the read-only (5, 2) and is dropped without failing the paste.
    grid->SetRowHeight(4, 0);
    grid->SetItemState(5, 2, grid->GetItemState(5, 2) | GVIS_READONLY);
    QMimeData data;
    data.setText(QStringLiteral("u\tv\r\nw\ty"));
    // With false as the last argument the pasted cells are not selected, which the count of 0
    // below confirms.
    ASSERT_TRUE(grid->PasteTextToGrid(CCellID(3, 1), &data, false));
    EXPECT_EQ(grid->GetItemText(3, 1), QStringLiteral("u"));
    EXPECT_EQ(grid->GetItemText(4, 1), QStringLiteral(""));
    EXPECT_EQ(grid->GetItemText(5, 1), QStringLiteral("w"));
    EXPECT_EQ(grid->GetItemText(5, 2), QStringLiteral(""));
    EXPECT_EQ(grid->GetSelectedCount(), 0);

    // No text, a read-only start or a grid that cannot be edited refuse the paste.
    QMimeData empty;
    EXPECT_FALSE(grid->PasteTextToGrid(CCellID(3, 1), &empty, true));
    EXPECT_FALSE(grid->PasteTextToGrid(CCellID(5, 2), &data, true));
    grid->SetEditable(false);
    EXPECT_FALSE(grid->PasteTextToGrid(CCellID(3, 1), &data, true));
}

TEST_F(ClipboardFixture, DeleteAndCutEmptyTheSelectedCells)
{
    grid->SetFocusCell(1, 1);
    grid->SetSelectedRange(1, 1, 1, 2);
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral(""));
    EXPECT_EQ(grid->GetItemText(1, 2), QStringLiteral(""));
    EXPECT_EQ(grid->GetItemText(1, 3), QStringLiteral("c"));
    // Delete types nothing: no editor opened.
    EXPECT_FALSE(grid->IsItemEditing(1, 1));

    grid->SetSelectedRange(2, 1, 2, 3);
    QTest::keyClick(grid.get(), Qt::Key_X, Qt::ControlModifier);
    // Cut puts the text on the clipboard before the cells are emptied; the other order would leave
    // only tabs here.
    EXPECT_EQ(clipText(), QStringLiteral("d 1\t\tf"));
    EXPECT_EQ(grid->GetItemText(2, 1), QStringLiteral(""));
    EXPECT_EQ(grid->GetItemText(2, 3), QStringLiteral(""));
}

TEST_F(ClipboardFixture, TheGridsKeysComeBeforeTheWindowsShortcuts)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* inner = new CGridCtrl(3, 3, 1, 1);
    layout->addWidget(inner);
    int triggered = 0;
    auto* copy = new QAction(&window);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut becomes active in the window only once the action is added to a widget; being
    // its child is not enough.
    window.addAction(copy);
    QObject::connect(copy, &QAction::triggered, [&] { ++triggered; });
    window.show();
    window.activateWindow();
    inner->setFocus();
    QApplication::processEvents();
    inner->SetItemText(1, 1, QStringLiteral("mine"));
    inner->SetFocusCell(1, 1);
    inner->SetSelectedRange(1, 1, 1, 1);
    QTest::keyClick(inner, Qt::Key_C, Qt::ControlModifier);
    // Qt offers a key to the focused widget as a shortcut override before it triggers an action.
    // The grid has to claim Ctrl+C at that point, or the action would take the key and the grid
    // would copy nothing.
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(clipText(), QStringLiteral("mine"));
}

TEST_F(ClipboardFixture, DropCopiesWithCtrlAndRefusesReadOnlyCells)
{
    grid->EnableDragAndDrop(true);
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    QRect target;
    ASSERT_TRUE(grid->GetCellRect(4, 4, &target));
    // The held keys choose the action: Ctrl gives a copy, no key a move. The enter step also
    // highlights the target cell, and the drop has to remove that highlight again.
    EXPECT_EQ(grid->OnDragEnter(&data, Qt::ControlModifier, target.center()), Qt::CopyAction);
    EXPECT_TRUE(grid->GetItemState(4, 4) & GVIS_DROPHILITED);
    EXPECT_EQ(grid->OnDragOver(&data, Qt::NoModifier, target.center()), Qt::MoveAction);
    EXPECT_TRUE(grid->OnDrop(&data, Qt::CopyAction, target.center()));
    EXPECT_EQ(grid->GetItemText(4, 4), QStringLiteral("dropped"));
    EXPECT_FALSE(grid->GetItemState(4, 4) & GVIS_DROPHILITED);

    grid->SetItemState(5, 4, grid->GetItemState(5, 4) | GVIS_READONLY);
    ASSERT_TRUE(grid->GetCellRect(5, 4, &target));
    EXPECT_EQ(grid->OnDragEnter(&data, Qt::NoModifier, target.center()), Qt::IgnoreAction);
    // The drop checks the target itself and does not rely on the caller having respected the
    // refusal of the enter step.
    EXPECT_FALSE(grid->OnDrop(&data, Qt::MoveAction, target.center()));
    EXPECT_EQ(grid->GetItemText(5, 4), QStringLiteral(""));

    // With dragging switched off even an ordinary, writable cell refuses the data.
    grid->EnableDragAndDrop(false);
    ASSERT_TRUE(grid->GetCellRect(4, 3, &target));
    EXPECT_EQ(grid->OnDragEnter(&data, Qt::NoModifier, target.center()), Qt::IgnoreAction);
}

TEST_F(ClipboardFixture, DropEventsOnTheWindowPasteTheText)
{
    grid->EnableDragAndDrop(true);
    QMimeData data;
    data.setText(QStringLiteral("from\tafar"));
    QRect heading, target;
    ASSERT_TRUE(grid->GetCellRect(0, 2, &heading));
    ASSERT_TRUE(grid->GetCellRect(3, 2, &target));
    QWidget* view = grid->viewport();
    // Entering over a heading, then moving onto a cell.
    QDragEnterEvent enter(heading.center(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(view, &enter);
    // Accepted although a heading cannot take the text: Qt sends no move events to a widget that
    // ignored the enter event, so a refusal here would shut out the cells as well.
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(target.center(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(grid->GetItemState(3, 2) & GVIS_DROPHILITED);
    QDropEvent drop(QPointF(target.center()), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    // The tab splits dropped text just as it does in a paste, filling (3, 2) and its right
    // neighbour.
    EXPECT_EQ(grid->GetItemText(3, 2), QStringLiteral("from"));
    EXPECT_EQ(grid->GetItemText(3, 3), QStringLiteral("afar"));
    EXPECT_FALSE(grid->GetItemState(3, 2) & GVIS_DROPHILITED);
}

TEST_F(ClipboardFixture, DraggingCellsMovesTheirTextWithinTheGrid)
{
    grid->EnableDragAndDrop(true);
    QWidget* view = grid->viewport();
    QRect a, b;
    ASSERT_TRUE(grid->GetCellRect(1, 1, &a));
    ASSERT_TRUE(grid->GetCellRect(1, 2, &b));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, a.center());
    // Built by hand so that the event reports the left button as held, with no button as its
    // cause; that is how a move during a drag selection looks.
    QMouseEvent over(QEvent::MouseMove, QPointF(b.center()), view->mapToGlobal(QPointF(b.center())), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &over);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, b.center());
    ASSERT_EQ(grid->GetSelectedCount(), 2);

    // Moved one column to the right, over itself: the target keeps the moved text.
    grid->dropAt = CCellID(1, 2);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, a.center(), 300);
    // A move of 5 pixels from a press inside the selection starts a drag instead of a new
    // selection. The drop has already happened when sendEvent returns, because DoDragDrop runs
    // within it.
    QMouseEvent drag(QEvent::MouseMove, QPointF(a.center() + QPoint(5, 0)),
        view->mapToGlobal(QPointF(a.center() + QPoint(5, 0))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, a.center());
    EXPECT_EQ(grid->drags, 1);
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral(""));
    // Cell (1, 2) is both source and target. Emptying every source cell after the drop would erase
    // the "a" just placed there, so only (1, 1) may end up empty.
    EXPECT_EQ(grid->GetItemText(1, 2), QStringLiteral("a"));
    EXPECT_EQ(grid->GetItemText(1, 3), QStringLiteral("钢板"));

    // With Ctrl the source stays.
    grid->SetSelectedRange(2, 1, 2, 1);
    grid->dropAt = CCellID(5, 1);
    // DropGrid passes these keys to OnDragEnter, which answers with a copy, and that action
    // returned to the grid keeps "d 1" in (2, 1).
    grid->keys = Qt::ControlModifier;
    grid->OnBeginDrag();
    EXPECT_EQ(grid->GetItemText(2, 1), QStringLiteral("d 1"));
    EXPECT_EQ(grid->GetItemText(5, 1), QStringLiteral("d 1"));
}

} // namespace
