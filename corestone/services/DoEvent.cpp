#include "corestone/services/DoEvent.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <exception>
#include <thread>

namespace {

// Drops the input that would start a command. Releases and moves pass, so a widget whose
// press came before the job still sees its button or key go up; without the press they do
// nothing.
class InputBlocker : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::ContextMenu:
        case QEvent::Gesture:
        case QEvent::NativeGesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void DoEvent(unsigned int (*function)(void*), void* parameter)
{
    if (!function)
        return;

    std::exception_ptr failure;
    auto job = [&] {
        try {
            function(parameter);
        } catch (...) {
            failure = std::current_exception();
        }
    };

    if (QCoreApplication* app = QCoreApplication::instance()) {
        QEventLoop loop;
        // Declared after the loop, so it is joined before the loop goes away.
        std::jthread worker([&] {
            job();
            // Queued, so a quit that comes before exec() starts is not lost.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        // An application event filter only sees the events of the main thread. Destroying
        // the filter also removes it.
        InputBlocker blocker;
        if (QThread::currentThread() == app->thread())
            app->installEventFilter(&blocker);
        // Returns early only when the application quits; then the worker is simply awaited.
        loop.exec();
        worker.join();
    } else {
        std::jthread(job).join();
    }

    if (failure)
        std::rethrow_exception(failure);
}
