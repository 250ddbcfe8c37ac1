#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

// One button of a dialog's tool bar; id 0 is a separator.
struct DlgToolButton {
    unsigned id = 0;
    QIcon icon;
};

// A dialog with what a frame window has: a tool bar at the top, a status bar at the bottom
// with prompts of the buttons and the key indicators, tool tips, and commands that show or
// hide the bars while the controls keep their places. Modal or modeless.
class CDlgWithBars : public QDialog {
    Q_OBJECT
public:
    enum : unsigned {
        ID_VIEW_TOOLBAR = 0xE800,
        ID_VIEW_STATUS_BAR = 0xE801,
        AFX_IDS_IDLEMESSAGE = 0xE001,
    };

    explicit CDlgWithBars(QWidget* parent = nullptr);
    ~CDlgWithBars() override;

    // Called by the derived dialog once its controls exist. Fails when a bar cannot be made.
    bool CreateDialogBars(bool toolTips, bool statusBar, const QStringList* indicators, const QList<DlgToolButton>& toolBar);

    int DoModal();
    virtual void OnOK();
    virtual void OnCancel();
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    // A modeless dialog checks its data here before it closes.
    virtual bool UpdateData(bool save) { return true; }

    // The text of a command: "prompt\ntip"; empty when the command has none.
    virtual QString LoadString(unsigned id) const;
    // Command-UI update of the bars, every 100 ms and when idle.
    virtual void UpdateCommandUi() {}
    // A tool-bar button was pressed.
    virtual void OnCommand(unsigned id) {}

    // Shows the prompt of a command in the status bar (0: empty); returns the previous id.
    unsigned SetMessageString(unsigned id);
    void ToggleToolBar();
    void ToggleStatusBar();

    QToolBar* toolBar() const { return m_toolBar; }
    QStatusBar* statusBar() const { return m_statusBar; }
    QAction* buttonAction(unsigned id) const;
    QString statusText() const;
    bool isModal() const { return m_bModal; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Moves the controls below a bar's band and resizes the dialog by `dy`.
    void shiftControls(int top, int bottom);
    void layoutBars();
    static QString promptOf(const QString& text);
    static QString tipOf(const QString& text);

    QStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_message = nullptr;
    unsigned m_nIDTracking = 0;
    unsigned m_nIDLastMessage = 0;
    bool m_bToolPrompt = false;
    bool m_bToolTips = false;
    bool m_bModeless = true;
    bool m_bModal = false;
    int m_idleTimer = 0;
};
