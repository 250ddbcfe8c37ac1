#include "merovast/frame/AutoSave.h"

namespace merovast {

CAutoSave::CAutoSave(ITarget& target)
    : m_target(target)
{
}

bool CAutoSave::OnTimer()
{
    if (m_running || !m_lastCheck.IsElapse(kPeriodMs))
        return false;
    m_waiting = m_target.IsEditing();
    if (m_waiting || !m_target.IsModified())
        return false;
    // A save that throws must not leave the timer dead for the rest of the session.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_running);
    if (m_target.HasPathName())
        m_target.Save();
    else
        m_target.Remind();
    m_lastCheck = misc::CFuncFiniTime();
    return true;
}

} // namespace merovast
