#pragma once

#include "stagehand/StagehandExport.h"

// The help opener in registry slot 15 (vlSingleton::TYPE_HELP); the main program fills it.
class STAGEHAND_EXPORT IHelpInvoker {
public:
    // Opens the program's help at its contents.
    virtual void ShowHelp() = 0;
    virtual ~IHelpInvoker();
};
