#include "ironcat/dialogs/DlgMatGrade.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "ironcat/dialogs/DlgFields.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

CDlgMatGrade::CDlgMatGrade(QWidget* parent, const QString& name, const QString& code) : QDialog(parent)
{
    setWindowTitle(u"材质或其他分类"_s);
    m_name = new QLineEdit(name, this);
    m_code = new QLineEdit(code, this);
    auto* nameLabel = new QLabel(u"名称(&N):"_s, this);
    auto* codeLabel = new QLabel(u"代号(必须是数字 &S):"_s, this);
    nameLabel->setBuddy(m_name);
    codeLabel->setBuddy(m_code);
    auto* layout = new QGridLayout(this);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(new QLabel(u"比如输入 Q235-A"_s, this), 0, 2);
    layout->addWidget(codeLabel, 1, 0);
    layout->addWidget(m_code, 1, 1);
    layout->addWidget(new QLabel(u"比如输入 1"_s, this), 1, 2);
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

void CDlgMatGrade::accept()
{
    if (m_name->text().isEmpty())
        return VL_MAT::RefuseField(m_name, u"请输入名称。"_s);
    if (!VL_MAT::CheckCode(m_code))
        return;
    QDialog::accept();
}
