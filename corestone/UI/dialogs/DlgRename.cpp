#include "corestone/UI/dialogs/DlgRename.h"

#include "corestone/UI/dialogs/ResourceHandleGuard.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgRename::CDlgRename(const QString& name, QWidget* parent)
    : QDialog(parent)
    , m_strName(name)
    , m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("修改名称"));
    m_edit->setObjectName(QStringLiteral("edit5003"));
    m_edit->setText(name);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(240, sizeHint().height());
}

CDlgRename::~CDlgRename() = default;

int CDlgRename::DoModal()
{
    CResourceHandleGuard guard;
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CDlgRename::accept()
{
    m_strName = m_edit->text();
    QDialog::accept();
}
