#pragma once

#include "stagehand/control/ControlBase.h"

#include <QString>
#include <vector>

class STAGEHAND_EXPORT CControlClipboard : public CControlBase {
public:
    // False when nothing went to the clipboard.
    bool Copy2Clipboard(std::vector<unsigned>* items);
    // Deletes through the hub's node controller, and only what was copied.
    void Cut2Clipboard(std::vector<unsigned>* items);
    void PasteFrmClipboard(int row);
    bool IsCanPaste();
    QString GetClipboardFormat();
};
