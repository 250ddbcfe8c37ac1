// The sketch control: objects by id, selection, the mouse tool on a recording control, and
// what it paints.
#include "SketchTestSupport.h"

#include "corestone/graph/sketch/DlgEditDimText.h"
#include "corestone/graph/sketch/DrawText.h"
#include "corestone/graph/sketch/SelectTool.h"
#include "corestone/graph/sketch/gdiGraphCtrl.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>
#include <numbers>
#include <stdexcept>

using namespace UI;
using namespace sketchtest;

namespace {

// Records the hooks with what the control tells about them; optionally rebuilds everything
// from inside DoMoveTo as the sketch editor does.
class RecordingCtrl : public gdiGraphCtrl {
public:
    std::vector<QString> calls;
    // Empty unless a test sets it; DoMoveTo then skips it.
    std::function<void()> onMove;

protected:
    void DoClickAxisDimText() override
    {
        // The getters are read inside the hook, so the strings show what the control reports at
        // the moment of the call.
        calls.push_back(QStringLiteral("axis %1 %2 %3").arg(IsDimAxisX()).arg(GetDimIndex()).arg(GetDimVal()));
    }
    void DoClickDimText() override { calls.push_back(QStringLiteral("dim %1 %2").arg(GetDimIndex()).arg(GetDimVal())); }
    void DoMoveHandleTo() override
    {
        calls.push_back(QStringLiteral("handle %1 %2 %3,%4")
                            .arg(GetSelectedGraphID())
                            .arg(GetMoveHandle())
                            .arg(GetMovePoint().x())
                            .arg(GetMovePoint().y()));
    }
    void DoMoveTo(unsigned long id, const QRect& rect, const QPoint& offset) override
    {
        calls.push_back(QStringLiteral("move %1 %2,%3,%4,%5 %6,%7")
                            .arg(id)
                            .arg(rect.left())
                            .arg(rect.top())
                            .arg(rect.right())
                            .arg(rect.bottom())
                            .arg(offset.x())
                            .arg(offset.y()));
        // Runs after the call is recorded, since it may destroy the objects being moved.
        if (onMove)
            onMove();
    }
};

struct SelectionRecorder : IChangeNotify {
    void SelectionChanged(IGraphCtrl* ctrl) override { ++count; }
    int count = 0;
};

// A control over a 400 x 300 parent.
struct Fixture {
    // Declared before the control so that it is destroyed after it: a Qt parent deletes the
    // children it still has, and `ctrl` is a member, not a heap object.
    QWidget parent;
    RecordingCtrl ctrl;
    Fixture()
    {
        parent.resize(400, 300);
        ctrl.CreateCtrl(&parent, 113);
        parent.show();
    }
    // Some tests call this just for its effect: they paint once before they look for a dimension
    // text under the mouse.
    QImage paint() { return ctrl.grab().toImage(); }
};

// Keeps the order of the list, so comparisons with it check the order as well as the ids.
std::vector<unsigned long> ids(const vlDrawObjList& list)
{
    std::vector<unsigned long> out;
    for (int i = 0; i < list.size(); ++i)
        out.push_back(list.at(i)->GetID());
    return out;
}

using Ids = std::vector<unsigned long>;

// Answers the value dialog once it is up: checks the value it offers, types, and ends it.
void answerValueDialog(const QString& offered, const QString& typed, bool ok)
{
    // Has to be called before the action that opens the dialog, because that action does not
    // return until the dialog ends. The lambda copies its arguments as it runs after this function
    // has returned.
    whenModal<CDlgEditDimText>([=](CDlgEditDimText* d) {
        auto* edit = d->findChild<QLineEdit*>();
        EXPECT_EQ(edit->text(), offered);
        edit->setText(typed);
        ok ? d->accept() : d->reject();
    });
}

} // namespace

