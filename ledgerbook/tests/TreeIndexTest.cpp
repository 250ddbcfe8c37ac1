// Finding nodes by id and their parents through the tree index must answer as a walk over
// the tree does, whatever edit, undo, redo, paste or load came before.
#include "DocumentTestSupport.h"
#include "RowsTestSupport.h"

#include "corestone/services/TreeNode.h"
#include "ledgerbook/model/CalcPart.h"
#include "traitboard/model/PropInfo.h"

#include <set>

using namespace ledgertest;
using ELEMENT::CEaRCps;
using ELEMENT::CEleAndRstBase;

namespace {

// The answers of a plain walk from the top, depth first in child order.
CEleAndRstBase* walkFind(CEleAndRstBase* node, std::uint32_t id)
{
    if (node->GetId() == id)
        return node;
    if (node->IsResult())
        return nullptr;
    for (CEleAndRstBase* child : static_cast<CEaRCps*>(node)->Children())
        if (CEleAndRstBase* found = walkFind(child, id))
            return found;
    return nullptr;
}

CEaRCps* walkParent(CEaRCps* holder, const CEleAndRstBase* node)
{
    for (CEleAndRstBase* child : holder->Children())
        if (child == node)
            return holder;
    for (CEleAndRstBase* child : holder->Children())
        if (!child->IsResult())
            if (CEaRCps* found = walkParent(static_cast<CEaRCps*>(child), node))
                return found;
    return nullptr;
}

class TreeIndexTest : public DocumentFixture {
protected:
    // Notes every node now in the tree, then checks every id and node ever noted (and a few
    // never made) against the walk: lookups from the root and from each composite, parents.
    void expectIndexMatchesWalk(const char* step)
    {
        SCOPED_TRACE(step);
        CEaRCps& top = ELEMENT::CTreeHolder::Singleton().Container();
        std::vector<CEleAndRstBase*> inTree;
        std::vector<CEleAndRstBase*> pending{root()};
        while (!pending.empty()) {
            CEleAndRstBase* node = pending.back();
            pending.pop_back();
            inTree.push_back(node);
            seenNodes.insert(node);
            seenIds.insert(node->GetId());
            if (!node->IsResult())
                for (CEleAndRstBase* child : static_cast<CEaRCps*>(node)->Children())
                    pending.push_back(child);
        }
        std::set<std::uint32_t> ids = seenIds;
        ids.insert({0u, 999999u, ELEMENT::CNodeIdGen::Peek()});
        for (std::uint32_t id : ids)
            EXPECT_EQ(root()->FindById(id), walkFind(root(), id)) << "id " << id;
        for (CEleAndRstBase* node : seenNodes) {
            EXPECT_EQ(node->GetParent(), walkParent(&top, node)) << "node " << node->GetId();
            EXPECT_EQ(top.FindParent(node), walkParent(&top, node)) << "node " << node->GetId();
        }
        // From a composite, only what lies below it is found.
        for (CEleAndRstBase* holder : inTree) {
            if (holder->IsResult())
                continue;
            for (CEleAndRstBase* node : inTree)
                EXPECT_EQ(static_cast<CEaRCps*>(holder)->FindById(node->GetId()), walkFind(holder, node->GetId()));
        }
    }
    // After a load the nodes noted before are gone: only ids are kept.
    void forgetNodes() { seenNodes.clear(); }

    misc::TreeNode componentWithRows(std::uint32_t parentId, const QString& name, int rows)
    {
        doc->SetCurCps(parentId);
        const misc::TreeNode made = doc->NewElement(name);
        doc->SetCurCps(made.id);
        for (int r = 0; r < rows; ++r)
            doc->SetResultVal(doc->InsResultToCurElement(-1), 0, VL_RESULT::CSSResultData::colCount,
                              QString::number(r + 2));
        return made;
    }
    void rename(std::uint32_t id, const QString& name)
    {
        doc->SetNodeProperty(id, CPropInfo(QStringLiteral("名称"), name, {}, CPropInfo::text, nullptr, true));
    }

