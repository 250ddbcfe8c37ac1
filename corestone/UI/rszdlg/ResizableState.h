#pragma once

#include "corestone/CorestoneExport.h"

class QString;
class QWidget;

namespace UI::rszdlg {

// Keeps a window's placement as "WindowPlacement" = "left,top,right,bottom,show,flags" in a
// section of the application profile.
class CORESTONE_EXPORT CResizableState {
public:
    virtual ~CResizableState();

    bool SavePlacement(const QString& section, bool rectOnly);
    bool LoadPlacement(const QString& section, bool rectOnly);
    virtual QWidget* GetResizableWnd() const = 0;
};

} // namespace UI::rszdlg
