/*
 * Drives the db functions that work on a tree model and a tree control together, and compares the
 * two afterwards. Sample builds a small model, fills the control from it and looks control items
 * up by node id. A test selects or names a node, calls one db function, then compares the control
 * with a written-out tree and, through expectInStep, with the model. Because the calls change both
 * sides, each case that needs the starting tree makes its own Sample.
 */
#include "ModalTestSupport.h"
#include "TreeTestSupport.h"

#include "corestone/UI/dialogs/DlgRename.h"
#include "corestone/UI/tree/NodeTreeCtrl.h"
#include "corestone/storage/nodetree/CRootTreeNode.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using db::CRootTreeNode;
using treetest::describe;
using UI::CTreeCtrl;

namespace {

// The model in the form treetest::describe gives the control: name:id(type)[children].
QString describeModel(const db::CTreeNodeBase& node)
{
    QString text = QStringLiteral("%1:%2(%3)").arg(node.GetName()).arg(node.GetId()).arg(node.GetType());
    // Brackets appear just when there are children, so an emptied folder reads G:4(1), the same
    // form the expected control texts use.
    if (node.GetSize() > 0) {
        QStringList children;
        for (int i = 0; i < node.GetSize(); ++i)
            children.append(describeModel(*node.GetAt(i)));
        text += u'[' + children.join(u',') + u']';
    }
    return text;
}

// 收藏:1 [ F:2 [ a:3, G:4 [ b:5, b2:7 ] ], c:6 ]
struct Sample {
    // The root is given id 1 and each new node takes the next id, so the order of the calls below
    // fixes the ids: b2 is created after c and is therefore 7, not 6.
    CRootTreeNode root { QStringLiteral("收藏"), 1 };
    CTreeCtrl tree;
    Sample()
    {
        root.NewFolder(1, QStringLiteral("F"), 1, 1);
        root.NewItem(2, QStringLiteral("a"), 1, 3);
        root.NewFolder(2, QStringLiteral("G"), 1, 1);
        root.NewItem(4, QStringLiteral("b"), 1, 2);
        root.NewItem(1, QStringLiteral("c"), 1, 2);
        root.NewItem(4, QStringLiteral("b2"), 1, 2);
        // Runs after the model is complete, because the control shows the nodes present at the
        // time of the fill; false takes items as well as folders.
        db::FillTree(root, tree, false);
    }
    UI::HTREEITEM item(std::uint32_t id) { return db::FindTreeItem(tree, tree.GetRootItem(), id); }
    void select(std::uint32_t id) { tree.SelectItem(item(id)); }
    // The control keeps the node id as item data, which is what links a selected line to its model
    // node.
    std::uint32_t selected() { return tree.GetItemData(tree.GetSelectedItem()); }
    // Control and model show the same tree.
    void expectInStep() { EXPECT_EQ(describe(tree), describeModel(root)); }
};

const QString sample = QStringLiteral("收藏:1(0)[F:2(1)[a:3(3),G:4(1)[b:5(2),b2:7(2)]],c:6(2)]");

// Must be called before the db::Rename it serves: the dialog is modal, so Rename does not return
// until the action has accepted or rejected it.
template <class Action>
void whenRenameDialog(Action action)
{
    testsupport::whenModal<CDlgRename>(action);
}

} // namespace

TEST(NodeTreeCtrl, FillsTheWholeTreeOrItsFolders)
{
    Sample s;
    EXPECT_EQ(describe(s.tree), sample);
    int image = 0;
    int selected = 0;
    // Node a has type 3 and is expected to carry image 6, and 7 while selected.
    s.tree.GetItemImage(s.item(3), image, selected);
    EXPECT_EQ(image, 6);
    EXPECT_EQ(selected, 7);

    // A second fill replaces the earlier content instead of adding to it, and with true the items
    // a, b, b2 and c drop out.
    db::FillTree(s.root, s.tree, true);
    EXPECT_EQ(describe(s.tree), QStringLiteral("收藏:1(0)[F:2(1)[G:4(1)]]"));
    db::FillTree(s.root, s.tree, false);
    EXPECT_EQ(describe(s.tree), sample);
    EXPECT_TRUE(s.tree.updatesEnabled());
}

TEST(NodeTreeCtrl, FindsAndSelectsById)
{
    Sample s;
    EXPECT_EQ(db::FindTreeItem(s.tree, s.item(2), 6), nullptr); // not below F
    // The search goes through all levels below the start item: b2 lies in G, which lies in F.
    EXPECT_EQ(s.tree.GetItemText(db::FindTreeItem(s.tree, s.item(2), 7)), QStringLiteral("b2"));
    EXPECT_EQ(db::FindTreeItem(s.tree, nullptr, 1), nullptr);

    platform::CMemFile file;
    platform::CArchive ar(&file, platform::CArchive::store);
    s.root.Save(ar, 5); // 5 becomes the remembered selection
    ar.Close();
    // Id 0 falls back on the selection remembered in the model, here 5 from the Save above. An id
    // that is not in the tree, such as 99, selects the root.
    db::SelectItem(s.root, s.tree, 0);
    EXPECT_EQ(s.selected(), 5u);
    db::SelectItem(s.root, s.tree, 6);
    EXPECT_EQ(s.selected(), 6u);
    db::SelectItem(s.root, s.tree, 99);
    EXPECT_EQ(s.selected(), 1u);
}

