#include "StagehandTestSupport.h"

#include <gtest/gtest.h>

using namespace stagehandtest;

namespace {

class ControlHubNotices : public HubFixture {
protected:
    ControlHubNotices()
    {
        // Each text carries its row index, so an entry such as "a2|b2" shows which row was read
        // from the model.
        doc.items = {{u"a0"_s, u"b0"_s}, {u"a1"_s, u"b1"_s}, {u"a2"_s, u"b2"_s}, {u"a3"_s, u"b3"_s},
            {u"a4"_s, u"b4"_s}, {u"a5"_s, u"b5"_s}};
    }
};

TEST_F(ControlHubNotices, InitDocPtrRegistersTheHubAsTheModelsChangeSink)
{
    EXPECT_EQ(doc.sink, static_cast<IChangeUIShowFrmDoc*>(&hub()));
}

// A single selected item 0 moved down: the row it jumped over (1) leaves the grid and comes
// back at 0 with the model's new texts; the selection follows the item to 1.
TEST_F(ControlHubNotices, MovingAResultBlockMovesTheJumpedRowAndTheSelection)
{
    struct Case {
        std::vector<unsigned> block;
        bool up;
        int takenOut;
        int filled;
        int selFirst;
        int selLast;
    };
    // Only the neighbour the block jumps over is rewritten. Moving up, it is the row before the
    // block and it lands on the block's old last index: for 2 to 4, row 1 goes to 4 and the
    // selection becomes 1 to 3. Moving down mirrors this: row 5 goes to 2 and the selection
    // becomes 3 to 5.
    const Case cases[] = {
        {{0}, false, 1, 0, 1, 1},
        {{2, 3, 4}, true, 1, 4, 1, 3},
        {{2, 3, 4}, false, 5, 2, 3, 5},
    };
    for (const Case& c : cases) {
        journal.clear();
        hub().MoveNodeNotify(9, c.block, c.up, true);
        // The selected columns are read before the row is deleted and set again after the
        // insertion; the row selection comes last.
        const Journal expected{u"tree.SelectNode 9"_s, u"ui.ShowResultCtrl true"_s, u"rows.GetSelectedCols"_s,
            u"rows.DeleteRow "_s + QString::number(c.takenOut), u"doc.GetResultAt "_s + QString::number(c.filled),
            QStringLiteral("rows.InsertRow %1 a%1|b%1").arg(c.filled), u"rows.SetSelectedRange 2 5"_s,
            QStringLiteral("rows.SelectItem %1 %2").arg(c.selFirst).arg(c.selLast)};
        EXPECT_EQ(journal, expected) << listText(c.block).toStdString() << (c.up ? " up" : " down");
    }
}

TEST_F(ControlHubNotices, MovingATreeNodeGoesToTheTreeByIndex)
{
    // With the last argument false the same notice concerns the tree: the entry shows node 4 and
    // index 3, and no grid call follows.
    hub().MoveNodeNotify(4, {3}, true, false);
    EXPECT_EQ(journal, Journal{u"tree.MoveNodeByIndex 4 3 up"_s});
}

TEST_F(ControlHubNotices, LockRewritesEachRowThenSelectsFromFirstToLast)
{
    // The rows between 2 and 5 are not rewritten, yet the selection spans them.
    hub().RefreshLockFlagNotify({2, 5}, true);
    EXPECT_EQ(journal, (Journal{u"doc.GetResultAt 2"_s, u"rows.SetRow 2 a2|b2"_s, u"doc.GetResultAt 5"_s,
                           u"rows.SetRow 5 a5|b5"_s, u"rows.SelectItem 2 5"_s}));
}

TEST_F(ControlHubNotices, DeleteAndInsertOfResultRowsRefreshThePanes)
{
    // For a result row the first argument is the row to delete; the 7 appears nowhere in the
    // journal.
    hub().DelFrmInner(3, 7, true);
    Journal expected{u"ui.ShowResultCtrl true"_s, u"rows.DeleteRow 3"_s};
    expected << propertyRefresh(0);
    EXPECT_EQ(journal, expected);

    journal.clear();
    // Here the second argument is the row. Its texts are fetched from the model before the grid
    // inserts it.
    hub().InsertFrmInner(7, 1, 0, true);
    expected = {u"ui.ShowResultCtrl true"_s, u"doc.GetResultAt 1"_s, u"rows.InsertRow 1 a1|b1"_s};
    expected << propertyRefresh(0);
    EXPECT_EQ(journal, expected);
}

TEST_F(ControlHubNotices, TreeNoticesTouchOnlyTheTree)
{
    // For a tree node it is the second argument that counts, as the id to delete.
    hub().DelFrmInner(0, 12, false);
    EXPECT_EQ(journal, Journal{u"tree.DeleteNode 12"_s});

    // A folder with children goes in as one subtree under its parent.
    journal.clear();
    // In the journal "#12<3" means id 12 under parent 3, so the second node hangs under the first.
    doc.subtree = {misc::TreeNode(u"夹*1"_s, 12, 3, 0), misc::TreeNode(u"件*1"_s, 13, 12, 1)};
    // The arguments are parent 3, position 2 and node 12.
    hub().InsertFrmInner(3, 2, 12, false);
    EXPECT_EQ(journal, (Journal{u"doc.GetTreeNodes 12 3"_s, u"tree.InsertNewNode [夹*1#12<3,件*1#13<12] at 2"_s}));
}

TEST_F(ControlHubNotices, ReplacingANodeRenamesOnlyItsItemThenShowsItsProperties)
{
    doc.names[8] = u"柱*2"_s;
    // The new text comes from the model's name for node 8, and the properties shown afterwards are
    // those of node 8 too.
    hub().ReplaceFrmInner(0, 8, false);
    Journal expected{u"tree.RefreshNodeText 8 柱*2"_s};
    expected << propertyRefresh(8);
    EXPECT_EQ(journal, expected);

    journal.clear();
    // For a row the first argument selects what is rewritten, and the refresh is for node 0
    // although 8 was passed.
    hub().ReplaceFrmInner(4, 8, true);
    expected = {u"doc.GetResultAt 4"_s, u"rows.SetRow 4 a4|b4"_s};
    expected << propertyRefresh(0);
    EXPECT_EQ(journal, expected);
}

TEST_F(ControlHubNotices, SelectingANodeRefillsTheRowsOnlyWhenAsked)
{
    // With one cell in each item, the bar in "x|y" separates rows, not columns.
    doc.items = {{u"x"_s}, {u"y"_s}};
    hub().SelectNodeNotify(5, false);
    EXPECT_EQ(journal, Journal{u"tree.SelectNode 5"_s});

    journal.clear();
    hub().SelectNodeNotify(5, true);
    EXPECT_EQ(journal, (Journal{u"tree.SelectNode 5"_s, u"doc.GetAllResult"_s, u"rows.FillText x|y"_s}));
}

class ControlHubCommands : public HubFixture {};

TEST_F(ControlHubCommands, ResultEditsEndWithAPropertyRefresh)
{
    doc.items = {{u"r0"_s}, {u"r1"_s}, {u"r2"_s}};
    doc.insertedRow = 2;
    hub().InsResultToCurElement(-1);
    // The grid gets the row the model made, not the one asked for.
    Journal expected{u"doc.InsResultToCurElement -1"_s, u"ui.ShowResultCtrl true"_s, u"doc.GetResultAt 2"_s,
        u"rows.InsertRow 2 r2"_s};
    expected << propertyRefresh(0);
    EXPECT_EQ(journal, expected);

    journal.clear();
    // The row is read back from the model after the edit, so the grid shows the model's text and
    // not the value typed in.
    hub().SetCurElementResult(1, 0, 3, u"12"_s);
    expected = {u"doc.SetResultVal 1 0 3 12"_s, u"doc.GetResultAt 1"_s, u"rows.SetRow 1 r1"_s};
    expected << propertyRefresh(0);
    EXPECT_EQ(journal, expected);

    journal.clear();
    // The command itself deletes no grid rows; it changes the model and refreshes the properties.
    hub().DelResultFrmCurElement({0, 2});
    expected = {u"doc.DelResult [0,2]"_s};
    expected << propertyRefresh(0);
    EXPECT_EQ(journal, expected);

    journal.clear();
    // A move ends at the model, with neither a grid call nor a property refresh from the command.
    hub().MoveResult({1}, true);
    EXPECT_EQ(journal, Journal{u"doc.MoveResult [1] up"_s});
}

TEST_F(ControlHubCommands, CutDeletesWhatWasCopied)
{
    std::vector<unsigned> items{1, 3};
    // With a list, the cut takes those result rows out of the model.
    hub().ClipboardCut(&items);
    EXPECT_EQ(journal, (Journal{u"doc.Copy2Clipboard [1,3]"_s, u"doc.DelResult [1,3]"_s}));

    journal.clear();
    doc.curId = 6;
    // With null, the cut is for the current node, which leaves the model first and then the tree.
    hub().ClipboardCut(nullptr);
    EXPECT_EQ(journal, (Journal{u"doc.Copy2Clipboard null"_s, u"doc.DelCps 6"_s, u"tree.DeleteNode 6"_s}));
}

TEST_F(ControlHubCommands, CutAfterAFailedCopyDeletesNothing)
{
    // Both forms of the cut are tried, since each has its own way of deleting. Data that never
    // reached the clipboard must stay in place.
    doc.copySucceeds = false;
    doc.curId = 6;
    std::vector<unsigned> items{1};
    hub().ClipboardCut(&items);
    hub().ClipboardCut(nullptr);
    EXPECT_EQ(journal, (Journal{u"doc.Copy2Clipboard [1]"_s, u"doc.Copy2Clipboard null"_s}));
}

TEST_F(ControlHubCommands, ClipboardAndLockCommandsGoToTheModel)
{
    doc.canPaste = true;
    EXPECT_TRUE(hub().ClipboardIsCanPaste());
    EXPECT_EQ(hub().GetClipboardFormat(), u"application/x-vorlin-test"_s);
    std::vector<unsigned> items{4};
    hub().ClipboardCopy(&items);
    hub().ClipboardPaste(-1);
    hub().LockItem(&items, false);
    // The two queries above leave no journal entry, and the paste position -1 reaches the model
    // unchanged.
    EXPECT_EQ(journal, (Journal{u"doc.Copy2Clipboard [4]"_s, u"doc.PasteFrmClipboard -1"_s, u"doc.LockItem [4] unlock"_s}));
}

TEST_F(ControlHubCommands, RefreshScaleReloadsSpecsThenRowsThenPanes)
{
    doc.items = {{u"r0"_s}};
    // The specs are reloaded before the rows are read, so the texts are fetched after the cache
    // was renewed.
    hub().RefreshScale();
    Journal expected{u"doc.RefreshCacheSpec"_s, u"doc.GetAllResult"_s, u"rows.FillText r0"_s};
    expected << propertyRefresh(0);
    EXPECT_EQ(journal, expected);
}

TEST_F(ControlHubCommands, UndoAndRedoPassTheModelsAnswers)
{
    CControlUndoRedo& undoRedo = hub().GetControlUndoRedo();
    for (bool valid : {false, true}) {
        // The two answers are kept opposite, so a mix-up of undo and redo would fail in both
        // rounds.
        doc.undoValid = valid;
        doc.redoValid = !valid;
        EXPECT_EQ(undoRedo.IsUndoCmdValid(), valid);
        EXPECT_EQ(undoRedo.IsRedoCmdValid(), !valid);
    }
    undoRedo.Undo();
    undoRedo.Redo();
    EXPECT_EQ(journal, (Journal{u"doc.Undo"_s, u"doc.Redo"_s}));
}

} // namespace
