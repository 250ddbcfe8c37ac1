/*
 * Checks the project tree of folders, components and rows through the fixture's helpers, which
 * build small trees under the root. Names, properties and amounts are compared as texts, and the
 * walks over the tree report to recording sinks that turn each call into a line, so both order and
 * numbers are tested. Coefficients multiply on the way down from the root, and many expected
 * values are such products. Sinks for the item pass and for document changes are reached through
 * slots of vlSingleton, while the sheet and folder walks and the editing calls take theirs as an
 * argument.
 */
#include "TreeTestSupport.h"
#include "corestone/services/TreeNode.h"
#include "traitboard/model/PropInfo.h"
#include "ledgerbook/model/tree/INodeCmdMng.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledgertest;
using ELEMENT::CEaRCps;
using ELEMENT::CEleAndRstBase;

namespace {

// Gives one text per property, name=value, with " (ro)" behind those the user cannot edit, so one
// list comparison covers names, values, order and editability.
QStringList rowsOf(const CEaRCps& node)
{
    std::vector<CPropInfo> rows;
    node.GetPropertys(rows);
    QStringList texts;
    for (const CPropInfo& row : rows)
        texts << row.GetName() + u'=' + row.GetValue() + (row.IsEditable() ? u""_s : u" (ro)"_s);
    return texts;
}

class ElementTree : public TreeFixture {};

TEST_F(ElementTree, NewProjectRootHasIdOneAndTheDefaultNames)
{
    CRootFolder* project = root();
    EXPECT_EQ(project->GetId(), 1u);
    EXPECT_EQ(project->GetNodeType(), ELEMENT::nodeRoot);
    EXPECT_EQ(project->GetName(), u"工程目录"_s);
    EXPECT_EQ(project->GetPlainName(), u"工程目录"_s);
    EXPECT_EQ(project->GetProjectName(), u"未命名工程"_s);
    EXPECT_EQ(project->GetCoef(), 1.0);
    EXPECT_EQ(rowsOf(*project), QStringList{u"工程名称=未命名工程"_s});
    // The root does have a parent, the holder's container, but the container adds nothing to the
    // path, which stays empty.
    EXPECT_EQ(ELEMENT::CTreeHolder::Singleton().FindParent(project), &ELEMENT::CTreeHolder::Singleton().Container());
    EXPECT_EQ(project->GetParentPath(), QString());

    auto* beam = folder(project, u"梁"_s);
    EXPECT_EQ(beam->GetId(), 2u);
    // Ids start at 1 with the root and go up by one per new node here, so 0 finds nothing.
    EXPECT_EQ(project->FindById(0), nullptr);
    EXPECT_EQ(project->FindById(2), beam);
    // A folder outside the tree has a default name too, and its coefficient of 1 shows as *1.
    EXPECT_EQ(CElementFolder().GetName(), u"新构件夹*1"_s);

    // The root folder keeps its own name; the user names the project.
    EXPECT_TRUE(project->SetProperty(u"工程名称"_s, u"厂房"_s));
    EXPECT_FALSE(project->SetProperty(u"名称"_s, u"别的"_s));
    EXPECT_EQ(project->GetName(), u"工程目录"_s);
    EXPECT_EQ(project->GetProjectName(), u"厂房"_s);
}

TEST_F(ElementTree, TreeTextCarriesTheCoefficientAndPathsThePlainName)
{
    auto* beam = folder(root(), u"梁"_s, 2);
    auto* column = component(beam, u"柱"_s, 1, {});
    EXPECT_EQ(beam->GetName(), u"梁*2"_s);
    // Fractions are accepted as a count, and the shown name follows at once.
    EXPECT_TRUE(beam->SetProperty(u"个数"_s, u"0.5"_s));
    EXPECT_EQ(beam->GetName(), u"梁*0.5"_s);
    EXPECT_EQ(rowsOf(*beam), (QStringList{u"名称=梁"_s, u"个数=0.5"_s}));
    EXPECT_TRUE(beam->SetProperty(u"个数"_s, u"2.5"_s));
    EXPECT_EQ(beam->GetCoef(), 2.5);
    EXPECT_EQ(rowsOf(*beam).at(1), u"个数=2.5"_s);
    // The path joins plain names with a backslash: it reads 梁, not 梁*2.5, so changing a count does
    // not change the paths below it.
    EXPECT_EQ(column->GetParentPath(), u"工程目录\\梁"_s);
    // Product of the coefficients above the node: 1 for the root times 2.5 for the folder. The
    // root has none above it that count and gives 1.
    EXPECT_DOUBLE_EQ(column->GetAncestorCoef(), 2.5);
    EXPECT_EQ(root()->GetAncestorCoef(), 1.0);
}

TEST_F(ElementTree, CountThatIsNotANumberIsRefusedAndTheOldCoefficientKept)
{
    auto* beam = folder(root(), u"梁"_s, 3);
    // The texts nan and inf do parse as floating-point numbers in Qt, so a successful conversion
    // is not enough; the value must be finite too. Otherwise one bad count would spoil the totals
    // multiplied by it.
    for (const QString& text : {u""_s, u"abc"_s, u"2.5x"_s, u"nan"_s, u"inf"_s}) {
        EXPECT_FALSE(beam->SetProperty(u"个数"_s, text)) << text.toStdString();
        EXPECT_EQ(beam->GetCoef(), 3.0) << text.toStdString();
    }
    // Blanks around a number do no harm, unlike the trailing letter in 2.5x.
    EXPECT_TRUE(beam->SetProperty(u"个数"_s, u" 4 "_s));
    EXPECT_EQ(beam->GetCoef(), 4.0);
    // A folder has no category, so the property is refused instead of being silently accepted.
    EXPECT_FALSE(beam->SetProperty(u"类别"_s, u"H"_s));
}

TEST_F(ElementTree, TreeNodesListFoldersAndComponentsButNoRows)
{
    auto* beams = folder(root(), u"梁"_s, 2);
    auto* b1 = component(beams, u"B1"_s, 1, {1.0, 2.0});
    auto* inner = folder(beams, u"次梁"_s);
    auto* columns = folder(root(), u"柱"_s);

    std::vector<misc::TreeNode> nodes;
    // The parent id is the caller's to choose: 7 belongs to no node here and is copied into the
    // result. The component's two rows do not appear; image 1 marks a component and 0 a folder.
    b1->GetTreeNodes(7, nodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].text, u"B1*1"_s);
    EXPECT_EQ(nodes[0].parentId, 7u);
    EXPECT_EQ(nodes[0].image, 1);