TEST(SketchCtrl, ShowReplacesInPlaceKeepsSelectionAndAppendsNewIds)
{
    Fixture f;
    auto& c = f.ctrl;
    c.ShowLine(1, QPoint(0, 0), QPoint(10, 0));
    c.ShowLine(2, QPoint(0, 20), QPoint(10, 20));
    c.ShowLine(3, QPoint(0, 40), QPoint(10, 40));
    c.ShowLine(2, QPoint(0, 60), QPoint(10, 60));
    // Id 2 was shown twice: the second line takes the place of the first in the list, and its top
    // goes from 20 to 60.
    EXPECT_EQ(ids(c.Unselected()), (Ids{1, 2, 3}));
    EXPECT_EQ(c.Unselected().at(1)->GetRect().top(), 60);

    c.Select(c.Unselected().at(2), false);
    // The new object is of another type than the line it replaces, yet it takes over the line's
    // place among the selected.
    c.ShowText(3, QPoint(5, 5), QStringLiteral("t"));
    EXPECT_EQ(ids(c.Selected()), (Ids{3}));
    EXPECT_NE(dynamic_cast<const vlDrawText*>(c.Selected().at(0)), nullptr);
    c.ShowArc(4, QPoint(0, 0), QPoint(10, 0), -1);
    EXPECT_EQ(ids(c.Unselected()), (Ids{1, 2, 4}));

    c.ShowCircle(5, QPoint(1, 1), 4);
    // Ids 1, 2 and 4 plus the selected 3 already make 4, so ShowCircle is expected to add no
    // object.
    EXPECT_EQ(c.Unselected().size() + c.Selected().size(), 4);
    c.Clear();
    EXPECT_TRUE(c.Unselected().empty());
    EXPECT_TRUE(c.Selected().empty());
}

TEST(SketchCtrl, SelectionAndItsNotices)
{
    Fixture f;
    auto& c = f.ctrl;
    SelectionRecorder receiver;
    c.InitMsgRev(&receiver);
    EXPECT_EQ(c.GetSelectedGraphID(), 0u);
    // EXPECT_THROW checks the type alone, so the inner handler compares the message and throws on.
    EXPECT_THROW(
        {
            try {
                c.GetSelAt(0);
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
                throw;
            }
        },
        std::out_of_range);
    for (unsigned long id : {1, 2, 3})
        c.ShowLine(id, QPoint(0, int(id) * 20), QPoint(10, int(id) * 20));
    // Position 2 holds id 3. Once it has left the list, position 0 holds id 1, which gives the
    // selection order 3, 1.
    c.Select(c.Unselected().at(2), false);
    c.Select(c.Unselected().at(0), true);
    EXPECT_EQ(c.GetSelectedGraphIDs(), (Ids{3, 1}));
    EXPECT_EQ(c.GetSelectedGraphID(), 3u);
    EXPECT_TRUE(c.IsSelected(c.Selected().at(1)));
    // Selecting what is already selected must not give it a second owner.
    c.Select(c.Selected().at(0), true);
    EXPECT_EQ(c.GetSelectedGraphIDs(), (Ids{3, 1}));
    c.Select(nullptr, false);
    EXPECT_TRUE(c.Selected().empty());
    // Objects that lose the selection go to the end of the unselected list in the order they were
    // selected: 2 had stayed, then come 3 and 1.
    EXPECT_EQ(ids(c.Unselected()), (Ids{2, 3, 1}));
    // One notice for each of the four Select calls, including the one that changed nothing.
    EXPECT_EQ(receiver.count, 4);
}

TEST(SketchCtrl, DelGraphRemovesTheUnselectedObjectOfTheId)
{
    Fixture f;
    auto& c = f.ctrl;
    // Id 0 is a valid id here, although GetSelectedGraphID() also returns 0 when nothing is
    // selected.
    for (unsigned long id : {0, 1, 2, 3})
        c.ShowLine(id, QPoint(0, 0), QPoint(10, 0));
    c.Select(c.Unselected().at(3), false);
    c.DelGraph(2);
    EXPECT_EQ(ids(c.Unselected()), (Ids{0, 1}));
    // An unknown id is ignored.
    c.DelGraph(7);
    c.DelGraph(3); // selected: stays
    EXPECT_EQ(ids(c.Unselected()), (Ids{0, 1}));
    EXPECT_EQ(ids(c.Selected()), (Ids{3}));
}

