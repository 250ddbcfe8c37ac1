/*
 * Drives the project document through its interface: building the tree, editing, undoing, copying,
 * saving and loading. Many calls act on the current node, which SetCurCps selects, and nodes are
 * named by id, with 0 meaning none. The model is shared between interface objects, as are the node
 * registry and the report catalogue. After most steps takeStale tells whether the step outdated
 * the report tables, and it clears the flags so that the next step is judged alone.
 */
#include "DocumentTestSupport.h"
#include "RowsTestSupport.h"

#include "corestone/mylog/WriteLog.h"
#include "formwell/model/vlSingleton.h"
#include "ledgerbook/model/tree/NodeRegistry.h"
#include "ironcat/tests/MatLibSupport.h"
#include "ledgerbook/model/clipboard/LedgerbookClipFormat.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "ledgerbook/model/rows/RstPropVarStr.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "traitboard/model/PropInfo.h"

#include <sys/mman.h>
#include <unistd.h>

#include <exception>

using namespace ledgertest;

namespace {

class LedgerbookImplTest : public DocumentFixture {
protected:
    // Whether all six report tables are stale; clears the flags for the next step.
    static bool takeStale()
    {
        CReportCatalogue& catalogue = CReportCatalogue::Singleton();
        int stale = 0;
        for (IStatObj* table : catalogue.GetTables())
            if (auto* base = dynamic_cast<CStatTblBase*>(table); base && base->IsStale())
                ++stale;
        catalogue.SetAllStale(false);
        // The tables go stale together or not at all; a count in between fails the running test.
        EXPECT_TRUE(stale == 0 || stale == CReportCatalogue::TableCount) << stale;
        return stale == CReportCatalogue::TableCount;
    }
    // Every tree text below the root, in tree order.
    QStringList treeTexts()
    {
        std::vector<misc::TreeNode> nodes;
        // The root's own text comes first, so a project with two nodes gives three entries. Result
        // rows are not listed.
        doc->GetTreeNodes(root()->GetId(), 0, nodes);
        QStringList texts;
        for (const misc::TreeNode& node : nodes)
            texts << node.text;
        return texts;
    }
    QByteArray saveDoc()
    {
        return storeBytes([this](platform::CArchive& ar) { doc->Serialize(ar, false); });
    }

};

} // namespace

TEST_F(LedgerbookImplTest, TheFactoryKnowsTwoFormatNamesExactly)
{
    EXPECT_EQ(CLedgerbookImpl::CreateObj(QStringLiteral("CLedgerbookFormatVer1"))->GetFormatName(),
              QStringLiteral("CLedgerbookFormatVer1"));
    EXPECT_EQ(CLedgerbookImpl::CreateObj(QStringLiteral("CLedgerbookFormatVer2"))->GetFormatName(),
              QStringLiteral("CLedgerbookFormatVer2"));
    // The name must match exactly: an empty name, a different case or an unknown version throws
    // instead of falling back to a default.
    for (const QString& name : {QString(), QStringLiteral("cledgerbookformatver2"), QStringLiteral("CLedgerbookFormatVer3")})
        EXPECT_THROW(CLedgerbookImpl::CreateObj(name), std::exception) << qPrintable(name);
    EXPECT_EQ(doc->GetResultClassName(), QStringLiteral("CStlStructResult3"));
    EXPECT_EQ(doc->GetClipboardFormat(), CLedgerbookClipFormat::MimeType());
}

