#pragma once

#include "stagehand/StagehandExport.h"

class CLedgerbookImpl;
class IChangeUICtrlOfMVC;

// What every controller holds: the document interface and the main frame, both borrowed.
class STAGEHAND_EXPORT CControlBase {
public:
    void InitDocPtr(CLedgerbookImpl* doc) { m_doc = doc; }
    void InitChangeUIOfMVCPtr(IChangeUICtrlOfMVC* ui) { m_ui = ui; }

protected:
    CLedgerbookImpl* m_doc = nullptr;
    IChangeUICtrlOfMVC* m_ui = nullptr;
};
