#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace VL_MAT {

// Shows a refusal of the 确定 of a dialog and puts the focus on the field at fault.
// `icon` is a message-box icon flag (0 for none).
void RefuseField(QWidget* field, const QString& message, unsigned icon = 0);

// Codes are digits 0 to 9 only (and at least one).
bool IsDigitsOnly(const QString& text);

// The 确定 check of a code field: refused (with the focus on it) when empty or not digits.
bool CheckCode(QLineEdit* code);

// A row of a dialog's form: the label (its mnemonic moving to the field), the field and
// a hint beside it.
void AddFieldRow(QGridLayout* grid, int row, const QString& label, QWidget* field, const QString& hint);

// The units offered per calculation kind; the specification dialog counts in 个 only.
std::array<QStringList, 5> PresetUnits(bool allCounts);

// The shortest text, without exponent, that reads back as the same number; a value that
// is exactly a float (as stored coefficients are) is written as that float.
QString ShortestText(double value);

} // namespace VL_MAT
