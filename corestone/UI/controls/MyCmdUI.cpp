/*
 * Passes check marks and texts to the action at once but holds back the enabled state until
 * destruction, so the last Enable call wins.
 */
#include "corestone/UI/controls/MyCmdUI.h"

#include <QAction>

namespace UI {

CMyCmdUI::CMyCmdUI(QAction* wrapped)
    : m_wrapped(wrapped)
{
}

CMyCmdUI::~CMyCmdUI()
{
    if (m_wrapped)
        m_wrapped->setEnabled(m_bEnable);
}

void CMyCmdUI::Enable(bool on)
{
    m_bEnable = on;
}

void CMyCmdUI::SetCheck(int check)
{
    if (!m_wrapped)
        return;
    // A QAction must be checkable before setChecked takes effect.
    m_wrapped->setCheckable(true);
    m_wrapped->setChecked(check != 0);
}

void CMyCmdUI::SetRadio(bool on)
{
    SetCheck(on ? 1 : 0);
}

void CMyCmdUI::SetText(const QString& text)
{
    if (m_wrapped)
        m_wrapped->setText(text);
}

} // namespace UI
