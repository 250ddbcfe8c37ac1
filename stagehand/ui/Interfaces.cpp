/*
 * Gives the interface classes their destructors, the row grid its one-by-one defaults for many
 * rows, and the panes a typed way to the command object.
 */
#include "formwell/model/vlSingleton.h"
#include "stagehand/ui/IChangeUICtrlOfMVC.h"
#include "stagehand/ui/ICmd4UI.h"
#include "stagehand/ui/IHelpInvoker.h"
#include "stagehand/ui/IPropViewUI.h"
#include "stagehand/ui/IResultRowsUI.h"

IResultRowsUI::~IResultRowsUI() = default;

void IResultRowsUI::InsertRows(const std::vector<int>& items, const std::vector<QStringList>& texts)
{
    // With ascending items each row lands at its final number; surplus entries of the longer list
    // are ignored.
    for (std::size_t i = 0; i < items.size() && i < texts.size(); ++i)
        InsertRow(items[i], texts[i]);
}

void IResultRowsUI::DeleteRows(const std::vector<int>& items)
{
    // Each item's number once those before it are gone.
    int gone = 0;
    // Items 1, 2 and 5 become DeleteRow 1, 1 and 3.
    for (int item : items)
        DeleteRow(item - gone++);
}

IPropViewUI::~IPropViewUI() = default;
IChangeUICtrlOfMVC::~IChangeUICtrlOfMVC() = default;
ICmd4UI::~ICmd4UI() = default;
IHelpInvoker::~IHelpInvoker() = default;

ICmd4UI* singleton::GetCmd4UI()
{
    return static_cast<ICmd4UI*>(vlSingleton::Singleton().Get(vlSingleton::TYPE_CMD4UI));
}
