// The main program: the application object inside a QApplication whose every event runs in the
// fatal-error guard.
#include "merovast/app/MerovastApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <time.h>

namespace {

class CMerovastQApplication : public QApplication {
public:
    using QApplication::QApplication;

    // Qt does not support exceptions travelling through its event dispatch, so they are stopped
    // here, at the one point that each delivered event passes.
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            merovast::CMerovastApp* app = merovast::CMerovastApp::GetApp();
            // Without an application object nobody can judge the exception, so the process ends.
            // Otherwise OnEscapedException decides: true ends it with code 1, false drops the
            // event and lets the loop go on.
            if (!app || app->OnEscapedException(std::current_exception()))
                std::exit(1);
            return false;
        }
    }
};

// For the start-up benchmark: ends the program once its main window has been painted.
class QuitOnFirstPaint : public QObject {
public:
    explicit QuitOnFirstPaint(QWidget* window)
        : m_window(window)
    {
        // A filter on the application object sees events before their receivers do, for child
        // widgets as well as the window.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            auto* widget = qobject_cast<QWidget*>(watched);
            // A paint of any child counts too, since window() leads from it to its top-level
            // window.
            if (widget && widget->window() == m_window) {
                m_done = true;
                // The launcher compares this with its own reading of the same clock.
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-paint-ns %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                // The filter runs before the paint is delivered. The zero timer delays quitting
                // until control is back in the event loop, and is dropped if the window is
                // destroyed first.
                QTimer::singleShot(0, m_window, [] { QCoreApplication::quit(); });
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    // Declared before the application object, so it is destroyed after it; widgets need a living
    // QApplication.
    CMerovastQApplication qapp(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vorlin Studio"));
    QCoreApplication::setApplicationName(QStringLiteral("Merovast"));
    merovast::CMerovastApp app;
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program's own path, which InitInstance is not given.
    arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return app.ExitInstance();
    std::unique_ptr<QuitOnFirstPaint> quitOnPaint;
    if (qEnvironmentVariableIsSet("MEROVAST_QUIT_ON_FIRST_PAINT"))
        quitOnPaint = std::make_unique<QuitOnFirstPaint>(app.GetMainFrame());
    app.Run();
    return app.ExitInstance();
}
