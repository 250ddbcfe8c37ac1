/*
 * Keeps one library and one current type for the process. Select() sets them, and the other calls
 * hand their work to that type. Neither pointer is owned, so a type must be forgotten before it is
 * deleted.
 */
#include "ironcat/dialogs/LibEditSelection.h"

#include "ironcat/library/MatLib.h"
#include "ironcat/types/IStlMatShpType.h"

CLibEditSelection& CLibEditSelection::Get()
{
    static CLibEditSelection selection;
    return selection;
}

void CLibEditSelection::Reset()
{
    // Overwrites the single instance in place, so references from Get() stay valid.
    Get() = CLibEditSelection();
}

bool CLibEditSelection::Select(CStlMatTypeLib* library, const QString& typeName)
{
    m_library = library;
    // An empty name skips this test: it clears the type and returns true.
    if (!typeName.isEmpty() && m_type && m_type->GetName() == typeName)
        return false;
    m_type = typeName.isEmpty() || !library ? nullptr : library->Find(typeName);
    return true;
}

bool CLibEditSelection::AddOrEditSpec(int row, QWidget* parent)
{
    return !m_type->EditSpecDlg(m_library, row, parent).isEmpty();
}

void CLibEditSelection::FillSpecList(VL_MAT::ISpecListCtrl* list) const
{
    if (m_type)
        m_type->FillSpecList(list);
}

void CLibEditSelection::RefreshSpecRow(int row, VL_MAT::ISpecListCtrl* list) const
{
    m_type->RefreshSpecRow(row, list);
}
