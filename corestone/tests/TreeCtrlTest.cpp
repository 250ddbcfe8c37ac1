/*
 * Exercises a tree control whose items are found by numeric id. Most tests fill a fresh control
 * with the same seven nodes, act on it through ids, and compare the whole tree, written as one
 * string by describe, with an expected literal. After changes that add, move or remove items,
 * expectMapMatchesItems checks that the id lookup still agrees with the real items. Current item
 * and expansion do not appear in the string, so they are checked separately.
 */
#include "TreeTestSupport.h"

#include "corestone/UI/tree/TextShow.h"
#include "corestone/UI/tree/vlTreeCtrl.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace UI;
using treetest::describe;

namespace {

// 工程:1 [ A:2 [ a1:5, a2:6 [ x:9 ] ], B:3, C:4 ]
void fillSample(vlTreeCtrlBase& tree)
{
    std::vector<misc::TreeNode> nodes = treetest::sampleNodes();
    tree.ReInit(nodes);
}

// In the form written by describe, text:id(image). ReInit must reproduce it exactly from
// sampleNodes, and tests of calls that should change nothing compare against it again.
const QString sample = QStringLiteral("工程:1(1)[A:2(2)[a1:5(3),a2:6(2)[x:9(3)]],B:3(2),C:4(2)]");

// The map holds exactly the ids of the items in the tree.
void expectMapMatchesItems(vlTreeCtrl& tree)
{
    // Two checks together make the match exact. Looking up each item by its own id catches missing
    // or duplicate ids, while the equal count catches entries left behind by items that are gone.
    std::size_t items = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++items) {
        const std::uint32_t id = tree.GetItemData(*it);
        EXPECT_EQ(tree.FindItem(id), *it) << id;
    }
    EXPECT_EQ(tree.GetIdCount(), items);
}

} // namespace

TEST(vlTreeCtrlBase, InsertsUnderTheParentAtTheGivenPosition)
{
    vlTreeCtrl tree;
    tree.InsertNewNode(QStringLiteral("工程"), 1, 0, 1, -1); // empty tree: a top-level item
    tree.InsertNewNode(QStringLiteral("A"), 2, 1, 2, -1);
    tree.InsertNewNode(QStringLiteral("B"), 3, 1, 2, -1);
    tree.InsertNewNode(QStringLiteral("first"), 4, 1, 3, 0);
    // The children are first, A and B at this point, so position 2 puts the new item between A and
    // B.
    tree.InsertNewNode(QStringLiteral("third"), 5, 1, 3, 2); // becomes the child at position 2
    // A position past the last child appends, as -1 does.
    tree.InsertNewNode(QStringLiteral("past"), 6, 1, 3, 99);
    // An unknown parent id does not lose the node: it lands under the first top-level item, and so
    // does parent 0 once the tree has a root.
    tree.InsertNewNode(QStringLiteral("stray"), 7, 42, 3, -1); // no item has id 42
    tree.InsertNewNode(QStringLiteral("zero"), 8, 0, 3, -1);
    tree.InsertNewNode(QStringLiteral("under A"), 10, 2, 3, 5); // a parent without children
    EXPECT_EQ(describe(tree),
        QStringLiteral("工程:1(1)[first:4(3),A:2(2)[under A:10(3)],third:5(3),B:3(2),past:6(3),stray:7(3),zero:8(3)]"));

    // A node image n becomes two item images, 2n and 2n + 1 for the selected state, so 3 gives 6
    // and 7. The description shows only the first one halved, hence the separate check.
    int image = 0;
    int selected = 0;
    ASSERT_TRUE(tree.GetItemImage(tree.FindItem(4), image, selected));
    EXPECT_EQ(image, 6);
    EXPECT_EQ(selected, 7);
    expectMapMatchesItems(tree);
}

TEST(vlTreeCtrlBase, InsertingSeveralNodesRebuildsASubtreeAtThePosition)
{
    vlTreeCtrl tree;
    fillSample(tree);
    // Parents come before their children in the list, since n1 and n2 refer to id 20. Position 1
    // puts N between A and B.
    tree.InsertNewNode(std::vector<misc::TreeNode> {
                           { QStringLiteral("N"), 20, 1, 2 },
                           { QStringLiteral("n1"), 21, 20, 3 },
                           { QStringLiteral("n2"), 22, 20, 3 },
                       },
        1);
    EXPECT_EQ(describe(tree),
        QStringLiteral("工程:1(1)[A:2(2)[a1:5(3),a2:6(2)[x:9(3)]],N:20(2)[n1:21(3),n2:22(3)],B:3(2),C:4(2)]"));
    // An empty list adds nothing: the count stays at the seven sample nodes plus the three just
    // inserted.
    tree.InsertNewNode(std::vector<misc::TreeNode>(), 0);
    EXPECT_EQ(tree.GetIdCount(), 10u);
}