    nodes.clear();
    root()->GetTreeNodes(0, nodes);
    QStringList seen;
    for (const misc::TreeNode& node : nodes)
        seen << QStringLiteral("%1 %2<%3 img%4").arg(node.text).arg(node.id).arg(node.parentId).arg(node.image);
    // A parent comes before its children, and a whole branch before the next sibling, so 柱 follows
    // everything inside 梁. A tree view can add the nodes in this order because each parent is
    // already there.
    EXPECT_EQ(seen, (QStringList{u"工程目录 1<0 img0"_s,
                                 QStringLiteral("梁*2 %1<1 img0").arg(beams->GetId()),
                                 QStringLiteral("B1*1 %1<%2 img1").arg(b1->GetId()).arg(beams->GetId()),
                                 QStringLiteral("次梁*1 %1<%2 img0").arg(inner->GetId()).arg(beams->GetId()),
                                 QStringLiteral("柱*1 %1<1 img0").arg(columns->GetId())}));
}

TEST_F(ElementTree, CloneKeepsTheIdAndSharesTheChildren)
{
    auto* beams = folder(root(), u"梁"_s, 2);
    auto* b1 = component(beams, u"B1"_s, 1, {1.0});
    // The copy is shallow towards the tree: it has the same id and points to the same child
    // objects, while its own name can change without touching the original. That lets an edited
    // copy take the place of a node.
    auto copy = beams->Clone();
    auto* copied = dynamic_cast<CElementFolder*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetId(), beams->GetId());
    EXPECT_EQ(copied->ChildAt(0), b1);
    EXPECT_TRUE(copied->SetProperty(u"名称"_s, u"新梁"_s));
    EXPECT_EQ(beams->GetPlainName(), u"梁"_s);
    EXPECT_EQ(copied->GetName(), u"新梁*2"_s);

    b1->SetCategory(u"钢梁"_s);
    auto componentCopy = b1->Clone();
    auto* c2 = dynamic_cast<CStlStructEle2*>(componentCopy.get());
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->GetCategory(), u"钢梁"_s);
    EXPECT_EQ(c2->ChildAt(0), b1->ChildAt(0));

    CRootFolder* project = root();
    project->SetProjectName(u"厂房"_s);
    auto rootCopy = project->Clone();
    EXPECT_EQ(static_cast<CRootFolder*>(rootCopy.get())->GetProjectName(), u"厂房"_s);
}

