#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace combotest {

// Types `text` over what the editable box shows, key by key as a user does, in its shown and
// active window (a box completes only what is typed while it has the focus).
inline void typeOver(QComboBox* box, const QString& text)
{
    QWidget* window = box->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

// Opens the box's list and clicks its line `text`.
inline void chooseLine(QComboBox* box, const QString& text)
{
    box->showPopup();
    QAbstractItemView* list = box->view();
    const QModelIndex line = list->model()->index(box->findText(text), box->modelColumn());
    ASSERT_TRUE(line.isValid()) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(line).center());
}

} // namespace combotest
