/*
 * Runs the edits of the ledger tree through the current-node proxy and checks the tree, the
 * current node and the notices after an edit, its undo and its redo. Row edits act on the current
 * node, so a component is selected before its rows change. Selecting is itself an undoable
 * command, which is why tests that ask whether anything was recorded clear the manager after their
 * setup. Recorders turn notices into strings and hand them over with take(), so a check sees what
 * arrived since the last one.
 */
#include "TreeTestSupport.h"

#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "traitboard/model/PropInfo.h"

#include <functional>

using namespace ledgertest;
using namespace Qt::StringLiterals;
using ELEMENT::CEaRCps;
using ELEMENT::CEleAndRstBase;

namespace {

// An empty list gives an empty text, so its notice would read [].
QString joinIndices(const std::vector<unsigned>& indices)
{
    QStringList parts;
    for (unsigned index : indices)
        parts << QString::number(index);
    return parts.join(u',');
}

// Every notice with all its values, in order.
class CmdNotes : public IChangeUIShowFrmDoc {
public:
    void DelFrmInner(int index, std::uint32_t id, bool isResult) override
    {
        // The flag is written as a number, 1 for a row and 0 for a node of the tree.
        notes << QStringLiteral("del %1 %2 %3").arg(index).arg(id).arg(isResult);
    }
    void InsertFrmInner(std::uint32_t parentId, int index, std::uint32_t id, bool isResult) override
    {
        notes << QStringLiteral("insert %1 %2 %3 %4").arg(parentId).arg(index).arg(id).arg(isResult);
    }
    void MoveNodeNotify(std::uint32_t id, const std::vector<unsigned>& indices, bool up, bool isResult) override
    {
        notes << QStringLiteral("move %1 [%2] %3 %4").arg(id).arg(joinIndices(indices)).arg(up).arg(isResult);
    }
    void RefreshLockFlagNotify(const std::vector<unsigned>& rows, bool lock) override
    {
        notes << QStringLiteral("lock [%1] %2").arg(joinIndices(rows)).arg(lock);
    }
    void ReplaceFrmInner(int index, std::uint32_t id, bool isResult) override
    {
        notes << QStringLiteral("replace %1 %2 %3").arg(index).arg(id).arg(isResult);
    }
    void SelectNodeNotify(std::uint32_t id, bool refill) override
    {
        notes << QStringLiteral("select %1 %2").arg(id).arg(refill);
    }
    // Hands over the list and leaves it empty, so the next check does not see these notices again.
    QStringList take() { return std::exchange(notes, {}); }

    QStringList notes;
};

// A text of the whole tree: every node's id, class, tree text and, for rows, mass and lock.
QString describeNode(const CEleAndRstBase* node)
{
    // The id is part of the text, so an undo passes only if it brings nodes back under their old
    // ids; equal copies with new ids would differ.
    QString text = QStringLiteral("%1:%2").arg(node->GetId()).arg(QString::fromLatin1(node->GetRuntimeClass()->m_lpszClassName));
    // A row ends the recursion; the cast below is valid only for nodes with children.
    if (const auto* row = dynamic_cast<const MassRow*>(node))
        return text + QStringLiteral("=%1").arg(row->mass);
    const auto* composite = static_cast<const CEaRCps*>(node);
    text += u'(' + composite->GetName();
    for (const CEleAndRstBase* child : composite->Children())
        text += u' ' + describeNode(child);
    return text + u')';
}

class NodeCmdMngTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        mng().FillSlots();
        // The proxy keeps a pointer to the recorder, so a test that sets a local one has to put
        // this one back before it returns.
        proxy().SetChangeNotify(&notes);
        proxy().OnNewProject();
    }
    void TearDown() override
    {
        mng().Clear();
        TreeFixture::TearDown();
    }
    static CNodeCmdMng& mng() { return CNodeCmdMng::Singleton(); }
    static CCurNodeProxy& proxy() { return mng().GetCurNodeProxy(); }
    static QString tree() { return describeNode(root()); }
    static void undoAll()
    {
        // Selections are undone along with the edits, since they sit on the same stack.
        while (mng().IsUndoCmdValid())
            mng().Undo();
    }
    static void redoAll()
    {
        while (mng().IsRedoCmdValid())
            mng().Redo();
    }
    // A component below the root with rows of the given masses, made without commands.
    CStlStructEle2* componentWithRows(std::initializer_list<double> masses)
    {
        CStlStructEle2* node = component(root(), QStringLiteral("梁"), 1.0, masses);
        // The node itself is made without a command, but this selection is recorded. It stays on
        // the undo stack, so tests that count commands call Clear() afterwards.
        proxy().SetCurCps(node->GetId());
        // Drops the notice of the selection, so the test starts with an empty list.
        notes.take();
        return node;
    }
    // Works for components only, because the children are cast to rows without a check.
    static QList<double> masses(const CEaRCps* node)
    {
        QList<double> out;
        for (const CEleAndRstBase* child : node->Children())
            out << static_cast<const MassRow*>(child)->mass;
        return out;
    }

    CmdNotes notes;
};

