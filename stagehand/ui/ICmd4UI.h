#pragma once

#include "stagehand/StagehandExport.h"

#include <QString>
#include <vector>

// The view commands the panes reach through registry slot 4 (vlSingleton::TYPE_CMD4UI). An
// item list names result items of the current component; no list (or an empty one) stands for
// the current tree node.
class STAGEHAND_EXPORT ICmd4UI {
public:
    virtual void ClipboardCopy(std::vector<unsigned>* items) = 0;
    // Deletes only what was copied: a failed copy deletes nothing.
    virtual void ClipboardCut(std::vector<unsigned>* items) = 0;
    virtual bool ClipboardIsCanPaste() = 0;
    // Row -1 pastes into the tree.
    virtual void ClipboardPaste(int row) = 0;
    // The MIME type of the node clipboard.
    virtual QString GetClipboardFormat() = 0;
    virtual void LockItem(std::vector<unsigned>* items, bool lock) = 0;
    virtual void RefreshScale() = 0;
    virtual void ShowSketchDialog() = 0;
    virtual ~ICmd4UI();
};

// The command object in registry slot 4; throws as the registry does when the slot is empty.
namespace singleton {
STAGEHAND_EXPORT ICmd4UI* GetCmd4UI();
}
