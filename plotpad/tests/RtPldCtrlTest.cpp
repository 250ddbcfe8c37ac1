// The run-time control as a host uses it: values from the host's map, the comment tip, a
// click sending a typed value back, and the control's life (move, assignment, bad files).
#include "PlotpadTestSupport.h"
#include "UiTestSupport.h"

#include "plotpad/dialogs/ObjDialogs.h"
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/model/GraphMouseCtx.h"
#include "plotpad/model/TextObjs.h"
#include "plotpad/widgets/GraphCtrl.h"
#include "plotpad/widgets/GraphTools.h"
#include "plotpad/widgets/GraphWidgetUi.h"
#include "plotpad/widgets/RtPldCtrl.h"

#include "corestone/grid/GridTitleTip.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace plotpadtest;

namespace {

// A drawing with the variable L (comment "长度") at (40, 40) and a line.
QString writeDrawing(const QString& name)
{
    CGraphDoc doc;
    auto var = std::make_unique<CVarTextObj>(QPoint(40, 40));
    var->SetName(QStringLiteral("L"));
    var->SetComment(QStringLiteral("长度"));
    doc.AddObject(std::move(var));
    doc.AddObject(std::make_unique<CLineObj>(QPoint(10, 120), QPoint(200, 120)));
    const QString path = testsupport::makeTempDir() + u'/' + name;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a path.
    EXPECT_TRUE(testsupport::writeFile(path, documentBytes(doc)));
    return path;
}

// Gives each test a host widget, a control and a value map. Members are destroyed in reverse
// order, so the control goes while its parent still exists. wnd() and the helpers built on it need
// a control that has its window, which a moved-from one does not.
class RtPldCtrlTest : public ::testing::Test {
protected:
    RtPldCtrlTest() { host.resize(300, 200); }

    vlGraphCtrl& wnd() { return *ctrl.window(); }
    CGraphDoc& doc() { return wnd().document(); }
    // Looks through both lists, as a selected object is kept in the other one; null when the
    // drawing has no variable.
    CVarTextObj* variable()
    {
        for (CShowObjCps* list : {&doc().store().m_unselected, &doc().store().m_selected})
            for (int i = 0; i < list->GetSize(); ++i)
                if (auto* v = dynamic_cast<CVarTextObj*>(list->GetAt(i)))
                    return v;
        return nullptr;
    }
    int objectCount() { return doc().store().m_selected.GetSize() + doc().store().m_unselected.GetSize(); }
    // Text objects learn their extent when painted, as on screen before the user points.
    QPoint onVariable()
    {
        wnd().grab();
        // Three pixels in from handle 1 is a point the hover and click tests count on to hit the
        // text.
        return variable()->GetHandle(1) + QPoint(3, 3);
    }

    QWidget host;
    CRtPldCtrl ctrl;
    FakeMap map;
};

} // namespace

