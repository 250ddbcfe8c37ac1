#pragma once

#include "corestone/UI/DialogEx/DialogExExport.h"

#include <QDialog>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

namespace UI {
class CMyCmdUI;
}

// The buttons of a tool bar: one image per command id, side by side in the strip; id 0 is a
// separator and takes no image.
struct DIALOGEX_EXPORT CDlgToolBarResource {
    QSize buttonSize{16, 15};
    std::vector<unsigned> ids;
    QPixmap strip;
};

// A dialog with what a frame window has: a tool bar on top, a status bar at the bottom with the
// lock-key panes, command states updated every 100 ms and before a menu opens, prompts of
// commands in the status bar and tips on the buttons. Showing or hiding a bar keeps the
// dialog's controls where they are relative to each other and resizes the dialog.
//
// Commands are actions carrying their id; their texts "prompt\ntip" come from LoadString, which
// a derived dialog extends with its library's own table. Lock-key panes stay disabled: Qt does
// not tell the lock-key state. The dialog has no system menu.
class DIALOGEX_EXPORT CDlgWithBars : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned ID_SEPARATOR = 0;
    static constexpr unsigned AFX_IDS_IDLEMESSAGE = 0xE001;
    static constexpr unsigned ID_INDICATOR_CAPS = 0xE701;
    static constexpr unsigned ID_INDICATOR_NUM = 0xE702;
    static constexpr unsigned ID_INDICATOR_SCRL = 0xE703;
    static constexpr unsigned ID_VIEW_TOOLBAR = 0xE800;
    static constexpr unsigned ID_VIEW_STATUS_BAR = 0xE801;
    static constexpr unsigned AFX_IDW_TOOLBAR = 0xE800;
    static constexpr unsigned AFX_IDW_STATUS_BAR = 0xE801;
    // Tool-bar styles, kept for the callers' arguments.
    static constexpr unsigned WS_CHILD = 0x40000000;
    static constexpr unsigned WS_VISIBLE = 0x10000000;
    static constexpr unsigned CBRS_TOOLTIPS = 0x0010;
    static constexpr unsigned CBRS_FLYBY = 0x0020;
    static constexpr unsigned CBRS_SIZE_DYNAMIC = 0x0040;
    static constexpr unsigned CBRS_TOP = 0x1000 | 0x0800;
    static constexpr unsigned CBRS_GRIPPER = 0x00400000;

    explicit CDlgWithBars(unsigned templateId, QWidget* parent = nullptr);
    ~CDlgWithBars() override;

    // Called by the derived dialog once its controls exist. Without indicators the status bar
    // gets the message pane and CAP, NUM and SCRL. False when a bar could not be made; the bars
    // made before stay.
    bool CreateDialogBars(bool toolTips, bool statusBar, const unsigned* indicators = nullptr, int indicatorCount = 0,
        unsigned toolBarResource = 0, unsigned toolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);

    // Runs the dialog modally; IDOK (1) or IDCANCEL (2) as given to done().
    virtual int DoModal();
    virtual void OnOK();
    virtual void OnCancel();
    // Takes the controls' values; false keeps the dialog open.
    virtual bool UpdateData(bool saveAndValidate = true) { return true; }
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    // Shows the prompt of a string id in the message pane (0 empties it, the idle message shows
    // whole, other strings their part before the line break); gives the id shown before.
    unsigned SetMessageString(unsigned id);
    void ShowIdleMessage() { SetMessageString(AFX_IDS_IDLEMESSAGE); }
    QString GetMessageText() const;

    // Runs the command of the id, as a tool-bar button or a menu item would.
    void OnCommand(unsigned id);
    // Updates the tool-bar buttons and the status-bar panes, as the idle timer does.
    void IdleUpdate();
    // Command-UI update of a menu's items, and prompts while it is open; done for every menu of
    // the dialog that is watched.
    void WatchMenu(QMenu* menu);
    void UpdateMenu(QMenu* menu);
    // An action for a command of the id, with its prompt and tip from the string table.
    QAction* CommandAction(unsigned id, const QString& text, const QIcon& icon = QIcon());

    QToolBar* GetToolBar() const { return m_toolBar; }
    QStatusBar* GetStatusBar() const { return m_statusBar; }
    QAction* GetCommandAction(unsigned id) const;
    QLabel* GetIndicatorPane(unsigned id) const;
    bool IsModal() const { return m_bModal; }

protected:
    // The string of an id, null when the table has none. The base knows the idle message, the
    // lock-key panes and the bar commands; derived dialogs add their library's strings.
    virtual QString LoadString(unsigned id) const;
    // The buttons of a tool-bar resource; false when the dialog has none of that id.
    virtual bool LoadToolBar(unsigned resourceId, CDlgToolBarResource& resource) const { return false; }

    void MapCommand(unsigned id, std::function<void()> handler);
    void MapUpdateCommandUI(unsigned id, std::function<void(UI::CMyCmdUI&)> handler);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ToggleToolBar();
    void ToggleStatusBar();
    void RepositionBars();
    // Moves the dialog's controls down by dTop and grows the dialog by both (negative: back).
    void MakeRoom(int dTop, int dBottom);
    int ToolBarHeight() const;
    int StatusBarHeight() const;
    void SetStatusText(const QString& text);
    void UpdateAction(QAction* action, unsigned id, bool disableIfNoHandler);

    QStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_messagePane = nullptr;
    unsigned m_nIDTracking = 0;
    unsigned m_nIDLastMessage = 0;
    bool m_bToolPrompt = false;
    bool m_bToolTips = false;
    bool m_bStatusBar = false;
    bool m_bToolBar = false;
    bool m_bModeless = true;
    bool m_bModal = false;
    int m_idleTimer = 0;
    unsigned m_templateId;
    std::map<unsigned, std::function<void()>> m_commands;
    std::map<unsigned, std::function<void(UI::CMyCmdUI&)>> m_updates;
    std::map<unsigned, QAction*> m_actions;
    // The lock-key panes with the actions whose state they show.
    std::map<unsigned, std::pair<QLabel*, QAction*>> m_panes;
};
