#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace mousetest {

// A mouse event sent straight to a widget at `at` (its own coordinates), as its window would
// deliver it.
inline void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

} // namespace mousetest
