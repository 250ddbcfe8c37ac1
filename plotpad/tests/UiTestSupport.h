#pragma once

#include "plotpad/dialogs/DialogRunner.h"

#include "platform/msgbox/MessageBox.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <functional>

class QWidget;

namespace plotpadtest {

// Mouse events as the window gets them: left button, optional Shift.
void press(QWidget& w, QPoint p, bool shift = false);
void release(QWidget& w, QPoint p);
void moveTo(QWidget& w, QPoint p, bool leftDown = false);
void doubleClick(QWidget& w, QPoint p);
void click(QWidget& w, QPoint p, bool shift = false);
void ctrlKey(QWidget& w, int key);

// While alive, every dialog of the library is handed to `drive` (which must close it) and
// recorded by class name; without a driver a dialog is cancelled.
class DialogDriver {
public:
    explicit DialogDriver(std::function<void(QDialog&)> drive = {});
    ~DialogDriver();
    QStringList seen;

private:
    plotpad::DialogHook m_previous;
};

// While alive, message boxes are answered from `answers` (the last one repeats) and their
// texts recorded.
class ScriptedBoxes {
public:
    explicit ScriptedBoxes(QList<int> answers);
    ~ScriptedBoxes();
    QStringList texts;

private:
    QList<int> m_answers;
    platform::MessageBoxHandler m_previous;
};

} // namespace plotpadtest
