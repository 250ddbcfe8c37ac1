// The dialog base with tool bar and status bar, and the drawing-tool dialog on it.
#include "SketchTestSupport.h"

#include "corestone/UI/DialogEx/DlgWithBars.h"
#include "corestone/UI/controls/MyCmdUI.h"
#include "corestone/graph/sketch/DrawToolDlg.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace sketchtest;

namespace {

// The ids differ in what BarsDlg gives them: ID_LINE has a handler and a two-part string,
// ID_NOBREAK a one-part string and no handler, ID_LOOSE neither. IDR_BAR is the only id its
// LoadToolBar accepts.
constexpr unsigned ID_LINE = 32771, ID_NOBREAK = 32772, ID_LOOSE = 32773, IDR_BAR = 100;

// A dialog on CDlgWithBars whose strings and tool bar come from code. Its one button is placed
// either by a layout or by fixed coordinates, because the base has to make room for the bars in a
// different way for each.
class BarsDlg : public CDlgWithBars {
public:
    explicit BarsDlg(bool laidOut = false)
        : CDlgWithBars(1)
    {
        // The height of 200 and the button's y of 150 are the base values to which the tests add
        // the bar heights.
        resize(300, 200);
        if (laidOut) {
            auto* layout = new QVBoxLayout(this);
            layout->setContentsMargins(5, 5, 5, 5);
            button = new QPushButton(QStringLiteral("b"), this);
            layout->addWidget(button);
        } else {
            button = new QPushButton(QStringLiteral("b"), this);
            button->setGeometry(10, 150, 80, 25);
        }
        MapCommand(ID_LINE, [this] { ++lines; });
    }
    // Without a tool bar the resource id passed is 0, which asks for none; the status bar is made
    // either way.
    bool Create(bool toolBar = true) { return CreateDialogBars(true, true, nullptr, 0, toolBar ? IDR_BAR : 0); }
    void Update(unsigned id, std::function<void(UI::CMyCmdUI&)> f) { MapUpdateCommandUI(id, std::move(f)); }

    QPushButton* button;
    int lines = 0;

protected:
    QString LoadString(unsigned id) const override
    {
        switch (id) {
        // The part before the line break is the prompt for the status bar, the part after it the
        // tool tip.
        case ID_LINE: return QStringLiteral("Draw a line\nLine");
        case ID_NOBREAK: return QStringLiteral("No break here");
        default: return CDlgWithBars::LoadString(id);
        }
    }
    bool LoadToolBar(unsigned id, CDlgToolBarResource& resource) const override
    {
        // Any other id reports failure, which is how a missing tool bar resource looks to the
        // base.
        if (id != IDR_BAR)
            return false;
        resource.ids = {ID_LINE, 0, ID_NOBREAK};
        resource.strip = QPixmap(32, 15);
        resource.strip.fill(Qt::gray);
        return true;
    }
};

} // namespace

// With fixed coordinates a tool bar pushes the controls down and both bars make the dialog taller.
// For example, bars of 26 and 22 pixels would put the button at 176 and make the dialog 248 high.
TEST(DlgWithBars, BarsMoveTheControlsAndResizeTheDialog)
{
    BarsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    QToolBar* bar = dlg.GetToolBar();
    QStatusBar* status = dlg.GetStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(status, nullptr);
    // The heights are measured because they depend on the style and font; all later expectations
    // are built from them.
    const int th = bar->height(), sh = status->height();
    ASSERT_GT(th, 0);
    ASSERT_GT(sh, 0);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, dlg.width(), th));
    EXPECT_EQ(status->geometry(), QRect(0, dlg.height() - sh, dlg.width(), sh));
    EXPECT_EQ(dlg.button->y(), 150 + th);
    EXPECT_EQ(dlg.height(), 200 + th + sh);

    // The view commands toggle. Hiding the tool bar has to take back both the shift of the button
    // and the added height, while the status bar's share of the height stays.
    dlg.OnCommand(CDlgWithBars::ID_VIEW_TOOLBAR);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(dlg.button->y(), 150);
    EXPECT_EQ(dlg.height(), 200 + sh);
    dlg.OnCommand(CDlgWithBars::ID_VIEW_STATUS_BAR);
    EXPECT_EQ(dlg.height(), 200);
    // Showing both bars again must give exactly the first geometry, so that shifts do not add up
    // over repeated toggles.
    dlg.OnCommand(CDlgWithBars::ID_VIEW_TOOLBAR);
    dlg.OnCommand(CDlgWithBars::ID_VIEW_STATUS_BAR);
    EXPECT_EQ(dlg.button->y(), 150 + th);
    EXPECT_EQ(dlg.height(), 200 + th + sh);
    // QRect::bottom() is top plus height minus one, hence the last row of the dialog is its height
    // minus one.
    EXPECT_EQ(status->geometry().bottom(), dlg.height() - 1);
}