TEST(NodeTreeCtrl, NewFolderGoesIntoTheFolderOfTheSelection)
{
    Sample s;
    // The refused call uses up no id, since the next folder still gets 8.
    EXPECT_EQ(db::NewFolder(s.root, s.tree, QStringLiteral("none"), 1, 1), 0u); // nothing selected
    s.select(3); // an item in F
    EXPECT_EQ(db::NewFolder(s.root, s.tree, QStringLiteral("H"), 1, 1), 8u);
    EXPECT_EQ(s.selected(), 8u);
    s.expectInStep();
    EXPECT_EQ(s.root.VerifyParId(3), 2u);
    // Needed because creating H moved the selection to H; K must land in G.
    s.select(4); // a folder
    EXPECT_EQ(db::NewFolder(s.root, s.tree, QStringLiteral("K"), 1, 1), 9u);
    s.expectInStep();
    EXPECT_EQ(describe(s.tree),
        QStringLiteral("收藏:1(0)[F:2(1)[a:3(3),G:4(1)[b:5(2),b2:7(2),K:9(1)],H:8(1)],c:6(2)]"));
}

TEST(NodeTreeCtrl, DeleteTakesTheSubtreeAndSelectsANeighbour)
{
    struct Case {
        std::uint32_t deleted;
        std::uint32_t selectedAfter;
        QString after;
    };
    // The next sibling is preferred: F gives c, b gives b2. Node c is the last child, so the
    // selection goes back to F.
    const Case cases[] = {
        { 2, 6, QStringLiteral("收藏:1(0)[c:6(2)]") },
        { 6, 2, QStringLiteral("收藏:1(0)[F:2(1)[a:3(3),G:4(1)[b:5(2),b2:7(2)]]]") },
        { 5, 7, QStringLiteral("收藏:1(0)[F:2(1)[a:3(3),G:4(1)[b2:7(2)]],c:6(2)]") },
    };
    for (const Case& c : cases) {
        Sample s;
        s.select(c.deleted);
        db::Delete(s.root, s.tree);
        EXPECT_EQ(describe(s.tree), c.after) << c.deleted;
        EXPECT_EQ(s.selected(), c.selectedAfter) << c.deleted;
        s.expectInStep();
    }
    Sample s;
    s.select(5);
    db::Delete(s.root, s.tree);
    s.select(7);
    db::Delete(s.root, s.tree); // the last one of G: its parent
    EXPECT_EQ(s.selected(), 4u);
    s.select(1);
    db::Delete(s.root, s.tree); // the root stays
    EXPECT_EQ(describe(s.tree), QStringLiteral("收藏:1(0)[F:2(1)[a:3(3),G:4(1)],c:6(2)]"));
    s.expectInStep();
}

TEST(NodeTreeCtrl, RenameAsksForTheName)
{
    Sample s;
    s.select(4);
    whenRenameDialog([](CDlgRename* d) {
        d->findChild<QLineEdit*>()->setText(QStringLiteral("钢梁"));
        d->accept();
    });
    EXPECT_TRUE(db::Rename(s.root, s.tree));
    EXPECT_EQ(s.tree.GetItemText(s.item(4)), QStringLiteral("钢梁"));
    s.expectInStep();

    whenRenameDialog([](CDlgRename* d) {
        d->findChild<QLineEdit*>()->setText(QStringLiteral("lost"));
        d->reject();
    });
    EXPECT_FALSE(db::Rename(s.root, s.tree));
    EXPECT_EQ(s.tree.GetItemText(s.item(4)), QStringLiteral("钢梁"));
    s.expectInStep();

    // This overload changes a lone CNodeInfo without a model or control, and an accepted empty
    // name is taken as it is.
    db::CNodeInfo info(QStringLiteral("old"), 1, 9, 2);
    whenRenameDialog([](CDlgRename* d) {
        d->findChild<QLineEdit*>()->clear();
        d->accept();
    });
    EXPECT_TRUE(db::Rename(info));
    EXPECT_TRUE(info.GetName().isEmpty());
}

TEST(NodeTreeCtrl, MoveToPutsTheNodeIntoAFolderOrBeforeAnItem)
{
    struct Case {
        std::uint32_t dragged;
        std::uint32_t target;
        QString after;
    };
    const Case cases[] = {
        // Onto a folder: its last child.
        { 6, 4, QStringLiteral("收藏:1(0)[F:2(1)[a:3(3),G:4(1)[b:5(2),b2:7(2),c:6(2)]]]") },
        // Onto an item: just before it; a folder keeps its children in order.
        { 4, 3, QStringLiteral("收藏:1(0)[F:2(1)[G:4(1)[b:5(2),b2:7(2)],a:3(3)],c:6(2)]") },
        { 4, 6, QStringLiteral("收藏:1(0)[F:2(1)[a:3(3)],G:4(1)[b:5(2),b2:7(2)],c:6(2)]") },
        { 3, 7, QStringLiteral("收藏:1(0)[F:2(1)[G:4(1)[b:5(2),a:3(3),b2:7(2)]],c:6(2)]") },
    };
    for (const Case& c : cases) {
        Sample s;
        // The dragged node comes first, then the target. For 3 onto 7, a leaves F and enters G
        // just before b2, giving b, a, b2, and it ends up selected.
        db::MoveTo(s.root, s.item(c.dragged), s.item(c.target), &s.tree);
        EXPECT_EQ(describe(s.tree), c.after) << c.dragged << " onto " << c.target;
        EXPECT_EQ(s.selected(), c.dragged);
        s.expectInStep();
    }

    // Into its own subtree, onto itself, the root: nothing.
    const std::pair<std::uint32_t, std::uint32_t> refused[] = { { 2, 4 }, { 2, 5 }, { 4, 4 }, { 1, 6 } };
    for (const auto& [dragged, target] : refused) {
        Sample s;
        db::MoveTo(s.root, s.item(dragged), s.item(target), &s.tree);
        EXPECT_EQ(describe(s.tree), sample) << dragged << " onto " << target;
        s.expectInStep();
    }
}
