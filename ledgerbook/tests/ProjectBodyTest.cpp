/*
 * Tests how the whole project body is stored and loaded: a result catalogue, the node tree from
 * the root folder down, and six report-table records. Expected bytes are put together from small
 * record builders and compared with what CProjectBody::Serialize writes, or fed to it to see which
 * nodes come out. Tree, node ids and catalogue are singletons, so a load replaces the current
 * model, and one that fails must leave all three empty. Further tests cover upgrading older
 * component layouts, the nesting limit, and copying a subtree through bytes, which makes new nodes
 * beside the model instead.
 */
#include "TreeTestSupport.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/body/ResultStruct.h"
#include "ledgerbook/model/body/StatPersistObj.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "platform/archive/CException.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ledgertest;
using ELEMENT::CEleAndRstBase;
using ELEMENT::CProjectBody;
using ELEMENT::CTreeHolder;
using platform::CArchive;
using platform::CArchiveException;

namespace {

// A later component layout, standing in for the parametric ones in the upgrade chain.
class LaterLayout : public CStlStructEle2 {
    PLATFORM_DECLARE_SERIAL(LaterLayout)
public:
    LaterLayout() = default;
    explicit LaterLayout(const CStlStructEle2& from) : CStlStructEle2(from) {}
};
PLATFORM_IMPLEMENT_SERIAL(LaterLayout, CStlStructEle2, platform::VERSIONABLE_SCHEMA | 1)

QByteArray saveBody()
{
    return storeBytes([](CArchive& ar) { CProjectBody::Serialize(ar); });
}

void loadBody(const QByteArray& bytes)
{
    loadBytes(bytes, [](CArchive& ar) { CProjectBody::Serialize(ar); });
}

// A node record built by hand: class name, node type, the "CStoreByte" block, and for a
// composite its child count and child records.
QByteArray record(const QString& cls, std::uint32_t type, const QByteArray& block)
{
    // A leaf ends after its block. The size field is 16 bits, so a block built here must stay
    // under 65536 bytes.
    return text(cls) + dword(type) + text(u"CStoreByte"_s) + word(static_cast<std::uint16_t>(block.size())) + block;
}
// The child count is written even for an empty list, so passing {} is not the same as leaving the
// argument out: the first adds a zero count, the second makes a leaf record.
QByteArray record(const QString& cls, std::uint32_t type, const QByteArray& block, const QList<QByteArray>& children)
{
    QByteArray bytes = record(cls, type, block) + dword(static_cast<std::uint32_t>(children.size()));
    for (const QByteArray& child : children)
        bytes += child;
    return bytes;
}
QByteArray rootRecord(const QList<QByteArray>& children)
{
    return record(u"CRootFolder"_s, 1, text(u"工程目录"_s) + real(1.0) + text(u"未命名工程"_s), children);
}
QByteArray massRow(double mass)
{
    return record(u"MassRow"_s, 4, real(mass));
}

// The six report-table records, all stale; `classIndex` is the index the archive gives the
// record class, which depends on what the body wrote before.
QByteArray reportSection(std::uint16_t classIndex)
{
    // The archive numbers classes and objects in one sequence from 1. After an empty catalogue
    // CStatPersistObj is class 1 and its first object 2, so the other five records refer to the
    // class as 0x8001. A catalogue entry first takes 1 for CResultStruct and 2 for its object,
    // which moves the class to 3 and the references to 0x8003.
    QByteArray bytes = word(6);
    bool first = true;
    for (const QString& table : {u"CStlSTotalTbl"_s, u"CStlSDetailTbl"_s, u"CTypeTotalTbl"_s, u"CElementTbl"_s,
                                 u"CTotalTblByGrade"_s, u"CFolderStatObj"_s}) {
        bytes += first ? newClass(1, "CStatPersistObj") : word(0x8000 | classIndex);
        bytes += text(table) + QByteArray(1, '\x01') + word(0);
        first = false;
    }
    return bytes;
}

void expectEmptyModel()
{
    EXPECT_FALSE(CTreeHolder::Singleton().HasRoot());
    EXPECT_EQ(ELEMENT::CNodeIdRegistry::Singleton().Count(), 0u);
    EXPECT_EQ(CResultStructCatalogue::Singleton().GetCount(), 0);
}

// The body alone: a stored CStlStructEle2 stays what it is unless a test installs a step.
class ProjectBody : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        ELEMENT::CNodeClassRegistry::Singleton();
        // The step is static state of CStlStructEle2. With none set, an upgrade ends at
        // CStlStructEle2, which the byte comparisons below depend on; TearDown puts the parametric
        // step back for other tests.
        CStlStructEle2::SetUpgradeStep(nullptr);
    }
    void TearDown() override
    {
        CElmntStlStct40::InstallUpgradeStep();
        TreeFixture::TearDown();
    }

    // 梁*2 { B1*3 [钢梁] (12.5, 7.5), 次梁*1 {} }, 柱*1 { C1*1 (4) }
    void buildProject()
    {
        // Loading numbers the nodes in file order, parent before children: root 1, 梁 2, B1 3, its
        // rows 4 and 5, 次梁 6, 柱 7, C1 8 and its row 9. Later tests count on these ids.
        root()->SetProjectName(u"厂房"_s);
        auto* beams = folder(root(), u"梁"_s, 2);
        component(beams, u"B1"_s, 3, {12.5, 7.5})->SetCategory(u"钢梁"_s);
        folder(beams, u"次梁"_s);
        component(folder(root(), u"柱"_s), u"C1"_s, 1, {4.0});
    }
};

