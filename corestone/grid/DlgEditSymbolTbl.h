#pragma once

#include "corestone/CorestoneExport.h"

#include <QDialog>

class QPlainTextEdit;

// The dialog offered to change the symbol table. What it should store is not settled, so its
// result is not used.
class CORESTONE_EXPORT CDlgEditSymbolTbl : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 5017, IDC_TEXT = 5000 };
    explicit CDlgEditSymbolTbl(QWidget* parent = nullptr);
    ~CDlgEditSymbolTbl() override;

private:
    QPlainTextEdit* m_pText;
};
