// The property view driven as a user drives it: clicks and keys on the real widget, with a
// derived view that keeps its host as the main program's property pane does.
#include "traitboard/model/MyPropertyHost.h"
#include "traitboard/widgets/PropCtrl.h"
#include "traitboard/widgets/PropGrid.h"
#include "traitboard/widgets/PropView.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum Row { Category, Name, Count, Mass };

// Chinese arrives as an input method commits it, the rest as key presses.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QInputMethodEvent event(QString(), {});
            event.setCommitString(QString(c));
            QApplication::sendEvent(widget, &event);
        }
    }
}

// Answers what the test sets; counts the calls.
class ScriptedCallback : public IPropInfoCallback {
public:
    std::pair<bool, QString> Edit(const QString& currentValue) override
    {
        seen << currentValue;
        if (during)
            during();
        return answer;
    }
    QStringList seen;
    std::pair<bool, QString> answer{false, QString()};
    std::function<void()> during;
};

// Shows rows as the main program's pane does: detach, make a new host, delete the old one,
// install the new one.
class PaneView : public EPropView, public IPropertyChangeListener {
public:
    void ShowRows(std::vector<CPropInfo> rows)
    {
        SetPropertyHost(nullptr);
        host = std::make_unique<CMyPropertyHost>(std::move(rows));
        SetPropertyHost(host.get());
    }
    void PropertyChanged(IPropertyHost& changed) override
    {
        EXPECT_EQ(&changed, host.get());
        changes.push_back(host->GetLastChangeProp());
        if (afterChange)
            afterChange();
    }

    std::unique_ptr<CMyPropertyHost> host = std::make_unique<CMyPropertyHost>();
    std::vector<CPropInfo> changes;
    std::function<void()> afterChange;
};

class PropView : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.GetPropCtrl().EnableCommentPane(true);
        view.SetPropertyHost(view.host.get());
        view.resize(320, 400);
        view.show();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.ShowRows(componentRows());
    }

    std::vector<CPropInfo> componentRows()
    {
        return {CPropInfo(u"类别"_s, u"未指定"_s, u"构件类别,在按类别汇总时使用"_s, CPropInfo::text, &category, true),
                CPropInfo(u"名称"_s, u"柱"_s, u"构件名称"_s, CPropInfo::text, nullptr, true),
                CPropInfo(u"个数"_s, 2.0, u"构件个数"_s, CPropInfo::number, true),
                CPropInfo(u"质量(kg)"_s, u"12.50"_s, u"质量汇总(所有计算项+补充质量)"_s, CPropInfo::text, nullptr, false)};
    }

    EPropGrid& grid() { return view.GetPropCtrl().Grid(); }
    QLineEdit& editor() { return *grid().Editor(); }
    QString shown(int row) { return grid().RowAt(row).value; }

    void clickValue(int row) { QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().ValueRect(row).center()); }
    void clickName(int row) { QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().NameRect(row).center()); }

    // Opens the row's editor by a click on its value, replaces the text and presses Enter.
    void typeInto(int row, const QString& text)
    {
        clickValue(row);
        ASSERT_TRUE(editor().isVisible()) << row;
        ASSERT_EQ(QApplication::focusWidget(), &editor());
        QTest::keyClick(&editor(), Qt::Key_A, Qt::ControlModifier);
        typeText(&editor(), text);
        QTest::keyClick(&editor(), Qt::Key_Return);
    }

    ScriptedCallback category;
    PaneView view;
};

} // namespace

TEST_F(PropView, ShowsTheRowsOfItsHost)
{
    ASSERT_EQ(grid().RowCount(), 4);
    const QString names[] = {u"类别"_s, u"名称"_s, u"个数"_s, u"质量(kg)"_s};
    const QString values[] = {u"未指定"_s, u"柱"_s, u"2"_s, u"12.50"_s};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(grid().RowAt(row).name, names[row]);
        EXPECT_EQ(shown(row), values[row]);
    }
    EXPECT_TRUE(grid().RowAt(Name).enabled);
    EXPECT_FALSE(grid().RowAt(Mass).enabled);
    EXPECT_LT(grid().NameRect(Name).right(), grid().ValueRect(Name).left());

    view.ShowRows({});
    EXPECT_EQ(grid().RowCount(), 0);
    EXPECT_EQ(grid().EmptyMessage(), view.GetNoPropertiesMessage());
}

