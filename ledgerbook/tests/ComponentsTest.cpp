/*
 * Tests the parametric component and its rows: parameters named in row formulas, supplementary
 * quantities typed in directly, cell edits, the item pass and the stored layouts 40, 50 and 60. A
 * component holds parameters and supplements as shared collections that are swapped for changed
 * copies; swapping the parameters binds the rows again, and the amounts and totals follow. Older
 * layouts are read by their own class, then upgraded step by step to layout 60, which is what gets
 * written. Recording doubles for the dialog, the command manager and the grid show what reaches
 * them.
 */
#include "RowsTestSupport.h"
#include "traitboard/model/PropInfo.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/params/ParamGrid.h"
#include "ledgerbook/model/tree/INodeCmdMng.h"
#include "ledgerbook/model/tree/IParamGridView.h"

#include "ledgerbook/model/Formulate.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace rowtest;
using ELEMENT::CalcPropAryPtr;
using ELEMENT::CElmntCalcPropAry;

namespace {

class ParametricComponents : public RowFixture {
protected:
    // A component with parameters L (mm) and n and three angle rows: one by L, one by L and
    // n, one with plain numbers.
    CElmntStlStct60& beamWithRows()
    {
        auto* component = new CElmntStlStct60(u"梁"_s);
        ELEMENT::CNodeIdRegistry::Singleton().Enter(component);
        // The parameters are set before the cells, so the names resolve as the formulas are typed.
        // Rows are appended, -1 being the end, and the tests rely on that order: row 0 uses L, row
        // 1 uses L and n, row 2 uses neither.
        component->SetParams(CElmntCalcPropAry::FromTemplate({u"L"_s, u"n"_s}, {u"6000"_s, u"2"_s},
                                                             {u"长度"_s, u"件数"_s}, {u"mm"_s, u"个"_s}));
        const QString formulas[][2] = {{u"L/1000"_s, u"2"_s}, {u"L/1000"_s, u"n"_s}, {u"3"_s, u"2"_s}};
        for (const auto& [formula, count] : formulas) {
            CSSResult60* row = new CSSResult60;
            component->InsertChild(row, -1);
            // Column 2 is the type, 3 the specification, 5 the quantity and 6 the count.
            EXPECT_TRUE(component->SetResultCell(row, 0, 2, u"角钢"_s));
            EXPECT_TRUE(component->SetResultCell(row, 0, 3, u"L50×5"_s));
            EXPECT_TRUE(component->SetResultCell(row, 0, 5, formula));
            EXPECT_TRUE(component->SetResultCell(row, 0, 6, count));
        }
        return *component;
    }
    // Amount of kind 0, the mass, of a single row; for these angle rows it is quantity * count *
    // 7.85.
    static double mass(const CElmntStlStct60& component, int row)
    {
        return component.ResultAt(row)->GetValueOfKind(CStatType(0));
    }
};

} // namespace