TEST(vlTreeCtrlBase, ReInitSelectsAndOpensTwoLevels)
{
    vlTreeCtrl tree;
    fillSample(tree);
    EXPECT_EQ(describe(tree), sample);
    // Filling makes the top-level item current. Items 1 and 2 are opened, but a2 on the third
    // level stays closed, so x is not visible until something expands it.
    EXPECT_EQ(tree.GetCurNode(), 1u);
    EXPECT_TRUE(tree.FindItem(1)->isExpanded());
    EXPECT_TRUE(tree.FindItem(2)->isExpanded());
    EXPECT_FALSE(tree.FindItem(6)->isExpanded());
    expectMapMatchesItems(tree);
}

TEST(vlTreeCtrlBase, MovesAnItemWithItsSubtreeAmongItsSiblings)
{
    vlTreeCtrl tree;
    fillSample(tree);

    tree.MoveNode(2, true); // the first child does not go up
    EXPECT_EQ(describe(tree), sample);
    tree.MoveNode(4, false); // nor the last one down
    EXPECT_EQ(describe(tree), sample);

    // The flag is true for up and false for down. The subtree a1, a2 and x travels with A, and ids
    // must keep leading to the right items afterwards.
    tree.MoveNode(2, false);
    EXPECT_EQ(describe(tree), QStringLiteral("工程:1(1)[B:3(2),A:2(2)[a1:5(3),a2:6(2)[x:9(3)]],C:4(2)]"));
    EXPECT_EQ(tree.GetCurNode(), 2u);
    expectMapMatchesItems(tree);

    tree.MoveNode(4, true);
    EXPECT_EQ(describe(tree), QStringLiteral("工程:1(1)[B:3(2),C:4(2),A:2(2)[a1:5(3),a2:6(2)[x:9(3)]]]"));
    // The arguments are the parent's id, the zero-based child index and the direction. Under item
    // 1 the children are B, C, A, so index 1 is C.
    tree.MoveNodeByIndex(1, 1, true); // C, up to the front
    EXPECT_EQ(describe(tree), QStringLiteral("工程:1(1)[C:4(2),B:3(2),A:2(2)[a1:5(3),a2:6(2)[x:9(3)]]]"));
    EXPECT_EQ(tree.GetCurNode(), 4u);
    tree.MoveNodeByIndex(2, 0, false);
    EXPECT_EQ(describe(tree), QStringLiteral("工程:1(1)[C:4(2),B:3(2),A:2(2)[a2:6(2)[x:9(3)],a1:5(3)]]"));
    // Neither call names an existing child: item 3 has none, and item 2 has only indexes 0 and 1.
    // Both must leave the tree as it was.
    tree.MoveNodeByIndex(3, 0, false); // B has no children
    tree.MoveNodeByIndex(2, 7, false);
    EXPECT_EQ(describe(tree), QStringLiteral("工程:1(1)[C:4(2),B:3(2),A:2(2)[a2:6(2)[x:9(3)],a1:5(3)]]"));
    expectMapMatchesItems(tree);
}

TEST(vlTreeCtrlBase, UpAndDownOnlyWithASiblingThatWay)
{
    vlTreeCtrl tree;
    fillSample(tree);
    EXPECT_FALSE(tree.IsCanUpDown(true)); // the top-level item never moves
    EXPECT_FALSE(tree.IsCanUpDown(false));
    // The answer concerns the current item, so each case selects one first. A is the first of
    // three siblings, and C below is the last.
    tree.SelectNode(2);
    EXPECT_FALSE(tree.IsCanUpDown(true));
    EXPECT_TRUE(tree.IsCanUpDown(false));
    tree.SelectNode(4);
    EXPECT_TRUE(tree.IsCanUpDown(true));
    EXPECT_FALSE(tree.IsCanUpDown(false));
    tree.SelectNode(9);
    EXPECT_FALSE(tree.IsCanUpDown(true));
    EXPECT_FALSE(tree.IsCanUpDown(false));
}

TEST(vlTreeCtrlBase, DeletingSelectsANeighbourAndForgetsTheSubtree)
{
    struct Case {
        std::uint32_t deleted;
        std::uint32_t selectedAfter;
    };
    const Case cases[] = {
        { 2, 3 }, // next sibling
        { 4, 3 }, // last child: previous sibling
        { 9, 6 }, // only child: parent
    };
    // Every case starts from a full tree, because an earlier deletion would change which siblings
    // the next item has.
    for (const Case& c : cases) {
        vlTreeCtrl tree;
        fillSample(tree);
        tree.DeleteNode(c.deleted);
        EXPECT_EQ(tree.FindItem(c.deleted), nullptr) << c.deleted;
        // Item 1 was current before the call, not the deleted item. The neighbour is therefore
        // selected even when the deletion did not touch the current item.
        EXPECT_EQ(tree.GetCurNode(), c.selectedAfter) << c.deleted;
        expectMapMatchesItems(tree);
    }

    vlTreeCtrl tree;
    fillSample(tree);
    tree.DeleteNode(77);
    EXPECT_EQ(describe(tree), sample);
    // A subtree deleted through the control itself is forgotten as well.
    tree.DeleteItem(tree.FindItem(2));
    // Removing A takes a1, a2 and x with it, so all four ids must go, not just the one that was
    // passed.
    for (std::uint32_t id : { 2u, 5u, 6u, 9u })
        EXPECT_FALSE(tree.HasId(id)) << id;
    expectMapMatchesItems(tree);
    tree.Clear();
    EXPECT_EQ(tree.GetIdCount(), 0u);
    // With no item left the current id is 0, which is why 0 cannot serve as a node's own id.
    EXPECT_EQ(tree.GetCurNode(), 0u);
}

