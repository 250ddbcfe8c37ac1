#include "merovast/frame/AutoSave.h"

#include <gtest/gtest.h>

using merovast::CAutoSave;

namespace {

quint64 autoSaveNow = 0;
quint64 autoSaveClock()
{
    return autoSaveNow;
}

// A document the timer acts on; a reminder may run a nested tick as a message box's loop does.
struct AutoSaveDoc : CAutoSave::ITarget {
    bool modified = true;
    bool hasPath = true;
    int saves = 0;
    int reminders = 0;
    CAutoSave* nestedTick = nullptr;
    bool nestedResult = true;
    bool editing = false;

    bool IsEditing() const override { return editing; }
    bool IsModified() const override { return modified; }
    bool HasPathName() const override { return hasPath; }
    void Save() override { ++saves; }
    void Remind() override
    {
        ++reminders;
        if (nestedTick) {
            autoSaveNow += CAutoSave::kPeriodMs;
            nestedResult = nestedTick->OnTimer();
        }
    }
};

class AutoSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Beyond what a 32-bit millisecond counter holds (49.7 days of uptime).
        autoSaveNow = 0x1'0000'0000ull + 123;
        m_previous = misc::CFuncFiniTime::SetTickSourceForTesting(autoSaveClock);
    }
    void TearDown() override { misc::CFuncFiniTime::SetTickSourceForTesting(m_previous); }

    misc::CFuncFiniTime::TickSource m_previous = nullptr;
};

} // namespace

TEST_F(AutoSaveTest, SavesAModifiedProjectOncePerPeriodPastThe32BitRange)
{
    AutoSaveDoc doc;
    CAutoSave autoSave(doc);
    const quint64 start = autoSaveNow;
    const struct {
        quint64 at;    // since the construction
        bool modified;
        bool acts;
    } ticks[] = {
        {598999, true, false},   // a second early still counts as too early
        {599001, true, true},    // the timer may fire slightly before the full period
        {600000, true, false},   // the clock restarted at the save
        {1199002, false, false}, // unmodified: nothing, and the clock does not restart
        {1199003, true, true},
    };
    int expectedSaves = 0;
    for (const auto& t : ticks) {
        autoSaveNow = start + t.at;
        doc.modified = t.modified;
        EXPECT_EQ(autoSave.OnTimer(), t.acts) << t.at;
        expectedSaves += t.acts ? 1 : 0;
        EXPECT_EQ(doc.saves, expectedSaves) << t.at;
    }
    EXPECT_EQ(autoSave.GetLastCheck(), start + 1199003);
    EXPECT_EQ(doc.reminders, 0);
}

// The user is typing: the save or the reminder waits for the editor to close, however long.
TEST_F(AutoSaveTest, AnOpenEditorHoldsTheActionBackUntilItCloses)
{
    for (const bool hasPath : {true, false}) {
        SCOPED_TRACE(hasPath ? "save" : "reminder");
        AutoSaveDoc doc;
        doc.hasPath = hasPath;
        doc.editing = true;
        CAutoSave autoSave(doc);
        const quint64 start = autoSaveNow;
        autoSaveNow += CAutoSave::kPeriodMs / 2;
        EXPECT_FALSE(autoSave.OnTimer());
        EXPECT_FALSE(autoSave.IsWaiting()) << "before the period nothing is due";
        for (const quint64 late : {0ull, 1ull, 3ull * CAutoSave::kPeriodMs}) {
            autoSaveNow = start + CAutoSave::kPeriodMs + late;
            EXPECT_FALSE(autoSave.OnTimer());
            EXPECT_TRUE(autoSave.IsWaiting());
        }
        EXPECT_EQ(doc.saves + doc.reminders, 0);
        doc.editing = false;
        EXPECT_TRUE(autoSave.OnTimer());
        EXPECT_FALSE(autoSave.IsWaiting());
        EXPECT_EQ(hasPath ? doc.saves : doc.reminders, 1);
        EXPECT_EQ(autoSave.GetLastCheck(), autoSaveNow) << "the next period counts from the save";
    }
}

TEST_F(AutoSaveTest, RemindsOnceWhileTheBoxIsOpenAndCountsAgainFromItsClosing)
{
    AutoSaveDoc doc;
    doc.hasPath = false;
    CAutoSave autoSave(doc);
    doc.nestedTick = &autoSave;
    const quint64 start = autoSaveNow;
    autoSaveNow = start + CAutoSave::kPeriodMs;
    EXPECT_TRUE(autoSave.OnTimer());
    // The tick that came while the box was open did nothing.
    EXPECT_FALSE(doc.nestedResult);
    EXPECT_EQ(doc.reminders, 1);
    EXPECT_EQ(doc.saves, 0);
    // The count restarts when the box closes, not when it opened.
    EXPECT_EQ(autoSave.GetLastCheck(), start + 2 * quint64(CAutoSave::kPeriodMs));
    doc.nestedTick = nullptr;
    autoSaveNow = start + 2 * quint64(CAutoSave::kPeriodMs) + 500000;
    EXPECT_FALSE(autoSave.OnTimer());
    autoSaveNow = start + 3 * quint64(CAutoSave::kPeriodMs);
    EXPECT_TRUE(autoSave.OnTimer());
    EXPECT_EQ(doc.reminders, 2);
}

TEST_F(AutoSaveTest, ASaveThatThrowsLeavesTheTimerWorking)
{
    struct ThrowingDoc : AutoSaveDoc {
        bool fail = true;
        void Save() override
        {
            if (fail)
                throw std::runtime_error("disk full");
            AutoSaveDoc::Save();
        }
    } doc;
    CAutoSave autoSave(doc);
    autoSaveNow += CAutoSave::kPeriodMs;
    EXPECT_THROW(autoSave.OnTimer(), std::runtime_error);
    doc.fail = false;
    EXPECT_TRUE(autoSave.OnTimer());
    EXPECT_EQ(doc.saves, 1);
}

TEST_F(AutoSaveTest, AClockStandingBeforeTheStartNeverActs)
{
    AutoSaveDoc doc;
    CAutoSave autoSave(doc);
    autoSaveNow -= 100;
    EXPECT_FALSE(autoSave.OnTimer());
    EXPECT_EQ(doc.saves, 0);
}
