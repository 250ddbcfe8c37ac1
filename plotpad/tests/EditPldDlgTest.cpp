// The drawing editor and its dialog base: tool buttons, prompts, new, open, save and close,
// with every dialog and message box driven.
#include "PlotpadTestSupport.h"
#include "UiTestSupport.h"

#include "corestone/UI/DialogEx/DlgWithBars.h"

#include "plotpad/dialogs/EditPldDlg.h"
#include "plotpad/model/FigureObjs.h"
#include "plotpad/model/GraphDoc.h"
#include "plotpad/widgets/GraphCtrl.h"
#include "plotpad/widgets/GraphTools.h"

#include "platform/testsupport/TestEnvironment.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace plotpadtest;

namespace {

// Answers file dialogs with `path`.
std::function<void(QDialog&)> choose(const QString& path)
{
    // The path is captured by value, so the returned function stays usable after the argument is
    // gone.
    return [path](QDialog& dialog) {
        // A cast to a reference throws std::bad_cast when some other dialog appears, so the wrong
        // dialog cannot be answered unnoticed.
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.selectFile(path);
        // QFileDialog::done is protected, so it is called through the base class. The call is
        // virtual and still runs QFileDialog's own version, which handles the selected file.
        static_cast<QDialog&>(files).done(QDialog::Accepted);
    };
}

class EditPldDlgTest : public ::testing::Test {
protected:
    // The dialog is not run with exec here, so its initialisation is called by hand. The tests
    // then find the graph and the tool bar in place.
    EditPldDlgTest() { dlg.OnInitDialog(); }

    CEditGraphCtrl& graph() { return dlg.graph(); }
    CGraphDoc& doc() { return graph().document(); }
    // The store keeps selected and unselected objects in two lists, so the total is the sum and
    // does not change when the selection does.
    int objectCount() { return doc().store().m_selected.GetSize() + doc().store().m_unselected.GetSize(); }
    // Takes a position in kButtonIds, not a command id.
    QAction* button(int index) { return dlg.GetCommandAction(CDlgEditPld::kButtonIds[index]); }
    // Puts a line straight into the document without going through a tool. This also marks the
    // document as modified, which the closing test depends on.
    void addLine() { doc().AddObject(std::make_unique<CLineObj>(QPoint(20, 20), QPoint(120, 20))); }

    CDlgEditPld dlg;
};

} // namespace

TEST_F(EditPldDlgTest, OpensEmptyWithTheSelectToolAndButtonEightPressed)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("松岚图形编辑"));
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(graph().toolMgr().currentTool(), graph().toolMgr().tool(QStringLiteral("选择")));
    // Button 8 is the one for the select tool, so the pressed button and the current tool agree at
    // the start.
    EXPECT_EQ(dlg.pressedButton(), 8);
    EXPECT_TRUE(button(8)->isChecked());
    EXPECT_EQ(graph().controlId(), 118);
    EXPECT_EQ(graph().parentWidget(), &dlg);
    EXPECT_EQ(dlg.GetToolBar()->iconSize(), QSize(16, 15));
    // Separators are actions too and count towards the 18.
    EXPECT_EQ(dlg.GetToolBar()->actions().size(), 18);
    EXPECT_TRUE(dlg.GetToolBar()->actions()[3]->isSeparator());
}

TEST_F(EditPldDlgTest, ToolButtonsChooseTheToolAndStayPressed)
{
    addLine();
    doc().SelectAll();
    button(9)->trigger();
    EXPECT_EQ(graph().toolMgr().currentTool(), graph().toolMgr().tool(QStringLiteral("直线")));
    EXPECT_EQ(doc().store().m_selected.GetSize(), 0) << "choosing a tool deselects";
    EXPECT_TRUE(button(9)->isChecked());
    EXPECT_FALSE(button(8)->isChecked());
    EXPECT_EQ(dlg.pressedButton(), 9);

    button(13)->trigger();
    EXPECT_EQ(graph().toolMgr().currentTool(), graph().toolMgr().tool(QStringLiteral("椭圆")));
    // The ellipse tool needs a single click, so the line from before and the new ellipse make two
    // objects.
    click(graph(), {200, 150});
    EXPECT_EQ(objectCount(), 2);

    // New makes the select tool current but leaves the pressed button alone.
    ScriptedBoxes boxes({platform::IDNO});
    // The document has changed, so New asks about saving first. The scripted No drops both
    // objects.
    button(0)->trigger();
    EXPECT_EQ(boxes.texts, QStringList {QStringLiteral("文件中的图形已经改变，想保存文件吗？")});
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(graph().toolMgr().currentTool(), graph().toolMgr().tool(QStringLiteral("选择")));
    EXPECT_EQ(dlg.pressedButton(), 13);
}

