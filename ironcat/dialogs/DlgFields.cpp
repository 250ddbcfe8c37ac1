/*
 * Supplies the pieces the type and specification dialogs share: labelled form rows, preset units,
 * the check of a code field and number text. CheckCode builds on IsDigitsOnly and reports through
 * RefuseField, which leaves the focus where the user has to correct something.
 */
#include "ironcat/dialogs/DlgFields.h"

#include "platform/msgbox/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace VL_MAT {

void RefuseField(QWidget* field, const QString& message, unsigned icon)
{
    // A null field is allowed: the message then has no owner window and no focus is moved.
    platform::messageBox(message, QString(), platform::MB_OK | icon, field ? field->window() : nullptr);
    if (field)
        field->setFocus();
}

bool IsDigitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        // Compared by range because QChar::isDigit would also accept digits of other scripts, such
        // as full-width ones.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool CheckCode(QLineEdit* code)
{
    if (code->text().isEmpty()) {
        RefuseField(code, u"请输入代号。"_s);
        return false;
    }
    if (!IsDigitsOnly(code->text())) {
        RefuseField(code, u"代号必须是数字。"_s, platform::MB_ICONWARNING);
        return false;
    }
    return true;
}

void AddFieldRow(QGridLayout* grid, int row, const QString& label, QWidget* field, const QString& hint)
{
    // Both labels take the field's parent, so the field must already have been created with its
    // parent.
    auto* labelWidget = new QLabel(label, field->parentWidget());
    labelWidget->setBuddy(field);
    grid->addWidget(labelWidget, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(new QLabel(hint, field->parentWidget()), row, 2);
}

// Indexed by calculation kind: mass, area, volume, count, length. A dialog that walks the kinds
// relies on this order.
std::array<QStringList, 5> PresetUnits(bool allCounts)
{
    return {QStringList {u"kg"_s, u"kg/m"_s, u"kg/m2"_s, u"kg/套"_s, u"kg/组"_s, u"kg/个"_s},
            QStringList {u"m2"_s, u"m2/m2"_s, u"m2/m"_s},
            QStringList {u"m3"_s},
            allCounts ? QStringList {u"个"_s, u"件"_s, u"组"_s, u"工日"_s, u"座"_s, u"台"_s, u"根"_s, u"套"_s}
                      : QStringList {u"个"_s},
            QStringList {u"m"_s}};
}

QString ShortestText(double value)
{
    // Long enough for fixed notation: the largest double has 309 digits before the point.
    char buffer[400];
    const float single = static_cast<float>(value);
    const auto [end, error] = std::isfinite(value) && static_cast<double>(single) == value
        ? std::to_chars(buffer, buffer + sizeof buffer, single, std::chars_format::fixed)
        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace VL_MAT
