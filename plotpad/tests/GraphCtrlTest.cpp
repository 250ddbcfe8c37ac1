// The drawing window: tools drawing objects by mouse, selection, moves and handle drags with
// snapping, the overlay, double clicks and the Ctrl keys.
#include "PlotpadTestSupport.h"
#include "UiTestSupport.h"

#include "plotpad/dialogs/PropPages.h"
#include "plotpad/model/ArcObj.h"
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/GraphMouseCtx.h"
#include "plotpad/model/TextObjs.h"
#include "plotpad/widgets/GraphCtrl.h"
#include "plotpad/widgets/GraphTools.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace plotpadtest;

namespace {


// SetTool and tool() look tools up by these exact names, so a name used in a test must be in this
// list.
const QStringList kAllTools = {QStringLiteral("直线"), QStringLiteral("选择"), QStringLiteral("矩形"),
    QStringLiteral("文本"), QStringLiteral("变量"), QStringLiteral("标注线"), QStringLiteral("弧"),
    QStringLiteral("椭圆"), QStringLiteral("圆")};

// A drawing window in edit mode inside a host of the same size. Points passed to the mouse
// helpers, document coordinates and pixels of the grabbed picture can therefore be compared
// directly.
class GraphCtrlTest : public ::testing::Test {
protected:
    GraphCtrlTest()
    {
        host.resize(300, 200);
        wnd = new vlGraphCtrl(true);
        // The host becomes the parent and so the owner of the window. A constructor cannot use
        // ASSERT_TRUE, which returns from the function, hence EXPECT_TRUE.
        EXPECT_TRUE(wnd->CreateInRect(&host, 118, QRect(0, 0, 300, 200)));
        const QString select = QStringLiteral("选择");
        // The second argument names the tool that is current at the start. The selection tests
        // depend on it, as they never call SetTool.
        wnd->RegisterTools(kAllTools, &select);
        // The offset is static and shared by all documents. Zero makes pasted objects land where
        // they were cut, whatever ran before.
        CGraphDoc::setPasteOffset(0);
    }

