#pragma once

#include "corestone/UI/tree/TreeCtrl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>

namespace treetest {

// "text:id(image index)" per item, children in brackets, siblings separated by commas.
inline QString describe(const UI::CTreeCtrl& tree, UI::HTREEITEM first)
{
    QStringList parts;
    for (UI::HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
        int image = 0;
        int selected = 0;
        tree.GetItemImage(item, image, selected);
        QString text = QStringLiteral("%1:%2(%3)").arg(tree.GetItemText(item)).arg(tree.GetItemData(item)).arg(image / 2);
        if (UI::HTREEITEM child = tree.GetChildItem(item))
            text += u'[' + describe(tree, child) + u']';
        parts.append(text);
    }
    return parts.join(u',');
}

inline QString describe(const UI::CTreeCtrl& tree)
{
    return describe(tree, tree.GetRootItem());
}

// Sends a mouse event to the item area of `view` at `point` (its own coordinates).
inline void sendMouse(QWidget* viewport, QEvent::Type type, QPoint point, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(point), QPointF(viewport->mapToGlobal(point)), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

} // namespace treetest
