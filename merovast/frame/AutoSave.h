#pragma once

#include "corestone/services/FuncFiniTime.h"

namespace merovast {

// The ten-minute save: a modified project with a file is saved as File/Save saves it, one
// without a file gets a reminder. The frame's timer calls OnTimer; the clock is monotonic and
// 64-bit, so neither a change of the wall clock nor a long-running session upsets it.
class CAutoSave {
public:
    static constexpr int kTimerId = 1;
    static constexpr int kPeriodMs = 600000;

    // What the timer acts on: the frame's active document.
    class ITarget {
    public:
        virtual ~ITarget() = default;
        // Ends an open edit, so that the save holds what the screen shows.
        virtual void EndOpenEdits() = 0;
        virtual bool IsModified() const = 0;
        virtual bool HasPathName() const = 0;
        // Saves as File/Save does (backups included).
        virtual void Save() = 0;
        // Tells the user to save; returns when the user has closed the message.
        virtual void Remind() = 0;
    };

    // The clock counts from here.
    explicit CAutoSave(ITarget& target);

    // One timer tick. True when it saved or reminded. Nothing happens before the period has
    // passed since the last action, while an earlier action still runs (its reminder box
    // open), or while the document, an open edit ended, is unmodified.
    bool OnTimer();

    quint64 GetLastCheck() const { return m_lastCheck.GetStart(); }

private:
    ITarget& m_target;
    misc::CFuncFiniTime m_lastCheck;
    bool m_running = false;
};

} // namespace merovast
