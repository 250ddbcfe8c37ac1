#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/UI/tree/vlTreeCtrlBase.h"

namespace UI {

// A tree control addressed by node id.
class CORESTONE_EXPORT vlTreeCtrl : public CTreeCtrl, public vlTreeCtrlBase {
    Q_OBJECT
public:
    explicit vlTreeCtrl(QWidget* parent = nullptr);
    ~vlTreeCtrl() override;

    CTreeCtrl* GetPtrTreeCtrl() override { return this; }

protected:
    void OnDeleteItem(HTREEITEM item) override { ForgetItem(item); }
};

// The tree view addressed by node id; a view the layout framework can make by class.
class CORESTONE_EXPORT vlTreeView : public CTreeCtrl, public vlTreeCtrlBase {
    Q_OBJECT
public:
    Q_INVOKABLE vlTreeView();
    ~vlTreeView() override;

    CTreeCtrl* GetPtrTreeCtrl() override { return this; }

protected:
    void OnDeleteItem(HTREEITEM item) override { ForgetItem(item); }
};

} // namespace UI
