/*
 * Asks for one number in a modal dialog. SetValue fills the field beforehand, DoModal runs the
 * dialog, and accept lets it close only with a number in range. m_value changes on success alone,
 * so after a cancel it still holds what SetValue stored.
 */
#include "corestone/graph/sketch/DlgEditDimText.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

CDlgEditDimText::CDlgEditDimText(QWidget* parent)
    : QDialog(parent)
    , m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("修改值"));
    m_edit->setObjectName(QStringLiteral("edit5000"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit);
    row->addWidget(new QLabel(QStringLiteral("毫米(mm)"), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(UI::makeOkCancelButtons(this));
}

CDlgEditDimText::~CDlgEditDimText() = default;

void CDlgEditDimText::SetValue(double value)
{
    m_value = value;
    // Fifteen significant digits show 0.1 as 0.1, without binary rounding noise.
    m_edit->setText(platform::formatText(u"%.15g", value));
    m_edit->selectAll();
}

int CDlgEditDimText::DoModal()
{
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CDlgEditDimText::accept()
{
    // The whole text must be a number: "12.", ".5" and "1e3" pass, while an empty field, "." and
    // "5mm" do not.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$)"));
    const QString text = m_edit->text();
    if (!number.match(text).hasMatch()) {
        platform::messageBox(QStringLiteral("请输入一个数字。"), QString(), platform::MB_OK | platform::MB_ICONWARNING, this);
        m_edit->setFocus();
        return;
    }
    const double value = platform::wtof(text);
    // The pattern lets a sign through, so "-5" is turned down here. Both limits are allowed.
    if (!(value >= 0 && value <= 1e8)) {
        platform::messageBox(QStringLiteral("请输入一个介于 0 和 100000000 之间的数字。"), QString(),
            platform::MB_OK | platform::MB_ICONWARNING, this);
        m_edit->setFocus();
        // Returning before QDialog::accept keeps the dialog open for another try.
        return;
    }
    m_value = value;
    QDialog::accept();
}
