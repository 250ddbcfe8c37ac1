#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/grid/GridDefs.h"

#include <QDialog>

namespace UI::grid {
class CGridCtrl;
}

// The symbol table of the in-place editor: a grid of the symbols handed to the editor; a double
// click on a symbol chooses it and ends the dialog with Accepted.
class CORESTONE_EXPORT CDlgSpecSymbol : public QDialog, public UI::grid::IGridNotifySink {
    Q_OBJECT
public:
    enum { IDD = 5012, IDC_GRID = 1038, IDC_CLOSE = 5014, IDC_EDIT_TABLE = 5015 };

    CDlgSpecSymbol(const QString& symbols, QWidget* parent = nullptr);
    ~CDlgSpecSymbol() override;

    QChar GetChosenSymbol() const { return m_chSymbol; }
    UI::grid::CGridCtrl* GetGrid() const { return m_pGrid; }

    long OnGridNotify(int ctrlId, UI::grid::NMHDR* hdr) override;

private:
    bool OnInitDialog();
    void OnEditSymbolTable();

    QChar m_chSymbol;
    QString m_strSymbols;
    UI::grid::CGridCtrl* m_pGrid;
};
