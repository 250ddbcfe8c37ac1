/*
 * Builds frames from trees of TVisualObject and checks the windows TVisualFramework makes of them.
 * Objects are added first, parent before child; Create then turns the tree into splitters, tab
 * windows and views inside a frame, after which they can be looked up by id. Most tests start from
 * the eight-object MainFrame and drive it by mouse, by keys or through the framework, comparing
 * the tab window's index with the framework's active pane. The last test uses a tab window without
 * a framework.
 */
#include "FrameTestViews.h"
#include "TreeTestSupport.h"

#include "corestone/UI/frame/FrameWnd.h"
#include "corestone/UI/frame/SplitterWnd.h"
#include "corestone/UI/frame/VisualFormView.h"
#include "corestone/UI/frame/VisualFramework.h"
#include "corestone/UI/frame/VisualObject.h"
#include "corestone/UI/tree/vlTreeCtrl.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace UI;
using frametest::ContextView;
using frametest::PaneView;
using frametest::VetoTabWnd;
using treetest::sendMouse;

namespace {

// Forwards to whichever TVisualObject constructor fits. The arguments alone decide whether a
// splitter, a pane, a tab or a plain view is described.
template <class... Args>
std::unique_ptr<TVisualObject> make(Args&&... args)
{
    return std::make_unique<TVisualObject>(std::forward<Args>(args)...);
}

// Adds and gives the object, failing the test when the framework refuses it.
TVisualObject* add(TVisualFramework& fw, TVisualObject* parent, std::unique_ptr<TVisualObject> object)
{
    // The plain pointer is taken first because a successful Add takes the object out of the
    // unique_ptr.
    TVisualObject* raw = object.get();
    const bool added = parent ? fw.Add(parent, object) : fw.Add(object);
    EXPECT_TRUE(added) << raw->GetID();
    // A refused object is destroyed when this function returns, so its pointer must not be given
    // out.
    return added ? raw : nullptr;
}

QString iconFile()
{
    const QString path = testsupport::makeTempDir(QStringLiteral("icon")) + QStringLiteral("/tab.png");
    // Larger than the 16 by 16 an object keeps, so that the scaling is tested as well.
    QPixmap image(32, 32);
    image.fill(Qt::darkGreen);
    image.save(path);
    return path;
}

// The main program's layout: a splitter of one row and two columns; on the left a splitter of
// two rows with the project tree above and a tab window of three views below; on the right
// the result view.
struct MainFrame {
    // Members are destroyed in reverse order, so the framework goes before the document, the
    // context and the frame its windows live in.
    QMainWindow frame;
    CCreateContext context;
    QObject document;
    TVisualFramework fw;
    VetoTabWnd* tab = nullptr;

    MainFrame()
    {
        context.m_pCurrentDoc = &document;
        frame.setStatusBar(new QStatusBar);
        // The two numbers after a title are rows and columns. For a child of a splitter the first
        // two numbers are its row and column in the parent, so the left splitter sits at 0, 0 and
        // has two rows and one column.
        TVisualObject* main = add(fw, nullptr, make(1u, QStringLiteral("main"), 1, 2, &context));
        TVisualObject* left = add(fw, main, make(2u, 0, 0, 2, 1, &context));
        add(fw, left, make(3u, 0, 0, &context, TWndClass::of<vlTreeView>(), QSize(200, 300)));
        TVisualObject* tabs = add(fw, left, make(4u, 1, 0, &context, TWndClass::of<VetoTabWnd>(), QSize(200, 200)));
        // Kept in a local at first, because the icon and hot key are set before ownership passes
        // to the framework.
        auto property = make(5u, QStringLiteral("属性"), &context, TWndClass::of<ContextView>());
        property->SetHotKey('P');
        EXPECT_TRUE(property->SetIcon(iconFile()));
        add(fw, tabs, std::move(property));
        // The hot key is given in lower case on purpose; a later test presses Alt+S for it.
        add(fw, tabs, make(6u, QStringLiteral("汇总"), &context, TWndClass::of<PaneView>()))->SetHotKey('s');
        add(fw, tabs, make(7u, QStringLiteral("参数"), &context, TWndClass::of<PaneView>()))->SetHotKey('A');
        add(fw, main, make(8u, 0, 1, &context, TWndClass::of<PaneView>(), QSize(400, 500)));
        frame.setGeometry(30, 30, 900, 600);
        frame.show();
        // Windows exist only from here on, which is why the tab window is looked up after this
        // call.
        EXPECT_TRUE(fw.Create(&frame));
        QApplication::processEvents();
        tab = qobject_cast<VetoTabWnd*>(fw.GetObject(4u));
    }