TEST_F(PropView, TypedTextGoesToTheHostAndThenToTheListener)
{
    typeInto(Name, u"钢柱GZ1"_s);
    EXPECT_FALSE(editor().isVisible());
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(view.changes[0].GetName(), u"名称"_s);
    EXPECT_EQ(view.changes[0].GetValue(), u"钢柱GZ1"_s);
    EXPECT_EQ(shown(Name), u"钢柱GZ1"_s);
    EXPECT_EQ(shown(Count), u"2"_s);
    EXPECT_EQ(grid().CurrentRow(), int(Name));
    EXPECT_EQ(QApplication::focusWidget(), &grid());

    // Typing on the grid starts the edit with the key typed; Escape drops it.
    QTest::keyClick(&grid(), Qt::Key_X);
    ASSERT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().text(), u"x"_s);
    QTest::keyClick(&editor(), Qt::Key_Escape);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(shown(Name), u"钢柱GZ1"_s);

    // Committing the value unchanged is no change.
    typeInto(Name, u"钢柱GZ1"_s);
    EXPECT_EQ(view.changes.size(), 1u);

    // Leaving the editor for another row commits it.
    clickValue(Name);
    EXPECT_EQ(editor().selectedText(), u"钢柱GZ1"_s);
    QTest::keyClick(&editor(), Qt::Key_End);
    typeText(&editor(), u"2"_s);
    clickName(Count);
    EXPECT_FALSE(editor().isVisible());
    ASSERT_EQ(view.changes.size(), 2u);
    EXPECT_EQ(view.changes[1].GetValue(), u"钢柱GZ12"_s);
    EXPECT_EQ(grid().CurrentRow(), int(Count));
}

TEST_F(PropView, NumberRowsTakeNumbersOnly)
{
    const struct {
        const char16_t* typed;
        const char16_t* kept;
    } cases[] = {
        {u"2.50", u"2.5"}, {u"1e3", u"1000"}, {u"1234567.5", u"1234567.5"}, {u"-3", u"-3"}, {u"4ab", u"4"},
    };
    for (const auto& c : cases) {
        typeInto(Count, QString::fromUtf16(c.typed));
        EXPECT_EQ(shown(Count), QString::fromUtf16(c.kept)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(view.changes.back().GetValue(), QString::fromUtf16(c.kept));
    }
    const std::size_t before = view.changes.size();
    typeInto(Count, u"4.000"_s);
    EXPECT_EQ(view.changes.size(), before) << "the same number typed otherwise";

    // An unfinished number keeps the editor open on Enter and is dropped when the user leaves it.
    clickValue(Count);
    QTest::keyClick(&editor(), Qt::Key_A, Qt::ControlModifier);
    typeText(&editor(), u"5e"_s);
    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_TRUE(editor().isVisible());
    clickName(Name);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(shown(Count), u"4"_s);
    EXPECT_EQ(view.changes.size(), before);

    // A letter typed on the grid does not start a number.
    clickName(Count);
    QTest::keyClick(&grid(), Qt::Key_Q);
    EXPECT_TRUE(editor().text().isEmpty());
    QTest::keyClick(&editor(), Qt::Key_Escape);
}

TEST_F(PropView, ReadOnlyRowsRefuseEveryEdit)
{
    clickValue(Mass);
    EXPECT_EQ(grid().CurrentRow(), int(Mass));
    EXPECT_FALSE(editor().isVisible());
    QTest::keyClick(&grid(), Qt::Key_7);
    QTest::keyClick(&grid(), Qt::Key_F2);
    QTest::keyClick(&grid(), Qt::Key_Return);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, grid().ValueRect(Mass).center());
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(shown(Mass), u"12.50"_s);

    // A row with a callback that is read-only offers no button either.
    view.ShowRows({CPropInfo(u"类别"_s, u"梁"_s, QString(), CPropInfo::text, &category, false)});
    clickValue(0);
    EXPECT_FALSE(grid().Button()->isVisible());
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_TRUE(category.seen.isEmpty());
    EXPECT_TRUE(view.changes.empty());
}

