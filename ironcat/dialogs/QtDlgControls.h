#pragma once

#include "ironcat/IroncatExport.h"
#include "ironcat/model/DlgControls.h"

class QWidget;

namespace UI {
class CListCtrl;
}

namespace VL_MAT {

// A dialog's widget as the types exchange values with it: check boxes, line edits,
// editable combo boxes with their preset lists, anything else as a plain window.
class IRONCAT_EXPORT CQtDlgControl : public IDlgControl {
public:
    explicit CQtDlgControl(QWidget* widget) : m_widget(widget) {}

    Kind GetKind() const override;
    bool IsEnabled() const override;
    void Enable(bool enable) override;
    bool GetCheck() const override;
    void SetCheck(bool check) override;
    QString GetWindowText() const override;
    void SetWindowText(const QString& text) override;
    // The entry equal to the text, else the first that begins with it ignoring case.
    int SelectString(const QString& text) override;
    void SetCurSel(int index) override;

private:
    QWidget* m_widget;
};

// The library editor's list control as the types fill it.
class IRONCAT_EXPORT CQtSpecList : public ISpecListCtrl {
public:
    explicit CQtSpecList(UI::CListCtrl* list) : m_list(list) {}

    // The width inside the frame, less a shown vertical scroll bar.
    int GetClientWidth() const override;
    int GetColumnCount() const override;
    void DeleteColumn(int column) override;
    void InsertColumn(int column, const QString& title, int format, int width) override;
    int GetItemCount() const override;
    int InsertItem(int row, const QString& text) override;
    void SetItemText(int row, int column, const QString& text) override;

private:
    UI::CListCtrl* m_list;
};

} // namespace VL_MAT
