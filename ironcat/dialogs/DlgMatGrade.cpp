/*
 * Takes a name and a code in two edits. The constructor fills them from the given texts, accept()
 * lets the dialog close once both pass their checks, and the getters read the edits directly.
 */
#include "ironcat/dialogs/DlgMatGrade.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "ironcat/dialogs/DlgFields.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

CDlgMatGrade::CDlgMatGrade(QWidget* parent, const QString& name, const QString& code) : QDialog(parent)
{
    setWindowTitle(u"材质或其他分类"_s);
    m_name = new QLineEdit(name, this);
    m_code = new QLineEdit(code, this);
    auto* layout = new QGridLayout(this);
    VL_MAT::AddFieldRow(layout, 0, u"名称(&N):"_s, m_name, u"比如输入 Q235-A"_s);
    VL_MAT::AddFieldRow(layout, 1, u"代号(必须是数字 &S):"_s, m_code, u"比如输入 1"_s);
    layout->addWidget(UI::makeOkCancelButtons(this), 2, 0, 1, 3);
}

CDlgMatGrade::~CDlgMatGrade() = default;

QString CDlgMatGrade::GetName() const
{
    return m_name->text();
}

QString CDlgMatGrade::GetCode() const
{
    return m_code->text();
}

// The name is checked first, so with both fields wrong only the name is reported. A refusal
// returns before QDialog::accept(), which keeps the dialog open with the typed texts.
void CDlgMatGrade::accept()
{
    if (m_name->text().isEmpty())
        return VL_MAT::RefuseField(m_name, u"请输入名称。"_s);
    if (!VL_MAT::CheckCode(m_code))
        return;
    QDialog::accept();
}
