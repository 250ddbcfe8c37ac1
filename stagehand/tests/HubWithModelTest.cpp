#include "StagehandTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace stagehandtest;

namespace {

// The hub on the real document model, the panes faked: what the model's own notices make of
// an edit and of its undo and redo.
class HubWithModel : public ::testing::Test {
protected:
    HubWithModel() : model(CLedgerbookImpl::CreateObj(u"CLedgerbookFormatVer2"_s))
    {
        model->DeleteContents();
        model->OnNewProject();
        CControlMV::Singleton().InitDocPtr(model.get());
        CControlMV::Singleton().InitChangeUIOfMVCPtr(&frame);
    }
    ~HubWithModel() override
    {
        model->SetChangeNotify(nullptr);
        model->DeleteContents();
        CControlMV::Singleton().InitDocPtr(nullptr);
        CControlMV::Singleton().InitChangeUIOfMVCPtr(nullptr);
    }

    CControlMV& hub() { return CControlMV::Singleton(); }

    // The pane calls since the last look, row texts left out.
    Journal take()
    {
        static const QRegularExpression texts(u"^(rows\\.(?:InsertRow|SetRow|FillText)(?: \\d+)?).*$"_s);
        Journal calls;
        for (const QString& call : journal)
            if (call.startsWith(u"tree."_s) || call.startsWith(u"rows."_s) || call.startsWith(u"ui."_s))
                calls << QString(call).replace(texts, u"\\1"_s);
        journal.clear();
        return calls;
    }

    // The id of the node the tree selected last.
    QString lastSelected() const
    {
        for (auto it = journal.crbegin(); it != journal.crend(); ++it)
            if (it->startsWith(u"tree.SelectNode "_s))
                return it->section(u' ', 1);
        return {};
    }

    Journal journal;
    FakeFrame frame{journal};
    std::unique_ptr<CLedgerbookImpl> model;
};

TEST_F(HubWithModel, AddingAComponentAndItsItemsIsUndoneAndRedoneInThePanes)
{
    frame.rows.selectedCols[0] = frame.rows.selectedCols[1] = 1;
    hub().GetControlNode().NewElement(u"柱"_s);
    const Journal added = take();
    ASSERT_EQ(added.size(), 3);
    const QString id = added[1].section(u' ', 1);
    EXPECT_EQ(added[0], u"tree.InsertNewNode 柱*1#"_s + id + u"<1 image "_s + added[0].section(u' ', 3, 3) + u" at -1"_s);
    EXPECT_EQ(added[2], u"ui.ShowResultCtrl true"_s);

    // The tree's selection handler makes it the current node.
    hub().GetControlNode().SetCurElement(id.toUInt());
    EXPECT_EQ(take(), (Journal{u"tree.SelectNode "_s + id, u"ui.ShowResultCtrl true"_s, u"rows.FillText"_s}));

    hub().InsResultToCurElement(-1);
    hub().InsResultToCurElement(-1);
    hub().InsResultToCurElement(0);
    // The model sends no notice of its own for a new item: each row goes in once.
    EXPECT_EQ(take(), (Journal{u"ui.ShowResultCtrl true"_s, u"rows.InsertRow 0"_s, u"ui.ShowResultCtrl true"_s,
                          u"rows.InsertRow 1"_s, u"ui.ShowResultCtrl true"_s, u"rows.InsertRow 0"_s}));

    hub().GetControlUndoRedo().Undo();
    EXPECT_EQ(take(), (Journal{u"ui.ShowResultCtrl true"_s, u"rows.DeleteRow 0"_s}));
    hub().GetControlUndoRedo().Redo();
    EXPECT_EQ(take(), (Journal{u"ui.ShowResultCtrl true"_s, u"rows.InsertRow 0"_s}));

    // Items 0 and 1 down one place: row 2 comes out and goes back in at 0.
    hub().MoveResult({0, 1}, false);
    EXPECT_EQ(take(), (Journal{u"tree.SelectNode "_s + id, u"ui.ShowResultCtrl true"_s, u"rows.GetSelectedCols"_s,
                          u"rows.DeleteRow 2"_s, u"rows.InsertRow 0"_s, u"rows.SetSelectedRange 1 1"_s,
                          u"rows.SelectItem 1 2"_s}));

    std::vector<unsigned> locked{0, 2};
    static_cast<ICmd4UI&>(hub()).LockItem(&locked, true);
    EXPECT_EQ(take(), (Journal{u"rows.SetRow 0"_s, u"rows.SetRow 2"_s, u"rows.SelectItem 0 2"_s}));
}

TEST_F(HubWithModel, ADeletedNodeComesBackWithItsSubtreeOnUndo)
{
    hub().GetControlNode().NewFolder();
    const QString folder = lastSelected();
    hub().GetControlNode().SetCurElement(folder.toUInt());
    hub().GetControlNode().NewElement(u"梁"_s);
    const QString beam = lastSelected();

    hub().GetControlNode().SetCurElement(folder.toUInt());
    take();
    hub().GetControlNode().DelCurElementOrFolder(nullptr);
    EXPECT_EQ(take(), Journal{u"tree.DeleteNode "_s + folder});
    std::vector<misc::TreeNode> left;
    model->GetTreeNodes(1, 0, left);
    ASSERT_EQ(left.size(), 1u); // the root alone

    hub().GetControlUndoRedo().Undo();
    const Journal undone = take();
    ASSERT_FALSE(undone.isEmpty());
    EXPECT_EQ(undone.first(),
        u"tree.InsertNewNode [新构件夹*1#"_s + folder + u"<1,梁*1#"_s + beam + u"<"_s + folder + u"] at 0"_s);
}

} // namespace