TEST_F(NodeCmdMngTest, EditsUndoAllTheWayBackAndRedoAllTheWayForward)
{
    // Made directly in the tree, so it belongs to the starting state and no undo removes it.
    component(root(), QStringLiteral("柱"), 2.0, {5, 6});
    const QString start = tree();

    auto* folderNode = new CElementFolder;
    folderNode->SetName(QStringLiteral("一层"));
    proxy().AddCps(folderNode);
    proxy().SetCurCps(folderNode->GetId());
    auto* beam = new CStlStructEle2(QStringLiteral("梁"));
    proxy().AddCps(beam);
    // Rows are pasted into the current node, so the beam has to be selected first.
    proxy().SetCurCps(beam->GetId());
    proxy().PasteInResult({new MassRow(1), new MassRow(2), new MassRow(3), new MassRow(4)}, -1);
    // Starting from 1 2 3 4, moving indices 2 and 3 up gives 1 3 4 2, and deleting indices 0 and 2
    // of that leaves 3 2.
    proxy().MoveResult({2, 3}, true);
    proxy().DelResult(std::vector<unsigned>{0, 2});
    proxy().LockItem({0}, true);
    // Id 0 means the current node, here the beam.
    proxy().SetNodeProperty(0, CPropInfo(QStringLiteral("名称"), QStringLiteral("主梁"), {}, CPropInfo::text,
                                         nullptr, true));
    proxy().MoveNode(beam->GetId(), root()->GetId());
    const QString end = tree();

    EXPECT_NE(start, end);
    // Looked up by id because the property change has put another object with the same id in the
    // beam's place; the pointer still names the old one.
    EXPECT_EQ(masses(static_cast<CEaRCps*>(root()->FindById(beam->GetId()))), (QList<double>{3, 2}));
    EXPECT_TRUE(end.contains(u"主梁*1")) << end.toStdString();

    undoAll();
    EXPECT_EQ(tree(), start);
    EXPECT_FALSE(mng().IsUndoCmdValid());
    redoAll();
    EXPECT_EQ(tree(), end);
    // A second way back shows that redo has rebuilt the undo stack as well.
    undoAll();
    EXPECT_EQ(tree(), start);
}

TEST_F(NodeCmdMngTest, KeepsTheNewest32Commands)
{
    CStlStructEle2* beam = componentWithRows({});
    // Removes the selection made by the helper, which would otherwise be counted among the
    // commands.
    mng().Clear();
    // One paste more than the stack holds: masses 0 to 32 go in, the command for mass 0 drops out,
    // and 32 undos leave that row standing.
    for (int i = 0; i < 33; ++i)
        proxy().PasteInResult({new MassRow(i)}, -1);
    int undone = 0;
    while (mng().IsUndoCmdValid()) {
        mng().Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 32);
    // The first paste cannot be undone.
    EXPECT_EQ(masses(beam), QList<double>{0});
}

