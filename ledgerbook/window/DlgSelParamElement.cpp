/*
 * Lets the user pick one name from a given list. The constructor selects the first name, and
 * accept copies the selected text to m_name before closing. If the dialog is cancelled, m_name
 * stays empty.
 */
#include "ledgerbook/window/DlgSelParamElement.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "platform/msgbox/MessageBox.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgSelParamElement::CDlgSelParamElement(const QStringList& names, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"参数构件选择"_s);
    m_list = new QListWidget(this);
    m_list->addItems(names);
    QDialogButtonBox* buttons = UI::makeOkCancelButtons(this);
    m_ok = UI::acceptButton(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CDlgSelParamElement::accept);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    else
        m_ok->setEnabled(false);
}

CDlgSelParamElement::~CDlgSelParamElement() = default;

void CDlgSelParamElement::accept()
{
    QListWidgetItem* item = m_list->currentItem();
    // An empty list has no current item, and a current item may still be unselected; both cases
    // end in the message.
    if (!item || !item->isSelected()) {
        platform::messageBox(u"必须选择一项！"_s, {}, platform::MB_OK, this);
        return;
    }
    m_name = item->text();
    QDialog::accept();
}