TEST(SketchCtrl, ReplacingOrDeletingTheHotObjectForgetsIt)
{
    Fixture f;
    auto& c = f.ctrl;
    c.ShowDimText(5, QPoint(100, 100), QStringLiteral("R10"));
    f.paint();
    c.SetHotPointObj(c.HotPointAt(QPoint(100, 100)), QPoint(100, 100));
    ASSERT_NE(c.GetHotObj(), nullptr);
    c.ShowDimText(5, QPoint(100, 100), QStringLiteral("R20"));
    // Showing the id again replaces the object, so a hot pointer kept from before would point to
    // the old one. DelGraph below has the same duty.
    EXPECT_EQ(c.GetHotObj(), nullptr);
    f.paint();
    c.SetHotPointObj(c.HotPointAt(QPoint(100, 100)), QPoint(100, 100));
    ASSERT_NE(c.GetHotObj(), nullptr);
    c.DelGraph(5);
    EXPECT_EQ(c.GetHotObj(), nullptr);
    f.paint(); // nothing freed is drawn
}

TEST(SketchCtrl, ValueDialogCountsChangesOfATenth)
{
    Fixture f;
    // A change below a tenth counts as none and gives back the old value, so 10.05 yields 10. The
    // cases 10.1 and 9.9 sit on the limit: in doubles their distance from 10 comes out slightly
    // below 0.1, so a plain comparison with 0.1 would miss them.
    struct Case {
        double from;
        QString typed;
        bool ok;
        std::pair<bool, double> expected;
    } cases[] = {
        {10, QStringLiteral("10.05"), true, {false, 10}},
        {10, QStringLiteral("10.1"), true, {true, 10.1}},
        {10, QStringLiteral("9.9"), true, {true, 9.9}},
        {10, QStringLiteral("25"), false, {false, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        answerValueDialog(QStringLiteral("10"), c.typed, c.ok);
        EXPECT_EQ(f.ctrl.ShowEditDimTextDlg(c.from), c.expected);
    }
}

TEST(SketchCtrl, ValueDialogRefusesTextsAndValuesOutOfRange)
{
    testsupport::MessageBoxRecorder boxes;
    CDlgEditDimText dlg;
    dlg.SetValue(5);
    // Shown without a modal loop, so the test can call accept() itself and look at the dialog
    // afterwards.
    dlg.show();
    auto* edit = dlg.findChild<QLineEdit*>();
    for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("-1"), QStringLiteral("100000001")}) {
        edit->setText(bad);
        dlg.accept();
        EXPECT_TRUE(dlg.isVisible());
        // A refused text leaves the dialog open and the earlier value in place.
        EXPECT_EQ(dlg.GetValue(), 5);
    }
    // One message for each refused text: the first for what is not a number, the second for -1,
    // which is below the range.
    ASSERT_EQ(boxes.texts().size(), 3);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("请输入一个数字。"));
    EXPECT_EQ(boxes.texts()[1], QStringLiteral("请输入一个介于 0 和 100000000 之间的数字。"));
    // The upper limit itself is accepted, while one more was refused above.
    edit->setText(QStringLiteral("100000000"));
    dlg.accept();
    EXPECT_EQ(dlg.GetValue(), 1e8);
}

