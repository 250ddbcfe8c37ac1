#pragma once

#include "corestone/CorestoneExport.h"

#include <QStringList>

class QComboBox;
class QWidget;

namespace UI {

// The one maker of editable combo boxes. The box keeps exactly the text typed into it: it
// never completes it from the list, never swaps it for a line that differs only in case and
// never adds it to the list. The list is an offer; choosing a line from it fills the box.
CORESTONE_EXPORT QComboBox* makeEditableComboBox(const QStringList& entries, QWidget* parent);

} // namespace UI
