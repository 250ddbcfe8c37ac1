/*
 * Keeps item data in a QVariant as quintptr and reads it back as that same type; since 0 also
 * means no entry, a stored 0 cannot be told apart.
 */
#include "formwell/widgets/FormuComboBox.h"

#include <QComboBox>

namespace formu {

void CFormuComboBox::AddEntry(const QString& text, quintptr itemData)
{
    m_comboBox.addItem(text, QVariant::fromValue(itemData));
}

quintptr CFormuComboBox::ItemData(const QComboBox& comboBox, int index)
{
    if (index < 0 || index >= comboBox.count())
        return 0;
    return comboBox.itemData(index).value<quintptr>();
}

int CFormuComboBox::FindExact(const QComboBox& comboBox, const QString& text)
{
    return comboBox.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace formu
