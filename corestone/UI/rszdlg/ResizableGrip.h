#pragma once

#include "corestone/CorestoneExport.h"


class QSizeGrip;
class QWidget;

namespace UI::rszdlg {

// The size grip in the lower right corner: a triangle that resizes the window.
class CORESTONE_EXPORT CResizableGrip {
public:
    CResizableGrip();
    virtual ~CResizableGrip();

    bool InitGrip();
    void UpdateGripPos();
    void ShowSizeGrip(bool show);
    virtual QWidget* GetResizableWnd() const = 0;

    QSizeGrip* sizeGrip() const { return m_grip; }

protected:
    int m_gripWidth = 0;
    int m_gripHeight = 0;
    QSizeGrip* m_grip = nullptr; // a child of the window, which owns it
};

} // namespace UI::rszdlg