TEST_F(NodeCmdMngTest, RecordingAfterUndoDropsTheRedoStack)
{
    componentWithRows({1});
    proxy().PasteInResult({new MassRow(2)}, -1);
    mng().Undo();
    EXPECT_TRUE(mng().IsRedoCmdValid());
    // A new edit starts from a state the undone command was not made for, so that command must no
    // longer be redone.
    proxy().PasteInResult({new MassRow(3)}, -1);
    EXPECT_FALSE(mng().IsRedoCmdValid());
}

TEST_F(NodeCmdMngTest, DeletedRowsComeBackAtTheirOwnPlaces)
{
    // The same two rows are listed upwards and downwards; the outcome must not depend on the order
    // of the list.
    for (const std::vector<unsigned>& listed : {std::vector<unsigned>{2, 5}, std::vector<unsigned>{5, 2}}) {
        CStlStructEle2* beam = componentWithRows({0, 1, 2, 3, 4, 5, 6});
        proxy().DelResult(listed);
        EXPECT_EQ(masses(beam), (QList<double>{0, 1, 3, 4, 6}));
        mng().Undo();
        EXPECT_EQ(masses(beam), (QList<double>{0, 1, 2, 3, 4, 5, 6}));
        // Holds four notices: two from the deletion, which were not taken, and two from the undo,
        // so the checks look at entries 2 and 3.
        const QStringList undoNotes = notes.take();
        ASSERT_EQ(undoNotes.size(), 4);
        // The lower index comes back first. Index 5 is the row's old place only once row 2 is in
        // again.
        EXPECT_TRUE(undoNotes[2].startsWith(QStringLiteral("insert %1 2 ").arg(beam->GetId())));
        EXPECT_TRUE(undoNotes[3].startsWith(QStringLiteral("insert %1 5 ").arg(beam->GetId())));
        mng().Redo();
        EXPECT_EQ(masses(beam), (QList<double>{0, 1, 3, 4, 6}));
        notes.take();
    }
}

// Records the notices of rows put in or taken out together, as the hub takes them.
class RowBatchNotes : public CmdNotes {
public:
    // Overriding the notices for several rows keeps them in one piece; CmdNotes leaves them alone
    // and gets the rows singly.
    void InsertRowsFrmInner(std::uint32_t componentId, const std::vector<RowAt>& rows) override
    {
        notes << QStringLiteral("rows in %1 [%2]").arg(componentId).arg(indices(rows));
    }
    void DelRowsFrmInner(std::uint32_t componentId, const std::vector<RowAt>& rows) override
    {
        notes << QStringLiteral("rows out %1 [%2]").arg(componentId).arg(indices(rows));
    }

private:
    // Lists the places only; the ids of the rows are not known when the expected texts are
    // written.
    static QString indices(const std::vector<RowAt>& rows)
    {
        QStringList parts;
        for (const RowAt& row : rows)
            parts << QString::number(row.index);
        return parts.join(u',');
    }
};