TEST_F(ProjectBody, EmptyProjectIsWrittenByteForByte)
{
    const QByteArray expected = word(0) + rootRecord({}) + reportSection(1);
    EXPECT_EQ(saveBody().toHex(' '), expected.toHex(' '));

    // Components and rows of the current classes leave the catalogue empty.
    component(root(), u"B1"_s, 1, {1.0});
    EXPECT_TRUE(saveBody().startsWith(word(0) + text(u"CRootFolder"_s)));
}

TEST_F(ProjectBody, CatalogueEntriesShareTheArchiveNumberingAndSurviveALoad)
{
    CResultStructCatalogue::Singleton().Add(u"CStlStructResult"_s, {u"a"_s});
    // A second Add under the same class name is ignored, so one entry is saved, with the text a.
    CResultStructCatalogue::Singleton().Add(u"CStlStructResult"_s, {u"twice"_s});
    const QByteArray expected = word(1) + newClass(1, "CResultStruct") + text(u"CStlStructResult"_s) + word(1) +
                                text(u"a"_s) + rootRecord({}) + reportSection(3);
    const QByteArray saved = saveBody();
    EXPECT_EQ(saved.toHex(' '), expected.toHex(' '));

    loadBody(saved);
    ASSERT_EQ(CResultStructCatalogue::Singleton().GetCount(), 1);
    EXPECT_EQ(CResultStructCatalogue::Singleton().Find(u"CStlStructResult"_s)->GetTexts(), QStringList{u"a"_s});
    EXPECT_EQ(saveBody(), saved);
}

TEST_F(ProjectBody, TreeRoundTripKeepsNodesAndQuantitiesAndWritesTheSameBytes)
{
    buildProject();
    const QByteArray saved = saveBody();
    loadBody(saved);

    CRootFolder* project = root();
    EXPECT_EQ(project->GetId(), 1u);
    EXPECT_EQ(project->GetProjectName(), u"厂房"_s);
    ASSERT_EQ(project->ChildCount(), 2);
    auto* beams = dynamic_cast<CElementFolder*>(project->ChildAt(0));
    ASSERT_NE(beams, nullptr);
    EXPECT_EQ(beams->GetName(), u"梁*2"_s);
    EXPECT_EQ(beams->GetId(), 2u);
    auto* b1 = dynamic_cast<CStlStructEle2*>(beams->ChildAt(0));
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->GetName(), u"B1*3"_s);
    EXPECT_EQ(b1->GetCategory(), u"钢梁"_s);
    ASSERT_EQ(b1->ChildCount(), 2);
    EXPECT_EQ(static_cast<MassRow*>(b1->ChildAt(1))->mass, 7.5);
    EXPECT_EQ(b1->ChildAt(1)->GetId(), 5u);
    EXPECT_EQ(beams->ChildAt(1)->GetName(), u"次梁*1"_s);
    // Coefficients multiply down the tree: 2 × 3 × (12.5 + 7.5) = 120 for 梁, plus 1 × 1 × 4 = 4
    // for 柱.
    EXPECT_EQ(project->GetStatAmounts(CStatTypeArray({1})).amounts().at(0).GetVal(), 124.0);
    // Every node read is owned by the registry: root, two folders, sub-folder, two components, three rows.
    EXPECT_EQ(ELEMENT::CNodeIdRegistry::Singleton().Count(), 9u);

    EXPECT_EQ(saveBody(), saved);
}