TEST_F(ElementTree, ComponentPropertiesShowCategoryAndUncoefficientedTotals)
{
    auto* b1 = component(root(), u"B1"_s, 2, {12.5, 7.5});
    // The totals are for one piece: 12.5 + 7.5 = 20.00, although the count is 2. GetStatAmounts
    // below applies the count and gives 40 for the same rows.
    EXPECT_EQ(rowsOf(*b1), (QStringList{u"类别=未指定"_s, u"名称=B1"_s, u"个数=2"_s, u"质量(kg)=20.00 (ro)"_s,
                                        u"面积(m2)=0.00 (ro)"_s, u"体积(m3)=0.00 (ro)"_s, u"计数(个)=0.00 (ro)"_s,
                                        u"长度(m)=0.00 (ro)"_s}));
    std::vector<CPropInfo> rows;
    b1->GetPropertys(rows);
    EXPECT_EQ(rows[0].GetComment(), u"构件类别,在按类别汇总时使用"_s);
    // The callback is there even when no dialog is installed; Edit then answers false, as checked
    // further down.
    EXPECT_NE(rows[0].GetCallback(), nullptr);
    EXPECT_EQ(rows[2].GetComment(), u"构件个数"_s);
    EXPECT_EQ(rows[3].GetComment(), u"质量汇总(所有计算项+补充质量)"_s);

    const CStatTypeAmountAry amounts = b1->GetStatAmounts(CStatTypeArray({1, 1}));
    ASSERT_EQ(amounts.amounts().size(), 2u);
    EXPECT_EQ(amounts.amounts()[0].GetVal(), 40.0);
    EXPECT_EQ(amounts.amounts()[1].GetVal(), 0.0);

    // The category row opens whatever dialog the window side installed.
    struct PickColumn : IPropInfoCallback {
        std::pair<bool, QString> Edit(const QString&) override { return {true, u"钢柱"_s}; }
    } dialog;
    CElement2::InstallCategoryDialog(&dialog);
    rows.clear();
    b1->GetPropertys(rows);
    EXPECT_EQ(rows[0].GetCallback()->Edit(u"未指定"_s).second, u"钢柱"_s);
    // The installed pointer refers to a local object, so it has to be withdrawn before the test
    // returns.
    CElement2::InstallCategoryDialog(nullptr);
    rows.clear();
    b1->GetPropertys(rows);
    EXPECT_FALSE(rows[0].GetCallback()->Edit(u"未指定"_s).first);
    EXPECT_TRUE(b1->SetProperty(u"类别"_s, u"钢柱"_s));
    EXPECT_EQ(rowsOf(*b1).at(0), u"类别=钢柱"_s);
    EXPECT_FALSE(b1->SetProperty(u"质量(kg)"_s, u"5"_s));

    auto* empty = component(root(), u"B2"_s, 1, {});
    EXPECT_EQ(rowsOf(*empty).mid(3), (QStringList{u"质量(kg)=0.00 (ro)"_s, u"面积(m2)=0.00 (ro)"_s,
                                                   u"体积(m3)=0.00 (ro)"_s, u"计数(个)=0.00 (ro)"_s,
                                                   u"长度(m)=0.00 (ro)"_s}));

    // A folder adds its children's lists and applies its own coefficient.
    auto* beams = folder(root(), u"梁"_s, 3);
    // The folder's mass is (2 * 1.5 + 1 * 4) * 3 = 21.
    component(beams, u"B3"_s, 2, {1.5});
    component(beams, u"B4"_s, 1, {4.0});
    EXPECT_EQ(beams->GetStatAmounts(CStatTypeArray({1})).amounts().at(0).GetVal(), 21.0);
}

