#pragma once

#include "corestone/UI/DialogEx/DlgWithBars.h"
#include "corestone/graph/sketch/gdiGraphCtrl.h"

#include <QFrame>
#include <QPointer>

// A small dialog with a one-button tool bar over a sketch control.
class CORESTONE_EXPORT CDrawToolDlg : public CDlgWithBars {
    Q_OBJECT
public:
    static constexpr unsigned IDD = 5009;
    static constexpr unsigned IDR_TOOLBAR = 5011;
    static constexpr unsigned ID_DRAW_TOOL = 32771;
    static constexpr int IDC_GRAPH = 113;

    explicit CDrawToolDlg(QWidget* parent = nullptr);
    ~CDrawToolDlg() override;

    UI::gdiGraphCtrl& Graph() { return m_graph; }
    QFrame& Frame() { return m_static; }

protected:
    bool LoadToolBar(unsigned resourceId, CDlgToolBarResource& resource) const override;

private:
    QFrame m_static;
    UI::gdiGraphCtrl m_graph;
};

namespace UI {

// Keeps the one drawing-tool dialog of the process and runs it.
class CORESTONE_EXPORT CDrawToolDlgMng {
public:
    CDrawToolDlgMng() = default;
    // Copying takes the other manager's dialog over.
    CDrawToolDlgMng(CDrawToolDlgMng& other);
    CDrawToolDlgMng& operator=(CDrawToolDlgMng& other);
    ~CDrawToolDlgMng();

    static CDrawToolDlgMng& Singleton();
    // Runs the dialog modally; true when it ended with OK.
    bool ShowDlg();

private:
    CDrawToolDlg* GetPtrDlg();

    CDrawToolDlg* m_dlg = nullptr;
};

} // namespace UI
