#pragma once

#include "stagehand/control/ControlBase.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class CPropInfo;

namespace misc {
struct TreeNode;
}

// Tree nodes, properties and parameters of the current component.
class STAGEHAND_EXPORT CControlNode : public CControlBase {
public:
    void NewFolder();
    void NewElement(const QString& name);
    void NewParamElement(const QString& templateName);
    // With items: deletes those result items of the current component. Without (or with an
    // empty list): deletes the current node, in the model first, then in the tree.
    void DelCurElementOrFolder(std::vector<unsigned>* items);
    // Moves the current node one place among its siblings, in the model and in the tree.
    void MoveNode(std::uint32_t parentId, std::uint32_t id, bool up);
    // Drag and drop: the tree follows the model's notices.
    void MoveNode(std::uint32_t id, std::uint32_t targetId);
    void SetCurElement(unsigned id);
    void RefreshLineItems();
    void RefreshTotalPage();
    // Id 0 is the current node.
    void ShowProperty(unsigned id);
    // Applies the row only when its value differs from the node's.
    void SetNodeProperty(unsigned id, const CPropInfo& row);
    void SetParamVal(int row, const QString& value);
    void EditMarcoParam();
    void AddToEleFav();
    void AddFrmEleFav(const QString& name, const QByteArray& bytes);

private:
    void RefreshElement(const misc::TreeNode& node);
};
