/*
 * Shows a one-line editor filled with the current name and copies the text back only on
 * acceptance, so a cancelled dialog leaves m_strName as the constructor set it.
 */
#include "corestone/UI/dialogs/DlgRename.h"

#include "corestone/UI/dialogs/ResourceHandleGuard.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"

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
    QDialogButtonBox* buttons = UI::makeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(240, sizeHint().height());
}

CDlgRename::~CDlgRename() = default;

int CDlgRename::DoModal()
{
    CResourceHandleGuard guard;
    // Closing the window or pressing Esc also ends as a rejection and gives 2.
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CDlgRename::accept()
{
    // The copy is made before the base call, which ends the modal loop and lets DoModal return.
    m_strName = m_edit->text();
    QDialog::accept();
}
