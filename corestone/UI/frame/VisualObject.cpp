/*
 * Builds the nodes of a frame's layout and answers questions about them. The public constructors
 * choose a kind and keep the creation parameters; no window is made here. The tests for tab,
 * splitter and view look at the live windows instead of the kind, so their answers change as
 * windows come and go. Requests to activate, enable or show are passed to the framework with the
 * object itself as argument, and fail while it has none.
 */
#include "corestone/UI/frame/VisualObject.h"

#include "corestone/UI/frame/SplitterWnd.h"
#include "corestone/UI/frame/TabWnd.h"
#include "corestone/UI/frame/VisualFramework.h"
#include "corestone/UI/frame/WndClass.h"

#include <QPixmap>

namespace UI {

TVisualObject::TVisualObject(int kind, std::uint32_t id, CCreateContext* context)
    : m_kind(kind)
    , m_id(id)
    , m_pContext(context)
{
}

TVisualObject::TVisualObject(std::uint32_t id, CCreateContext* context, const TWndClass* cls)
    : TVisualObject(KIND_VIEW, id, context)
{
    m_pClass = cls;
}

// The class decides the kind: a tab window class gives KIND_TAB_WINDOW, a view class
// KIND_VIEW_ON_TAB. A null class, or one that is neither, leaves KIND_NONE.
TVisualObject::TVisualObject(std::uint32_t id, const QString& title, CCreateContext* context, const TWndClass* cls,
    std::uint32_t style)
    : TVisualObject(KIND_NONE, id, context)
{
    if (cls && cls->IsTabWindow())
        m_kind = KIND_TAB_WINDOW;
    else if (cls && cls->IsView())
        m_kind = KIND_VIEW_ON_TAB;
    m_title = title;
    m_pClass = cls;
    m_style = style;
}

TVisualObject::TVisualObject(std::uint32_t id, const QString& title, int rows, int cols, CCreateContext* context,
    std::uint32_t style)
    : TVisualObject(KIND_SPLITTER, id, context)
{
    m_title = title;
    m_rows = rows;
    m_cols = cols;
    m_style = style;
}

TVisualObject::TVisualObject(std::uint32_t id, int row, int col, CCreateContext* context, const TWndClass* cls,
    QSize size, std::uint32_t style)
    : TVisualObject(KIND_VIEW_IN_PANE, id, context)
{
    m_row = row;
    m_col = col;
    m_pClass = cls;
    m_size = size;
    m_style = style;
}

TVisualObject::TVisualObject(std::uint32_t id, int row, int col, int rows, int cols, CCreateContext* context,
    std::uint32_t style)
    : TVisualObject(KIND_SPLITTER_IN_PANE, id, context)
{
    m_row = row;
    m_col = col;
    m_rows = rows;
    m_cols = cols;
    m_style = style;
}

TVisualObject::TVisualObject(const TVisualObject& other)
{
    *this = other;
}

// The window pointers, owner and framework are copied as they are, so both objects then refer to
// the same window. The target keeps its own description and children, and is not entered in the
// owner's child list.
TVisualObject& TVisualObject::operator=(const TVisualObject& other)
{
    if (this == &other)
        return *this;
    m_kind = other.m_kind;
    m_id = other.m_id;
    m_pWnd = other.m_pWnd;
    m_pParentWnd = other.m_pParentWnd;
    m_title = other.m_title;
    m_rows = other.m_rows;
    m_cols = other.m_cols;
    m_row = other.m_row;
    m_col = other.m_col;
    m_pContext = other.m_pContext;
    m_pClass = other.m_pClass;
    m_size = other.m_size;
    m_bEnabled = other.m_bEnabled;
    m_style = other.m_style;
    m_hotKey = other.m_hotKey;
    m_icon = other.m_icon;
    m_pOwner = other.m_pOwner;
    m_pFramework = other.m_pFramework;
    return *this;
}

TVisualObject::~TVisualObject() = default;

bool TVisualObject::SetIcon(const QString& path)
{
    if (path.isEmpty()) {
        m_icon = QIcon();
        return true;
    }
    // To replace an icon, clear it first with an empty path.
    if (!m_icon.isNull())
        return false;
    const QPixmap image(path);
    if (image.isNull())
        return false;
    // The aspect ratio is given up to fill the square: a 32 x 16 image is squeezed to half its
    // width.
    m_icon = QIcon(image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return true;
}

// Also true while there is no window, since both tests then fail; IsView() differs in requiring
// one.
bool TVisualObject::CanFocus() const
{
    return !IsSplitterWindow() && !IsTabWindow();
}

bool TVisualObject::IsTabPane() const
{
    return qobject_cast<TTabWnd*>(m_pParentWnd.data()) != nullptr;
}

bool TVisualObject::IsTabWindow() const
{
    return qobject_cast<TTabWnd*>(m_pWnd.data()) != nullptr;
}

bool TVisualObject::IsSplitterPane() const
{
    return qobject_cast<CSplitterWnd*>(m_pParentWnd.data()) != nullptr;
}

bool TVisualObject::IsSplitterWindow() const
{
    return qobject_cast<CSplitterWnd*>(m_pWnd.data()) != nullptr;
}

bool TVisualObject::IsView() const
{
    return m_pWnd && !IsSplitterWindow() && !IsTabWindow();
}

bool TVisualObject::IsEnabled(bool& enabled) const
{
    enabled = m_bEnabled;
    return true;
}

// Deleting a widget deletes its child widgets too, and the QPointers to them become null by
// themselves. The explicit reset matters when the window is to live on.
void TVisualObject::Destroy(bool destroyWindow)
{
    if (destroyWindow)
        delete m_pWnd.data();
    m_pWnd = nullptr;
}

bool TVisualObject::SetActiveTab()
{
    return m_pFramework && m_pFramework->SetActiveTab(this);
}

bool TVisualObject::SetActivePane()
{
    return m_pFramework && m_pFramework->SetActivePane(this);
}

bool TVisualObject::Enable(bool enable)
{
    return m_pFramework && m_pFramework->Enable(this, enable);
}

bool TVisualObject::EnableTab(bool enable)
{
    return m_pFramework && m_pFramework->EnableTab(this, enable);
}

bool TVisualObject::ShowTab(bool show)
{
    return m_pFramework && m_pFramework->ShowTab(this, show);
}

// The framework takes a non-const pointer, hence the cast. Without a framework the result is false
// and `enabled` is left untouched.
bool TVisualObject::IsTabEnabled(bool& enabled) const
{
    return m_pFramework && m_pFramework->IsTabEnabled(const_cast<TVisualObject*>(this), enabled);
}

bool TVisualObject::IsTabVisible(bool& visible) const
{
    return m_pFramework && m_pFramework->IsTabVisible(const_cast<TVisualObject*>(this), visible);
}

} // namespace UI
