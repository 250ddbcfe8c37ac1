#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/UI/rszdlg/ResizableGrip.h"
#include "corestone/UI/rszdlg/ResizableLayout.h"
#include "corestone/UI/rszdlg/ResizableMinMax.h"
#include "corestone/UI/rszdlg/ResizableState.h"

#include <QDialog>

namespace UI::rszdlg {

// A dialog whose controls follow its size by anchors, with a size grip, a minimum size equal
// to the size it opened with and, when asked, its placement kept in the application profile.
// Anchors are added in OnInitDialog after calling the base; it runs each time the dialog is
// shown anew, and hiding the dialog saves the placement and drops the anchors.
class CORESTONE_EXPORT CResizableDialog : public QDialog,
                                          public CResizableLayout,
                                          public CResizableGrip,
                                          public CResizableMinMax,
                                          public CResizableState {
    Q_OBJECT
public:
    explicit CResizableDialog(QWidget* parent = nullptr);
    ~CResizableDialog() override;

    QWidget* GetResizableWnd() const override { return const_cast<CResizableDialog*>(this); }

    void EnableSaveRestore(const QString& section, bool rectOnly = false);
    bool isInitDone() const { return m_bInitDone; }

protected:
    virtual bool OnInitDialog();
    virtual void OnDestroy();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void MinMaxChanged() override;

private:
    void applyMinMax();

    bool m_bInitDone = false;
    bool m_bEnableSaveRestore = false;
    bool m_bRectOnly = false;
    QString m_sSection;
    QSize m_openingSize;
};

} // namespace UI::rszdlg
