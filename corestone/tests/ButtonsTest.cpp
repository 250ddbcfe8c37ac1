/*
 * Drives buttons, links and recorded command states without a user: mouse and leave events are
 * built by hand and passed to QApplication::sendEvent, which returns after the handler has run, so
 * the next line can check the result. Painted output is read back by grabbing the widget into an
 * image, and other state through accessors. Images are filled with solid colours so that one pixel
 * tells which section was drawn. Each test builds its own widgets, but within a test the steps
 * build on the state left by earlier ones.
 */
#include "corestone/UI/controls/HyperLink.h"
#include "corestone/UI/controls/MenuButton.h"
#include "corestone/UI/controls/MyCmdUI.h"
#include "corestone/UI/controls/ToolTipButton.h"

#include "platform/testsupport/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace UI;

namespace {

// The four 16-pixel sections cover all 64 columns, which matters because a new QImage starts with
// undefined pixels.
QImage fourStateStrip()
{
    QImage strip(64, 16, QImage::Format_RGB32);
    QPainter p(&strip);
    p.fillRect(0, 0, 16, 16, Qt::red);
    p.fillRect(16, 0, 16, 16, Qt::green);
    p.fillRect(32, 0, 16, 16, Qt::blue);
    p.fillRect(48, 0, 16, 16, Qt::yellow);
    // Drawn after the red so that it replaces the corner; the probe at (8, 8) still meets red.
    p.fillRect(0, 0, 2, 2, QColor(192, 192, 192));
    return strip;
}

// Grabbing makes the widget paint itself even if it was never shown, so the result reflects its
// state at the moment of the call.
QRgb pixelShown(QWidget& widget, QPoint at)
{
    return widget.grab().toImage().pixel(at);
}

} // namespace

TEST(BitmapButton, ShowsTheQuarterOfItsState)
{
    CToolTipRessourceButton button;
    ASSERT_TRUE(button.LoadBitmap(fourStateStrip()));
    // The button takes the size of one section: 64 / 4 = 16 wide.
    EXPECT_EQ(button.size(), QSize(16, 16));
    EXPECT_EQ(pixelShown(button, {8, 8}), qRgb(255, 0, 0));
    // Light grey became the button face.
    EXPECT_EQ(pixelShown(button, {0, 0}), QApplication::palette().color(QPalette::Button).rgb());

    // Down selects the second quarter, green; it is undone before the hover check so that hover is
    // tested by itself.
    button.setDown(true);
    EXPECT_EQ(pixelShown(button, {8, 8}), qRgb(0, 255, 0));
    button.setDown(false);

    // Hover has to come from an enter event, since the real pointer is not moved; it selects the
    // third quarter, and leaving returns to the first.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(pixelShown(button, {8, 8}), qRgb(0, 0, 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(pixelShown(button, {8, 8}), qRgb(255, 0, 0));

    button.setEnabled(false);
    EXPECT_EQ(pixelShown(button, {8, 8}), qRgb(255, 255, 0));

    // A path that cannot be read gives false.
    EXPECT_FALSE(button.LoadBitmap(QStringLiteral("/nonexistent/strip.png")));
}

TEST(ToolbarImages, GreyBecomesButtonFaceAndBlackIsTransparent)
{
    QImage plain(16, 15, QImage::Format_RGB32);
    plain.fill(qRgb(10, 20, 30));
    // QImage shares its pixels until one side is written to, so this cheap copy keeps the old
    // content for the comparison.
    const QImage before = plain;
    ReplaceBackgroundColor(&plain);
    EXPECT_EQ(plain, before);

    // 32 columns hold two images of 16. The black pixel falls in the first; the red one at x = 20
    // falls in the second, at 20 - 16 = 4.
    QImage strip(32, 15, QImage::Format_RGB32);
    strip.fill(qRgb(192, 192, 192));
    strip.setPixel(3, 3, qRgb(0, 0, 0));
    strip.setPixel(20, 4, qRgb(200, 0, 0));
    const QList<QPixmap> images = MakeToolbarImageList(strip);
    ASSERT_EQ(images.size(), 2);
    // Converted to a format with alpha so that transparency can be read from the pixel.
    const QImage first = images[0].toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(first.pixel(3, 3)), 0);
    // Alpha is forced to opaque on both sides, which leaves just the colour to compare.
    EXPECT_EQ(first.pixel(5, 5) | 0xFF000000, QApplication::palette().color(QPalette::Button).rgb() | 0xFF000000);
    EXPECT_EQ(images[1].toImage().pixel(4, 4), qRgb(200, 0, 0));
}

