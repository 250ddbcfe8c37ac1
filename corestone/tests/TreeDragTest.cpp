/*
 * Drives dragging between controls with synthetic mouse events and checks when the drop hook runs
 * and with which items. A recording subclass overrides the hook and logs its calls, while Desk
 * places two trees and a list in one window so that a drag can cross between them. A drag is a
 * press, a move past the drag threshold, a move over the target and a release. Tests that look at
 * highlights, the drag image or the mouse grab do so between the last move and the release. All
 * events go to the viewport of the tree where the drag began, wherever the cursor is.
 */
#include "TreeTestSupport.h"

#include "corestone/UI/list/ListCtrlEx.h"
#include "corestone/UI/tree/vlDragTreeView.h"

#include <QHBoxLayout>
#include <gtest/gtest.h>

using namespace UI;
using treetest::describe;
using treetest::sendMouse;

namespace {

// Ids are stored instead of item pointers, so a record stays readable after its items are deleted.
// The tree is the one dropped on, which may differ from the one that logged the call.
struct Drop {
    CTreeCtrl* tree;
    std::uint32_t dragged;
    std::uint32_t target;
    bool quiet; // the drag had ended and no highlight was left when the hook ran
};

template <class Base>
class Recording : public Base {
public:
    std::vector<Drop> drops;

private:
    void DoDragMoveNode(CTreeCtrl* tree, HTREEITEM dragged, HTREEITEM target) override
    {
        // The dragged id is read from this tree and the target id from the tree passed in, because
        // the two items may belong to different controls. The last value has to be taken here,
        // inside the call, since afterwards it could not show the order of cleanup and hook.
        drops.push_back({ tree, this->GetItemData(dragged), tree->GetItemData(target),
            !this->IsDragging() && !tree->GetDropHilightItem() && !this->GetDropHilightItem() });
    }
};

using DragTree = Recording<vlDragTreeView>;
using DragCtrl = Recording<CDragDropTreeCtrl>;

// 工程:1 [ A:2 [ a1:5, a2:6 [ x:9 ] ], B:3, C:4 ]
void fill(vlTreeCtrlBase& tree)
{
    std::vector<misc::TreeNode> nodes = treetest::sampleNodes();
    tree.ReInit(nodes);
    // Filling leaves a2 closed, and an item inside a closed parent has no rectangle to aim at.
    // Opening everything makes item 9 reachable for the mouse.
    tree.GetPtrTreeCtrl()->expandAll();
}

// Two dragging tree views and a list side by side in one shown window.
struct Desk {
    QWidget window;
    // The layout hands the three widgets to the window as children, so they are deleted with it
    // and need no cleanup here.
    DragTree* left = new DragTree;
    DragTree* right = new DragTree;
    CListCtrlEx* list = new CListCtrlEx;
    Desk()
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(left);
        layout->addWidget(right);
        layout->addWidget(list);
        fill(*left);
        fill(*right);
        list->InsertColumn(0, QStringLiteral("名称"), LVCFMT_LEFT, 120);
        for (const char* text : { "r0", "r1", "r2" })
            list->InsertItem(list->GetItemCount(), QString::fromLatin1(text));
        window.setGeometry(50, 50, 900, 400);
        window.show();
        // Lets the pending show and layout events run, because the tests take item rectangles and
        // map positions between widgets right after construction.
        QApplication::processEvents();
    }
};

QPoint centre(CTreeCtrl& tree, std::uint32_t id)
{
    // The id lookup belongs to vlTreeCtrlBase, so the tree passed in must also be one, with the id
    // present and visible.
    auto* base = dynamic_cast<vlTreeCtrlBase*>(&tree);
    return tree.visualItemRect(base->FindItem(id)).center();
}

