// The colour button and its pop-up: drawing, the chosen cell, keys, the notifications.
#include "UiTestSupport.h"

#include "plotpad/widgets/ColorButton.h"
#include "plotpad/widgets/ColorPopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>

using namespace plotpadtest;

namespace {

// One colorNotify emission as the fixture records it. The tests compare runs of these, so the
// order of the notifications is checked along with their content.
struct Note {
    int code;
    UI::COLORREF colour;
    int id;
    // Compares code, colour and id together, which lets a whole std::vector<Note> be compared with
    // one EXPECT_EQ.
    bool operator==(const Note&) const = default;
};

class ColorButtonTest : public ::testing::Test {
protected:
    // The button is a child of parent, which owns it. The connection is made before a test touches
    // the button, so the notes hold what it sends from then on.
    ColorButtonTest()
    {
        parent.resize(200, 100);
        button = new CColorButton(&parent);
        button->SetControlId(1006);
        button->setGeometry(10, 10, 60, 24);
        QObject::connect(button, &CColorButton::colorNotify,
            [this](int code, UI::COLORREF colour, int id) { notes.push_back({code, colour, id}); });
    }
    // Opens the pop-up the way a user does, by clicking the button. The result belongs to that one
    // opening: after the pop-up closes, call this again for a new pointer.
    CColorPopup* open()
    {
        button->click();
        return button->popup();
    }
    // Delivers a key press straight to the widget, with no need for focus or an active window.
    // sendEvent returns after the handler has run, so results can be checked at once.
    void key(QWidget* w, int k)
    {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    QWidget parent;
    CColorButton* button;
    std::vector<Note> notes;
};

} // namespace

TEST_F(ColorButtonTest, ANewButtonDrawsTheDefaultColourInItsBox)
{
    EXPECT_EQ(button->GetColor(), UI::CLR_DEFAULT);
    const QImage image = button->grab().toImage();
    // A button left at CLR_DEFAULT paints its box in this grey. The pixel is in the button's own
    // coordinates and lies inside the colour box.
    EXPECT_EQ(image.pixel(12, 12), qRgb(171, 171, 171));
    button->SetColor(UI::RGB(255, 0, 0));
    EXPECT_EQ(button->grab().toImage().pixel(12, 12), qRgb(255, 0, 0));
}

TEST_F(ColorButtonTest, TheChosenCellFollowsTheColour)
{
    button->SetColor(UI::RGB(255, 0, 0));
    CColorPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->chosenCell(), 16);
    EXPECT_EQ(CColorPopup::tableName(16), QStringLiteral("Red"));
    // Opening itself sends WM_COLOR_DROPDOWN with the current colour, and it is the first note
    // because SetColor sent none.
    EXPECT_EQ(notes.front(), (Note {WM_COLOR_DROPDOWN, UI::RGB(255, 0, 0), 1006}));
    key(popup, Qt::Key_Escape);

    button->SetColor(UI::CLR_DEFAULT);
    EXPECT_EQ(open()->chosenCell(), CColorPopup::kDefaultBox);
    key(button->popup(), Qt::Key_Escape);

    // This colour has no cell in the table, so the custom box counts as the chosen one.
    button->SetColor(UI::RGB(1, 2, 3));
    EXPECT_EQ(open()->chosenCell(), CColorPopup::kCustomBox);
    key(button->popup(), Qt::Key_Escape);
}

TEST_F(ColorButtonTest, ArrowKeysWalkTheCells)
{
    button->SetColor(UI::RGB(40, 40, 40)); // cell 7
    CColorPopup* popup = open();
    // Eight presses end on cell 7, not on 15: the walk begins before cell 0 and takes no account
    // of the chosen cell.
    for (int i = 0; i < 8; ++i)
        key(popup, Qt::Key_Right);
    EXPECT_EQ(popup->hoveredCell(), 7);
    key(popup, Qt::Key_Right);
    EXPECT_EQ(popup->hoveredCell(), 8);
    // Moving onto a cell already reports its colour as a selection change, before anything is
    // accepted.
    EXPECT_EQ(notes.back(), (Note {WM_COLOR_SELCHANGE, CColorPopup::tableColour(8), 1006}));
    // From cell 8, 31 more steps reach 8 + 31 = 39, the last cell before the custom box.
    for (int i = 0; i < 31; ++i)
        key(popup, Qt::Key_Right);
    EXPECT_EQ(popup->hoveredCell(), 39);
    key(popup, Qt::Key_Right);
    EXPECT_EQ(popup->hoveredCell(), CColorPopup::kCustomBox);
    key(popup, Qt::Key_Right);
    EXPECT_EQ(popup->hoveredCell(), CColorPopup::kDefaultBox);
    key(popup, Qt::Key_Down);
    EXPECT_EQ(popup->hoveredCell(), 0);
    key(popup, Qt::Key_Up);
    EXPECT_EQ(popup->hoveredCell(), CColorPopup::kDefaultBox);
    key(popup, Qt::Key_Left);
    EXPECT_EQ(popup->hoveredCell(), CColorPopup::kCustomBox);

    // Enter on a cell takes its colour.
    key(popup, Qt::Key_Left); // 39, white
    // Each step of the walk may add notes, so they are dropped to leave those of the Return key.
    notes.clear();
    key(popup, Qt::Key_Return);
    const UI::COLORREF white = UI::RGB(255, 255, 255);
    // The close comes first, then the acceptance, then the change. The last is sent because white
    // differs from the colour the button had, and all three carry the new colour.
    const std::vector<Note> expected = {
        {WM_COLOR_CLOSEUP, white, 1006}, {WM_COLOR_SELENDOK, white, 1006}, {WM_COLOR_SELCHANGE, white, 1006}};
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(button->GetColor(), white);
    EXPECT_FALSE(button->isPopupActive());
}

