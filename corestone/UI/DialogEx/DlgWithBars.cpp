/*
 * Gives a dialog a tool bar, a status bar and commands that are routed by numeric id.
 * CreateDialogBars makes the bars and starts a 100 ms timer, whose ticks let the handlers in
 * m_updates set the state of buttons and panes. A triggered action goes to OnCommand, which looks
 * up its handler in m_commands, so a button and a menu item with the same id do the same thing.
 * Status-tip events, menu hovering and SetMessageString all write to the one message pane. The
 * bars lie outside the dialog's layout, so showing or hiding one must go together with MakeRoom
 * and RepositionBars.
 */
#include "corestone/UI/DialogEx/DlgWithBars.h"

#include "corestone/UI/controls/MyCmdUI.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimerEvent>
#include <QToolBar>

CDlgWithBars::CDlgWithBars(unsigned templateId, QWidget* parent)
    : QDialog(parent)
    , m_templateId(templateId)
{
    // Without tracking, move events come only while a button is pressed, and mouseMoveEvent could
    // not put the idle message back.
    setMouseTracking(true);
    MapCommand(ID_VIEW_TOOLBAR, [this] { ToggleToolBar(); });
    MapCommand(ID_VIEW_STATUS_BAR, [this] { ToggleStatusBar(); });
    MapUpdateCommandUI(ID_VIEW_TOOLBAR, [this](UI::CMyCmdUI& ui) {
        ui.Enable(true);
        // isHidden tells the bar's own state; isVisible would also be false while the dialog
        // itself is not yet shown.
        ui.SetCheck(m_toolBar && !m_toolBar->isHidden());
    });
    MapUpdateCommandUI(ID_VIEW_STATUS_BAR, [this](UI::CMyCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_statusBar && !m_statusBar->isHidden());
    });
    // Qt does not tell whether a lock key is on, so the panes stay disabled.
    for (unsigned id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        MapUpdateCommandUI(id, [](UI::CMyCmdUI& ui) { ui.Enable(false); });
}

CDlgWithBars::~CDlgWithBars() = default;

// A null string means that the id is unknown: CreateDialogBars refuses such a pane and
// SetMessageString leaves the text alone. An override should pass ids it does not know on to this
// one.
QString CDlgWithBars::LoadString(unsigned id) const
{
    switch (id) {
    case AFX_IDS_IDLEMESSAGE: return QStringLiteral("就绪");
    case ID_INDICATOR_CAPS: return QStringLiteral("CAP");
    case ID_INDICATOR_NUM: return QStringLiteral("NUM");
    case ID_INDICATOR_SCRL: return QStringLiteral("SCRL");
    case ID_VIEW_TOOLBAR: return QStringLiteral("显示或隐藏工具栏\n切换工具栏");
    case ID_VIEW_STATUS_BAR: return QStringLiteral("显示或隐藏状态栏\n切换状态栏");
    default: return QString();
    }
}

namespace {

// "prompt\ntip": the line break is looked for from the second character on.
std::pair<QString, QString> splitPromptTip(const QString& text)
{
    // "Open\nOpen file" gives "Open" and "Open file". A text without a line break gives two null
    // strings, not a prompt without a tip.
    const qsizetype at = text.size() > 1 ? text.indexOf(u'\n', 1) : -1;
    if (at < 0)
        return {QString(), QString()};
    return {text.left(at), text.mid(at + 1)};
}

} // namespace

void CDlgWithBars::MapCommand(unsigned id, std::function<void()> handler)
{
    // Mapping an id again replaces its handler, so a derived dialog can take over the bar commands
    // mapped in the constructor.
    m_commands[id] = std::move(handler);
}

void CDlgWithBars::MapUpdateCommandUI(unsigned id, std::function<void(UI::CMyCmdUI&)> handler)
{
    m_updates[id] = std::move(handler);
}

