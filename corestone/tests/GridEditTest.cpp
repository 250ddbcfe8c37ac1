/*
 * Exercises editing in the cells of a CGridCtrl: how keys, input methods and clicks open a
 * CInPlaceEdit, how it ends, and what then reaches the cell. The fixture builds a focused grid
 * whose texts name their row and column, and an Owner that records notices and can veto the start
 * or end of an edit. A typical test sends a key to the grid, finds the visible editor, types into
 * it, ends it and lets pending events run before checking the cell. The last tests cover the
 * symbol picker, whose modal loops are driven by timers queued beforehand.
 */
#include "GridTestSupport.h"

#include "corestone/grid/DlgEditSymbolTbl.h"
#include "corestone/grid/DlgSpecSymbol.h"
#include "corestone/grid/InPlaceEdit.h"
#include "corestone/grid/VirtualKeys.h"

#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// Records the notices of a grid and answers the edit notices as told.
struct Owner : IGridNotifySink {
    // An answer of 0 lets the edit go on; the veto test uses -1, in the first to keep the editor
    // shut and in the second to discard the typed text.
    long beginAnswer = 0;
    long endAnswer = 0;
    QList<int> codes;
    // Each notice is recorded before it is answered, so a vetoed edit shows up in codes as well.
    long OnGridNotify(int, NMHDR* hdr) override
    {
        codes.append(hdr->code);
        if (hdr->code == GVN_BEGINLABELEDIT)
            return beginAnswer;
        if (hdr->code == GVN_ENDLABELEDIT)
            return endAnswer;
        return 0;
    }
};

struct EditFixture : ::testing::Test {
    std::unique_ptr<CGridCtrl> grid;
    Owner owner;

    void SetUp() override
    {
        grid = makeGrid(5, 4, 1, 1, 60, 20, QSize(400, 200));
        grid->SetOwner(&owner);
        for (int r = 1; r < 5; ++r)
            for (int c = 1; c < 4; ++c)
                grid->SetItemText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        // Filling the cells may mark them as modified; clearing the marks here means that a mark
        // seen later comes from the test's own edit.
        grid->SetModified(false);
        grid->activateWindow();
        grid->setFocus();
        QApplication::processEvents();
        grid->SetFocusCell(1, 1);
    }
    CInPlaceEdit* editor() { return grid->viewport()->findChild<CInPlaceEdit*>(); }
    // Looks for a visible editor, since a child search alone would also find one that is hidden
    // but not yet deleted. A null result therefore means that no edit is on screen.
    CInPlaceEdit* openEditor()
    {
        for (CInPlaceEdit* e : grid->viewport()->findChildren<CInPlaceEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Runs pending events; the tests call it after a key or click that ends an edit, before they
    // look at the cell, the focus or the next editor.
    void settle() { QApplication::processEvents(); }
};

TEST_F(EditFixture, TypingOpensTheEditorWithTheCharacterAndEnterCommits)
{
    QTest::keyClick(grid.get(), Qt::Key_X);
    CInPlaceEdit* edit = openEditor();
    ASSERT_NE(edit, nullptr);
    // The key that opens the editor is also its first character and replaces the old "r1c1", so
    // the later "+1" makes "x+1".
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
    EXPECT_TRUE(grid->IsItemEditing(1, 1));
    QTest::keyClicks(edit, QStringLiteral("+1"));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_FALSE(grid->IsItemEditing(1, 1));
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("x+1"));
    EXPECT_TRUE(grid->GetModified(1, 1));
    // Enter does not move on in the plain grid.
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1));
    EXPECT_TRUE(owner.codes.contains(GVN_BEGINLABELEDIT));
    EXPECT_TRUE(owner.codes.contains(GVN_ENDLABELEDIT));
}

