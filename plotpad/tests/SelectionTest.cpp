// Finding, selecting and moving objects with snapping onto other objects' handles.
#include "PlotpadTestSupport.h"

#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/GraphMouseCtx.h"
#include "plotpad/model/TextObjs.h"

#include <gtest/gtest.h>

namespace {

// The document takes ownership of the new line; the pointer returned is only borrowed and must not
// outlive `doc`.
CShowObj* addLine(CGraphDoc& doc, QPoint a, QPoint b) { return doc.AddObject(std::make_unique<CLineObj>(a, b)); }

} // namespace

TEST(Selection, SelectedObjectsAreFoundFirstThenTheLaterUnselectedOne)
{
    CGraphDoc doc;
    CShowObj* first = addLine(doc, QPoint(0, 50), QPoint(100, 50));
    CShowObj* second = addLine(doc, QPoint(50, 0), QPoint(50, 100));
    // The two lines cross at (50, 50). With neither selected, the one added later wins.
    EXPECT_EQ(doc.ObjectAt(QPoint(50, 50)), second);
    doc.Select(first, false);
    EXPECT_TRUE(doc.IsSelected(first));
    // Selecting `first` changes the answer at the same point, because selected objects are
    // searched before unselected ones.
    EXPECT_EQ(doc.ObjectAt(QPoint(50, 50)), first);
    EXPECT_EQ(doc.UnselectedObjectAt(QPoint(50, 50)), second);
    // 30 pixels from both lines, so out of reach of either: the result is null.
    EXPECT_EQ(doc.ObjectAt(QPoint(80, 80)), nullptr);
}

TEST(Selection, SelectAddSelectAllAndTheirOrder)
{
    CGraphDoc doc;
    CShowObj* a = addLine(doc, QPoint(0, 0), QPoint(10, 0));
    CShowObj* b = addLine(doc, QPoint(0, 5), QPoint(10, 5));
    CShowObj* c = addLine(doc, QPoint(0, 9), QPoint(10, 9));
    doc.Select(a, false);
    doc.Select(b, true);
    EXPECT_EQ(doc.store().m_selected.GetSize(), 2);
    doc.Select(b, true); // already selected: stays
    EXPECT_EQ(doc.store().m_selected.GetSize(), 2);
    doc.Select(c, false);
    // Without the add flag, a and b are dropped before c becomes the only selected object.
    ASSERT_EQ(doc.store().m_selected.GetSize(), 1);
    // Deselecting moves the selection back from its last object to its first.
    EXPECT_EQ(doc.store().m_unselected.GetAt(0), b);
    EXPECT_EQ(doc.store().m_unselected.GetAt(1), a);
    doc.SelectAll();
    ASSERT_EQ(doc.store().m_selected.GetSize(), 3);
    // SelectAll appends to what is already selected, so c stays in front. The unselected list held
    // b, a and is emptied from its end, which gives c, a, b.
    EXPECT_EQ(doc.store().m_selected.GetAt(0), c);
    EXPECT_EQ(doc.store().m_selected.GetAt(1), a);
    EXPECT_EQ(doc.store().m_selected.GetAt(2), b);
    // After SelectAll, a is no longer in the unselected list, and moving an object out of a list
    // that does not hold it throws.
    EXPECT_THROW(doc.store().m_unselected.MoveTo(doc.store().m_selected, a), std::overflow_error);
}

TEST(Selection, SnapCases)
{
    // An unselected line with a handle at (100, 100); a selected line whose end starts at (50, 50).
    CGraphDoc doc;
    addLine(doc, QPoint(100, 100), QPoint(200, 100));
    CShowObj* moving = addLine(doc, QPoint(50, 50), QPoint(50, 10));
    doc.Select(moving, false);
    CGraphMouseCtx context;

    // Drag the selection so its end lies 3 pixels left of the other handle: pulled onto it.
    QPoint offset(47, 50);
    // The offset is both input and result: (50, 50) + (47, 50) = (97, 100) is 3 pixels short of
    // (100, 100), so the offset comes back as (50, 50), the distance really moved.
    doc.MoveSelection(context, offset);
    EXPECT_EQ(offset, QPoint(50, 50));
    EXPECT_EQ(moving->GetHandle(1), QPoint(100, 100));
    EXPECT_TRUE(context.IsHotPointValid());
    EXPECT_EQ(context.HotPoint(), QPoint(100, 100));
    EXPECT_TRUE(doc.IsModified());

    // Exactly on the other handle: no hot point.
    QPoint none(0, 0);
    // The context still holds the hot point of the last move, so this also checks that a move
    // clears an old one.
    doc.MoveSelection(context, none);
    EXPECT_FALSE(context.IsHotPointValid());

    // A handle moved to 3 pixels left of an unselected handle lands on it.
    QPoint to(197, 100);
    // The handle to move is named by its position, not by object and number, and `to` returns the
    // place where it landed: 197 becomes 200.
    doc.MoveHandles(context, QPoint(100, 100), to);
    EXPECT_EQ(to, QPoint(200, 100));
    EXPECT_EQ(moving->GetHandle(1), QPoint(200, 100));
    EXPECT_EQ(context.HotPoint(), QPoint(200, 100));
}