QAction* CDlgWithBars::CommandAction(unsigned id, const QString& text, const QIcon& icon)
{
    auto* action = new QAction(icon, text, this);
    action->setData(id);
    // The text is cut to 255 characters before it is split, so the limit covers prompt and tip
    // together.
    const auto [prompt, tip] = splitPromptTip(LoadString(id).left(255));
    action->setStatusTip(prompt);
    action->setToolTip(tip);
    // Only the id is captured and the handler is looked up on each trigger, so a command may be
    // mapped after its action is made.
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // emplace keeps an existing entry: a second action for the same id works too, but
    // GetCommandAction goes on giving the first.
    m_actions.emplace(id, action);
    return action;
}

QAction* CDlgWithBars::GetCommandAction(unsigned id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QLabel* CDlgWithBars::GetIndicatorPane(unsigned id) const
{
    const auto it = m_panes.find(id);
    return it == m_panes.end() ? nullptr : it->second.first;
}

bool CDlgWithBars::CreateDialogBars(bool toolTips, bool statusBar, const unsigned* indicators, int indicatorCount,
    unsigned toolBarResource, unsigned toolBarStyle)
{
    if (toolTips)
        m_bToolTips = true;
    if (statusBar && !m_statusBar) {
        static const unsigned defaults[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!indicators) {
            indicators = defaults;
            indicatorCount = 4;
        }
        // All ids are checked before the status bar is made, so an unknown one returns false
        // without leaving a half-filled bar.
        for (int i = 0; i < indicatorCount; ++i)
            if (indicators[i] != ID_SEPARATOR && LoadString(indicators[i]).isNull())
                return false;
        m_statusBar = new QStatusBar(this);
        m_statusBar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
        m_statusBar->setSizeGripEnabled(false);
        for (int i = 0; i < indicatorCount; ++i) {
            const unsigned id = indicators[i];
            // The first entry becomes the stretching message pane whatever its id is, which is why
            // the default list starts with a separator.
            if (i == 0) {
                m_messagePane = new QLabel(m_statusBar);
                m_statusBar->addWidget(m_messagePane, 1);
                continue;
            }
            auto* pane = new QLabel(LoadString(id), m_statusBar);
            pane->setEnabled(false);
            pane->setFrameShape(QFrame::Panel);
            pane->setFrameShadow(QFrame::Sunken);
            m_statusBar->addPermanentWidget(pane);
            // Update handlers work on actions, not labels. Each pane therefore gets an action of
            // its own, and the changed signal copies the enabled state to the label.
            auto* state = new QAction(this);
            state->setEnabled(false);
            connect(state, &QAction::changed, pane, [pane, state] { pane->setEnabled(state->isEnabled()); });
            m_panes[id] = {pane, state};
        }
        m_bStatusBar = true;
        ShowIdleMessage();
    }
    if (toolBarResource != 0 && !m_toolBar) {
        CDlgToolBarResource resource;
        if (!LoadToolBar(toolBarResource, resource))
            return false;
        m_toolBar = new QToolBar(this);
        m_toolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
        m_toolBar->setMovable(false);
        m_toolBar->setIconSize(resource.buttonSize);
        // Counts images, not entries, since separators have none in the strip. With 16-pixel
        // buttons and the ids A, 0, B, A is cut at x = 0 and B at x = 16.
        int image = 0;
        for (unsigned id : resource.ids) {
            if (id == ID_SEPARATOR) {
                m_toolBar->addSeparator();
                continue;
            }
            const QRect piece(image * resource.buttonSize.width(), 0, resource.buttonSize.width(), resource.buttonSize.height());
            ++image;
            QAction* action = CommandAction(id, QString(), QIcon(resource.strip.copy(piece)));
            m_toolBar->addAction(action);
            // The filter lets eventFilter hold back the tool tips of the buttons.
            if (QWidget* button = m_toolBar->widgetForAction(action))
                button->installEventFilter(this);
        }
        m_toolBar->setVisible(toolBarStyle & WS_VISIBLE);
        m_bToolBar = true;
    }
    if (m_toolBar || m_statusBar) {
        // A bar made without WS_VISIBLE counts as height 0 here; its room is made when it is first
        // toggled on.
        const int top = ToolBarHeight(), bottom = StatusBarHeight();
        MakeRoom(top, bottom);
        RepositionBars();
    }
    // Later calls keep the running timer; a timer id that was really given is never 0.
    if (!m_idleTimer)
        m_idleTimer = startTimer(100);
    return true;
}

int CDlgWithBars::ToolBarHeight() const
{
    return m_toolBar && !m_toolBar->isHidden() ? m_toolBar->sizeHint().height() : 0;
}

int CDlgWithBars::StatusBarHeight() const
{
    return m_statusBar && !m_statusBar->isHidden() ? m_statusBar->sizeHint().height() : 0;
}

void CDlgWithBars::MakeRoom(int dTop, int dBottom)
{
    // With a tool bar 26 pixels high, a top margin of 9 becomes 35 and the dialog grows by 26, so
    // the controls keep their space. Negative values undo exactly that.
    if (QLayout* layout = this->layout()) {
        // Laid-out controls move with the margins of their layout.
        QMargins m = layout->contentsMargins();
        m.setTop(m.top() + dTop);
        m.setBottom(m.bottom() + dBottom);
        layout->setContentsMargins(m);
    } else if (dTop != 0) {
        // Only direct children are moved, as their own children go with them. The bars have places
        // of their own, and child windows are positioned on the screen. Room at the bottom needs
        // no move.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == m_toolBar || child == m_statusBar || child->isWindow())
                continue;
            child->move(child->pos() + QPoint(0, dTop));
        }
    }
    if (dTop + dBottom != 0)
        resize(width(), height() + dTop + dBottom);
}

