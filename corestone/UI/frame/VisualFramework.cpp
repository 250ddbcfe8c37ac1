/*
 * Builds a frame's windows from a tree of layout objects and then steers which view is active.
 * Objects are entered with Add, parents before children; the map owns them by id, while m_objects
 * lists just the top-level ones. Create walks the tree, makes the windows inside one another,
 * activates the first view and hooks into the application. From then on key presses and focus
 * changes are traced back to an object, and Destroy unhooks before it takes the tree down.
 */
#include "corestone/UI/frame/VisualFramework.h"

#include "corestone/UI/frame/FrameWnd.h"
#include "corestone/UI/frame/SplitterWnd.h"
#include "corestone/UI/frame/TabWnd.h"
#include "corestone/UI/frame/VisualFormView.h"
#include "corestone/UI/frame/VisualObject.h"
#include "corestone/UI/frame/WndClass.h"

#include <QApplication>
#include <QKeyEvent>

namespace UI {
namespace {

// The control id that makes a frame lay a tab window out like a control bar.
constexpr unsigned TabWindowId = 9592;

// A hot key of 0 means none. Letters match in either case: 'a' becomes 'A', 65, which is
// Qt::Key_A.
bool isHotKey(char hotKey, int key)
{
    return hotKey != 0 && QChar::fromLatin1(hotKey).toUpper().unicode() == key;
}

} // namespace

TVisualFramework::TVisualFramework() = default;

TVisualFramework::~TVisualFramework()
{
    if (!m_objectMap.empty())
        Destroy();
}

// Takes ownership on success alone: a null object or an id already in use leaves `owned` with the
// caller.
bool TVisualFramework::enter(TVisualObject* object, std::unique_ptr<TVisualObject>& owned)
{
    if (!object || m_objectMap.count(object->GetID()))
        return false;
    object->m_pFramework = this;
    m_objectMap.emplace(object->GetID(), std::move(owned));
    return true;
}

bool TVisualFramework::Add(std::unique_ptr<TVisualObject>& object)
{
    TVisualObject* raw = object.get();
    if (!enter(raw, object))
        return false;
    m_objects.push_back(raw);
    return true;
}

bool TVisualFramework::Add(TVisualObject* parent, std::unique_ptr<TVisualObject>& child)
{
    TVisualObject* raw = child.get();
    // The lookup by id makes sure that the parent itself belongs to this framework, not merely
    // that its id is known.
    if (!parent || Get(parent->GetID()) != parent || !enter(raw, child))
        return false;
    raw->m_pOwner = parent;
    parent->m_children.push_back(raw);
    return true;
}

CSplitterWnd* TVisualFramework::CreateSplitter(std::uint32_t)
{
    return new CSplitterWnd;
}

bool TVisualFramework::Create(QWidget* frame)
{
    m_pFrame = frame;
    if (IsMDIChildFrame(frame))
        m_bEnableCtrlTab = false;
    // A top-level object that can't be made ends the build with false; windows already made stay
    // as they are.
    for (TVisualObject* object : m_objects)
        if (object->GetKind() == TVisualObject::KIND_NONE || !createObject(object, frame))
            return false;

    // Activates the first view with a window that the map gives; the loop ends there even if the
    // view refuses.
    for (const auto& [id, object] : m_objectMap)
        if (object->GetWnd() && !object->IsSplitterWindow() && !object->IsTabWindow()) {
            SetActivePane(object.get());
            break;
        }
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
        // Clicking into a view makes it the active one, as activating it would.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            for (QWidget* w = now; w && w != m_pFrame; w = w->parentWidget())
                if (TVisualObject* object = Get(w); object && object->IsView()) {
                    // The focus is not taken, as that could move it from the control just clicked
                    // to the view itself.
                    SetActiveView(m_pFrame, w, false);
                    return;
                }
        });
    }
    return true;
}

