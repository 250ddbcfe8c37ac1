// The project tree over a real document: it follows the controllers' additions, moves, renames
// and deletions, and turns the user's selection and commands into controller calls.
#include "PaneTestSupport.h"

#include "corestone/UI/controls/MyCmdUI.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "merovast/panes/PaneSupport.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;
using namespace panetest;
using namespace panes;

namespace {

// Drives the project tree by node id. Adding a component or folder selects it, so the tests read
// SelectedId() straight after each addition and keep that id for later.
class ProjectTreePane : public PaneFixture {
protected:
    CProjectTreeView& tree() { return *panes->tree; }
    // Asks the tree for a command's state as a menu would, on a throwaway QAction. The tree has to
    // claim the id, and a QAction starts enabled, so false means that the tree disabled it.
    bool treeEnables(int id)
    {
        QAction action;
        {
            // The inner block destroys cmdUI before the action is read, so a state handed over
            // only at destruction counts too.
            UI::CMyCmdUI cmdUI(&action);
            EXPECT_TRUE(tree().OnUpdateCommand(id, &cmdUI));
        }
        return action.isEnabled();
    }
    void select(std::uint32_t id)
    {
        tree().SelectNode(id);
        Panes::settle();
    }
};

} // namespace

TEST_F(ProjectTreePane, FollowsAdditionsMovesAndDeletionsOfTheModel)
{
    // A fresh document shows the root alone; its text is kept to compare with what the deletion
    // leaves.
    ASSERT_EQ(panes->treeTexts().size(), 1);
    const QString root = panes->treeTexts().front();

    CControlMV::Singleton().GetControlNode().NewFolder();
    Panes::settle();
    const std::uint32_t folder = tree().SelectedId();
    panes->addComponent(u"柱"_s);
    const std::uint32_t column = tree().SelectedId();
    // Added while 柱 is selected, 梁 becomes its next sibling in the folder, not its child.
    panes->addComponent(u"梁"_s);
    const std::uint32_t beam = tree().SelectedId();
    EXPECT_EQ(panes->model().GetCurID(), beam) << "the new component is current";
    EXPECT_TRUE(tree().IsComponentSelected());
    EXPECT_TRUE(tree().GetSelectedItem()->font(0).bold());
    EXPECT_EQ(panes->treeTexts(), panes->modelTreeTexts());
    const QStringList added = panes->treeTexts();
    // Root, folder and two components make four rows. Each level indents by two spaces, so the
    // four before 柱 put it inside the folder.
    ASSERT_EQ(added.size(), 4);
    EXPECT_EQ(added[2], u"    柱*1"_s);

    // Up and down move the selected node among its siblings, in the tree as in the model.
    EXPECT_TRUE(treeEnables(ID_MOVE_UP));
    // 梁 is the last sibling, so it can only go up.
    EXPECT_FALSE(treeEnables(ID_MOVE_DOWN));
    ASSERT_TRUE(tree().OnCommand(ID_MOVE_UP));
    Panes::settle();
    EXPECT_EQ(panes->treeTexts(), panes->modelTreeTexts());
    EXPECT_EQ(panes->treeTexts()[2], u"    梁*1"_s);
    EXPECT_EQ(tree().SelectedId(), beam);
    tree().OnCommand(ID_MOVE_DOWN);
    Panes::settle();
    EXPECT_EQ(panes->treeTexts(), added);

    // Selecting another node makes it current and bold; the old one is bold no more.
    UI::HTREEITEM beamItem = tree().GetSelectedItem();
    select(column);
    EXPECT_EQ(panes->model().GetCurID(), column);
    // The item pointer was taken before the selection moved, so this relies on the tree keeping
    // its item objects when another node is selected.
    EXPECT_FALSE(beamItem->font(0).bold());

    // Deleting the folder takes its components with it.
    select(folder);
    ASSERT_TRUE(tree().OnCommand(ID_DELETE));
    Panes::settle();
    EXPECT_EQ(panes->treeTexts(), QStringList{root});
    EXPECT_EQ(panes->modelTreeTexts(), QStringList{root});
    EXPECT_TRUE(panes->doc->IsModified());
}

TEST_F(ProjectTreePane, TheRootIsNeitherDeletedNorCopied)
{
    testsupport::MessageBoxRecorder boxes;
    panes->addComponent();
    // Node id 1 is the root.
    select(1);
    EXPECT_FALSE(treeEnables(ID_EDIT_CUT));
    EXPECT_FALSE(treeEnables(ID_EDIT_COPY));
    tree().OnCommand(ID_DELETE);
    EXPECT_EQ(boxes.texts(), QStringList{u"不能删除根目录"_s});
    EXPECT_EQ(panes->modelTreeTexts().size(), 2);

    // With no item selected the delete is refused with a different text, hence the check of the
    // last message.
    tree().SelectItem(nullptr);
    tree().OnCommand(ID_DELETE);
    EXPECT_EQ(boxes.texts().back(), u"请先选择构件或构件夹"_s);
}