TEST_F(LedgerbookImplTest, AProjectIsBuiltEditedUndoneCopiedSavedAndLoadedThroughTheDocument)
{
    ASSERT_EQ(CReportCatalogue::Singleton().GetTables().size(), std::size_t(CReportCatalogue::TableCount));
    // Drops flags left over from the set-up, so that the first check sees only the effect of
    // NewFolder.
    takeStale();
    const std::uint32_t rootId = doc->GetCurID();
    ASSERT_EQ(rootId, root()->GetId());

    const misc::TreeNode folder = doc->NewFolder();
    EXPECT_EQ(folder.text, QStringLiteral("新构件夹*1"));
    EXPECT_EQ(folder.parentId, rootId);
    EXPECT_EQ(folder.image, 0);
    EXPECT_TRUE(takeStale());

    doc->SetCurCps(folder.id);
    EXPECT_EQ(doc->GetCurID(), folder.id);
    EXPECT_TRUE(doc->IsFolder());
    // Selecting a node changes no quantities, so the tables stay valid.
    EXPECT_FALSE(takeStale());

    const misc::TreeNode beam = doc->NewElement(QStringLiteral("梁"));
    EXPECT_EQ(beam.text, doc->GetNodeName(beam.id));
    EXPECT_TRUE(beam.text.startsWith(QStringLiteral("梁")));
    EXPECT_EQ(beam.parentId, folder.id);
    EXPECT_EQ(beam.image, 1);
    EXPECT_TRUE(takeStale());

    doc->SetCurCps(beam.id);
    EXPECT_FALSE(doc->IsFolder());
    // With -1 the row is appended, and the call returns its index: 0, then 1.
    EXPECT_EQ(doc->InsResultToCurElement(-1), 0);
    EXPECT_EQ(doc->InsResultToCurElement(-1), 1);
    EXPECT_TRUE(takeStale());
    // A missing node yields 0 and a failed comparison instead of a null dereference.
    EXPECT_EQ(root()->FindById(beam.id) ? static_cast<ELEMENT::CEaRCps*>(root()->FindById(beam.id))->Children().size()
                                        : 0u,
              2u);

    // A lock affects editing only, so no report has to be rebuilt.
    doc->LockItem({0}, true);
    EXPECT_FALSE(takeStale());

    doc->SetNodeProperty(beam.id, CPropInfo(QStringLiteral("名称"), QStringLiteral("主梁"), {}, CPropInfo::text,
                                            nullptr, true));
    // Only the start is compared because the node text can go on after the name, as in "新构件夹*1".
    EXPECT_TRUE(doc->GetNodeName(beam.id).startsWith(QStringLiteral("主梁")));
    EXPECT_TRUE(takeStale());

    ASSERT_TRUE(doc->IsUndoCmdValid());
    // Takes back the renaming alone: the component stays, and the tables go stale again because
    // their contents may name it.
    doc->Undo();
    EXPECT_TRUE(doc->GetNodeName(beam.id).startsWith(QStringLiteral("梁")));
    EXPECT_TRUE(takeStale());
    ASSERT_TRUE(doc->IsRedoCmdValid());
    doc->Redo();
    EXPECT_TRUE(doc->GetNodeName(beam.id).startsWith(QStringLiteral("主梁")));
    EXPECT_TRUE(takeStale());

    // Another interface object works on the same model.
    EXPECT_EQ(CLedgerbookImpl::CreateObj(QStringLiteral("CLedgerbookFormatVer1"))->GetCurID(), beam.id);

    doc->SetCurCps(beam.id);
    doc->Copy2Clipboard(nullptr);
    doc->SetCurCps(folder.id);
    EXPECT_TRUE(doc->IsCanPaste());
    // Clears the flags right before the paste, so the next check can only be met by the paste
    // itself.
    takeStale();
    doc->PasteFrmClipboard(-1);
    EXPECT_TRUE(takeStale());
    const QStringList built = treeTexts();
    ASSERT_EQ(built.size(), 4) << qPrintable(built.join(u'|'));
    // Entries 0 and 1 are the root and the folder; 2 and 3 are the component and its pasted copy,
    // which keeps the name.
    EXPECT_EQ(built[2], built[3]);

    const QByteArray saved = saveDoc();
    // Saving must not touch the stale flags.
    EXPECT_FALSE(takeStale());
    doc->DeleteContents();
    // The undo history goes with the contents, since its commands refer to nodes that no longer
    // exist.
    EXPECT_FALSE(doc->IsUndoCmdValid());
    loadBytes(saved, [this](platform::CArchive& ar) { doc->Serialize(ar, false); });
    EXPECT_EQ(treeTexts(), built);
    // Loading makes the root current, whichever node was current when the project was saved.
    EXPECT_EQ(doc->GetCurID(), root()->GetId());
    // A loaded report section has its tables stale; the flags are part of the section.
    takeStale();
    EXPECT_EQ(saveDoc(), saved);
}

