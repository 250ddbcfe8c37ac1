/*
 * Finds the frame around a widget, puts a pane into a frame and remembers which view is active in
 * it. Main windows, MDI subwindows and other top-level windows all count as frames. The active
 * view is not a member of any frame class: it sits in a small named child object, which
 * SetActiveView creates on first use and GetActiveView looks up.
 */
#include "corestone/UI/frame/FrameWnd.h"

#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

namespace UI {
namespace {

// Kept as a child of the frame, so it goes with it.
class ActiveViewHolder : public QObject {
public:
    explicit ActiveViewHolder(QWidget* frame)
        : QObject(frame)
    {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("vl_active_view"); }
    // Turns null when the view is destroyed, so GetActiveView then returns null.
    QPointer<QWidget> view;
};

ActiveViewHolder* holder(const QWidget* frame)
{
    // The holder class has no Q_OBJECT, so findChild recognises it by object name alone; no other
    // direct child of a frame may use that name. Searching direct children only keeps a nested
    // frame's holder from being taken for this one's.
    return frame ? frame->findChild<ActiveViewHolder*>(ActiveViewHolder::name(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

bool IsFrameWnd(const QWidget* window)
{
    // An MDI child needs its own test because it lives inside another window, so isWindow is false
    // for it.
    return window && (qobject_cast<const QMainWindow*>(window) || IsMDIChildFrame(window) || window->isWindow());
}

bool IsMDIChildFrame(const QWidget* window)
{
    return qobject_cast<const QMdiSubWindow*>(window) != nullptr;
}

QWidget* GetParentFrame(const QWidget* window)
{
    // The search starts at the parent, so a frame passed in gets the frame around it, not itself.
    for (QWidget* up = window ? window->parentWidget() : nullptr; up; up = up->parentWidget())
        if (IsFrameWnd(up))
            return up;
    return nullptr;
}

void SetFramePane(QWidget* frame, QWidget* pane)
{
    if (!frame || !pane)
        return;
    if (auto* main = qobject_cast<QMainWindow*>(frame)) {
        // An existing central widget is kept, since setCentralWidget would delete it; the new pane
        // then only becomes a child of the frame, outside its layout.
        if (!main->centralWidget())
            main->setCentralWidget(pane);
        else
            pane->setParent(frame);
    } else if (auto* child = qobject_cast<QMdiSubWindow*>(frame)) {
        child->setWidget(pane);
    } else {
        if (!frame->layout()) {
            auto* layout = new QVBoxLayout(frame);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        frame->layout()->addWidget(pane);
    }
    // Giving a widget a new parent hides it, so it has to be shown again.
    pane->show();
}

QWidget* GetActiveView(const QWidget* frame)
{
    ActiveViewHolder* h = holder(frame);
    return h ? h->view.data() : nullptr;
}

void SetActiveView(QWidget* frame, QWidget* view, bool focus)
{
    if (!frame)
        return;
    ActiveViewHolder* h = holder(frame);
    if (!h)
        h = new ActiveViewHolder(frame);
    // A null view clears the record but leaves the holder in place for the next call.
    h->view = view;
    if (view && focus)
        view->setFocus(Qt::OtherFocusReason);
}

} // namespace UI