// Takes both interfaces in one object so that path and category calls land in a single list and
// their order relative to each other can be checked.
class RecordingPath : public INamePath, public ICategorySink {
public:
    void Push(const QString& name) override { events << u"push "_s + name; }
    void Pop() override { events << u"pop"_s; }
    QString GetPath(wchar_t) const override { return {}; }
    void SetCategory(const QString& category) override { events << u"category "_s + category; }
    QStringList events;
};

TEST_F(ElementTree, ItemPassCarriesTheCoefficientProductAndCategories)
{
    auto* beams = folder(root(), u"梁"_s, 2);
    auto* b1 = component(beams, u"B1"_s, 3, {1.0});
    b1->SetCategory(u"钢梁"_s);
    component(root(), u"B2"_s, 1, {10.0});

    root()->TotalWalk(1.0, CStatType(ICoefStorage::mass)); // without a pass installed: no sinks, same totals
    // Each value is the row's mass times all coefficients above it: 1.0 * 3 * 2 = 6 for B1 and
    // 10.0 * 1 = 10 for B2.
    EXPECT_EQ(MassRow::walks(), (std::vector<double>{6.0, 10.0}));

    RecordingPath sinks;
    // The casts pick the base part that belongs to each slot; the two bases of one object lie at
    // different addresses.
    vlSingleton::Singleton().Set(vlSingleton::TYPE_TOTAL_A, static_cast<INamePath*>(&sinks));
    vlSingleton::Singleton().Set(vlSingleton::TYPE_TOTAL_B, static_cast<ICategorySink*>(&sinks));
    root()->TotalWalk(1.0, CStatType(ICoefStorage::mass));
    // A component announces its category after its own push and before its pop, so a sink knows
    // the full path by then. Folders announce none, and a component without one reports 未指定.
    // Pushes and pops must balance.
    EXPECT_EQ(sinks.events, (QStringList{u"push 工程目录"_s, u"push 梁"_s, u"push B1"_s, u"category 钢梁"_s, u"pop"_s,
                                         u"pop"_s, u"push B2"_s, u"category 未指定"_s, u"pop"_s, u"pop"_s}));
}

// Turns the calls of both walks into lines: a folder gives path, mass and a plus sign if it has
// subfolders; a component gives path, number of rows and coefficient.
class FolderRows : public IFolderSink, public IElementSink {
public:
    void AddRow(CEaRCps*, const QString& name, const CStatTypeAmountAry& amounts, bool hasSubFolders) override
    {
        rows << QStringLiteral("%1 %2%3").arg(name, amounts.GetVal(CStatType(ICoefStorage::mass)),
                                               hasSubFolders ? u" +"_s : u""_s);
    }
    void AddElement(CEaRCps*, const QString& name, int itemCount, double coefficient, const CStatTypeArray&) override
    {
        rows << QStringLiteral("%1 %2 x%3").arg(name).arg(itemCount).arg(coefficient);
    }
    QStringList rows;
};

TEST_F(ElementTree, SheetAndFolderWalksNameThePathAndMultiplyCoefficients)
{
    auto* beams = folder(root(), u"梁"_s, 2);
    component(beams, u"B1"_s, 3, {1.0, 2.0});
    auto* inner = folder(beams, u"次梁"_s, 5);
    component(inner, u"B2"_s, 1, {4.0});

    FolderRows sheet;
    root()->SheetWalk(sheet, {}, 1.0, CStatTypeArray({1}));
    // The coefficient includes the component's own count: 2 * 3 = 6 for B1 and 2 * 5 * 1 = 10 for
    // B2. The project root is left out of the path.
    EXPECT_EQ(sheet.rows, (QStringList{u"梁\\B1 2 x6"_s, u"梁\\次梁\\B2 1 x10"_s}));

    FolderRows folders;
    root()->FolderWalk(folders, {}, 1.0, CStatTypeArray({1}));
    // Each folder's own amounts (its coefficient applied) times the coefficients above it.
    EXPECT_EQ(folders.rows, (QStringList{u" 58 +"_s, u"梁 58 +"_s, u"梁\\次梁 40"_s}));
}