// Presses on `from` at `start`, moves far enough to begin the drag, then over `over` at
// `point` (in its item area).
void dragOver(CTreeCtrl& from, QPoint start, QWidget* overViewport, QPoint point)
{
    sendMouse(from.viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // One pixel beyond Qt's drag distance, so this move is enough to turn the press into a drag. A
    // move reports no button of its own, only the left one as held.
    sendMouse(from.viewport(), QEvent::MouseMove, start + QPoint(0, QApplication::startDragDistance() + 1),
        Qt::NoButton, Qt::LeftButton);
    // The point is given in the target's coordinates, but the event goes to the source viewport.
    // Going through global coordinates converts it, and the result may lie outside the source
    // widget.
    const QPoint local = from.viewport()->mapFromGlobal(overViewport->mapToGlobal(point));
    sendMouse(from.viewport(), QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton);
}

void release(CTreeCtrl& from, QWidget* overViewport, QPoint point)
{
    const QPoint local = from.viewport()->mapFromGlobal(overViewport->mapToGlobal(point));
    // On release the left button is the one that changed, and no button remains held.
    sendMouse(from.viewport(), QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

void dragAndDrop(CTreeCtrl& from, std::uint32_t dragged, CTreeCtrl& onto, QPoint point)
{
    dragOver(from, centre(from, dragged), onto.viewport(), point);
    release(from, onto.viewport(), point);
}

} // namespace

TEST(TreeDrag, ADropOnAnotherItemCallsTheHookOnce)
{
    Desk d;
    dragOver(*d.left, centre(*d.left, 3), d.left->viewport(), centre(*d.left, 2));
    // The button is still down here, so this is the state in mid-drag: image visible, target
    // highlighted, mouse grabbed by the source viewport. The checks after the release expect each
    // of these undone.
    EXPECT_TRUE(d.left->IsDragging());
    ASSERT_NE(d.left->DragImage(), nullptr);
    EXPECT_TRUE(d.left->DragImage()->isVisible());
    EXPECT_EQ(d.left->GetDropHilightItem(), d.left->FindItem(2));
    EXPECT_EQ(QWidget::mouseGrabber(), d.left->viewport());

    release(*d.left, d.left->viewport(), centre(*d.left, 2));
    ASSERT_EQ(d.left->drops.size(), 1u);
    EXPECT_EQ(d.left->drops[0].tree, d.left);
    EXPECT_EQ(d.left->drops[0].dragged, 3u);
    EXPECT_EQ(d.left->drops[0].target, 2u);
    // The hook runs only after the drag has ended and the highlights are gone, so an override
    // finds the controls at rest and may change the tree.
    EXPECT_TRUE(d.left->drops[0].quiet);
    EXPECT_FALSE(d.left->IsDragging());
    EXPECT_FALSE(d.left->DragImage()->isVisible());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The dragging tree moves nothing itself.
    EXPECT_EQ(describe(*d.left), QStringLiteral("工程:1(1)[A:2(2)[a1:5(3),a2:6(2)[x:9(3)]],B:3(2),C:4(2)]"));
}

TEST(TreeDrag, SenselessDropsDoNothing)
{
    Desk d;
    const std::pair<std::uint32_t, std::uint32_t> refused[] = {
        { 2, 2 }, // onto itself
        { 2, 6 }, // into its own subtree
        { 2, 9 },
        { 5, 2 }, // onto the folder it is in
    };
    // The refused drops leave the tree unchanged, so one desk serves all four pairs. The log is
    // checked once at the end and would show a call from any of them.
    for (const auto& [dragged, target] : refused)
        dragAndDrop(*d.left, dragged, *d.left, centre(*d.left, target));
    // Empty space below the items.
    const QPoint empty(20, d.left->viewport()->height() - 5);
    ASSERT_EQ(d.left->HitTest(empty), nullptr);
    // Hovering over C first sets a highlight. Without it, the check that none remains after the
    // release over empty space would pass trivially.
    dragOver(*d.left, centre(*d.left, 3), d.left->viewport(), centre(*d.left, 4));
    EXPECT_NE(d.left->GetDropHilightItem(), nullptr);
    sendMouse(d.left->viewport(), QEvent::MouseMove, empty, Qt::NoButton, Qt::LeftButton);
    release(*d.left, d.left->viewport(), empty);

    EXPECT_TRUE(d.left->drops.empty());
    EXPECT_EQ(d.left->GetDropHilightItem(), nullptr);
    EXPECT_FALSE(d.left->IsDragging());
}

TEST(TreeDrag, TheFirstTopLevelItemIsNeverDragged)
{
    Desk d;
    dragOver(*d.left, centre(*d.left, 1), d.left->viewport(), centre(*d.left, 4));
    EXPECT_FALSE(d.left->IsDragging());
    // No image was ever created, unlike after a finished drag, where it still exists but is
    // hidden.
    EXPECT_EQ(d.left->DragImage(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    release(*d.left, d.left->viewport(), centre(*d.left, 4));
    EXPECT_TRUE(d.left->drops.empty());
}

TEST(TreeDrag, ADropOnAnotherTreeViewIsNotChecked)
{
    Desk d;
    // Item 2 of the right tree: for the left tree's item 2 the same id, yet another tree.
    dragAndDrop(*d.left, 2, *d.right, centre(*d.right, 2));
    // Item 2 is the parent of item 5 in the left tree, where this drop would be refused. The same
    // id in the right tree is accepted.
    dragAndDrop(*d.left, 5, *d.right, centre(*d.right, 2));
    ASSERT_EQ(d.left->drops.size(), 2u);
    EXPECT_EQ(d.left->drops[0].tree, d.right);
    EXPECT_EQ(d.left->drops[0].dragged, 2u);
    EXPECT_EQ(d.left->drops[0].target, 2u);
    EXPECT_TRUE(d.left->drops[0].quiet);
    EXPECT_EQ(d.left->drops[1].dragged, 5u);
    // The hook is called on the tree where the drag began, not on the one that receives the drop.
    EXPECT_TRUE(d.right->drops.empty());
    EXPECT_EQ(d.right->GetDropHilightItem(), nullptr);
}

TEST(TreeDrag, DroppingIntoAListAddsARowAndKeepsTheNode)
{
    Desk d;
    const QPoint row1 = d.list->GetItemRect(1, LVIR_BOUNDS).center();
    dragOver(*d.left, centre(*d.left, 3), d.list->viewport(), row1);
    EXPECT_EQ(d.list->GetItemState(1, LVIS_DROPHILITED), LVIS_DROPHILITED);
    // Back over the tree: the list's highlight goes at once.
    const QPoint back = d.left->viewport()->mapFromGlobal(d.left->viewport()->mapToGlobal(centre(*d.left, 4)));
    sendMouse(d.left->viewport(), QEvent::MouseMove, back, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(d.list->GetItemState(1, LVIS_DROPHILITED), 0u);
    EXPECT_EQ(d.left->GetDropHilightItem(), d.left->FindItem(4));

    // The list's point is mapped into the left tree's viewport again, since the events still go
    // there. Entering the list must also clear the highlight on C.
    const QPoint local = d.left->viewport()->mapFromGlobal(d.list->viewport()->mapToGlobal(row1));
    sendMouse(d.left->viewport(), QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(d.left->GetDropHilightItem(), nullptr);
    release(*d.left, d.list->viewport(), row1);

    ASSERT_EQ(d.list->GetItemCount(), 4);
    // Dropping on row 1 inserts before it: r0, B, r1, r2.
    EXPECT_EQ(d.list->GetItemText(1, 0), QStringLiteral("B"));
    // B has node image 2, and the row takes the item's unselected image, 2 * 2 = 4.
    EXPECT_EQ(d.list->GetItemImage(1), 4);
    EXPECT_EQ(d.list->GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED), LVIS_SELECTED | LVIS_FOCUSED);
    // The row that was highlighted has moved from 1 to 2, so its highlight is checked at the new
    // index.
    EXPECT_EQ(d.list->GetItemState(2, LVIS_DROPHILITED), 0u);
    // A drop into a list does not go through the tree's hook. Without further settings the node
    // also stays in the tree.
    EXPECT_TRUE(d.left->drops.empty());
    EXPECT_NE(d.left->FindItem(3), nullptr);

    // When the owner asks for it, the item leaves the tree and its id is forgotten.
    d.left->SetDeleteOnListDrop(true);
    dragOver(*d.left, centre(*d.left, 6), d.list->viewport(), QPoint(10, d.list->viewport()->height() - 5));
    release(*d.left, d.list->viewport(), QPoint(10, d.list->viewport()->height() - 5));
    ASSERT_EQ(d.list->GetItemCount(), 5);
    EXPECT_EQ(d.list->GetItemText(4, 0), QStringLiteral("a2")); // no row there: at the end
    EXPECT_EQ(d.left->FindItem(6), nullptr);
    // Item 9 sat under the dragged item 6, so it leaves with it, and its id must be forgotten too.
    EXPECT_EQ(d.left->FindItem(9), nullptr);
    EXPECT_EQ(describe(*d.left), QStringLiteral("工程:1(1)[A:2(2)[a1:5(3)],B:3(2),C:4(2)]"));
}

TEST(TreeDrag, ATreeControlDropsOnlyOnItself)
{
    QWidget window;
    auto* tree = new DragCtrl;
    auto* other = new QWidget;
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(tree);
    layout->addWidget(other);
    auto* a = tree->InsertItem(QStringLiteral("root"), 0, 1);
    auto* f = tree->InsertItem(QStringLiteral("F"), 2, 3, a);
    auto* g = tree->InsertItem(QStringLiteral("G"), 2, 3, a);
    auto* i = tree->InsertItem(QStringLiteral("i"), 4, 5, f);
    // The item data serve as the ids that the recording hook logs; these items are inserted
    // directly, not filled from nodes.
    tree->SetItemData(a, 1);
    tree->SetItemData(f, 2);
    tree->SetItemData(g, 3);
    tree->SetItemData(i, 4);
    tree->expandAll();
    window.setGeometry(50, 50, 600, 300);
    window.show();
    QApplication::processEvents();

    // Released outside: no drop, no highlight left.
    dragOver(*tree, tree->visualItemRect(g).center(), tree->viewport(), tree->visualItemRect(f).center());
    EXPECT_EQ(tree->GetDropHilightItem(), f);
    const QPoint outside = other->rect().center();
    // The neighbour is a plain widget, neither tree nor list, so there is nothing for the drag to
    // highlight or drop into.
    sendMouse(tree->viewport(), QEvent::MouseMove, tree->viewport()->mapFromGlobal(other->mapToGlobal(outside)),
        Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(tree->GetDropHilightItem(), f); // kept while outside
    release(*tree, other, outside);
    EXPECT_TRUE(tree->drops.empty());
    EXPECT_EQ(tree->GetDropHilightItem(), nullptr);

    // On its own parent: nothing; on another folder: the hook.
    auto drag = [&](HTREEITEM from, HTREEITEM onto) {
        // Takes item handles directly and goes through the same press, moves and release as the
        // id-based helper.
        dragOver(*tree, tree->visualItemRect(from).center(), tree->viewport(), tree->visualItemRect(onto).center());
        release(*tree, tree->viewport(), tree->visualItemRect(onto).center());
    };
    // F already holds i, so this drop is refused. Because nothing was logged, the single entry
    // after the next drag must come from the drop on G.
    drag(i, f);
    EXPECT_TRUE(tree->drops.empty());
    drag(i, g);
    ASSERT_EQ(tree->drops.size(), 1u);
    EXPECT_EQ(tree->drops[0].dragged, 4u);
    EXPECT_EQ(tree->drops[0].target, 3u);
    EXPECT_TRUE(tree->drops[0].quiet);
}