TEST_F(LedgerbookImplTest, AComponentTakesNoFolderOrComponentAndSaysSoInTheLog)
{
    struct RecordingLog : mylog::IWriteLog {
        void EnableTimeStamp(bool) override {}
        void Output(const QString& text) override { lines << text; }
        void RefreshWnd(QObject*) const override {}
        void OutputAnsi(const QByteArray& text) override { lines << QString::fromLocal8Bit(text); }
        QStringList lines;
    } log;
    vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, &log);
    // The singleton is given the address of a local log. This guard is declared after the log, so
    // it is destroyed first and takes the address out again, even when an ASSERT leaves the test
    // early.
    struct Unset {
        ~Unset() { vlSingleton::Singleton().Set(vlSingleton::TYPE_LOG, nullptr); }
    } unset;

    const misc::TreeNode beam = doc->NewElement(QStringLiteral("梁"));
    doc->SetCurCps(beam.id);
    const QStringList before = treeTexts();
    takeStale();

    // New folders and components asked for under the current component: nothing is made.
    EXPECT_EQ(doc->NewFolder().id, 0u);
    EXPECT_EQ(doc->NewElement(QStringLiteral("柱")).id, 0u);
    // Nor directly, whatever the caller: the node stays the caller's.
    auto* component = static_cast<ELEMENT::CEaRCps*>(root()->FindById(beam.id));
    auto folder = std::make_unique<CElementFolder>();
    auto inner = std::make_unique<CStlStructEle2>(QStringLiteral("内"));
    // A result of -1 means that the node was not taken over. The unique_ptr goes on owning it, so
    // an InsertChild that kept the pointer as well would lead to a double delete.
    EXPECT_EQ(component->InsertChild(folder.get(), -1), -1);
    EXPECT_EQ(component->InsertChild(inner.get(), 0), -1);
    // A refused node must not be left in the id registry either, where it would outlive its owner
    // as a dangling entry.
    EXPECT_FALSE(ELEMENT::CNodeIdRegistry::Singleton().Contains(inner.get()));

    EXPECT_EQ(component->ChildCount(), 0);
    EXPECT_EQ(treeTexts(), before);
    EXPECT_FALSE(takeStale());
    // One line for each refusal: NewFolder, NewElement and the two direct InsertChild calls.
    ASSERT_EQ(log.lines.size(), 4) << log.lines.join(u'\n').toStdString();
    for (const QString& line : log.lines)
        EXPECT_TRUE(line.contains(QStringLiteral("下不能放构件或构件夹"))) << line.toStdString();
    // The message names the refused node, here the component "内".
    EXPECT_TRUE(log.lines[3].contains(QStringLiteral("内"))) << log.lines[3].toStdString();

    // Its result rows still go in, and a folder still takes components.
    EXPECT_EQ(doc->InsResultToCurElement(-1), 0);
    doc->SetCurCps(root()->GetId());
    EXPECT_EQ(doc->NewElement(QStringLiteral("柱")).parentId, root()->GetId());
}

TEST_F(LedgerbookImplTest, MovingUpOrDownTakesTheCurrentNodeWhateverIdsArePassed)
{
    const misc::TreeNode first = doc->NewFolder();
    const misc::TreeNode second = doc->NewElement(QStringLiteral("柱"));
    doc->SetCurCps(second.id);
    takeStale();
    // Neither id is that of the node to be moved. The current node, the component made second,
    // goes up past the folder.
    doc->MoveNode(9999, 12345, true);
    EXPECT_TRUE(takeStale());
    const QStringList order = treeTexts();
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order[1], second.text);
    EXPECT_EQ(order[2], first.text);
}

