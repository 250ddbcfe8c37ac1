/*
 * Declares the controller through which undo and redo reach the document.
 */
#pragma once

#include "stagehand/control/ControlBase.h"

class STAGEHAND_EXPORT CControlUndoRedo : public CControlBase {
public:
    void Undo();
    void Redo();
    bool IsUndoCmdValid();
    bool IsRedoCmdValid();
};