TEST_F(ElementTree, DropsAndMovesNotifyTheSinkInSlotThree)
{
    auto* beams = folder(root(), u"梁"_s);
    auto* b1 = component(beams, u"B1"_s, 1, {});
    auto* columns = folder(root(), u"柱"_s);

    // Without a sink the tree still changes.
    b1->MoveTo(columns, -1);
    EXPECT_EQ(columns->ChildAt(0), b1);

    RecordingNotify notify;
    vlSingleton::Singleton().Set(vlSingleton::TYPE_DOC_NOTIFY, static_cast<IChangeUIShowFrmDoc*>(&notify));
    // The returned parent and index say where the node was before, which is what a caller needs to
    // put it back.
    const auto [oldParent, oldIndex] = b1->MoveTo(beams, -1);
    EXPECT_EQ(oldParent, columns);
    EXPECT_EQ(oldIndex, 0);
    // The removal is reported before the insertion, so a view never has to show the node twice.
    // The index -1 is passed on as given, not turned into a position.
    EXPECT_EQ(notify.notes, (QStringList{QStringLiteral("del 0 %1 0").arg(b1->GetId()),
                                         QStringLiteral("insert %1 -1 %2 0").arg(beams->GetId()).arg(b1->GetId())}));

    // Dropped on a component, a node goes in front of it, into the component's folder.
    notify.notes.clear();
    columns->MoveTo(b1, 0);
    EXPECT_EQ(beams->ChildAt(0), columns);
    EXPECT_EQ(beams->ChildAt(1), b1);
    // The notice names the folder as parent, not the component that was dropped on, and carries
    // the real index 0.
    EXPECT_EQ(notify.notes.at(1), QStringLiteral("insert %1 0 %2 0").arg(beams->GetId()).arg(columns->GetId()));
}

// Writes each command as a line with ids and positions, since those are what an undo step would
// have to find its nodes by.
class RecordingCmds : public INodeCmdMng {
public:
    void RecordDelRows(CEaRCps*, const std::vector<unsigned>*) override { log << u"delrows"_s; }
    void RecordInsertRows(CEaRCps*, const std::vector<CEleAndRstBase*>&, int) override { log << u"insrows"_s; }
    void RecordLock(CEaRCps*, const std::vector<unsigned>&, bool) override { log << u"lock"_s; }
    void RecordSelect(CEleAndRstBase*, CEleAndRstBase*) override { log << u"select"_s; }
    void RecordMoveRows(CEaRCps* parent, const std::vector<unsigned>& indices, bool up, bool isResult) override
    {
        // Logs just the first index, so the list must not be empty; at() throws if it is.
        log << QStringLiteral("moverows %1 %2 %3 %4").arg(parent->GetId()).arg(indices.at(0)).arg(up).arg(isResult);
    }
    void RecordMoveNode(CEleAndRstBase*, CEaRCps*) override { log << u"movenode"_s; }
    void RecordDelNode(CEleAndRstBase* node, CEaRCps* parent, int index) override
    {
        log << QStringLiteral("del %1 %2 %3").arg(node->GetId()).arg(parent->GetId()).arg(index);
    }
    void RecordAddNode(CEleAndRstBase* node, CEaRCps* parent, std::uint32_t grandParent, int index) override
    {
        log << QStringLiteral("add %1 %2 %3 %4").arg(node->GetId()).arg(parent->GetId()).arg(grandParent).arg(index);
    }
    void RecordReplaceNode(CEleAndRstBase* newNode, CEleAndRstBase* oldNode, CEaRCps* parent) override
    {
        // Logs 0 first when the two nodes are different objects, which matters because a clone has
        // the same id as its original.
        log << QStringLiteral("replace %1 %2 %3").arg(newNode == oldNode).arg(newNode->GetId()).arg(parent->GetId());
    }
    void DoLast() override {}
    QStringList log;
};