TEST_F(ProjectBody, RowsReadWithOneFormulaShareItYetAnEditChangesOneRowOnly)
{
    const flyweight::CCacheSpec* angle = flyweight::CCacheSpecMng::GetObj().Find(
        u"角钢"_s, u"L50×5"_s, {{{7.85, u"kg/m"_s}, {0.2, u"m2/m"_s}, {0, QString()}, {0, QString()}, {0, QString()}}});
    auto* b1 = component(root(), u"B1"_s, 1, {});
    for (const QString& formula : {u"6*1.5"_s, u"6*1.5"_s, u"4"_s}) {
        auto* row = add<CSSResult60>(b1);
        row->GetItem().Part().ResetSpec(angle);
        ASSERT_TRUE(row->SetCellText(0, VL_RESULT::CSSResultData::colFormula, formula));
        ASSERT_TRUE(row->SetCellText(0, VL_RESULT::CSSResultData::colCount, u"2"_s));
    }
    const QByteArray saved = saveBody();
    loadBody(saved);
    EXPECT_EQ(saveBody(), saved);

    const auto* component = dynamic_cast<ELEMENT::CEaRCps*>(root()->ChildAt(0));
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->ChildCount(), 3);
    auto rowAt = [&](int i) { return dynamic_cast<CSSResult60*>(component->ChildAt(i)); };
    auto formulaAt = [&](int i) { return rowAt(i)->GetItem().Part().Quantities().At(0)->GetFormulate(); };
    ASSERT_TRUE(rowAt(0) && rowAt(1) && rowAt(2));
    // The formulas are compared by address here: equal texts read from the file share one object.
    EXPECT_EQ(formulaAt(0), formulaAt(1));
    EXPECT_NE(formulaAt(0), formulaAt(2));

    // The edit has to give row 0 a formula of its own. Writing into the shared object would turn
    // row 1 from 6 × 1.5 × 2 × 7.85 = 141.3 into row 0's 7 × 2 × 7.85 = 109.9.
    ASSERT_TRUE(rowAt(0)->SetCellText(0, VL_RESULT::CSSResultData::colFormula, u"7"_s));
    EXPECT_EQ(formulaAt(0)->GetText(), u"7"_s);
    EXPECT_DOUBLE_EQ(rowAt(0)->GetValueOfKind(CStatType(0)), 7 * 2 * 7.85);
    EXPECT_EQ(formulaAt(1)->GetText(), u"6*1.5"_s);
    EXPECT_DOUBLE_EQ(rowAt(1)->GetValueOfKind(CStatType(0)), 6 * 1.5 * 2 * 7.85);
    EXPECT_DOUBLE_EQ(rowAt(1)->GetValueOfKind(CStatType(1)), 6 * 1.5 * 2 * 0.2);
}

TEST_F(ProjectBody, ComponentRecordStoresTheCElement2ClassReference)
{
    auto* b1 = component(root(), u"B1"_s, 2, {});
    b1->SetCategory(u"H"_s);
    // The block has its own class numbering: CElement2 is written out in full inside it, yet the
    // report section after the tree still starts at class 1.
    const QByteArray block = text(u"B1"_s) + real(2.0) + newClass(1, "CElement2") + text(u"H"_s);
    const QByteArray expected = word(0) + rootRecord({record(u"CStlStructEle2"_s, 3, block, {})}) + reportSection(1);
    EXPECT_EQ(saveBody().toHex(' '), expected.toHex(' '));
}

