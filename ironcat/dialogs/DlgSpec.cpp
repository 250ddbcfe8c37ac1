/*
 * Edits one specification through widgets. The constructor passes the value edits and unit boxes
 * through the type, then loads name, code and coefficients from the specification and remembers
 * the texts shown. Typing, the calculators and the area default change the widgets alone. accept()
 * makes all its checks before it writes anything back, so a refused or cancelled dialog stores
 * nothing. Library, type and specification are held as plain pointers and must outlive the dialog.
 */
#include "ironcat/dialogs/DlgSpec.h"

#include "corestone/UI/controls/ToolTipButton.h"
#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "ironcat/dialogs/DlgFields.h"
#include "ironcat/dialogs/QtDlgControls.h"
#include "ironcat/library/IroncatSingle.h"
#include "ironcat/library/MatLib.h"
#include "ironcat/types/BuiltinSections.h"
#include "ironcat/types/CoefMaterial.h"
#include "platform/text/DecimalText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The calculator buttons' strip: normal, pressed, hovered and disabled, each a small
// calculator on the grey that the button turns into its face colour.
QImage calculatorStrip()
{
    constexpr int w = 18;
    constexpr int h = 16;
    QImage strip(4 * w, h, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    QPainter painter(&strip);
    const QColor ink[4] = {QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 128), QColor(128, 128, 128)};
    for (int i = 0; i < 4; ++i) {
        // The pressed cell, the second one, draws its calculator one pixel right and down: x is 1
        // * 18 + 1 = 19 instead of 18, and y is 1 instead of 0.
        const int x = i * w + (i == 1 ? 1 : 0);
        const int y = i == 1 ? 1 : 0;
        painter.setPen(ink[i]);
        painter.setBrush(Qt::white);
        painter.drawRect(x + 4, y + 1, 9, 13);
        painter.fillRect(x + 6, y + 3, 6, 3, ink[i]);
        // Nine one-pixel keys, two pixels apart: offsets 6, 8 and 10 across and 8, 10 and 12 down,
        // which stay inside the frame drawn from offset 4, 1.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                painter.fillRect(x + 6 + col * 2, y + 8 + row * 2, 1, 1, ink[i]);
        }
    }
    return strip;
}

} // namespace

CDlgSpec::CDlgSpec(VL_MAT2::CMatLibBase* library, VL_MAT::IStlMatShpType* type, CMatSpec* spec, QWidget* parent)
    : QDialog(parent), m_library(library), m_type(type), m_spec(spec), m_startName(spec->GetName())
{
    setWindowTitle(u"规格"_s);
    m_name = new QLineEdit(this);
    m_code = new QLineEdit(this);
    auto* head = new QGridLayout;
    VL_MAT::AddFieldRow(head, 0, u"规格(&N):"_s, m_name, u"比如输入 100*12"_s);
    VL_MAT::AddFieldRow(head, 1, u"代号(&S):"_s, m_code, u"比如输入 10012"_s);

    const QString labels[KindCount] = {u"质量"_s, u"面积"_s, u"体积"_s, u"件(个或组)"_s, u"长度"_s};
    const QString tips[KindCount] = {u"质量计算器"_s, u"面积计算器"_s, u"体积计算器"_s, u"个数计算器"_s, u"长度计算器"_s};
    const auto unitLists = VL_MAT::PresetUnits(false);
    const QImage strip = calculatorStrip();
    auto* valuesBox = new QGroupBox(u"计算系数"_s, this);
    auto* values = new QGridLayout(valuesBox);
    // One index serves the labels, tips, preset units and member arrays, and is also the number
    // given to the type and to ICoefStorage::ToType. A change of order in one of them has to be
    // made in all; kArea depends on it too.
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        m_values[k] = new QLineEdit(valuesBox);
        m_units[k] = new QComboBox(valuesBox);
        m_units[k]->addItems(unitLists[k]);
        // The unit belongs to the type; here it is only shown.
        m_units[k]->setEnabled(false);
        m_calculators[k] = new UI::CToolTipRessourceButton(valuesBox);
        m_calculators[k]->LoadBitmap(strip);
        m_calculators[k]->SetToolTipText(&tips[kind]);
        // A push button in a dialog is auto-default unless told otherwise, and could then take the
        // Enter key from 确定.
        m_calculators[k]->setAutoDefault(false);
        values->addWidget(new QLabel(labels[kind], valuesBox), kind, 0);
        values->addWidget(m_values[k], kind, 1);
        values->addWidget(m_calculators[k], kind, 2);
        values->addWidget(m_units[k], kind, 3);
        connect(m_calculators[k], &QPushButton::clicked, this, [this, kind] { OnCalculator(kind); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(valuesBox);
    layout->addWidget(UI::makeOkCancelButtons(this));

    // The type handles the edits and unit boxes before any coefficient is loaded; the code below
    // goes by whether an edit is enabled.
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        VL_MAT::CQtDlgControl value(m_values[k]), unit(m_units[k]);
        m_type->ExchangeKindCheck(kind, &value, true);
        m_type->ExchangeKindUnit(kind, &unit, true);
    }
    VL_MAT::CQtDlgControl name(m_name), code(m_code);
    m_spec->ExchangeName(&name, true);
    m_spec->ExchangeCode(&code, true);
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        VL_MAT::CQtDlgControl value(m_values[k]);
        m_spec->Coefs().ExchangeVal(ICoefStorage::ToType(kind), &value, true);
        // Read back from the edit, not from the specification, so that accept() compares like with
        // like: the text as shown at the start against the text as shown at the end.
        m_startTexts[k] = m_values[k]->text();
        m_calculators[k]->setEnabled(m_values[k]->isEnabled() && m_type->HasCalculator(kind));
        // textEdited reports typing but not setText(), so loading the value or setting the area
        // default does not count as the user's choice.
        connect(m_values[k], &QLineEdit::textEdited, this, [this, k] { m_chosen[k] = true; });
    }
    // A new specification of a standard section starts with the area its name gives,
    // until the user types or calculates one.
    if (m_startName.isEmpty() && m_values[kArea]->isEnabled()) {
        // Runs at each change of the name. When the name gives no area, the start text returns, so
        // the area of an earlier, half-typed name does not stay behind.
        connect(m_name, &QLineEdit::textChanged, this, [this](const QString& name) {
            if (m_chosen[kArea])
                return;
            const std::optional<double> area = VL_MAT::AreaBySectionRule(m_type->GetName(), name);
            m_values[kArea]->setText(area ? VL_MAT::ShortestText(*area) : m_startTexts[kArea]);
        });
    }
}