TEST_F(EditPldDlgTest, SaveThenOpenAgain)
{
    const QString path = testsupport::makeTempDir() + QStringLiteral("/drawing.pld");
    addLine();
    {
        // The driver must be in place before the button is triggered, since the file dialog runs
        // inside that call. The block ends it before the next driver is made.
        DialogDriver driver(choose(path));
        button(2)->trigger();
        EXPECT_EQ(driver.seen, QStringList {QStringLiteral("QFileDialog")});
    }
    EXPECT_TRUE(QFile::exists(path));
    // Saving clears the modified flag, and that is why the New below asks nothing.
    EXPECT_FALSE(doc().IsModified());

    button(0)->trigger(); // unmodified: no question
    EXPECT_EQ(objectCount(), 0);
    {
        DialogDriver driver(choose(path));
        // Open replaces the empty document and raises no question, as nothing has changed since
        // New.
        button(1)->trigger();
    }
    EXPECT_EQ(objectCount(), 1);
    EXPECT_EQ(doc().GetPathName(), path);
}

TEST_F(EditPldDlgTest, ClosingAsksAndCancelOrAFailedSaveKeepsItOpen)
{
    // The dialog must be visible first, or the isVisible checks below would say nothing about
    // whether it stayed open.
    dlg.show();
    addLine();
    {
        ScriptedBoxes boxes({platform::IDCANCEL});
        // reject is the path a close takes. The first three attempts leave the document modified,
        // so the following attempt asks again.
        dlg.reject();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(boxes.texts.size(), 1);
    }
    {
        // Yes, then the file dialog is cancelled.
        ScriptedBoxes boxes({platform::IDYES});
        // Without a function of its own the driver cancels the file dialog, so nothing is saved
        // and the close is given up.
        DialogDriver driver;
        dlg.reject();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(doc().IsModified());
    }
    {
        // Yes, and the file cannot be written: the failure is shown.
        ScriptedBoxes boxes({platform::IDYES, platform::IDOK});
        // The folder does not exist, so writing fails after a name has been chosen. The scripted
        // Yes answers the question and the OK dismisses the failure message, which makes two
        // texts.
        DialogDriver driver(choose(QStringLiteral("/nonexistent-folder/x.pld")));
        dlg.reject();
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_TRUE(boxes.texts[1].startsWith(QStringLiteral("打开 "))) << boxes.texts[1].toStdString();
    }
    {
        ScriptedBoxes boxes({platform::IDNO});
        // No gives up the changes and lets the dialog close, with the result Rejected.
        dlg.reject();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
}

TEST_F(EditPldDlgTest, ButtonsHavePromptsAndTips)
{
    const QString text = dlg.LoadString(CDlgEditPld::kButtonIds[9]);
    // The string holds the prompt, a line break and the tip. Section 1 is all that follows the
    // first break.
    EXPECT_EQ(button(9)->toolTip(), text.section(u'\n', 1));
    QWidget* widget = dlg.GetToolBar()->widgetForAction(button(9));
    ASSERT_NE(widget, nullptr);
    // Qt sends this kind of event when the pointer enters a widget with a status tip. Here it has
    // to pass without leaving a message.
    QStatusTipEvent tip(button(9)->statusTip());
    QApplication::sendEvent(widget, &tip);
    EXPECT_TRUE(dlg.GetMessageText().isEmpty()) << "the editor has no status bar";
}

namespace {

// A dialog with one button under its bars and prompts of its own.
class BarsDialog : public CDlgWithBars {
public:
    BarsDialog()
        : CDlgWithBars(1)
    {
        resize(200, 100);
        below = new QPushButton(QStringLiteral("b"), this);
        // The position before the bars exist. The tests measure from y = 10 how far the tool bar
        // pushes the button down.
        below->setGeometry(10, 10, 80, 24);
    }
    // Gives id 7 both a prompt and a tip and id 8 a text with no line break. Other ids go to the
    // base class, which supplies the idle message.
    QString LoadString(unsigned id) const override
    {
        if (id == 7)
            return QStringLiteral("Prompt text\nTip text");
        if (id == 8)
            return QStringLiteral("no break");
        return CDlgWithBars::LoadString(id);
    }
    bool LoadToolBar(unsigned id, CDlgToolBarResource& resource) const override
    {
        if (id != kBar)
            return false;
        resource.ids = buttons;
        // A strip 32 wide and 15 high has room for two images of 16 by 15, one for each of the ids
        // 7 and 8.
        resource.strip = QPixmap(32, 15);
        resource.strip.fill(Qt::gray);
        return true;
    }
    bool Create(std::vector<unsigned> ids)
    {
        // The ids must be stored before the bars are created, because creating them calls
        // LoadToolBar, which reads this member.
        buttons = std::move(ids);
        return CreateDialogBars(true, true, nullptr, 0, kBar);
    }
    // Acts as if the pointer entered the button of a command, by sending its widget the widget's
    // own status tip. The id must belong to a command on the tool bar.
    void Prompt(unsigned id)
    {
        QWidget* widget = GetToolBar()->widgetForAction(GetCommandAction(id));
        QStatusTipEvent tip(widget->statusTip());
        QApplication::sendEvent(widget, &tip);
    }
    static constexpr unsigned kBar = 5;
    std::vector<unsigned> buttons;
    QPushButton* below;
};

} // namespace

TEST(DlgWithBars, HidingTheToolBarMovesTheControlsUpAndShrinksTheDialog)
{
    BarsDialog dialog;
    ASSERT_TRUE(dialog.Create({7, 0, 8}));
    const int barHeight = dialog.GetToolBar()->sizeHint().height();
    const int statusHeight = dialog.GetStatusBar()->sizeHint().height();
    EXPECT_EQ(dialog.below->y(), 10 + barHeight);
    // The dialog grows by both bars, while the controls move down by the tool bar alone because
    // the status bar lies under them.
    EXPECT_EQ(dialog.height(), 100 + barHeight + statusHeight);
    EXPECT_EQ(dialog.GetMessageText(), QStringLiteral("就绪"));

    // The command toggles. Hiding takes away exactly the height that showing added, so repeated
    // toggling does not make the controls drift.
    dialog.OnCommand(CDlgWithBars::ID_VIEW_TOOLBAR);
    EXPECT_EQ(dialog.below->y(), 10);
    EXPECT_EQ(dialog.height(), 100 + statusHeight);
    dialog.OnCommand(CDlgWithBars::ID_VIEW_TOOLBAR);
    EXPECT_EQ(dialog.below->y(), 10 + barHeight);
    EXPECT_EQ(dialog.height(), 100 + barHeight + statusHeight);

    // The status bar changes the height of the dialog and nothing else.
    dialog.OnCommand(CDlgWithBars::ID_VIEW_STATUS_BAR);
    EXPECT_EQ(dialog.height(), 100 + barHeight);
    dialog.OnCommand(CDlgWithBars::ID_VIEW_STATUS_BAR);
    EXPECT_EQ(dialog.height(), 100 + barHeight + statusHeight);
}

TEST(DlgWithBars, PromptsGoToTheStatusBar)
{
    BarsDialog dialog;
    ASSERT_TRUE(dialog.Create({7, 8}));
    EXPECT_EQ(dialog.GetCommandAction(7)->toolTip(), QStringLiteral("Tip text"));

    dialog.Prompt(7);
    EXPECT_EQ(dialog.GetMessageText(), QStringLiteral("Prompt text"));
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A mouse move over the dialog itself, away from the tool buttons, brings the idle message
    // back.
    QApplication::sendEvent(&dialog, &move);
    EXPECT_EQ(dialog.GetMessageText(), QStringLiteral("就绪"));

    // The return value is the id of the message being replaced, here the idle one that the mouse
    // move restored.
    EXPECT_EQ(dialog.SetMessageString(8), CDlgWithBars::AFX_IDS_IDLEMESSAGE);
    EXPECT_TRUE(dialog.GetMessageText().isEmpty()) << "no line break: empty";
    dialog.SetMessageString(7);
    EXPECT_EQ(dialog.GetMessageText(), QStringLiteral("Prompt text"));
    dialog.SetMessageString(99); // no text: unchanged
    EXPECT_EQ(dialog.GetMessageText(), QStringLiteral("Prompt text"));
    // Zero clears the message, unlike an id without a text, which leaves it as it was.
    dialog.SetMessageString(0);
    EXPECT_TRUE(dialog.GetMessageText().isEmpty());
}
