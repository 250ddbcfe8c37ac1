#pragma once

#include <QApplication>
#include <QTimer>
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

} // namespace testsupport