TEST(SketchTool, DraggingAHandleOfTheSingleSelectedObject)
{
    Fixture f;
    auto& c = f.ctrl;
    c.ShowLine(1, QPoint(20, 20), QPoint(120, 20));
    // One pixel beside the line still hits it, and a click without a drag calls no hook.
    click(&c, QPoint(70, 21));
    EXPECT_EQ(c.GetSelectedGraphID(), 1u);
    EXPECT_TRUE(c.calls.empty());

    // Hovering a handle lights it.
    hover(&c, QPoint(121, 19));
    // The highlight is the handle's own centre, not the mouse position 121,19.
    EXPECT_EQ(c.GetHighLightHandle(), QPoint(120, 20));
    hover(&c, QPoint(70, 60));
    // The point -1,-1 means that no handle is lit.
    EXPECT_EQ(c.GetHighLightHandle(), QPoint(-1, -1));

    press(&c, QPoint(119, 21));
    drag(&c, QPoint(130, 30));
    drag(&c, QPoint(140, 35));
    release(&c, QPoint(140, 35));
    // The hook gets the mouse position as it is: the press at 119,21, one pixel off the handle in
    // each direction, is not carried along as an offset.
    EXPECT_EQ(c.calls, (std::vector<QString>{QStringLiteral("handle 1 2 130,30"), QStringLiteral("handle 1 2 140,35")}));
    // RecordingCtrl leaves the line where it was, so this highlight follows the drag and not the
    // object.
    EXPECT_EQ(c.GetHighLightHandle(), QPoint(140, 35));
    // After the release moves only hover.
    hover(&c, QPoint(150, 50));
    EXPECT_EQ(c.calls.size(), 2u);
}

TEST(SketchTool, MovingTheSelectionStepByStep)
{
    // The second pass destroys and recreates all objects from inside the hook, while the tool is
    // still working on the selection.
    for (bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild);
        Fixture f;
        auto& c = f.ctrl;
        auto showAll = [&c] {
            c.Clear();
            c.ShowLine(1, QPoint(20, 20), QPoint(120, 20));
            c.ShowLine(2, QPoint(20, 80), QPoint(120, 80));
        };
        showAll();
        click(&c, QPoint(60, 20));
        click(&c, QPoint(60, 80), Qt::ShiftModifier);
        EXPECT_EQ(c.GetSelectedGraphIDs(), (Ids{1, 2}));
        if (rebuild)
            c.onMove = showAll; // the hook clears everything and shows it again
        // Pressing an object that is already selected keeps the whole selection, so both lines
        // move.
        press(&c, QPoint(60, 20));
        drag(&c, QPoint(65, 20));
        std::vector<QString> expected{QStringLiteral("move 1 25,20,125,20 5,0"), QStringLiteral("move 2 25,80,125,80 5,0")};
        if (!rebuild) {
            // Offsets count from the previous mouse position: 65,20 to 68,22 is 3,2. The left edge
            // is 20 + 3 = 23, not 28, because RecordingCtrl does not apply the first move. The
            // rebuild pass skips this step, as Clear() has emptied the selection.
            drag(&c, QPoint(68, 22));
            expected.push_back(QStringLiteral("move 1 23,22,123,22 3,2"));
            expected.push_back(QStringLiteral("move 2 23,82,123,82 3,2"));
        }
        release(&c, QPoint(68, 22));
        EXPECT_EQ(c.calls, expected);
    }
}

TEST(SketchTool, PressOnEmptySpaceClearsUnlessShiftIsHeld)
{
    Fixture f;
    auto& c = f.ctrl;
    c.ShowLine(1, QPoint(20, 20), QPoint(120, 20));
    c.ShowLine(2, QPoint(20, 80), QPoint(120, 80));
    click(&c, QPoint(60, 20));
    click(&c, QPoint(60, 80), Qt::ShiftModifier);
    click(&c, QPoint(300, 200), Qt::ShiftModifier);
    EXPECT_EQ(c.GetSelectedGraphIDs(), (Ids{1, 2}));
    // Plain press on another object replaces the selection.
    c.ShowLine(3, QPoint(20, 140), QPoint(120, 140));
    click(&c, QPoint(60, 140));
    EXPECT_EQ(c.GetSelectedGraphIDs(), (Ids{3}));
    click(&c, QPoint(300, 200));
    EXPECT_TRUE(c.GetSelectedGraphIDs().empty());
}