TEST_F(ParametricComponents, AChangedParameterRecomputesEveryItemThatUsesIt)
{
    CElmntStlStct60& beam = beamWithRows();
    // L/1000 gives 6000/1000 = 6, which times the count 2 and 7.85 is 94.2.
    EXPECT_DOUBLE_EQ(mass(beam, 0), 6 * 2 * 7.85);
    EXPECT_DOUBLE_EQ(mass(beam, 1), 6 * 2 * 7.85);
    EXPECT_DOUBLE_EQ(mass(beam, 2), 3 * 2 * 7.85);
    QStringList cells;
    beam.ResultAt(0)->GetAllResult(cells);
    EXPECT_EQ(cells[5], u"L/1000"_s);

    // Holding the old collection lets the test show that SetParamVal swapped in a copy: the old
    // one still says 6000, and n is the same object in both.
    const CalcPropAryPtr before = beam.GetParams();
    beam.SetParamVal(0, u"3000"_s);
    EXPECT_DOUBLE_EQ(mass(beam, 0), 3 * 2 * 7.85);
    EXPECT_DOUBLE_EQ(mass(beam, 1), 3 * 2 * 7.85);
    EXPECT_DOUBLE_EQ(mass(beam, 2), 3 * 2 * 7.85);
    EXPECT_EQ(before->At(0)->GetFormula()->GetValue(), 6000.0);
    EXPECT_EQ(beam.GetParams()->At(1), before->At(1));

    beam.SetParamVal(1, u"5"_s);
    EXPECT_DOUBLE_EQ(mass(beam, 0), 3 * 2 * 7.85);
    // Only the row that names n follows it, from 3*2 to 3*5; rows 0 and 2 have a literal count.
    EXPECT_DOUBLE_EQ(mass(beam, 1), 3 * 5 * 7.85);
    EXPECT_DOUBLE_EQ(mass(beam, 2), 3 * 2 * 7.85);
    // The component's totals follow.
    EXPECT_DOUBLE_EQ(beam.TotalOfKind(CStatType(0)), (3 * 2 + 3 * 5 + 3 * 2) * 7.85);

    const CalcPropAryPtr unchanged = beam.GetParams();
    // An index beyond the two parameters is ignored and does not even swap the collection.
    beam.SetParamVal(7, u"1"_s);
    EXPECT_EQ(beam.GetParams(), unchanged);
    // New rows are of the current class.
    const std::unique_ptr<CElementResult> row = beam.NewResultRow();
    EXPECT_TRUE(dynamic_cast<CSSResult60*>(row.get()));
}

TEST_F(ParametricComponents, QuantityAndCountCellsKeepTheParametersTheyName)
{
    CElmntStlStct60& beam = beamWithRows();
    EXPECT_TRUE(beam.SetResultCell(beam.ResultAt(2), 0, 5, u"L*2"_s));
    const QByteArray data = stored(*beam.ResultAt(2));
    // A formula that names a parameter is stored with its class name, the text as typed and the
    // text with the values put in, separated by $.
    EXPECT_TRUE(data.contains(text(u"CFormuVarString$L*2$6000*2"_s))) << data.toHex().toStdString();
    // Other cells take the text as typed.
    EXPECT_TRUE(beam.SetResultCell(beam.ResultAt(2), 0, 1, u"L"_s));
    EXPECT_EQ(static_cast<CSSResult60*>(beam.ResultAt(2))->GetItem().GetName(), u"L"_s);
}


TEST_F(ParametricComponents, EveryParameterValueReachesTheQuantities)
{
    auto* component = new CElmntStlStct60(u"梁"_s);
    ELEMENT::CNodeIdRegistry::Singleton().Enter(component);
    component->SetParams(CElmntCalcPropAry::FromTemplate({u"L"_s}, {u"1"_s}, {u"长度"_s}, {u"m"_s}));
    CSSResult60* row = new CSSResult60;
    component->InsertChild(row, -1);
    EXPECT_TRUE(component->SetResultCell(row, 0, 2, u"角钢"_s));
    EXPECT_TRUE(component->SetResultCell(row, 0, 3, u"L50×5"_s));
    EXPECT_TRUE(component->SetResultCell(row, 0, 5, u"L"_s));
    EXPECT_TRUE(component->SetResultCell(row, 0, 6, u"1"_s));
    // Each entry gives the text to type, its exact value and the mass it must lead to; with
    // quantity L and count 1, the parameter alone decides the mass.
    for (const ParameterValue& p : kParameterValues) {
        component->SetParamVal(0, p.typed);
        ASSERT_EQ(component->GetParams()->At(0)->GetFormula()->GetValue(), p.value) << p.typed.toStdString();
        expectNear(mass(*component, 0), p.mass, p.typed);

        // The texts that carry the value into formulas and cells read back as it.
        const CalcPropAryPtr params = component->GetParams();
        const QString replaced = params->ReplaceName(u"L*7.85"_s);
        // The substituted text must be in plain decimal notation, without an exponent, and is
        // evaluated on its own to show that it still gives the mass.
        EXPECT_FALSE(replaced.contains(u'e')) << replaced.toStdString();
        expectNear(VL_RESULT::CFormulateFcty::Evaluate(replaced), p.mass, p.typed);
        const QString valueText = params->GetValueText(u"L"_s);
        EXPECT_FALSE(valueText.contains(u'e')) << valueText.toStdString();
        // Compared exactly: the text has to carry enough digits to read back as the same double.
        EXPECT_EQ(platform::wtof(valueText), p.value) << valueText.toStdString();
    }
}

