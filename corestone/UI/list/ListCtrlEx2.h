#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/UI/list/ListCtrl.h"

namespace UI {

// A report list with full-row selection and grid lines, worked one selected row at a time.
class CORESTONE_EXPORT CListCtrlEx2 : public CListCtrl {
    Q_OBJECT
public:
    Q_INVOKABLE explicit CListCtrlEx2(QWidget* parent = nullptr);
    ~CListCtrlEx2() override;

    // Adds full-row selection and grid lines to the styles present.
    void Init();
    // The first selected row, -1 when none.
    int GetCurSel() const;
    // Takes selection and focus off the first selected row, then selects the row.
    void SetCurSel(int row);
};

} // namespace UI
