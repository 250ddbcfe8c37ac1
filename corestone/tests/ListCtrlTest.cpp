/*
 * Exercises three list controls on real, shown widgets: rows, columns and item states first, then
 * single selection, cells addressed by display position, the tip for clipped text, notifications
 * and painting. The tests start from the same small list built by makeList, and its column widths
 * of 60, 80 and 100 pixels explain the x positions used later. Mouse events go straight to the
 * viewport, whose coordinates match those of the item rectangles, while keys go to the list
 * itself.
 */
#include "TreeTestSupport.h"

#include "corestone/UI/list/ListCtrlEx.h"
#include "corestone/UI/list/ListCtrlEx2.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace UI;
using treetest::sendMouse;

namespace {

// A shown, focused list of three columns (60, 80, 100 pixels) and three rows.
template <class List>
std::unique_ptr<List> makeList()
{
    auto list = std::make_unique<List>();
    list->InsertColumn(0, QStringLiteral("名称"), LVCFMT_LEFT, 60);
    list->InsertColumn(1, QStringLiteral("规格"), LVCFMT_RIGHT, 80);
    list->InsertColumn(2, QStringLiteral("备注"), LVCFMT_CENTER, 100);
    for (int row = 0; row < 3; ++row) {
        list->InsertItem(row, QStringLiteral("r%1").arg(row));
        list->SetItemText(row, 1, QStringLiteral("s%1").arg(row));
        list->SetItemText(row, 2, QStringLiteral("n%1").arg(row));
    }
    list->setGeometry(40, 40, 400, 200);
    list->show();
    list->activateWindow();
    list->setFocus();
    // Lets the show, activation and focus requests take effect before a test sends input; the tip
    // test asserts that some widget has the focus.
    QApplication::processEvents();
    return list;
}

void moveMouse(CListCtrlEx& list, QPoint at)
{
    // No button is held, so this is plain hovering, which is what brings up the title tip.
    sendMouse(list.viewport(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

} // namespace

TEST(ListCtrl, RowsColumnsAndStates)
{
    auto list = makeList<CListCtrl>();
    // The column 规格 moves from index 1 to 2 and takes its texts, format and width along; the new
    // column starts with empty cells.
    list->InsertColumn(1, QStringLiteral("新"), LVCFMT_LEFT, 30); // later columns move right
    EXPECT_EQ(list->GetColumnCount(), 4);
    EXPECT_EQ(list->GetItemText(1, 2), QStringLiteral("s1"));
    EXPECT_EQ(list->GetItemText(1, 1), QString());
    EXPECT_EQ(list->GetColumnFormat(2), LVCFMT_RIGHT);
    EXPECT_EQ(list->GetColumnWidth(2), 80);

    // Deleting it moves them back, heads, formats, widths and texts.
    EXPECT_TRUE(list->DeleteColumn(1));
    // Three columns are left, with indexes 0 to 2, so 3 is refused and nothing is removed.
    EXPECT_FALSE(list->DeleteColumn(3));
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("规格"));
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("s1"));
    EXPECT_EQ(list->GetItemText(1, 2), QStringLiteral("n1"));
    EXPECT_EQ(list->GetColumnFormat(2), LVCFMT_CENTER);
    EXPECT_EQ(list->GetColumnWidth(1), 80);
    EXPECT_EQ(list->GetColumnWidth(2), 100);

    // An index past the end appends: 99 in a list of three rows becomes row 3.
    EXPECT_EQ(list->InsertItem(99, QStringLiteral("end")), 3);
    EXPECT_FALSE(list->SetItemText(7, 0, QStringLiteral("x")));
    // The second argument holds the new bits and the third is the mask of bits that may change.
    EXPECT_TRUE(list->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED));
    EXPECT_EQ(list->GetItemState(2, 0xFFFF), LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
    EXPECT_EQ(list->GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(list->GetNextSelectedItem(), 2);
    // The search starts behind the given row, so the one selected row is not found again.
    EXPECT_EQ(list->GetNextSelectedItem(2), -1);
    // Clears two bits through the mask; the selection is outside the mask and has to survive.
    list->SetItemState(2, 0, LVIS_FOCUSED | LVIS_DROPHILITED);
    EXPECT_EQ(list->GetItemState(2, 0xFFFF), LVIS_SELECTED);

    // A row is hit anywhere across the list's width.
    const QRect row1 = list->GetItemRect(1, LVIR_BOUNDS);
    EXPECT_EQ(list->HitTest(QPoint(5, row1.center().y())), 1);
    EXPECT_EQ(list->HitTest(QPoint(list->viewport()->width() - 3, row1.center().y())), 1);
    // Four rows do not fill the 200 pixel high list, so a point near the bottom lies below the
    // last row.
    EXPECT_EQ(list->HitTest(QPoint(5, list->viewport()->height() - 2)), -1);
}

TEST(ListCtrlEx2, OneSelectedRowAtATime)
{
    auto list = makeList<CListCtrlEx2>();
    list->Init();
    EXPECT_EQ(list->GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_EQ(list->GetCurSel(), -1);
    list->SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    list->SetCurSel(1); // nothing was selected: the others stay as they are
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->GetItemState(0, LVIS_FOCUSED), LVIS_FOCUSED);
    EXPECT_EQ(list->GetItemState(1, LVIS_FOCUSED), 0u);
    list->SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    // This time a row was selected before, so row 1 loses both its selection and its focus.
    // Compare the call above, which left the focus on row 0.
    list->SetCurSel(2);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(list->GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), 0u);
}

TEST(ListCtrlEx, SetCurSelRemembersTheRow)
{
    auto list = makeList<CListCtrlEx>();
    list->SetCurSel(1);
    EXPECT_EQ(list->GetCurSel(), 1);
    list->SetCurSel(2);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(list->GetItemState(1, LVIS_SELECTED), 0u);
    list->SetCurSel(-1);
    EXPECT_EQ(list->GetCurSel(), -1);
    // The remembered row is kept apart from the real selection; -1 clears both, while an index
    // without a row changes only what is remembered.
    EXPECT_EQ(list->GetRememberedSel(), -1);
    list->SetCurSel(9); // remembered, nothing selected
    EXPECT_EQ(list->GetRememberedSel(), 9);
    EXPECT_EQ(list->GetCurSel(), -1);

    list->ShowText(0, 2, QStringLiteral("备注文字"));
    EXPECT_EQ(list->GetItemText(0, 2), QStringLiteral("备注文字"));
    EXPECT_FALSE(list->SetFullRowSel(true)); // already drawn so
    // The result tells whether the setting changed, not what it is now.
    EXPECT_TRUE(list->SetFullRowSel(false));
    EXPECT_FALSE(list->GetFullRowSel());
}

TEST(ListCtrlEx, CellsByDisplayPosition)
{
    auto list = makeList<CListCtrlEx>();
    // From here a display position differs from a column index: position 0 is column 2, position 1
    // is column 0 and position 2 is column 1.
    list->header()->moveSection(2, 0); // display order: 备注, 名称, 规格
    EXPECT_EQ(list->GetTrueColumnWidth(0), 100);
    EXPECT_EQ(list->GetTrueColumnWidth(3), 0);
    EXPECT_EQ(list->GetTrueItemText(1, 0), QStringLiteral("n1"));
    EXPECT_EQ(list->GetTrueItemText(1, 2), QStringLiteral("s1"));
    // A position without a column yields this fixed text instead of an empty string, so callers
    // have to keep positions in range.
    EXPECT_EQ(list->GetTrueItemText(1, 5), QStringLiteral("We better never fall through to here!"));

    const int y = list->GetItemRect(1, LVIR_BOUNDS).center().y();
    int row = -1;
    int pos = -1;
    // Position 0 covers x 0 to 99 and position 1 covers 100 to 159, so x = 120 falls into position
    // 1, the column 名称.
    EXPECT_TRUE(list->HitTestRowCol(QPoint(120, y), row, pos));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(list->GetCellRect(1, 1).left(), 100);
    EXPECT_EQ(list->GetCellRect(1, 1).width(), 60);
    // The columns end at 60 + 80 + 100 = 240. The miss must also reset the position, which still
    // holds 1 from the hit before.
    EXPECT_FALSE(list->HitTestRowCol(QPoint(300, y), row, pos)); // right of the last column
    EXPECT_EQ(pos, -1);
}

TEST(ListCtrlEx, TitleTipShowsTextTooWideForItsCell)
{
    auto list = makeList<CListCtrlEx>();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    const QString wide = QStringLiteral("焊接H型钢 HN400×200×8×13 Q345B");
    list->SetItemText(1, 1, wide);
    CZTitleTip* tip = list->TitleTip();
    const int y = list->GetItemRect(1, LVIR_BOUNDS).center().y();

    moveMouse(*list, QPoint(20, list->GetItemRect(0, LVIR_BOUNDS).center().y())); // "r0" fits
    EXPECT_FALSE(tip->isVisible());
    // Column 1 covers x 60 to 139, and its text is far wider than those 80 pixels.
    moveMouse(*list, QPoint(100, y));
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->shownText(), wide);
    const QRect cell = list->GetCellRect(1, 1);
    // The text in the tip has to lie exactly over the text in the cell, which starts 5 pixels in;
    // the tip's own margin is therefore taken off again.
    EXPECT_EQ(tip->geometry().left(), list->viewport()->mapToGlobal(cell.topLeft()).x() + 5 - tip->GetHorzSpace());
    EXPECT_EQ(tip->height(), cell.height());
    EXPECT_EQ(tip->width(), QFontMetrics(list->font()).horizontalAdvance(wide) + 2 * tip->GetHorzSpace() + 2);

