/*
 * Runs the save path of the sketch editor dialog with no user present. OnSave blocks in a modal
 * file dialog, so the typed names and the message box answers are queued beforehand. A timer in
 * the driver fires inside the modal event loop and plays the next action, while a replaced message
 * box handler records each question and gives the next answer. A small model then writes "new" to
 * the path the dialog settled on, so the file contents show whether the save went through.
 */
#include "outlinekit/widgets/DlgEditSketch.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Saves "new" under the path the dialog chose.
class SavingModel final : public ISketchEditModel {
public:
    // Keeps a function instead of a path because the path is not known until OnSave has run; Save
    // calls it at the last moment.
    explicit SavingModel(const std::function<QString()>& path) : m_path(path) {}
    void AddEdge() override {}
    void OnAxisDimChanged() override {}
    void Calculate() override {}
    void OnRadiusTextChanged() override {}
    bool CanDeleteEdge() const override { return false; }
    bool IsSelectedEdgeLine() const override { return true; }
    void OnMoveHandle() override {}
    void OnMoveAll(unsigned long, const QRect&, const QPoint&) override {}
    bool Open() override { return false; }
    void Redraw() override {}
    void DeleteEdge() override {}
    void ToggleArcLine() override {}
    bool Save() override
    {
        QFile file(m_path());
        return file.open(QIODevice::WriteOnly) && file.write("new") == 3;
    }

private:
    std::function<QString()> m_path;
};

// Answers each file dialog that opens with the next action, through the dialog's own
// name field and its own accept.
class FileDialogDriver : public QObject {
public:
    std::deque<std::function<void(QFileDialog&)>> actions;
    int seen = 0;

    FileDialogDriver()
    {
        // Each tick looks for a visible file dialog that has not been answered yet; m_last stops
        // one dialog from being answered twice while it closes. Being a QPointer, it turns null
        // when that dialog is destroyed, so a later dialog at the same address still counts as
        // new.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == m_last)
                return;
            m_last = dialog;
            ++seen;
            // With no action left the dialog is cancelled; otherwise exec() would never return and
            // the test would hang.
            if (actions.empty()) {
                dialog->reject();
                return;
            }
            auto action = std::move(actions.front());
            // Taken off the queue before it runs, so one action serves one dialog even if running
            // it enters the event loop again.
            actions.pop_front();
            action(*dialog);
        });
        m_timer.start(10);
    }

private:
    QTimer m_timer;
    QPointer<QFileDialog> m_last;
};

std::function<void(QFileDialog&)> typeName(const QString& name)
{
    return [name](QFileDialog& dialog) {
        // This is the object name of the name field in Qt's own file dialog, which is why SetUp
        // turns native dialogs off. If it is not found, the assertion leaves the lambda without
        // accepting.
        auto* edit = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        // The file dialog's own accept, which reads the name field.
        static_cast<QDialog&>(dialog).accept();
    };
}

class SketchSaveDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        dir = testsupport::makeTempDir();
        // Answers are used up in order. An unexpected question gets IDCANCEL, which AskSavePath
        // treats like a no, so nothing is overwritten by accident.
        previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            questions << r.text;
            const int answer = answers.empty() ? platform::IDCANCEL : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return answer;
        });
        dialog.SetPathName(dir + u"/Sketch1.skc"_s);
        QFile old(dir + u"/plan.skc"_s);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The handler captures this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { platform::setMessageBoxHandler(previous); }
    QByteArray plan() const { return testsupport::readFile(dir + u"/plan.skc"_s); }

    QString dir;
    platform::MessageBoxHandler previous;
    QStringList questions;
    std::deque<int> answers;
    // The order of these members matters. The dialog takes the model's address when it is built
    // and looks at the model again in its destructor, so the model comes first and is destroyed
    // after it. The lambda names the dialog early but reads it only when Save is called.
    SavingModel model {[this] { return dialog.GetPathName(); }};
    CDlgEditSketch dialog {&model};
    FileDialogDriver driver;
};

} // namespace

TEST_F(SketchSaveDialog, ANameTypedWithoutTheSuffixAsksBeforeReplacingAFile)
{
    const QString question = QDir::toNativeSeparators(dir + u"/plan.skc"_s) + u" 已存在。\n要替换它吗?"_s;
    struct Case {
        const char* what;
        std::vector<int> answers;
        int fileDialogs;
        QByteArray after;
    };
    // After a no, the loop opens a second file dialog; the only action is spent by then, so the
    // driver cancels it. That makes two dialogs and leaves "old". A yes ends the loop after one
    // dialog.
    const Case cases[] = {
        // No: the file dialog comes back, and cancelling it leaves the file alone.
        {"no, then cancel", {platform::IDNO}, 2, "old"},
        {"yes", {platform::IDYES}, 1, "new"},
    };
    for (const Case& c : cases) {
        // The file is written afresh for each case, so the result of one cannot pass for that of
        // the next.
        QFile::remove(dir + u"/plan.skc"_s);
        QFile old(dir + u"/plan.skc"_s);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        questions.clear();
        answers.assign(c.answers.begin(), c.answers.end());
        driver.seen = 0;
        driver.actions = {typeName(u"plan"_s)};
        dialog.OnSave();
        // The question must be put exactly once and name plan.skc, although only "plan" was typed.
        EXPECT_EQ(questions, QStringList {question}) << c.what;
        EXPECT_EQ(driver.seen, c.fileDialogs) << c.what;
        EXPECT_EQ(plan(), c.after) << c.what;
    }
    EXPECT_EQ(dialog.GetPathName(), dir + u"/plan.skc"_s);
}

// No fresh.skc exists, so the existence check lets the name through before any message box is
// shown. The neighbouring plan.skc must stay untouched.
TEST_F(SketchSaveDialog, ANewNameSavesWithoutAQuestion)
{
    driver.actions = {typeName(u"fresh"_s)};
    dialog.OnSave();
    EXPECT_TRUE(questions.isEmpty()) << questions.join(u'|').toStdString();
    EXPECT_EQ(dialog.GetPathName(), dir + u"/fresh.skc"_s);
    EXPECT_EQ(testsupport::readFile(dir + u"/fresh.skc"_s), QByteArray("new"));
    EXPECT_EQ(plan(), QByteArray("old"));
}
