// The frame's panes: their layout, the interface the controllers update them through, and the
// refill after File/New and File/Open.
#include "merovast/frame/MainFrame.h"

#include "corestone/UI/frame/FrameWnd.h"
#include "corestone/UI/frame/SplitterWnd.h"
#include "corestone/UI/frame/TabWnd.h"
#include "corestone/UI/frame/VisualFramework.h"
#include "corestone/UI/frame/VisualObject.h"
#include "corestone/UI/frame/WndClass.h"
#include "formwell/model/vlSingleton.h"
#include "merovast/doc/MerovastDoc.h"
#include "merovast/frame/CommandIcons.h"
#include "merovast/favorites/dialogs/DlgFavorite.h"
#include "merovast/panes/MyPropView.h"
#include "merovast/panes/ParamView.h"
#include "merovast/panes/ProjectTreeView.h"
#include "merovast/panes/TotalView.h"
#include "merovast/views/MerovastView.h"

#include <QSplitter>
#include <algorithm>

namespace merovast {

namespace {

// Each id is the key of one object in the visual framework. The getters below look up their
// windows by these numbers, so each must stay unique within the layout.
enum : std::uint32_t {
    kMainSplitter = 1000,
    kLeftSplitter = 1001,
    kTreePane = 1002,
    kResultPane = 1003,
    kPropertyTab = 1004,
    kElementTab = 1005,
    kTotalTab = 1006,
    kParamTab = 1007,
};

// The tab window of the property, summary and parameter panes.
class CElementTab : public UI::TTabWnd {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the constructor in the meta-object, which lets an instance be made from the
    // class description alone.
    Q_INVOKABLE CElementTab() = default;
};

template <class... Args>
std::unique_ptr<UI::TVisualObject> object(Args&&... args)
{
    return std::make_unique<UI::TVisualObject>(std::forward<Args>(args)...);
}

} // namespace

// Describes the panes as a tree of visual objects, has the framework create the windows, then
// wires menus, callbacks and splitter signals. The wiring has to follow fw.Create, because the
// getters it uses look up created windows. Returns false as soon as an object can't be added or
// the windows can't be made.
bool CMainFrame::OnCreateClient()
{
    // The context is held by the frame because each object below receives it as a raw pointer; a
    // local one would end with this function.
    m_context = std::make_unique<UI::CCreateContext>();
    UI::CCreateContext* context = m_context.get();
    UI::TVisualFramework& fw = *m_framework;

    // One row and two columns: the left splitter takes cell (0, 0) and the result view cell (0,
    // 1). The left splitter in turn has two rows and one column, the tree above the tabs.
    auto main = object(kMainSplitter, QStringLiteral("merovast"), 1, 2, context);
    // Add is given the unique_ptr itself, so the raw pointer is what later calls use to name this
    // object as parent.
    UI::TVisualObject* mainRaw = main.get();
    auto left = object(kLeftSplitter, 0, 0, 2, 1, context);
    UI::TVisualObject* leftRaw = left.get();
    auto tree = object(kTreePane, 0, 0, context, UI::TWndClass::of<CProjectTreeView>(), QSize(100, 100));
    auto tabs = object(kElementTab, 1, 0, context, UI::TWndClass::of<CElementTab>(), QSize(100, 100));
    UI::TVisualObject* tabsRaw = tabs.get();
    auto property = object(kPropertyTab, QStringLiteral("属性"), context, UI::TWndClass::of<CMyPropView>());
    auto total = object(kTotalTab, QStringLiteral("汇总"), context, UI::TWndClass::of<CTotalView>());
    auto param = object(kParamTab, QStringLiteral("参数"), context, UI::TWndClass::of<CParamView>());
    auto result = object(kResultPane, 0, 1, context, UI::TWndClass::of<CMerovastView>(), QSize(100, 0));
    // Parents go in before their children, and && stops at the first failure. The order of the
    // three tabs also fixes their positions, 0 to 2, which PaneTabIcon is asked for below.
    const bool added = fw.Add(main) && fw.Add(mainRaw, left) && fw.Add(leftRaw, tree) && fw.Add(leftRaw, tabs)
        && fw.Add(tabsRaw, property) && fw.Add(tabsRaw, total) && fw.Add(tabsRaw, param) && fw.Add(mainRaw, result);
    if (!added || !fw.Create(this))
        return false;
    if (auto* tabs = qobject_cast<UI::TTabWnd*>(m_framework->GetObject(kElementTab)))
        for (int tab = 0; tab < tabs->GetTabCount(); ++tab)
            tabs->SetTabIcon(tab, PaneTabIcon(tab));
    if (CProjectTreeView* tree = GetTreeView()) {
        tree->SetContextMenu(m_treeMenu);
        tree->SetEnsureFavorites([this] { EnsureEleFavorite(this); });
        tree->SetEndOpenEdits([this] { EndOpenEdits(); });
    }
    if (CMerovastView* view = GetResultView())
        view->SetContextMenu(m_resultMenu);
    QList<QSplitter*> splitters = centralWidget()->findChildren<QSplitter*>();
    // findChildren returns descendants but not the widget it is called on, so the outer splitter
    // has to be added by hand.
    if (auto* main = qobject_cast<QSplitter*>(centralWidget()))
        splitters << main;
    // After the first move the show and resize handlers leave the sizes alone for the rest of the
    // frame's life.
    for (QSplitter* splitter : splitters)
        connect(splitter, &QSplitter::splitterMoved, this, [this] { m_panesMovedByUser = true; });
    ResizePanes();
    return true;
}

// Gives the left column a third of the width and the tree 61.8% of the height. Does nothing until
// both splitters exist.
void CMainFrame::ResizePanes()
{
    auto* outer = qobject_cast<UI::CSplitterWnd*>(m_framework->GetObject(kMainSplitter));
    auto* inner = qobject_cast<UI::CSplitterWnd*>(m_framework->GetObject(kLeftSplitter));
    if (!outer || !inner)
        return;
    // Shares of the frame's whole client area, menu and bars included, not of the part below
    // the bars that the splitters fill.
    const QSize client = size();
    // At 1200 by 800 the column gets 400 and the tree row int(494.4) = 494. At a width of 20 the
    // third would be 6, so the minimum of 10 applies.
    outer->SetColumnInfo(0, std::max(client.width() / 3, 10), 10);
    outer->RecalcLayout();
    inner->SetRowInfo(0, std::max(int(client.height() * 0.618), 100), 100);
    inner->RecalcLayout();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Resizes that arrive while the frame is hidden are skipped, so the shares are worked out
    // again here from the size it is shown with.
    if (!m_panesMovedByUser)
        ResizePanes();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!m_panesMovedByUser && isVisible())
        ResizePanes();
}