TEST_F(ParametricComponents, RemovingTheLastParameterStillRebindsTheRows)
{
    CElmntStlStct60& beam = beamWithRows();
    // BindParams answers false once the collection is empty, so its answer does not tell whether
    // the rows need binding again. SetParams has to bind them in that case too, or row 0 would
    // keep its old 94.2.
    EXPECT_TRUE(beam.BindParams(nullptr));
    beam.SetParams(beam.GetParams()->RemoveAt(0)->RemoveAt(0));
    EXPECT_TRUE(beam.GetParams()->IsEmpty());
    EXPECT_FALSE(beam.BindParams(nullptr));
    // Rows no longer keep values computed from the removed L.
    EXPECT_EQ(mass(beam, 0), 0.0);
    QStringList cells;
    beam.ResultAt(0)->GetAllResult(cells);
    // A formula with an unknown name shows a trailing question mark and counts as 0; row 2 names
    // no parameter and keeps 3*2*7.85.
    EXPECT_EQ(cells[5], u"L/1000?"_s);
    EXPECT_DOUBLE_EQ(mass(beam, 2), 3 * 2 * 7.85);
}

namespace {

class ParamListUI : public RecordingUI {
public:
    // Null plays the cancelled dialog. The collection passed in is kept so that the test can
    // compare it by pointer.
    CalcPropAryPtr EditParamList(CalcPropAryPtr params) override
    {
        shown = params;
        return answer;
    }
    CalcPropAryPtr shown;
    CalcPropAryPtr answer;
};

} // namespace

TEST_F(ParametricComponents, TheParameterListDialogReplacesTheCollectionOnlyWhenConfirmed)
{
    CElmntStlStct60& beam = beamWithRows();
    ParamListUI dialogs;
    VL_RESULT::ILedgerbookUI::Install(&dialogs);
    const CalcPropAryPtr before = beam.GetParams();
    EXPECT_FALSE(beam.EditMarcoParam());
    EXPECT_EQ(dialogs.shown, before);
    EXPECT_EQ(beam.GetParams(), before);

    dialogs.answer = before->SetValueAt(0, u"1000"_s);
    EXPECT_TRUE(beam.EditMarcoParam());
    // The component takes over the very collection the dialog returned, and the rows are bound to
    // it: 1000/1000 * 2 * 7.85 = 15.7.
    EXPECT_EQ(beam.GetParams(), dialogs.answer);
    EXPECT_DOUBLE_EQ(mass(beam, 0), 1 * 2 * 7.85);
    VL_RESULT::ILedgerbookUI::Install(&ui);
}

namespace {

// Counts what would become undoable commands.
class RecordingCommands : public INodeCmdMng {
public:
    // The overrides write a line each and carry nothing out, so a change seen in a test was made
    // by the component itself.
    void RecordDelRows(ELEMENT::CEaRCps*, const std::vector<unsigned>*) override { record(u"del rows"_s); }
    void RecordInsertRows(ELEMENT::CEaRCps*, const std::vector<ELEMENT::CEleAndRstBase*>&, int) override
    {
        record(u"insert rows"_s);
    }
    void RecordLock(ELEMENT::CEaRCps*, const std::vector<unsigned>&, bool) override { record(u"lock"_s); }
    void RecordSelect(ELEMENT::CEleAndRstBase*, ELEMENT::CEleAndRstBase*) override { record(u"select"_s); }
    void RecordMoveRows(ELEMENT::CEaRCps*, const std::vector<unsigned>&, bool, bool) override { record(u"move"_s); }
    void RecordMoveNode(ELEMENT::CEleAndRstBase*, ELEMENT::CEaRCps*) override { record(u"move node"_s); }
    void RecordDelNode(ELEMENT::CEleAndRstBase*, ELEMENT::CEaRCps*, int) override { record(u"del node"_s); }
    void RecordAddNode(ELEMENT::CEleAndRstBase*, ELEMENT::CEaRCps*, std::uint32_t, int) override
    {
        record(u"add node"_s);
    }
    // The old id fills the first place and the new id the second, so a replacement that keeps its
    // id logs the same number twice.
    void RecordReplaceNode(ELEMENT::CEleAndRstBase* newNode, ELEMENT::CEleAndRstBase* oldNode,
                           ELEMENT::CEaRCps*) override
    {
        record(QStringLiteral("replace %1 by %2").arg(oldNode->GetId()).arg(newNode->GetId()));
    }
    void DoLast() override { record(u"do"_s); }