TEST_F(ElementTree, EditsRecordCommandsOnlyWithAnUndoManager)
{
    RecordingCmds cmds;
    auto* beams = folder(root(), u"梁"_s);
    auto* b1 = new CStlStructEle2(u"B1"_s);
    // An index past the end is brought back to the end: 5 in an empty folder becomes 0, and the
    // returned and the recorded index are both the corrected one.
    EXPECT_EQ(beams->InsertChild(b1, 5, &cmds), 0);
    auto* b2 = new CStlStructEle2(u"B2"_s);
    EXPECT_EQ(beams->InsertChild(b2, 0, &cmds), 0);
    EXPECT_EQ(beams->ChildAt(1), b1);

    EXPECT_TRUE(b1->MoveUpDown(true, &cmds));
    EXPECT_EQ(beams->ChildAt(0), b1);
    // Already at the top, so nothing moves and no command is recorded; the log below holds a
    // single moverows line.
    EXPECT_FALSE(b1->MoveUpDown(true, &cmds));

    // release() gives up the unique_ptr's ownership, because the node goes into the tree with
    // ReplaceSelf. It keeps b1's id, which is why the expected lines below use that id for both.
    CEleAndRstBase* edited = b1->Clone().release();
    b1->ReplaceSelf(edited, &cmds);
    EXPECT_EQ(beams->ChildAt(0), edited);
    EXPECT_TRUE(ELEMENT::CNodeIdRegistry::Singleton().Contains(edited));

    EXPECT_TRUE(beams->DeleteChildById(&cmds, b2->GetId()));
    edited->DeleteSelf(&cmds);
    EXPECT_EQ(beams->ChildCount(), 0);
    // A node taken out stays alive with the registry for the commands.
    EXPECT_TRUE(ELEMENT::CNodeIdRegistry::Singleton().Contains(b2));

    const QString b = QString::number(beams->GetId());
    EXPECT_EQ(cmds.log, (QStringList{QStringLiteral("add %1 %2 1 0").arg(b1->GetId()).arg(b),
                                     QStringLiteral("add %1 %2 1 0").arg(b2->GetId()).arg(b),
                                     QStringLiteral("moverows %1 1 1 0").arg(b),
                                     QStringLiteral("replace 0 %1 %2").arg(b1->GetId()).arg(b),
                                     QStringLiteral("del %1 %2 1").arg(b2->GetId()).arg(b),
                                     QStringLiteral("del %1 %2 0").arg(b1->GetId()).arg(b)}));
    // Without a manager nothing is recorded.
    folder(beams, u"x"_s)->DeleteSelf(nullptr);
    // Still six: neither adding the folder nor deleting it with a null manager added a line.
    EXPECT_EQ(cmds.log.size(), 6);
}

TEST_F(ElementTree, EmptyingTheModelDeletesEveryNodeAndRestartsIds)
{
    auto* beams = folder(root(), u"梁"_s);
    component(beams, u"B1"_s, 1, {1.0, 2.0});
    // Five nodes: the root, the folder, the component and its two rows, so rows are registered as
    // well.
    EXPECT_EQ(ELEMENT::CNodeIdRegistry::Singleton().Count(), 5u);
    ELEMENT::CProjectBody::EmptyModel();
    EXPECT_EQ(ELEMENT::CNodeIdRegistry::Singleton().Count(), 0u);
    EXPECT_FALSE(ELEMENT::CTreeHolder::Singleton().HasRoot());
    EXPECT_EQ(root()->GetId(), 1u);
}

TEST_F(ElementTree, ClassRegistryMakesOnlyStoredClasses)
{
    auto& classes = ELEMENT::CNodeClassRegistry::Singleton();
    for (const QString& name : {u"CRootFolder"_s, u"CElementFolder"_s, u"CStlStructEle"_s, u"CStlStructEle2"_s}) {
        auto node = classes.Create(name);
        ASSERT_NE(node, nullptr) << name.toStdString();
        // The class made must report the name it was asked for, otherwise an object would be
        // stored under one name and read back as another class.
        EXPECT_EQ(QString::fromLatin1(node->GetRuntimeClass()->m_lpszClassName), name);
    }
    // Base classes, the row class and the storage class yield null instead of an object, so a
    // caller has to check the result for an unexpected name.
    for (const QString& name : {u"CElement2"_s, u"CElement"_s, u"CEaRCps"_s, u"CElementResult"_s, u"CStoreByte"_s})
        EXPECT_EQ(classes.Create(name), nullptr) << name.toStdString();
    auto component = classes.Create(u"CStlStructEle2"_s);
    // A component made this way has an empty name and coefficient 1, which leaves *1 as its text
    // until its data is read.
    EXPECT_EQ(component->GetName(), u"*1"_s);
    EXPECT_EQ(component->GetNodeType(), ELEMENT::nodeComponent);
}

} // namespace
