/*
 * Checks the commands for tree nodes, their properties and parameters, and the editing of a result
 * cell by dialog. The journal shows that the model is called first and that the tree, grid and
 * panes follow only if it went through. Several tests therefore pair a successful command with one
 * that is refused, cancelled or without effect, where the journal must stop early.
 */
#include "StagehandTestSupport.h"

#include <gtest/gtest.h>

using namespace stagehandtest;

namespace {

class ControlNodeScenarios : public HubFixture {
protected:
    CControlNode& node() { return hub().GetControlNode(); }
};

TEST_F(ControlNodeScenarios, NewNodesAreAppendedUnderTheirParentAndSelected)
{
    // The model decides the id, the parent and the image: the new node has id 20, parent 1 and
    // image 0, and the tree receives just these. Position -1 appends it.
    doc.newNode = misc::TreeNode(u"新构件夹*1"_s, 20, 1, 0);
    node().NewFolder();
    EXPECT_EQ(journal, (Journal{u"doc.NewFolder"_s, u"tree.InsertNewNode 新构件夹*1#20<1 image 0 at -1"_s,
                           u"tree.SelectNode 20"_s, u"ui.ShowResultCtrl false"_s}));

    journal.clear();
    doc.newNode = misc::TreeNode(u"柱*1"_s, 21, 20, 2);
    // The steps are those of a new folder, except that an element shows the result grid where a
    // folder hides it.
    node().NewElement(u"柱"_s);
    EXPECT_EQ(journal, (Journal{u"doc.NewElement 柱"_s, u"tree.InsertNewNode 柱*1#21<20 image 2 at -1"_s,
                           u"tree.SelectNode 21"_s, u"ui.ShowResultCtrl true"_s}));

    journal.clear();
    doc.newNode = misc::TreeNode(u"梁*1"_s, 22, 20, 3);
    node().NewParamElement(u"梁模板"_s);
    EXPECT_EQ(journal, (Journal{u"doc.NewParamElement 梁模板"_s, u"tree.InsertNewNode 梁*1#22<20 image 3 at -1"_s,
                           u"tree.SelectNode 22"_s, u"ui.ShowResultCtrl true"_s}));
}

TEST_F(ControlNodeScenarios, DeletingTheCurrentNodeGoesToTheModelFirst)
{
    doc.curId = 14;
    // An empty list works like the null in the next test: the current node is deleted.
    std::vector<unsigned> none;
    node().DelCurElementOrFolder(&none);
    EXPECT_EQ(journal, (Journal{u"doc.DelCps 14"_s, u"tree.DeleteNode 14"_s}));
}

TEST_F(ControlNodeScenarios, ADeleteTheModelRefusesLeavesTheTreeAlone)
{
    doc.curId = 14;
    doc.deleteThrows = true;
    // The exception reaches the caller. As the model is asked before the tree, the item is still
    // there when the model refuses.
    EXPECT_THROW(node().DelCurElementOrFolder(nullptr), std::runtime_error);
    EXPECT_EQ(journal, Journal{u"doc.DelCps 14"_s});
}

TEST_F(ControlNodeScenarios, MovingAmongSiblingsMovesTheModelThenTheTreeItem)
{
    node().MoveNode(3, 9, true);
    // The form with two arguments calls the model alone, while the one with a direction also moves
    // the tree item.
    node().MoveNode(9, 4);
    EXPECT_EQ(journal, (Journal{u"doc.MoveNode 3 9 up"_s, u"tree.MoveNode 9 up"_s, u"doc.MoveNode 9 to 4"_s}));
}

TEST_F(ControlNodeScenarios, SelectingAFolderHidesTheGridAndStillFillsIt)
{
    doc.folder = true;
    node().SetCurElement(5);
    Journal expected{u"doc.SetCurCps 5"_s};
    // The properties are refreshed for the node just selected, before the grid is hidden and
    // filled.
    expected << propertyRefresh(5);
    expected << u"ui.ShowResultCtrl false"_s << u"doc.GetAllResult"_s << u"rows.FillText "_s;
    EXPECT_EQ(journal, expected);

    // Refreshing the rows of a folder leaves the grid as it is.
    journal.clear();
    node().RefreshLineItems();
    EXPECT_TRUE(journal.isEmpty()) << journal.join(u'\n').toStdString();
}

TEST_F(ControlNodeScenarios, APropertyEditIsAppliedOnlyWhenItsValueChanged)
{
    // These are the current values against which an edit is compared.
    doc.properties = {CPropInfo(u"名称"_s, u"柱"_s, QString(), CPropInfo::text, nullptr, true),
        CPropInfo(u"系数"_s, u"1"_s, QString(), CPropInfo::text, nullptr, true)};
    doc.names[7] = u"柱*2"_s;
    struct Case {
        QString name;
        QString value;
        bool applied;
    };
    // The first case repeats the current value "1" and the second names a property the node does
    // not have; both stop after the comparison. Only the change from "1" to "2" is applied.
    const Case cases[] = {
        {u"系数"_s, u"1"_s, false},
        {u"不存在"_s, u"3"_s, false},
        {u"系数"_s, u"2"_s, true},
    };
    for (const Case& c : cases) {
        journal.clear();
        node().SetNodeProperty(7, CPropInfo(c.name, c.value, QString(), CPropInfo::text, nullptr, true));
        Journal expected{u"doc.GetPropertys 7"_s};
        if (c.applied) {
            // The node's text is refreshed as well, using the model's current name. The properties
            // are read a second time because the pane must show the state after the edit.
            expected << QStringLiteral("doc.SetNodeProperty 7 %1=%2").arg(c.name, c.value)
                     << u"tree.RefreshNodeText 7 柱*2"_s << u"doc.RefreshTotalPage view"_s << u"doc.GetPropertys 7"_s
                     << u"prop.ShowNodeProperty 7 rows 2"_s << u"doc.ShowParamProperty grid"_s;
        }
        EXPECT_EQ(journal, expected) << c.name.toStdString() << '=' << c.value.toStdString();
    }
}

TEST_F(ControlNodeScenarios, ParameterEditsRefreshRowsAndPanesUnlessCancelled)
{
    doc.items = {{u"r"_s}};
    // A direct parameter edit asks nothing and refreshes at once: the rows first, then the panes.
    node().SetParamVal(2, u"300"_s);
    Journal expected{u"doc.SetParamVal 2 300"_s, u"doc.GetAllResult"_s, u"rows.FillText r"_s};
    expected << propertyRefresh(0);
    EXPECT_EQ(journal, expected);

    journal.clear();
    // Cancelling leaves the dialog call as the only entry, so rows and panes are not reloaded.
    doc.dialogAnswer = false;
    node().EditMarcoParam();
    EXPECT_EQ(journal, Journal{u"doc.EditMarcoParam"_s});

    journal.clear();
    doc.dialogAnswer = true;
    node().EditMarcoParam();
    expected = {u"doc.EditMarcoParam"_s, u"doc.GetAllResult"_s, u"rows.FillText r"_s};
    expected << propertyRefresh(0);
    EXPECT_EQ(journal, expected);
}

TEST_F(ControlNodeScenarios, EditingACellByDialogRewritesItsRowOnlyWhenConfirmed)
{
    doc.items = {{u"r0"_s}, {u"r1"_s}};
    CControlResult& result = hub().GetControlResult();
    doc.dialogAnswer = false;
    // The return value passes on the dialog's answer.
    EXPECT_FALSE(result.EditByDlg(1, 4));
    EXPECT_EQ(journal, Journal{u"doc.EditItemByDlg 1 4"_s});

    journal.clear();
    doc.dialogAnswer = true;
    // Only the edited row is read again and rewritten, and no property refresh follows.
    EXPECT_TRUE(result.EditByDlg(1, 4));
    EXPECT_EQ(journal, (Journal{u"doc.EditItemByDlg 1 4"_s, u"doc.GetResultAt 1"_s, u"rows.SetRow 1 r1"_s}));
}

} // namespace