// Makes the object's window inside `parent`, then its children inside that window. What the parent
// is decides which kinds can work: a pane kind needs a splitter, a view on a tab needs a tab
// window. If they don't match, no window is made and the result is false.
bool TVisualFramework::createObject(TVisualObject* object, QWidget* parent)
{
    object->m_pParentWnd = parent;
    auto* parentTab = qobject_cast<TTabWnd*>(parent);
    auto* parentSplitter = qobject_cast<CSplitterWnd*>(parent);
    const bool inFrame = parent && (parent == m_pFrame || IsFrameWnd(parent));
    CCreateContext* context = object->GetContext();
    QWidget* window = nullptr;

    switch (object->GetKind()) {
    case TVisualObject::KIND_SPLITTER: {
        if (!parentTab && !inFrame)
            break;
        CSplitterWnd* splitter = CreateSplitter(object->GetID());
        if (!splitter)
            break;
        if (parentTab) {
            window = parentTab->CreatePane(object->GetTitle(), object->GetRows(), object->GetCols(), splitter, 0);
            if (window)
                parentTab->SetTabIcon(parentTab->GetTabIndex(window), object->GetIcon());
        } else if (splitter->CreateStatic(parent, object->GetRows(), object->GetCols())) {
            SetFramePane(parent, splitter);
            window = splitter;
        }
        // A splitter that failed to become a grid has no parent yet, so it has to be freed here.
        if (!window)
            delete splitter;
        break;
    }
    case TVisualObject::KIND_VIEW_IN_PANE:
        if (parentSplitter)
            window = parentSplitter->CreateView(object->GetRow(), object->GetCol(), object->GetClass(),
                object->GetSize(), context);
        break;
    case TVisualObject::KIND_SPLITTER_IN_PANE: {
        // The place is checked before the splitter is made. CreateStatic doesn't attach a splitter
        // to a parent splitter; SetPane does that, and deletes the widget that held the place.
        if (!parentSplitter || !parentSplitter->GetPane(object->GetRow(), object->GetCol()))
            break;
        CSplitterWnd* splitter = CreateSplitter(object->GetID());
        if (splitter && splitter->CreateStatic(parentSplitter, object->GetRows(), object->GetCols())) {
            splitter->setFrameShape(QFrame::Box);
            parentSplitter->SetPane(object->GetRow(), object->GetCol(), splitter);
            window = splitter;
        } else {
            delete splitter;
        }
        break;
    }
    case TVisualObject::KIND_TAB_WINDOW:
        if (parentTab) {
            window = parentTab->CreatePane(object->GetTitle(), object->GetClass(), context);
            if (window)
                parentTab->SetTabIcon(parentTab->GetTabIndex(window), object->GetIcon());
        } else if (QWidget* made = object->GetClass() ? object->GetClass()->CreateObject(context) : nullptr) {
            auto* tab = qobject_cast<TTabWnd*>(made);
            if (tab && tab->Create(parent, QRect(), TabWindowId)) {
                // TTabWnd::Create has already done this for a parent that IsFrameWnd accepts; this
                // covers the framework's own frame when it isn't one.
                if (inFrame && !IsFrameWnd(parent))
                    SetFramePane(parent, tab);
                window = tab;
            } else {
                delete made;
            }
        }
        break;
    case TVisualObject::KIND_VIEW_ON_TAB:
        if (parentTab) {
            window = parentTab->CreatePane(object->GetTitle(), object->GetClass(), context);
            if (window)
                parentTab->SetTabIcon(parentTab->GetTabIndex(window), object->GetIcon());
        }
        break;
    case TVisualObject::KIND_VIEW:
        if (object->GetClass()) {
            if (context)
                context->m_pNewViewClass = object->GetClass();
            window = object->GetClass()->CreateObject(context);
            if (window && inFrame) {
                SetFramePane(parent, window);
            } else if (window) {
                window->setParent(parent);
                window->show();
            }
        }
        break;
    default:
        break;
    }
    if (!window)
        return false;
    // Set before the children are made, because they use this window as their parent and lookups
    // by window depend on it.
    object->m_pWnd = window;

    if (object->GetKind() != TVisualObject::KIND_SPLITTER_IN_PANE) {
        if (auto* tab = qobject_cast<TTabWnd*>(window)) {
            if (object->GetStyle() & TVOS_TOP)
                tab->SetTabPos(TTabWnd::TP_TOP);
            else if (object->GetStyle() & TVOS_BOTTOM)
                tab->SetTabPos(TTabWnd::TP_BOTTOM);
            // SetTabPos only stores the side; ResizeTab moves panes and tabs to it.
            tab->ResizeTab();
        }
        if (parentTab && (object->GetStyle() & TVOS_ACTIVE))
            parentTab->SetActivePane(parentTab->GetTabIndex(window), true);
    }
    createChildren(object);
    return true;
}

// Results of the children are ignored: a child that fails has no window, its own children are not
// tried, and its siblings still go ahead.
void TVisualFramework::createChildren(TVisualObject* object)
{
    for (TVisualObject* child : object->GetChildren())
        if (child->GetKind() != TVisualObject::KIND_NONE)
            createObject(child, object->GetWnd());
}

