#pragma once

#include "stagehand/StagehandExport.h"

class IParamGridView;
class IPropViewUI;
class IResultRowsUI;

namespace UI {
class vlTreeCtrlBase;
}
namespace report {
class ITotalPageView;
}

// The main frame as the controller hub and its controllers see it: the panes they update.
class STAGEHAND_EXPORT IChangeUICtrlOfMVC {
public:
    virtual IPropViewUI* GetPropViewUI() = 0;
    virtual IResultRowsUI* GetResultRowsUI() = 0;
    virtual UI::vlTreeCtrlBase* GetTreeUI() = 0;
    // The summary pane: its kind combo box and item list, as the model fills them.
    virtual report::ITotalPageView* GetTotalPageView() = 0;
    virtual void ShowResultCtrl(bool show) = 0;
    // Nothing calls it; the frame may leave it empty.
    virtual void EditProperty() = 0;
    // The parameter pane's grid.
    virtual IParamGridView* GetParamGrid() = 0;
    virtual ~IChangeUICtrlOfMVC();
};