CDlgSpec::~CDlgSpec() = default;

void CDlgSpec::OnCalculator(int kind)
{
    const auto [ok, value] = CIroncatSingle::GetObj().Calculator(m_library, kind, m_type);
    if (ok) {
        m_values[static_cast<std::size_t>(kind)]->setText(VL_MAT::ShortestText(value));
        // setText() does not emit textEdited, so the flag is set by hand; otherwise the next
        // change of the name would overwrite a calculated area. A cancelled calculator leaves both
        // text and flag alone.
        m_chosen[static_cast<std::size_t>(kind)] = true;
    }
}

// Stops at the first field that fails. Disabled value edits need no number, and a disabled name
// may be empty. The start name is not looked up as a duplicate, since the type may already hold
// this very specification under it.
void CDlgSpec::accept()
{
    for (QLineEdit* value : m_values) {
        if (value->isEnabled() && !platform::parseFieldNumber(value->text()))
            return VL_MAT::RefuseField(value, u"请输入一个数字。"_s);
    }
    const QString name = m_name->text();
    if (name.isEmpty() && m_name->isEnabled())
        return VL_MAT::RefuseField(m_name, u"请输入规格。"_s);
    if (!VL_MAT::CheckCode(m_code))
        return;
    // The editor finds specifications by name: a second one of a name would be changed
    // or deleted in place of the first.
    if (name != m_startName && m_type->IsSpecExist(name))
        return VL_MAT::RefuseField(m_name, u"规格名重复，请换一个规格名。"_s);

    VL_MAT::CQtDlgControl nameControl(m_name), codeControl(m_code);
    m_spec->ExchangeName(&nameControl, false);
    m_spec->ExchangeCode(&codeControl, false);
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        const auto type = ICoefStorage::ToType(kind);
        // The edit shows a coefficient cut to three decimals: taken back untouched, it
        // would cut the stored value.
        if (m_spec->Coefs().Find(type) >= 0 && m_values[k]->text() == m_startTexts[k])
            continue;
        // Reached when the text changed or when no coefficient of this kind is stored yet. A
        // stored 0.12345 shown as 0.123 is skipped while the edit still reads 0.123, but written
        // once it reads 0.124.
        VL_MAT::CQtDlgControl value(m_values[k]);
        m_spec->Coefs().ExchangeVal(type, &value, false);
    }
    QDialog::accept();
}