void TVisualFramework::destroyObject(TVisualObject* object)
{
    if (!object->IsTabWindow() && !object->IsSplitterWindow()) {
        object->Destroy(false); // views go with their parent windows
        return;
    }
    for (TVisualObject* child : object->GetChildren())
        destroyObject(child);
    object->Destroy(true);
}

void TVisualFramework::Destroy()
{
    // Unhooked first, so that keys and focus changes during the teardown don't reach objects about
    // to go.
    if (m_filtering) {
        qApp->removeEventFilter(this);
        disconnect(qApp, nullptr, this, nullptr);
        m_filtering = false;
    }
    for (TVisualObject* object : m_objects)
        destroyObject(object);
    m_objects.clear();
    m_objectMap.clear();
}

TVisualObject* TVisualFramework::Get(std::uint32_t id) const
{
    const auto found = m_objectMap.find(id);
    return found != m_objectMap.end() ? found->second.get() : nullptr;
}

TVisualObject* TVisualFramework::Get(const QWidget* window) const
{
    // Objects without a window would otherwise match null.
    if (!window)
        return nullptr;
    for (const auto& [id, object] : m_objectMap)
        if (object->GetWnd() == window)
            return object.get();
    return nullptr;
}

QWidget* TVisualFramework::GetObject(std::uint32_t id) const
{
    TVisualObject* object = Get(id);
    return object ? object->GetWnd() : nullptr;
}

std::uint32_t TVisualFramework::GetObject(const QWidget* window) const
{
    TVisualObject* object = Get(window);
    return object ? object->GetID() : 0;
}

TVisualObject* TVisualFramework::GetActivePane() const
{
    return Get(GetActiveView(m_pFrame));
}

TVisualObject* TVisualFramework::GetActiveTab(TVisualObject* tabWindow) const
{
    if (!IsTabWindow(tabWindow))
        return nullptr;
    auto* tab = static_cast<TTabWnd*>(tabWindow->GetWnd());
    return Get(tab->GetTabWnd(tab->GetTabIndex()));
}

bool TVisualFramework::IsTabPane(const TVisualObject* object) const
{
    return object && object->IsTabPane();
}

bool TVisualFramework::IsTabWindow(const TVisualObject* object) const
{
    return object && object->IsTabWindow();
}

bool TVisualFramework::IsSplitterPane(const TVisualObject* object) const
{
    return object && object->IsSplitterPane();
}

bool TVisualFramework::IsSplitterWindow(const TVisualObject* object) const
{
    return object && object->IsSplitterWindow();
}

bool TVisualFramework::IsView(const TVisualObject* object) const
{
    return object && object->IsView();
}

bool TVisualFramework::IsEnabled(const TVisualObject* object, bool& enabled) const
{
    return object && object->IsEnabled(enabled);
}

TTabWnd* TVisualFramework::tabOf(const TVisualObject* object) const
{
    return object ? qobject_cast<TTabWnd*>(object->GetParentWnd()) : nullptr;
}

// Opens the tabs around a view from the outside in, then makes it the frame's active view. For a
// view in an inner tab window that is itself on a tab of an outer one, the chain is view, inner,
// outer; walked backwards, the outer switches to the inner and the inner then to the view. Steps
// whose owner is a splitter need no switch. A refusal further in ends it with false, while outer
// tabs already switched stay so.
bool TVisualFramework::SetActivePane(TVisualObject* object)
{
    bool enabled = false;
    if (!object || object->IsSplitterWindow() || object->IsTabWindow() || !object->IsEnabled(enabled) || !enabled)
        return false;
    std::vector<TVisualObject*> chain;
    for (TVisualObject* up = object; up; up = up->GetOwner())
        chain.push_back(up);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        TVisualObject* owner = (*it)->GetOwner();
        if (auto* tab = owner ? qobject_cast<TTabWnd*>(owner->GetWnd()) : nullptr)
            if (!tab->SetActivePane(tab->GetTabIndex((*it)->GetWnd()), true))
                return false;
    }
    SetActiveView(m_pFrame, object->GetWnd());
    return true;
}

// Switches just the object's own tab; the tabs around it and the frame's active view are not set.
bool TVisualFramework::SetActiveTab(TVisualObject* object)
{
    TTabWnd* tab = tabOf(object);
    return tab && tab->SetActivePane(tab->GetTabIndex(object->GetWnd()), false);
}