CProjectTreeView* CMainFrame::GetTreeView() const
{
    // The cast gives null when the framework has no such object or it is of another class, so
    // callers of this getter and the ones below test the result.
    return qobject_cast<CProjectTreeView*>(m_framework->GetObject(kTreePane));
}

CMerovastView* CMainFrame::GetResultView() const
{
    return qobject_cast<CMerovastView*>(m_framework->GetObject(kResultPane));
}

CMyPropView* CMainFrame::GetPropView() const
{
    return qobject_cast<CMyPropView*>(m_framework->GetObject(kPropertyTab));
}

CTotalView* CMainFrame::GetTotalView() const
{
    return qobject_cast<CTotalView*>(m_framework->GetObject(kTotalTab));
}

CParamView* CMainFrame::GetParamView() const
{
    return qobject_cast<CParamView*>(m_framework->GetObject(kParamTab));
}

void CMainFrame::InitialUpdateFrame()
{
    // The property pane receives its host before the tree is filled. A pane that is missing is
    // skipped.
    if (CMyPropView* property = GetPropView())
        property->OnInitialUpdate();
    if (CProjectTreeView* tree = GetTreeView())
        tree->OnInitialUpdate();
}

// --- IChangeUICtrlOfMVC ---

IPropViewUI* CMainFrame::GetPropViewUI()
{
    // Converting to the interface keeps a null pointer null, so a missing pane reaches the caller
    // as null here and in the next three methods.
    return GetPropView();
}

IResultRowsUI* CMainFrame::GetResultRowsUI()
{
    return GetResultView();
}

UI::vlTreeCtrlBase* CMainFrame::GetTreeUI()
{
    return GetTreeView();
}

report::ITotalPageView* CMainFrame::GetTotalPageView()
{
    return GetTotalView();
}

void CMainFrame::ShowResultCtrl(bool show)
{
    if (CMerovastView* view = GetResultView())
        view->ShowResultCtrl(show);
}

void CMainFrame::EditProperty()
{
}

IParamGridView* CMainFrame::GetParamGrid()
{
    CParamView* view = GetParamView();
    return view ? view->GetGrid() : nullptr;
}

} // namespace merovast

#include "MainFrameLayout.moc"
