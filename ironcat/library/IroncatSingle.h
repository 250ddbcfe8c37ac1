#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class CIroncatSingleImpl;

namespace VL_MAT {
class IStlMatTypeLib;
class IStlMatShpType;
class IGrid4IroncatSingle;
} // namespace VL_MAT

// The one entry to the material libraries: the joined user, system and temporary library.
class IRONCAT_EXPORT CIroncatSingle {
public:
    // Made, and both library files loaded, on the first call.
    static CIroncatSingle& GetObj();
    // Drops the libraries; the next GetObj loads the files again (tests).
    static void Reset();

    CIroncatSingle(CIroncatSingle& other) noexcept;
    CIroncatSingle& operator=(CIroncatSingle& other) noexcept;
    ~CIroncatSingle();

    // Never null; owned by the facade.
    VL_MAT::IStlMatTypeLib* GetPtrStlMatTypeLib() const;
    void EditSystemMatLib();
    void EditUserMatLib();
    // The new type's symbol code, or empty.
    QString ShowAddTypeDlg();
    // The new specification's code, or empty.
    QString ShowAddSpecDlg(const QString& type, QWidget* parent);
    std::pair<bool, double> Calculator(VL_MAT::IStlMatTypeLib* library, int kind, VL_MAT::IStlMatShpType* type);
    void RefreshDefPriceUnit(const QString& type, int row, VL_MAT::IGrid4IroncatSingle* grid);

private:
    CIroncatSingle();

    std::unique_ptr<CIroncatSingleImpl> m_impl;
};

// Every type name once with its symbol code, ordered by the code's number.
class IRONCAT_EXPORT CAllMatTypes {
public:
    static CAllMatTypes& GetObj();

    void ReInit();
    int GetSize() const { return static_cast<int>(m_names.size()); }
    QString GetTypeAt(int index) const;
    QString GetSysmbolAt(int index) const;

private:
    CAllMatTypes();
    int FindInsIndex(const QString& code) const;

    std::vector<std::wstring> m_names;
    std::vector<std::wstring> m_symbols;
};

// Resource-module switching needs nothing here: each library builds its own dialogs.
class IRONCAT_EXPORT CResourceHandleGuard {
public:
    CResourceHandleGuard() = default;
    CResourceHandleGuard(const CResourceHandleGuard&) = delete;
    CResourceHandleGuard& operator=(const CResourceHandleGuard&) = delete;
};
