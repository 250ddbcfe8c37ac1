#pragma once

#include "merovast/frame/MainFrame.h"

#include <QStringList>
#include <QTranslator>
#include <exception>
#include <functional>
#include <memory>

class CMerovastDoc;

namespace misc {
class CProdVersion;
}
namespace VL_RESULT {
class CIroncatSpecLookup;
}

namespace merovast {

class CRecentFileList;

// The application: brings the program up in its fixed order, holds the one document and the
// main window, runs the event loop inside the fatal-error guard, and shuts logging down at
// the end. It also owns the application's commands (new, open, about, help, updates).
class CMerovastApp : public CMainFrame::IApplication {
public:
    CMerovastApp();
    ~CMerovastApp() override;

    static CMerovastApp* GetApp();

    // Start-up; false ends the program, the reason logged. `arguments` are the command line
    // without the program's name: a project file to open, or nothing for a new project.
    bool InitInstance(const QStringList& arguments);
    // The event loop; an exception that escapes an event handler ends in the fatal report.
    int Run();
    // Shut-down; the program's exit status: 0, or 1 after a refused start-up.
    int ExitInstance();

    // Shows the fatal text, saves what can be saved beside the project, logs the text.
    void FatalReport(const QString& text);
    // The guard of every event: reports the exception in flight and ends the process.
    void OnFatalException(std::exception_ptr error);
    // An exception that escaped an event handler: reported as above, and true when the caller
    // is to end the process. One that escapes while an earlier one's report is open (a timer
    // under its message box) is dropped, false: that report ends the process once the
    // emergency save is done.
    bool OnEscapedException(std::exception_ptr error);
    // Tests: what ends the process after a fatal report (std::exit by default).
    void SetFatalExit(std::function<void(int)> exitProcess) { m_exit = std::move(exitProcess); }

    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    CMerovastDoc* GetDocument() const { return m_document.get(); }
    const misc::CProdVersion* GetVersion() const { return m_version.get(); }

    // The document template's work: a new project, or the file at `path` (after the save
    // prompt). False when the user cancelled or the file could not be read.
    bool OpenDocumentFile(const QString& path);
    bool NewDocument();
    // Save and Save As; Save asks for a name when the project has none.
    bool DoFileSave() override;
    bool DoSaveAs();
    QStringList GetRecentFiles() const override;

    // CMainFrame::IApplication
    bool OnAppCommand(int id) override;
    bool IsAppCommandEnabled(int id) const override;
    bool SaveModified() override;
    void OpenDroppedFile(const QString& path) override;
    void OpenRecentFile(int index) override;

    // Tests: the name typed in the Save As or Open dialog, instead of showing it (empty:
    // cancelled). A Save As name is then completed and checked as a typed one.
    void SetFileNamePrompt(std::function<QString(bool save)> prompt) { m_prompt = std::move(prompt); }

private:
    void Log(const QString& text) const;
    void InstallQtTranslation();
    // Logs why the start ends here; false, for InitInstance to return.
    bool RefuseStart(const QString& reason);
    bool ProcessShellCommand(const QString& path);
    void OnFileOpen();
    void OnAppAbout();
    void OnUpgradeNotes();
    void UpdateTitle();
    // The file to save to or open; a save name gets ".kqd" when it has no suffix, and
    // replacing an existing file is asked about under the complete name.
    QString PromptFileName(bool save) const;
    QString AskSaveName(const QString& proposed) const;
    void AfterSave();

    std::unique_ptr<misc::CProdVersion> m_version;
    // Qt's own texts (standard buttons, file, print and page set-up dialogs) in the user's language.
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<VL_RESULT::CIroncatSpecLookup> m_specLookup;
    std::unique_ptr<CRecentFileList> m_recent;
    std::unique_ptr<CMerovastDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    std::function<void(int)> m_exit;
    std::function<QString(bool)> m_prompt;
    // Empty unless start-up was refused.
    QString m_startRefusal;
    bool m_aceStarted = false;
    bool m_inFatal = false;
};

} // namespace merovast