TEST_F(EditFixture, EveryPrintableCharacterStartsEditingWithItself)
{
    // Space and the characters that share codes with the page and arrow keys included.
    const QString characters = QStringLiteral(" !\"#$%&'(a9中");
    // As Windows key codes, '%' is 0x25, the left arrow, and '!' is 0x21, page up. A grid that
    // confused characters with keys would move the focus from (2, 2) instead of opening an editor.
    for (QChar ch : characters) {
        grid->SetFocusCell(2, 2);
        // toLatin1 gives 0 for '中', so 'z' is typed in its place just to open an editor, which
        // Escape closes again before the input method event is sent.
        QTest::keyClick(grid.get(), ch.toLatin1() ? ch.toLatin1() : 'z', Qt::NoModifier);
        if (!ch.toLatin1()) {
            // Characters without a key come through the input method.
            QTest::keyClick(openEditor(), Qt::Key_Escape);
            settle();
            QInputMethodEvent ime(QString(), {});
            ime.setCommitString(QString(ch));
            QApplication::sendEvent(grid.get(), &ime);
        }
        CInPlaceEdit* edit = openEditor();
        ASSERT_NE(edit, nullptr) << int(ch.unicode());
        EXPECT_EQ(edit->text(), QString(ch)) << int(ch.unicode());
        // Were the first character selected, the next one typed would replace it.
        EXPECT_FALSE(edit->hasSelectedText());
        QTest::keyClick(edit, Qt::Key_Escape);
        settle();
        // Escape has put the old text back, so each round starts from the same cell content.
        EXPECT_EQ(grid->GetItemText(2, 2), QStringLiteral("r2c2"));
    }
}

TEST_F(EditFixture, InputMethodCompositionStartsAnEmptyEditor)
{
    // A composition in progress carries no committed text yet. The editor must open at once but
    // empty, so that the letters being composed do not end up in the cell.
    QInputMethodEvent preedit(QStringLiteral("gangban"), {});
    QApplication::sendEvent(grid.get(), &preedit);
    CInPlaceEdit* edit = openEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("钢板"));
    // Sent to whatever has the focus, not to the editor directly: the text arrives only if opening
    // the editor moved the focus to it in the middle of the composition.
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    EXPECT_EQ(edit->text(), QStringLiteral("钢板"));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("钢板"));

    // A whole committed word opens the editor with all of it.
    grid->SetFocusCell(2, 1);
    QInputMethodEvent word;
    word.setCommitString(QStringLiteral("槽钢"));
    QApplication::sendEvent(grid.get(), &word);
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(openEditor()->text(), QStringLiteral("槽钢"));
    QTest::keyClick(openEditor(), Qt::Key_Escape);
}

TEST_F(EditFixture, EscapeRestoresTheTextWithoutModifiedMark)
{
    QTest::keyClick(grid.get(), Qt::Key_Q);
    CInPlaceEdit* edit = openEditor();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("uux"));
    QTest::keyClick(edit, Qt::Key_Escape);
    settle();
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("r1c1"));
    EXPECT_FALSE(grid->GetModified(1, 1));
    // Neither the cell nor the grid as a whole may count as modified after an edit that was given
    // up.
    EXPECT_FALSE(grid->GetModified());
}

TEST_F(EditFixture, TabCommitsAndEditingGoesOnInTheNextCellTextSelected)
{
    QTest::keyClick(grid.get(), Qt::Key_7);
    QTest::keyClick(openEditor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("7"));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 2));
    CInPlaceEdit* next = openEditor();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetColumn(), 2);
    // With the whole text selected, the next character replaces it: typing 8 turns "r1c2" into
    // "8", not into "r1c28".
    EXPECT_EQ(next->selectedText(), QStringLiteral("r1c2"));

    // Opened by typing, the editor ends on an arrow key and editing goes on below.
    QTest::keyClick(next, Qt::Key_8);
    QTest::keyClick(next, Qt::Key_Down);
    settle();
    EXPECT_EQ(grid->GetItemText(1, 2), QStringLiteral("8"));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(openEditor()->GetRow(), 2);

    // Shift+Tab goes back.
    QTest::keyClick(openEditor(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 1));
    QTest::keyClick(openEditor(), Qt::Key_Escape);
}

TEST_F(EditFixture, KeypadEnterCommitsAndLongTextWidensTheEditor)
{
    QTest::keyClick(grid.get(), Qt::Key_W);
    CInPlaceEdit* edit = openEditor();
    ASSERT_NE(edit, nullptr);
    const int width = edit->width();
    QTest::keyClicks(edit, QStringLiteral("ide text that does not fit"));
    EXPECT_GT(edit->width(), width);
    // QRect::right is the last pixel inside the rectangle, so the limit is the viewport's width
    // minus 1. The editor grows with its text but must stop at that edge.
    EXPECT_LE(edit->geometry().right(), grid->viewport()->width() - 1);
    // The keypad's Enter has its own key code, distinct from Return, and must commit in the same
    // way.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("wide text that does not fit"));
}

