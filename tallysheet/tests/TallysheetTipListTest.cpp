/*
 * Drives a grid and its suggestion pop-up with simulated key and mouse events and checks both
 * ends: what the pop-up lists and what the cell and its owner receive. TipFixture wires a shown
 * window, a grid, a recording receiver and a SizeTips provider before each test. A test puts text
 * in the number box, mostly through typeAt, then reads the listed lines, the cell text and the
 * reported changes. ReadOnlyTipFixture reuses that setup with a grid whose column 2 is never
 * edited in place.
 */
#include "TallysheetTestSupport.h"

#include "tallysheet/tip/DlgShowTipImp.h"
#include "tallysheet/tip/ShowTipText.h"

#include "corestone/UI/controls/ToolTipButton.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tallytest;
using namespace UI::grid;
using namespace Qt::StringLiterals;

namespace {

// Section sizes by code: the lines whose code starts with the typed digits.
class SizeTips : public CShowTipText {
public:
    // Refresh stores the box's text with SetImpString before this runs, so the filter sees the
    // current digits. Typing 1 lists 10, 12 and 15. The isEmpty test matters because every string
    // starts with an empty one: without it an empty box would list all entries.
    void FillTipLines(std::vector<QString>& lines) override
    {
        ++fills;
        for (const QString& line : entries)
            if (!GetImpString().isEmpty() && line.startsWith(GetImpString()))
                lines.push_back(line);
    }
    void FillTipSymbols(std::vector<QString>&) override {}
    QString AddByDialog(QWidget*) override
    {
        entries.push_back(added);
        return added;
    }
    std::vector<QString> entries = {u"10 H型钢 HW100"_s, u"12 工字钢 I12"_s, u"20 槽钢 C20"_s, u"15"_s};
    QString added;
    int fills = 0;
};

class TipGrid : public ItemGrid {
public:
    TipGrid()
        : ItemGrid(true)
    {
    }
    using CTallysheetCtrl::HideImportTip;
    using CTallysheetCtrl::SetShowTipText;
    using CTallysheetCtrl::ShowImportTip;
};

struct TipFixture : ::testing::Test {
    // Must stay ahead of `owned`: members are destroyed in reverse, so the grid leaves its parent
    // first. The other way round the window would delete its child grid and the unique_ptr would
    // delete it again.
    Window window;
    std::unique_ptr<TipGrid> owned = std::make_unique<TipGrid>();
    TipGrid* grid = nullptr;
    Receiver receiver;
    SizeTips tips;
    CDlgShowTipImp* tip = nullptr;

    void SetUp() override
    {
        grid = window.add(owned);
        grid->InitByDialog(&window.top);
        grid->InitMsgRecive(&receiver);
        grid->ShowCtrl();
        grid->FillText(item(u"0"_s, {{u"A"_s, u""_s, u""_s}}) + item(u"1"_s, {{u"B"_s, u""_s, u""_s}}), 1, 1);
        tip = grid->TipDialog();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `tip`
        // without a null check.
        ASSERT_NE(tip, nullptr);
        grid->SetShowTipText(&tips);
        grid->setFocus();
    }

    // Shows the tip beside the focus cell and types into the grid.
    void typeAt(int row, int col, const QString& text)
    {
        grid->SelectCell(row, col);
        QRect rect;
        grid->GetCellRect(row, col, &rect);
        grid->ShowImportTip(rect);
        QTest::keyClicks(grid, text);
        QApplication::processEvents();
    }

    QStringList listed() const
    {
        QStringList lines;
        for (int i = 0; i < tip->ListBox()->count(); ++i)
            lines << tip->ListBox()->item(i)->text();
        return lines;
    }
};

} // namespace

TEST_F(TipFixture, TypedDigitsFilterTheListBesideTheCell)
{
    typeAt(1, 1, u"1"_s);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->Edit()->text(), u"1"_s);
    EXPECT_EQ(tips.GetImpString(), u"1"_s);
    EXPECT_EQ(listed(), (QStringList{u"10 H型钢 HW100"_s, u"12 工字钢 I12"_s, u"15"_s}));
    EXPECT_TRUE(grid->GetCell(1, 1)->IsEditing()) << "the character also opens the cell's editor";

    // The open editor takes this 2, and the box is expected to keep its 1.
    QTest::keyClicks(grid->GetCell(1, 1)->GetEditWnd(), u"2"_s);
    // Letters never reach the number box.
    tip->Edit()->TypeChar(u"x"_s);
    EXPECT_EQ(tip->Edit()->text(), u"1"_s);

    QRect rect;
    grid->GetCellRect(1, 1, &rect);
    const QPoint expected = grid->viewport()->mapToGlobal(QPoint(rect.right() + 20, rect.bottom() + 20));
    EXPECT_EQ(tip->pos(), expected);

    // Too low for the grid: the tip's bottom meets the grid's client bottom.
    grid->resize(500, 200);
    QApplication::processEvents();
    grid->GetCellRect(2, 1, &rect);
    grid->ShowImportTip(rect);
    // The tip is 218 pixels high and the grid 200, so the expected y is negative: the tip starts
    // above the client area instead of hanging below it.
    EXPECT_EQ(tip->pos(), grid->viewport()->mapToGlobal(QPoint(rect.right() + 20, grid->viewport()->height() - tip->height())));
}

