#pragma once

#include "stagehand/ui/IHelpInvoker.h"

#include <QString>

namespace merovast {

// Opens the program's help. Start-up puts it into registry slot 15, where the start-up prompt
// finds it; it empties the slot when it goes.
class CHelpInvoker : public IHelpInvoker {
public:
    static constexpr int kHelpContext = 0x20080;

    static CHelpInvoker& GetObj();
    ~CHelpInvoker() override;

    // The help file beside the program; a missing one is reported.
    void ShowHelp() override;
    static QString GetHelpPath();

private:
    CHelpInvoker();
};

} // namespace merovast