    std::set<std::uint32_t> seenIds;
    std::set<CEleAndRstBase*> seenNodes;
};

TEST_F(TreeIndexTest, LookupsAnswerAsTheWalkThroughEditsUndoRedoPasteAndLoad)
{
    const std::uint32_t rootId = doc->GetCurID();
    const misc::TreeNode a = doc->NewFolder();
    doc->SetCurCps(a.id);
    const misc::TreeNode aa = doc->NewFolder();
    const misc::TreeNode beam = componentWithRows(aa.id, QStringLiteral("梁"), 3);
    const misc::TreeNode column = componentWithRows(a.id, QStringLiteral("柱"), 2);
    doc->SetCurCps(rootId);
    const misc::TreeNode b = doc->NewFolder();
    expectIndexMatchesWalk("built");

    // A renamed folder is an edited copy sharing the children.
    rename(aa.id, QStringLiteral("二层"));
    expectIndexMatchesWalk("renamed");
    doc->Undo();
    expectIndexMatchesWalk("rename undone");
    doc->Redo();
    expectIndexMatchesWalk("rename redone");

    doc->MoveNode(beam.id, b.id);
    expectIndexMatchesWalk("moved");
    doc->Undo();
    expectIndexMatchesWalk("move undone");

    doc->SetCurCps(beam.id);
    doc->Copy2Clipboard(nullptr);
    doc->SetCurCps(b.id);
    doc->PasteFrmClipboard(-1);
    expectIndexMatchesWalk("component pasted");
    doc->SetCurCps(column.id);
    const std::vector<unsigned> rows{0, 1};
    doc->Copy2Clipboard(&rows);
    doc->SetCurCps(beam.id);
    doc->PasteFrmClipboard(1);
    expectIndexMatchesWalk("rows pasted");

    doc->DelResult({0, 2});
    expectIndexMatchesWalk("rows deleted");
    doc->Undo();
    expectIndexMatchesWalk("row delete undone");

    doc->SetCurCps(a.id);
    doc->DelCps(aa.id);
    expectIndexMatchesWalk("folder deleted");
    EXPECT_EQ(root()->FindById(beam.id), nullptr);
    doc->Undo();
    expectIndexMatchesWalk("folder delete undone");
    EXPECT_NE(root()->FindById(beam.id), nullptr);
    doc->Redo();
    expectIndexMatchesWalk("folder delete redone");
    doc->Undo();

    doc->SetCurCps(a.id);
    doc->DelCurCps();
    expectIndexMatchesWalk("current folder deleted");
    doc->Undo();
    expectIndexMatchesWalk("current folder delete undone");

    // The root folder goes to the clipboard as a plain folder with the same children.
    doc->SetCurCps(rootId);
    doc->Copy2Clipboard(nullptr);
    doc->SetCurCps(b.id);
    doc->PasteFrmClipboard(-1);
    expectIndexMatchesWalk("project pasted into a folder");

    const QByteArray saved = storeBytes([this](platform::CArchive& ar) { doc->Serialize(ar, false); });
    doc->DeleteContents();
    EXPECT_EQ(root()->FindById(beam.id), nullptr) << "a new project holds nothing but its root";
    forgetNodes();
    loadBytes(saved, [this](platform::CArchive& ar) { doc->Serialize(ar, false); });
    expectIndexMatchesWalk("loaded");
    EXPECT_EQ(storeBytes([this](platform::CArchive& ar) { doc->Serialize(ar, false); }), saved);
}

TEST_F(TreeIndexTest, SelectionFindsNodesByIdAndIgnoresIdsNotInTheTree)
{
    const misc::TreeNode folder = doc->NewFolder();
    const misc::TreeNode beam = componentWithRows(folder.id, QStringLiteral("梁"), 2);
    doc->SetCurCps(folder.id);
    doc->DelCps(beam.id);
    doc->SetCurCps(beam.id);
    EXPECT_EQ(doc->GetCurID(), folder.id) << "a deleted node cannot be selected";
    EXPECT_EQ(doc->GetNodeName(beam.id), QString());
    doc->Undo();
    doc->SetCurCps(beam.id);
    EXPECT_EQ(doc->GetCurID(), beam.id);
    EXPECT_TRUE(doc->GetNodeName(beam.id).startsWith(QStringLiteral("梁")));
}

// Trees built outside the project (a clipboard's folder, a favourite being read) are searched
// by walking them, and never show up in the project's lookups.
TEST_F(TreeIndexTest, TreesOutsideTheProjectAreWalked)
{
    CElementFolder loose;
    auto* component = add<CStlStructEle2>(&loose, QStringLiteral("外"));
    auto* row = add<MassRow>(component, 2.0);
    EXPECT_EQ(loose.FindById(row->GetId()), row);
    EXPECT_EQ(loose.FindParent(row), component);
    EXPECT_EQ(root()->FindById(row->GetId()), nullptr);
    EXPECT_EQ(row->GetParent(), nullptr);
    loose.ClearChildren();

    // Inserted into the project, the whole subtree is found; taken out, none of it.
    root()->InsertChild(component, -1);
    EXPECT_EQ(root()->FindById(row->GetId()), row);
    EXPECT_EQ(row->GetParent(), component);
    EXPECT_EQ(component->GetParent(), root());
    root()->RemoveChild(component);
    EXPECT_EQ(root()->FindById(row->GetId()), nullptr);
    EXPECT_EQ(row->GetParent(), nullptr);
}

// Two nodes of the tree with one id (which no edit makes) are answered in tree order.
TEST_F(TreeIndexTest, AnIdHeldTwiceIsAnsweredInTreeOrder)
{
    CElementFolder* first = folder(root(), QStringLiteral("一"));
    CElementFolder* second = folder(root(), QStringLiteral("二"));
    auto* row = add<MassRow>(second, 1.0);
    std::unique_ptr<CEleAndRstBase> twin = row->Clone();
    CEleAndRstBase* copy = twin.get();
    ELEMENT::CNodeIdRegistry::Singleton().Enter(std::move(twin));
    first->InsertChild(copy, -1);
    EXPECT_EQ(root()->FindById(row->GetId()), copy);
    EXPECT_EQ(second->FindById(row->GetId()), row);
    first->RemoveChild(copy);
    EXPECT_EQ(root()->FindById(row->GetId()), row);
}

} // namespace