TEST_F(NodeCmdMngTest, RowsPastedOrDeletedTogetherGoInAndOutInOneStepWithOneNotice)
{
    struct Case {
        const char* what;
        // Run after the component has been made and selected, since the edit acts on the current
        // node.
        std::function<void()> edit;
        QList<double> after;
        // The %1 stays open until the loop has made the component and knows its id.
        QString done;   // the notice of the edit and of its redo
        QString undone; // the notice of its undo
    };
    const auto paste = [](int at) {
        // The rows are created when the edit runs, not when the table is built, because the tree
        // takes the very objects it is given.
        return [at] { proxy().PasteInResult({new MassRow(7), new MassRow(8), new MassRow(9)}, at); };
    };
    const auto del = [](std::vector<unsigned> rows) { return [rows] { proxy().DelResult(rows); }; };
    // The four rows present have indices 0 to 3. A paste at -1 or at 9 therefore appends at 4, 5
    // and 6, and the rows listed as 3, 0, 2 are reported in rising order.
    const Case cases[] = {
        {"paste at the top", paste(0), {7, 8, 9, 0, 1, 2, 3}, u"rows in %1 [0,1,2]"_s, u"rows out %1 [0,1,2]"_s},
        {"paste in between", paste(2), {0, 1, 7, 8, 9, 2, 3}, u"rows in %1 [2,3,4]"_s, u"rows out %1 [2,3,4]"_s},
        {"paste at the end", paste(-1), {0, 1, 2, 3, 7, 8, 9}, u"rows in %1 [4,5,6]"_s, u"rows out %1 [4,5,6]"_s},
        {"paste past the end", paste(9), {0, 1, 2, 3, 7, 8, 9}, u"rows in %1 [4,5,6]"_s, u"rows out %1 [4,5,6]"_s},
        {"delete listed downwards", del({3, 0, 2}), {1}, u"rows out %1 [0,2,3]"_s, u"rows in %1 [0,2,3]"_s},
        {"delete all", del({0, 1, 2, 3}), {}, u"rows out %1 [0,1,2,3]"_s, u"rows in %1 [0,1,2,3]"_s},
    };
    RowBatchNotes batch;
    proxy().SetChangeNotify(&batch);
    for (const Case& c : cases) {
        CStlStructEle2* beam = componentWithRows({0, 1, 2, 3});
        const QString id = QString::number(beam->GetId());
        // The helper empties the fixture's own recorder, not this one, so the selection notice is
        // dropped here.
        batch.take();
        c.edit();
        EXPECT_EQ(masses(beam), c.after) << c.what;
        EXPECT_EQ(batch.take(), QStringList{c.done.arg(id)}) << c.what;
        // The undo sends the opposite notice with the same indices, as the rows leave or return to
        // the places they had.
        mng().Undo();
        EXPECT_EQ(masses(beam), (QList<double>{0, 1, 2, 3})) << c.what;
        EXPECT_EQ(batch.take(), QStringList{c.undone.arg(id)}) << c.what;
        mng().Redo();
        EXPECT_EQ(masses(beam), c.after) << c.what;
        EXPECT_EQ(batch.take(), QStringList{c.done.arg(id)}) << c.what;
        // Every row is found in the tree where it stands.
        for (const CEleAndRstBase* row : beam->Children())
            EXPECT_EQ(root()->FindById(row->GetId()), row) << c.what;
    }
    // The local recorder ends with this test, so the proxy must not keep pointing to it during
    // teardown.
    proxy().SetChangeNotify(&notes);
}

TEST_F(NodeCmdMngTest, ASinkOfSingleRowNoticesGetsRowsTogetherOneAtATime)
{
    CStlStructEle2* beam = componentWithRows({0, 1, 2, 3});
    const QString id = QString::number(beam->GetId());
    // Masses 7 and 8 go in at 1 and 2, so the rows become 0 7 8 1 2 3.
    proxy().PasteInResult({new MassRow(7), new MassRow(8)}, 1);
    QStringList got = notes.take();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].startsWith(QStringLiteral("insert %1 1 ").arg(id)));
    EXPECT_TRUE(got[1].startsWith(QStringLiteral("insert %1 2 ").arg(id)));
    // Taken out one at a time, each where it is once the one before is gone.
    mng().Undo();
    got = notes.take();
    // Once the row at 1 is out, the one from 2 has moved up to 1, so both notices name index 1.
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].startsWith(u"del 1 "_s));
    EXPECT_TRUE(got[1].startsWith(u"del 1 "_s));
    // Row 0 goes first, which moves row 2 to 1; after that is gone, row 3 stands at 1 too. Hence
    // 0, 1, 1 instead of the listed indices.
    proxy().DelResult(std::vector<unsigned>{0, 2, 3});
    got = notes.take();
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(got[0].startsWith(u"del 0 "_s));
    EXPECT_TRUE(got[1].startsWith(u"del 1 "_s));
    EXPECT_TRUE(got[2].startsWith(u"del 1 "_s));
}

