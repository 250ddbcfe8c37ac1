#pragma once

#include "ironcat/IroncatExport.h"

#include <QString>

namespace VL_MAT {

// A dialog control as the library's types exchange values with it. The dialogs wrap
// their widgets in it, so types and coefficient sets never see a widget.
class IRONCAT_EXPORT IDlgControl {
public:
    enum class Kind { CheckBox, Edit, ComboBox, Other };

    virtual ~IDlgControl();
    virtual Kind GetKind() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Enable(bool enable) = 0;
    virtual bool GetCheck() const = 0;
    virtual void SetCheck(bool check) = 0;
    virtual QString GetWindowText() const = 0;
    virtual void SetWindowText(const QString& text) = 0;
    // Combo boxes: selects the entry equal to `text`, else the first entry that begins
    // with it, and returns its index; -1 and the selection unchanged when none does.
    // The exact entry goes first, or a unit "m2/m" would show (and be read back) as the
    // "m2/m2" listed before it. An editable box without the exact entry shows `text`
    // itself (-1), so a stored unit the list lacks survives the dialog.
    virtual int SelectString(const QString& text) = 0;
    // Combo boxes: -1 clears the selection.
    virtual void SetCurSel(int index) = 0;
};

// A text field and an edit: towards the dialog the edit shows the field, back from it
// the field takes the edit's text.
inline void ExchangeText(IDlgControl* edit, QString& field, bool toDialog)
{
    if (toDialog)
        edit->SetWindowText(field);
    else
        field = edit->GetWindowText();
}

// The specification list of the library editor (a report-style list control).
class IRONCAT_EXPORT ISpecListCtrl {
public:
    virtual ~ISpecListCtrl();
    virtual int GetClientWidth() const = 0;
    virtual int GetColumnCount() const = 0;
    virtual void DeleteColumn(int column) = 0;
    // `format` is the list-column alignment code (2 centred).
    virtual void InsertColumn(int column, const QString& title, int format, int width) = 0;
    virtual int GetItemCount() const = 0;
    // The index of the new row, -1 when it could not be inserted.
    virtual int InsertItem(int row, const QString& text) = 0;
    virtual void SetItemText(int row, int column, const QString& text) = 0;
};

// A grid that shows a default price unit per row.
class IRONCAT_EXPORT IGrid4IroncatSingle {
public:
    virtual ~IGrid4IroncatSingle();
    virtual void SetDefPriceUnit(int row, const QString& priceUnit) = 0;
};

} // namespace VL_MAT