    // Leaving the cell or pressing a key hides it.
    moveMouse(*list, QPoint(200, y));
    EXPECT_FALSE(tip->isVisible());
    moveMouse(*list, QPoint(100, y));
    EXPECT_TRUE(tip->isVisible());
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_FALSE(tip->isVisible());

    // With reordered columns the tip shows the column displayed under the mouse.
    list->header()->moveSection(1, 0);
    // Column 1 is now displayed first and covers x 0 to 79. Were the position taken for a column
    // index, the short "r1" would be tested and no tip would appear.
    moveMouse(*list, QPoint(30, y));
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->shownText(), wide);
    moveMouse(*list, QPoint(350, y)); // right of the last column: no cell
    EXPECT_FALSE(tip->isVisible());
}

TEST(ListCtrlEx, TheFitTestKeepsTwelvePixels)
{
    auto list = makeList<CListCtrlEx>();
    const QFontMetrics metrics(list->font());
    QString text = QStringLiteral("M");
    // Grows the text to the longest run of M that takes at most 80 - 12 = 68 pixels in the list's
    // font, so the limit is met whatever font is in use.
    while (metrics.horizontalAdvance(text + u'M') <= 80 - 12)
        text += u'M';
    list->SetItemText(0, 1, text); // fits with 12 pixels to spare
    const int y = list->GetItemRect(0, LVIR_BOUNDS).center().y();
    moveMouse(*list, QPoint(100, y));
    EXPECT_FALSE(list->TitleTip()->isVisible());
    list->SetItemText(0, 1, text + u'M');
    // Another move in the same cell makes the list test the changed text; one more M takes it past
    // 68 pixels.
    moveMouse(*list, QPoint(101, y));
    EXPECT_TRUE(list->TitleTip()->isVisible());
}