TEST_F(TipFixture, ChosenWithKeysTheValueReachesTheOwnerAndTheWalkGoesOn)
{
    typeAt(1, 1, u"1"_s);
    tip->ListBox()->setFocus();
    tip->ListBox()->setCurrentRow(0);
    // Down moves from the line of 10 to "12 工字钢 I12", whose last word is the value expected below.
    QTest::keyClick(tip->ListBox(), Qt::Key_Down);
    ASSERT_EQ(tip->ListBox()->currentRow(), 1);
    QTest::keyClick(tip->ListBox(), Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(grid->GetItemText(1, 1), u"I12"_s);
    ASSERT_FALSE(receiver.changes.empty());
    EXPECT_EQ(receiver.changes.back(), (Change{1, 1, 0, 0, u"I12"_s}));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 3));
}

TEST_F(TipFixture, DigitsTypedIntoTheListGoToTheTextBox)
{
    typeAt(1, 1, u"1"_s);
    tip->ListBox()->setFocus();
    QTest::keyClicks(tip->ListBox(), u"2"_s);
    EXPECT_EQ(tip->Edit()->text(), u"12"_s);
    EXPECT_EQ(listed(), QStringList{u"12 工字钢 I12"_s});
    // The refilled list has no selected line, so Enter takes the first one.
    QTest::keyClick(tip->Edit(), Qt::Key_Return);
    EXPECT_EQ(grid->GetItemText(1, 1), u"I12"_s);
}

TEST_F(TipFixture, DoubleClickPutsTheFirstWordInTheBoxAndTheLastInTheCell)
{
    typeAt(1, 1, u"2"_s);
    ASSERT_EQ(listed(), QStringList{u"20 槽钢 C20"_s});
    QListWidget* list = tip->ListBox();
    const QRect line = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QApplication::processEvents();

    EXPECT_EQ(tip->Edit()->text(), u"20"_s);
    EXPECT_EQ(grid->GetItemText(1, 1), u"C20"_s);
    EXPECT_EQ(receiver.changes.back(), (Change{1, 1, 0, 0, u"C20"_s}));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 3));
}

TEST_F(TipFixture, AChoiceEqualToTheCellOrIntoALockedItemIsNotReported)
{
    grid->SetItemText(1, 1, u"HW100"_s);
    // An empty string sends no keys: the pop-up appears while the box stays empty.
    typeAt(1, 3, u""_s);
    grid->SelectCell(1, 1);
    tip->Edit()->TypeChar(u"1"_s);
    // The first line for 1 ends in HW100, which the cell already holds: no change is reported, yet
    // the focus still moves on.
    tip->NotifyFini();
    EXPECT_TRUE(receiver.changes.empty());
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 3));

    grid->SelectCell(2, 1);
    // The box still holds 1, so HW100 is on offer again, but the cell in the item with marker 1
    // must keep its B.
    tip->NotifyFini();
    EXPECT_EQ(grid->GetItemText(2, 1), u"B"_s);
    EXPECT_TRUE(receiver.changes.empty());
}

TEST_F(TipFixture, HiddenGridDisconnectsTheTipAndAddByDialogRefreshes)
{
    typeAt(1, 1, u"3"_s);
    EXPECT_TRUE(listed().isEmpty());
    tips.added = u"33 角钢 L33"_s;
    tip->AddButton()->click();
    EXPECT_EQ(tip->Edit()->text(), u"33 角钢 L33"_s);
    EXPECT_EQ(listed(), QStringList{u"33 角钢 L33"_s});

    grid->HideCtrl();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->GetNotify(), nullptr);
    grid->ShowCtrl();
    EXPECT_EQ(tip->GetNotify(), static_cast<IDlgShowTipFini*>(grid));

    // Each refill raises the counter, so an equal count shows that none took place.
    const int fills = tips.fills;
    grid->SetShowTipText(&tips);
    EXPECT_EQ(tips.fills, fills) << "the same provider again changes nothing";
    grid->SetShowTipText(nullptr);
    EXPECT_EQ(tip->GetShowTipText(), &CShowTipText::Empty());
    EXPECT_TRUE(tip->Edit()->text().isEmpty());
}

namespace {

// A tip cell that is never edited in place, as the result grid's type cells: every key typed
// on it is the tip's.
class ReadOnlyTipGrid : public TipGrid {
public:
    bool GetColReadOnly(int, int, int col) const override { return col == 2; }
};

struct ReadOnlyTipFixture : TipFixture {
    // Runs before SetUp, which hands `owned` to the window and keeps its plain pointer; a swap
    // after that would leave `grid` dangling.
    ReadOnlyTipFixture() { owned = std::make_unique<ReadOnlyTipGrid>(); }
};

} // namespace

TEST_F(ReadOnlyTipFixture, BackspaceInTheGridTakesBackTheFiltersLastDigit)
{
    typeAt(1, 2, u"12"_s);
    ASSERT_EQ(tip->Edit()->text(), u"12"_s);
    ASSERT_FALSE(grid->GetCell(1, 2)->IsEditing());
    // The first Backspace cuts 12 to 1, which lists three lines again; the second empties the box
    // and with it the list.
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(tip->Edit()->text(), u"1"_s);
    EXPECT_EQ(tips.GetImpString(), u"1"_s);
    EXPECT_EQ(listed(), (QStringList{u"10 H型钢 HW100"_s, u"12 工字钢 I12"_s, u"15"_s}));
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_TRUE(tip->Edit()->text().isEmpty());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(grid->GetCell(1, 2)->IsEditing());

    // In the cell's editor Backspace stays the editor's.
    typeAt(1, 1, u"2"_s);
    QWidget* editor = grid->GetCell(1, 1)->GetEditWnd();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"0"_s);
    QTest::keyClick(editor, Qt::Key_Backspace);
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), u"2"_s);
    // Had the Backspace alone reached the box, its 2 would be gone.
    EXPECT_EQ(tip->Edit()->text(), u"2"_s);
}
