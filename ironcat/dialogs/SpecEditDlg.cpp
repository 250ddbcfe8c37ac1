/*
 * Lets the user edit one section's name, code and two quantities with their units, and hands the
 * result back through copies kept apart from the widgets. The constructor fills both the copies
 * and the widgets from its arguments. accept() checks the fields one after another and overwrites
 * the copies only when all of them pass, so a cancelled dialog still reports the values it was
 * opened with.
 */
#include "ironcat/dialogs/SpecEditDlg.h"

#include "corestone/UI/controls/EditableComboBox.h"
#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "ironcat/dialogs/DlgFields.h"
#include "platform/text/DecimalText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MaxTextLength = 20;

QComboBox* unitCombo(const QStringList& entries, const QString& text, QWidget* parent)
{
    QComboBox* combo = UI::makeEditableComboBox(entries, parent);
    // QComboBox has no text length limit of its own, so the limit goes on its inner line edit. Set
    // before the text, it also cuts an initial unit that is longer.
    combo->lineEdit()->setMaxLength(MaxTextLength);
    combo->setEditText(text);
    return combo;
}

} // namespace

CSpecEditDlg::CSpecEditDlg(const QString& name, const QString& code, double value, const QString& unit,
                           double areaValue, const QString& areaUnit, QWidget* parent)
    : QDialog(parent), m_nameText(name), m_codeText(code), m_value(value), m_unitText(unit), m_areaValue(areaValue),
      m_areaUnitText(areaUnit)
{
    setWindowTitle(u"规格"_s);
    m_name = new QLineEdit(name, this);
    m_name->setMaxLength(MaxTextLength);
    m_code = new QLineEdit(code, this);
    m_valueEdit = new QLineEdit(VL_MAT::ShortestText(value), this);
    m_areaValueEdit = new QLineEdit(VL_MAT::ShortestText(areaValue), this);
    // These entries are only suggestions: the box can be edited, and accept() asks no more of a
    // unit than that it is not empty.
    m_unit = unitCombo({u"m"_s, u"m2"_s, u"kg"_s, u"kg/m"_s, u"kg/m2"_s, u"m2/m2"_s, u"m2/m"_s, u"kg/套"_s, u"kg/组"_s,
                        u"kg/个"_s},
                       unit, this);
    m_areaUnit = unitCombo({u"m2/m2"_s, u"m2/m"_s}, areaUnit, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"规格:"_s, this), 0, 0);
    layout->addWidget(m_name, 0, 1, 1, 2);
    layout->addWidget(new QLabel(u"输入代号:"_s, this), 1, 0);
    layout->addWidget(m_code, 1, 1, 1, 2);
    layout->addWidget(new QLabel(u"单位质量:"_s, this), 2, 0);
    layout->addWidget(m_valueEdit, 2, 1);
    layout->addWidget(m_unit, 2, 2);
    layout->addWidget(new QLabel(u"单位面积:"_s, this), 3, 0);
    layout->addWidget(m_areaValueEdit, 3, 1);
    layout->addWidget(m_areaUnit, 3, 2);
    layout->addWidget(UI::makeOkCancelButtons(this), 4, 0, 1, 3);
}

CSpecEditDlg::~CSpecEditDlg() = default;

bool CSpecEditDlg::ReadValue(QLineEdit* edit, double* value)
{
    const std::optional<double> number = platform::parseFieldNumber(edit->text());
    if (!number) {
        VL_MAT::RefuseField(edit, u"请输入一个数字。"_s);
        return false;
    }
    // Both ends of the range are allowed: 0 and 1000000 pass, -0.5 is refused.
    if (*number < 0.0 || *number > MaxValue) {
        VL_MAT::RefuseField(edit, u"请输入一个介于 0 和 1000000 之间的数字。"_s);
        return false;
    }
    *value = *number;
    return true;
}

void CSpecEditDlg::accept()
{
    // The numbers wait in locals because a later check can still refuse, and the members must then
    // keep their old values.
    double value = 0.0;
    double areaValue = 0.0;
    // The || stops at the first bad number, so one field at a time is refused.
    if (!ReadValue(m_valueEdit, &value) || !ReadValue(m_areaValueEdit, &areaValue))
        return;
    if (m_name->text().isEmpty())
        return VL_MAT::RefuseField(m_name, u"请输入规格。"_s);
    if (!VL_MAT::CheckCode(m_code))
        return;
    if (m_unit->currentText().isEmpty())
        return VL_MAT::RefuseField(m_unit, u"请输入单位。"_s);
    if (m_areaUnit->currentText().isEmpty())
        return VL_MAT::RefuseField(m_areaUnit, u"请输入单位。"_s);
    m_nameText = m_name->text();
    m_codeText = m_code->text();
    m_value = value;
    m_unitText = m_unit->currentText();
    m_areaValue = areaValue;
    m_areaUnitText = m_areaUnit->currentText();
    // The early returns above skip this call, which keeps the dialog open for another try.
    QDialog::accept();
}