TEST_F(NodeCmdMngTest, MovingRowsNotifiesAndUndoMovesThemBack)
{
    CStlStructEle2* beam = componentWithRows({0, 1, 2, 3, 4});
    const QString id = QString::number(beam->GetId());
    // The two rows move up as a block past mass 2, which ends up behind them.
    proxy().MoveResult({3, 4}, true);
    EXPECT_EQ(masses(beam), (QList<double>{0, 1, 3, 4, 2}));
    EXPECT_EQ(notes.take(), QStringList{QStringLiteral("move %1 [3,4] 1 1").arg(id)});
    mng().Undo();
    EXPECT_EQ(masses(beam), (QList<double>{0, 1, 2, 3, 4}));
    // The undo names the places the rows have now, 2 and 3, and the opposite direction, since it
    // is itself a move from there.
    EXPECT_EQ(notes.take(), QStringList{QStringLiteral("move %1 [2,3] 0 1").arg(id)});
    proxy().MoveResult({0, 1}, false);
    EXPECT_EQ(masses(beam), (QList<double>{2, 0, 1, 3, 4}));
    mng().Undo();
    EXPECT_EQ(masses(beam), (QList<double>{0, 1, 2, 3, 4}));
}

TEST_F(NodeCmdMngTest, MovingTheFirstUpOrTheLastDownDoesNothing)
{
    CStlStructEle2* beam = componentWithRows({0, 1, 2});
    // With an empty stack, an undo command found at the end could come only from one of the moves
    // below.
    mng().Clear();
    // A block is refused as a whole: with 0 and 1 moved up, row 1 stays put as well. Index 3 lies
    // past the last row, and an empty list has nothing to move.
    const struct {
        std::vector<unsigned> rows;
        bool up;
    } cases[] = {{{0}, true}, {{0, 1}, true}, {{2}, false}, {{1, 2}, false}, {{3}, true}, {{}, true}};
    for (const auto& c : cases) {
        proxy().MoveResult(c.rows, c.up);
        EXPECT_EQ(masses(beam), (QList<double>{0, 1, 2})) << joinIndices(c.rows).toStdString();
    }
    EXPECT_FALSE(mng().IsUndoCmdValid());
    EXPECT_TRUE(notes.take().isEmpty());
}

TEST_F(NodeCmdMngTest, LockingNotifiesAndUndoUnlocks)
{
    componentWithRows({0, 1, 2});
    proxy().LockItem({0, 2}, true);
    EXPECT_EQ(notes.take(), QStringList{QStringLiteral("lock [0,2] 1")});
    mng().Undo();
    // The undo sends the same rows with the flag turned round.
    EXPECT_EQ(notes.take(), QStringList{QStringLiteral("lock [0,2] 0")});
}

