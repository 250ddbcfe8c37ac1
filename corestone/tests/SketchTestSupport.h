/*
 * Sends left-button gestures to a widget as single mouse events and lets a test act on a modal
 * dialog. A drag is press, one or more drag calls, then release; click joins press and release at
 * one point. Each event carries the button that changed and the buttons held afterwards.
 */
#pragma once

#include "MouseTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace sketchtest {

using mousetest::sendMouse;

inline void press(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
}
inline void drag(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, mods);
}
inline void hover(QWidget* w, QPoint at)
{
    sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}
inline void release(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
}
inline void click(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    press(w, at, mods);
    release(w, at, mods);
}

// Runs `action` on the modal dialog of type Dialog once it is up.
template <class Dialog>
void whenModal(std::function<void(Dialog*)> action)
{
    // The timer fires only when an event loop runs, so call this before the code that opens the
    // dialog; the dialog's own loop then runs the action.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

} // namespace sketchtest
