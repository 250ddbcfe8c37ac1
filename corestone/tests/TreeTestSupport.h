/*
 * Turns a tree control into one line of text, so that a test can compare its whole structure with
 * a string literal. The walk goes along the siblings and recurses into children; the overload
 * without a start begins at the root item. The sample nodes feed the same tests.
 */
#pragma once

#include "MouseTestSupport.h"
#include "corestone/UI/tree/TreeCtrl.h"
#include "corestone/services/TreeNode.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <vector>

namespace treetest {

// "text:id(image index)" per item, children in brackets, siblings separated by commas.
inline QString describe(const UI::CTreeCtrl& tree, UI::HTREEITEM first)
{
    QStringList parts;
    for (UI::HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
        int image = 0;
        int selected = 0;
        tree.GetItemImage(item, image, selected);
        // Each node image takes two item images, so halving gives the node's number back: 6 / 2 =
        // 3.
        QString text = QStringLiteral("%1:%2(%3)").arg(tree.GetItemText(item)).arg(tree.GetItemData(item)).arg(image / 2);
        if (UI::HTREEITEM child = tree.GetChildItem(item))
            text += u'[' + describe(tree, child) + u']';
        // Joining the parts means that a null start item simply gives an empty string.
        parts.append(text);
    }
    return parts.join(u',');
}

inline QString describe(const UI::CTreeCtrl& tree)
{
    return describe(tree, tree.GetRootItem());
}

using mousetest::sendMouse;

// 工程:1 [ A:2 [ a1:5, a2:6 [ x:9 ] ], B:3, C:4 ], parents first.
inline std::vector<misc::TreeNode> sampleNodes()
{
    return {
        { QStringLiteral("工程"), 1, 0, 1 },
        { QStringLiteral("A"), 2, 1, 2 },
        { QStringLiteral("a1"), 5, 2, 3 },
        { QStringLiteral("a2"), 6, 2, 2 },
        { QStringLiteral("x"), 9, 6, 3 },
        { QStringLiteral("B"), 3, 1, 2 },
        { QStringLiteral("C"), 4, 1, 2 },
    };
}

} // namespace treetest
