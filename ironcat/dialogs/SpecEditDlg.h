/*
 * Keeps two sets of data: the results, which the getters return, and the live widgets, which the
 * edit and box accessors expose. accept() carries the second set over to the first.
 */
#pragma once

#include "ironcat/IroncatExport.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// "规格" of a standard section: name, code, unit mass and unit area with their units.
class IRONCAT_EXPORT CSpecEditDlg : public QDialog {
    Q_OBJECT
public:
    // Largest number allowed for either quantity, itself included. The refusal text in ReadValue
    // spells the number out, so the two must change together.
    static constexpr double MaxValue = 1000000.0;

    CSpecEditDlg(const QString& name, const QString& code, double value, const QString& unit, double areaValue,
                 const QString& areaUnit, QWidget* parent = nullptr);
    ~CSpecEditDlg() override;

    // The fields after 确定.
    QString GetName() const { return m_nameText; }
    QString GetCode() const { return m_codeText; }
    double GetValue() const { return m_value; }
    QString GetUnit() const { return m_unitText; }
    double GetAreaValue() const { return m_areaValue; }
    QString GetAreaUnit() const { return m_areaUnitText; }

    // Text typed into these widgets reaches the getters only through accept().
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* codeEdit() const { return m_code; }
    QLineEdit* valueEdit() const { return m_valueEdit; }
    QLineEdit* areaValueEdit() const { return m_areaValueEdit; }
    QComboBox* unitBox() const { return m_unit; }
    QComboBox* areaUnitBox() const { return m_areaUnit; }

    void accept() override;

private:
    // Writes *value only when it returns true; otherwise the field has been refused.
    bool ReadValue(QLineEdit* edit, double* value);

    QString m_nameText;
    QString m_codeText;
    double m_value;
    QString m_unitText;
    double m_areaValue;
    QString m_areaUnitText;

    // Children of the dialog, which deletes them.
    QLineEdit* m_name;
    QLineEdit* m_code;
    QLineEdit* m_valueEdit;
    QLineEdit* m_areaValueEdit;
    QComboBox* m_unit;
    QComboBox* m_areaUnit;
};
