/*
 * Builds two one-field modal forms on a shared layout, one for a text and one for a number. The
 * public result field holds what the caller put in until accept() has checked the edit and copied
 * the new value over it, so Cancel leaves the old value to read. Refused input skips
 * QDialog::accept(), which keeps the dialog open with the focus back in the edit.
 */
#include "plotpad/dialogs/ObjDialogs.h"

#include "platform/msgbox/MessageBox.h"
#include "platform/text/DecimalText.h"
#include "platform/text/NumberText.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

QWidget* makeOkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

namespace {
// Runs from the constructors' initialiser lists, after the QDialog base exists, and installs the
// dialog's layout, so it may be called once per dialog.
QLineEdit* addEdit(QDialog& dialog)
{
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("1002"));
    layout->addWidget(edit);
    layout->addWidget(makeOkCancel(dialog));
    return edit;
}
} // namespace

CDlgEditText::CDlgEditText(QWidget* parent) : QDialog(parent), m_edit(addEdit(*this))
{
    setWindowTitle(QStringLiteral("编辑文本"));
}

void CDlgEditText::SetText(const QString& text)
{
    m_strText = text;
    m_edit->setText(text);
}

void CDlgEditText::accept()
{
    // Blanks count as text here: a single space is accepted and stored untrimmed.
    if (m_edit->text().isEmpty()) {
        m_edit->setFocus();
        return;
    }
    m_strText = m_edit->text();
    QDialog::accept();
}

CDlgEditVal::CDlgEditVal(double value, QWidget* parent) : QDialog(parent), m_dValue(value), m_edit(addEdit(*this))
{
    setWindowTitle(QStringLiteral("输入值"));
    // Fifteen significant digits show 0.1 as 0.1 and not as its binary expansion.
    m_edit->setText(platform::formatText(u"%.15g", value));
}

void CDlgEditVal::accept()
{
    const std::optional<double> value = platform::parseFieldNumber(m_edit->text());
    if (!value) {
        platform::messageBox(QStringLiteral("请输入一个数字。"), {}, platform::MB_OK | platform::MB_ICONWARNING, this);
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    m_dValue = *value;
    QDialog::accept();
}
