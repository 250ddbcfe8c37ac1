/*
 * Edits one calculation type through its own exchange operations. The constructor builds the
 * widgets and then fills them with Exchange(true); accept writes them back with Exchange(false),
 * but only once Validate has passed, so a cancelled dialog leaves the type as it was. The type is
 * borrowed: it has to stay alive while the dialog is open and is not deleted here.
 */
#include "ironcat/dialogs/DlgCalcType.h"

#include "corestone/UI/controls/EditableComboBox.h"
#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "ironcat/dialogs/DlgFields.h"
#include "ironcat/dialogs/QtDlgControls.h"
#include "ironcat/types/IStlMatShpType.h"
#include "platform/msgbox/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

CDlgCalcType::CDlgCalcType(VL_MAT::IStlMatShpType* type, bool showAddCheck, QWidget* parent)
    : QDialog(parent), m_type(type), m_showAddCheck(showAddCheck)
{
    setWindowTitle(u"人材机计算类型"_s);

    m_name = new QLineEdit(this);
    m_code = new QLineEdit(this);
    m_priceUnit = UI::makeEditableComboBox({u"元/吨"_s, u"元/kg"_s, u"元/个"_s, u"元/m"_s, u"元/m2"_s, u"元/m3"_s}, this);
    auto* head = new QGridLayout;
    VL_MAT::AddFieldRow(head, 0, u"名称(&N):"_s, m_name, u"比如输入 角钢"_s);
    VL_MAT::AddFieldRow(head, 1, u"代号(&S):"_s, m_code, u"比如输入 1"_s);
    VL_MAT::AddFieldRow(head, 2, u"默认价格单位(&U):"_s, m_priceUnit, u"比如选择 元/吨"_s);

    // The position is the kind's number. PresetUnits lists its units in the same order, so the two
    // must be changed together.
    const QString kindTitles[KindCount] = {u"质量(&E)"_s, u"面积(&A)"_s, u"体积(&C)"_s, u"计数(个)(&P)"_s, u"长度(&L)"_s};
    const auto unitLists = VL_MAT::PresetUnits(true);
    auto* kindsBox = new QGroupBox(u"计算项目"_s, this);
    auto* kinds = new QGridLayout(kindsBox);
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        m_kindChecks[k] = new QCheckBox(kindTitles[kind], kindsBox);
        m_kindUnits[k] = UI::makeEditableComboBox(unitLists[k], kindsBox);
        kinds->addWidget(m_kindChecks[k], kind, 0);
        kinds->addWidget(m_kindUnits[k], kind, 1);
        // Qt emits clicked for a user's click but not for setChecked, so filling the boxes in
        // Exchange(true) does not run OnKindClicked.
        connect(m_kindChecks[k], &QCheckBox::clicked, this, [this, kind] { OnKindClicked(kind); });
    }

    m_addCheck = new QCheckBox(u"将类型加入类型库中"_s, this);
    m_addCheck->setChecked(true);
    m_addCheck->setVisible(showAddCheck);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(kindsBox);
    layout->addWidget(m_addCheck);
    layout->addWidget(UI::makeOkCancelButtons(this));

    // Has to follow the creation of all the widgets and precede the loop below, which reads the
    // boxes as the type has set them.
    Exchange(true);
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        m_kindEnabled[k] = m_kindChecks[k]->isChecked();
        // A type that shows its kinds without letting them change (a built-in section)
        // disables the box; its unit then stays as shown.
        m_kindUnits[k]->setEnabled(m_kindEnabled[k] && m_kindChecks[k]->isEnabled());
        // A kind left without a unit shows its first preset, for instance kg for kind 0 and m2 for
        // kind 1, whether or not its box is checked.
        if (m_kindUnits[k]->currentIndex() < 0 && m_kindUnits[k]->currentText().isEmpty())
            m_kindUnits[k]->setCurrentIndex(0);
    }
}

CDlgCalcType::~CDlgCalcType() = default;

QString CDlgCalcType::GetName() const
{
    return m_name->text();
}

// The wrappers live only for this call, so the type must not keep their addresses.
void CDlgCalcType::Exchange(bool toDialog)
{
    VL_MAT::CQtDlgControl name(m_name), code(m_code), priceUnit(m_priceUnit);
    m_type->ExchangeName(&name, toDialog);
    m_type->ExchangeSymbol(&code, toDialog);
    m_type->ExchangePriceUnit(&priceUnit, toDialog);
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        VL_MAT::CQtDlgControl check(m_kindChecks[k]), unit(m_kindUnits[k]);
        m_type->ExchangeKindCheck(kind, &check, toDialog);
        m_type->ExchangeKindUnit(kind, &unit, toDialog);
    }
}

// Flips the stored flag instead of reading the box. The two agree because the flag starts from the
// box and each click toggles both once.
void CDlgCalcType::OnKindClicked(int kind)
{
    const auto k = static_cast<std::size_t>(kind);
    m_kindEnabled[k] = !m_kindEnabled[k];
    m_kindUnits[k]->setEnabled(m_kindEnabled[k]);
}

// Stops at the first refusal, so the user sees one message at a time. It reads only the widgets;
// the type is still unchanged when it fails.
bool CDlgCalcType::Validate()
{
    if (m_name->text().isEmpty()) {
        VL_MAT::RefuseField(m_name, u"请输入类型名称。"_s);
        return false;
    }
    if (!VL_MAT::CheckCode(m_code))
        return false;
    bool anyKind = false;
    for (QCheckBox* check : m_kindChecks)
        anyKind = anyKind || check->isChecked();
    if (!anyKind) {
        VL_MAT::RefuseField(m_kindChecks[0], u"必须至少选择一个计算内容。"_s, platform::MB_ICONWARNING);
        return false;
    }
    // Without a callback a duplicate name passes, and the caller has to look for it afterwards, as
    // CDlgIroncat::OnAddType does.
    if (m_nameTaken && m_nameTaken(m_name->text())) {
        VL_MAT::RefuseField(m_name, u"不能增加相同类型！"_s);
        return false;
    }
    return true;
}

void CDlgCalcType::accept()
{
    // Returning without QDialog::accept keeps the dialog open with the entries as typed.
    if (!Validate())
        return;
    if (m_showAddCheck)
        m_addIntoLibrary = m_addCheck->isChecked();
    // Written before the dialog closes, so the caller finds the new values in the type as soon as
    // the dialog returns.
    Exchange(false);
    QDialog::accept();
}
