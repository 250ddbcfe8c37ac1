#pragma once

#include "corestone/services/FuncFiniTime.h"

namespace merovast {

// The ten-minute save: a modified project with a file is saved as File/Save saves it, one
// without a file gets a reminder. The frame's timer calls OnTimer; the clock is monotonic and
// 64-bit, so neither a change of the wall clock nor a long-running session upsets it.
//
// The user may be typing when the period is up: an open editor is never ended, refilled or
// robbed of the keyboard by the timer (a save's message box would take it). The save waits
// until no editor is open, and the frame then asks every kWaitMs instead of every period.
class CAutoSave {
public:
    static constexpr int kTimerId = 1;
    static constexpr int kPeriodMs = 600000;
    static constexpr int kWaitMs = 1000;

    // What the timer acts on: the frame's active document.
    class ITarget {
    public:
        virtual ~ITarget() = default;
        // Whether an editor is open (the user is typing).
        virtual bool IsEditing() const = 0;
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
    // open), while an editor is open, or while the document is unmodified.
    bool OnTimer();
    // The period is up, but an open editor holds the action back.
    bool IsWaiting() const { return m_waiting; }

    quint64 GetLastCheck() const { return m_lastCheck.GetStart(); }

private:
    ITarget& m_target;
    misc::CFuncFiniTime m_lastCheck;
    bool m_running = false;
    bool m_waiting = false;
};

} // namespace merovast
