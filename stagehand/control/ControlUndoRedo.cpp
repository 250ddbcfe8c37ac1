/*
 * Forwards undo and redo, and the checks whether either is possible, straight to the document.
 */
#include "stagehand/control/ControlUndoRedo.h"

#include "ledgerbook/model/doc/LedgerbookImpl.h"

void CControlUndoRedo::Undo() { m_doc->Undo(); }
void CControlUndoRedo::Redo() { m_doc->Redo(); }
bool CControlUndoRedo::IsUndoCmdValid() { return m_doc->IsUndoCmdValid(); }
bool CControlUndoRedo::IsRedoCmdValid() { return m_doc->IsRedoCmdValid(); }
