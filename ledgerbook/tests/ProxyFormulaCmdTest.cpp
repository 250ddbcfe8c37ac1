/*
 * Drives formula and parameter changes through the node proxy and checks what reaches the undo
 * list, the listener, the row's mass and the reports. The fixture puts one component with one row
 * under the project root and makes that component current, so the proxy calls only need to address
 * a cell within it. The command manager, proxy, tree and report catalogue are process-wide
 * singletons, so state left in them would carry over from one test to the next.
 */
#include "RowsTestSupport.h"

#include "TreeTestSupport.h"
#include "ledgerbook/model/CurCalcItem.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/rows/SSResult.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "ledgerbook/reports/ReportCatalogue.h"
#include "ledgerbook/reports/StatTblBase.h"
#include "formwell/model/FormulaMng.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace rowtest;

namespace {

class ProxyFormulaCmds : public RowFixture {
protected:
    void SetUp() override
    {
        RowFixture::SetUp();
        ELEMENT::CProjectBody::EmptyModel();
        CNodeCmdMng::Singleton().FillSlots();
        proxy().SetChangeNotify(&notify);
        proxy().OnNewProject();
        beam = new CElmntStlStct60(u"梁"_s);
        ELEMENT::CTreeHolder::Singleton().GetRoot()->InsertChild(beam, -1);
        row = new CSSResult60;
        beam->InsertChild(row, -1);
        row->SetCellText(0, 2, u"角钢"_s);
        row->SetCellText(0, 3, u"L50×5"_s);
        row->SetCellText(0, 5, u"1"_s);
        row->SetCellText(0, 6, u"1"_s);
        proxy().SetCurCps(beam->GetId());
        // Building the project can itself leave commands and notes behind. Both lists start empty
        // so that a test sees only the traces of its own change.
        CNodeCmdMng::Singleton().Clear();
        notify.notes.clear();
    }
    void TearDown() override
    {
        // notify is a member of this fixture while the proxy outlives it, so the pointer has to be
        // withdrawn before the fixture is destroyed.
        proxy().SetChangeNotify(nullptr);
        cur::CCurCalcItem::Singleton().Init(nullptr);
        ELEMENT::CProjectBody::EmptyModel();
        RowFixture::TearDown();
    }
    static CCurNodeProxy& proxy() { return CNodeCmdMng::Singleton().GetCurNodeProxy(); }
    double mass() const { return row->GetValueOfKind(CStatType(0)); }

    ledgertest::RecordingNotify notify;
    CElmntStlStct60* beam = nullptr;
    CSSResult60* row = nullptr;
};

TEST_F(ProxyFormulaCmds, DirectInputIsAnUndoableFormulaReplaceThatRecomputes)
{
    ASSERT_NEAR(mass(), 7.85, 1e-9);
    proxy().ChangeFormuToDirect(0, 0);
    EXPECT_EQ(mass(), 0.0);
    EXPECT_EQ(notify.notes, QStringList{u"replace"_s});
    ASSERT_TRUE(CNodeCmdMng::Singleton().IsUndoCmdValid());
    CNodeCmdMng::Singleton().Undo();
    EXPECT_NEAR(mass(), 7.85, 1e-9);
    CNodeCmdMng::Singleton().Redo();
    EXPECT_EQ(mass(), 0.0);
}

TEST_F(ProxyFormulaCmds, ACellOutsideTheRowsRecordsNothing)
{
    proxy().ChangeFormuToDirect(5, 0);
    // Cell (0, 0) exists, but the two zero handles name no group and no formula, so this call is
    // refused just like the one before it.
    proxy().ChangeFormuToParam(0, 0, 0, 0, {});
    EXPECT_FALSE(CNodeCmdMng::Singleton().IsUndoCmdValid());
    EXPECT_NEAR(mass(), 7.85, 1e-9);
    EXPECT_TRUE(notify.notes.isEmpty());
}

TEST_F(ProxyFormulaCmds, UndoAndRedoOfAParameterRebindTheRowsWhetherOrNotAnyoneListens)
{
    beam->SetParams(ELEMENT::CElmntCalcPropAry::FromTemplate({u"L"_s}, {u"6000"_s}, {u"长度"_s}, {u"mm"_s}));
    ASSERT_TRUE(beam->SetResultCell(row, 0, 5, u"L/1000"_s));
    // Reads the mass through the proxy's current component on each call instead of through beam
    // and row, so it holds even if a command puts another node in their place. A current component
    // of another class gives -1, which no expected mass matches.
    const auto currentMass = [] {
        auto* component = dynamic_cast<CElmntStlStct60*>(proxy().GetCurCps());
        return component ? component->ResultAt(0)->GetValueOfKind(CStatType(0)) : -1.0;
    };
    for (const bool listening : {false, true}) {
        SCOPED_TRACE(listening ? "listening" : "nobody listening");
        proxy().SetChangeNotify(listening ? &notify : nullptr);
        CNodeCmdMng::Singleton().Clear();
        const double before = currentMass();
        // L/1000 with L = 6000 is 6 m, so 6 x 7.85 = 47.1; with L = 3000 it is 23.55. The second
        // round passes here only because the first one set L back.
        ASSERT_NEAR(before, 6 * 7.85, 1e-9);
        proxy().SetParamVal(0, u"3000"_s);
        EXPECT_NEAR(currentMass(), 3 * 7.85, 1e-9);
        ASSERT_TRUE(CNodeCmdMng::Singleton().IsUndoCmdValid());
        CNodeCmdMng::Singleton().Undo();
        EXPECT_NEAR(currentMass(), 6 * 7.85, 1e-9);
        CNodeCmdMng::Singleton().Redo();
        EXPECT_NEAR(currentMass(), 3 * 7.85, 1e-9);
        // Back to 6000 for the next round, as the user would type it.
        proxy().SetParamVal(0, u"6000"_s);
    }
}

TEST_F(ProxyFormulaCmds, EveryFormulaChangeOfTheDialogMarksTheReportsStale)
{
    CReportCatalogue& catalogue = CReportCatalogue::Singleton();
    const auto allStale = [&catalogue] {
        int stale = 0;
        for (IStatObj* table : catalogue.GetTables())
            if (auto* base = dynamic_cast<CStatTblBase*>(table); base && base->IsStale())
                ++stale;
        return stale == CReportCatalogue::TableCount;
    };
    formu::CFormulaMng::Reset();
    formu::CFormulaMng::Singleton().SetCur(u"矩形,面积,a*b,"_s);
    const auto group = reinterpret_cast<quintptr>(formu::CFormulaMng::Singleton().FindEntity(u"矩形"_s));
    const auto formula = reinterpret_cast<quintptr>(formu::CCurFormu::Singleton().GetCur());
    const std::function<void()> changes[] = {
        [] { proxy().ChangeFormuToDirect(0, 0); },
        [&] { proxy().ChangeFormuToParam(0, 0, group, formula, {{u"a"_s, u"2"_s}, {u"b"_s, u"0.5"_s}}); },
    };
    // The order matters for the mass checked below: direct input leaves 0, then a*b brings back 1
    // m. The flags are cleared before each change so that the marks of one cannot hide a miss by
    // the other.
    for (const auto& change : changes) {
        catalogue.SetAllStale(false);
        change();
        EXPECT_TRUE(allStale());
    }
    EXPECT_NEAR(mass(), 7.85, 1e-9); // 2 × 0.5 metres
    catalogue.SetAllStale(true);
    formu::CFormulaMng::Reset();
}

} // namespace