TEST(ListCtrlEx, ClicksAndKeysNotifyTheOwner)
{
    auto list = makeList<CListCtrlEx>();
    QSignalSpy notices(list.get(), &CListCtrlEx::SelectionNotify);
    const QPoint row1 = list->GetItemRect(1, LVIR_BOUNDS).center();
    sendMouse(list->viewport(), QEvent::MouseButtonPress, row1, Qt::LeftButton, Qt::LeftButton);
    sendMouse(list->viewport(), QEvent::MouseButtonRelease, row1, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(list->GetCurSel(), 1);
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(list->GetCurSel(), 2);
    // One notice for the whole click, press and release together, and one for the key.
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices.at(0).at(1).toUInt(), CListCtrlEx::LVN_SELCHANGED_EX);

    // Alt+click edits the row's label instead.
    sendMouse(list->viewport(), QEvent::MouseButtonPress, row1, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    // Row 1 was pressed, yet the selection stays on row 2 and no notice is added.
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(list->GetCurSel(), 2);
    // The label editor is looked up only after pending events have run.
    QApplication::processEvents();
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("r1"));
}

TEST(ListCtrlEx, SelectedRowsAreDrawnWhole)
{
    auto list = makeList<CListCtrlEx>();
    list->SetTextBkColor(RGB(255, 255, 0));
    list->SetCurSel(1);
    // Lets pending updates run before the viewport is grabbed.
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const int y0 = list->GetItemRect(0, LVIR_BOUNDS).center().y();
    const int y1 = list->GetItemRect(1, LVIR_BOUNDS).center().y();
    const int right = list->viewport()->width() - 3; // past the last column
    EXPECT_EQ(image.pixelColor(right, y0), QColor(255, 255, 0));
    // The highlight of the active palette group is expected because makeList activated the window;
    // an inactive list may be drawn in another colour.
    EXPECT_EQ(image.pixelColor(right, y1), list->palette().color(QPalette::Active, QPalette::Highlight));
}