TEST_F(ProjectBody, OldComponentRecordIsUpgradedWithItsIdNameCoefficientAndRows)
{
    // The old layout holds just a name and a coefficient. After loading, the category is empty and
    // shown as 未指定, and the new node has taken over id 2, ahead of its rows 3 and 4. Saving writes
    // the new class name and adds the CElement2 reference with an empty category.
    const QByteArray old = record(u"CStlStructEle"_s, 3, text(u"B1"_s) + real(2.0), {massRow(12.5), massRow(1.5)});
    loadBody(word(0) + rootRecord({old}) + reportSection(1));

    auto* b1 = dynamic_cast<CStlStructEle2*>(root()->ChildAt(0));
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->GetRuntimeClass(), &CStlStructEle2::class_record());
    EXPECT_EQ(b1->GetId(), 2u);
    EXPECT_EQ(b1->GetName(), u"B1*2"_s);
    EXPECT_EQ(b1->GetCategoryText(), u"未指定"_s);
    ASSERT_EQ(b1->ChildCount(), 2);
    EXPECT_EQ(static_cast<MassRow*>(b1->ChildAt(0))->mass, 12.5);
    EXPECT_EQ(b1->ChildAt(0)->GetId(), 3u);
    // The superseded node is gone: root, component and two rows.
    EXPECT_EQ(ELEMENT::CNodeIdRegistry::Singleton().Count(), 4u);

    const QByteArray block = text(u"B1"_s) + real(2.0) + newClass(1, "CElement2") + text(QString());
    const QByteArray resaved = word(0) +
                               rootRecord({record(u"CStlStructEle2"_s, 3, block, {massRow(12.5), massRow(1.5)})}) +
                               reportSection(1);
    EXPECT_EQ(saveBody().toHex(' '), resaved.toHex(' '));
}

// With the program's own classes, the oldest component layout reaches the parametric one.
class StoredLayouts : public ProjectBody {
protected:
    // Goes past ProjectBody::SetUp to the base fixture, so the upgrade step is not cleared and
    // CStlStructEle2 goes on to later layouts.
    void SetUp() override { TreeFixture::SetUp(); }
};

TEST_F(StoredLayouts, TheOldestComponentIsReadAsTheCurrentLayout)
{
    const QByteArray old = record(u"CStlStructEle"_s, 3, text(u"B1"_s) + real(2.0), {massRow(12.5)});
    loadBody(word(0) + rootRecord({old}) + reportSection(1));

    auto* b1 = dynamic_cast<ELEMENT::CEaRCps*>(root()->ChildAt(0));
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->GetRuntimeClass(), &CElmntStlStct60::class_record());
    EXPECT_EQ(b1->GetId(), 2u);
    EXPECT_EQ(b1->GetName(), u"B1*2"_s);
    EXPECT_EQ(b1->ChildCount(), 1);
}

TEST_F(ProjectBody, UpgradeLoopRunsUntilALayoutAnswersNoFurtherStep)
{
    // Two steps in a row: CStlStructEle becomes CStlStructEle2, and the step installed here turns
    // that into a LaterLayout. Id, name and row have to survive both.
    CStlStructEle2::SetUpgradeStep([](const CStlStructEle2& from) -> std::unique_ptr<CEleAndRstBase> {
        return std::make_unique<LaterLayout>(from);
    });
    const QByteArray old = record(u"CStlStructEle"_s, 3, text(u"B1"_s) + real(2.0), {massRow(12.5)});
    loadBody(word(0) + rootRecord({old}) + reportSection(1));
    auto* later = dynamic_cast<LaterLayout*>(root()->ChildAt(0));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetId(), 2u);
    EXPECT_EQ(later->GetName(), u"B1*2"_s);
    EXPECT_EQ(later->ChildCount(), 1);
}

TEST_F(ProjectBody, LoadingTwiceGivesTheRootIdOneBothTimes)
{
    buildProject();
    const QByteArray saved = saveBody();
    for (int pass = 0; pass < 2; ++pass) {
        // Numbering starts over with the load and the previous nodes leave the registry: 柱 is 7
        // and the count 9 on the second pass too, not 16 and 18.
        loadBody(saved);
        EXPECT_EQ(root()->GetId(), 1u);
        EXPECT_EQ(root()->ChildAt(1)->GetId(), 7u);
        EXPECT_EQ(ELEMENT::CNodeIdRegistry::Singleton().Count(), 9u);
    }
}

TEST_F(ProjectBody, TruncatedBodyFailsAndLeavesAnEmptyModel)
{
    buildProject();
    // Gives the catalogue an entry, so that finding it empty after a failed load means something.
    CResultStructCatalogue::Singleton().Add(u"CStlStructResult"_s, {});
    const QByteArray saved = saveBody();
    // Cuts at every length from 0 to one byte short of the whole, so the data runs out in the
    // catalogue, the tree and the report tables in turn.
    for (qsizetype size = 0; size < saved.size(); ++size) {
        loadBody(saved); // a full model first, so an emptied one shows
        EXPECT_THROW(loadBody(saved.left(size)), platform::CException) << "cut at " << size;
        expectEmptyModel();
    }
}

