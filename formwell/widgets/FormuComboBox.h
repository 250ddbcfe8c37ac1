#pragma once

#include "formwell/FormwellExport.h"
#include "formwell/model/FormuTargets.h"

class QComboBox;

namespace formu {

// Lets the formula library fill a combo box: an entry's item data is kept as the entry's
// user data and read back with ItemData.
class FORMWELL_EXPORT CFormuComboBox : public IFormuComboBox {
public:
    explicit CFormuComboBox(QComboBox& comboBox) : m_comboBox(comboBox) {}

    void AddEntry(const QString& text, quintptr itemData) override;

    // The item data of an entry; 0 for no entry (index -1 or out of range).
    static quintptr ItemData(const QComboBox& comboBox, int index);
    // The entry whose text equals `text` exactly, letter case included; -1 when none does.
    static int FindExact(const QComboBox& comboBox, const QString& text);

private:
    QComboBox& m_comboBox;
};

} // namespace formu