    QWidget* pane(std::uint32_t id) { return fw.GetObject(id); }

    // Clicks the strip of the tab window at the label of the tab.
    void clickTab(const QString& label)
    {
        // The captions are children of the tab window, so their geometry is already in the
        // coordinates the click needs.
        for (QLabel* caption : tab->findChildren<QLabel*>())
            if (caption->text() == label) {
                clickStrip(caption->geometry().center());
                return;
            }
        ADD_FAILURE() << "no tab " << label.toStdString();
    }
    void clickStrip(QPoint at)
    {
        // Sent to the tab window itself, not to the caption, because the strip works out from the
        // position which tab was hit.
        sendMouse(tab, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(tab, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
};

// Hands a key press straight to the framework and tells whether it used the key, which
// QTest::keyClick does not report.
bool sendKey(TVisualFramework& fw, QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return fw.ProcessMessage(target, &event);
}

} // namespace

TEST(VisualFramework, LaysTheFrameOutFromTheTree)
{
    MainFrame m;
    EXPECT_EQ(m.fw.GetCount(), 8);
    auto* main = qobject_cast<CSplitterWnd*>(m.pane(1));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(m.frame.centralWidget(), main);
    // One row with two columns lies horizontally; the left splitter with two rows and one column
    // stands vertically.
    EXPECT_EQ(main->orientation(), Qt::Horizontal);
    auto* left = qobject_cast<CSplitterWnd*>(m.pane(2));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(main->GetPane(0, 0), left);
    EXPECT_EQ(left->orientation(), Qt::Vertical);
    EXPECT_NE(qobject_cast<vlTreeView*>(left->GetPane(0, 0)), nullptr);
    EXPECT_EQ(left->GetPane(1, 0), m.tab);
    EXPECT_EQ(main->GetPane(0, 1), m.pane(8));
    ASSERT_NE(m.tab, nullptr);
    EXPECT_EQ(m.tab->GetTabCount(), 3);
    EXPECT_EQ(m.tab->GetTabLabel(1), QStringLiteral("汇总"));
    EXPECT_EQ(m.tab->GetTabWnd(2), m.pane(7));
    // An index past the last tab gives an empty label and a null window, and a window that is not
    // on a tab gives -1.
    EXPECT_EQ(m.tab->GetTabLabel(3), QString());
    EXPECT_EQ(m.tab->GetTabWnd(3), nullptr);
    EXPECT_EQ(m.tab->GetTabIndex(m.pane(8)), -1);
    EXPECT_EQ(m.tab->GetTabPos(), TTabWnd::TP_BOTTOM);

    // Views get the frame's create context.
    EXPECT_EQ(static_cast<ContextView*>(m.pane(5))->context->m_pCurrentDoc, &m.document);

    // Expected kinds in the order of the ids. Object 4 is a tab window but shares kind 2 with the
    // views 3 and 8, because all three sit in splitter panes; IsTabWindow and IsView tell them
    // apart.
    const int kinds[] = { 1, 3, 2, 2, 5, 5, 5, 2 };
    for (std::uint32_t id = 1; id <= 8; ++id)
        EXPECT_EQ(m.fw.Get(id)->GetKind(), kinds[id - 1]) << id;
    EXPECT_TRUE(m.fw.IsSplitterWindow(m.fw.Get(1)));
    EXPECT_TRUE(m.fw.IsSplitterPane(m.fw.Get(3)));
    EXPECT_TRUE(m.fw.IsTabWindow(m.fw.Get(4)));
    EXPECT_TRUE(m.fw.IsTabPane(m.fw.Get(6)));
    EXPECT_TRUE(m.fw.IsView(m.fw.Get(8)));
    // Only views can take the focus; a tab window merely holds them.
    EXPECT_FALSE(m.fw.Get(4)->CanFocus());
    EXPECT_TRUE(m.fw.Get(5)->CanFocus());
    EXPECT_EQ(m.fw.GetObject(m.pane(6)), 6u);
    EXPECT_EQ(m.fw.GetObject(99u), nullptr);
    // Id 0 stands for a window that belongs to no object.
    EXPECT_EQ(m.fw.GetObject(&m.frame), 0u);

    // The view with the smallest id is active; the first tab shows.
    EXPECT_EQ(m.fw.GetActivePane(), m.fw.Get(3));
    EXPECT_EQ(GetActiveView(&m.frame), m.pane(3));
    EXPECT_EQ(m.fw.GetActiveTab(m.fw.Get(4)), m.fw.Get(5));
    EXPECT_EQ(m.fw.GetActiveTab(m.fw.Get(3)), nullptr);
    EXPECT_TRUE(m.pane(5)->isVisible());
    EXPECT_FALSE(m.pane(6)->isVisible());
    // A tab in the background is disabled as well as hidden.
    EXPECT_FALSE(m.pane(7)->isEnabled());

    // The frame gives the left column a third of its width.
    main->SetColumnInfo(0, m.frame.centralWidget()->width() / 3, 10);
    main->RecalcLayout();
    EXPECT_NEAR(main->GetColumnWidth(0), m.frame.centralWidget()->width() / 3, 2);
}

TEST(VisualFramework, TabsSwitchByClickAndAskTheTabWindowFirst)
{
    MainFrame m;
    m.clickTab(QStringLiteral("汇总"));
    EXPECT_EQ(m.tab->GetTabIndex(), 1);
    EXPECT_TRUE(m.pane(6)->isVisible());
    EXPECT_TRUE(m.pane(6)->isEnabled());
    EXPECT_FALSE(m.pane(5)->isVisible());
    EXPECT_FALSE(m.pane(5)->isEnabled());
    // The tab window records one pair of old and new pane for each switch that really happened.
    ASSERT_EQ(m.tab->changes.size(), 1u);
    EXPECT_EQ(m.tab->changes[0], std::make_pair(m.pane(5), m.pane(6)));
    EXPECT_EQ(m.fw.GetActivePane(), m.fw.Get(6));

    // The strip outside every tab, or the active tab again: no change, no notice.
    m.clickStrip(QPoint(m.tab->GetTabLength() + 20, m.tab->height() - 15));
    m.clickTab(QStringLiteral("汇总"));
    m.clickStrip(QPoint(5, m.tab->height() - 40)); // above the band
    EXPECT_EQ(m.tab->GetTabIndex(), 1);
    EXPECT_EQ(m.tab->changes.size(), 1u);

    // The veto keeps the pane.
    m.tab->refused = m.pane(7);
    m.clickTab(QStringLiteral("参数"));
    EXPECT_EQ(m.tab->GetTabIndex(), 1);
    EXPECT_TRUE(m.pane(6)->isVisible());
    EXPECT_FALSE(m.pane(7)->isVisible());
    // The question names the current and the wanted pane and comes before anything is changed, so
    // a refusal needs no undoing.
    EXPECT_EQ(m.tab->asked.back(), std::make_pair(m.pane(6), m.pane(7)));
    EXPECT_EQ(m.tab->changes.size(), 1u);
    // Activating from code passes through the same veto as a click.
    EXPECT_FALSE(m.fw.SetActivePane(m.fw.Get(7)));
    EXPECT_EQ(m.fw.GetActivePane(), m.fw.Get(6));
}

// Ctrl+Tab moves forward and Ctrl+Shift+Tab back, round the ends. Tabs that cannot come forward
// are skipped, and the return value of sendKey shows when the framework leaves the key to others.
TEST(VisualFramework, CtrlTabStepsThroughTheTabsAndWraps)
{
    MainFrame m;
    m.pane(5)->setFocus();
    QTest::keyClick(m.pane(5), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(m.tab->GetTabIndex(), 1);
    QTest::keyClick(m.pane(6), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(m.tab->GetTabIndex(), 2);
    QTest::keyClick(m.pane(7), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(m.tab->GetTabIndex(), 0); // from the last to the first
    QTest::keyClick(m.pane(5), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m.tab->GetTabIndex(), 2); // and back
    EXPECT_EQ(m.fw.GetActivePane(), m.fw.Get(7));

    // A refused tab is stepped over.
    m.tab->refused = m.pane(5);
    // From index 2 the next tab is index 0, which is refused, so the step ends at 1.
    EXPECT_TRUE(sendKey(m.fw, m.pane(7), Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(m.tab->GetTabIndex(), 1);
    // The veto is lifted so that the next steps depend on the enabled and visible flags alone.
    m.tab->refused = nullptr;

    // Disabled and hidden tabs are stepped over; with none left the key is still used.
    EXPECT_TRUE(m.fw.EnableTab(m.fw.Get(7), false));
    EXPECT_TRUE(m.fw.ShowTab(m.fw.Get(5), false));
    // The active tab can be neither disabled nor hidden, since its pane would stay in front
    // without a usable tab.
    EXPECT_FALSE(m.fw.EnableTab(m.fw.Get(6), false)); // the active tab
    EXPECT_FALSE(m.fw.ShowTab(m.fw.Get(6), false));
    bool flag = true;
    // The return value says whether the object is on a tab at all; the answer itself comes through
    // the flag, which starts as true to show that it is written.
    EXPECT_TRUE(m.fw.IsTabEnabled(m.fw.Get(7), flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(m.fw.IsTabVisible(m.fw.Get(5), flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(m.fw.IsTabVisible(m.fw.Get(8), flag)); // not on a tab
    EXPECT_TRUE(sendKey(m.fw, m.pane(6), Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(m.tab->GetTabIndex(), 1);
    EXPECT_TRUE(sendKey(m.fw, m.pane(6), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(m.tab->GetTabIndex(), 1);

    // Not in a tab, from the frame itself, or switched off: the key is left alone.
    EXPECT_FALSE(sendKey(m.fw, m.pane(8), Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_FALSE(sendKey(m.fw, &m.frame, Qt::Key_Tab, Qt::ControlModifier));
    // The switch affects only this key handling; the tabs stay as they are.
    m.fw.EnableCtrlTab(false);
    EXPECT_FALSE(sendKey(m.fw, m.pane(6), Qt::Key_Tab, Qt::ControlModifier));
}

// Alt with a view's key brings the view forward from anywhere in the frame. The case in which the
// key was set does not matter, and without Alt the key is ordinary typing.
TEST(VisualFramework, AltAndTheHotKeyActivatesItsView)
{
    MainFrame m;
    // The focus starts outside the tab window, so the hot key has to work across the splitter.
    m.pane(8)->setFocus();
    QTest::keyClick(m.pane(8), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(m.tab->GetTabIndex(), 2);
    EXPECT_EQ(m.fw.GetActivePane(), m.fw.Get(7));
    EXPECT_TRUE(sendKey(m.fw, m.pane(8), Qt::Key_S, Qt::AltModifier)); // set as 's'
    EXPECT_EQ(m.tab->GetTabIndex(), 1);

    // A hot key whose tab cannot come forward, and a key of nobody, are not used.
    EXPECT_TRUE(m.fw.EnableTab(m.fw.Get(5), false));
    EXPECT_FALSE(sendKey(m.fw, m.pane(8), Qt::Key_P, Qt::AltModifier));
    EXPECT_FALSE(sendKey(m.fw, m.pane(8), Qt::Key_Q, Qt::AltModifier));
    EXPECT_FALSE(sendKey(m.fw, m.pane(8), Qt::Key_A, Qt::NoModifier));
    EXPECT_EQ(m.tab->GetTabIndex(), 1);
}

// A view on a tab has two separate switches: Enable acts on the view, EnableTab on its tab. A view
// that is switched off can therefore still be brought forward and shown, but remains disabled.
TEST(VisualFramework, EnablesViewsAndSpreadsAFont)
{
    MainFrame m;
    EXPECT_TRUE(m.fw.Enable(m.fw.Get(8), false));
    EXPECT_FALSE(m.pane(8)->isEnabled());
    EXPECT_FALSE(m.fw.SetActivePane(m.fw.Get(8))); // a disabled object is not activated
    // Object 1 is a splitter, and Enable accepts views only.
    EXPECT_FALSE(m.fw.Enable(m.fw.Get(1), false)); // not a view
    EXPECT_TRUE(m.fw.Enable(m.fw.Get(6), false));
    EXPECT_TRUE(m.fw.SetActiveTab(m.fw.Get(6))); // the tab itself is enabled
    EXPECT_EQ(m.tab->GetTabIndex(), 1);
    EXPECT_TRUE(m.pane(6)->isVisible());
    EXPECT_FALSE(m.pane(6)->isEnabled()); // as its pane flag says
    EXPECT_FALSE(m.fw.SetActiveTab(m.fw.Get(8))); // not on a tab
    // The object's own methods pass the request on to its framework, with the same effect as
    // calling it directly.
    EXPECT_TRUE(m.fw.Get(6)->Enable(true));
    EXPECT_TRUE(m.fw.Get(7)->SetActivePane());
    EXPECT_EQ(m.tab->GetTabIndex(), 2);

    QFont font(QStringLiteral("WenQuanYi Micro Hei"), 13);
    m.fw.SetFont(font);
    EXPECT_EQ(m.tab->GetTabFont().pointSize(), 13);
    EXPECT_EQ(m.pane(8)->font().pointSize(), 13);
}

TEST(VisualFramework, TabWidthsFollowTheLabelsAndIcons)
{
    MainFrame m;
    const QFontMetrics metrics(m.tab->GetTabFont());
    auto width = [&](const QString& label, bool icon) {
        // The label's width plus 4 is capped at 200, an icon adds 18, and 6 follow in any case. A
        // label of 24 pixels thus takes 34, or 52 with an icon.
        return std::min(metrics.horizontalAdvance(label) + 4, 200) + (icon ? 18 : 0) + 6;
    };
    EXPECT_EQ(m.tab->GetTabLength(),
        width(QStringLiteral("属性"), true) + width(QStringLiteral("汇总"), false) + width(QStringLiteral("参数"), false));
    // Eighty wide letters go past the cap, so this tab takes 200 plus 6, the 206 used below.
    m.tab->SetTabLabel(1, QString(80, u'W'));
    EXPECT_EQ(m.tab->GetTabLength(), width(QStringLiteral("属性"), true) + 206 + width(QStringLiteral("参数"), false));
    m.tab->ShowTab(2, false); // a hidden tab takes no room
    EXPECT_EQ(m.tab->GetTabLength(), width(QStringLiteral("属性"), true) + 206);
}

TEST(VisualFramework, ATabWindowInTheFrameFillsItsClientArea)
{
    QMainWindow frame;
    frame.setStatusBar(new QStatusBar);
    TVisualFramework fw;
    // With no parent and a tab window class the object becomes the frame's central window;
    // TVOS_TOP puts its band at the top.
    TVisualObject* tabs = add(fw, nullptr, make(1u, QStringLiteral("tabs"), nullptr, TWndClass::of<VetoTabWnd>(), TVOS_TOP));
    add(fw, tabs, make(2u, QStringLiteral("one"), nullptr, TWndClass::of<PaneView>()));
    // The second view asks to be active although the first has the smaller id, so both rules show
    // up in the recorded changes.
    add(fw, tabs, make(3u, QStringLiteral("two"), nullptr, TWndClass::of<PaneView>(), TVOS_ACTIVE));
    ASSERT_EQ(tabs->GetKind(), TVisualObject::KIND_TAB_WINDOW);
    frame.setGeometry(30, 30, 500, 400);
    frame.show();
    ASSERT_TRUE(fw.Create(&frame));
    QApplication::processEvents();

    auto* tab = qobject_cast<VetoTabWnd*>(fw.GetObject(1u));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(frame.centralWidget(), tab);
    EXPECT_EQ(tab->GetTabPos(), TTabWnd::TP_TOP);
    // Made active at creation, then the smallest id comes forward through its tab.
    QWidget* one = fw.GetObject(2u);
    QWidget* two = fw.GetObject(3u);
    ASSERT_EQ(tab->changes.size(), 2u);
    EXPECT_EQ(tab->changes[0], std::make_pair(one, two));
    EXPECT_EQ(tab->changes[1], std::make_pair(two, one));
    EXPECT_EQ(fw.GetActivePane(), fw.Get(2));
    EXPECT_EQ(tab->GetTabIndex(), 0);

    frame.resize(640, 480);
    QApplication::processEvents();
    EXPECT_EQ(tab->geometry(), frame.centralWidget()->geometry());
    EXPECT_LT(tab->geometry().bottom(), frame.statusBar()->geometry().top());
    // The band takes 30 pixels and a one-pixel frame follows, so the pane starts at 31; another
    // pixel at the bottom makes the difference in height 32.
    const QRect pane = fw.GetObject(2u)->geometry();
    EXPECT_EQ(pane.top(), 31);
    EXPECT_EQ(pane.height(), tab->height() - 32);
    EXPECT_EQ(tab->HitTest(2, 10), 0); // the band is at the top
    EXPECT_EQ(tab->HitTest(2, tab->height() - 15), -1);
}

// An id may be used once in the whole framework, not once per parent. A refused Add leaves the
// unique_ptr filled and the object without a framework, so the caller can still use or drop it.
TEST(VisualFramework, AddRefusesATakenIdAndHandsTheObjectBack)
{
    TVisualFramework fw;
    TVisualObject* first = add(fw, nullptr, make(1u, QStringLiteral("s"), 1, 2, nullptr));
    auto again = make(1u, QStringLiteral("again"), 1, 1, nullptr);
    EXPECT_FALSE(fw.Add(again));
    ASSERT_NE(again, nullptr); // still the caller's
    EXPECT_EQ(again->GetFramework(), nullptr);
    auto child = make(1u, 0, 0, nullptr, TWndClass::of<PaneView>(), QSize());
    EXPECT_FALSE(fw.Add(first, child));
    EXPECT_NE(child, nullptr);
    // This object was never added anywhere, so it cannot serve as a parent in fw.
    TVisualObject stranger(9u, QStringLiteral("x"), 1, 1, nullptr);
    auto orphan = make(5u, 0, 0, nullptr, TWndClass::of<PaneView>(), QSize());
    EXPECT_FALSE(fw.Add(&stranger, orphan)); // a parent of another framework
    EXPECT_NE(orphan, nullptr);
    EXPECT_EQ(fw.GetCount(), 1);
    EXPECT_EQ(first->GetFramework(), &fw);
}

TEST(VisualFramework, ObjectsOfNoKnownKind)
{
    // A tab constructor given a class that is neither a tab window nor a view.
    TVisualObject none(1u, QStringLiteral("x"), nullptr, TWndClass::of<CSplitterWnd>());
    EXPECT_EQ(none.GetKind(), TVisualObject::KIND_NONE);

    QMainWindow frame;
    TVisualFramework topLevel;
    add(topLevel, nullptr, make(1u, QStringLiteral("x"), nullptr, TWndClass::of<CSplitterWnd>()));
    // An object of no kind at the top leaves nothing to fill the frame with, so Create fails as a
    // whole.
    EXPECT_FALSE(topLevel.Create(&frame));

    // A child of no kind gets no window; its siblings do.
    TVisualFramework fw;
    TVisualObject* tabs = add(fw, nullptr, make(1u, QStringLiteral("tabs"), nullptr, TWndClass::of<TTabWnd>()));
    add(fw, tabs, make(2u, QStringLiteral("bad"), nullptr, TWndClass::of<CSplitterWnd>()));
    add(fw, tabs, make(3u, QStringLiteral("good"), nullptr, TWndClass::of<PaneView>()));
    EXPECT_TRUE(fw.Create(&frame));
    EXPECT_EQ(fw.GetObject(2u), nullptr);
    ASSERT_NE(fw.GetObject(3u), nullptr);
    // The object that got no window has no tab either, so the good one is the only tab.
    EXPECT_EQ(qobject_cast<TTabWnd*>(fw.GetObject(1u))->GetTabCount(), 1);
}

// Covers how SetIcon reports failure and what a copied object takes along: the title and the icon,
// but not the description.
TEST(VisualFramework, IconsAreOwnedByValue)
{
    const QString path = iconFile();
    TVisualObject view(1u, QStringLiteral("v"), nullptr, TWndClass::of<PaneView>());
    EXPECT_FALSE(view.SetIcon(path + QStringLiteral(".missing")));
    EXPECT_TRUE(view.SetIcon(path));
    // A second icon is refused until the first has been cleared with an empty path, as is done
    // further down. The failed load above did not count as one.
    EXPECT_FALSE(view.SetIcon(path)); // one is set already
    EXPECT_EQ(view.GetIcon().availableSizes().value(0), QSize(16, 16));

    view.SetDescription(QStringLiteral("desc"));
    auto copy = std::make_unique<TVisualObject>(view);
    EXPECT_EQ(copy->GetTitle(), QStringLiteral("v"));
    EXPECT_TRUE(copy->GetDescription().isEmpty());
    EXPECT_TRUE(view.SetIcon(QString())); // cleared
    EXPECT_TRUE(view.GetIcon().isNull());
    EXPECT_FALSE(copy->GetIcon().isNull()); // the copy keeps its own
}

// In an MDI area Ctrl+Tab switches between the child windows, so a framework created in such a
// child leaves the key alone.
TEST(VisualFramework, AnMdiChildFrameHasNoCtrlTab)
{
    QMdiArea area;
    auto* child = new QMdiSubWindow;
    area.addSubWindow(child);
    TVisualFramework fw;
    TVisualObject* tabs = add(fw, nullptr, make(1u, QStringLiteral("tabs"), nullptr, TWndClass::of<TTabWnd>()));
    add(fw, tabs, make(2u, QStringLiteral("one"), nullptr, TWndClass::of<PaneView>()));
    add(fw, tabs, make(3u, QStringLiteral("two"), nullptr, TWndClass::of<PaneView>()));
    area.show();
    ASSERT_TRUE(fw.Create(child));
    EXPECT_FALSE(fw.IsCtrlTabEnabled());
    EXPECT_FALSE(sendKey(fw, fw.GetObject(2u), Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(qobject_cast<TTabWnd*>(fw.GetObject(1u))->GetTabIndex(), 0);
}

TEST(VisualFramework, DestroyTakesTheWindowsAndObjects)
{
    MainFrame m;
    // A QPointer turns null when its widget is deleted, so these show that Destroy deletes the
    // windows at once and does not merely hide them.
    QPointer<QWidget> splitter = m.pane(1);
    QPointer<QWidget> view = m.pane(6);
    m.fw.Destroy();
    EXPECT_EQ(m.fw.GetCount(), 0);
    EXPECT_TRUE(splitter.isNull());
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(m.frame.centralWidget(), nullptr);
    // Keys pass untouched afterwards.
    EXPECT_FALSE(sendKey(m.fw, &m.frame, Qt::Key_A, Qt::AltModifier));
}

// A single view without splitter or tabs becomes the central widget, and its object is of kind
// KIND_VIEW.
TEST(VisualFramework, APlainFormViewFillsTheFrameAndPassesTheFontOn)
{
    QMainWindow frame;
    CCreateContext context;
    TVisualFramework fw;
    add(fw, nullptr, make(1u, &context, TWndClass::of<TVisualFormView>()));
    frame.setGeometry(30, 30, 400, 300);
    frame.show();
    ASSERT_TRUE(fw.Create(&frame));
    EXPECT_EQ(fw.Get(1)->GetKind(), TVisualObject::KIND_VIEW);
    auto* form = qobject_cast<TVisualFormView*>(fw.GetObject(1u));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(frame.centralWidget(), form);
    // Create leaves the class of the view it made in the context passed with the object.
    EXPECT_EQ(context.m_pNewViewClass->GetMetaObject(), &TVisualFormView::staticMetaObject);
    EXPECT_EQ(fw.GetActivePane(), fw.Get(1));

    // A control with a font of its own still gets the framework's.
    auto* edit = new QLineEdit(form);
    // Qt does not pass a parent's font on to a child whose own font sets the same property, so the
    // form has to set this one itself.
    edit->setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 7));
    fw.SetFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 15));
    EXPECT_EQ(edit->font().pointSize(), 15);
}

TEST(TabWnd, PaintsOnlyItsStrip)
{
    QWidget parent;
    parent.resize(300, 200);
    TTabWnd tab;
    ASSERT_TRUE(tab.Create(&parent, QRect(0, 0, 300, 200)));
    QWidget* pane = tab.CreatePane(QStringLiteral("一"), TWndClass::of<PaneView>(), nullptr);
    ASSERT_NE(pane, nullptr);
    // One pixel of frame on either side leaves 298 of 300, and the strip of 30 leaves 170 of 200.
    EXPECT_EQ(pane->geometry(), QRect(1, 0, 298, 170)); // above a strip at the bottom
    tab.CreatePane(QStringLiteral("二"), TWndClass::of<PaneView>(), nullptr);
    pane->hide(); // so the strip and frame show through
    const QImage image = tab.grab().toImage();
    const QColor face = tab.palette().color(QPalette::Button);
    // This point is right of both tabs, where only the background of the strip is drawn.
    EXPECT_EQ(image.pixelColor(295, 190), face); // the strip right of the tabs
    EXPECT_EQ(image.pixelColor(tab.GetTabLength() + 10, 200 - 26), QColor(Qt::black)); // its base line
    // The strip is hit by position: just inside its left end is tab 0, just before the end of the
    // last tab is tab 1, and beyond that is -1.
    EXPECT_EQ(tab.HitTest(3, 200 - 15), 0);
    EXPECT_EQ(tab.HitTest(tab.GetTabLength() - 3, 200 - 15), 1);
    EXPECT_EQ(tab.HitTest(tab.GetTabLength() + 3, 200 - 15), -1);
    tab.EnableTab(1, false);
    EXPECT_EQ(tab.HitTest(tab.GetTabLength() - 3, 200 - 15), -1); // a disabled tab is not hit
    EXPECT_FALSE(tab.SetActivePane(1));
    EXPECT_FALSE(tab.SetActivePane(-1));
    // Asking for the tab already in front counts as success, unlike a disabled tab or an index out
    // of range.
    EXPECT_TRUE(tab.SetActivePane(0)); // already active
}
