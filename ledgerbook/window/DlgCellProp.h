#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

// "格子属性": whether a result cell is typed in the main grid or follows a formula over the
// component's parameters.
class LEDGERBOOK_EXPORT CDlgCellProp : public QDialog {
    Q_OBJECT
public:
    enum Mode { Direct = 0, Formula = 1 };

    // Starts in formula mode when the formula is not empty.
    explicit CDlgCellProp(const QString& formula, QWidget* parent = nullptr);
    ~CDlgCellProp() override;

    int GetMode() const { return m_mode; }
    // After OK: the formula in formula mode, an empty text in direct mode.
    QString GetFormula() const;

    QRadioButton* directButton() const { return m_direct; }
    QRadioButton* formulaButton() const { return m_formulaMode; }
    QLineEdit* formulaEdit() const { return m_edit; }

    void accept() override;

private:
    void SetMode(int mode);

    QRadioButton* m_direct;
    QRadioButton* m_formulaMode;
    QLineEdit* m_edit;
    QString m_formula;
    int m_mode;
};
