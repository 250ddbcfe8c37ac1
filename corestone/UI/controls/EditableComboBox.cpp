#include "corestone/UI/controls/EditableComboBox.h"

#include <QComboBox>

namespace UI {

QComboBox* makeEditableComboBox(const QStringList& entries, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // An editable QComboBox completes inline from its list, case-insensitively, and Return or
    // leaving the box takes the completion; without a completer the typed text stays, and a
    // typed text is matched to a line only when it is that line exactly.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(entries);
    return box;
}

} // namespace UI
