/*
 * Checks that DoEvent runs a job on a second thread while the calling thread keeps handling
 * timers, queued calls and painting, but drops user input. The jobs wait on atomics that only the
 * calling thread's event handling sets, so a caller that merely blocked would show up as a failed
 * wait and not as a hang. Results are read after DoEvent has returned, when the job has ended.
 */
#include "corestone/services/DoEvent.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

// DoEvent takes a plain function pointer; tests hand it a std::function through the parameter.
unsigned int runJob(void* parameter)
{
    (*static_cast<std::function<void()>*>(parameter))();
    return 0;
}

void doEvent(std::function<void()> job)
{
    // The address of a local is handed over, which is sound only because DoEvent does not return
    // before the job has ended.
    DoEvent(&runJob, &job);
}

// Waits on the worker until `condition` holds or a generous deadline passes; the job only
// ends early when the calling thread did its part meanwhile.
bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // The short sleep keeps the worker from using a whole core while the calling thread has
        // work to do.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Counts its paint events. The counter is atomic because the calling thread raises it while the
// job reads it on the worker.
class PaintCounter : public QWidget {
public:
    std::atomic<int> paints{0};

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

// The job lasts 300 ms, so a DoEvent that returned early would fail both the flag and the clock.
TEST(DoEventTest, RunsTheJobOnAnotherThreadAndReturnsAfterItEnded)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker;
    std::atomic<bool> ended{false};
    QElapsedTimer clock;
    clock.start();
    doEvent([&] {
        worker = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ended = true;
    });
    EXPECT_TRUE(ended);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_NE(worker, caller);
    // A default id would mean that the job never stored its own.
    EXPECT_NE(worker, std::thread::id());
}

// Twenty calls in under two seconds leave less than 100 ms for each, so a fixed long wait inside
// DoEvent would show.
TEST(DoEventTest, AQuickJobReturnsAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20; ++i) {
        int calls = 0;
        doEvent([&] { ++calls; });
        EXPECT_EQ(calls, 1);
    }
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(DoEventTest, PassesTheParameterAndIgnoresANullFunction)
{
    int value = 41;
    // A lambda without captures converts to the plain function pointer DoEvent takes.
    DoEvent([](void* p) -> unsigned int { return ++*static_cast<int*>(p); }, &value);
    EXPECT_EQ(value, 42);
    DoEvent(nullptr, &value);
    EXPECT_EQ(value, 42);
}

TEST(DoEventTest, CallingThreadKeepsHandlingTimersPostedEventsAndPainting)
{
    PaintCounter widget;
    widget.resize(100, 80);
    widget.show();
    // Paint events come only to an exposed window, so without this wait the count could stay at
    // zero.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();

    std::atomic<int> ticks{0};
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // Every tick asks for a repaint, which ties the paint count to the timer running during
        // the job.
        widget.update();
    });
    timer.start(10);

    std::atomic<bool> posted{false};
    QObject receiver;
    // Paints from the first showing are left out by counting from here.
    const int paintsBefore = widget.paints;
    bool sawAll = false;
    doEvent([&] {
        // Handled by the calling thread only if it keeps processing its queue.
        QMetaObject::invokeMethod(&receiver, [&] { posted = true; }, Qt::QueuedConnection);
        sawAll = waitFor([&] { return ticks >= 5 && posted && widget.paints >= paintsBefore + 2; });
    });
    timer.stop();
    EXPECT_TRUE(sawAll) << "ticks " << ticks << ", posted " << posted << ", paints " << widget.paints - paintsBefore;
}

TEST(DoEventTest, UserInputIsDroppedWhileTheJobRunsAndWorksAgainAfterwards)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(u"Run"_qs);
    auto* edit = new QLineEdit;
    layout->addWidget(button);
    layout->addWidget(edit);
    auto* save = new QAction(u"Save"_qs, &window);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.addAction(save);
    window.show();
    // Focus and the Ctrl+S shortcut work only in an active window; otherwise the later proof that
    // input arrives would fail.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    int clicks = 0;
    int saves = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });

    auto sendInput = [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_X);
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    };

    std::atomic<bool> inputSent{false};
    // A zero timer fires only when events are processed. That happens inside DoEvent, and the job
    // waits for inputSent, so the input is certain to be sent while the job runs.
    QTimer::singleShot(0, [&] {
        sendInput();
        inputSent = true;
    });
    bool sent = false;
    doEvent([&] { sent = waitFor([&] { return inputSent.load(); }); });
    ASSERT_TRUE(sent);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(edit->text(), QString());

    // Nothing of it comes back once the job has ended.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->text(), QString());

    // The same input reaches the widgets when no job runs, so the check above means something.
    sendInput();
    // The double click may add clicks of its own, so only a minimum is asked for. Ctrl+S must save
    // exactly once and leave no letter in the edit.
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(edit->text(), u"x"_qs);
}

// The exception starts on the worker but has to reach the caller of DoEvent, and must leave
// nothing behind that disturbs the next job.
TEST(DoEventTest, RethrowsWhatTheJobThrew)
{
    EXPECT_THROW(doEvent([] { throw std::runtime_error("job failed"); }), std::runtime_error);
    // The next call works normally.
    int calls = 0;
    doEvent([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}
