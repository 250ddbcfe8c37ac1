#pragma once

#include "corestone/CorestoneExport.h"

#include <QDialog>

class QLineEdit;

// Asks for a new dimension value in millimetres, 0 to 100000000.
class CORESTONE_EXPORT CDlgEditDimText : public QDialog {
    Q_OBJECT
public:
    explicit CDlgEditDimText(QWidget* parent = nullptr);
    ~CDlgEditDimText() override;

    void SetValue(double value);
    double GetValue() const { return m_value; }
    // IDOK (1) or IDCANCEL (2).
    int DoModal();
    void accept() override;

private:
    double m_value = 0;
    QLineEdit* m_edit;
};