    void record(const QString& line) { lines << line; }
    QStringList lines;
};

} // namespace

TEST_F(ParametricComponents, EditingALockedRowChangesAndRecordsNothing)
{
    CElmntStlStct60& beam = beamWithRows();
    RecordingCommands cmds;
    ELEMENT::CEleAndRstBase* row = beam.ResultAt(0);
    row->SetLock(true);
    const QByteArray before = stored(*row);
    // Taken before the refused edit, to show afterwards that no copy was even entered in the
    // registry.
    const std::size_t nodes = ELEMENT::CNodeIdRegistry::Singleton().Count();

    EXPECT_FALSE(beam.EditResultCell(0, 0, 5, u"9"_s, &cmds));
    EXPECT_EQ(takeMessages(), QStringList {u"该项被锁定，不能操作"_s});
    EXPECT_TRUE(cmds.lines.isEmpty());
    EXPECT_EQ(beam.ResultAt(0), row);
    EXPECT_EQ(stored(*row), before);
    EXPECT_EQ(ELEMENT::CNodeIdRegistry::Singleton().Count(), nodes);

    // An unlocked row is replaced by an edited copy with the same id.
    EXPECT_TRUE(beam.EditResultCell(1, 0, 5, u"9"_s, &cmds));
    EXPECT_NE(beam.ResultAt(1), nullptr);
    // The fixture inserted the rows one after another, so row 1 has the id after row 0, and the
    // edited copy must carry that same id.
    EXPECT_EQ(beam.ResultAt(1)->GetId(), row->GetId() + 1);
    // The replacement is the one entry: DoLast was not called, yet the new row is already in
    // place.
    EXPECT_EQ(cmds.lines, QStringList {QStringLiteral("replace %1 by %1").arg(row->GetId() + 1)});
    EXPECT_DOUBLE_EQ(mass(beam, 1), 9 * 2 * 7.85);
    // The registry counts one node more than before, although the new row took over the old id.
    EXPECT_EQ(ELEMENT::CNodeIdRegistry::Singleton().Count(), nodes + 1);
    EXPECT_FALSE(beam.EditResultCell(3, 0, 5, u"9"_s, &cmds));
}

namespace {

// The stored data of a CElement2 heir: name, coefficient, its class reference, category.
QByteArray componentBase(const QString& name, double coef, const QString& category)
{
    return text(name) + real(coef) + ironcattest::newClass(1, "CElement2") + text(category);
}

} // namespace