TEST(Selection, SharedEndOfTwoSelectedLinesMovesTogether)
{
    CGraphDoc doc;
    CShowObj* a = addLine(doc, QPoint(10, 10), QPoint(60, 60));
    CShowObj* b = addLine(doc, QPoint(60, 60), QPoint(110, 10));
    doc.SelectAll();
    CGraphMouseCtx context;
    QPoint to(60, 90);
    // The grab point is one pixel off the shared end at (60, 60). Each selected line with a handle
    // in reach follows, so the joint does not come apart.
    doc.MoveHandles(context, QPoint(61, 61), to);
    EXPECT_EQ(a->GetHandle(2), QPoint(60, 90));
    EXPECT_EQ(b->GetHandle(1), QPoint(60, 90));
    // Both lines are selected, so there is no unselected handle to snap to and no hot point.
    EXPECT_FALSE(context.IsHotPointValid());
}

TEST(Selection, HotPointPrefersSelectedHandles)
{
    CGraphDoc doc;
    addLine(doc, QPoint(101, 100), QPoint(300, 300));
    CShowObj* selected = addLine(doc, QPoint(97, 100), QPoint(0, 0));
    doc.Select(selected, false);
    CGraphMouseCtx context;
    // The unselected handle is nearer, 1 pixel against 3, yet the selected one wins.
    doc.UpdateHotPoint(QPoint(100, 100), context);
    EXPECT_EQ(context.HotPoint(), QPoint(97, 100));
    // The selected handle is now 7 pixels away in x, while the other is 3 pixels away on both
    // axes.
    doc.UpdateHotPoint(QPoint(104, 103), context); // only the unselected handle within reach
    EXPECT_EQ(context.HotPoint(), QPoint(101, 100));
    doc.UpdateHotPoint(QPoint(101, 100), context); // exactly on a handle: none
    EXPECT_FALSE(context.IsHotPointValid());
    EXPECT_TRUE(doc.IsOnSelectedHandle(QPoint(94, 97)));
    // (300, 300) is a handle, but of the unselected line.
    EXPECT_FALSE(doc.IsOnSelectedHandle(QPoint(300, 300)));
}

TEST(Selection, HoverKeepsAVariableHighlightedUntilEmptySpace)
{
    CGraphDoc doc;
    auto* var = static_cast<CVarTextObj*>(doc.AddObject(std::make_unique<CVarTextObj>(QPoint(10, 10))));
    // Nothing is drawn in this test, so the measured rectangle is set by hand; an unmeasured text
    // cannot be hit.
    var->m_label.m_rcText = QRect(QPoint(10, 10), QPoint(60, 30));
    var->m_label.m_bRemeasure = false;
    addLine(doc, QPoint(100, 0), QPoint(100, 100));
    CGraphMouseCtx context;
    doc.HoverAt(QPoint(20, 20), context);
    EXPECT_EQ(context.Highlighted(), var);
    doc.HoverAt(QPoint(100, 50), context); // a line does not take the highlight
    EXPECT_EQ(context.Highlighted(), var);
    doc.HoverAt(QPoint(150, 50), context);
    EXPECT_EQ(context.Highlighted(), nullptr);
}

TEST(Selection, EditPropertiesAtSetsModifiedOnlyWhenConfirmed)
{
    CGraphDoc doc;
    plotpadtest::FakeGraphUi ui;
    doc.SetUi(&ui);
    addLine(doc, QPoint(0, 50), QPoint(100, 50));
    // Cleared after adding the line, so that only the edit can set the flag again.
    doc.SetModifiedFlag(false);
    ui.confirm = false;
    doc.EditPropertiesAt(QPoint(50, 50));
    EXPECT_FALSE(doc.IsModified());
    ui.confirm = true;
    doc.EditPropertiesAt(QPoint(50, 50));
    EXPECT_TRUE(doc.IsModified());
}