TEST_F(LedgerbookImplTest, AComponentFromATemplateKeepsItsParametersAndBindingsThroughTheProjectFile)
{
    ironcattest::ProgramFolder program;
    rowtest::PlateLibrary plates;
    VL_RESULT::ISpecLookup::Install(&plates);
    // Two parameters, t = 10 and L = 500, feed one result row: t becomes the specification and
    // L*L/1000000 = 0.25 the formula, with a count of 2.
    writeTemplate(QStringLiteral("底板"), QStringLiteral("[参数]\nC1=t,厚度,10,mm\nC2=L,边长,500,mm\n"
                                                         "[结果]\nJ1=\"底板\",\"钢板\",t,\"Q235\",L*L/1000000,,2\n"));
    const misc::TreeNode made = doc->NewParamElement(QStringLiteral("底板"));
    // The mass of one row of the only component below the root, and the component.
    const auto component = [] {
        EXPECT_EQ(root()->Children().size(), 1u);
        return root()->Children().empty() ? nullptr : dynamic_cast<CElmntStlStct60*>(root()->Children()[0]);
    };
    ASSERT_TRUE(component());
    EXPECT_EQ(component()->GetId(), made.id);
    const QByteArray saved = saveDoc();

    doc->DeleteContents();
    loadBytes(saved, [this](platform::CArchive& ar) { doc->Serialize(ar, false); });
    // Fetched anew through the root, because DeleteContents removed the component that was built
    // from the template.
    CElmntStlStct60* loaded = component();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPlainName(), QStringLiteral("底板"));
    const ELEMENT::CElmntCalcPropAry& params = *loaded->GetParams();
    ASSERT_EQ(params.GetCount(), 2);
    EXPECT_EQ(params.At(0)->GetName(), QStringLiteral("t"));
    EXPECT_EQ(params.At(1)->GetFormula()->GetText(), QStringLiteral("500"));
    EXPECT_EQ(dynamic_cast<const ELEMENT::CElmntCalcProp&>(*params.At(0)).GetUnitText(), QStringLiteral("mm"));
    ASSERT_EQ(loaded->ChildCount(), 1);
    auto* row = dynamic_cast<CSSResult60*>(loaded->ResultAt(0));
    ASSERT_TRUE(row);
    // The binding keeps the expression "t" while the cell shows its value 10. Binding 2 belongs to
    // cell 3, as the cell list starts with one extra entry.
    EXPECT_EQ(row->GetBindings()->GetFormula(2), QStringLiteral("t"));
    QStringList cells;
    row->GetAllResult(cells);
    EXPECT_EQ(cells.mid(1, 4), (QStringList {QStringLiteral("底板"), QStringLiteral("钢板"), QStringLiteral("10"),
                                             QStringLiteral("Q235")}));
    // 7.85 per millimetre of thickness times 10, times 0.25 of area, times a count of 2 gives
    // 39.25.
    EXPECT_NEAR(row->GetValueOfKind(CStatType(0)), 7.85 * 10 * 0.25 * 2, 1e-9);
    EXPECT_EQ(saveDoc(), saved);

    // A parameter changed after loading re-sizes the rows.
    doc->SetCurCps(loaded->GetId());
    // The first argument is the parameter's position: 0 is t, 1 is L.
    doc->SetParamVal(0, QStringLiteral("12"));
    doc->SetParamVal(1, QStringLiteral("1000"));
    // Looked up again by id, so the checks do not rely on the edits having kept the same object.
    auto* resized = dynamic_cast<CElmntStlStct60*>(root()->FindById(loaded->GetId()));
    ASSERT_TRUE(resized);
    ASSERT_EQ(resized->ChildCount(), 1);
    cells.clear();
    resized->ResultAt(0)->GetAllResult(cells);
    EXPECT_EQ(cells.value(3), QStringLiteral("12"));
    // With L = 1000 the area is 1, so the mass becomes 7.85*12*1*2 = 188.4.
    EXPECT_NEAR(resized->ResultAt(0)->GetValueOfKind(CStatType(0)), 7.85 * 12 * 1.0 * 2, 1e-9);
    VL_RESULT::ISpecLookup::Install(nullptr);
}

TEST_F(LedgerbookImplTest, ANodeAddedWithoutACurrentNodeIsFreedWithItsRows)
{
    ironcattest::ProgramFolder program;
    rowtest::AngleLibrary angles;
    VL_RESULT::ISpecLookup::Install(&angles);
    // The template has two rows, so a component left behind would keep its rows with it.
    writeTemplate(QStringLiteral("支撑"), QStringLiteral("[参数]\nC1=L,长度,6000,mm\n"
                                                         "[结果]\nJ1=\"支撑\",\"角钢\",\"L50×5\",\"Q235\",L/1000,,1\n"
                                                         "J2=\"支撑\",\"角钢\",\"L50×5\",\"Q235\",L/2000,,1\n"));
    doc->DeleteContents();
    // Without contents there is no current node, hence no parent for anything new.
    ASSERT_EQ(doc->GetCurID(), 0u);
    // Counted after the contents are gone, so a node left registered by one of the calls below
    // shows up as a difference.
    const std::size_t nodes = ELEMENT::CNodeIdRegistry::Singleton().Count();
    takeStale();
    EXPECT_EQ(doc->NewParamElement(QStringLiteral("支撑")).id, 0u);
    EXPECT_EQ(doc->NewElement(QStringLiteral("柱")).id, 0u);
    EXPECT_EQ(doc->NewFolder().id, 0u);
    EXPECT_EQ(ELEMENT::CNodeIdRegistry::Singleton().Count(), nodes);
    EXPECT_FALSE(takeStale());
    // An addition that failed must leave no undo step, as there is nothing to take back.
    EXPECT_FALSE(doc->IsUndoCmdValid());
}
