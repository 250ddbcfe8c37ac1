/*
 * Shows one stored setting as a check box and writes it back on each click, so the dialog's result
 * carries no data and Cancel does not undo a click.
 */
#include "merovast/reportout/dialogs/DlgOption.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "ledgerbook/reports/ShowOtherRow.h"
#include "plotpad/dialogs/DialogRunner.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgOption::CDlgOption(QWidget* parent)
    : QDialog(parent)
    , m_showOtherRow(new QCheckBox(u"计算项同时显示除第一行以外的其他行"_s, this))
{
    setWindowTitle(u"选项"_s);
    QDialogButtonBox* buttons = UI::makeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_showOtherRow);
    layout->addWidget(buttons);

    bool checked = false;
    // The flag gives the direction: with false the stored value comes back through the reference,
    // with true the value passed is stored.
    option::CShowOtherRow::Singleton().Update(checked, false);
    m_showOtherRow->setChecked(checked);
    // clicked, unlike toggled, is not sent by setChecked, so showing the value does not store it
    // again.
    connect(m_showOtherRow, &QCheckBox::clicked, this, [this] {
        bool state = m_showOtherRow->isChecked();
        option::CShowOtherRow::Singleton().Update(state, true);
    });
}

CDlgOption::~CDlgOption() = default;

namespace merovast {

int ShowOptionDlg(QWidget* parent)
{
    CDlgOption dialog(parent);
    return plotpad::runDialog(dialog);
}

} // namespace merovast
