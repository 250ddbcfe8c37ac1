#include "formwell/model/vlSingleton.h"
#include "stagehand/ui/IChangeUICtrlOfMVC.h"
#include "stagehand/ui/ICmd4UI.h"
#include "stagehand/ui/IHelpInvoker.h"
#include "stagehand/ui/IPropViewUI.h"
#include "stagehand/ui/IResultRowsUI.h"

IResultRowsUI::~IResultRowsUI() = default;
IPropViewUI::~IPropViewUI() = default;
IChangeUICtrlOfMVC::~IChangeUICtrlOfMVC() = default;
ICmd4UI::~ICmd4UI() = default;
IHelpInvoker::~IHelpInvoker() = default;

ICmd4UI* singleton::GetCmd4UI()
{
    return static_cast<ICmd4UI*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_CMD4UI));
}