TEST_F(ProjectBody, UnreadableRecordsFailAsArchiveErrorsAndLeaveAnEmptyModel)
{
    const QByteArray component = text(u"B1"_s) + real(1.0);
    struct Case {
        const char* what;
        QByteArray tree;
        int cause;
        QString detail;
    };
    // Each case spoils one thing in an otherwise plain tree: the node class, the block class
    // (CStoreWord for CStoreByte), the CElement2 schema (2 where saving writes 1), or the class of
    // the top record.
    const Case cases[] = {
        {"unknown node class", rootRecord({record(u"CUnknownEle"_s, 3, component, {})}), CArchiveException::badClass,
         u"CUnknownEle"_s},
        {"unknown block class",
         rootRecord({text(u"CElementFolder"_s) + dword(2) + text(u"CStoreWord"_s) + word(0) + dword(0)}),
         CArchiveException::badClass, u"CStoreWord"_s},
        {"component schema",
         rootRecord({record(u"CStlStructEle2"_s, 3, component + newClass(2, "CElement2") + text(u""_s), {})}),
         CArchiveException::badSchema, u"未知构件格式"_s},
        {"top record not a root folder", record(u"CElementFolder"_s, 2, component, {}), CArchiveException::badClass,
         u"CElementFolder"_s},
    };
    for (const Case& c : cases) {
        // A good model is loaded before each bad one, so emptiness afterwards comes from the
        // failed load.
        loadBody(word(0) + rootRecord({}) + reportSection(1));
        try {
            loadBody(word(0) + c.tree + reportSection(1));
            ADD_FAILURE() << c.what << ": read";
        } catch (const CArchiveException& error) {
            EXPECT_EQ(error.m_cause, c.cause) << c.what;
            EXPECT_TRUE(error.m_detail.contains(c.detail)) << c.what << ": " << error.m_detail.toStdString();
        }
        expectEmptyModel();
    }

    // A null object as a catalogue entry is refused: the name map is rebuilt through every entry.
    try {
        // Count 1 followed by the word 0, which the archive reads as a null object.
        loadBody(word(1) + word(0) + rootRecord({}) + reportSection(1));
        ADD_FAILURE() << "null catalogue entry read";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::badClass);
    }
    expectEmptyModel();
}

// Each node reads its data within its own block: bytes it leaves are stepped over, and a
// node that wants more than its block holds fails there instead of reading the next record.
TEST_F(ProjectBody, EachBlockIsReadWithinItsOwnBytes)
{
    const QByteArray folderData = text(u"梁"_s) + real(2.0);
    // Three bytes more than a folder reads. If they were not stepped over, the child count would
    // be taken from them and everything after would shift.
    const QByteArray longer = record(u"CElementFolder"_s, 2, folderData + QByteArray("\x01\x02\x03", 3),
                                     {massRow(1.5), massRow(2.5)});
    loadBody(word(0) + rootRecord({longer, massRow(4.0)}) + reportSection(1));
    CRootFolder* loaded = root();
    ASSERT_EQ(loaded->ChildCount(), 2);
    auto* beams = dynamic_cast<CElementFolder*>(loaded->ChildAt(0));
    ASSERT_NE(beams, nullptr);
    EXPECT_EQ(beams->GetPlainName(), u"梁"_s);
    EXPECT_EQ(beams->GetCoef(), 2.0);
    ASSERT_EQ(beams->ChildCount(), 2);
    EXPECT_EQ(static_cast<MassRow*>(beams->ChildAt(1))->mass, 2.5);
    EXPECT_EQ(static_cast<MassRow*>(loaded->ChildAt(1))->mass, 4.0);

    // The coefficient is missing from the block; the bytes after it would read as one.
    const QByteArray shorter = record(u"CElementFolder"_s, 2, text(u"梁"_s), {}) + QByteArray(8, '\0');
    try {
        loadBody(word(0) + rootRecord({shorter}) + reportSection(1));
        ADD_FAILURE() << "a block shorter than its node's data was read";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::endOfFile);
    }
    expectEmptyModel();
}

TEST_F(ProjectBody, DeeplyNestedRecordsAreRefusedNotFollowed)
{
    ELEMENT::CEaRCps* parent = root();
    // The fixture's folder helper adds nodes without the nesting check, so a tree deeper than the
    // limit can be built and saved; the refusal has to come from loading.
    for (int level = 0; level < 1200; ++level)
        parent = folder(parent, u"f"_s);
    const QByteArray saved = saveBody();
    EXPECT_THROW(loadBody(saved), CArchiveException);
    expectEmptyModel();
}