TEST(SketchTool, DraggingFromEmptySpaceMovesNoHandle)
{
    Fixture f;
    auto& c = f.ctrl;
    c.ShowLine(1, QPoint(20, 20), QPoint(120, 20));
    c.ShowLine(2, QPoint(20, 80), QPoint(120, 80));
    click(&c, QPoint(60, 20));
    // This drag leaves a handle number behind in the control, which the later drag from empty
    // space must not pick up.
    press(&c, QPoint(120, 20)); // handle 2 of line 1
    drag(&c, QPoint(125, 20));
    release(&c, QPoint(125, 20));
    // Forgets the calls of the first drag, so that the check at the end covers the second one
    // alone.
    c.calls.clear();
    click(&c, QPoint(60, 80), Qt::ShiftModifier);
    press(&c, QPoint(300, 200), Qt::ShiftModifier);
    drag(&c, QPoint(310, 210), Qt::ShiftModifier);
    release(&c, QPoint(310, 210), Qt::ShiftModifier);
    EXPECT_TRUE(c.calls.empty());
    EXPECT_EQ(c.GetSelectedGraphIDs(), (Ids{1, 2}));
}

TEST(SketchTool, ClickingAChainTextAsksForItsValue)
{
    struct Case {
        QString typed;
        bool ok;
        std::vector<QString> calls;
    } cases[] = {
        {QStringLiteral("180"), true, {QStringLiteral("axis 1 1 180")}},
        {QStringLiteral("180"), false, {}},
        {QStringLiteral("150.05"), true, {}},
    };
    // A changed value calls the hook, a cancelled dialog does not, and neither does 150.05, which
    // is less than a tenth from 150.
    for (const Case& k : cases) {
        Fixture f;
        auto& c = f.ctrl;
        // The second text stands midway between 100 and 250, at x 175, where the mouse goes below.
        // Its index counts from 0, hence the 1 after the axis in the expected call.
        c.ShowHorDimLine(9, 100, {0, 100, 250}, {QStringLiteral("100"), QStringLiteral("150")});
        c.ShowVerDimLine(10, 350, {0, 100}, {QStringLiteral("100")});
        f.paint();
        hover(&c, QPoint(175, 100));
        ASSERT_NE(c.GetHotObj(), nullptr);
        EXPECT_EQ(c.GetHotObj()->GetID(), 9u);
        // Set up before the press, since the click brings up the dialog.
        answerValueDialog(QStringLiteral("150"), k.typed, k.ok);
        press(&c, QPoint(175, 100));
        release(&c, QPoint(175, 100));
        EXPECT_EQ(c.calls, k.calls);
        EXPECT_EQ(c.GetSelCount(), 0u);
        // The tool must have let go of the mouse once the dialog is over, or later moves would
        // count as a drag.
        EXPECT_FALSE(c.GetSketchTool()->HoldsMouse(&c));
    }
    // The vertical chain's text reports its axis.
    Fixture f;
    auto& c = f.ctrl;
    c.ShowVerDimLine(10, 350, {0, 100}, {QStringLiteral("100")});
    f.paint();
    hover(&c, QPoint(350, 50));
    answerValueDialog(QStringLiteral("100"), QStringLiteral("90"), true);
    click(&c, QPoint(350, 50));
    // The first 0 says that the axis is not X, the second is the index of the chain's single text.
    EXPECT_EQ(c.calls, (std::vector<QString>{QStringLiteral("axis 0 0 90")}));
}

TEST(SketchTool, ClickingAFreeDimensionTextGivesItsId)
{
    Fixture f;
    auto& c = f.ctrl;
    c.ShowDimText(42, QPoint(100, 100), QStringLiteral("R12.5"));
    f.paint();
    hover(&c, QPoint(100, 100));
    // The dialog offers the number without the leading R.
    answerValueDialog(QStringLiteral("12.5"), QStringLiteral("20"), true);
    click(&c, QPoint(100, 100));
    // For a free text, GetDimIndex() gives the object's id rather than a position in a chain.
    EXPECT_EQ(c.calls, (std::vector<QString>{QStringLiteral("dim 42 20")}));
    EXPECT_EQ(c.GetHotObj(), nullptr);
    EXPECT_EQ(c.GetSelCount(), 0u);
}