TEST(ToolTipButton, KeepsItsTextWhileInactive)
{
    CToolTipButton button;
    button.SetToolTipText(nullptr, true);
    EXPECT_TRUE(button.toolTip().isEmpty());
    const QString text = QStringLiteral("提示");
    // An inactive text is remembered by the button but kept from Qt's own tool tip, so nothing
    // would pop up.
    button.SetToolTipText(&text, false);
    EXPECT_TRUE(button.toolTip().isEmpty());
    EXPECT_EQ(button.toolTipText(), text);
    button.SetToolTipText(&text, true);
    EXPECT_EQ(button.toolTip(), text);
}

TEST(CmdUI, RecordedStateIsAppliedAtTheEnd)
{
    QAction action;
    // Starts enabled so that the disabled state found below must come from the recorder, which
    // ended without a call to Enable.
    action.setEnabled(true);
    { CMyCmdUI neverEnabled(&action); }
    EXPECT_FALSE(action.isEnabled());
    {
        CMyCmdUI recorder(&action);
        recorder.Enable(true);
        // The recorder answers from what it has recorded, while the action still holds its old
        // state.
        EXPECT_TRUE(recorder.IsEnable());
        EXPECT_FALSE(action.isEnabled()); // not before the recorder ends
    }
    EXPECT_TRUE(action.isEnabled());
}

namespace {

// Replaces the opening step: it keeps the address and returns a chosen result code, so a click
// starts no browser and failures can be produced at will.
class FailingLink : public CHyperLink {
public:
    using CHyperLink::CHyperLink;
    int code = 26;
    QString opened;

protected:
    int GotoURL(const QString& url) override
    {
        opened = url;
        return code;
    }
};

void click(QWidget& widget, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Qt's buttons argument describes the state after the event, hence no button is held on
    // release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

} // namespace

TEST(HyperLink, AddressAndTextStandInForEachOther)
{
    // The first argument is the text and the second the address; whichever is empty is taken from
    // the other.
    CHyperLink textOnly(QStringLiteral("https://example.com/a"), QString());
    EXPECT_EQ(textOnly.GetURL(), QStringLiteral("https://example.com/a"));
    CHyperLink addressOnly(QString(), QStringLiteral("https://example.com/b"));
    EXPECT_EQ(addressOnly.text(), QStringLiteral("https://example.com/b"));
}

TEST(HyperLink, ColoursAndUnderlineFollowTheMouse)
{
    CHyperLink link(QStringLiteral("官网"), QStringLiteral("https://example.com"));
    EXPECT_EQ(link.currentColour(), QColor(0, 0, 238));
    EXPECT_FALSE(link.font().underline());
    link.SetColours(QColor(1, 2, 3), QColor(4, 5, 6));
    // The hover colour was not passed, so it comes from the palette's highlight.
    EXPECT_EQ(link.GetHoverColour(), QApplication::palette().color(QPalette::Highlight));

    // A move inside the link is enough to start hovering; no enter event is sent.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), link.mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&link, &move);
    EXPECT_TRUE(link.isOver());
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.currentColour(), link.GetHoverColour());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.isOver());
    EXPECT_FALSE(link.font().underline());

    // With this mode the underline no longer depends on the mouse, which has already left.
    link.SetUnderline(CHyperLink::ulAlways);
    EXPECT_TRUE(link.font().underline());
    link.SetVisited(true);
    EXPECT_EQ(link.currentColour(), QColor(4, 5, 6));
}

