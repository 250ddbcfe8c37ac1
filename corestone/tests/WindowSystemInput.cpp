/*
 * Sends XTEST pointer events over the X connection that Qt itself holds. Callers check available()
 * first, because moveTo and click use the display without a null test.
 */
#include "WindowSystemInput.h"

#include <QGuiApplication>

// After Qt: Xlib's macros (KeyPress, None, Bool...) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace windowinput {
namespace {

Display* display()
{
    // Without a QGuiApplication, or on a platform other than xcb, the result is null.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

bool available()
{
    Display* dpy = display();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return dpy && XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor);
}

void moveTo(QPoint global)
{
    Display* dpy = display();
    XTestFakeMotionEvent(dpy, -1, global.x(), global.y(), CurrentTime);
    XFlush(dpy);
}

void click(int count)
{
    Display* dpy = display();
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(dpy, Button1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, Button1, False, CurrentTime);
    }
    // Xlib may hold the requests back until this flush sends them.
    XFlush(dpy);
}

} // namespace windowinput
