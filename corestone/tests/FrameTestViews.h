#pragma once

#include "corestone/UI/frame/TabWnd.h"
#include "corestone/UI/frame/WndClass.h"

#include <QWidget>
#include <utility>
#include <vector>

namespace frametest {

// A view that takes the focus.
class PaneView : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE PaneView() { setFocusPolicy(Qt::StrongFocus); }
};

// A view that keeps the create context it was made with.
class ContextView : public QWidget {
    Q_OBJECT
public:
    explicit ContextView(UI::CCreateContext* context)
        : context(context)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    UI::CCreateContext* context;
};

// A tab window that refuses one pane and records every change.
class VetoTabWnd : public UI::TTabWnd {
    Q_OBJECT
public:
    bool CanSetActivePane(QWidget* oldPane, QWidget* newPane) override
    {
        asked.emplace_back(oldPane, newPane);
        return newPane != refused;
    }
    void OnSetActivePane(QWidget* oldPane, QWidget* newPane) override { changes.emplace_back(oldPane, newPane); }

    QWidget* refused = nullptr;
    std::vector<std::pair<QWidget*, QWidget*>> asked;
    std::vector<std::pair<QWidget*, QWidget*>> changes;
};

} // namespace frametest