void CDlgWithBars::RepositionBars()
{
    // Hidden bars keep their old geometry, so a bar has to be made visible before this is called.
    int top = 0;
    if (m_toolBar && !m_toolBar->isHidden()) {
        top = m_toolBar->sizeHint().height();
        m_toolBar->setGeometry(0, 0, width(), top);
    }
    if (m_statusBar && !m_statusBar->isHidden()) {
        const int h = m_statusBar->sizeHint().height();
        m_statusBar->setGeometry(0, height() - h, width(), h);
    }
}

void CDlgWithBars::ToggleToolBar()
{
    if (!m_toolBar)
        return;
    const bool show = m_toolBar->isHidden();
    // The same size hint is used for showing and hiding, so the two changes of size cancel out.
    const int h = m_toolBar->sizeHint().height();
    m_toolBar->setVisible(show);
    MakeRoom(show ? h : -h, 0);
    RepositionBars();
}

void CDlgWithBars::ToggleStatusBar()
{
    if (!m_statusBar)
        return;
    const bool show = m_statusBar->isHidden();
    const int h = m_statusBar->sizeHint().height();
    m_statusBar->setVisible(show);
    MakeRoom(0, show ? h : -h);
    RepositionBars();
}

void CDlgWithBars::SetStatusText(const QString& text)
{
    if (m_messagePane)
        m_messagePane->setText(text);
}

QString CDlgWithBars::GetMessageText() const
{
    return m_messagePane ? m_messagePane->text() : QString();
}

// ID_VIEW_TOOLBAR shows the first line of its string; a string without a line break, such as
// "CAP", empties the pane. An unknown id changes no text but is still recorded as the last
// message.
unsigned CDlgWithBars::SetMessageString(unsigned id)
{
    if (id == 0) {
        SetStatusText(QString());
    } else if (id == AFX_IDS_IDLEMESSAGE) {
        SetStatusText(LoadString(id));
    } else {
        const QString text = LoadString(id);
        if (!text.isNull())
            SetStatusText(splitPromptTip(text.left(255)).first);
    }
    const unsigned previous = m_nIDLastMessage;
    m_nIDTracking = m_nIDLastMessage = id;
    return previous;
}

void CDlgWithBars::OnCommand(unsigned id)
{
    // An id without a handler is ignored.
    const auto it = m_commands.find(id);
    if (it != m_commands.end()) {
        // Copied: a handler may map commands anew.
        const auto handler = it->second;
        handler();
    }
}