TEST_F(PropView, RowsWithACallbackAreEditedThroughIt)
{
    clickName(Category);
    QToolButton& button = *grid().Button();
    ASSERT_TRUE(button.isVisible());
    EXPECT_TRUE(grid().ValueRect(Category).contains(button.geometry()));
    // Typing does not bypass the callback.
    QTest::keyClick(&grid(), Qt::Key_A);
    EXPECT_FALSE(editor().isVisible());

    category.answer = {false, u"钢梁"_s};
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(category.seen, QStringList{u"未指定"_s});
    EXPECT_TRUE(view.changes.empty());
    EXPECT_EQ(shown(Category), u"未指定"_s);

    category.answer = {true, u"钢梁"_s};
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(view.changes[0].GetName(), u"类别"_s);
    EXPECT_EQ(view.changes[0].GetValue(), u"钢梁"_s);
    EXPECT_EQ(shown(Category), u"钢梁"_s);

    // Enter opens it too, with the value now shown.
    category.answer = {true, u"钢柱"_s};
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(category.seen.last(), u"钢梁"_s);
    EXPECT_EQ(shown(Category), u"钢柱"_s);
    EXPECT_EQ(view.changes.size(), 2u);

    // Moving off the row takes the button away.
    QTest::keyClick(&grid(), Qt::Key_Down);
    EXPECT_FALSE(button.isVisible());
}

TEST_F(PropView, ACallbackAnswerOutlivingItsHostIsDropped)
{
    // The pane refreshes itself from a posted message, which a modal dialog's loop delivers
    // while the callback runs: the host the callback started from is deleted by then.
    category.during = [this] {
        view.ShowRows({CPropInfo(u"工程名称"_s, u"工程1"_s, u"工程名称"_s, CPropInfo::text, nullptr, true)});
    };
    category.answer = {true, u"钢梁"_s};
    clickName(Category);
    QTest::mouseClick(grid().Button(), Qt::LeftButton);
    EXPECT_EQ(category.seen.size(), 1);
    EXPECT_TRUE(view.changes.empty());
    ASSERT_EQ(grid().RowCount(), 1);
    EXPECT_EQ(shown(0), u"工程1"_s);
    EXPECT_EQ(view.host->GetLastChangeProp().GetName(), QString());
}

TEST_F(PropView, HostsReplacedAroundAnEdit)
{
    // The listener shows new rows at once, deleting the host that just took the change.
    view.afterChange = [this] {
        std::vector<CPropInfo> rows = componentRows();
        rows[Name].SetValue(view.changes.back().GetValue() + u"*2"_s);
        view.ShowRows(std::move(rows));
    };
    typeInto(Name, u"梁"_s);
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(shown(Name), u"梁*2"_s);
    EXPECT_EQ(view.GetPropCtrl().GetPropertyHost(), view.host.get());
    view.afterChange = nullptr;

    // New rows arriving while the user types close the editor without committing anything.
    clickValue(Name);
    typeText(&editor(), u"3"_s);
    view.ShowRows(componentRows());
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(shown(Name), u"柱"_s);
    EXPECT_EQ(view.changes.size(), 1u);
    typeInto(Count, u"6"_s);
    EXPECT_EQ(view.host->GetLastChangeProp().GetValue(), u"6"_s);

    // An owner that deletes its host without detaching it first leaves the view empty.
    clickValue(Name);
    view.host.reset();
    EXPECT_EQ(view.GetPropCtrl().GetPropertyHost(), nullptr);
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(grid().RowCount(), 0);
    QTest::keyClick(&grid(), Qt::Key_Z);
    EXPECT_EQ(view.changes.size(), 2u);
}

