#include "RowsTestSupport.h"

#include "TreeTestSupport.h"
#include "ledgerbook/model/CurCalcItem.h"
#include "ledgerbook/model/commands/CurNodeProxy.h"
#include "ledgerbook/model/commands/NodeCmdMng.h"
#include "ledgerbook/model/components/ElmntStlStct.h"
#include "ledgerbook/model/rows/SSResult.h"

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
        CNodeCmdMng::Singleton().Clear();
        notify.notes.clear();
    }
    void TearDown() override
    {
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
    proxy().ChangeFormuToParam(0, 0, 0, 0, {});
    EXPECT_FALSE(CNodeCmdMng::Singleton().IsUndoCmdValid());
    EXPECT_NEAR(mass(), 7.85, 1e-9);
    EXPECT_TRUE(notify.notes.isEmpty());
}

} // namespace