TEST_F(ProjectTreePane, CopiedItemsArePastedIntoComponentsOnly)
{
    panes->addComponent(u"柱"_s);
    const std::uint32_t column = tree().SelectedId();
    // The new component needs an item of its own before there is anything to copy; item 0 is then
    // filled and copied by its index.
    CControlMV::Singleton().InsResultToCurElement(-1);
    Panes::fillItem(0, {u"角钢"_s, u"L50×5"_s, u"Q235"_s, u"6"_s, u"2"_s});
    std::vector<unsigned> items {0};
    static_cast<ICmd4UI&>(CControlMV::Singleton()).ClipboardCopy(&items);

    tree().SelectParentOfComponent();
    CControlMV::Singleton().GetControlNode().NewFolder();
    Panes::settle();
    EXPECT_FALSE(treeEnables(ID_EDIT_PASTE)) << "a folder takes no items";
    // Sent although disabled: the handler itself must ignore a paste into a folder, as the row
    // counts below confirm.
    tree().OnCommand(ID_EDIT_PASTE);
    panes->addComponent(u"梁"_s);
    EXPECT_TRUE(treeEnables(ID_EDIT_PASTE));
    tree().OnCommand(ID_EDIT_PASTE);
    Panes::settle();
    // The pasted item is row 1, between row 0 and the area row, which makes three.
    ASSERT_EQ(panes->grid()->GetRowCount(), 3) << "the item and its area row";
    EXPECT_EQ(panes->grid()->GetItemText(1, CStlStructGridCtrl::colSpec), u"L50×5"_s);

    select(column);
    EXPECT_EQ(panes->grid()->GetRowCount(), 3) << "the source keeps its item";
    // Root, 柱, the folder and 梁: a node pasted into the folder would make a fifth.
    EXPECT_EQ(panes->modelTreeTexts().size(), 4) << "the folder got nothing";
}

TEST_F(ProjectTreePane, AComponentDraggedOntoAFolderMovesIntoIt)
{
    CControlMV::Singleton().GetControlNode().NewFolder();
    Panes::settle();
    const std::uint32_t folder = tree().SelectedId();
    // Back to the root first, or the component would be created inside the folder and the drag
    // would prove nothing.
    select(1);
    panes->addComponent(u"柱"_s);
    const std::uint32_t column = tree().SelectedId();
    // Cleared so that the modified flag checked at the end can come only from the drag.
    panes->doc->SetModifiedFlag(false);

    // visualItemRect gives viewport coordinates, so the mouse events go to the viewport, not to
    // the tree widget.
    auto centre = [this](std::uint32_t id) { return tree().visualItemRect(tree().FindItem(id)).center(); };
    QWidget* viewport = tree().viewport();
    const QPoint from = centre(column);
    SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // One pixel beyond Qt's drag distance, so that the press becomes a drag; the next move carries
    // it to the folder.
    SendMouse(viewport, QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 1), Qt::NoButton,
              Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseMove, centre(folder), Qt::NoButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, centre(folder), Qt::LeftButton, Qt::NoButton);
    Panes::settle();

    const QStringList texts = panes->treeTexts();
    EXPECT_EQ(texts, panes->modelTreeTexts());
    ASSERT_EQ(texts.size(), 3);
    // Directly under the root the text would have two leading spaces; four show the deeper level.
    EXPECT_EQ(texts[2], u"    柱*1"_s) << "under the folder";
    EXPECT_TRUE(panes->doc->IsModified());
}

TEST_F(ProjectTreePane, TheRightButtonSelectsTheItemAndOpensTheMenu)
{
    QMenu menu;
    menu.addAction(u"新增构件夹"_s);
    tree().SetContextMenu(&menu);
    panes->addComponent(u"柱"_s);
    const std::uint32_t column = tree().SelectedId();
    // Adding 柱 selected it, so the selection moves away first; otherwise the right click would
    // have nothing to change.
    select(1);
    const QPoint at = tree().visualItemRect(tree().FindItem(column)).center();
    SendMouse(tree().viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    SendMouse(tree().viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    Panes::settle();
    EXPECT_EQ(tree().SelectedId(), column);
    EXPECT_EQ(panes->model().GetCurID(), column);
    // The menu must open without blocking, since the test goes on to check it and hides it itself.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}