TEST_F(EditFixture, EditorOpenedByF2KeepsTheTextAndArrowsMoveTheCaret)
{
    QTest::keyClick(grid.get(), Qt::Key_F2);
    CInPlaceEdit* edit = openEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("r1c1"));
    // The caret stands behind the four characters of "r1c1". In an editor opened by F2 the arrows
    // move within the text, whereas one opened by typing ends on them and moves to another cell.
    EXPECT_EQ(edit->cursorPosition(), 4);
    QTest::keyClick(edit, Qt::Key_Left);
    settle();
    ASSERT_EQ(openEditor(), edit);
    EXPECT_EQ(edit->cursorPosition(), 3);
    QTest::keyClick(edit, Qt::Key_Escape);
}

TEST_F(EditFixture, BracketKeys)
{
    // One row per key press on "a+b": the key, the caret or selection before it, then the text and
    // the caret or selection after it.
    struct Case {
        int key;
        int selStart, selLength; // selection before; length 0: caret at selStart
        const char* text;
        int caretOrSelStart, selectedLength;
    };
    // F6 puts round brackets at the caret or around the selection, F7 around the whole text, and
    // F8 does as F6 with square ones. The opening bracket shifts what follows by one: selecting
    // "b" at 2 gives "a+(b)" with "b" still selected, now at 3. With no selection, F6 at caret 1
    // gives "a()+b" and caret 2, between the brackets.
    const Case cases[] = {
        {Qt::Key_F6, 1, 0, "a()+b", 2, 0},
        {Qt::Key_F6, 2, 1, "a+(b)", 3, 1},
        {Qt::Key_F7, 1, 0, "(a+b)", 2, 0},
        {Qt::Key_F8, 1, 0, "a[]+b", 2, 0},
        {Qt::Key_F8, 0, 3, "[a+b]", 1, 3},
    };
    for (const Case& c : cases) {
        // Restores the text, because the round before committed its brackets to this cell.
        grid->SetItemText(3, 1, QStringLiteral("a+b"));
        grid->SetFocusCell(3, 1);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        CInPlaceEdit* edit = openEditor();
        ASSERT_NE(edit, nullptr);
        if (c.selLength)
            edit->setSelection(c.selStart, c.selLength);
        else
            edit->setCursorPosition(c.selStart);
        QTest::keyClick(edit, static_cast<Qt::Key>(c.key));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
        if (c.selectedLength) {
            EXPECT_EQ(edit->selectionStart(), c.caretOrSelStart) << c.text;
            EXPECT_EQ(edit->selectedText().size(), c.selectedLength) << c.text;
        } else {
            EXPECT_FALSE(edit->hasSelectedText()) << c.text;
            EXPECT_EQ(edit->cursorPosition(), c.caretOrSelStart) << c.text;
        }
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
        EXPECT_EQ(grid->GetItemText(3, 1), QString::fromLatin1(c.text));
    }
}

TEST_F(EditFixture, OwnerVetoes)
{
    owner.beginAnswer = -1;
    QTest::keyClick(grid.get(), Qt::Key_Z);
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_FALSE(grid->IsItemEditing(1, 1));

    owner.beginAnswer = 0;
    // Now the editor may open, but the owner refuses the result: Return closes it, and the cell
    // keeps its old text and gains no modified mark.
    owner.endAnswer = -1;
    QTest::keyClick(grid.get(), Qt::Key_Z);
    ASSERT_NE(openEditor(), nullptr);
    QTest::keyClick(openEditor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("r1c1"));
    EXPECT_FALSE(grid->GetModified(1, 1));
}

TEST_F(EditFixture, ReadOnlyCellsAndNonEditableGridsOpenNoEditor)
{
    grid->SetItemState(1, 1, grid->GetItemState(1, 1) | GVIS_READONLY);
    QTest::keyClick(grid.get(), Qt::Key_A);
    EXPECT_EQ(openEditor(), nullptr);
    grid->SetFocusCell(2, 2);
    grid->SetEditable(false);
    QTest::keyClick(grid.get(), Qt::Key_A);
    EXPECT_EQ(openEditor(), nullptr);
    // The grid is editable again and (2, 2) is not read-only, so only the key itself can be the
    // reason that Escape opens no editor.
    grid->SetEditable(true);
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    EXPECT_EQ(openEditor(), nullptr);
}