TEST_F(ColorButtonTest, AClickOutsideCancelsAndTheSameColourSendsNoSelChange)
{
    button->SetColor(UI::RGB(0, 0, 255));
    CColorPopup* popup = open();
    key(popup, Qt::Key_Right); // hovers another colour
    notes.clear();
    // The position is relative to the pop-up, so negative coordinates lie outside it. The event
    // still goes to the pop-up itself.
    QMouseEvent outside(QEvent::MouseButtonPress, QPointF(-20, -20), QPointF(popup->mapToGlobal(QPoint(-20, -20))),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(popup, &outside);
    // Both notes carry the blue from before the opening, not the colour hovered since.
    const std::vector<Note> cancelled = {
        {WM_COLOR_CLOSEUP, UI::RGB(0, 0, 255), 1006}, {WM_COLOR_SELENDCANCEL, UI::RGB(0, 0, 255), 1006}};
    EXPECT_EQ(notes, cancelled);
    EXPECT_EQ(button->GetColor(), UI::RGB(0, 0, 255));
    // Pending events have to run before popup() is expected to be null. The old pointer is not
    // used after this.
    QApplication::processEvents();
    EXPECT_EQ(button->popup(), nullptr) << "the pop-up is gone";

    popup = open();
    notes.clear();
    // Releasing the button over the chosen cell accepts the same colour.
    const QPoint at = popup->cellRect(13).center();
    // A release alone is enough to choose a cell; no press over the pop-up comes before it.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(popup->mapToGlobal(at)), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(popup, &up);
    // The acceptance is still reported, but without WM_COLOR_SELCHANGE, since the accepted colour
    // equals the one the button already had.
    const std::vector<Note> same = {
        {WM_COLOR_CLOSEUP, UI::RGB(0, 0, 255), 1006}, {WM_COLOR_SELENDOK, UI::RGB(0, 0, 255), 1006}};
    EXPECT_EQ(notes, same);
}

TEST_F(ColorButtonTest, TheCustomBoxOpensTheColourDialog)
{
    CColorPopup* popup = open();
    key(popup, Qt::Key_Up); // default box
    key(popup, Qt::Key_Up); // custom box
    ASSERT_EQ(popup->hoveredCell(), CColorPopup::kCustomBox);
    notes.clear();
    // The driver has to exist before the key is sent, because the colour dialog opens and closes
    // inside that call.
    DialogDriver driver; // cancelled: the whole choice is
    key(popup, Qt::Key_Space);
    EXPECT_EQ(driver.seen, QStringList {QStringLiteral("QColorDialog")});
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().code, WM_COLOR_SELENDCANCEL);
    EXPECT_EQ(button->GetColor(), UI::CLR_DEFAULT);
}

TEST_F(ColorButtonTest, NearTheBottomOfTheScreenItOpensAbove)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    parent.move(0, 0);
    parent.show();
    // The point just under the button's lower left corner, where the pop-up's top left corner
    // belongs when there is room.
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    CColorPopup* popup = open();
    EXPECT_EQ(popup->geometry().topLeft(), below);
    key(popup, Qt::Key_Escape);

    // The button sits 10 down and is 24 high, so about 60 - 34 = 26 pixels remain under it, too
    // few for the pop-up.
    parent.move(0, screen.bottom() - 60);
    const QPoint top = button->mapToGlobal(QPoint(0, 0));
    popup = open();
    EXPECT_LT(popup->geometry().bottom(), top.y() + 1);
    // QRect::bottom() is the last row inside the rectangle. One more is the first row under the
    // pop-up, which has to be the button's top row: no gap and no overlap.
    EXPECT_EQ(popup->geometry().bottom() + 1, top.y()) << "right above the button";
    key(popup, Qt::Key_Escape);
    parent.hide();
}
