/*
 * Lets the user choose between direct input and a formula for one cell. SetMode keeps m_mode, the
 * radio buttons and the edit box in step. The typed text reaches m_formula in accept, so a
 * cancelled dialog keeps the old text.
 */
#include "ledgerbook/window/DlgCellProp.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgCellProp::CDlgCellProp(const QString& formula, QWidget* parent)
    : QDialog(parent), m_formula(formula), m_mode(formula.isEmpty() ? Direct : Formula)
{
    setWindowTitle(u"格子属性"_s);
    m_direct = new QRadioButton(u"在主界面格子中直接输入"_s, this);
    m_formulaMode = new QRadioButton(u"使用下面的公式"_s, this);
    m_edit = new QLineEdit(formula, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_direct);
    layout->addWidget(m_formulaMode);
    layout->addWidget(m_edit);
    layout->addWidget(UI::makeOkCancelButtons(this));
    connect(m_direct, &QRadioButton::clicked, this, [this] { SetMode(Direct); });
    connect(m_formulaMode, &QRadioButton::clicked, this, [this] { SetMode(Formula); });
    SetMode(m_mode);
}

CDlgCellProp::~CDlgCellProp() = default;

void CDlgCellProp::SetMode(int mode)
{
    m_mode = mode;
    // setChecked does not emit clicked, so these calls do not run SetMode again.
    m_direct->setChecked(mode == Direct);
    m_formulaMode->setChecked(mode == Formula);
    m_edit->setEnabled(mode == Formula);
}

QString CDlgCellProp::GetFormula() const
{
    return m_mode == Formula ? m_formula : QString();
}

void CDlgCellProp::accept()
{
    // The text is stored in direct mode too; GetFormula then answers with an empty string.
    m_formula = m_edit->text();
    QDialog::accept();
}
