// The bare graph window hands painting, mouse and keys to its adapter.
#include "SketchTestSupport.h"

#include "corestone/graph/uiGraphCtrl.h"
#include "corestone/graph/sketch/DrawTool.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>

using namespace UI;
using namespace sketchtest;

namespace {

// Each override adds one short string to calls, so a test can check which handlers ran, in what
// order and with what arguments by comparing a single list.
class RecordingAdapter : public uiGraphAdapter {
public:
    // Kept in order of arrival. Painting adds entries too, so a test that compares the whole list
    // on a shown window must take the "draw" entries out first.
    QStringList calls;
    QWidget* lastWnd = nullptr;

    COLORREF GetBkColor() override { return RGB(10, 20, 30); }
    void Draw(QPainter* painter) override
    {
        calls << QStringLiteral("draw");
        // Covers x and y from 10 to 14, so the pixel at 12,12 is red while 50,50 still shows the
        // background colour.
        painter->fillRect(QRect(10, 10, 5, 5), QColor(200, 0, 0));
    }
    void OnLButtonDown(QWidget* wnd, unsigned flags, QPoint& p) override { mouse(u"down", wnd, flags, p); }
    void OnLButtonDblClk(QWidget* wnd, unsigned flags, QPoint& p) override { mouse(u"dblclk", wnd, flags, p); }
    void OnLButtonUp(QWidget* wnd, unsigned flags, QPoint& p) override { mouse(u"up", wnd, flags, p); }
    void OnMouseMove(QWidget* wnd, unsigned flags, QPoint& p) override { mouse(u"move", wnd, flags, p); }
    void OnContextMenu(QWidget* wnd, QPoint& p) override
    {
        lastWnd = wnd;
        calls << QStringLiteral("menu %1,%2").arg(p.x()).arg(p.y());
    }
    void OnSelectAll() override { calls << QStringLiteral("selectall"); }
    void OnCut() override { calls << QStringLiteral("cut"); }
    void OnCopy() override { calls << QStringLiteral("copy"); }
    void OnPaste() override { calls << QStringLiteral("paste"); }
    void OnEnter() override { calls << QStringLiteral("enter"); }
    void OnPrevKey() override { calls << QStringLiteral("prev"); }
    void OnNextKey() override { calls << QStringLiteral("next"); }
    void OnDelete() override { calls << QStringLiteral("delete"); }

private:
    // Writes the flags as a decimal number, so a release with no button or modifier held at 7,8
    // becomes "up 0 7,8".
    void mouse(QStringView what, QWidget* wnd, unsigned flags, QPoint p)
    {
        lastWnd = wnd;
        calls << QStringLiteral("%1 %2 %3,%4").arg(what).arg(flags).arg(p.x()).arg(p.y());
    }
};

// Delivers the key press straight to the widget, which therefore needs no focus. sendEvent returns
// after the event is handled, so the event can live on the stack and its effects can be checked at
// once.
void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w, &event);
}

} // namespace

TEST(GraphWindow, PaintsThroughItsAdapter)
{
    RecordingAdapter adapter;
    QWidget parent;
    parent.resize(200, 100);
    // Declared after the adapter and the parent, so it is destroyed before both: the adapter
    // outlives its user, and the parent never deletes a child that lives on the stack.
    uiGraphCtrl graph(&adapter);
    ASSERT_TRUE(graph.CreateCtrl(&parent, 7));
    EXPECT_EQ(graph.geometry(), QRect(0, 0, 200, 100));
    EXPECT_EQ(graph.GetDlgCtrlID(), 7);
    parent.show();
    // grab renders the widget before it returns, so Draw has run by the time the pixels and the
    // call list are read.
    const QImage image = graph.grab().toImage();
    EXPECT_EQ(image.pixel(50, 50), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(12, 12), qRgb(200, 0, 0));
    EXPECT_TRUE(adapter.calls.contains(QStringLiteral("draw")));

    parent.resize(300, 150);
    // The new size is taken over through this call, which the test makes by hand after resizing
    // the parent.
    graph.OnCtrlSize(&parent);
    EXPECT_EQ(graph.geometry(), QRect(0, 0, 300, 150));
    EXPECT_EQ(graph.GetClientRect(), QRect(0, 0, 300, 150));
}