TEST_F(PropView, TheCommentPaneShowsTheCurrentRow)
{
    EPropCtrl& ctrl = view.GetPropCtrl();
    QWidget* pane = ctrl.findChild<QWidget*>(u"propCommentPane"_s);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_GT(pane->geometry().top(), grid().geometry().bottom());

    clickName(Mass);
    EXPECT_EQ(ctrl.CommentTitle().text(), u"质量(kg)"_s);
    EXPECT_EQ(ctrl.CommentText().text(), u"质量汇总(所有计算项+补充质量)"_s);
    QTest::keyClick(&grid(), Qt::Key_Up);
    EXPECT_EQ(ctrl.CommentTitle().text(), u"个数"_s);
    EXPECT_EQ(ctrl.CommentText().text(), u"构件个数"_s);

    view.ShowRows({});
    EXPECT_TRUE(ctrl.CommentText().text().isEmpty());

    ctrl.EnableCommentPane(false);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(ctrl.IsCommentPaneEnabled());
}

TEST_F(PropView, RowsBelowTheFoldScrollIntoViewForEditing)
{
    std::vector<CPropInfo> rows;
    for (int i = 0; i < 60; ++i)
        rows.emplace_back(QStringLiteral("补充%1").arg(i), double(i), QString(), CPropInfo::number, true);
    view.ShowRows(std::move(rows));
    QTest::keyClick(&grid(), Qt::Key_End);
    ASSERT_EQ(grid().CurrentRow(), 59);
    EXPECT_TRUE(grid().viewport()->rect().contains(grid().ValueRect(59)));

    QTest::keyClick(&grid(), Qt::Key_F2);
    ASSERT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().geometry().center().y(), grid().ValueRect(59).center().y());
    typeText(&editor(), u"0.25"_s);
    QTest::keyClick(&editor(), Qt::Key_Enter);
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(view.changes[0].GetName(), u"补充59"_s);
    EXPECT_EQ(view.changes[0].GetValue(), u"0.25"_s);

    QTest::keyClick(&grid(), Qt::Key_Home);
    EXPECT_EQ(grid().ValueRect(0).top(), 0);
}

// Tab and Shift+Tab end the edit and move to the next or previous row, round at the ends; the
// keyboard never leaves the grid, even with a widget after it to take it.
TEST_F(PropView, TabAndShiftTabStoreTheValueAndStayInTheGrid)
{
    QLineEdit after(&view);
    after.setObjectName(u"next in the tab chain"_s);
    after.show();

    clickValue(Name);
    QTest::keyClick(&editor(), Qt::Key_A, Qt::ControlModifier);
    typeText(&editor(), u"梁"_s);
    QTest::keyClick(&editor(), Qt::Key_Tab);
    EXPECT_EQ(shown(Name), u"梁"_s);
    EXPECT_EQ(grid().CurrentRow(), int(Count));
    EXPECT_EQ(QApplication::focusWidget(), &grid());
    EXPECT_FALSE(editor().isVisible());

    // An unfinished number is dropped as when the editor loses the keyboard.
    QTest::keyClick(&grid(), Qt::Key_5);
    typeText(&editor(), u"e"_s);
    QTest::keyClick(&editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(shown(Count), u"2"_s);
    EXPECT_EQ(grid().CurrentRow(), int(Name));

    QTest::keyClick(&grid(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(&grid(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid().CurrentRow(), int(Mass)) << "round from the first row to the last";
    QTest::keyClick(&grid(), Qt::Key_Tab);
    EXPECT_EQ(grid().CurrentRow(), int(Category));
    EXPECT_EQ(QApplication::focusWidget(), &grid());
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(view.changes[0].GetValue(), u"梁"_s);
}
