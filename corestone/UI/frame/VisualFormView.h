#pragma once

#include "corestone/CorestoneExport.h"

#include <QWidget>

namespace UI {

// A view laid out as a form of controls. A font given to the layout framework goes to each of
// its controls.
class CORESTONE_EXPORT TVisualFormView : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVisualFormView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

} // namespace UI