TEST(vlTreeCtrlBase, FillNodesReplacesEverything)
{
    vlTreeCtrl tree;
    fillSample(tree);
    // The vectors run in parallel: texts, ids, parent ids, images. Entry 1 is q with id 12 under
    // parent 11.
    tree.FillNodes({ QStringLiteral("P"), QStringLiteral("q"), QStringLiteral("r") }, { 11, 12, 13 }, { 0, 11, 12 },
        { 1, 2, 3 });
    EXPECT_EQ(describe(tree), QStringLiteral("P:11(1)[q:12(2)[r:13(3)]]"));
    for (std::uint32_t id : { 2u, 3u, 4u, 5u, 6u, 9u })
        EXPECT_EQ(tree.FindItem(id), nullptr) << id;
    EXPECT_TRUE(tree.FindItem(11)->isExpanded());
    expectMapMatchesItems(tree);

    // Vectors of unequal length: only whole entries.
    tree.FillNodes({ QStringLiteral("P"), QStringLiteral("q") }, { 11, 12, 13 }, { 0 }, { 1, 2 });
    EXPECT_EQ(describe(tree), QStringLiteral("P:11(1)"));
    expectMapMatchesItems(tree);
}

TEST(vlTreeCtrlBase, SelectsAndRenamesById)
{
    vlTreeCtrl tree;
    fillSample(tree);
    // The spy starts after filling, so the change that made item 1 current is not counted.
    QSignalSpy changes(&tree, &QTreeWidget::currentItemChanged);
    tree.SelectNode(9);
    EXPECT_EQ(tree.GetCurNode(), 9u);
    EXPECT_EQ(changes.count(), 1);
    tree.SelectNode(9); // already selected: nothing at all
    tree.SelectNode(77);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(tree.GetCurNode(), 9u);
    tree.SelectNode(0); // 0 stands for the first top-level item
    EXPECT_EQ(tree.GetCurNode(), 1u);

    // Renaming changes the text alone: a2 keeps its id, image and child. An id without an item is
    // ignored.
    tree.RefreshNodeText(6, QStringLiteral("新名称"));
    tree.RefreshNodeText(77, QStringLiteral("lost"));
    EXPECT_EQ(describe(tree), QStringLiteral("工程:1(1)[A:2(2)[a1:5(3),新名称:6(2)[x:9(3)]],B:3(2),C:4(2)]"));
}

// As a Win32 tree: only another item replaces the selected one.
TEST(vlTreeCtrlBase, AClickOnNothingOrACtrlClickKeepsTheSelectedItem)
{
    vlTreeCtrl tree;
    tree.resize(300, 400);
    tree.show();
    fillSample(tree);
    tree.SelectNode(5);
    QWidget* area = tree.viewport();
    // C is the last visible row, so 40 pixels under its bottom edge there should be no item. The
    // assertion that follows confirms it, as the click would otherwise test something else.
    const QPoint below(area->width() / 2, tree.visualItemRect(tree.FindItem(4)).bottom() + 40);
    ASSERT_EQ(tree.HitTest(below), nullptr);

    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(tree.GetCurNode(), 5u);
    EXPECT_EQ(tree.selectedItems().size(), 1);

    const QPoint onSelected = tree.visualItemRect(tree.FindItem(5)).center();
    // In Qt's own views a Ctrl-click can deselect the selected item. Here it must leave the
    // selection in place.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, onSelected);
    EXPECT_EQ(tree.GetCurNode(), 5u);
    EXPECT_EQ(tree.selectedItems().size(), 1);

    // Qt's selection emptied some other way: the caret still answers.
    tree.clearSelection();
    EXPECT_EQ(tree.GetCurNode(), 5u);

    // A click on an item still chooses it.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(tree.FindItem(3)).center());
    EXPECT_EQ(tree.GetCurNode(), 3u);
}

// A node the model did not make (id 0) gets no item.
TEST(vlTreeCtrlBase, NoItemForIdZero)
{
    vlTreeCtrl tree;
    fillSample(tree);
    // The parent id 2 is valid, so the id of 0 is the only reason for the node to be refused.
    tree.InsertNewNode(QString(), 0, 2, 1, -1);
    EXPECT_EQ(describe(tree), sample);
}

TEST(TextShow, ShowsTheTextInEitherControl)
{
    vlStaticCtrl label;
    vlEditCtrl edit;
    // Both controls are filled through the shared interface, so the test covers the override in
    // each class.
    for (ITextShow* show : std::initializer_list<ITextShow*> { &label, &edit })
        show->ShowText(QStringLiteral("总重"));
    EXPECT_EQ(label.text(), QStringLiteral("总重"));
    EXPECT_EQ(edit.text(), QStringLiteral("总重"));
}