TEST_F(NodeCmdMngTest, UndoOfAPropertyChangeRestoresTheOldNodeAndMakesItCurrent)
{
    CStlStructEle2* beam = componentWithRows({1});
    const std::uint32_t id = beam->GetId();
    proxy().SetNodeProperty(id, CPropInfo(QStringLiteral("名称"), QStringLiteral("柱"), {}, CPropInfo::text, nullptr,
                                          true));
    // The change works on another object that takes over the id, and that object becomes current.
    // Code holding a node pointer across a property change has the old node.
    EXPECT_NE(proxy().GetCurCps(), beam);
    EXPECT_EQ(proxy().GetCurID(), id);
    EXPECT_EQ(proxy().GetNodeName(id), QStringLiteral("柱*1"));
    // The direct change sends no notice; its undo below sends two, the selection before the
    // replacement.
    EXPECT_TRUE(notes.take().isEmpty());

    mng().Undo();
    // The old object itself returns, not a copy of it, so the pointer compares equal again.
    EXPECT_EQ(proxy().GetCurCps(), beam);
    EXPECT_EQ(proxy().GetNodeName(id), QStringLiteral("梁*1"));
    EXPECT_EQ(notes.take(), (QStringList{QStringLiteral("select %1 0").arg(id),
                                         QStringLiteral("replace 0 %1 0").arg(id)}));

    // A value the node refuses records nothing.
    mng().Clear();
    // The count does not accept the text x, so the node in the tree is not exchanged either.
    proxy().SetNodeProperty(id, CPropInfo(QStringLiteral("个数"), QStringLiteral("x"), {}, CPropInfo::text, nullptr,
                                          true));
    EXPECT_FALSE(mng().IsUndoCmdValid());
    EXPECT_EQ(proxy().GetCurCps(), beam);
}

TEST_F(NodeCmdMngTest, SelectionIsACommandAndAnUnknownOrSameIdChangesNothing)
{
    CStlStructEle2* beam = componentWithRows({});
    mng().Clear();
    const std::uint32_t rootId = root()->GetId();
    proxy().SetCurCps(rootId);
    EXPECT_EQ(notes.take(), QStringList{QStringLiteral("select %1 0").arg(rootId)});
    proxy().SetCurCps(rootId);
    // No node has this id, so the current node stays as it is.
    proxy().SetCurCps(999999);
    EXPECT_EQ(proxy().GetCurID(), rootId);
    EXPECT_TRUE(notes.take().isEmpty());
    mng().Undo();
    EXPECT_EQ(proxy().GetCurCps(), beam);
    EXPECT_EQ(notes.take(), QStringList{QStringLiteral("select %1 0").arg(beam->GetId())});
    // One undo empties the stack, so neither the repeated nor the unknown id was recorded.
    EXPECT_FALSE(mng().IsUndoCmdValid());
}

TEST_F(NodeCmdMngTest, ReportsOfTheCurrentNodeStartAtTheSelectedNode)
{
    CStlStructEle2* beam = componentWithRows({});
    // The reports ask for the current node without going through the proxy here, and must follow a
    // selection at once.
    EXPECT_EQ(report::CurrentNode(), beam);
    proxy().SetCurCps(root()->GetId());
    EXPECT_EQ(report::CurrentNode(), root());
}

TEST_F(NodeCmdMngTest, TreeCommandsNotifyInOrder)
{
    CElementFolder* a = folder(root(), QStringLiteral("A"));
    CElementFolder* b = folder(root(), QStringLiteral("B"));
    CStlStructEle2* beam = component(a, QStringLiteral("梁"), 1.0, {});
    mng().Clear();
    proxy().MoveNode(beam->GetId(), b->GetId());
    // The removal is reported before the insertion, so a view never has to hold the node twice.
    EXPECT_EQ(notes.take(), (QStringList{QStringLiteral("del 0 %1 0").arg(beam->GetId()),
                                         QStringLiteral("insert %1 -1 %2 0").arg(b->GetId()).arg(beam->GetId())}));
    EXPECT_EQ(b->IndexOf(beam), 0);
    mng().Undo();
    EXPECT_EQ(a->IndexOf(beam), 0);
    EXPECT_EQ(b->ChildCount(), 0);

    // Deleting directly sends nothing; its undo and redo do.
    proxy().SetCurCps(a->GetId());
    // Drops the notice of the selection just made.
    notes.take();
    proxy().DelCps(beam->GetId());
    EXPECT_TRUE(notes.take().isEmpty());
    mng().Undo();
    // The undo names the real index 0 rather than -1, because a deleted node has to return to its
    // old place.
    EXPECT_EQ(notes.take(), QStringList{QStringLiteral("insert %1 0 %2 0").arg(a->GetId()).arg(beam->GetId())});
    mng().Redo();
    // The beam is out of the tree again but its id is still read, so the test relies on the node
    // staying alive for another undo.
    EXPECT_EQ(notes.take(), QStringList{QStringLiteral("del 0 %1 0").arg(beam->GetId())});
}

