/*
 * Sends a node's text to qDebug through "%s", so percent signs print literally.
 */
#include "corestone/services/TreeNode.h"

#include <QString>
#include <QtGlobal>

namespace misc {

void TreeNode::trace() const
{
    qDebug("%s", qPrintable(text));
}

} // namespace misc