// The tree takes folders, pastes and moves only as deep as a project file may nest, so
// every project it saves opens again.
TEST_F(ProjectBody, NestingIsRefusedWhereTheFileCouldNotBeOpened)
{
    CCurNodeProxy& proxy = CNodeCmdMng::Singleton().GetCurNodeProxy();
    ELEMENT::CEaRCps* parent = root();
    // The root is level 1, so the loop's folders fill levels 2 to MaxRecordDepth - 1, and `parent`
    // is the last of them, with room for one more level below.
    for (int level = 2; level < ELEMENT::CEaRCps::MaxRecordDepth; ++level)
        parent = folder(parent, u"f"_s);
    auto* sibling = folder(root(), u"旁"_s);
    auto* twoLevels = folder(sibling, u"两层"_s);
    folder(twoLevels, u"内"_s);

    // The deepest level the file holds.
    proxy.SetCurCps(parent);
    auto* deepest = new CElementFolder;
    ASSERT_TRUE(proxy.AddCps(deepest));
    EXPECT_TRUE(takeMessages().isEmpty());
    // One level more: a new folder, a paste, a move of two levels to one level above.
    proxy.SetCurCps(deepest);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto refused = std::make_unique<CElementFolder>();
        // A refused node is not taken over, so the unique_ptr still owns it; `deepest` above was
        // handed to the tree and has no owner here.
        EXPECT_FALSE(attempt == 0 ? proxy.AddCps(refused.get()) : proxy.PasteInElementOrFolder(refused.get()));
        EXPECT_EQ(takeMessages(), QStringList{u"构件夹最多嵌套1000层，不能再放入更深的一层。"_s});
    }
    // The folder twoLevels alone would fit under `parent`, but the one inside it would land at
    // MaxRecordDepth + 1. The check counts the whole subtree, and a refused move leaves it where
    // it was.
    proxy.MoveNode(twoLevels->GetId(), parent->GetId());
    EXPECT_EQ(takeMessages(), QStringList{u"构件夹最多嵌套1000层，不能再放入更深的一层。"_s});
    EXPECT_EQ(twoLevels->GetParent(), sibling);
    EXPECT_EQ(deepest->ChildCount(), 0);

    const QByteArray saved = saveBody();
    CProjectBody::EmptyModel();
    loadBody(saved);
    int levels = 0;
    // The deep chain was added to the root before 旁, so following the first child walks its full
    // length.
    for (const ELEMENT::CEaRCps* node = root(); node; ++levels)
        node = node->ChildCount() ? dynamic_cast<const ELEMENT::CEaRCps*>(node->ChildAt(0)) : nullptr;
    EXPECT_EQ(levels, ELEMENT::CEaRCps::MaxRecordDepth);
}

TEST_F(ProjectBody, SubtreeBytesMakeNewNodesAndLeaveTheTopLayoutAlone)
{
    buildProject();
    auto* beams = static_cast<ELEMENT::CEaRCps*>(root()->ChildAt(0));
    // A copy gets fresh ids from the generator, starting at the next one due, because the original
    // is still in the model.
    const std::uint32_t firstNewId = ELEMENT::CNodeIdGen::Peek();
    std::unique_ptr<CEleAndRstBase> copy = ELEMENT::LoadObj(ELEMENT::Save2ObjectBytes(*beams));
    auto* copied = dynamic_cast<CElementFolder*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetId(), firstNewId);
    EXPECT_EQ(copied->GetName(), u"梁*2"_s);
    ASSERT_EQ(copied->ChildCount(), 2);
    EXPECT_NE(copied->ChildAt(0), beams->ChildAt(0));
    EXPECT_EQ(copied->GetStatAmounts(CStatTypeArray({1})).amounts().at(0).GetVal(), 120.0);

    CStlStructEle old(u"旧"_s);
    std::unique_ptr<CEleAndRstBase> top = ELEMENT::LoadObj(ELEMENT::Save2ObjectBytes(old));
    // LoadObj does not upgrade the top node: an old component comes back in its own class, unlike
    // one read as part of a project.
    EXPECT_EQ(top->GetRuntimeClass(), &CStlStructEle::class_record());

    EXPECT_THROW(ELEMENT::LoadObj(ELEMENT::Save2ObjectBytes(*beams).left(20)), CArchiveException);
}

} // namespace
