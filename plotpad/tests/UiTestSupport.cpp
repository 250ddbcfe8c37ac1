/*
 * Drives widgets and modal windows without a user. Mouse and key helpers build Qt events and
 * deliver them synchronously, so a widget has handled each one when the helper returns. The two
 * classes install a hook on construction and put the earlier one back on destruction, so nested
 * instances must end in reverse order.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace plotpadtest {

namespace {
void send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons, bool shift)
{
    QMouseEvent event(type, QPointF(p), QPointF(w.mapToGlobal(p)), button, buttons,
        shift ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}
} // namespace

void press(QWidget& w, QPoint p, bool shift) { send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, shift); }
void release(QWidget& w, QPoint p) { send(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, false); }
void moveTo(QWidget& w, QPoint p, bool leftDown)
{
    send(w, QEvent::MouseMove, p, Qt::NoButton, leftDown ? Qt::LeftButton : Qt::NoButton, false);
}
void doubleClick(QWidget& w, QPoint p)
{
    // A double click is four events, and the second press arrives as the double-click event
    // itself.
    press(w, p);
    release(w, p);
    send(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, false);
    release(w, p);
}
void click(QWidget& w, QPoint p, bool shift)
{
    press(w, p, shift);
    release(w, p);
}
void ctrlKey(QWidget& w, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(&w, &event);
}

DialogDriver::DialogDriver(std::function<void(QDialog&)> drive)
{
    // The hook captures `this`, so the driver has to stay at its address while installed.
    m_previous = plotpad::setDialogHook([this, drive](QDialog& dialog) {
        seen << QString::fromLatin1(dialog.metaObject()->className());
        if (drive)
            drive(dialog);
        else
            dialog.reject();
    });
}

DialogDriver::~DialogDriver() { plotpad::setDialogHook(std::move(m_previous)); }

ScriptedBoxes::ScriptedBoxes(QList<int> answers) : m_answers(std::move(answers))
{
    m_previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
        texts << request.text;
        const int answer = m_answers.isEmpty() ? platform::IDOK : m_answers.first();
        // The last answer is kept in the list and so repeats; an empty list answers IDOK.
        if (m_answers.size() > 1)
            m_answers.removeFirst();
        return answer;
    });
}

ScriptedBoxes::~ScriptedBoxes() { platform::setMessageBoxHandler(std::move(m_previous)); }

} // namespace plotpadtest
