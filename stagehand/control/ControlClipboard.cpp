/*
 * Passes clipboard work on to the document. A cut is a copy followed by a delete through the hub's
 * node controller.
 */
#include "stagehand/control/ControlClipboard.h"

#include "ledgerbook/model/doc/LedgerbookImpl.h"
#include "stagehand/control/ControlMV.h"

bool CControlClipboard::Copy2Clipboard(std::vector<unsigned>* items) { return m_doc->Copy2Clipboard(items); }

// With a null or empty list, a successful copy is followed by deleting the current node instead of
// result items.
void CControlClipboard::Cut2Clipboard(std::vector<unsigned>* items)
{
    // Deleting what never reached the clipboard would lose it for good.
    if (Copy2Clipboard(items))
        CControlMV::Singleton().GetControlNode().DelCurElementOrFolder(items);
}

void CControlClipboard::PasteFrmClipboard(int row) { m_doc->PasteFrmClipboard(row); }

bool CControlClipboard::IsCanPaste() { return m_doc->IsCanPaste(); }

QString CControlClipboard::GetClipboardFormat() { return m_doc->GetClipboardFormat(); }