TEST(HyperLink, FittingKeepsTheEdgeItsAlignmentNames)
{
    struct Case {
        Qt::Alignment alignment;
        const char* name;
    };
    for (const Case& c : {Case{Qt::AlignLeft | Qt::AlignTop, "left top"}, Case{Qt::AlignRight | Qt::AlignTop, "right top"},
                          Case{Qt::AlignHCenter | Qt::AlignVCenter, "centred"}}) {
        QWidget parent;
        // Declared after its parent so that it is destroyed first and detaches itself; in the
        // other order the parent would delete an object on the stack.
        CHyperLink link(QStringLiteral("下载"), QStringLiteral("https://example.com"), &parent);
        // Fitting is off while the large rectangle is set, so that switching it on has a known
        // rectangle to shrink.
        link.SetAutoSize(false);
        link.setAlignment(c.alignment);
        link.setGeometry(10, 20, 300, 60);
        link.SetAutoSize(true);
        const QRect fitted = link.geometry();
        EXPECT_LT(fitted.width(), 300) << c.name;
        EXPECT_LT(fitted.height(), 60) << c.name;
        if (c.alignment & Qt::AlignVCenter) {
            // Centring splits the spare room evenly: a fitted height of 20 would give a top of 20
            // + (60 - 20) / 2 = 40.
            EXPECT_EQ(fitted.top(), 20 + (60 - fitted.height()) / 2) << c.name;
            EXPECT_EQ(fitted.left(), 10 + (300 - fitted.width()) / 2) << c.name;
        } else {
            EXPECT_EQ(fitted.top(), 20) << c.name << ": the top stays, the bottom moves";
            // QRect::right() is the last column inside, so the original right edge is 10 + 300 - 1
            // = 309.
            if (c.alignment & Qt::AlignRight)
                EXPECT_EQ(fitted.right(), 309) << c.name;
            else
                EXPECT_EQ(fitted.left(), 10) << c.name;
        }
    }
}

TEST(HyperLink, FailedOpenReportsTheReason)
{
    testsupport::MessageBoxRecorder recorder;
    FailingLink link(QStringLiteral("链接"), QStringLiteral("https://example.com/x"));
    // Marked visited beforehand to show that a failed open clears the mark.
    link.SetVisited(true);
    click(link, QPoint(2, 2));
    EXPECT_EQ(link.opened, QStringLiteral("https://example.com/x"));
    EXPECT_FALSE(link.GetVisited());
    // Stops the test here if no box was recorded, because front() needs an element.
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(recorder.texts().front(), QStringLiteral("Unable to open hyperlink:\n\nA sharing violation occurred. "));

    // Results above 32 are successes and report nothing.
    link.code = 33;
    click(link, QPoint(2, 2));
    // Still the one message from the first click.
    EXPECT_EQ(recorder.texts().size(), 1);
    EXPECT_EQ(CHyperLink::errorText(99), QStringLiteral("Unable to open hyperlink:\n\nUnknown Error (99) occurred."));
}

TEST(MenuButton, TextPartClicksAndArrowPartDropsTheMenu)
{
    CMenuButton button;
    button.resize(120, 24);
    button.SetText(QStringLiteral("导出"));
    QMenu menu;
    menu.addAction(QStringLiteral("Excel"));
    button.SetMenu(&menu);
    button.show();

    QMouseEvent pressText(QEvent::MouseButtonPress, QPointF(10, 10), button.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &pressText);
    EXPECT_EQ(button.drawState(), CMenuButton::TextPressed);
    EXPECT_TRUE(button.isClick());
    EXPECT_FALSE(button.isMenuShown());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), button.mapToGlobal(QPointF(10, 10)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    EXPECT_EQ(button.drawState(), CMenuButton::Normal);

    EXPECT_EQ(button.textPart(), QRect(0, 0, 99, 24));
    // The arrow starts at 120 - 20 = 100. The text part covers columns 0 to 98, so column 99
    // belongs to neither.
    EXPECT_EQ(button.arrowPart(), QRect(100, 0, 20, 24)) << "the rightmost 20 pixels";
    QMouseEvent pressArrow(QEvent::MouseButtonPress, QPointF(108, 10), button.mapToGlobal(QPointF(108, 10)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &pressArrow);
    EXPECT_EQ(button.drawState(), CMenuButton::ArrowPressed);
    EXPECT_FALSE(button.isClick());
    // The menu is still open once sendEvent has returned, so the press does not wait for a choice.
    EXPECT_TRUE(button.isMenuShown());
    menu.hide();
}
