#pragma once

#include "corestone/UI/DialogEx/DialogExExport.h"

#include <QPointer>
#include <QString>

class QAction;

namespace UI {

// Stands in for a command's state during one update call: the handler's Enable is recorded and
// applied to the action when the recorder goes out of scope. A handler that never enables
// leaves the command disabled.
class DIALOGEX_EXPORT CMyCmdUI {
public:
    explicit CMyCmdUI(QAction* wrapped);
    CMyCmdUI(const CMyCmdUI&) = default;
    CMyCmdUI& operator=(const CMyCmdUI&) = default;
    virtual ~CMyCmdUI();

    virtual void Enable(bool on = true);
    void SetCheck(int check = 1);
    void SetRadio(bool on = true);
    void SetText(const QString& text);
    bool IsEnable() const { return m_bEnable; }

private:
    bool m_bEnable = false;
    QPointer<QAction> m_wrapped;
};

} // namespace UI