TEST_F(ParametricComponents, OlderLayoutsUpgradeWithTheirSupplementaryQuantities)
{
    // The supplements are indexed by kind: mass, area, volume, count, length. A 0 there means that
    // the item must hold an empty formula, not the number 0.
    struct Case {
        const char* name;
        QString className;
        QByteArray data;
        double supplements[5];
    };
    // Layout 40 stores two supplementary texts, mass and area; layout 50 stores all five. The
    // texts may be expressions, so 100+20 is read as 120.
    const Case cases[] = {
        {"layout 40", u"CElmntStlStct40"_s, componentBase(u"梁"_s, 2, u"钢梁"_s) + text(u"120"_s) + text(QString()),
         {120, 0, 0, 0, 0}},
        {"layout 40 with both", u"CElmntStlStct40"_s,
         componentBase(u"梁"_s, 2, u"钢梁"_s) + text(u"100+20"_s) + text(u"3.5"_s), {120, 3.5, 0, 0, 0}},
        {"layout 50", u"CElmntStlStct50"_s,
         componentBase(u"梁"_s, 2, u"钢梁"_s) + text(u"120"_s) + text(QString()) + text(u"0.5"_s) + text(QString()) +
             text(u"12"_s),
         {120, 0, 0.5, 0, 12}},
    };
    // While it exists, layout 40 shows and takes its two known quantities.
    {
        std::unique_ptr<ELEMENT::CEleAndRstBase> node =
            ELEMENT::CNodeClassRegistry::Singleton().Create(u"CElmntStlStct40"_s);
        auto& layout40 = static_cast<CElmntStlStct40&>(*node);
        EXPECT_TRUE(layout40.SetProperty(u"补充面积(m2)"_s, u"2*3"_s));
        // Layout 40 has no volume, so the property is refused.
        EXPECT_FALSE(layout40.SetProperty(u"补充体积(m3)"_s, u"1"_s));
        std::vector<CPropInfo> rows;
        layout40.GetPropertys(rows);
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[rows.size() - 2].GetName(), u"补充质量(kg)"_s);
        EXPECT_EQ(rows.back().GetValue(), u"6"_s);
        EXPECT_EQ(rows.back().GetComment(), u"已知表面积直接在这里输入"_s);
        // Two steps, 40 to 50 and 50 to 60, must carry the area 2*3 = 6 along.
        EXPECT_EQ(static_cast<CElmntStlStct60&>(*layout40.Upgrade()->Upgrade()).GetSupplement(CStatType(1)), 6.0);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The probe uses up one id to find out the next: the node read afterwards gets the probe's
        // id + 1 and must keep it through the upgrades.
        std::unique_ptr<ELEMENT::CEleAndRstBase> probe = ELEMENT::CNodeClassRegistry::Singleton().Create(c.className);
        const std::uint32_t id = probe->GetId() + 1;
        probe.reset();
        std::unique_ptr<ELEMENT::CEleAndRstBase> node = readAndUpgrade(c.className, c.data);
        auto* component = dynamic_cast<CElmntStlStct60*>(node.get());
        ASSERT_TRUE(component);
        EXPECT_EQ(component->GetId(), id);
        EXPECT_EQ(component->GetPlainName(), u"梁"_s);
        EXPECT_EQ(component->GetCoef(), 2.0);
        EXPECT_EQ(component->GetCategory(), u"钢梁"_s);
        EXPECT_EQ(component->GetParams(), CElmntCalcPropAry::Empty());
        const CalcPropAryPtr& supplement = component->GetSupplementItems();
        ASSERT_EQ(supplement->GetCount(), 5);
        for (int kind = 0; kind < 5; ++kind) {
            EXPECT_EQ(supplement->At(kind)->GetName(), CElmntCalcPropAry::DefaultSupplement()->At(kind)->GetName());
            EXPECT_EQ(component->GetSupplement(CStatType(kind)), c.supplements[kind]) << kind;
            if (c.supplements[kind] == 0) {
                EXPECT_TRUE(supplement->At(kind)->GetFormula()->IsEmpty()) << kind;
            }
        }
        // Written again in the current layout: the supplementary texts and no parameters.
        QByteArray expected = componentBase(u"梁"_s, 2, u"钢梁"_s);
        for (int kind = 0; kind < 5; ++kind)
            expected += text(supplement->At(kind)->GetFormula()->GetSaveText());
        // The parameter count is written even when it is 0.
        expected += dword(0);
        EXPECT_EQ(stored(*component), expected);
    }
}