TEST_F(NodeCmdMngTest, EmptyingTheModelDropsEveryCommand)
{
    componentWithRows({1});
    proxy().PasteInResult({new MassRow(2)}, -1);
    ELEMENT::CProjectBody::EmptyModel();
    EXPECT_FALSE(mng().IsUndoCmdValid());
    EXPECT_EQ(proxy().GetCurCps(), nullptr);
    // With the stack empty, an undo has to return without doing anything.
    mng().Undo();
}

TEST_F(NodeCmdMngTest, FormulaChangeWithoutAChosenFormulaChangesNothing)
{
    componentWithRows({1});
    mng().Clear();
    proxy().ChangeFormuToParam(0, 0, 0, 0, {});
    EXPECT_FALSE(mng().IsUndoCmdValid());
    EXPECT_TRUE(notes.take().isEmpty());
}

TEST_F(NodeCmdMngTest, AFavouriteOfAnOldLayoutIsUpgradedWhenAdded)
{
    // Built from the older component class, so the saved bytes carry that class and the upgrade
    // has something to change.
    auto* old = add<CStlStructEle>(root(), QStringLiteral("旧"));
    add<MassRow>(old, 4.0);
    const QByteArray bytes = ELEMENT::Save2ObjectBytes(*old);
    proxy().SetCurCps(root()->GetId());
    notes.take();

    ASSERT_TRUE(proxy().AddFrmEleFav(QStringLiteral("收藏"), bytes));
    const auto* added = static_cast<const CEaRCps*>(root()->ChildAt(root()->ChildCount() - 1));
    // Only the class changes in the upgrade; the row with mass 4 is still there, and the name is
    // the one given to the call.
    EXPECT_STRNE(added->GetRuntimeClass()->m_lpszClassName, "CStlStructEle");
    EXPECT_EQ(added->GetPlainName(), QStringLiteral("收藏"));
    EXPECT_EQ(masses(added), QList<double>{4.0});
    const QString rootId = QString::number(root()->GetId());
    const QString id = QString::number(added->GetId());
    EXPECT_EQ(notes.take(), (QStringList{QStringLiteral("insert %1 -1 %2 0").arg(rootId, id),
                                         QStringLiteral("select %1 0").arg(id)}));
    // A single undo takes the node out, although adding it also selected it.
    mng().Undo();
    EXPECT_EQ(root()->IndexOf(added), -1);

    const QString before = tree();
    // Half of the bytes cannot be read back as a node; the call reports failure and must leave no
    // partial node behind.
    EXPECT_FALSE(proxy().AddFrmEleFav(QStringLiteral("坏"), bytes.left(bytes.size() / 2)));
    EXPECT_EQ(tree(), before);
}

} // namespace

// The node is moved first and the move recorded after it; undo and redo still move it.
TEST_F(NodeCmdMngTest, MovingTheCurrentNodeAmongItsSiblingsIsUndone)
{
    CElementFolder* a = folder(root(), QStringLiteral("A"));
    CElementFolder* b = folder(root(), QStringLiteral("B"));
    proxy().SetCurCps(b->GetId());
    mng().Clear();
    // Both ids are 0, so the current node moves among its siblings, here up from index 1 to 0.
    proxy().MoveNode(0, 0, true);
    EXPECT_EQ(root()->IndexOf(b), 0);
    mng().Undo();
    EXPECT_EQ(root()->IndexOf(b), 1);
    EXPECT_EQ(root()->IndexOf(a), 0);
    mng().Redo();
    EXPECT_EQ(root()->IndexOf(b), 0);
}
