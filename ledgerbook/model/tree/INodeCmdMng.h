#pragma once

#include <cstdint>
#include <vector>

namespace ELEMENT {
class CEleAndRstBase;
class CEaRCps;
} // namespace ELEMENT

// What nodes need of the undo manager: each Record... makes one undoable command and records
// it without carrying it out; DoLast carries out the newest one. Commands hold node pointers
// only: the node-id registry keeps owning the nodes.
class INodeCmdMng {
public:
    virtual void RecordDelRows(ELEMENT::CEaRCps* component, const std::vector<unsigned>* rows) = 0;
    // start -1: the end at the time of doing.
    virtual void RecordInsertRows(ELEMENT::CEaRCps* component, const std::vector<ELEMENT::CEleAndRstBase*>& rows,
                                  int start) = 0;
    virtual void RecordLock(ELEMENT::CEaRCps* component, const std::vector<unsigned>& rows, bool lock) = 0;
    virtual void RecordSelect(ELEMENT::CEleAndRstBase* oldNode, ELEMENT::CEleAndRstBase* newNode) = 0;
    virtual void RecordMoveRows(ELEMENT::CEaRCps* composite, const std::vector<unsigned>& indices, bool up,
                                bool isResult) = 0;
    virtual void RecordMoveNode(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* target) = 0;
    virtual void RecordDelNode(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* parent, int index) = 0;
    // grandParentId is not kept by the command.
    virtual void RecordAddNode(ELEMENT::CEleAndRstBase* node, ELEMENT::CEaRCps* parent, std::uint32_t grandParentId,
                               int index) = 0;
    virtual void RecordReplaceNode(ELEMENT::CEleAndRstBase* newNode, ELEMENT::CEleAndRstBase* oldNode,
                                   ELEMENT::CEaRCps* parent) = 0;
    virtual void DoLast() = 0;
    virtual ~INodeCmdMng() = default;
};
