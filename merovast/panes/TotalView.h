#pragma once

#include "ledgerbook/reports/StlSTotalTbl.h"

#include <QWidget>

class QComboBox;

namespace UI {
class CListCtrl;
}

// The summary pane "汇总": a combo box of the calculation kinds over a list of the current
// node's items by type and specification, grade and value of the chosen kind. The model fills
// the list (the node controller's RefreshTotalPage); choosing another kind asks for it again.
//
// Wiring by the main frame: GetTotalPageView returns this view (as report::ITotalPageView).
class CTotalView : public QWidget, public report::ITotalPageView {
    Q_OBJECT
public:
    enum { IDD = 101, IDC_COMBO = 1053, IDC_LIST = 1054 };

    explicit CTotalView(QWidget* parent = nullptr);
    ~CTotalView() override;

    QComboBox* GetCombo() const { return m_combo; }
    UI::CListCtrl* GetList() const { return m_list; }

    // report::ITotalPageView
    int GetKindSelection() const override;
    void ClearList() override;
    void InsertLine(int row, const QString& typeSpec, const QString& grade, const QString& value) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* m_combo;
    UI::CListCtrl* m_list;
};
