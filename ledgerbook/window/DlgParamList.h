#pragma once

#include "include/IGridMsgRecive.h"
#include "ledgerbook/LedgerbookExport.h"

#include <QDialog>
#include <memory>

class CDlgParamViewGrid;
class QPushButton;

namespace ELEMENT {
class CElmntCalcPropAry;
}

// "构件参数列表": the parameters of a component, added, edited, removed or given new values in
// the grid. The collection is never changed in place: each edit takes the changed copy.
class LEDGERBOOK_EXPORT CDlgParamList : public QDialog, private IGridMsgRecive {
    Q_OBJECT
public:
    explicit CDlgParamList(std::shared_ptr<const ELEMENT::CElmntCalcPropAry> params, QWidget* parent = nullptr);
    ~CDlgParamList() override;

    // The collection as the dialog holds it now.
    const std::shared_ptr<const ELEMENT::CElmntCalcPropAry>& GetParams() const { return m_params; }

    CDlgParamViewGrid* grid() const { return m_grid; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* okButton() const { return m_ok; }

    void OnAdd();
    void OnEdit();
    void OnDelete();

private:
    void CreateNewRow() override;
    void CellChange(UI::CTallysheetCtrl* grid, int row, int col, int item, int subRow, const QString& text) override;

    // Takes a changed copy (null: nothing changed) and shows it when asked.
    void Take(std::shared_ptr<const ELEMENT::CElmntCalcPropAry> changed, bool refill);
    void Refill();
    // The parameter of the focused row, or -1 after telling the user to pick one.
    int FocusedParam();

    std::shared_ptr<const ELEMENT::CElmntCalcPropAry> m_params;
    CDlgParamViewGrid* m_grid;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_ok;
};
