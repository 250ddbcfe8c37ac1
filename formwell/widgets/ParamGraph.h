#pragma once

#include "formwell/FormwellExport.h"

#include "corestone/graph/sketch/gdiGraphCtrl.h"

class CDlgFormula;

namespace UI {

// A sketch control that knows its formula dialog. The dialog holds one but shows its drawing
// through the drawing control instead.
class FORMWELL_EXPORT CParamGraph : public gdiGraphCtrl {
    Q_OBJECT
public:
    CParamGraph();
    ~CParamGraph() override;

    void Init(CDlgFormula* dialog) { m_dialog = dialog; }
    CDlgFormula* Dialog() const { return m_dialog; }

private:
    CDlgFormula* m_dialog = nullptr;
};

} // namespace UI
