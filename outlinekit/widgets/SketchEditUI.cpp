/*
 * Creates the sketch's edit dialog on first use, registers it as host and runs it modally.
 */
#include "outlinekit/model/SketchDomainBase.h"
#include "outlinekit/widgets/DlgEditSketch.h"

int CSketchDomainBase::DoModal()
{
    if (!m_dialog)
        m_dialog = std::make_unique<CDlgEditSketch>(this);
    auto* dialog = static_cast<CDlgEditSketch*>(m_dialog.get());
    SetEditHost(dialog);
    return dialog->exec();
}
