#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>

class QWidget;
class CStlMatTypeLib;

namespace VL_MAT {
class IStlMatShpType;
class ISpecListCtrl;
} // namespace VL_MAT

// The library and the type selected in the library editor, for the whole process.
class IRONCAT_EXPORT CLibEditSelection {
public:
    static CLibEditSelection& Get();
    // Forgets library and type (each editor start does; tests too).
    static void Reset();

    // Records the library and makes the type of that name current (none for an empty
    // name or one the library lacks); false when that type was current already.
    bool Select(CStlMatTypeLib* library, const QString& typeName);
    // The current type's specification dialog: row -1 adds, any other edits that row.
    // True when a specification was added or edited. A type must be current.
    bool AddOrEditSpec(int row, QWidget* parent);
    // Nothing without a current type.
    void FillSpecList(VL_MAT::ISpecListCtrl* list) const;
    // A type must be current.
    void RefreshSpecRow(int row, VL_MAT::ISpecListCtrl* list) const;
    // The current type is being deleted.
    void ForgetType() { m_type = nullptr; }

    CStlMatTypeLib* Library() const { return m_library; }
    VL_MAT::IStlMatShpType* Type() const { return m_type; }

private:
    CLibEditSelection() = default;

    CStlMatTypeLib* m_library = nullptr;
    VL_MAT::IStlMatShpType* m_type = nullptr;
};