// An update handler has the full say over the action. Without one, and only if the caller asks for
// it, the action is enabled exactly when a command is mapped for its id.
void CDlgWithBars::UpdateAction(QAction* action, unsigned id, bool disableIfNoHandler)
{
    const auto it = m_updates.find(id);
    if (it != m_updates.end()) {
        UI::CMyCmdUI ui(action);
        it->second(ui);
        return;
    }
    if (disableIfNoHandler)
        action->setEnabled(m_commands.count(id) != 0);
}

void CDlgWithBars::IdleUpdate()
{
    // Panes have no commands, so they pass false and keep their state when no update handler
    // exists; buttons pass true and are disabled when nothing handles them.
    if (m_statusBar)
        for (auto& [id, pane] : m_panes)
            UpdateAction(pane.second, id, false);
    if (m_toolBar)
        for (QAction* action : m_toolBar->actions())
            if (!action->isSeparator())
                UpdateAction(action, action->data().toUInt(), true);
}

void CDlgWithBars::WatchMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        // Separators and submenu titles count as id 0, which empties the pane.
        const unsigned id = action->isSeparator() || action->menu() ? 0 : action->data().toUInt();
        if (id != m_nIDLastMessage)
            SetMessageString(id);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] { ShowIdleMessage(); });
}

void CDlgWithBars::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu* sub = action->menu()) {
            const QList<QAction*> items = sub->actions();
            // A submenu has no command of its own and is updated under the id of its first item.
            // With false passed, it stays as it is unless that id has an update handler.
            const unsigned first = items.isEmpty() ? 0 : items.first()->data().toUInt();
            if (first != 0 && first != 0xFFFFFFFFu)
                UpdateAction(action, first, false);
            continue;
        }
        const unsigned id = action->data().toUInt();
        // Items without an id and those from 0xF000 up keep the state they have.
        if (id != 0 && id < 0xF000)
            UpdateAction(action, id, true);
    }
}

int CDlgWithBars::DoModal()
{
    m_bModeless = false;
    // Set before exec, because OnOK and OnCancel look at it to choose between ending the modal
    // loop and merely hiding.
    m_bModal = true;
    return exec();
}

void CDlgWithBars::OnOK()
{
    if (!UpdateData(true))
        return;
    // accept() is overridden to call OnOK, so calling it here would recurse; done() ends the loop
    // directly. A modeless dialog is only hidden and can be shown again.
    if (m_bModal)
        QDialog::done(1);
    else
        hide();
}

void CDlgWithBars::OnCancel()
{
    // Escape and the close button arrive here through reject(). The result is 2, not
    // QDialog::Rejected, which is 0.
    if (m_bModal)
        QDialog::done(2);
    else
        hide();
}

bool CDlgWithBars::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Qt sends an empty tip when the pointer leaves an action. The flag notes that the pane
        // holds a prompt, so that mouseMoveEvent can clear it too.
        if (tip.isEmpty()) {
            ShowIdleMessage();
            m_bToolPrompt = false;
        } else {
            SetStatusText(tip);
            m_bToolPrompt = true;
        }
        return true;
    }
    return QDialog::event(event);
}

bool CDlgWithBars::eventFilter(QObject* watched, QEvent* event)
{
    // Without tool tips the buttons keep quiet.
    if (event->type() == QEvent::ToolTip && !m_bToolTips)
        return true;
    return QDialog::eventFilter(watched, event);
}

void CDlgWithBars::resizeEvent(QResizeEvent* event)
{
    // No layout manages the bars, so they have to be fitted to the new size here.
    RepositionBars();
    QDialog::resizeEvent(event);
}

void CDlgWithBars::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bToolPrompt) {
        ShowIdleMessage();
        m_bToolPrompt = false;
    }
    QDialog::mouseMoveEvent(event);
}

void CDlgWithBars::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_idleTimer) {
        IdleUpdate();
        return;
    }
    QDialog::timerEvent(event);
}