TEST_F(RtPldCtrlTest, ShowsTheHostsValuesAfterLoadAndInit)
{
    EXPECT_TRUE(ctrl.Create(&host, 200, QRect(5, 5, 290, 190)));
    EXPECT_EQ(wnd().parentWidget(), &host);
    EXPECT_EQ(wnd().geometry(), QRect(5, 5, 290, 190));
    map.values[QStringLiteral("L")] = QStringLiteral("1.5");

    // Values handed before the drawing is there reach it only with the next Init.
    ctrl.Init(&map);
    ctrl.Load(writeDrawing(QStringLiteral("a.pld")));
    ASSERT_NE(variable(), nullptr);
    // This is the variable's own starting value, since the earlier Init had no variable to reach.
    EXPECT_EQ(variable()->value(), QStringLiteral("0"));
    ctrl.Init(&map);
    EXPECT_EQ(variable()->value(), QStringLiteral("1.5"));

    // In run mode the select tool does not exist: loading keeps the run tool.
    EXPECT_EQ(wnd().toolMgr().currentTool(), wnd().toolMgr().tool(QStringLiteral("运行")));
    // Values handed over by the host do not count as edits.
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(RtPldCtrlTest, HoverShowsTheCommentAndAClickSendsTheTypedValue)
{
    ASSERT_TRUE(ctrl.Create(&host, 200, QRect(0, 0, 300, 200)));
    host.show();
    QApplication::setActiveWindow(&host);
    wnd().setFocus();
    ctrl.Load(writeDrawing(QStringLiteral("b.pld")));
    map.values[QStringLiteral("L")] = QStringLiteral("1.5");
    ctrl.Init(&map);

    moveTo(wnd(), onVariable());
    EXPECT_EQ(wnd().toolMgr().context().Highlighted(), variable());
    wnd().grab(); // the tip comes with the painting
    ASSERT_NE(wnd().ui().tip(), nullptr);
    EXPECT_TRUE(wnd().ui().tip()->shownText().contains(QStringLiteral("长度")));

    QString offered;
    // The driver must be in place before the click, as the checks straight after click() need the
    // dialog answered by then. The cast to a reference throws if some other dialog opens.
    DialogDriver driver([&](QDialog& dialog) {
        auto& value = dynamic_cast<CDlgEditVal&>(dialog);
        offered = value.edit()->text();
        value.edit()->setText(QStringLiteral("2.50"));
        value.accept();
    });
    click(wnd(), onVariable());
    EXPECT_EQ(driver.seen, QStringList {QStringLiteral("CDlgEditVal")});
    EXPECT_EQ(offered, QStringLiteral("1.5"));
    // The typed 2.50 is taken as a number and written anew, so the host gets 2.5 without the
    // trailing zero. The map and the drawing both receive it.
    EXPECT_EQ(map.sets, QStringList {QStringLiteral("L=2.5")});
    EXPECT_EQ(variable()->value(), QStringLiteral("2.5"));
    EXPECT_FALSE(doc().IsModified()) << "a host's drawing is never offered for saving";
    host.hide();
}

TEST_F(RtPldCtrlTest, WithoutAMapTheDialogStartsAtZeroAndTheValueGoesNowhere)
{
    ASSERT_TRUE(ctrl.Create(&host, 200, QRect(0, 0, 300, 200)));
    ctrl.Load(writeDrawing(QStringLiteral("c.pld")));
    map.values[QStringLiteral("L")] = QStringLiteral("7");
    ctrl.Init(&map);
    // Taking the map away leaves the 7 in the drawing, yet the dialog below opens with 0: its
    // starting value does not come from the drawing. The typed 3 then changes the drawing alone.
    ctrl.Init(nullptr);
    EXPECT_EQ(variable()->value(), QStringLiteral("7")) << "keeps its value";

    QString offered;
    DialogDriver driver([&](QDialog& dialog) {
        auto& value = dynamic_cast<CDlgEditVal&>(dialog);
        offered = value.edit()->text();
        value.edit()->setText(QStringLiteral("3"));
        value.accept();
    });
    click(wnd(), onVariable());
    EXPECT_EQ(offered, QStringLiteral("0"));
    EXPECT_EQ(variable()->value(), QStringLiteral("3"));
    EXPECT_TRUE(map.sets.isEmpty());
}

TEST_F(RtPldCtrlTest, RunModeIgnoresTheKeysThatWouldChangeTheDrawing)
{
    ASSERT_TRUE(ctrl.Create(&host, 200, QRect(0, 0, 300, 200)));
    ctrl.Load(writeDrawing(QStringLiteral("d.pld")));
    // Ctrl+A goes first: if it worked, it would leave objects selected, and the cut after it would
    // have something to remove.
    for (int key : {Qt::Key_A, Qt::Key_X, Qt::Key_V})
        ctrlKey(wnd(), key);
    EXPECT_EQ(objectCount(), 2);
    EXPECT_EQ(doc().store().m_selected.GetSize(), 0);
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(RtPldCtrlTest, MissingOrDamagedFilesShowAnEmptyDrawing)
{
    ASSERT_TRUE(ctrl.Create(&host, 200, QRect(0, 0, 300, 200)));
    const QString good = writeDrawing(QStringLiteral("e.pld"));
    ctrl.Load(good);
    // The drawing is known to be full here, so the zero below comes from the failed load and not
    // from a control that was empty anyway.
    ASSERT_EQ(objectCount(), 2);
    ctrl.Load(testsupport::makeTempDir() + QStringLiteral("/missing.pld"));
    EXPECT_EQ(objectCount(), 0);

    ctrl.Load(good);
    QByteArray bytes = testsupport::readFile(good);
    // Removes half the size, rounded down, so the file starts well and breaks off in the middle. A
    // document's Serialize keeps its old content on such input; the control has to show an empty
    // drawing instead.
    bytes.chop(bytes.size() / 2);
    const QString damaged = testsupport::makeTempDir() + QStringLiteral("/damaged.pld");
    ASSERT_TRUE(testsupport::writeFile(damaged, bytes));
    ctrl.Load(damaged);
    EXPECT_EQ(objectCount(), 0) << "never the previous drawing";
    // The highlight refers to an object of the drawing, so it must not outlast the load that
    // dropped that object.
    EXPECT_EQ(wnd().toolMgr().context().Highlighted(), nullptr);
}

TEST_F(RtPldCtrlTest, MovingAndAssigningHandOverTheWindow)
{
    vlGraphCtrl* window = ctrl.window();
    CRtPldCtrl moved(std::move(ctrl));
    EXPECT_EQ(moved.window(), window);
    EXPECT_EQ(ctrl.window(), nullptr);
    // A control whose window has been moved away refuses Create and ignores Load and Init.
    EXPECT_FALSE(ctrl.Create(&host, 1, QRect(0, 0, 10, 10)));
    ctrl.Load(QStringLiteral("/nowhere.pld"));
    ctrl.Init(&map); // ignored

    CRtPldCtrl target;
    // QPointer turns null when its widget is destroyed, so the check after the assignment never
    // touches a dangling pointer.
    QPointer<vlGraphCtrl> targetsOwn = target.window();
    target = std::move(moved);
    EXPECT_TRUE(targetsOwn.isNull()) << "its own window went first";
    EXPECT_EQ(target.window(), window);
    EXPECT_EQ(moved.window(), nullptr);

    // A second name for the same object; writing target = std::move(target) directly draws
    // self-move warnings from common compilers.
    CRtPldCtrl& self = target;
    target = std::move(self);
    EXPECT_EQ(target.window(), window) << "self-assignment changes nothing";

    ASSERT_TRUE(target.Create(&host, 200, QRect(0, 0, 300, 200)));
    target.Load(writeDrawing(QStringLiteral("f.pld")));
    map.values[QStringLiteral("L")] = QStringLiteral("4");
    target.Init(&map);
    DialogDriver driver([](QDialog& dialog) {
        auto& value = dynamic_cast<CDlgEditVal&>(dialog);
        value.edit()->setText(QStringLiteral("5"));
        value.accept();
    });
    // ctrl has been empty since the first move, so this assigns into a control without a window,
    // and from here wnd() and variable() work again. The map given to target must still receive
    // the typed value.
    ctrl = std::move(target);
    click(wnd(), onVariable());
    EXPECT_EQ(map.sets, QStringList {QStringLiteral("L=5")}) << "the holder moved with the window";
}
