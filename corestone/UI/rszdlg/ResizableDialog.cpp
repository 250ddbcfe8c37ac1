/*
 * Sets the dialog up when the program shows it and winds it down when the program hides it, with
 * m_bInitDone marking the time between. Only in that time do resizes rearrange the layout and
 * changed limits reach the window. Placement is loaded when saving is switched on and saved at the
 * hide.
 */
#include "corestone/UI/rszdlg/ResizableDialog.h"

#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

namespace UI::rszdlg {

CResizableDialog::CResizableDialog(QWidget* parent)
    : QDialog(parent)
{
    setSizeGripEnabled(false); // the dialog draws its own grip
    InitGrip();
}

CResizableDialog::~CResizableDialog() = default;

void CResizableDialog::EnableSaveRestore(const QString& section, bool rectOnly)
{
    m_sSection = section;
    m_bRectOnly = rectOnly;
    m_bEnableSaveRestore = true;
    LoadPlacement(m_sSection, m_bRectOnly);
}

bool CResizableDialog::OnInitDialog()
{
    // The size it first opened with, not the one a user left it at before it was hidden.
    if (!m_openingSize.isValid())
        m_openingSize = size();
    SetMinTrackSize(m_openingSize);
    UpdateGripPos();
    m_bInitDone = true;
    // Limits set earlier were not applied, as MinMaxChanged waits for the flag set just above.
    applyMinMax();
    return true;
}

void CResizableDialog::OnDestroy()
{
    if (m_bEnableSaveRestore)
        SavePlacement(m_sSection, m_bRectOnly);
    RemoveAllAnchors();
    m_bInitDone = false;
}

void CResizableDialog::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, such as a restore after minimising, and must
    // not run the set-up again.
    if (!event->spontaneous() && !m_bInitDone)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CResizableDialog::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && m_bInitDone)
        OnDestroy();
    QDialog::hideEvent(event);
}

void CResizableDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!m_bInitDone || isMinimized())
        return;
    UpdateGripPos();
    ArrangeLayout();
}

void CResizableDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        UpdateGripPos();
}

void CResizableDialog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(ClipChildren(event->region()));
    painter.fillRect(rect(), palette().window());
}

void CResizableDialog::MinMaxChanged()
{
    if (m_bInitDone)
        applyMinMax();
}

void CResizableDialog::applyMinMax()
{
    MINMAXINFO info;
    // Starts from no limits, so whatever MinMaxInfo leaves untouched stays free.
    info.ptMinTrackSize = QPoint(0, 0);
    info.ptMaxTrackSize = QPoint(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    MinMaxInfo(&info);
    setMinimumSize(info.ptMinTrackSize.x(), info.ptMinTrackSize.y());
    setMaximumSize(info.ptMaxTrackSize.x(), info.ptMaxTrackSize.y());
}

} // namespace UI::rszdlg
