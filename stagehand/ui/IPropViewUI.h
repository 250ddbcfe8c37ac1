#pragma once

#include "stagehand/StagehandExport.h"

#include <vector>

class CPropInfo;

// The property pane of the main window.
class STAGEHAND_EXPORT IPropViewUI {
public:
    virtual ~IPropViewUI();
    virtual void ShowNodeProperty(unsigned id, const std::vector<CPropInfo>& rows) = 0;
};