TEST_F(EditFixture, ClickingTheFocusCellAgainEditsIt)
{
    QRect rect;
    ASSERT_TRUE(grid->GetCellRect(2, 2, &rect));
    const QPoint at = rect.center();
    // The first click only moves the focus to the cell; it takes another click on the focused
    // cell, here after a wait of 300 ms, to open the editor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 2));
    EXPECT_EQ(openEditor(), nullptr);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at, 300);
    CInPlaceEdit* edit = openEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("r2c2"));
    // A click elsewhere ends the edit and keeps the text.
    edit->setText(QStringLiteral("changed"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.center().x(), rect.center().y() + 40));
    settle();
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(grid->GetItemText(2, 2), QStringLiteral("changed"));
}

TEST_F(EditFixture, F9InsertsTheSymbolChosenInThePicker)
{
    CInPlaceEdit::SetSymbolString(QStringLiteral("±×÷≤≥"));
    grid->SetItemText(1, 1, QStringLiteral("a+b"));
    QTest::keyClick(grid.get(), Qt::Key_F2);
    CInPlaceEdit* edit = openEditor();
    ASSERT_NE(edit, nullptr);
    edit->setSelection(1, 1);

    bool shown = false;
    // Queued before F9 is pressed, because that key click does not return until the modal dialog
    // has closed. The timer fires inside the dialog's own event loop and works on it from there.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CDlgSpecSymbol*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        shown = true;
        CGridCtrl* symbols = dlg->GetGrid();
        EXPECT_EQ(symbols->GetItemText(0, 1), QStringLiteral("×"));
        // A double click on an empty cell chooses nothing; on a symbol it ends the dialog.
        QRect empty, cell;
        symbols->GetCellRect(3, 3, &empty);
        symbols->GetCellRect(0, 1, &cell);
        QTest::mouseDClick(symbols->viewport(), Qt::LeftButton, Qt::NoModifier, empty.center());
        EXPECT_TRUE(dlg->isVisible());
        QTest::mouseDClick(symbols->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // Ends the dialog if the double click did not; otherwise its loop would keep running and
        // the test would hang.
        if (dlg->isVisible())
            dlg->reject();
    });
    QTest::keyClick(edit, Qt::Key_F9);
    EXPECT_TRUE(shown);
    // The same editor has to survive the loss of focus to the dialog. The selected "+" at 1 gives
    // way to the symbol, and the caret lands behind it, at 2.
    ASSERT_EQ(openEditor(), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("a×b"));
    EXPECT_EQ(edit->cursorPosition(), 2);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->GetItemText(1, 1), QStringLiteral("a×b"));
    // The symbols are set through a static function and are not tied to one editor, so later tests
    // would see them if they were not cleared.
    CInPlaceEdit::SetSymbolString(QString());
}

TEST(DlgSpecSymbol, CloseButtonEndsTheDialog)
{
    CDlgSpecSymbol dlg(QStringLiteral("αβ"));
    bool closed = false;
    // exec blocks until the dialog ends, so the click on the button has to be queued first.
    QTimer::singleShot(0, [&] {
        auto* close = dlg.findChild<QPushButton*>(QStringLiteral("close"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("关闭"));
        close->click();
        closed = !dlg.isVisible();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_TRUE(closed);

    // The symbol-table button shows its dialog; the symbols stay as they are.
    bool tableShown = false;
    QTimer::singleShot(0, [&] {
        // Three levels are nested here. The outer timer runs inside dlg.exec and queues the inner
        // one before its click opens the table dialog, which blocks in turn. The inner timer then
        // closes that dialog, the click returns, and reject ends the outer exec.
        QTimer::singleShot(0, [&] {
            if (auto* table = qobject_cast<CDlgEditSymbolTbl*>(QApplication::activeModalWidget())) {
                tableShown = table->windowTitle() == QStringLiteral("修改字符表");
                table->accept();
            }
        });
        dlg.findChild<QPushButton*>(QStringLiteral("editTable"))->click();
        dlg.reject();
    });
    dlg.exec();
    EXPECT_TRUE(tableShown);

    // Escape on the symbol grid cancels the dialog.
    QTimer::singleShot(0, [&] { QTest::keyClick(dlg.GetGrid(), Qt::Key_Escape); });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(dlg.GetGrid()->GetItemText(0, 0), QStringLiteral("α"));
    // No symbol was picked in any of the three runs of this dialog, so the choice is still a null
    // character.
    EXPECT_EQ(dlg.GetChosenSymbol(), QChar());
}

} // namespace
