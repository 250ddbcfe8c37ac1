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

    QCoreApplication* app = QCoreApplication::instance();
    std::exception_ptr failure;

    if (!app) {
        // No event loop to keep alive: just wait for the worker.
        std::thread worker([&] {
            try {
                function(parameter);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        worker.join();
        if (failure)
            std::rethrow_exception(failure);
        return;
    }

    QEventLoop loop;
    std::thread worker([&] {
        try {
            function(parameter);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, so a quit that comes before exec() starts is not lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    {
        // An application event filter only sees the events of the main thread.
        InputBlocker blocker;
        const bool onMainThread = QThread::currentThread() == app->thread();
        if (onMainThread)
            app->installEventFilter(&blocker);
        loop.exec();
        if (onMainThread)
            app->removeEventFilter(&blocker);
    }

    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
