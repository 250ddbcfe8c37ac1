/*
 * Shows a parameter collection in a grid and replaces it, edit by edit, with the changed copy the
 * collection returns. The button handlers and the grid's CellChange callback end in Take, which
 * swaps m_params and, for the buttons, fills the grid again. Grid row 0 is the heading, so row n
 * stands for parameter n - 1 throughout.
 */
#include "ledgerbook/window/DlgParamList.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "ledgerbook/model/params/CalcPropAry.h"
#include "ledgerbook/window/DlgParamEdit.h"
#include "ledgerbook/window/DlgParamViewGrid.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"
#include "plotpad/dialogs/DialogRunner.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgParamList::CDlgParamList(std::shared_ptr<const ELEMENT::CElmntCalcPropAry> params, QWidget* parent)
    : QDialog(parent), m_params(params ? std::move(params) : ELEMENT::CElmntCalcPropAry::Empty())
{
    setWindowTitle(u"构件参数列表"_s);
    m_grid = new CDlgParamViewGrid(this);
    m_add = new QPushButton(u"增加..."_s, this);
    m_edit = new QPushButton(u"编辑..."_s, this);
    m_delete = new QPushButton(u"删除..."_s, this);
    QDialogButtonBox* buttons = UI::makeOkCancelButtons(this);
    m_ok = UI::acceptButton(buttons);
    // Enter in the grid walks the values; only the OK button closes the dialog.
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);

    auto* side = new QVBoxLayout;
    for (QPushButton* button : {m_add, m_edit, m_delete}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        button->setAutoDefault(false);
        side->addWidget(button);
    }
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    resize(480, 320);

    connect(m_add, &QPushButton::clicked, this, &CDlgParamList::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CDlgParamList::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CDlgParamList::OnDelete);

    m_grid->InitInDialog(this, this);
    m_grid->SetFixedColumnCount(2);
    Refill();
    // Two rows mean the heading plus at least one parameter; the selection then starts on the
    // first value, row 1, column 2.
    if (m_grid->GetRowCount() >= 2)
        m_grid->SelectCell(1, 2);
}

CDlgParamList::~CDlgParamList()
{
    // The grid is a child widget, deleted by the QWidget destructor after this class's part is
    // gone, so it must let go of its receiver first.
    m_grid->InitMsgRecive(nullptr);
}

void CDlgParamList::Refill()
{
    m_params->FillGrid(m_grid->Cells());
}

void CDlgParamList::Take(std::shared_ptr<const ELEMENT::CElmntCalcPropAry> changed, bool refill)
{
    if (!changed)
        return;
    m_params = std::move(changed);
    if (refill)
        Refill();
}

int CDlgParamList::FocusedParam()
{
    const int row = m_grid->GetFocusCell().row;
    if (row < 1) {
        platform::messageBox(u"请选择需要编辑的参数！"_s, {}, platform::MB_OK, this);
        return -1;
    }
    return row - 1;
}

void CDlgParamList::OnAdd()
{
    CDlgParamEdit dialog(*m_params, this);
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return;
    Take(m_params->Add(dialog.GetName(), dialog.GetDescription(), dialog.GetValue(), dialog.GetUnit()), true);
}

void CDlgParamList::OnEdit()
{
    const int index = FocusedParam();
    if (index >= 0)
        Take(m_params->EditAt(index), true);
}

void CDlgParamList::OnDelete()
{
    const int index = FocusedParam();
    if (index < 0)
        return;
    // FocusedParam gave a parameter index; adding 1 returns to its grid row, so index 0 asks about
    // the name in row 1.
    const QString question = platform::formatText(u"真的删除变量: %s ?", m_grid->GetItemText(index + 1, 1));
    if (platform::messageBox(question, {}, platform::MB_YESNO | platform::MB_ICONERROR, this) == platform::IDYES)
        Take(m_params->RemoveAt(index), true);
}

void CDlgParamList::CreateNewRow()
{
    // No row is added here; the focus moves on to OK instead.
    m_ok->setFocus();
}

void CDlgParamList::CellChange(UI::CTallysheetCtrl*, int row, int, int, int, const QString& text)
{
    // The text comes from the grid itself, so Take is told not to fill the cells again.
    Take(m_params->SetValueAt(row - 1, text), false);
}