// With a layout the room for the bars comes from its contents margins: each bar's height is added
// to the dialog's own 5 pixels and taken off again when the bar is hidden.
TEST(DlgWithBars, LaidOutControlsKeepClearOfTheBars)
{
    BarsDlg dlg(true);
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    // The layout places the button while events are processed, so this has to come before its
    // position is read.
    QApplication::processEvents();
    const int th = dlg.GetToolBar()->height(), sh = dlg.GetStatusBar()->height();
    EXPECT_EQ(dlg.layout()->contentsMargins().top(), 5 + th);
    EXPECT_EQ(dlg.layout()->contentsMargins().bottom(), 5 + sh);
    EXPECT_GE(dlg.button->y(), th);
    dlg.OnCommand(CDlgWithBars::ID_VIEW_TOOLBAR);
    EXPECT_EQ(dlg.layout()->contentsMargins().top(), 5);
}

// Follows the text of the message pane from tool tips and hovering to prompts set by id.
// SetMessageString returns the id that was set before, which the checks use to see what the dialog
// remembers.
TEST(DlgWithBars, TipsPromptsAndTheIdleMessage)
{
    BarsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    EXPECT_EQ(dlg.GetMessageText(), QStringLiteral("就绪"));
    QAction* line = dlg.GetCommandAction(ID_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->toolTip(), QStringLiteral("Line"));
    QWidget* button = dlg.GetToolBar()->widgetForAction(line);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Line"));

    // Hovering the button: Qt sends its status tip, which travels up to the dialog.
    QStatusTipEvent tip(button->statusTip());
    QApplication::sendEvent(button, &tip);
    EXPECT_EQ(dlg.GetMessageText(), QStringLiteral("Draw a line"));
    // This point lies on the bare dialog and not on the button; moving there ends the prompt and
    // brings the idle text back.
    hover(&dlg, QPoint(150, 100));
    EXPECT_EQ(dlg.GetMessageText(), QStringLiteral("就绪"));

    // Prompts by string id.
    EXPECT_EQ(dlg.SetMessageString(ID_LINE), CDlgWithBars::AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(dlg.GetMessageText(), QStringLiteral("Draw a line"));
    // A string without a line break counts as having no prompt, so the pane goes empty and does
    // not show the whole string.
    dlg.SetMessageString(ID_NOBREAK);
    EXPECT_EQ(dlg.GetMessageText(), QString());
    // Set again so that a known text and id are in place before the unknown id is tried.
    dlg.SetMessageString(ID_LINE);
    EXPECT_EQ(dlg.SetMessageString(4711), ID_LINE); // no string: the text stays
    EXPECT_EQ(dlg.GetMessageText(), QStringLiteral("Draw a line"));
    // Id 0 clears the pane, unlike an unknown id, which leaves the text alone.
    dlg.SetMessageString(0);
    EXPECT_EQ(dlg.GetMessageText(), QString());

    // The lock-key panes are there and disabled.
    for (unsigned id : {CDlgWithBars::ID_INDICATOR_CAPS, CDlgWithBars::ID_INDICATOR_NUM, CDlgWithBars::ID_INDICATOR_SCRL}) {
        QLabel* pane = dlg.GetIndicatorPane(id);
        ASSERT_NE(pane, nullptr);
        // The idle update refreshes command states, so it runs before the check to show that it
        // does not enable the pane.
        dlg.IdleUpdate();
        EXPECT_FALSE(pane->isEnabled());
    }
    EXPECT_EQ(dlg.GetIndicatorPane(CDlgWithBars::ID_INDICATOR_CAPS)->text(), QStringLiteral("CAP"));
}

// An action's state comes from its update handler if there is one, otherwise from whether the
// command has a handler. The test checks this first through the timer, then through a direct idle
// update, and last for a menu.
TEST(DlgWithBars, CommandStatesOnTheIdleTimerAndBeforeAMenuOpens)
{
    BarsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    QAction* line = dlg.GetCommandAction(ID_LINE);
    QAction* nobreak = dlg.GetCommandAction(ID_NOBREAK);
    // The timer disables a button without handler and keeps one with a handler.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nobreak->isEnabled(); }, 2000));
    EXPECT_TRUE(line->isEnabled());
    line->trigger();
    EXPECT_EQ(dlg.lines, 1);

    // The update handlers turn the default round: ID_NOBREAK still has no command handler but is
    // enabled and checked, and ID_LINE has one but is disabled.
    dlg.Update(ID_NOBREAK, [](UI::CMyCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(1);
    });
    dlg.Update(ID_LINE, [](UI::CMyCmdUI& ui) { ui.Enable(false); });
    // Called directly so that the new states can be checked without waiting for the timer.
    dlg.IdleUpdate();
    EXPECT_TRUE(nobreak->isEnabled());
    EXPECT_TRUE(nobreak->isChecked());
    EXPECT_FALSE(line->isEnabled());

    QMenu menu(&dlg);
    QAction* loose = dlg.CommandAction(ID_LOOSE, QStringLiteral("loose"));
    menu.addAction(dlg.CommandAction(CDlgWithBars::ID_VIEW_STATUS_BAR, QStringLiteral("status bar")));
    menu.addSeparator();
    menu.addAction(loose);
    dlg.WatchMenu(&menu);
    // Forced on so that the disabled state seen below can only come from UpdateMenu; no events run
    // in between.
    loose->setEnabled(true);
    dlg.UpdateMenu(&menu);
    EXPECT_FALSE(loose->isEnabled());
    QAction* statusItem = dlg.GetCommandAction(CDlgWithBars::ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(statusItem->isChecked());
    // The menu's signals are emitted by hand, so the prompt and its reset are tested without
    // opening the menu.
    Q_EMIT menu.hovered(statusItem);
    EXPECT_EQ(dlg.GetMessageText(), QStringLiteral("显示或隐藏状态栏"));
    Q_EMIT menu.aboutToHide();
    EXPECT_EQ(dlg.GetMessageText(), QStringLiteral("就绪"));
}

// A tool bar that cannot be loaded makes the whole creation report failure, but the status bar
// made earlier is not rolled back.
TEST(DlgWithBars, FailsWhenTheToolBarCannotBeMade)
{
    class NoBar : public CDlgWithBars {
    public:
        NoBar()
            : CDlgWithBars(1)
        {
        }
        // This class does not override LoadToolBar, so 999 names no tool bar for it.
        bool Create() { return CreateDialogBars(false, true, nullptr, 0, 999); }
    } dlg;
    EXPECT_FALSE(dlg.Create());
    EXPECT_NE(dlg.GetStatusBar(), nullptr); // made before, and kept
    EXPECT_EQ(dlg.GetToolBar(), nullptr);
}

// OnOK merely hides a modeless dialog, whereas in a modal one it ends the loop with 1. The same
// object is run twice to show that DoModal can be repeated and that reject gives 2.
TEST(DlgWithBars, ModalAndModelessEnds)
{
    BarsDlg modeless;
    modeless.Create(false);
    modeless.show();
    modeless.OnOK();
    EXPECT_FALSE(modeless.isVisible());

    BarsDlg modal;
    modal.Create(false);
    whenModal<CDlgWithBars>([](CDlgWithBars* d) { d->OnOK(); });
    EXPECT_EQ(modal.DoModal(), 1);
    // Checked after the loop has ended: the dialog still counts as modal then.
    EXPECT_TRUE(modal.IsModal());
    whenModal<CDlgWithBars>([](CDlgWithBars* d) { d->reject(); });
    EXPECT_EQ(modal.DoModal(), 2);
}

TEST(DrawToolDlg, ButtonSaysOneOverASketchControl)
{
    // The recorder has to exist before the button is triggered, since it collects the text of the
    // message box that follows.
    testsupport::MessageBoxRecorder boxes;
    CDrawToolDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("绘图工具"));
    EXPECT_EQ(dlg.GetStatusBar(), nullptr);
    QAction* tool = dlg.GetCommandAction(CDrawToolDlg::ID_DRAW_TOOL);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(dlg.GetToolBar()->iconSize(), QSize(16, 15));
    tool->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(dlg.Graph().parentWidget(), &dlg.Frame());
    EXPECT_EQ(dlg.Graph().geometry(), dlg.Frame().rect());
    EXPECT_EQ(dlg.Graph().GetDlgCtrlID(), CDrawToolDlg::IDC_GRAPH);
    // The frame holding the sketch control must begin below the tool bar, so that the bar does not
    // cover it.
    EXPECT_GE(dlg.Frame().y(), dlg.GetToolBar()->sizeHint().height());
}

// ShowDlg turns the way the dialog ended into a bool: true for accept, false for reject. Both the
// singleton and a copy of it have to be able to show the dialog.
TEST(DrawToolDlg, ManagerRunsOneDialog)
{
    auto& mng = UI::CDrawToolDlgMng::Singleton();
    whenModal<CDrawToolDlg>([](CDrawToolDlg* d) { d->accept(); });
    EXPECT_TRUE(mng.ShowDlg());
    // After ShowDlg has returned no modal widget may be left, and qobject_cast of null is null.
    CDrawToolDlg* first = qobject_cast<CDrawToolDlg*>(QApplication::activeModalWidget());
    EXPECT_EQ(first, nullptr);
    whenModal<CDrawToolDlg>([](CDrawToolDlg* d) { d->reject(); });
    EXPECT_FALSE(mng.ShowDlg());

    // A copy takes the dialog over.
    UI::CDrawToolDlgMng other(mng);
    whenModal<CDrawToolDlg>([](CDrawToolDlg* d) { d->accept(); });
    EXPECT_TRUE(other.ShowDlg());
}
