#pragma once

#include "corestone/UI/DialogEx/DlgWithBars.h"
#include "plotpad/PlotpadExport.h"

class CEditGraphCtrl;

// The drawing editor: new, open and save, cut, copy and paste, one button per tool and one
// for the background picture.
class CDlgEditPld : public CDlgWithBars {
    Q_OBJECT
public:
    // Command ids of the tool bar, in button order (0: separator).
    static const unsigned kButtonIds[18];
    enum : unsigned { IDD = 129, IDR_TOOLBAR = 130 };
    enum { kPlaceholderId = 1000, kWindowId = 118, kSelectButton = 8 };

    explicit CDlgEditPld(QWidget* parent = nullptr);
    ~CDlgEditPld() override;

    bool OnInitDialog();
    QString LoadString(unsigned id) const override;
    // Closing asks to save a modified drawing; Cancel and a failed save keep it open.
    void OnOK() override;
    void OnCancel() override;

    CEditGraphCtrl& graph() const { return *m_graph; }
    int pressedButton() const { return m_nPressed; }
    void PressButton(int index);

protected:
    bool LoadToolBar(unsigned resourceId, CDlgToolBarResource& resource) const override;

private:
    void RunCommand(unsigned id);
    bool mayClose();
    // Runs a command that may fail to save, showing the failure.
    template <class F>
    void guarded(F&& command);

    CEditGraphCtrl* m_graph;
    int m_nPressed = 0;
};

// The exported entry: shows the editor modally.
class PLOTPAD_EXPORT CEditPldDlg {
public:
    static void Run();
};
