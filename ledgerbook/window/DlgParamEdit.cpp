/*
 * Edits the four text fields of one parameter and lets the dialog close once they pass. Both
 * constructors feed Build, which creates the widgets; accept runs the checks, and callers read the
 * results through the getters. Those read the widgets directly, so they give the current text
 * whether or not it has passed. The collection is held by reference for the duplicate check and
 * must outlive the dialog.
 */
#include "ledgerbook/window/DlgParamEdit.h"

#include "corestone/UI/controls/EditableComboBox.h"
#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "platform/msgbox/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

CDlgParamEdit::CDlgParamEdit(const ELEMENT::CElmntCalcPropAry& params, QWidget* parent)
    : QDialog(parent), m_params(params), m_isNew(true)
{
    Build(QString(), QString(), QString(), u"kg"_s);
}

CDlgParamEdit::CDlgParamEdit(const ELEMENT::CElmntCalcPropAry& params, const QString& name,
                             const QString& description, const QString& value, const QString& unit,
                             QWidget* parent)
    : QDialog(parent), m_params(params), m_startName(name), m_isNew(false)
{
    Build(name, description, value, unit);
}

CDlgParamEdit::~CDlgParamEdit() = default;

QStringList CDlgParamEdit::UnitItems()
{
    return {u"kg"_s,  u"kg/m"_s, u"kg/m2"_s, u"kg/套"_s, u"kg/组"_s, u"kg/个"_s, u"m2"_s,
            u"m2/m2"_s, u"m2/m"_s, u"m3"_s,    u"个"_s,    u"件"_s,    u"组"_s,    u"工日"_s,
            u"座"_s,  u"台"_s,   u"根"_s,    u"套"_s,    u"m"_s};
}

void CDlgParamEdit::Build(const QString& name, const QString& description, const QString& value,
                          const QString& unit)
{
    setWindowTitle(u"参数"_s);
    m_name = new QLineEdit(name, this);
    m_description = new QLineEdit(description, this);
    m_value = new QLineEdit(value, this);
    m_unit = UI::makeEditableComboBox(UnitItems(), this);
    m_unit->setEditText(unit);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"名称:"_s, this), 0, 0);
    layout->addWidget(m_name, 0, 1);
    auto* hint = new QLabel(u"(名称第一个字符必须是英文字母，后面的字符必须是英文字母和数字，比如 x1)"_s, this);
    hint->setWordWrap(true);
    layout->addWidget(hint, 1, 0, 1, 2);
    layout->addWidget(new QLabel(u"描述:"_s, this), 2, 0);
    layout->addWidget(m_description, 2, 1);
    layout->addWidget(new QLabel(u"值"_s, this), 3, 0);
    layout->addWidget(m_value, 3, 1);
    layout->addWidget(new QLabel(u"单位:"_s, this), 4, 0);
    layout->addWidget(m_unit, 4, 1);
    layout->addWidget(UI::makeOkCancelButtons(this), 5, 0, 1, 2);
}

// The first test turns away a leading digit and the loop turns away whatever is not an ASCII
// letter or digit, so together they force a leading letter: "x1" passes, "1x" fails the first
// test, "x_1" fails in the loop.
bool CDlgParamEdit::IsVariableName(const QString& name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!letter && !(u >= u'0' && u <= u'9'))
            return false;
    }
    return true;
}

QString CDlgParamEdit::GetName() const
{
    return m_name->text();
}

QString CDlgParamEdit::GetDescription() const
{
    return m_description->text();
}

QString CDlgParamEdit::GetValue() const
{
    return m_value->text();
}

QString CDlgParamEdit::GetUnit() const
{
    return m_unit->currentText();
}

// Tests the form first, then looks the name up, a negative index meaning it is free. For an
// existing parameter opened as "a1", "a1" passes although it is found, while "b2" passes only if
// it is not found. A new parameter has no name of its own to keep, so a name already found is
// refused with a message.
bool CDlgParamEdit::CheckName()
{
    const QString name = GetName();
    if (!IsVariableName(name))
        return false;
    if (m_params.IndexOfName(name) < 0)
        return true;
    if (m_isNew) {
        platform::messageBox(u"同名变量已经存在，不能增加！"_s, {}, platform::MB_OK, this);
        return false;
    }
    return name == m_startName;
}

void CDlgParamEdit::accept()
{
    // All four checks run while the array is built, so the message from CheckName comes before the
    // focus moves.
    const std::pair<QWidget*, bool> checks[] = {
        {m_name, CheckName()},
        {m_description, !GetDescription().isEmpty()},
        {m_value, !GetValue().isEmpty()},
        {m_unit, !GetUnit().isEmpty()},
    };
    for (const auto& [control, passed] : checks) {
        if (!passed) {
            control->setFocus();
            return;
        }
    }
    QDialog::accept();
}