    CGraphDoc& doc() { return wnd->document(); }
    CGraphMouseCtx& ctx() { return wnd->toolMgr().context(); }
    // In RGB32 pixels read back fully opaque, so they can be compared with the colour constants.
    QImage shot() { return wnd->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    CShowObj* add(std::unique_ptr<CShowObj> object) { return doc().AddObject(std::move(object)); }
    int objectCount() { return doc().store().m_selected.GetSize() + doc().store().m_unselected.GetSize(); }
    int selectedCount() { return doc().store().m_selected.GetSize(); }
    // Expects exactly one object and finds it in whichever list holds it, so callers need not know
    // whether it is selected.
    CShowObj* only()
    {
        EXPECT_EQ(objectCount(), 1);
        return selectedCount() ? doc().store().m_selected.GetAt(0) : doc().store().m_unselected.GetAt(0);
    }

    QWidget host;
    vlGraphCtrl* wnd;
};

} // namespace

TEST_F(GraphCtrlTest, LineToolSnapsTheMovedEndOntoTheOtherEndsRowAndEndsOnTheSecondPress)
{
    wnd->SetTool(QStringLiteral("直线"));
    press(*wnd, {10, 10});
    release(*wnd, {10, 10});
    // The move comes with no button held: a line is made by two clicks, and its free end follows
    // the pointer between them.
    moveTo(*wnd, {100, 12});
    press(*wnd, {100, 12});
    release(*wnd, {100, 12});

    auto* line = dynamic_cast<CLineObj*>(only());
    ASSERT_NE(line, nullptr);
    // Handle 1 is the end that moved and handle 2 the first click. The pointer was at y = 12, two
    // off the other end's row, so y became 10.
    EXPECT_EQ(line->GetHandle(1), QPoint(100, 10));
    EXPECT_EQ(line->GetHandle(2), QPoint(10, 10));
    EXPECT_TRUE(doc().IsSelected(line));

    // The pointer moving on leaves the ended line alone; the next press starts another one.
    moveTo(*wnd, {150, 150});
    EXPECT_EQ(line->GetHandle(1), QPoint(100, 10));
    press(*wnd, {150, 150});
    EXPECT_EQ(objectCount(), 2);

    const QImage image = shot();
    // The first line lies on row 10 and is drawn white, no longer in the colour of a selected
    // object. Row 30 shows the background.
    EXPECT_EQ(image.pixel(50, 10), kWhite);
    EXPECT_EQ(image.pixel(50, 30), kBlack);
}

TEST_F(GraphCtrlTest, EllipseToolMakesA120By60EllipseCentredOnTheClick)
{
    wnd->SetTool(QStringLiteral("椭圆"));
    click(*wnd, {150, 100});
    auto* ellipse = dynamic_cast<CEllipseObj*>(only());
    ASSERT_NE(ellipse, nullptr);
    const QRect box = ellipse->box();
    // The centre is (150, 100): 150 - 120 / 2 = 90 for the left side and 100 - 60 / 2 = 70 for the
    // top.
    EXPECT_EQ(box.left(), 90);
    // QRect::width() would give 121, since it counts both edge columns. The difference of the
    // edges is the size meant here.
    EXPECT_EQ(box.right() - box.left(), 120);
    EXPECT_EQ(box.top(), 70);
    EXPECT_EQ(box.bottom() - box.top(), 60);

    wnd->SetTool(QStringLiteral("选择")); // no handles in the picture
    const QImage image = shot();
    // The areas reach two pixels to each side of the expected edge, 88 to 92 around 90 and 68 to
    // 72 around 70, so the rounding of the curve does not matter.
    EXPECT_GT(countColour(image, kWhite, QRect(88, 95, 5, 10)), 0) << "left end of the outline";
    EXPECT_GT(countColour(image, kWhite, QRect(145, 68, 10, 5)), 0) << "top of the outline";
    EXPECT_EQ(image.pixel(150, 100), kBlack) << "hollow";
}

TEST_F(GraphCtrlTest, EachToolMakesItsObject)
{
    const struct {
        const char16_t* tool;
        std::function<bool(CShowObj*)> isExpected;
        bool twoClicks;
    } cases[] = {
        {u"直线", [](CShowObj* o) { return dynamic_cast<CLineObj*>(o) != nullptr; }, true},
        {u"矩形", [](CShowObj* o) { return dynamic_cast<CRectObj*>(o) != nullptr; }, true},
        {u"圆", [](CShowObj* o) { return dynamic_cast<CCircleObj*>(o) != nullptr; }, true},
        {u"标注线", [](CShowObj* o) { return dynamic_cast<CDimLineObj*>(o) != nullptr; }, true},
        {u"弧", [](CShowObj* o) { return dynamic_cast<CArcObj*>(o) != nullptr; }, false},
        {u"椭圆", [](CShowObj* o) { return dynamic_cast<CEllipseObj*>(o) != nullptr; }, false},
        {u"文本", [](CShowObj* o) { return dynamic_cast<CTextObj*>(o) != nullptr; }, false},
        {u"变量", [](CShowObj* o) { return dynamic_cast<CVarTextObj*>(o) != nullptr; }, false},
    };
    for (const auto& c : cases) {
        const QString tool = QString::fromUtf16(c.tool);
        SCOPED_TRACE(tool.toStdString());
        // Each case starts from an empty document, otherwise the count of one below would fail
        // from the second case on.
        doc().ClearContent();
        wnd->SetTool(tool);
        click(*wnd, {120, 80});
        if (c.twoClicks) {
            // The pointer has to move between the clicks, because the second end follows it.
            // Without the move both ends would stay on the first point.
            moveTo(*wnd, {170, 120});
            click(*wnd, {170, 120});
        }
        ASSERT_EQ(objectCount(), 1);
        EXPECT_TRUE(c.isExpected(only()));
        EXPECT_TRUE(doc().IsSelected(only()));
    }
    // A name no tool has changes nothing.
    wnd->SetTool(QStringLiteral("变量"));
    wnd->SetTool(QStringLiteral("橡皮"));
    EXPECT_EQ(wnd->toolMgr().currentTool(), wnd->toolMgr().tool(QStringLiteral("变量")));
}

TEST_F(GraphCtrlTest, SelectShiftSelectAndClickOnNothing)
{
    CShowObj* a = add(std::make_unique<CLineObj>(QPoint(20, 20), QPoint(120, 20)));
    CShowObj* b = add(std::make_unique<CLineObj>(QPoint(20, 80), QPoint(120, 80)));
    click(*wnd, {60, 20});
    EXPECT_TRUE(doc().IsSelected(a));
    EXPECT_FALSE(doc().IsSelected(b));
    // The last argument holds Shift, which adds to the selection instead of replacing it.
    click(*wnd, {60, 80}, true);
    EXPECT_TRUE(doc().IsSelected(a));
    EXPECT_TRUE(doc().IsSelected(b));
    click(*wnd, {200, 150}, true); // Shift on nothing keeps the selection
    EXPECT_EQ(selectedCount(), 2);
    click(*wnd, {200, 150});
    EXPECT_EQ(selectedCount(), 0);
    click(*wnd, {60, 80});
    EXPECT_TRUE(doc().IsSelected(b));
    EXPECT_FALSE(doc().IsSelected(a));
}

TEST_F(GraphCtrlTest, MovingSnapsOntoAnotherHandleAndShowsOnlyTheRedMarker)
{
    add(std::make_unique<CLineObj>(QPoint(100, 100), QPoint(200, 100)));
    auto* moving = dynamic_cast<CLineObj*>(add(std::make_unique<CLineObj>(QPoint(20, 40), QPoint(60, 40))));
    click(*wnd, {40, 40}); // selects without a move
    press(*wnd, {40, 40}); // starts the move
    // Its right end comes within reach of (100, 100).
    moveTo(*wnd, {78, 98}, true);
    // The pointer moved by (38, 58), which takes the right end from (60, 40) to (98, 98). That is
    // within reach of (100, 100), so it snaps by a further (2, 2).
    EXPECT_EQ(moving->GetHandle(2), QPoint(100, 100));
    // The snap shifts the whole line and does not stretch it: (20, 40) + (38, 58) + (2, 2) = (60,
    // 100).
    EXPECT_EQ(moving->GetHandle(1), QPoint(60, 100));
    ASSERT_TRUE(ctx().IsHotPointValid());
    EXPECT_EQ(ctx().HotPoint(), QPoint(100, 100));

    const QImage image = shot();
    // The marker reaches four pixels to each side of the hot point, 96 to 104 on both axes, and 9
    // * 9 = 81.
    EXPECT_EQ(countColour(image, kRed, QRect(96, 96, 9, 9)), 81) << "the 9 by 9 marker";
    // The same count over the whole window shows that the dragged line is not drawn as
    // highlighted, though the pointer is on it.
    EXPECT_EQ(countColour(image, kRed, QRect(0, 0, 300, 200)), 81) << "nothing else red";

    release(*wnd, {78, 98});
    // The hot point lasts as long as the drag. Left valid, it would keep the marker on the screen.
    EXPECT_FALSE(ctx().IsHotPointValid());
}

TEST_F(GraphCtrlTest, DraggingAHandleSnapsItOntoAnUnselectedHandle)
{
    add(std::make_unique<CLineObj>(QPoint(150, 150), QPoint(250, 150)));
    auto* line = dynamic_cast<CLineObj*>(add(std::make_unique<CLineObj>(QPoint(20, 20), QPoint(100, 60))));
    // The middle of the line, away from both handles, so this click selects the line.
    click(*wnd, {60, 40});
    ASSERT_TRUE(doc().IsSelected(line));
    // The press falls on handle 2 of the selected line, so it drags that handle and not the whole
    // line.
    press(*wnd, {100, 60});
    moveTo(*wnd, {130, 100}, true);
    // The nearest foreign handle, (150, 150), is out of reach here, so the end simply follows the
    // pointer.
    EXPECT_EQ(line->GetHandle(2), QPoint(130, 100));
    moveTo(*wnd, {148, 152}, true);
    // The pointer is two pixels off on each axis, which is near enough to snap. The other end
    // stays where it was.
    EXPECT_EQ(line->GetHandle(2), QPoint(150, 150));
    EXPECT_EQ(line->GetHandle(1), QPoint(20, 20));
    release(*wnd, {148, 152});
    EXPECT_FALSE(ctx().IsHotPointValid());
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(GraphCtrlTest, ThePointerOverAnObjectDrawsItRed)
{
    add(std::make_unique<CLineObj>(QPoint(20, 50), QPoint(200, 50)));
    // The pointer is two pixels below the line; a hit does not need the exact row.
    moveTo(*wnd, {100, 52});
    EXPECT_NE(ctx().Highlighted(), nullptr);
    const QImage image = shot();
    EXPECT_EQ(image.pixel(100, 50), kRed);
    // Looks at one column, rows 47 to 53, so the number of red pixels is the thickness of the
    // line.
    EXPECT_EQ(countColour(image, kRed, QRect(100, 47, 1, 7)), 2) << "a pen of width 2";
    moveTo(*wnd, {100, 150});
    EXPECT_EQ(ctx().Highlighted(), nullptr);
    EXPECT_EQ(shot().pixel(100, 50), kWhite);
}

TEST_F(GraphCtrlTest, DoubleClickOpensThePropertySheetButNotForADimensionLine)
{
    add(std::make_unique<CLineObj>(QPoint(20, 50), QPoint(200, 50)));
    add(std::make_unique<CDimLineObj>(QPoint(20, 150), QPoint(200, 150)));
    // Adding the objects set the flag. It is cleared so that the check after the dialog speaks for
    // the dialog alone.
    doc().SetModifiedFlag(false);
    DialogDriver driver;
    click(*wnd, {100, 50});
    doubleClick(*wnd, {100, 50});
    EXPECT_EQ(driver.seen, QStringList {QStringLiteral("CPropSheet")});
    EXPECT_FALSE(doc().IsModified()) << "cancelled";

    click(*wnd, {100, 150});
    click(*wnd, {100, 150});
    // The names from the first object are dropped, so an empty list means that the dimension line
    // opened nothing.
    driver.seen.clear();
    doubleClick(*wnd, {100, 150});
    EXPECT_TRUE(driver.seen.isEmpty());
}

TEST_F(GraphCtrlTest, CtrlKeysSelectCutAndPasteBack)
{
    CShowObj* a = add(std::make_unique<CLineObj>(QPoint(20, 50), QPoint(200, 50)));
    add(std::make_unique<CRectObj>(QPoint(30, 100), QPoint(90, 150)));
    ctrlKey(*wnd, Qt::Key_A);
    EXPECT_EQ(selectedCount(), 2);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(wnd, &del);
    EXPECT_EQ(objectCount(), 2) << "no delete key";

    // Makes the context hold a pointer to this object just before the cut deletes it.
    moveTo(*wnd, {100, 50});
    ASSERT_EQ(ctx().Highlighted(), a);
    ctrlKey(*wnd, Qt::Key_X);
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(ctx().Highlighted(), nullptr) << "no pointer to a deleted object";
    // Painting uses the highlighted object, so a pointer kept after the cut would be followed
    // here.
    shot();

    ctrlKey(*wnd, Qt::Key_V);
    ASSERT_EQ(objectCount(), 2);
    EXPECT_EQ(selectedCount(), 2);
    const QImage image = shot();
    // The pointer still rests on this spot, yet the line is blue and not red: the paste selects
    // objects but highlights none until the mouse moves.
    EXPECT_EQ(image.pixel(100, 50), kBlue) << "back in place, drawn as selected";

    ctrlKey(*wnd, Qt::Key_C);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(CGraphDoc::clipboardMimeType()));
}

TEST_F(GraphCtrlTest, NewForgetsThePointerAndCursorFollowsTheMode)
{
    add(std::make_unique<CLineObj>(QPoint(20, 50), QPoint(200, 50)));
    moveTo(*wnd, {100, 50});
    ASSERT_NE(ctx().Highlighted(), nullptr);
    // The added line makes the document modified, so New asks about saving, and the scripted No
    // lets it go on.
    ScriptedBoxes boxes({platform::IDNO});
    EXPECT_TRUE(wnd->New());
    EXPECT_EQ(ctx().Highlighted(), nullptr);
    EXPECT_EQ(objectCount(), 0);
    // Painting once more shows that nothing in the picture still depends on the removed line.
    shot();

    EXPECT_EQ(wnd->cursor().shape(), Qt::CrossCursor);
    // Built with false, the window shows the plain arrow instead of the cross used while editing.
    vlGraphCtrl run(false);
    EXPECT_EQ(run.cursor().shape(), Qt::ArrowCursor);
    // Without a parent the call reports failure instead of making a window of its own.
    EXPECT_FALSE(run.CreateInRect(nullptr, 1, QRect(0, 0, 10, 10)));
}
