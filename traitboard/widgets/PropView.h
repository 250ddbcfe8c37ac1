#pragma once

#include "traitboard/TraitboardExport.h"

#include <QWidget>

class EPropCtrl;
class IPropertyHost;

// Base of a view that shows a host's properties in a property control. A derived view that
// also implements IPropertyChangeListener hears of every change the user commits.
class TRAITBOARD_EXPORT EPropView : public QWidget {
    Q_OBJECT
public:
    ~EPropView() override;

    // Null detaches the shown host.
    void SetPropertyHost(IPropertyHost* host);
    EPropCtrl& GetPropCtrl() const { return *m_ctrl; }

protected:
    explicit EPropView(QWidget* parent = nullptr);

private:
    EPropCtrl* m_ctrl;
};