TEST(SketchPaint, BackgroundSelectionHandlesAndHighlight)
{
    const QRgb grey = qRgb(64, 64, 64), white = qRgb(255, 255, 255), yellow = qRgb(255, 255, 0), red = qRgb(255, 0, 0);
    Fixture f;
    auto& c = f.ctrl;
    c.ShowLine(1, QPoint(20, 50), QPoint(200, 50));
    c.ShowLine(2, QPoint(20, 100), QPoint(200, 100));
    c.Select(c.Unselected().at(1), false);
    QImage image = f.paint();
    EXPECT_EQ(image.pixel(5, 5), grey);
    EXPECT_EQ(image.pixel(399, 299), grey);
    EXPECT_EQ(image.pixel(100, 50), white);
    EXPECT_EQ(image.pixel(100, 100), yellow);
    // Handles: 9 x 9 white squares centred on the ends.
    EXPECT_EQ(image.pixel(16, 96), white);
    EXPECT_EQ(image.pixel(24, 104), white);
    // Nine pixels centred on 20 run from 16 to 24, so 15 is just outside; likewise 105 below a
    // centre of 100.
    EXPECT_EQ(image.pixel(15, 100), grey);
    EXPECT_EQ(image.pixel(20, 105), grey);
    EXPECT_EQ(image.pixel(204, 104), white);
    for (int x = 0; x < 400; ++x)
        ASSERT_NE(image.pixel(x, 150), red);

    // A handle at x 0 still counts as lit. Its square would run from -4 to 4 across and from 1 to
    // 9 down, and the left part is cut off by the edge of the control.
    c.SetHighLightHandle(QPoint(0, 5));
    image = f.paint();
    EXPECT_EQ(image.pixel(0, 1), red);
    EXPECT_EQ(image.pixel(4, 9), red);
    EXPECT_EQ(image.pixel(5, 5), grey);
    c.SetHighLightHandle(QPoint(-1, -1));
    EXPECT_NE(f.paint().pixel(0, 5), red);

    // Resizing keeps the filled rectangle of creation.
    EXPECT_EQ(c.GetClientRect(), QRect(0, 0, 400, 300));
    f.parent.resize(500, 400);
    c.resize(500, 400);
    // The rectangle stays as CreateCtrl set it, even when both the parent and the control grow.
    EXPECT_EQ(c.GetClientRect(), QRect(0, 0, 400, 300));
}

TEST(SketchPaint, HotDimensionTextTurnsMagentaWithALine)
{
    Fixture f;
    auto& c = f.ctrl;
    c.ShowDimText(1, QPoint(100, 100), QStringLiteral("8888"));
    QImage image = f.paint();
    // Read after the first paint and normalized, because a GDI rectangle may have its edges
    // swapped, which would leave the loops below empty.
    const QRect r = normalizedGdiRect(c.Unselected().at(0)->GetRect());
    auto count = [&](const QImage& img, QRgb colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixel(x, y) == colour;
        return n;
    };
    const QRgb magenta = qRgb(255, 0, 255), white = qRgb(255, 255, 255);
    EXPECT_GT(count(image, white), 0);
    EXPECT_EQ(count(image, magenta), 0);
    hover(&c, QPoint(100, 100));
    image = f.paint();
    // No white pixel may remain: the whole text changes colour, not just a part of it.
    EXPECT_EQ(count(image, white), 0);
    // At least as many magenta pixels as the rectangle is wide, which leaves room for a line along
    // its bottom row; the next check looks for that line near the left end.
    EXPECT_GT(count(image, magenta), r.width() - 1);
    EXPECT_EQ(image.pixel(r.left() + 1, r.bottom()), magenta);
    hover(&c, QPoint(300, 250));
    EXPECT_EQ(c.GetHotObj(), nullptr);
}
