#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// Runs `action` on the modal dialog once it is up.
template <class Dialog, class Action>
void whenModal(Action action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

// Runs `action` on the next modal dialog other than `outer` once it is up; gives up (and
// fails) when none comes within a few seconds.
inline void whenNestedModal(QWidget* outer, std::function<void(QDialog*)> action, int triesLeft = 300)
{
    QTimer::singleShot(10, [outer, action, triesLeft] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog != outer) {
            action(dialog);
        } else if (triesLeft > 0) {
            whenNestedModal(outer, action, triesLeft - 1);
        } else {
            ADD_FAILURE() << "no dialog came up";
        }
    });
}

} // namespace testsupport
