/*
 * Gives a dialog a tool bar and a status bar that stay outside its layout and are placed by hand.
 * CreateDialogBars builds them, makes room by moving the controls and enlarging the dialog, and
 * starts the timer that drives UpdateCommandUi. Hovering over a button writes its prompt straight
 * into the message label, and the next mouse move that reaches the dialog brings the idle text
 * back. Closing runs through OnOK and OnCancel, because accept and reject are redirected to them.
 */
#include "plotpad/DialogEx/DlgWithBars.h"

#include "plotpad/dialogs/DialogRunner.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolBar>

namespace {
const QString kIdleMessage = QStringLiteral("就绪");
} // namespace

// Mouse tracking delivers move events without a pressed button, which mouseMoveEvent needs to
// clear a hover prompt.
CDlgWithBars::CDlgWithBars(QWidget* parent) : QDialog(parent) { setMouseTracking(true); }

CDlgWithBars::~CDlgWithBars() = default;

QString CDlgWithBars::promptOf(const QString& text)
{
    // The line break is looked for from the second character on.
    const qsizetype at = text.indexOf(u'\n', 1);
    return at < 0 ? QString() : text.left(at);
}

// For "Draw\nLine" the break is at 4, so promptOf gives "Draw" and this gives "Line"; without a
// break both are empty.
QString CDlgWithBars::tipOf(const QString& text)
{
    const qsizetype at = text.indexOf(u'\n', 1);
    return at < 0 ? QString() : text.mid(at + 1);
}

QString CDlgWithBars::LoadString(unsigned id) const { return id == AFX_IDS_IDLEMESSAGE ? kIdleMessage : QString(); }

bool CDlgWithBars::CreateDialogBars(bool toolTips, bool statusBar, const QStringList* indicators,
    const QList<DlgToolButton>& toolBar)
{
    m_bToolTips = toolTips;
    if (statusBar) {
        m_statusBar = new QStatusBar(this);
        m_statusBar->setSizeGripEnabled(false);
        m_message = new QLabel(this);
        m_message->setObjectName(QStringLiteral("pane0"));
        m_statusBar->addWidget(m_message, 1);
        // A null pointer selects the three default indicators, whereas an empty list gives none.
        const QStringList shown = indicators ? *indicators : QStringList {QStringLiteral("CAP"), QStringLiteral("NUM"), QStringLiteral("SCRL")};
        for (const QString& indicator : shown)
            m_statusBar->addPermanentWidget(new QLabel(indicator, m_statusBar));
        SetMessageString(AFX_IDS_IDLEMESSAGE);
    }
    if (!toolBar.isEmpty()) {
        m_toolBar = new QToolBar(this);
        m_toolBar->setIconSize(QSize(16, 15));
        m_toolBar->setMovable(false);
        for (const DlgToolButton& button : toolBar) {
            if (button.id == 0) {
                m_toolBar->addSeparator();
                continue;
            }
            const QString text = LoadString(button.id);
            QAction* action = m_toolBar->addAction(button.icon, tipOf(text));
            action->setData(button.id);
            if (toolTips)
                action->setToolTip(tipOf(text));
            connect(action, &QAction::hovered, this, [this, id = button.id] {
                const QString prompt = promptOf(LoadString(id));
                if (!prompt.isEmpty() && m_message) {
                    m_message->setText(prompt);
                    m_bToolPrompt = true;
                }
            });
            connect(action, &QAction::triggered, this, [this, id = button.id] { OnCommand(id); });
        }
    }
    if (m_toolBar || m_statusBar) {
        shiftControls(m_toolBar ? m_toolBar->sizeHint().height() : 0, m_statusBar ? m_statusBar->sizeHint().height() : 0);
        layoutBars();
    }
    m_idleTimer = startTimer(100);
    return true;
}

// With a top of 25 and a layout margin of 11, the margin becomes 36 and the dialog grows by 25, so
// the controls keep their size. Negative values take the room back.
void CDlgWithBars::shiftControls(int top, int bottom)
{
    if (QLayout* own = layout()) {
        QMargins margins = own->contentsMargins();
        margins.setTop(margins.top() + top);
        margins.setBottom(margins.bottom() + bottom);
        own->setContentsMargins(margins);
    } else {
        for (QObject* child : children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && widget != m_toolBar && widget != m_statusBar && !widget->isWindow())
                widget->move(widget->pos() + QPoint(0, top));
    }
    resize(width(), height() + top + bottom);
}

void CDlgWithBars::layoutBars()
{
    // The test is isHidden and not isVisible, because in a dialog that is not shown yet a bar can
    // be neither visible nor hidden and still needs its place.
    if (m_toolBar && !m_toolBar->isHidden())
        m_toolBar->setGeometry(0, 0, width(), m_toolBar->sizeHint().height());
    if (m_statusBar && !m_statusBar->isHidden()) {
        const int h = m_statusBar->sizeHint().height();
        m_statusBar->setGeometry(0, height() - h, width(), h);
    }
}

void CDlgWithBars::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutBars();
}

unsigned CDlgWithBars::SetMessageString(unsigned id)
{
    const unsigned previous = m_nIDLastMessage;
    QString text;
    if (id == AFX_IDS_IDLEMESSAGE)
        text = LoadString(id);
    else if (id != 0) {
        const QString full = LoadString(id);
        // An id without text leaves both the label and the stored id as they were.
        if (full.isEmpty())
            return previous;
        text = promptOf(full.left(255));
    }
    if (m_message)
        m_message->setText(text);
    m_nIDTracking = m_nIDLastMessage = id;
    return previous;
}

QString CDlgWithBars::statusText() const { return m_message ? m_message->text() : QString(); }

QAction* CDlgWithBars::buttonAction(unsigned id) const
{
    if (!m_toolBar)
        return nullptr;
    // A separator has no data, which reads as 0, so a search for id 0 would find one without the
    // second test.
    for (QAction* action : m_toolBar->actions())
        if (action->data().toUInt() == id && !action->isSeparator())
            return action;
    return nullptr;
}

void CDlgWithBars::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bToolPrompt) {
        SetMessageString(AFX_IDS_IDLEMESSAGE);
        m_bToolPrompt = false;
    }
    QDialog::mouseMoveEvent(event);
}

void CDlgWithBars::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_idleTimer)
        UpdateCommandUi();
    QDialog::timerEvent(event);
}

void CDlgWithBars::ToggleStatusBar()
{
    if (!m_statusBar)
        return;
    const int h = m_statusBar->sizeHint().height();
    const bool show = m_statusBar->isHidden();
    // The visibility changes first, because layoutBars skips a hidden bar and would leave a
    // returning one at its old place.
    m_statusBar->setVisible(show);
    shiftControls(0, show ? h : -h);
    layoutBars();
}

void CDlgWithBars::ToggleToolBar()
{
    if (!m_toolBar)
        return;
    const int h = m_toolBar->sizeHint().height();
    const bool show = m_toolBar->isHidden();
    m_toolBar->setVisible(show);
    shiftControls(show ? h : -h, 0);
    layoutBars();
}

int CDlgWithBars::DoModal()
{
    m_bModeless = false;
    m_bModal = true;
    return plotpad::runDialog(*this);
}

// A modeless dialog only hides: its owner deletes it.
void CDlgWithBars::OnOK()
{
    // A modal dialog closes without calling UpdateData; a modeless one stays open when that
    // returns false. The base class is named because the overridden accept would call OnOK again
    // without end.
    if (m_bModal || UpdateData(true))
        QDialog::accept();
}

void CDlgWithBars::OnCancel() { QDialog::reject(); }