TEST(GraphWindow, MouseAndContextMenuGoToTheAdapter)
{
    RecordingAdapter adapter;
    QWidget parent;
    parent.resize(200, 100);
    uiGraphCtrl graph(&adapter);
    graph.CreateCtrl(&parent, 7);
    parent.show();
    press(&graph, QPoint(5, 6), Qt::ShiftModifier);
    drag(&graph, QPoint(7, 8));
    release(&graph, QPoint(7, 8));
    sendMouse(&graph, QEvent::MouseButtonDblClick, QPoint(9, 9), Qt::LeftButton, Qt::LeftButton);
    // The event carries a position inside the widget and a global one; the adapter is expected to
    // receive the first, 11,12.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(11, 12), graph.mapToGlobal(QPoint(11, 12)));
    QApplication::sendEvent(&graph, &menu);
    // How often the window paints after show is up to the platform, so the paint entries would
    // make the exact comparison unstable.
    adapter.calls.removeAll(QStringLiteral("draw"));
    // The press reports the button together with Shift, the move the button alone, and the release
    // 0 because the button is already up.
    EXPECT_EQ(adapter.calls, (QStringList{QStringLiteral("down %1 5,6").arg(MK_LBUTTON | MK_SHIFT),
                                 QStringLiteral("move %1 7,8").arg(MK_LBUTTON), QStringLiteral("up 0 7,8"),
                                 QStringLiteral("dblclk %1 9,9").arg(MK_LBUTTON), QStringLiteral("menu 11,12")}));
    EXPECT_EQ(adapter.lastWnd, &graph);
}

TEST(GraphWindow, EditingKeys)
{
    RecordingAdapter adapter;
    uiGraphCtrl graph(&adapter);
    // An empty list means that the key must not reach the adapter, as for C without Ctrl. Return
    // and Down carry Ctrl here to show that it does not stop them.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        QStringList calls;
    } cases[] = {
        {Qt::Key_A, Qt::ControlModifier, {QStringLiteral("selectall")}},
        {Qt::Key_C, Qt::ControlModifier, {QStringLiteral("copy")}},
        {Qt::Key_V, Qt::ControlModifier, {QStringLiteral("paste")}},
        {Qt::Key_X, Qt::ControlModifier, {QStringLiteral("cut")}},
        {Qt::Key_C, Qt::NoModifier, {}},
        {Qt::Key_Return, Qt::ControlModifier, {QStringLiteral("enter")}},
        {Qt::Key_Enter, Qt::KeypadModifier, {QStringLiteral("enter")}},
        {Qt::Key_Left, Qt::NoModifier, {QStringLiteral("prev")}},
        {Qt::Key_Up, Qt::NoModifier, {QStringLiteral("prev")}},
        {Qt::Key_Right, Qt::NoModifier, {QStringLiteral("next")}},
        {Qt::Key_Down, Qt::ControlModifier, {QStringLiteral("next")}},
        {Qt::Key_Delete, Qt::NoModifier, {QStringLiteral("delete")}},
        {Qt::Key_Escape, Qt::NoModifier, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Without this, a case would also see the calls of the cases before it.
        adapter.calls.clear();
        key(&graph, c.key, c.mods);
        EXPECT_EQ(adapter.calls, c.calls);
    }
}

TEST(GraphWindow, WithoutAdapterOnlyAClickTakesTheFocus)
{
    QWidget parent;
    parent.resize(200, 100);
    uiGraphCtrl graph;
    // Before the window exists, following the parent changes nothing.
    graph.OnCtrlSize(&parent);
    // With no window created, the 200 by 100 parent must leave both the client rectangle and the
    // parent link empty.
    EXPECT_EQ(graph.GetClientRect(), QRect());
    EXPECT_EQ(graph.parentWidget(), nullptr);
    graph.CreateCtrl(&parent, 1);
    QLineEdit other(&parent);
    parent.show();
    // hasFocus is true only for the focus widget of the active window, so the parent has to be
    // activated before focus is checked.
    QApplication::setActiveWindow(&parent);
    // Puts the focus elsewhere first, so that the graph can only have gained it through the click.
    other.setFocus();
    EXPECT_FALSE(graph.hasFocus());
    click(&graph, QPoint(5, 5));
    // Delete and the grab below would normally call the adapter; with none set they must pass
    // without a crash and leave the focus where it is.
    key(&graph, Qt::Key_Delete);
    graph.grab();
    EXPECT_TRUE(graph.hasFocus());
}
