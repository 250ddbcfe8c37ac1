#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace ELEMENT {
class CElmntCalcPropAry;
}

// "参数": the name, description, value and unit of one component parameter, new or
// existing. The unit box takes any text, so a unit outside its list stays as it is.
class LEDGERBOOK_EXPORT CDlgParamEdit : public QDialog {
    Q_OBJECT
public:
    // A new parameter of the collection (unit "kg").
    explicit CDlgParamEdit(const ELEMENT::CElmntCalcPropAry& params, QWidget* parent = nullptr);
    // An existing parameter, which may keep its own name.
    CDlgParamEdit(const ELEMENT::CElmntCalcPropAry& params, const QString& name, const QString& description,
                  const QString& value, const QString& unit, QWidget* parent = nullptr);
    ~CDlgParamEdit() override;

    // The units the box lists.
    static QStringList UnitItems();
    // Whether the text may name a variable: an ASCII letter, then ASCII letters and digits.
    static bool IsVariableName(const QString& name);

    QString GetName() const;
    QString GetDescription() const;
    QString GetValue() const;
    QString GetUnit() const;

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QLineEdit* valueEdit() const { return m_value; }
    QComboBox* unitBox() const { return m_unit; }

    // Checks the fields in order; the first that fails gets the focus and the dialog stays.
    void accept() override;

private:
    void Build(const QString& name, const QString& description, const QString& value, const QString& unit);
    bool CheckName();

    const ELEMENT::CElmntCalcPropAry& m_params;
    QString m_startName;
    bool m_isNew;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_value = nullptr;
    QComboBox* m_unit = nullptr;
};