bool TVisualFramework::Enable(TVisualObject* object, bool enable)
{
    if (!IsView(object))
        return false;
    // The state is kept in three places: the object, its window and the tab item. The last matters
    // because switching tabs sets the pane's enabled state from it.
    object->m_bEnabled = enable;
    object->GetWnd()->setEnabled(enable);
    if (TTabWnd* tab = tabOf(object))
        tab->Enable(tab->GetTabIndex(object->GetWnd()), enable);
    return true;
}

int TVisualFramework::tabIndexOf(const TVisualObject* object, TTabWnd*& tab) const
{
    tab = tabOf(object);
    return tab ? tab->GetTabIndex(object->GetWnd()) : -1;
}

bool TVisualFramework::EnableTab(TVisualObject* object, bool enable)
{
    TTabWnd* tab = nullptr;
    const int index = tabIndexOf(object, tab);
    // The active tab can't be disabled. An index below 0 also covers an object that is not on a
    // tab, for which `tab` is null, so it has to be tested first.
    if (index < 0 || index == tab->GetTabIndex())
        return false;
    tab->EnableTab(index, enable);
    object->m_bEnabled = enable;
    return true;
}

bool TVisualFramework::ShowTab(TVisualObject* object, bool show)
{
    TTabWnd* tab = nullptr;
    const int index = tabIndexOf(object, tab);
    if (index < 0 || index == tab->GetTabIndex())
        return false;
    tab->ShowTab(index, show);
    return true;
}

bool TVisualFramework::IsTabEnabled(TVisualObject* object, bool& enabled) const
{
    TTabWnd* tab = nullptr;
    const int index = tabIndexOf(object, tab);
    // `enabled` is left untouched when the object isn't on a tab; the return value tells whether
    // it was set.
    if (tab)
        enabled = tab->IsTabEnabled(index);
    return tab != nullptr;
}

bool TVisualFramework::IsTabVisible(TVisualObject* object, bool& visible) const
{
    TTabWnd* tab = nullptr;
    const int index = tabIndexOf(object, tab);
    if (tab)
        visible = tab->IsTabVisible(index);
    return tab != nullptr;
}

void TVisualFramework::SetFont(const QFont& font)
{
    for (const auto& [id, object] : m_objectMap) {
        QWidget* window = object->GetWnd();
        if (auto* tab = qobject_cast<TTabWnd*>(window))
            tab->SetFont(font);
        else if (qobject_cast<TVisualFormView*>(window))
            for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                child->setFont(font);
        else if (window)
            window->setFont(font);
    }
}

bool TVisualFramework::switchTab(QWidget* target, bool backwards)
{
    TVisualObject* view = nullptr;
    for (QWidget* w = target; w && w != m_pFrame && !view; w = w->parentWidget())
        if (TVisualObject* object = Get(w); object && object->IsView())
            view = object;
    // The nearest tab window above the view is the one that switches, even with splitters in
    // between.
    TVisualObject* owner = view;
    while (owner && !owner->IsTabWindow())
        owner = owner->GetOwner();
    if (!owner)
        return false;
    auto* tab = static_cast<TTabWnd*>(owner->GetWnd());
    const int count = tab->GetTabCount();
    const int start = tab->GetTabIndex();
    if (count == 0)
        return true;
    // Adding count - 1 steps back without going negative: from tab 0 of 4 the order is 3, 2, 1.
    // Tabs that are disabled, hidden or vetoed are passed over, and the search ends on reaching
    // the start.
    for (int i = (start + (backwards ? count - 1 : 1)) % count; i != start; i = (i + (backwards ? count - 1 : 1)) % count)
        if (tab->SetActivePane(i, true))
            break;
    return true;
}

bool TVisualFramework::ProcessMessage(QWidget* target, QKeyEvent* event)
{
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (modifiers & Qt::ControlModifier)) {
        if (!m_bEnableCtrlTab || target == m_pFrame)
            return false;
        // Qt reports Shift+Tab as Backtab, so either that key or the Shift modifier means
        // backwards.
        return switchTab(target, key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier));
    }
    if (modifiers & Qt::AltModifier) {
        // An object that refuses activation doesn't use up the key; another with the same hot key
        // gets its turn.
        for (const auto& [id, object] : m_objectMap)
            if (isHotKey(object->GetHotKey(), key) && SetActivePane(object.get()))
                return true;
    }
    return false;
}

bool TVisualFramework::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application and sees events of other windows too, so only key presses
    // for the frame or a widget inside it go on. isAncestorOf stops at window borders, which
    // leaves out dialogs opened above the frame.
    if (event->type() == QEvent::KeyPress && m_pFrame && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        if ((target == m_pFrame || m_pFrame->isAncestorOf(target)) && ProcessMessage(target, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace UI