TEST_F(ParametricComponents, LayoutSixtyStoresItsParametersByteForByte)
{
    // Base data, five supplementary texts, the parameter count as a dword, then value, name,
    // description and unit for each parameter.
    const QByteArray data = componentBase(u"柱"_s, 1, QString()) + text(u"50"_s) + text(QString()) +
                            text(QString()) + text(QString()) + text(QString()) + dword(2) + text(u"6000"_s) +
                            text(u"L"_s) + text(u"长度"_s) + text(u"mm"_s) + text(u"2*3"_s) + text(u"n"_s) +
                            text(u"件数"_s) + text(u"个"_s);
    std::unique_ptr<ELEMENT::CEleAndRstBase> node = readAndUpgrade(u"CElmntStlStct60"_s, data);
    auto* component = dynamic_cast<CElmntStlStct60*>(node.get());
    ASSERT_TRUE(component);
    ASSERT_EQ(component->GetParams()->GetCount(), 2);
    EXPECT_EQ(component->GetParams()->GetValueText(u"L/1000"_s), u"6"_s);
    EXPECT_EQ(stored(*component), data);
    // A shared copy.
    std::unique_ptr<ELEMENT::CEleAndRstBase> copy = component->Clone();
    // Sharing is enough for a clone, because a change swaps the collection of one component and
    // leaves the other's alone.
    EXPECT_EQ(static_cast<CElmntStlStct60&>(*copy).GetParams(), component->GetParams());
    EXPECT_EQ(static_cast<CElmntStlStct60&>(*copy).GetSupplementItems(), component->GetSupplementItems());
    // Cut short inside the parameters.
    for (int cut : {4, 20, 60}) {
        // Each cut reads into a new node, so nothing left over from an earlier failed read can
        // play a part.
        std::unique_ptr<ELEMENT::CEleAndRstBase> damaged =
            ELEMENT::CNodeClassRegistry::Singleton().Create(u"CElmntStlStct60"_s);
        EXPECT_THROW(loadBytes(data.left(data.size() - cut), [&](platform::CArchive& ar) { damaged->Serialize(ar); }),
                     platform::CArchiveException)
            << cut;
    }
}

TEST_F(ParametricComponents, SupplementaryPropertiesReplaceOneItemAndEnterTheTotals)
{
    CElmntStlStct60& beam = beamWithRows();
    beam.SetCoef(2);
    // A pointer of its own, not a reference: the component's collection is replaced by the calls
    // below, and this must go on holding the old one.
    const CalcPropAryPtr before = beam.GetSupplementItems();
    EXPECT_TRUE(beam.SetProperty(u"补充质量(kg)"_s, u"100"_s));
    EXPECT_TRUE(beam.SetProperty(u"补充面积(m2)"_s, u"1.5"_s));
    EXPECT_FALSE(beam.SetProperty(u"补充重量"_s, u"1"_s));
    const CalcPropAryPtr& after = beam.GetSupplementItems();
    EXPECT_EQ(after->At(2), before->At(2));
    EXPECT_EQ(after->At(4), before->At(4));
    EXPECT_TRUE(before->At(0)->GetFormula()->IsEmpty());

    std::vector<CPropInfo> rows;
    beam.GetPropertys(rows);
    QStringList names;
    for (const CPropInfo& row : rows)
        names << row.GetName() + u'=' + row.GetValue();
    // The last ten rows are five totals, then the five supplements. Mass is 2*6*2*7.85 + 3*2*7.85
    // + 100 = 335.50, without the coefficient 2.
    EXPECT_EQ(names.mid(names.size() - 10),
              (QStringList {u"质量(kg)=335.50"_s, u"面积(m2)=7.32"_s, u"体积(m3)=0.00"_s, u"计数(个)=0.00"_s,
                            u"长度(m)=0.00"_s, u"补充质量(kg)=100"_s, u"补充面积(m2)=1.5"_s, u"补充体积(m3)=0"_s,
                            u"补充计数=0"_s, u"补充长度(m)=0"_s}));
    EXPECT_EQ(rows.back().GetComment(), u"已知长度直接在这里输入"_s);
    EXPECT_TRUE(rows.back().IsEditable());
    // The coefficient applies to the amounts, not to the property totals.
    const CStatTypeAmountAry amounts = beam.GetStatAmounts(CStatTypeArray({1}));
    ASSERT_EQ(amounts.amounts().size(), 1u);
    // Here the coefficient counts: 2 * 335.5 = 671.
    EXPECT_DOUBLE_EQ(amounts.amounts()[0].GetVal(), 2 * (2 * 6 * 2 * 7.85 + 3 * 2 * 7.85 + 100));
}

