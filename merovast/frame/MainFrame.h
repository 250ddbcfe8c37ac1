#pragma once

#include "merovast/frame/AutoSave.h"
#include "stagehand/ui/IChangeUICtrlOfMVC.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class CMerovastDoc;
class CMerovastView;
class CProjectTreeView;
class CMyPropView;
class CTotalView;
class CParamView;

namespace panes {
class ICommandPane;
}

namespace report {
class CReportSettingFile;
}
namespace UI {
class TVisualFramework;
struct CCreateContext;
} // namespace UI

namespace merovast {

class CCloseRequestServer;
class ReportOutput;

// The program's one top-level window: the project tree above the tab window of the property,
// summary and parameter panes on the left, the result view on the right; the menus, the tool
// bar, the key table, the status bar with the version; the commands that belong to no pane;
// the ten-minute save and the emergency save.
class CMainFrame : public QMainWindow, public IChangeUICtrlOfMVC, private CAutoSave::ITarget {
    Q_OBJECT
public:
    // What the frame hands on to the application: commands it does not handle, the closing of
    // the window (with the save prompt).
    class IApplication {
    public:
        virtual ~IApplication() = default;
        virtual bool OnAppCommand(int id) = 0;
        virtual bool IsAppCommandEnabled(int id) const = 0;
        // True when the window may close (the document saved or the changes given up).
        virtual bool SaveModified() = 0;
        // File/Save: false when not saved.
        virtual bool DoFileSave() = 0;
        virtual void OpenDroppedFile(const QString& path) = 0;
        virtual QStringList GetRecentFiles() const = 0;
        virtual void OpenRecentFile(int index) = 0;
    };

    CMainFrame(CMerovastDoc* document, IApplication* application);
    ~CMainFrame() override;

    // Makes the bars, the panes and the timer; false when any of them cannot be made.
    bool LoadFrame();
    // The panes take the document's content, as after File/New and File/Open.
    void InitialUpdateFrame();

    CMerovastDoc* GetActiveDocument() const { return m_document; }
    CProjectTreeView* GetTreeView() const;
    CMerovastView* GetResultView() const;
    CMyPropView* GetPropView() const;
    CTotalView* GetTotalView() const;
    CParamView* GetParamView() const;

    // Runs a command as the menus, keys and tool bar do: the active pane first, then the
    // frame, then the application. False when nobody handled it. An open edit is ended first.
    bool RunCommand(int id);
    // Ends the open editor of the result grid, the property pane and the parameter pane, each
    // stored as Enter stores it; saving, closing and every command come after.
    void EndOpenEdits();
    // Whether a command is enabled now, asked in the same order.
    bool IsCommandEnabled(int id);
    // The menu, tool-bar and key action of a command (null for none).
    QAction* GetAction(int id) const { return m_actions.value(id); }
    // Brings the actions up to date with IsCommandEnabled.
    void UpdateCommandUI();

    // Called by the fatal report: a modified project with a file is written beside its file
    // (the model may be half-way through an edit, so the project file stays as it was).
    // Returns the path written, empty when nothing was saved.
    QString EmergencySave();

    // The ten-minute timer's action (also called by tests).
    bool OnAutoSaveTimer();

    // The File menu, which lists the recent projects when it opens.
    QMenu* GetFileMenu() const { return m_fileMenu; }

    // Tests: the status bar's version text.
    QString GetVersionPaneText() const;
    // The report commands and the printer they keep from job to job.
    ReportOutput& GetReportOutput() const { return *m_reportOutput; }

    // IChangeUICtrlOfMVC: each null until the layout has made the pane.
    IPropViewUI* GetPropViewUI() override;
    IResultRowsUI* GetResultRowsUI() override;
    UI::vlTreeCtrlBase* GetTreeUI() override;
    report::ITotalPageView* GetTotalPageView() override;
    void ShowResultCtrl(bool show) override;
    void EditProperty() override;
    IParamGridView* GetParamGrid() override;

    // The left column takes a third of the frame's client width, the tree 0.618 of its height.
    // Applied again as the window resizes (a maximised start gets its real size only after it
    // is shown) until the user drags a splitter.
    void ResizePanes();

    // Activates the tree view and gives it the focus.
    void ActivateTreeView();
    void ActivateResultView();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // CAutoSave::ITarget
    bool IsEditing() const override;
    bool IsModified() const override;
    bool HasPathName() const override;
    void Save() override;
    void Remind() override;

    bool OnCreate();
    bool OnCreateClient();
    void OnDestroy();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QAction* AddAction(int id, const QString& text, const QList<QKeySequence>& keys = {});
    panes::ICommandPane* ActiveCommandPane() const;
    void CreateContextMenus();

    // The frame's own handlers and their enabling; false when the frame has no handler.
    bool OnFrameCommand(int id);
    bool OnUpdateFrameCommand(int id, bool& enabled);

    bool IsSelectedTreeItemComponent();
    void SelectParentWhenComponent();
    void OnNewFolder();
    void OnNewElement();
    void OnNewResult(bool insert);
    void OnUndoRedo(bool undo);
    void OnEditUserMatLib();
    void OnEditSystemMatLib();
    void OnNewParamElement();
    void OnPageHeadFoot();
    void OnElementFavorites();
    bool OnReportCommand(int id);
    void SetModified();
    void FillRecentFiles();
    void ConnectToControllers();
    void DisconnectFromControllers();

    CMerovastDoc* m_document;
    IApplication* m_application;
    std::unique_ptr<UI::TVisualFramework> m_framework;
    std::unique_ptr<UI::CCreateContext> m_context;
    std::unique_ptr<report::CReportSettingFile> m_reportSettings;
    std::unique_ptr<ReportOutput> m_reportOutput;
    CCloseRequestServer* m_closeServer = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_versionPane = nullptr;
    QHash<int, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentMenuAnchor = nullptr;
    QList<QAction*> m_recentActions;
    QMenu* m_treeMenu = nullptr;
    QMenu* m_resultMenu = nullptr;
    int m_timerId = 0;
    int m_timerInterval = 0;
    CAutoSave m_autoSave;
    bool m_destroyed = false;
    bool m_panesMovedByUser = false;
};

} // namespace merovast