TEST_F(ParametricComponents, TheItemPassReportsSupplementsUnderTheComponentsOwnCategory)
{
    // One component has a row but no supplement, the other a supplement but no row, so that both
    // halves of the pass are seen apart.
    auto* folderLike = new CElmntStlStct60(u"有行"_s);
    ELEMENT::CNodeIdRegistry::Singleton().Enter(folderLike);
    folderLike->SetCategory(u"钢柱"_s);
    auto* row = new CSSResult60;
    folderLike->InsertChild(row, -1);
    row->SetCellText(0, 2, u"角钢"_s);
    row->SetCellText(0, 3, u"L50×5"_s);
    row->SetCellText(0, 5, u"1"_s);
    row->SetCellText(0, 6, u"1"_s);
    auto* empty = new CElmntStlStct60(u"无行"_s);
    ELEMENT::CNodeIdRegistry::Singleton().Enter(empty);
    empty->SetCategory(u"钢梁"_s);
    empty->SetCoef(2);
    empty->SetProperty(u"补充质量(kg)"_s, u"100"_s);

    folderLike->TotalWalk(1.0, CStatType(0));
    empty->TotalWalk(1.0, CStatType(0));
    // Row items come first, then the supplement as a group of its own with its own commit. That
    // group appears with amount 0 when nothing was entered; for the second component it gives 100
    // * 2 = 200.
    EXPECT_EQ(pass.lines,
              (QStringList {u"category 钢柱"_s, u"grade "_s, u"type 角钢"_s, u"spec [L50×5]"_s,
                            QStringLiteral("amount 0 %1").arg(7.85), u"commit"_s, u"category 钢柱"_s,
                            u"type 补充输入"_s, u"spec [ ]"_s, u"grade 未指定"_s, u"amount 0 0"_s, u"commit"_s,
                            u"category 钢梁"_s, u"type 补充输入"_s, u"spec [ ]"_s, u"grade 未指定"_s,
                            u"amount 0 200"_s, u"commit"_s}));
}

namespace {

// The parameter pane's grid as the window side wraps it.
class PaneGrid : public IParamGridView, public ELEMENT::IParamGrid {
public:
    bool HasWindow() const override { return true; }
    // Both base interfaces declare this method and Repaint with the same signature, so one
    // override serves calls through either.
    void SetRowCount(int count) override
    {
        rows = count;
        cells.clear();
    }
    void FillText(const QStringList&, int, int) override { ADD_FAILURE() << "parameters are set cell by cell"; }
    void SetItemText(int row, int col, const QString& t) override { cells << QStringLiteral("%1,%2 %3").arg(row).arg(col).arg(t); }
    void Repaint() override { ++repaints; }

    int rows = -1;
    int repaints = 0;
    QStringList cells;
};

// A view that is no IParamGrid, so no single cell can be set through it; showing the parameters
// has to cope with that.
class ViewOnlyGrid : public IParamGridView {
public:
    bool HasWindow() const override { return true; }
    void SetRowCount(int count) override { rows = count; }
    void FillText(const QStringList&, int, int) override {}
    void Repaint() override {}
    int rows = -1;
};

} // namespace

TEST_F(ParametricComponents, TheParameterGridShowsNameAndValueRows)
{
    CElmntStlStct60& beam = beamWithRows();
    PaneGrid grid;
    beam.ShowParamProperty(&grid);
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.cells, (QStringList {u"1,1 长度(mm) L"_s, u"1,2 6000"_s, u"2,1 件数(个) n"_s, u"2,2 2"_s}));
    EXPECT_EQ(grid.repaints, 1);

    // Null parameters show like an empty collection: the heading row alone, with the old cells
    // gone.
    beam.SetParams(nullptr);
    beam.ShowParamProperty(&grid);
    EXPECT_EQ(grid.rows, 1);
    EXPECT_TRUE(grid.cells.isEmpty());

    ViewOnlyGrid view;
    beam.ShowParamProperty(&view);
    EXPECT_EQ(view.rows, 1);
    beam.ShowParamProperty(nullptr);
}
